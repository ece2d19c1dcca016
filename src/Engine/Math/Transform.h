#pragma once
// The placement of an object in the 2D engine: scale, then rotate, then move. The position's
// z is a depth that is carried along, never rotated or scaled.
#include "Engine/Math/Matrix44.h"

#include <cmath>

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
    ZEL_MATH_INLINE Transform Concat(const Transform& child) const;
    ZEL_MATH_INLINE Transform operator*(const Transform& child) const;
    Transform& operator*=(const Transform& child);
    // The local point p in the parent frame.
    ZEVec2 MultVec(const ZEVec2& p) const;
    ZEVec2 operator*(const ZEVec2& p) const;
    // The parent-frame point p in the local frame. Divides by the scale without a test.
    ZEL_MATH_INLINE ZEVec2 InvMultVec(const ZEVec2& p) const;
    // The same for x and y; z becomes p.z minus this depth.
    ZEVec3 InvMultVec(const ZEVec3& p) const;
    // other expressed in this transform's frame. Divides by the scale without a test; the
    // depth of the result is 0.
    ZEL_MATH_INLINE Transform InverseConcat(const Transform& other) const;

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

// Inline: composing and undoing transforms is the hot path of the transform tree. The closed
// forms give the same values as multiplying the builder matrices of the formulas above: every
// term they leave out is a product with 0 or 1.

inline Transform Transform::Concat(const Transform& child) const {
    const float c = cosf(mRotation);
    const float s = sinf(mRotation);
    const float px = mScale.x * child.mPosition.x;
    const float py = mScale.y * child.mPosition.y;
    return Transform(ZEVec3(mPosition.x + (c * px - s * py), mPosition.y + (s * px + c * py),
                            mPosition.z + child.mPosition.z),
                     ZEVec2(mScale.x * child.mScale.x, mScale.y * child.mScale.y), mRotation + child.mRotation);
}

inline Transform Transform::operator*(const Transform& child) const { return Concat(child); }

inline ZEVec2 Transform::InvMultVec(const ZEVec2& p) const {
    // The turn by -rotation: cos(-a) = cos a and sin(-a) = -sin a, written on the angle itself
    // so that the compiler makes the two calls one sincosf.
    const float c = cosf(mRotation);
    const float s = -sinf(mRotation);
    const float ix = 1.0f / mScale.x;
    const float iy = 1.0f / mScale.y;
    const float dx = p.x - mPosition.x;
    const float dy = p.y - mPosition.y;
    // (ix * -s) * dy, with the sign taken out: the same value, one negation fewer.
    return ZEVec2((ix * c) * dx - (ix * s) * dy, (iy * s) * dx + (iy * c) * dy);
}

inline Transform Transform::InverseConcat(const Transform& other) const {
    return Transform(ZEVec3(InvMultVec(ZEVec2(other.mPosition.x, other.mPosition.y)), 0.0f),
                     ZEVec2(other.mScale.x / mScale.x, other.mScale.y / mScale.y), other.mRotation - mRotation);
}

} // namespace ZEL
