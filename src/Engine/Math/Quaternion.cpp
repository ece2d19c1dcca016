/*
 * Builds, combines and converts 3D rotations held as quaternions, and uses them to compose and
 * undo placements made of position, scale and rotation. The static makers compute a quaternion
 * from an axis, angles, a matrix or a view direction, and the From versions assign that result to
 * the object. Euler angles are read back through a 4x4 matrix, not from the quaternion itself.
 * Rotating a vector and converting to a matrix expect unit length, which the quaternion product
 * restores after each multiplication.
 */
#include "Engine/Math/Quaternion.h"

#include <cmath>

namespace ZEL {

namespace {
// Taking the address of a defaulted operator gives it an out-of-line definition here, and
// gnu::used keeps the otherwise unreferenced constant; the cast picks the copy or the move
// overload.
[[gnu::used]] const auto kExportQuatAssign =
    static_cast<Quaternion& (Quaternion::*)(const Quaternion&)>(&Quaternion::operator=);
[[gnu::used]] const auto kExportQuatMove =
    static_cast<Quaternion& (Quaternion::*)(Quaternion&&)>(&Quaternion::operator=);
[[gnu::used]] const auto kExportTransform3DAssign =
    static_cast<Transform3D& (Transform3D::*)(const Transform3D&)>(&Transform3D::operator=);
[[gnu::used]] const auto kExportTransform3DMove =
    static_cast<Transform3D& (Transform3D::*)(Transform3D&&)>(&Transform3D::operator=);

bool NearZero(float value) { return value > -kMathEpsilon && value < kMathEpsilon; }

// Divides by the scale where it can; a flattened axis keeps the value as it is.
float DivideUnlessFlat(float value, float scale) { return NearZero(scale) ? value : value / scale; }
} // namespace

Quaternion Quaternion::operator*(const Quaternion& q) const {
    const Quaternion r(w * q.x + x * q.w + y * q.z - z * q.y, w * q.y + y * q.w + z * q.x - x * q.z,
                       w * q.z + z * q.w + x * q.y - y * q.x, w * q.w - x * q.x - y * q.y - z * q.z);
    // The division keeps rounding drift from building up over long chains, but drops any magnitude
    // too: (0, 0, 0, 2) times itself is (0, 0, 0, 4) and comes out as (0, 0, 0, 1).
    const float length = r.Length();
    if (length == 0.0f) {
        return Quaternion();
    }
    return r / length;
}

Quaternion& Quaternion::operator*=(const Quaternion& q) {
    *this = *this * q;
    return *this;
}

ZEVec3 Quaternion::operator*(const ZEVec3& v) const {
    const ZEVec3 u(x, y, z);
    // Expands q * v * conjugate(q) into two cross products. A quarter turn about z, (0, 0, 0.707,
    // 0.707), on v = (1, 0, 0) gives t = (0, 0.707, 0), and the sum is (1, 0, 0) + (0, 1, 0) +
    // (-1, 0, 0) = (0, 1, 0).
    const ZEVec3 t = u.Cross(v);
    return v + t * (2.0f * w) + u.Cross(t) * 2.0f;
}

Quaternion Quaternion::operator*(float s) const { return Quaternion(x * s, y * s, z * s, w * s); }
Quaternion Quaternion::operator/(float s) const { return Quaternion(x / s, y / s, z / s, w / s); }

Quaternion& Quaternion::operator*=(float s) {
    *this = *this * s;
    return *this;
}

Quaternion& Quaternion::operator/=(float s) {
    *this = *this / s;
    return *this;
}

Quaternion Quaternion::operator+(const Quaternion& q) const { return Quaternion(x + q.x, y + q.y, z + q.z, w + q.w); }
Quaternion Quaternion::operator-(const Quaternion& q) const { return Quaternion(x - q.x, y - q.y, z - q.z, w - q.w); }

Quaternion& Quaternion::operator+=(const Quaternion& q) {
    *this = *this + q;
    return *this;
}

Quaternion& Quaternion::operator-=(const Quaternion& q) {
    *this = *this - q;
    return *this;
}

float Quaternion::Dot(const Quaternion& q) const { return x * q.x + y * q.y + z * q.z + w * q.w; }
float Quaternion::Length() const { return sqrtf(x * x + y * y + z * z + w * w); }
Quaternion Quaternion::Normalize() const { return *this / Length(); }
void Quaternion::NormalizeThis() { *this = Normalize(); }
void Quaternion::SetIdentity() { *this = Quaternion(); }

Quaternion Quaternion::Inverse() const {
    const float lengthSq = x * x + y * y + z * z + w * w;
    return Quaternion(-x, -y, -z, w) / lengthSq;
}

Quaternion Quaternion::MakeAxisAngle(const ZEVec3& axis, float a) {
    const float s = sinf(a / 2.0f);
    return Quaternion(axis * s, cosf(a / 2.0f)).Normalize();
}

Quaternion Quaternion::MakeEulerXYZ(float x, float y, float z) {
    const Quaternion qx(sinf(x / 2.0f), 0.0f, 0.0f, cosf(x / 2.0f));
    const Quaternion qy(0.0f, sinf(y / 2.0f), 0.0f, cosf(y / 2.0f));
    const Quaternion qz(0.0f, 0.0f, sinf(z / 2.0f), cosf(z / 2.0f));
    return ((qz * qy) * qx).Normalize();
}

Quaternion Quaternion::MakeMatrix33(const ZEMtx33& mtx) {
    const auto& m = mtx.m;
    const float trace = m[0][0] + m[1][1] + m[2][2];
    Quaternion q;
    if (trace > 0.0f) {
        // For a rotation matrix the trace is 4w² - 1, so this is the quaternion times 4w, a factor
        // that Normalize removes. The identity has trace 3 and gives (0, 0, 0, 4), then (0, 0, 0,
        // 1).
        q = Quaternion(m[2][1] - m[1][2], m[0][2] - m[2][0], m[1][0] - m[0][1], 1.0f + trace);
    } else if (m[0][0] > m[1][1] && m[0][0] > m[2][2]) {
        q = Quaternion(1.0f + m[0][0] - m[1][1] - m[2][2], m[0][1] + m[1][0], m[0][2] + m[2][0], m[2][1] - m[1][2]);
    } else if (m[1][1] > m[0][0] && m[1][1] > m[2][2]) {
        q = Quaternion(m[0][1] + m[1][0], 1.0f + m[1][1] - m[0][0] - m[2][2], m[1][2] + m[2][1], m[0][2] - m[2][0]);
    } else {
        q = Quaternion(m[0][2] + m[2][0], m[1][2] + m[2][1], 1.0f + m[2][2] - m[0][0] - m[1][1], m[1][0] - m[0][1]);
    }
    return q.Normalize();
}

Quaternion Quaternion::MakeLookAt(const ZEVec3& dir, const ZEVec3& up) {
    const ZEVec3 f = dir * -1.0f;
    // up must not be parallel to dir: their cross product would be zero and leave r without a
    // direction.
    const ZEVec3 r = up.Cross(f).Normalize();
    const ZEVec3 u = f.Cross(r);
    // The rotation matrix has the columns r, u and f; take the largest of the four candidates
    // so the square root below stays well away from zero.
    const float candidates[4] = {r.x + u.y + f.z, r.x - u.y - f.z, u.y - r.x - f.z, f.z - r.x - u.y};
    int largest = 0;
    for (int i = 1; i < 4; ++i) {
        if (candidates[i] > candidates[largest]) {
            largest = i;
        }
    }
    // The candidates are 4w² - 1, 4x² - 1, 4y² - 1 and 4z² - 1. They add up to 0, so the largest
    // is at least 0 and big, the size of that component, at least 0.5. Each other component is a
    // sum or difference of two matrix elements over 4 * big, hence k.
    const float big = sqrtf(candidates[largest] + 1.0f) * 0.5f;
    const float k = 0.25f / big;
    switch (largest) {
    case 0:
        return Quaternion((u.z - f.y) * k, (f.x - r.z) * k, (r.y - u.x) * k, big);
    case 1:
        return Quaternion(big, (u.x + r.y) * k, (f.x + r.z) * k, (u.z - f.y) * k);
    case 2:
        return Quaternion((u.x + r.y) * k, big, (u.z + f.y) * k, (f.x - r.z) * k);
    default:
        return Quaternion((f.x + r.z) * k, (u.z + f.y) * k, big, (r.y - u.x) * k);
    }
}

Quaternion& Quaternion::FromAxisAngle(const ZEVec3& axis, float a) {
    *this = MakeAxisAngle(axis, a);
    return *this;
}

Quaternion& Quaternion::FromEulerXYZ(float ax, float ay, float az) {
    *this = MakeEulerXYZ(ax, ay, az);
    return *this;
}

Quaternion& Quaternion::FromMtx33(const ZEMtx33& m) {
    *this = MakeMatrix33(m);
    return *this;
}

Quaternion& Quaternion::FromMtx44(const ZEMtx44& m) {
    *this = MakeMatrix33(static_cast<ZEMtx33>(m));
    return *this;
}

ZEMtx33 Quaternion::ToMtx33() const {
    // Holds for unit length only, and nothing normalises here: (0, 0, 2, 0) would give 1 - 2 * 4 =
    // -7 as its first element, not -1.
    return ZEMtx33(1.0f - 2.0f * (y * y + z * z), 2.0f * (x * y - w * z), 2.0f * (x * z + w * y),
                   2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z), 2.0f * (y * z - w * x),
                   2.0f * (x * z - w * y), 2.0f * (y * z + w * x), 1.0f - 2.0f * (x * x + y * y));
}

