#pragma once
// The placement of an object in the 2D engine: scale, then rotate, then move. The position's
// z is a depth that is carried along, never rotated or scaled.
#include "Engine/Math/Matrix44.h"

namespace ZEL {

struct Transform {
    // Scale (1, 1), position (0, 0, 0), rotation 0.
    ZEL_MATH_INLINE Transform() : mScale(1.0f, 1.0f), mPosition(0.0f, 0.0f, 0.0f), mRotation(0.0f) {}
    // The arguments come in another order than the fields are stored.
    ZEL_MATH_INLINE Transform(const ZEVec3& position, const ZEVec2& scale, float rotation)
        : mScale(scale), mPosition(position), mRotation(rotation) {}
    Transform(const Transform&) = default;
    Transform(Transform&&) = default;
    Transform& operator=(const Transform&) = default;
    Transform& operator=(Transform&&) = default;

    // This transform composed with a child expressed in its frame, part by part (scales
    // multiplied, angles added, the child's position scaled and turned by this one, depths
    // added), so no shear arises from unequal scales.
    Transform Concat(const Transform& child) const;
    Transform operator*(const Transform& child) const;
    Transform& operator*=(const Transform& child);
    // The local point p in the parent frame.
    ZEVec2 MultVec(const ZEVec2& p) const;
    ZEVec2 operator*(const ZEVec2& p) const;
    // The parent-frame point p in the local frame. Divides by the scale without a test.
    ZEVec2 InvMultVec(const ZEVec2& p) const;
    // The same for x and y; z becomes p.z minus this depth.
    ZEVec3 InvMultVec(const ZEVec3& p) const;
    // other expressed in this transform's frame. Divides by the scale without a test; the
    // depth of the result is 0.
    Transform InverseConcat(const Transform& other) const;

    ZEMtx33 GetMatrix() const;
    ZEMtx44 GetMatrix44() const;
    // A scale component within kMathEpsilon of 0 flattens that axis to 0 instead of dividing.
    ZEMtx33 GetInvMatrix() const;
    ZEMtx44 GetInvMatrix44() const;

    ZEVec2 mScale;
    ZEVec3 mPosition;
    // Radians, counter-clockwise.
    float mRotation;
};

} // namespace ZEL
