#include "Engine/Math/Matrix44.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace ZEL {

namespace {
[[gnu::used]] const auto kExportMtx44Assign =
    static_cast<ZEMtx44& (ZEMtx44::*)(const ZEMtx44&)>(&ZEMtx44::operator=);

const ZEMtx44 kIdentity44(1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                          1.0f);
const ZEMtx44 kZero44;

// Returns a fresh matrix, so either factor may be the destination the caller assigns it to.
ZEMtx44 Product(const ZEMtx44& a, const ZEMtx44& b) {
    ZEMtx44 r;
    for (int row = 0; row < 4; ++row) {
        const float* ar = &a.m[4 * row];
        for (int col = 0; col < 4; ++col) {
            r.m[4 * row + col] = ar[0] * b.m[col] + ar[1] * b.m[4 + col] + ar[2] * b.m[8 + col] + ar[3] * b.m[12 + col];
        }
    }
    return r;
}

// The affine matrix whose upper-left block has the given rows and whose translation is t.
ZEMtx44 Affine(const ZEVec3& row0, const ZEVec3& row1, const ZEVec3& row2, const ZEVec3& t) {
    return ZEMtx44(row0.x, row0.y, row0.z, t.x, row1.x, row1.y, row1.z, t.y, row2.x, row2.y, row2.z, t.z, 0.0f, 0.0f,
                   0.0f, 1.0f);
}

struct ViewAxes {
    ZEVec3 x;
    ZEVec3 y;
    ZEVec3 z;
};

ViewAxes LookAtAxes(const ZEVec3& eye, const ZEVec3& target, const ZEVec3& up) {
    ViewAxes axes;
    axes.z = (eye - target).Normalize();
    axes.x = up.Cross(axes.z).Normalize();
    axes.y = axes.z.Cross(axes.x).Normalize();
    return axes;
}
} // namespace

ZEMtx44::ZEMtx44(float m00, float m01, float m02, float m03, float m10, float m11, float m12, float m13, float m20,
                 float m21, float m22, float m23, float m30, float m31, float m32, float m33)
    : m{m00, m01, m02, m03, m10, m11, m12, m13, m20, m21, m22, m23, m30, m31, m32, m33} {}

ZEMtx44::ZEMtx44(const float* p) {
    for (int i = 0; i < 16; ++i) {
        m[i] = p[i];
    }
}

ZEMtx44::ZEMtx44(const ZEMtx33& a)
    : m{a.m[0][0], a.m[0][1], a.m[0][2], 0.0f, a.m[1][0], a.m[1][1], a.m[1][2], 0.0f,
        a.m[2][0], a.m[2][1], a.m[2][2], 0.0f, 0.0f,      0.0f,      0.0f,      1.0f} {}

ZEMtx44& ZEMtx44::operator=(const ZEMtx33& a) {
    // The third row of a goes to the fourth: for an affine a that keeps the fourth row
    // (0, 0, 0, 1) and adds no depth translation.
    *this = ZEMtx44(a.m[0][0], a.m[0][1], 0.0f, a.m[0][2], a.m[1][0], a.m[1][1], 0.0f, a.m[1][2], 0.0f, 0.0f, 1.0f,
                    0.0f, a.m[2][0], a.m[2][1], 0.0f, a.m[2][2]);
    return *this;
}

ZEMtx44::operator ZEMtx33() const { return ZEMtx33(m[0], m[1], m[2], m[4], m[5], m[6], m[8], m[9], m[10]); }

ZEMtx44 ZEMtx44::operator*(const ZEMtx44& b) const { return Product(*this, b); }
ZEMtx44 ZEMtx44::Mult(const ZEMtx44& b) const { return Product(*this, b); }

ZEMtx44 ZEMtx44::operator*(float s) const {
    ZEMtx44 r;
    for (int i = 0; i < 16; ++i) {
        r.m[i] = m[i] * s;
    }
    return r;
}

ZEMtx44 ZEMtx44::Mult(float s) const { return *this * s; }

ZEMtx44 ZEMtx44::operator+(const ZEMtx44& b) const {
    ZEMtx44 r;
    for (int i = 0; i < 16; ++i) {
        r.m[i] = m[i] + b.m[i];
    }
    return r;
}

ZEMtx44 ZEMtx44::operator-(const ZEMtx44& b) const {
    ZEMtx44 r;
    for (int i = 0; i < 16; ++i) {
        r.m[i] = m[i] - b.m[i];
    }
    return r;
}

ZEMtx44 ZEMtx44::operator/(float s) const { return *this * (1.0f / s); }