// The constructor puts the rotation in the upper-left block; assigning a ZEMtx33 to a ZEMtx44
// would read it as a 2D transform instead.
ZEMtx44 Quaternion::ToMtx44() const { return ZEMtx44(ToMtx33()); }

ZEVec3 Quaternion::ToEulerXYZ() const {
    ZEVec3 angles;
    ToMtx44().GetEulerAnglesXYZ(angles.x, angles.y, angles.z);
    return angles;
}

// Transform3D

Transform3D::Transform3D(const ZEVec3& position, const ZEVec3& scale, const ZEVec3& angles)
    : mPosition(position), mScale(scale), mRotation(Quaternion::MakeEulerXYZ(angles.x, angles.y, angles.z)) {}

Transform3D::Transform3D(const ZEVec3& position, const ZEVec3& scale, const ZEMtx33& rotation)
    : mPosition(position), mScale(scale), mRotation(Quaternion::MakeMatrix33(rotation)) {}

Transform3D Transform3D::operator*(const Transform3D& child) const { return Concat(child); }

Transform3D Transform3D::Concat(const Transform3D& child) const {
    // The child's position is scaled, then turned, then moved. With position (10, 0, 0), scale 2
    // and a quarter turn about z, a child at (1, 0, 0) goes to (2, 0, 0), (0, 2, 0) and finally
    // (10, 2, 0).
    const ZEVec3 scaled(mScale.x * child.mPosition.x, mScale.y * child.mPosition.y, mScale.z * child.mPosition.z);
    // Scales multiply per component, in the child's own axes. Under an uneven parent scale and a
    // turned child the result can therefore differ from the product of the two matrices, whose
    // shear a Transform3D cannot hold.
    return Transform3D(mPosition + mRotation * scaled,
                       ZEVec3(mScale.x * child.mScale.x, mScale.y * child.mScale.y, mScale.z * child.mScale.z),
                       mRotation * child.mRotation);
}

