#pragma once
// The 3D side of the library: Quaternion, a rotation stored as (x, y, z, w) with the scalar
// part last, and Transform3D, a placement in space (translate * rotate * scale).
#include "Engine/Math/Matrix44.h"

namespace ZEL {

struct Quaternion {
    // The identity rotation (0, 0, 0, 1).
    ZEL_MATH_INLINE Quaternion() : x(0.0f), y(0.0f), z(0.0f), w(1.0f) {}
    // (v, 0).
    ZEL_MATH_INLINE explicit Quaternion(ZEVec3 v) : x(v.x), y(v.y), z(v.z), w(0.0f) {}
    ZEL_MATH_INLINE Quaternion(ZEVec3 v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}
    ZEL_MATH_INLINE Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    Quaternion(const Quaternion&) = default;
    Quaternion(Quaternion&&) = default;
    Quaternion& operator=(const Quaternion&) = default;
    Quaternion& operator=(Quaternion&&) = default;

    // The product this * q (q applies first), divided by its length; the identity when that
    // length is 0.
    Quaternion operator*(const Quaternion& q) const;
    Quaternion& operator*=(const Quaternion& q);
    // v rotated; only a unit quaternion gives a pure rotation, nothing normalises it first.
    ZEVec3 operator*(const ZEVec3& v) const;
    Quaternion operator*(float s) const;
    Quaternion operator/(float s) const;
    Quaternion& operator*=(float s);
    Quaternion& operator/=(float s);
    Quaternion operator+(const Quaternion& q) const;
    Quaternion operator-(const Quaternion& q) const;
    Quaternion& operator+=(const Quaternion& q);
    Quaternion& operator-=(const Quaternion& q);

    float Dot(const Quaternion& q) const;
    float Length() const;
    // These two and Inverse divide without a test: callers keep the quaternion away from zero.
    Quaternion Normalize() const;
    void NormalizeThis();
    void SetIdentity();
    // The conjugate divided by the squared length.
    Quaternion Inverse() const;

    // The axis is not normalised first, so an axis of another length than 1 gives a unit
    // quaternion of another angle.
    static Quaternion MakeAxisAngle(const ZEVec3& axis, float a);
    // The rotation of ZEMtx44::RotateXYZ: the turn about x first, then y, then z.
    static Quaternion MakeEulerXYZ(float x, float y, float z);
    // The quaternion of the rotation matrix m.
    static Quaternion MakeMatrix33(const ZEMtx33& m);
    // Turns the local -z axis towards dir (of unit length) with the local +y towards up.
    static Quaternion MakeLookAt(const ZEVec3& dir, const ZEVec3& up);
    Quaternion& FromAxisAngle(const ZEVec3& axis, float a);
    Quaternion& FromEulerXYZ(float x, float y, float z);
    Quaternion& FromMtx33(const ZEMtx33& m);
    // From the upper-left 3x3 block of m.
    Quaternion& FromMtx44(const ZEMtx44& m);

    ZEMtx33 ToMtx33() const;
    ZEMtx44 ToMtx44() const;
    // The angles of ZEMtx44::GetEulerAnglesXYZ.
    ZEVec3 ToEulerXYZ() const;

    float x;
    float y;
    float z;
    float w;
};

struct Transform3D {
    // Position (0, 0, 0), scale (1, 1, 1), no rotation.
    ZEL_MATH_INLINE Transform3D() : mPosition(0.0f), mScale(1.0f), mRotation() {}
    // Euler angles as MakeEulerXYZ takes them.
    Transform3D(const ZEVec3& position, const ZEVec3& scale, const ZEVec3& angles);
    Transform3D(const ZEVec3& position, const ZEVec3& scale, const ZEMtx33& rotation);
    ZEL_MATH_INLINE Transform3D(const ZEVec3& position, const ZEVec3& scale, const Quaternion& rotation)
        : mPosition(position), mScale(scale), mRotation(rotation) {}
    Transform3D(const Transform3D&) = default;
    Transform3D(Transform3D&&) = default;
    Transform3D& operator=(const Transform3D&) = default;
    Transform3D& operator=(Transform3D&&) = default;

    // This transform composed with a child expressed in its frame.
    Transform3D operator*(const Transform3D& child) const;
    Transform3D Concat(const Transform3D& child) const;
    // other expressed in this transform's frame. A scale component within kMathEpsilon of 0
    // leaves the matching component of other undivided.
    Transform3D InvConcat(const Transform3D& other) const;
    ZEMtx44 GetMatrix() const;
    // A scale component within kMathEpsilon of 0 flattens that axis to 0.
    ZEMtx44 GetInverseMatrix() const;

    ZEVec3 mPosition;
    ZEVec3 mScale;
    Quaternion mRotation;
};

} // namespace ZEL
