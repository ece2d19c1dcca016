#pragma once
// Tolerance comparisons of the math types, reporting both values on failure.
#include "Engine/Math/Math.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <sstream>
#include <string>

namespace ZEL::Test {

constexpr float kTol = 1e-5f;

// Absolute near zero, relative for large values.
inline bool Close(float a, float b, float tol = kTol) {
    const float scale = std::fmax(1.0f, std::fmax(std::fabs(a), std::fabs(b)));
    return std::fabs(a - b) <= tol * scale;
}

inline std::string Show(const float* v, int n) {
    std::ostringstream out;
    out << "(";
    for (int i = 0; i < n; ++i) {
        out << (i ? ", " : "") << v[i];
    }
    out << ")";
    return out.str();
}

inline ::testing::AssertionResult NearFloats(const float* a, const float* b, int n, float tol) {
    for (int i = 0; i < n; ++i) {
        if (!Close(a[i], b[i], tol)) {
            return ::testing::AssertionFailure() << Show(a, n) << " vs " << Show(b, n) << " at " << i;
        }
    }
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult Near(const ZEVec2& a, const ZEVec2& b, float tol = kTol) {
    return NearFloats(&a.x, &b.x, 2, tol);
}
inline ::testing::AssertionResult Near(const ZEVec3& a, const ZEVec3& b, float tol = kTol) {
    return NearFloats(&a.x, &b.x, 3, tol);
}
inline ::testing::AssertionResult Near(const ZEVec4& a, const ZEVec4& b, float tol = kTol) {
    return NearFloats(&a.x, &b.x, 4, tol);
}
inline ::testing::AssertionResult Near(const Quaternion& a, const Quaternion& b, float tol = kTol) {
    return NearFloats(&a.x, &b.x, 4, tol);
}
inline ::testing::AssertionResult Near(const ZEMtx33& a, const ZEMtx33& b, float tol = kTol) {
    return NearFloats(&a.m[0][0], &b.m[0][0], 9, tol);
}
inline ::testing::AssertionResult Near(const ZEMtx44& a, const ZEMtx44& b, float tol = kTol) {
    return NearFloats(a.m, b.m, 16, tol);
}
inline ::testing::AssertionResult Near(float a, float b, float tol = kTol) { return NearFloats(&a, &b, 1, tol); }

// Equal up to sign, as two quaternions of one rotation are.
inline ::testing::AssertionResult SameRotation(const Quaternion& a, const Quaternion& b, float tol = kTol) {
    if (Near(a, b, tol) || Near(a, b * -1.0f, tol)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << Show(&a.x, 4) << " vs +-" << Show(&b.x, 4);
}

inline ::testing::AssertionResult Near(const Transform& a, const Transform& b, float tol = kTol) {
    const float fa[6] = {a.mScale.x, a.mScale.y, a.mPosition.x, a.mPosition.y, a.mPosition.z, a.mRotation};
    const float fb[6] = {b.mScale.x, b.mScale.y, b.mPosition.x, b.mPosition.y, b.mPosition.z, b.mRotation};
    return NearFloats(fa, fb, 6, tol);
}

// Bit-exact, for checks that a destination was left untouched.
inline bool SameBits(const ZEMtx33& a, const ZEMtx33& b) {
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            if (std::memcmp(&a.m[r][c], &b.m[r][c], sizeof(float)) != 0) {
                return false;
            }
        }
    }
    return true;
}

// Bit for bit, except that any two NaNs match: where two NaNs meet in a product, which one
// comes out depends on the order the compiler puts the factors in, not on the formula.
inline bool SameBitsOrBothNaN(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b) || (std::isnan(a) && std::isnan(b));
}

inline ::testing::AssertionResult SameFloatBits(const float* a, const float* b, int n) {
    for (int i = 0; i < n; ++i) {
        if (!SameBitsOrBothNaN(a[i], b[i])) {
            return ::testing::AssertionFailure() << std::hexfloat << Show(a, n) << " vs " << Show(b, n) << " at " << i;
        }
    }
    return ::testing::AssertionSuccess();
}

// Seeded floats of every kind: ordinary values, any exponent, the special values and raw bit
// patterns, so that edge cases also meet inside otherwise ordinary inputs.
class AnyFloat {
public:
    explicit AnyFloat(unsigned seed) : mEngine(seed) {}

    float Ordinary() { return std::uniform_real_distribution<float>(-10.0f, 10.0f)(mEngine); }

    // Sign, exponent and mantissa drawn apart: subnormals, huge values and infinities included.
    float AnyExponent() {
        const std::uint32_t sign = mEngine() & 1u;
        const std::uint32_t exponent = std::uniform_int_distribution<std::uint32_t>(0, 255)(mEngine);
        const std::uint32_t mantissa = exponent == 255 ? 0u : (mEngine() & 0x7fffffu);
        return std::bit_cast<float>(sign << 31 | exponent << 23 | mantissa);
    }

    float Special() {
        constexpr float kInf = std::numeric_limits<float>::infinity();
        const float values[] = {0.0f,
                                -0.0f,
                                1.0f,
                                -1.0f,
                                kInf,
                                -kInf,
                                std::numeric_limits<float>::quiet_NaN(),
                                -std::numeric_limits<float>::quiet_NaN(),
                                std::numeric_limits<float>::denorm_min(),
                                -std::numeric_limits<float>::denorm_min(),
                                std::numeric_limits<float>::min(),
                                std::numeric_limits<float>::max(),
                                -std::numeric_limits<float>::max(),
                                kMathEpsilon,
                                -kMathEpsilon};
        return values[mEngine() % std::size(values)];
    }

    float Bits() { return std::bit_cast<float>(static_cast<std::uint32_t>(mEngine())); }

    // Mostly ordinary; each other kind one time in eight.
    float Mixed() {
        switch (mEngine() % 8) {
        case 0:
            return AnyExponent();
        case 1:
            return Special();
        case 2:
            return Bits();
        default:
            return Ordinary();
        }
    }

    std::mt19937& Engine() { return mEngine; }

private:
    std::mt19937 mEngine;
};

// Two pages, the second unreadable: an object placed to end at End() faults on any access past it.
class GuardedPage {
public:
    GuardedPage() : mSize(static_cast<std::size_t>(sysconf(_SC_PAGESIZE))) {
        void* p = mmap(nullptr, 2 * mSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        mBase = p == MAP_FAILED ? nullptr : static_cast<unsigned char*>(p);
        if (mBase) {
            mprotect(mBase + mSize, mSize, PROT_NONE);
        }
    }
    ~GuardedPage() {
        if (mBase) {
            munmap(mBase, 2 * mSize);
        }
    }
    GuardedPage(const GuardedPage&) = delete;
    GuardedPage& operator=(const GuardedPage&) = delete;

    bool Ok() const { return mBase != nullptr; }
    unsigned char* End() const { return mBase + mSize; }

private:
    std::size_t mSize;
    unsigned char* mBase;
};

inline ZEMtx33 Sample33() { return ZEMtx33(2.0f, -1.0f, 3.0f, 0.5f, 4.0f, -2.0f, 1.0f, 0.25f, 3.0f); }

inline ZEMtx44 Sample44() {
    return ZEMtx44(2.0f, -1.0f, 3.0f, 0.5f, 0.5f, 4.0f, -2.0f, 1.0f, 1.0f, 0.25f, 3.0f, -1.5f, 0.0f, 2.0f, -1.0f, 5.0f);
}

} // namespace ZEL::Test
