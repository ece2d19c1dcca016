#include "Engine/Math/MathUtils.h"

#include <cmath>
#include <cstdint>

namespace ZEL {

float DegToRad(float degrees) { return degrees * kDegToRad; }
float RadToDeg(float radians) { return radians * kRadToDeg; }

float Sin(float radians) { return sinf(radians); }
float Cos(float radians) { return cosf(radians); }
float Tan(float radians) { return tanf(radians); }
float SinDeg(float degrees) { return sinf(degrees * kDegToRad); }
float CosDeg(float degrees) { return cosf(degrees * kDegToRad); }
float TanDeg(float degrees) { return tanf(degrees * kDegToRad); }
float ASin(float x) { return asinf(x); }
float ACos(float x) { return acosf(x); }
float ATan(float x) { return atanf(x); }
float ASinDeg(float x) { return asinf(x) * kRadToDeg; }
float ACosDeg(float x) { return acosf(x) * kRadToDeg; }
float ATanDeg(float x) { return atanf(x) * kRadToDeg; }

int Min(int a, int b) { return a < b ? a : b; }
float Min(float a, float b) { return a < b ? a : b; }
int Max(int a, int b) { return b > a ? b : a; }
float Max(float a, float b) { return b > a ? b : a; }

int Clamp(int x, int lo, int hi) {
    if (x > hi) {
        x = hi;
    }
    if (x < lo) {
        x = lo;
    }
    return x;
}

float Clamp(float x, float lo, float hi) {
    if (x > hi) {
        x = hi;
    }
    if (x < lo) {
        x = lo;
    }
    return x;
}

float Wrap(float x, float lo, float hi) {
    const float width = hi - lo;
    if (x < lo) {
        return x + width;
    }
    if (x > hi) {
        return x - width;
    }
    return x;
}

bool InRange(float x, float lo, float hi) { return lo <= x && x <= hi; }

unsigned IsPowOf2(unsigned x) { return (x != 0 && (x & (x - 1)) == 0) ? 1u : 0u; }

unsigned NextPowOf2(unsigned x) {
    // No decrement before the smear: callers rely on a power of two giving the next one.
    x |= x >> 1;
    x |= x >> 2;
    x |= x >> 4;
    x |= x >> 8;
    x |= x >> 16;
    return x + 1;
}

unsigned LogBase2(unsigned x) {
    unsigned n = 0;
    for (unsigned q = x / 2; q != 0; q >>= 1) {
        ++n;
    }
    return n;
}

namespace {
// glibc's rand reaches 2^31 - 1, while every caller divides by 32767: the engine keeps its own
// sequence. A 32-bit linear congruential step whose high bits, the well-mixed ones, give the
// 15-bit value; the state starts as if seeded with 1, as srand's default is.
uint32_t gRandState = 1;
} // namespace

int Rand15() {
    gRandState = gRandState * 214013u + 2531011u;
    return static_cast<int>((gRandState >> 16) & 0x7FFFu);
}

void SeedRand15(unsigned seed) { gRandState = seed; }

float RandFloat01() { return static_cast<float>(Rand15()) / 32767.0f; }

float RandFloat(float lo, float hi) { return lo + (hi - lo) * static_cast<float>(Rand15()) / 32767.0f; }

} // namespace ZEL