ZEVec3 ZEMtx44::operator*(const ZEVec3& v) const {
    return ZEVec3(m[0] * v.x + m[1] * v.y + m[2] * v.z + m[3], m[4] * v.x + m[5] * v.y + m[6] * v.z + m[7],
                  m[8] * v.x + m[9] * v.y + m[10] * v.z + m[11]);
}

ZEVec3 ZEMtx44::MultVec(const ZEVec3& v) const { return *this * v; }

ZEVec3 ZEMtx44::operator/(const ZEVec3& v) const {
    return ZEVec3(m[0] * v.x + m[1] * v.y + m[2] * v.z, m[4] * v.x + m[5] * v.y + m[6] * v.z,
                  m[8] * v.x + m[9] * v.y + m[10] * v.z);
}

ZEVec3 ZEMtx44::MultVecSR(const ZEVec3& v) const { return *this / v; }

ZEMtx44& ZEMtx44::MultThis(const ZEMtx44& b) {
    *this = Product(*this, b);
    return *this;
}

ZEMtx44& ZEMtx44::MultThis(float s) {
    for (float& e : m) {
        e *= s;
    }
    return *this;
}

float& ZEMtx44::operator()(unsigned r, unsigned c) { return m[4 * r + c]; }
float ZEMtx44::operator()(unsigned r, unsigned c) const { return m[4 * r + c]; }
float& ZEMtx44::RowCol(unsigned r, unsigned c) { return m[4 * r + c]; }
float ZEMtx44::RowCol(unsigned r, unsigned c) const { return m[4 * r + c]; }

ZEMtx44 ZEMtx44::Transpose() const {
    ZEMtx44 r;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            r.m[4 * col + row] = m[4 * row + col];
        }
    }
    return r;
}

ZEMtx44& ZEMtx44::TransposeThis() {
    *this = Transpose();
    return *this;
}

void ZEMtx44::Print() const {
    for (int i = 0; i < 16; ++i) {
        std::printf("%8f ", m[i]);
        if (i % 4 == 3) {
            std::printf("\n");
        }
    }
}

ZEMtx44 ZEMtx44::Identity() { return kIdentity44; }

ZEMtx44& ZEMtx44::IdentityThis() {
    *this = kIdentity44;
    return *this;
}

ZEMtx44 ZEMtx44::Zero() { return kZero44; }

ZEMtx44& ZEMtx44::ZeroThis() {
    *this = kZero44;
    return *this;
}

ZEMtx44 ZEMtx44::Translate(float x, float y, float z) {
    return ZEMtx44(1.0f, 0.0f, 0.0f, x, 0.0f, 1.0f, 0.0f, y, 0.0f, 0.0f, 1.0f, z, 0.0f, 0.0f, 0.0f, 1.0f);
}

void ZEMtx44::TranslateThis(float x, float y, float z) { *this = Product(Translate(x, y, z), *this); }

ZEMtx44 ZEMtx44::Scale(float x, float y, float z) {
    return ZEMtx44(x, 0.0f, 0.0f, 0.0f, 0.0f, y, 0.0f, 0.0f, 0.0f, 0.0f, z, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f);
}

void ZEMtx44::ScaleThis(float x, float y, float z) {
    for (int col = 0; col < 4; ++col) {
        m[col] *= x;
        m[4 + col] *= y;
        m[8 + col] *= z;
    }
}

ZEMtx44 ZEMtx44::RotateXYZ(float x, float y, float z) {
    const float cx = cosf(x), sx = sinf(x);
    const float cy = cosf(y), sy = sinf(y);
    const float cz = cosf(z), sz = sinf(z);
    return Affine(ZEVec3(cz * cy, cz * sy * sx - sz * cx, cz * sy * cx + sz * sx),
                  ZEVec3(sz * cy, sz * sy * sx + cz * cx, sz * sy * cx - cz * sx), ZEVec3(-sy, cy * sx, cy * cx),
                  ZEVec3(0.0f));
}

ZEMtx44 ZEMtx44::RotateZYX(float x, float y, float z) {
    const float cx = cosf(x), sx = sinf(x);
    const float cy = cosf(y), sy = sinf(y);
    const float cz = cosf(z), sz = sinf(z);
    return Affine(ZEVec3(cy * cz, -cy * sz, sy), ZEVec3(sx * sy * cz + cx * sz, cx * cz - sx * sy * sz, -sx * cy),
                  ZEVec3(sx * sz - cx * sy * cz, cx * sy * sz + sx * cz, cx * cy), ZEVec3(0.0f));
}

