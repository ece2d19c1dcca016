#include "Engine/Math/Matrix44.h"

#include <cmath>
#include <cstdio>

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

ZEMtx44 ZEMtx44::Inverse() const {
    ZEMtx44 r(*this);
    r.InverseThis();
    return r;
}

ZEMtx44& ZEMtx44::InverseThis() {
    const float* a = m;
    // 2x2 determinants of the two upper rows (s) and the two lower rows (c), by column pair.
    const float s0 = a[0] * a[5] - a[4] * a[1];
    const float s1 = a[0] * a[6] - a[4] * a[2];
    const float s2 = a[0] * a[7] - a[4] * a[3];
    const float s3 = a[1] * a[6] - a[5] * a[2];
    const float s4 = a[1] * a[7] - a[5] * a[3];
    const float s5 = a[2] * a[7] - a[6] * a[3];
    const float c5 = a[10] * a[15] - a[14] * a[11];
    const float c4 = a[9] * a[15] - a[13] * a[11];
    const float c3 = a[9] * a[14] - a[13] * a[10];
    const float c2 = a[8] * a[15] - a[12] * a[11];
    const float c1 = a[8] * a[14] - a[12] * a[10];
    const float c0 = a[8] * a[13] - a[12] * a[9];
    const float det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
    if (det == 0.0f) {
        return *this;
    }
    const float k = 1.0f / det;
    const ZEMtx44 r((a[5] * c5 - a[6] * c4 + a[7] * c3) * k, (-a[1] * c5 + a[2] * c4 - a[3] * c3) * k,
                    (a[13] * s5 - a[14] * s4 + a[15] * s3) * k, (-a[9] * s5 + a[10] * s4 - a[11] * s3) * k,
                    (-a[4] * c5 + a[6] * c2 - a[7] * c1) * k, (a[0] * c5 - a[2] * c2 + a[3] * c1) * k,
                    (-a[12] * s5 + a[14] * s2 - a[15] * s1) * k, (a[8] * s5 - a[10] * s2 + a[11] * s1) * k,
                    (a[4] * c4 - a[5] * c2 + a[7] * c0) * k, (-a[0] * c4 + a[1] * c2 - a[3] * c0) * k,
                    (a[12] * s4 - a[13] * s2 + a[15] * s0) * k, (-a[8] * s4 + a[9] * s2 - a[11] * s0) * k,
                    (-a[4] * c3 + a[5] * c1 - a[6] * c0) * k, (a[0] * c3 - a[1] * c1 + a[2] * c0) * k,
                    (-a[12] * s3 + a[13] * s1 - a[14] * s0) * k, (a[8] * s3 - a[9] * s1 + a[10] * s0) * k);
    *this = r;
    return *this;
}

} // namespace ZEL
