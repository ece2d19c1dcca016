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

// The inverse's 2D part: the turn and scale (a) and the translation (t) of the plane.
struct InverseParts {
    float a00, a01, a10, a11;
    float tx, ty;
};

InverseParts Inverse2D(const Transform& t) {
    // The turn by -rotation: cos(-a) = cos a and sin(-a) = -sin a, written on the angle itself
    // so that the compiler makes the two calls one sincosf.
    const float c = cosf(t.mRotation);
    const float s = -sinf(t.mRotation);
    const float ix = InverseFactor(t.mScale.x);
    const float iy = InverseFactor(t.mScale.y);
    const float a00 = ix * c, a01 = ix * -s;
    const float a10 = iy * s, a11 = iy * c;
    const ZEVec3& p = t.mPosition;
    return {a00, a01, a10, a11, a00 * -p.x + a01 * -p.y, a10 * -p.x + a11 * -p.y};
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
    const InverseParts i = Inverse2D(*this);
    return ZEMtx33(i.a00, i.a01, i.tx, i.a10, i.a11, i.ty, 0.0f, 0.0f, 1.0f);
}

ZEMtx44 Transform::GetInvMatrix44() const {
    const InverseParts i = Inverse2D(*this);
    return ZEMtx44(i.a00, i.a01, 0.0f, i.tx, i.a10, i.a11, 0.0f, i.ty, 0.0f, 0.0f, 1.0f, -mPosition.z, 0.0f, 0.0f,
                   0.0f, 1.0f);
}

} // namespace ZEL