ZEMtx44 ZEMtx44::Rotate(float x, float y, float z) { return RotateZYX(x, y, z); }

ZEMtx44 ZEMtx44::Rotate(float ax, float ay, float az, float a) {
    const float c = cosf(a);
    const float s = sinf(a);
    const float t = 1.0f - c;
    return Affine(ZEVec3(ax * ax * t + c, ax * ay * t - s * az, ax * az * t + s * ay),
                  ZEVec3(ax * ay * t + s * az, ay * ay * t + c, ay * az * t - s * ax),
                  ZEVec3(ax * az * t - s * ay, ay * az * t + s * ax, az * az * t + c), ZEVec3(0.0f));
}

void ZEMtx44::RotateThis(float x, float y, float z) { *this = Product(RotateZYX(x, y, z), *this); }
void ZEMtx44::RotateThis(float ax, float ay, float az, float a) { *this = Product(Rotate(ax, ay, az, a), *this); }

ZEMtx44 ZEMtx44::LookAt(const ZEVec3& eye, const ZEVec3& target, const ZEVec3& up) {
    return LookAt(eye.x, eye.y, eye.z, target.x, target.y, target.z, up.x, up.y, up.z);
}

ZEMtx44 ZEMtx44::LookAt(float eyeX, float eyeY, float eyeZ, float targetX, float targetY, float targetZ, float upX,
                        float upY, float upZ) {
    const ZEVec3 eye(eyeX, eyeY, eyeZ);
    const ViewAxes axes = LookAtAxes(eye, ZEVec3(targetX, targetY, targetZ), ZEVec3(upX, upY, upZ));
    return Affine(axes.x, axes.y, axes.z, ZEVec3(-(axes.x * eye), -(axes.y * eye), -(axes.z * eye)));
}

ZEMtx44 ZEMtx44::InvLookAt(const ZEVec3& eye, const ZEVec3& target, const ZEVec3& up) {
    const ViewAxes axes = LookAtAxes(eye, target, up);
    return Affine(ZEVec3(axes.x.x, axes.y.x, axes.z.x), ZEVec3(axes.x.y, axes.y.y, axes.z.y),
                  ZEVec3(axes.x.z, axes.y.z, axes.z.z), eye);
}

ZEMtx44 ZEMtx44::OrthoProj(float w, float h, float n, float f) {
    ZEMtx44 r;
    r.m[0] = 2.0f / w;
    r.m[5] = 2.0f / h;
    r.m[10] = 1.0f / (n - f);
    r.m[11] = n / (n - f);
    r.m[15] = 1.0f;
    return r;
}

ZEMtx44 ZEMtx44::OrthoProjGL(float w, float h, float n, float f) {
    ZEMtx44 r;
    r.m[0] = 2.0f / w;
    r.m[5] = 2.0f / h;
    r.m[10] = -2.0f / (f - n);
    r.m[11] = -(f + n) / (f - n);
    r.m[15] = 1.0f;
    return r;
}

ZEMtx44 ZEMtx44::PerspProj(float fov, float aspect, float n, float f) {
    const float e = tanf(1.5707964f - fov / 2.0f);
    ZEMtx44 r;
    r.m[0] = e / aspect;
    r.m[5] = e;
    r.m[10] = (n + f) / (n - f);
    r.m[11] = 2.0f * n * f / (n - f);
    r.m[14] = -1.0f;
    return r;
}

ZEMtx44 ZEMtx44::PerspProj(float fov, float w, float h, float n, float f) { return PerspProj(fov, w / h, n, f); }

void ZEMtx44::GetEulerAnglesXYZ(float& x, float& y, float& z) const {
    const float s = -m[8];
    // Rounding puts the sine of a ±90° turn just beyond 1 for about half of all rotations;
    // sqrtf would then give NaN for every angle, so the cosine stops at 0.
    const float c = sqrtf(fmaxf(0.0f, 1.0f - s * s));
    y = atan2f(s, c);
    if (fabsf(c) > kMathEpsilon) {
        x = atan2f(m[9] / c, m[10] / c);
        z = atan2f(m[4] / c, m[0] / c);
    } else {
        // Gimbal lock: only the sum of the x and z turns is known; putting it all in z is the
        // choice that RotateXYZ turns back into this matrix.
        x = 0.0f;
        z = atan2f(-m[1], m[5]);
    }
}

