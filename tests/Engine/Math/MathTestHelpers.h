#pragma once
// Tolerance comparisons of the math types, reporting both values on failure.
#include "Engine/Math/Math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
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

inline ZEMtx33 Sample33() { return ZEMtx33(2.0f, -1.0f, 3.0f, 0.5f, 4.0f, -2.0f, 1.0f, 0.25f, 3.0f); }

inline ZEMtx44 Sample44() {
    return ZEMtx44(2.0f, -1.0f, 3.0f, 0.5f, 0.5f, 4.0f, -2.0f, 1.0f, 1.0f, 0.25f, 3.0f, -1.5f, 0.0f, 2.0f, -1.0f, 5.0f);
}

} // namespace ZEL::Test
