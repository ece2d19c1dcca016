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

// The closed forms below give the same values as multiplying the builder matrices of the
// header's formulas: every term they leave out is a product with 0 or 1.

Transform Transform::Concat(const Transform& child) const {
    const float c = cosf(mRotation);
    const float s = sinf(mRotation);
    const float px = mScale.x * child.mPosition.x;
    const float py = mScale.y * child.mPosition.y;
    Transform r;
    r.mScale = ZEVec2(mScale.x * child.mScale.x, mScale.y * child.mScale.y);
    r.mRotation = mRotation + child.mRotation;
    r.mPosition = ZEVec3(mPosition.x + (c * px - s * py), mPosition.y + (s * px + c * py),
                         mPosition.z + child.mPosition.z);
    return r;
}

Transform Transform::operator*(const Transform& child) const { return Concat(child); }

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

ZEVec2 Transform::InvMultVec(const ZEVec2& p) const {
    const float c = cosf(-mRotation);
    const float s = sinf(-mRotation);
    const float ix = 1.0f / mScale.x;
    const float iy = 1.0f / mScale.y;
    const float dx = p.x - mPosition.x;
    const float dy = p.y - mPosition.y;
    return ZEVec2((ix * c) * dx + (ix * -s) * dy, (iy * s) * dx + (iy * c) * dy);
}

ZEVec3 Transform::InvMultVec(const ZEVec3& p) const {
    const ZEVec2 local = InvMultVec(ZEVec2(p.x, p.y));
    return ZEVec3(local, p.z - mPosition.z);
}

Transform Transform::InverseConcat(const Transform& other) const {
    Transform r;
    r.mScale = ZEVec2(other.mScale.x / mScale.x, other.mScale.y / mScale.y);
    r.mRotation = other.mRotation - mRotation;
    r.mPosition = ZEVec3(InvMultVec(ZEVec2(other.mPosition.x, other.mPosition.y)), 0.0f);
    return r;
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
    const float c = cosf(-mRotation);
    const float s = sinf(-mRotation);
    const float ix = InverseFactor(mScale.x);
    const float iy = InverseFactor(mScale.y);
    const float a00 = ix * c, a01 = ix * -s;
    const float a10 = iy * s, a11 = iy * c;
    return ZEMtx33(a00, a01, a00 * -mPosition.x + a01 * -mPosition.y, a10, a11,
                   a10 * -mPosition.x + a11 * -mPosition.y, 0.0f, 0.0f, 1.0f);
}

ZEMtx44 Transform::GetInvMatrix44() const {
    const float c = cosf(-mRotation);
    const float s = sinf(-mRotation);
    const float ix = InverseFactor(mScale.x);
    const float iy = InverseFactor(mScale.y);
    const float a00 = ix * c, a01 = ix * -s;
    const float a10 = iy * s, a11 = iy * c;
    return ZEMtx44(a00, a01, 0.0f, a00 * -mPosition.x + a01 * -mPosition.y, a10, a11, 0.0f,
                   a10 * -mPosition.x + a11 * -mPosition.y, 0.0f, 0.0f, 1.0f, -mPosition.z, 0.0f, 0.0f, 0.0f, 1.0f);
}

} // namespace ZEL