void ZEMtx44::GetEulerAnglesZYX(float& x, float& y, float& z) const {
    const float s = m[2];
    const float c = sqrtf(fmaxf(0.0f, 1.0f - s * s));
    y = atan2f(s, c);
    if (fabsf(c) > kMathEpsilon) {
        x = atan2f(-m[6] / c, m[10] / c);
        z = atan2f(-m[1] / c, m[0] / c);
    } else {
        x = atan2f(m[9], m[5]);
        z = 0.0f;
    }
}

namespace {
// Four floats the compiler keeps in one vector register; a row of the matrix.
typedef float Lanes __attribute__((vector_size(16)));

Lanes LoadRow(const float* p) {
    Lanes v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

void StoreRow(float* p, Lanes v) { std::memcpy(p, &v, sizeof v); }

// The lanes (y, x, x, x), (z, z, y, y) and (w, w, w, z) of a row: with them each lane of a
// cofactor row gathers the three elements that its column leaves.
Lanes Yxxx(Lanes v) { return __builtin_shufflevector(v, v, 1, 0, 0, 0); }
Lanes Zzyy(Lanes v) { return __builtin_shufflevector(v, v, 2, 2, 1, 1); }
Lanes Wwwz(Lanes v) { return __builtin_shufflevector(v, v, 3, 3, 3, 2); }

// The 2x2 determinants of two rows p and q, by column pair ij = p[i] q[j] - p[j] q[i], in
// the order the cofactors read them: a = (23, 23, 13, 12), b = (13, 03, 03, 02),
// c = (12, 02, 01, 01).
struct PairDeterminants {
    Lanes a, b, c;
};

PairDeterminants PairsOf(Lanes p, Lanes q) {
    return {Zzyy(p) * Wwwz(q) - Wwwz(p) * Zzyy(q), Yxxx(p) * Wwwz(q) - Wwwz(p) * Yxxx(q),
            Yxxx(p) * Zzyy(q) - Zzyy(p) * Yxxx(q)};
}

// A row's 3x3 minors, one per left-out column, with the row r the expansion runs along and
// the pair determinants of the two other rows; the signs are the caller's.
Lanes Minors(Lanes r, const PairDeterminants& d) { return Yxxx(r) * d.a - Zzyy(r) * d.b + Wwwz(r) * d.c; }

// Writes the inverse of a to out (which may be a) and returns true; returns false, writing
// nothing, when the determinant is 0. Every row is read before anything is written.
bool Invert(const float* a, float* out) {
    const Lanes r0 = LoadRow(a), r1 = LoadRow(a + 4), r2 = LoadRow(a + 8), r3 = LoadRow(a + 12);
    const PairDeterminants upper = PairsOf(r0, r1);
    const PairDeterminants lower = PairsOf(r2, r3);
    // Laplace along the two upper rows against the two lower ones, each pair product once.
    const float det = upper.c[2] * lower.a[0] - upper.c[1] * lower.a[2] + upper.b[1] * lower.a[3] +
                      upper.a[3] * lower.b[1] - upper.a[2] * lower.c[1] + upper.a[0] * lower.c[2];
    if (det == 0.0f) {
        return false;
    }
    const float k = 1.0f / det;
    const Lanes even = {k, -k, k, -k};
    const Lanes odd = -even;
    // Cofactor rows; the inverse is their transpose.
    const Lanes c0 = Minors(r1, lower) * even;
    const Lanes c1 = Minors(r0, lower) * odd;
    const Lanes c2 = Minors(r3, upper) * even;
    const Lanes c3 = Minors(r2, upper) * odd;
    const Lanes t0 = __builtin_shufflevector(c0, c1, 0, 4, 1, 5);
    const Lanes t1 = __builtin_shufflevector(c0, c1, 2, 6, 3, 7);
    const Lanes t2 = __builtin_shufflevector(c2, c3, 0, 4, 1, 5);
    const Lanes t3 = __builtin_shufflevector(c2, c3, 2, 6, 3, 7);
    StoreRow(out, __builtin_shufflevector(t0, t2, 0, 1, 4, 5));
    StoreRow(out + 4, __builtin_shufflevector(t0, t2, 2, 3, 6, 7));
    StoreRow(out + 8, __builtin_shufflevector(t1, t3, 0, 1, 4, 5));
    StoreRow(out + 12, __builtin_shufflevector(t1, t3, 2, 3, 6, 7));
    return true;
}
} // namespace

ZEMtx44 ZEMtx44::Inverse() const {
    ZEMtx44 r;
    return Invert(m, r.m) ? r : *this;
}

ZEMtx44& ZEMtx44::InverseThis() {
    Invert(m, m);
    return *this;
}

} // namespace ZEL
