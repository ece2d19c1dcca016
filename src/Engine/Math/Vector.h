#pragma once
// The vector value types: ZEVec2 for the 2D engine's positions, sizes and velocities, ZEVec3
// for positions with a depth and 3D geometry, ZEVec4 for colours and four-float values.
// They hold their floats and nothing else, so arrays of them are contiguous floats.
#include "Engine/Math/MathUtils.h"

#include <bit>
#include <cmath>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ZEL {

struct ZEVec2 {
    ZEL_MATH_INLINE ZEVec2() : x(0.0f), y(0.0f) {}
    ZEL_MATH_INLINE ZEVec2(float s) : x(s), y(s) {}
    ZEL_MATH_INLINE ZEVec2(float x_, float y_) : x(x_), y(y_) {}
    ZEVec2(const ZEVec2&) = default;
    ZEVec2& operator=(const ZEVec2&) = default;

    ZEVec2 operator+(const ZEVec2& o) const;
    ZEVec2 operator-(const ZEVec2& o) const;
    ZEVec2 operator-() const;
    ZEVec2 operator*(float s) const;
    // No test for zero.
    ZEVec2 operator/(float s) const;
    // The dot product, the same as Dot.
    float operator*(const ZEVec2& o) const;
    float Dot(const ZEVec2& o) const;

    // The compound assignments return a copy of the new value, not a reference to this vector.
    ZEVec2 operator+=(const ZEVec2& o);
    ZEVec2 operator-=(const ZEVec2& o);
    ZEVec2 operator*=(float s);
    ZEVec2 operator/=(float s);

    // The z of the 3D cross product: x * o.y - y * o.x.
    float CrossMag(const ZEVec2& o) const;
    ZEL_MATH_INLINE float Length() const;
    float LengthSq() const;
    float Distance(const ZEVec2& o) const;
    float DistanceSq(const ZEVec2& o) const;
    // Sets this vector to (cos a, sin a), a in radians.
    void FromAngle(float a);
    // Radians from -pi to pi; 0 for a vector shorter than kMathEpsilon.
    float GetAngle() const;
    // (0, 0) for a vector shorter than kMathEpsilon.
    ZEL_MATH_INLINE ZEVec2 Normalize() const;
    ZEL_MATH_INLINE const ZEVec2& NormalizeThis();
    // A quarter turn counter-clockwise: (-y, x).
    ZEVec2 Perp() const;
    // The part of this vector along onto; (0, 0) when onto is shorter than kMathEpsilon.
    ZEVec2 Project(const ZEVec2& onto) const;
    ZEVec2 ProjectPerp(const ZEVec2& onto) const;

    // a at t = 0, b at t = 1.
    static ZEVec2 Lerp(ZEVec2 a, ZEVec2 b, float t);
    // Each component drawn between lo and hi from the engine's random sequence, x first.
    static ZEVec2 Random(ZEVec2 lo, ZEVec2 hi);

    float x;
    float y;
};

// Inline for the hot paths of physics and the transform tree.

inline float ZEVec2::Length() const { return sqrtf(x * x + y * y); }

#if defined(__SSE2__)
// The square root is correctly rounded and never decreases, so the length is below
// kMathEpsilon exactly when the squared length is below this bound: one step under
// kMathEpsilon squared, which itself rounds up (the tests walk the floats on both sides of it).
// A short vector then skips the square root, which costs as much as the divisions.
constexpr float kMathEpsilonSqBelow =
    std::bit_cast<float>(std::bit_cast<std::uint32_t>(kMathEpsilon * kMathEpsilon) - 1u);

