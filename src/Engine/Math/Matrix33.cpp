/*
 * Builds, combines and applies 2D affine matrices through two interfaces, members and C-style
 * functions, that share the same few local helpers. Those helpers return their results by value,
 * so a destination is written only after its inputs have been read, which is what lets it be one
 * of them. The functions that write element by element instead keep to that rule by their own
 * order of reads and writes.
 */
#include "Engine/Math/Matrix33.h"

#include <cmath>

namespace ZEL {

namespace {
// These pointers force out-of-line copies of the defaulted assignments, which would otherwise be
// expanded in place and have no symbol.
[[gnu::used]] const auto kExportMtx33Assign =
    static_cast<ZEMtx33& (ZEMtx33::*)(const ZEMtx33&)>(&ZEMtx33::operator=);
[[gnu::used]] const auto kExportMtx33Move = static_cast<ZEMtx33& (ZEMtx33::*)(ZEMtx33&&)>(&ZEMtx33::operator=);

// Returns a fresh matrix, so either factor may be the destination the caller assigns it to.
ZEMtx33 Product(const ZEMtx33& a, const ZEMtx33& b) { return a * b; }

// There is no division by a third coordinate, so the result is right only for matrices whose
// bottom row is 0 0 1.
ZEVec2 PointTimes(const ZEMtx33& a, const ZEVec2& v) {
    return ZEVec2(a.m[0][0] * v.x + a.m[0][1] * v.y + a.m[0][2], a.m[1][0] * v.x + a.m[1][1] * v.y + a.m[1][2]);
}

ZEVec2 DirectionTimes(const ZEMtx33& a, const ZEVec2& v) {
    return ZEVec2(a.m[0][0] * v.x + a.m[0][1] * v.y, a.m[1][0] * v.x + a.m[1][1] * v.y);
}

// Positive angles turn +x towards +y: a quarter turn sends (1, 0) to (0, 1), up to rounding.
ZEMtx33 Rotation(float a) {
    const float c = cosf(a);
    const float s = sinf(a);
    return ZEMtx33(c, -s, 0.0f, s, c, 0.0f, 0.0f, 0.0f, 1.0f);
}
} // namespace

// Members

ZEVec2 ZEMtx33::operator*(const ZEVec2& v) const { return PointTimes(*this, v); }
ZEVec2 ZEMtx33::MultVec(const ZEVec2& v) const { return PointTimes(*this, v); }

// The new factor goes on the right and so acts before the transform already held: Translate(5, 0)
// *= Scale(2, 2) sends (1, 0) to (7, 0), not (12, 0).
const ZEMtx33& ZEMtx33::operator*=(const ZEMtx33& b) {
    *this = Product(*this, b);
    return *this;
}

ZEMtx33 ZEMtx33::Concat(const ZEMtx33& b) const { return Product(*this, b); }
ZEVec2 ZEMtx33::MultVecDir(const ZEVec2& v) const { return DirectionTimes(*this, v); }
void ZEMtx33::SetIdentity() { *this = ZEMtx33(); }

ZEMtx33 ZEMtx33::Transpose() const {
    return ZEMtx33(m[0][0], m[1][0], m[2][0], m[0][1], m[1][1], m[2][1], m[0][2], m[1][2], m[2][2]);
}

void ZEMtx33::TransposeThis() { *this = Transpose(); }

ZEMtx33 ZEMtx33::Identity() { return ZEMtx33(); }
ZEMtx33 ZEMtx33::RotRad(float a) { return Rotation(a); }
// Divides by 180 before multiplying, whereas ZEMtx33RotDeg uses kDegToRad, so the two may differ
// in the last bits for the same angle.
ZEMtx33 ZEMtx33::RotDeg(float d) { return Rotation(d / 180.0f * kPi); }
ZEMtx33 ZEMtx33::Scale(float sx, float sy) { return ZEMtx33(sx, 0.0f, 0.0f, 0.0f, sy, 0.0f, 0.0f, 0.0f, 1.0f); }
ZEMtx33 ZEMtx33::Translate(float tx, float ty) { return ZEMtx33(1.0f, 0.0f, tx, 0.0f, 1.0f, ty, 0.0f, 0.0f, 1.0f); }

// Free functions

void ZEMtx33Identity(ZEMtx33* m) { *m = ZEMtx33(); }
void ZEMtx33Concat(ZEMtx33* result, ZEMtx33* a, ZEMtx33* b) { *result = Product(*a, *b); }

// Expands along the first row. With a bottom row of 0 0 1 this is the factor by which areas grow,
// negative for a mirroring: Scale(2, 3) gives 6.
float ZEMtx33Determinant(ZEMtx33* m) {
    const auto& e = m->m;
    return e[0][0] * (e[1][1] * e[2][2] - e[1][2] * e[2][1]) - e[0][1] * (e[1][0] * e[2][2] - e[1][2] * e[2][0]) +
           e[0][2] * (e[1][0] * e[2][1] - e[1][1] * e[2][0]);
}

void ZEMtx33InvTranspose(ZEMtx33* result, ZEMtx33* m) {
    // Inverting into a local keeps result untouched on failure, which the inverse reports as
    // exactly 0.
    ZEMtx33 inverse;
    if (ZEMtx33Inverse(&inverse, m) != 0.0f) {
        *result = inverse.Transpose();
    }
}

void ZEMtx33Transpose(ZEMtx33* result, ZEMtx33* m) { *result = m->Transpose(); }

void ZEMtx33GetRow(ZEVec2* out, unsigned row, ZEMtx33* m) { *out = ZEVec2(m->m[row][0], m->m[row][1]); }
void ZEMtx33GetCol(ZEVec2* out, unsigned col, ZEMtx33* m) { *out = ZEVec2(m->m[0][col], m->m[1][col]); }

// Setting row 0 or 1 also clears that row's translation, so reading a row with ZEMtx33GetRow and
// writing it back does not restore it.
void ZEMtx33SetRow(ZEMtx33* m, unsigned row, ZEVec2* v) {
    m->m[row][0] = v->x;
    m->m[row][1] = v->y;
    m->m[row][2] = row == 2 ? 1.0f : 0.0f;
}

void ZEMtx33SetCol(ZEMtx33* m, unsigned col, ZEVec2* v) {
    m->m[0][col] = v->x;
    m->m[1][col] = v->y;
    m->m[2][col] = col == 2 ? 1.0f : 0.0f;
}

void ZEMtx33Trans(ZEMtx33* result, float tx, float ty) { *result = ZEMtx33::Translate(tx, ty); }

// Equals Translate(tx, ty) * m while the bottom row is 0 0 1; the shift acts after m and is not
// scaled or turned by it.
void ZEMtx33TransApply(ZEMtx33* result, ZEMtx33* m, float tx, float ty) {
    if (result != m) {
        *result = *m;
    }
    result->m[0][2] += tx;
    result->m[1][2] += ty;
}

void ZEMtx33Scale(ZEMtx33* result, float sx, float sy) { *result = ZEMtx33::Scale(sx, sy); }

void ZEMtx33ScaleApply(ZEMtx33* result, ZEMtx33* m, float sx, float sy) {
    // Scaling whole rows includes the third column, so the translation scales too: an x offset of
    // 10 with sx = 2 becomes 20. Each element depends only on the one in its own place, which
    // makes working in place possible.
    for (int col = 0; col < 3; ++col) {
        result->m[0][col] = m->m[0][col] * sx;
        result->m[1][col] = m->m[1][col] * sy;
        result->m[2][col] = m->m[2][col];
    }
}

void ZEMtx33Rot(ZEMtx33* result, float a) { *result = Rotation(a); }
void ZEMtx33RotDeg(ZEMtx33* result, float d) { *result = Rotation(d * kDegToRad); }

// With the rotation on the left, m's translation is turned about the origin as well.
void ZEMtx33RotApply(ZEMtx33* result, ZEMtx33* m, float a) {
    ZEMtx33 rotation = Rotation(a);
    ZEMtx33Concat(result, &rotation, m);
}

void ZEMtx33RotDegApply(ZEMtx33* result, ZEMtx33* m, float d) { ZEMtx33RotApply(result, m, d * kDegToRad); }

void ZEMtx33MultVec(ZEVec2* result, ZEMtx33* m, ZEVec2* v) { *result = PointTimes(*m, *v); }
void ZEMtx33MultVecSR(ZEVec2* result, ZEMtx33* m, ZEVec2* v) { *result = DirectionTimes(*m, *v); }

void ZEMtx33MultVecArray(ZEVec2* result, ZEMtx33* m, ZEVec2* v, unsigned count) {
    // Each vector is read in full before its slot is written, so result may equal v. A result that
    // starts one element after v would overwrite inputs not yet read.
    for (unsigned i = 0; i < count; ++i) {
        result[i] = PointTimes(*m, v[i]);
    }
}

void ZEMtx33MultVecArraySR(ZEVec2* result, ZEMtx33* m, ZEVec2* v, unsigned count) {
    for (unsigned i = 0; i < count; ++i) {
        result[i] = DirectionTimes(*m, v[i]);
    }
}

} // namespace ZEL
