#pragma once
// The 3x3 float matrix, the engine's 2D affine transform. Stored row by row; vectors are
// columns multiplied on the right, the translation sits in the third column, and in A * B
// the matrix B applies first. OpenGL gets it with the transpose flag set.
#include "Engine/Math/Vector.h"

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

} // namespace ZEL
