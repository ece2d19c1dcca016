#include "Engine/Math/Transform.h"

#include <cmath>

namespace ZEL {

namespace {
[[gnu::used]] const auto kExportTransformAssign =
    static_cast<Transform& (Transform::*)(const Transform&)>(&Transform::operator=);
[[gnu::used]] const auto kExportTransformMove =
    static_cast<Transform& (Transform::*)(Transform&&)>(&Transform::operator=);

float InverseFactor(float scale) {
    return (scale > -kMathEpsilon && scale < kMathEpsilon) ? 0.0f : 1.0f / scale;
}
} // namespace

// As in the header, the closed forms below equal the products of the builder matrices.

Transform& Transform::operator*=(const Transform& child) {
    *this = Concat(child);
    return *this;
}

ZEVec2 Transform::MultVec(const ZEVec2& p) const {
    const float c = cosf(mRotation);
    const float s = sinf(mRotation);
    return ZEVec2((c * mScale.x) * p.x + (-s * mScale.y) * p.y + mPosition.x,
                  (s * mScale.x) * p.x + (c * mScale.y) * p.y + mPosition.y);
}

ZEVec2 Transform::operator*(const ZEVec2& p) const { return MultVec(p); }

ZEVec3 Transform::InvMultVec(const ZEVec3& p) const {
    const ZEVec2 local = InvMultVec(ZEVec2(p.x, p.y));
    return ZEVec3(local, p.z - mPosition.z);
}

ZEMtx33 Transform::GetMatrix() const {
    const float c = cosf(mRotation);
    const float s = sinf(mRotation);
    return ZEMtx33(c * mScale.x, -s * mScale.y, mPosition.x, s * mScale.x, c * mScale.y, mPosition.y, 0.0f, 0.0f,
                   1.0f);
}

ZEMtx44 Transform::GetMatrix44() const {
    const float c = cosf(mRotation);
    const float s = sinf(mRotation);
    return ZEMtx44(c * mScale.x, -s * mScale.y, 0.0f, mPosition.x, s * mScale.x, c * mScale.y, 0.0f, mPosition.y,
                   0.0f, 0.0f, 1.0f, mPosition.z, 0.0f, 0.0f, 0.0f, 1.0f);
}

ZEMtx33 Transform::GetInvMatrix() const {
    // The turn by -rotation: cos(-a) = cos a and sin(-a) = -sin a, written on the angle itself
    // so that the compiler makes the two calls one sincosf.
    const float c = cosf(mRotation);
    const float s = -sinf(mRotation);
    const float ix = InverseFactor(mScale.x);
    const float iy = InverseFactor(mScale.y);
    const float a00 = ix * c, a01 = ix * -s;
    const float a10 = iy * s, a11 = iy * c;
    return ZEMtx33(a00, a01, a00 * -mPosition.x + a01 * -mPosition.y, a10, a11,
                   a10 * -mPosition.x + a11 * -mPosition.y, 0.0f, 0.0f, 1.0f);
}

ZEMtx44 Transform::GetInvMatrix44() const {
    // The turn by -rotation: cos(-a) = cos a and sin(-a) = -sin a, written on the angle itself
    // so that the compiler makes the two calls one sincosf.
    const float c = cosf(mRotation);
    const float s = -sinf(mRotation);
    const float ix = InverseFactor(mScale.x);
    const float iy = InverseFactor(mScale.y);
    const float a00 = ix * c, a01 = ix * -s;
    const float a10 = iy * s, a11 = iy * c;
    return ZEMtx44(a00, a01, 0.0f, a00 * -mPosition.x + a01 * -mPosition.y, a10, a11, 0.0f,
                   a10 * -mPosition.x + a11 * -mPosition.y, 0.0f, 0.0f, 1.0f, -mPosition.z, 0.0f, 0.0f, 0.0f, 1.0f);
}

} // namespace ZEL
