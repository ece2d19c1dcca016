#pragma once
// The 3x3 float matrix, the engine's 2D affine transform. Stored row by row; vectors are
// columns multiplied on the right, the translation sits in the third column, and in A * B
// the matrix B applies first. OpenGL gets it with the transpose flag set.
#include "Engine/Math/Vector.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ZEL {

struct ZEMtx33 {
    // The identity (unlike ZEMtx44, which starts at zero).
    ZEL_MATH_INLINE ZEMtx33() : m{{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}} {}
    // Row by row.
    ZEL_MATH_INLINE ZEMtx33(float m00, float m01, float m02, float m10, float m11, float m12, float m20,
                            float m21, float m22)
        : m{{m00, m01, m02}, {m10, m11, m12}, {m20, m21, m22}} {}
    ZEMtx33(const ZEMtx33&) = default;
    ZEMtx33(ZEMtx33&&) = default;
    ZEMtx33& operator=(const ZEMtx33&) = default;
    ZEMtx33& operator=(ZEMtx33&&) = default;

    ZEL_MATH_INLINE ZEMtx33 operator*(const ZEMtx33& b) const;
    // The point v transformed: (x, y, 1); the third row is not used.
    ZEVec2 operator*(const ZEVec2& v) const;
    ZEVec2 MultVec(const ZEVec2& v) const;
    const ZEMtx33& operator*=(const ZEMtx33& b);
    ZEMtx33 Concat(const ZEMtx33& b) const;
    // The direction v transformed: (x, y, 0).
    ZEVec2 MultVecDir(const ZEVec2& v) const;
    void SetIdentity();
    ZEMtx33 Transpose() const;
    void TransposeThis();

    static ZEMtx33 Identity();
    static ZEMtx33 RotRad(float a);
    static ZEMtx33 RotDeg(float d);
    static ZEMtx33 Scale(float sx, float sy);
    static ZEMtx33 Translate(float tx, float ty);

    float m[3][3];
};

// Inline: the hot product of the transform tree and the renderers.
inline ZEMtx33 ZEMtx33::operator*(const ZEMtx33& b) const {
    // Built in one go rather than over a default (identity) matrix, which the compiler would
    // otherwise store first.
    const auto& a = m;
    const auto& c = b.m;
    return ZEMtx33(a[0][0] * c[0][0] + a[0][1] * c[1][0] + a[0][2] * c[2][0],
                   a[0][0] * c[0][1] + a[0][1] * c[1][1] + a[0][2] * c[2][1],
                   a[0][0] * c[0][2] + a[0][1] * c[1][2] + a[0][2] * c[2][2],
                   a[1][0] * c[0][0] + a[1][1] * c[1][0] + a[1][2] * c[2][0],
                   a[1][0] * c[0][1] + a[1][1] * c[1][1] + a[1][2] * c[2][1],
                   a[1][0] * c[0][2] + a[1][1] * c[1][2] + a[1][2] * c[2][2],
                   a[2][0] * c[0][0] + a[2][1] * c[1][0] + a[2][2] * c[2][0],
                   a[2][0] * c[0][1] + a[2][1] * c[1][1] + a[2][2] * c[2][1],
                   a[2][0] * c[0][2] + a[2][1] * c[1][2] + a[2][2] * c[2][2]);
}

// The C-style interface: the destination comes first and may be one of the inputs wherever
// the line says so.

void ZEMtx33Identity(ZEMtx33* m);
// result = a * b; result may be a or b.
void ZEMtx33Concat(ZEMtx33* result, ZEMtx33* a, ZEMtx33* b);
float ZEMtx33Determinant(ZEMtx33* m);
// Returns the determinant. When its square is below kMathEpsilon squared, returns 0 and
// leaves result as it was. result may be m.
ZEL_MATH_INLINE float ZEMtx33Inverse(ZEMtx33* result, ZEMtx33* m);
// The transpose of the inverse; result is left as it was when m has no inverse. result may be m.
void ZEMtx33InvTranspose(ZEMtx33* result, ZEMtx33* m);
// result may be m.
void ZEMtx33Transpose(ZEMtx33* result, ZEMtx33* m);
// Row and column indexes must be 0, 1 or 2; they are not tested.
void ZEMtx33GetRow(ZEVec2* out, unsigned row, ZEMtx33* m);
void ZEMtx33GetCol(ZEVec2* out, unsigned col, ZEMtx33* m);
// Writes v and a third element of 1 for row 2, else 0.
void ZEMtx33SetRow(ZEMtx33* m, unsigned row, ZEVec2* v);
// Writes v and a third element of 1 for column 2, else 0.
void ZEMtx33SetCol(ZEMtx33* m, unsigned col, ZEVec2* v);
void ZEMtx33Trans(ZEMtx33* result, float tx, float ty);
// result = m with (tx, ty) added to its third column; result may be m.
void ZEMtx33TransApply(ZEMtx33* result, ZEMtx33* m, float tx, float ty);
void ZEMtx33Scale(ZEMtx33* result, float sx, float sy);
// result = Scale(sx, sy) * m; result may be m.
void ZEMtx33ScaleApply(ZEMtx33* result, ZEMtx33* m, float sx, float sy);
void ZEMtx33Rot(ZEMtx33* result, float a);
void ZEMtx33RotDeg(ZEMtx33* result, float d);
// result = Rot(a) * m; result may be m.
void ZEMtx33RotApply(ZEMtx33* result, ZEMtx33* m, float a);
void ZEMtx33RotDegApply(ZEMtx33* result, ZEMtx33* m, float d);
// The point v transformed; result may be v.
void ZEMtx33MultVec(ZEVec2* result, ZEMtx33* m, ZEVec2* v);
// The direction v transformed (scale and rotation only); result may be v.
void ZEMtx33MultVecSR(ZEVec2* result, ZEMtx33* m, ZEVec2* v);
// count points transformed; result may be v.
void ZEMtx33MultVecArray(ZEVec2* result, ZEMtx33* m, ZEVec2* v, unsigned count);
// count directions transformed; result may be v.
void ZEMtx33MultVecArraySR(ZEVec2* result, ZEMtx33* m, ZEVec2* v, unsigned count);