Transform3D Transform3D::InvConcat(const Transform3D& other) const {
    const Quaternion inverse = mRotation.Inverse();
    // Undoes Concat in reverse order: move back, turn back, then divide by the scale.
    const ZEVec3 turned = inverse * (other.mPosition - mPosition);
    return Transform3D(ZEVec3(DivideUnlessFlat(turned.x, mScale.x), DivideUnlessFlat(turned.y, mScale.y),
                              DivideUnlessFlat(turned.z, mScale.z)),
                       ZEVec3(DivideUnlessFlat(other.mScale.x, mScale.x), DivideUnlessFlat(other.mScale.y, mScale.y),
                              DivideUnlessFlat(other.mScale.z, mScale.z)),
                       inverse * other.mRotation);
}

ZEMtx44 Transform3D::GetMatrix() const {
    return ZEMtx44::Translate(mPosition.x, mPosition.y, mPosition.z) * mRotation.ToMtx44() *
           ZEMtx44::Scale(mScale.x, mScale.y, mScale.z);
}

ZEMtx44 Transform3D::GetInverseMatrix() const {
    // The factor 0 keeps the matrix finite for a flat axis, where InvConcat keeps the undivided
    // value instead.
    const auto factor = [](float scale) { return NearZero(scale) ? 0.0f : 1.0f / scale; };
    return ZEMtx44::Scale(factor(mScale.x), factor(mScale.y), factor(mScale.z)) * mRotation.Inverse().ToMtx44() *
           ZEMtx44::Translate(-mPosition.x, -mPosition.y, -mPosition.z);
}

} // namespace ZEL