inline ZEVec2 ZEVec2::Normalize() const {
    // The two divisions go through the divider as one; the upper lanes hold zeros whose
    // quotients are dropped.
    const __m128 v = _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(this)));
    const __m128 squares = _mm_mul_ps(v, v);
    const __m128 lengthSq = _mm_add_ss(squares, _mm_shuffle_ps(squares, squares, _MM_SHUFFLE(1, 1, 1, 1)));
    if (_mm_cvtss_f32(lengthSq) < kMathEpsilonSqBelow) {
        return ZEVec2(0.0f, 0.0f);
    }
    // The instruction itself, without the library call sqrtf keeps for errno.
    const __m128 length = _mm_sqrt_ss(lengthSq);
    ZEVec2 result;
    _mm_storel_epi64(reinterpret_cast<__m128i*>(&result),
                     _mm_castps_si128(_mm_div_ps(v, _mm_shuffle_ps(length, length, _MM_SHUFFLE(0, 0, 0, 0)))));
    return result;
}
#else
inline ZEVec2 ZEVec2::Normalize() const {
    const float length = Length();
    if (length < kMathEpsilon) {
        return ZEVec2(0.0f, 0.0f);
    }
    return ZEVec2(x / length, y / length);
}
#endif

inline const ZEVec2& ZEVec2::NormalizeThis() {
    *this = Normalize();
    return *this;
}

struct ZEVec3 {
    ZEL_MATH_INLINE ZEVec3() : x(0.0f), y(0.0f), z(0.0f) {}
    ZEL_MATH_INLINE ZEVec3(float s) : x(s), y(s), z(s) {}
    ZEL_MATH_INLINE ZEVec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    ZEL_MATH_INLINE ZEVec3(const ZEVec2& v, float z_) : x(v.x), y(v.y), z(z_) {}
    ZEVec3(const ZEVec3&) = default;
    ZEVec3& operator=(const ZEVec3&) = default;

    // Drops z.
    operator ZEVec2() const;

    ZEVec3 operator+(const ZEVec3& o) const;
    ZEVec3 operator-(const ZEVec3& o) const;
    ZEVec3 operator*(float s) const;
    // No test for zero.
    ZEVec3 operator/(float s) const;
    // The dot product.
    float operator*(const ZEVec3& o) const;

    ZEVec3& operator+=(const ZEVec3& o);
    ZEVec3& operator-=(const ZEVec3& o);
    ZEVec3& operator*=(float s);
    ZEVec3& operator/=(float s);

    ZEVec3 Cross(const ZEVec3& o) const;
    float Length() const;
    float LengthSq() const;
    float Distance(const ZEVec3& o) const;
    float DistanceSq(const ZEVec3& o) const;
    // Unlike the 2D forms, these do not test for a zero length: callers keep the vector,
    // and onto, away from zero.
    ZEVec3 Normalize() const;
    const ZEVec3& NormalizeThis();
    ZEVec3 Project(const ZEVec3& onto) const;

    float x;
    float y;
    float z;
};

struct ZEVec4 {
    // Without arguments (0, 0, 0, 1).
    ZEL_MATH_INLINE ZEVec4(float x_ = 0.0f, float y_ = 0.0f, float z_ = 0.0f, float w_ = 1.0f)
        : x(x_), y(y_), z(z_), w(w_) {}
    ZEVec4(const ZEVec4&) = default;
    ZEVec4(ZEVec4&&) = default;
    ZEVec4& operator=(const ZEVec4&) = default;
    ZEVec4& operator=(ZEVec4&&) = default;

    ZEVec4 operator*(const float& s) const;
    // Componentwise.
    ZEVec4 operator*(const ZEVec4& o) const;
    ZEVec4 operator+(const ZEVec4& o) const;
    ZEVec4 operator-(const ZEVec4& o) const;
    // These two return a copy of the new value, not a reference to this vector.
    ZEVec4 operator*=(const float& s);
    ZEVec4 operator*=(const ZEVec4& o);
    ZEVec4& operator+=(const ZEVec4& o);
    ZEVec4& operator-=(const ZEVec4& o);

    float x;
    float y;
    float z;
    float w;
};

} // namespace ZEL