// Inline, like the product: a call would cost about as much as the work.
#if defined(__SSE2__)
inline float ZEMtx33Inverse(ZEMtx33* result, ZEMtx33* m) {
    // The inverse's columns are the cross products r1 x r2, r2 x r0 and r0 x r1 of the rows,
    // each lane a product pair subtracted in the order of the scalar cofactors, so the packed
    // form gives the same bits. The matrix is read as 4 + 4 + 1 floats, never past its end and
    // in the pieces a copy of it is written in, so a load just after a copy takes its values
    // from the stores in flight instead of waiting for them. The fourth lanes are products of
    // real elements, never used.
    const float* in = &m->m[0][0];
    const __m128 a = _mm_loadu_ps(in);     // m00 m01 m02 m10
    const __m128 b = _mm_loadu_ps(in + 4); // m11 m12 m20 m21
    const __m128 r2 = _mm_shuffle_ps(b, _mm_load_ss(in + 8), _MM_SHUFFLE(0, 0, 3, 2));
    const __m128 r0yzx = _mm_shuffle_ps(a, a, _MM_SHUFFLE(0, 0, 2, 1));
    const __m128 r0zxy = _mm_shuffle_ps(a, a, _MM_SHUFFLE(0, 1, 0, 2));
    const __m128 r1yzx = _mm_shuffle_ps(b, a, _MM_SHUFFLE(3, 3, 1, 0));
    const __m128 r1zxy = _mm_shuffle_ps(r1yzx, r1yzx, _MM_SHUFFLE(0, 0, 2, 1));
    const __m128 r2yzx = _mm_shuffle_ps(r2, r2, _MM_SHUFFLE(0, 0, 2, 1));
    const __m128 r2zxy = _mm_shuffle_ps(r2, r2, _MM_SHUFFLE(0, 1, 0, 2));
    const __m128 c0 = _mm_sub_ps(_mm_mul_ps(r1yzx, r2zxy), _mm_mul_ps(r1zxy, r2yzx));
    const __m128 c1 = _mm_sub_ps(_mm_mul_ps(r0zxy, r2yzx), _mm_mul_ps(r0yzx, r2zxy));
    const __m128 c2 = _mm_sub_ps(_mm_mul_ps(r0yzx, r1zxy), _mm_mul_ps(r0zxy, r1yzx));
    const __m128 p = _mm_mul_ps(a, c0);
    const float det = _mm_cvtss_f32(_mm_add_ss(_mm_add_ss(p, _mm_shuffle_ps(p, p, _MM_SHUFFLE(1, 1, 1, 1))),
                                               _mm_movehl_ps(p, p)));
    if (det * det < kMathEpsilon * kMathEpsilon) {
        return 0.0f;
    }
    // One division; the nine products by its reciprocal are far cheaper than nine divisions.
    const __m128 k = _mm_set1_ps(1.0f / det);
    // Rows of the result, transposed from the columns and stored as 4 + 4 + 1 floats.
    const __m128 lo01 = _mm_unpacklo_ps(c0, c1); // c0.x c1.x c0.y c1.y
    const __m128 hi01 = _mm_unpackhi_ps(c0, c1); // c0.z c1.z
    const __m128 xy = _mm_shuffle_ps(c2, lo01, _MM_SHUFFLE(2, 2, 0, 0)); // c2.x _ c0.y _
    const __m128 yy = _mm_shuffle_ps(lo01, c2, _MM_SHUFFLE(1, 1, 3, 3)); // c1.y _ c2.y _
    float* out = &result->m[0][0];
    _mm_storeu_ps(out, _mm_mul_ps(_mm_shuffle_ps(lo01, xy, _MM_SHUFFLE(2, 0, 1, 0)), k));
    _mm_storeu_ps(out + 4, _mm_mul_ps(_mm_shuffle_ps(yy, hi01, _MM_SHUFFLE(1, 0, 2, 0)), k));
    _mm_store_ss(out + 8, _mm_mul_ss(_mm_movehl_ps(c2, c2), k));
    return det;
}
#else
inline float ZEMtx33Inverse(ZEMtx33* result, ZEMtx33* m) {
    const float m00 = m->m[0][0], m01 = m->m[0][1], m02 = m->m[0][2];
    const float m10 = m->m[1][0], m11 = m->m[1][1], m12 = m->m[1][2];
    const float m20 = m->m[2][0], m21 = m->m[2][1], m22 = m->m[2][2];
    const float c00 = m11 * m22 - m12 * m21;
    const float c01 = m12 * m20 - m10 * m22;
    const float c02 = m10 * m21 - m11 * m20;
    const float det = m00 * c00 + m01 * c01 + m02 * c02;
    if (det * det < kMathEpsilon * kMathEpsilon) {
        return 0.0f;
    }
    // One division; the nine products by its reciprocal are far cheaper than nine divisions.
    const float k = 1.0f / det;
    *result = ZEMtx33(c00 * k, (m02 * m21 - m01 * m22) * k, (m01 * m12 - m02 * m11) * k, c01 * k,
                      (m00 * m22 - m02 * m20) * k, (m02 * m10 - m00 * m12) * k, c02 * k,
                      (m01 * m20 - m00 * m21) * k, (m00 * m11 - m01 * m10) * k);
    return det;
}
#endif

} // namespace ZEL
