/*
 * Answers 2D overlap questions and finds how far along a 3D ray a box or a plane of constant z
 * lies. The box tests form a chain: the oriented test moves the ray into the box's own space and
 * hands it to the axis-aligned test, which clips one shared [tmin, tmax] interval against three
 * slabs in turn. Nothing is stored between calls, and the Ray3D overloads only unpack their
 * argument.
 */
#include "Engine/Math/Geometry.h"

#include <limits>

namespace ZEL {

namespace {
// Taking the address of a defaulted operator makes the compiler emit a real function for it, and
// the cast picks the copy or the move overload. Without `used`, these unreferenced constants could
// be dropped.
[[gnu::used]] const auto kExportLineAssign = static_cast<Line2D& (Line2D::*)(const Line2D&)>(&Line2D::operator=);
[[gnu::used]] const auto kExportLineMove = static_cast<Line2D& (Line2D::*)(Line2D&&)>(&Line2D::operator=);
[[gnu::used]] const auto kExportRectAssign = static_cast<Rect2D& (Rect2D::*)(const Rect2D&)>(&Rect2D::operator=);
[[gnu::used]] const auto kExportRectMove = static_cast<Rect2D& (Rect2D::*)(Rect2D&&)>(&Rect2D::operator=);
[[gnu::used]] const auto kExportRayAssign = static_cast<Ray3D& (Ray3D::*)(const Ray3D&)>(&Ray3D::operator=);
[[gnu::used]] const auto kExportRayMove = static_cast<Ray3D& (Ray3D::*)(Ray3D&&)>(&Ray3D::operator=);

// One slab of the slab method: narrows [tmin, tmax] to where the ray lies between the two
// planes. With a zero direction component inv is infinite; an origin on one of the planes then
// gives 0 * inf = NaN, which the comparisons ignore, so a ray running along a face still counts
// as inside that slab (the box's faces belong to it).
bool ClipSlab(float origin, float dir, float lo, float hi, float& tmin, float& tmax) {
    const float inv = 1.0f / dir;
    // A ray heading down the axis meets the high plane first. Origin 5, direction -2 and slab 0..1
    // give inv = -0.5, t0 = (1 - 5) * -0.5 = 2 and t1 = 2.5.
    const float nearPlane = inv >= 0.0f ? lo : hi;
    const float farPlane = inv >= 0.0f ? hi : lo;
    const float t0 = (nearPlane - origin) * inv;
    const float t1 = (farPlane - origin) * inv;
    if (t0 > tmin) {
        tmin = t0;
    }
    if (t1 < tmax) {
        tmax = t1;
    }
    return tmin <= tmax;
}
} // namespace

ZEVec2 Line2D::GetNormal() const { return ZEVec2(-(mEnd.y - mStart.y), mEnd.x - mStart.x).Normalize(); }

bool Rect2D::Contains(const ZEVec2& p) const { return PointInRect(p, mCenter, mDimensions); }

bool PointInRect(const ZEVec2& p, ZEVec2 center, ZEVec2 size) {
    const float hw = size.x / 2.0f;
    const float hh = size.y / 2.0f;
    return center.x - hw <= p.x && p.x <= center.x + hw && center.y - hh <= p.y && p.y <= center.y + hh;
}

// For a = (0, 0), b = (2, 0) and p = (1, 3) the result is 6: distance 3 times length 2.
float TestPointToLine(ZEVec2 p, ZEVec2 a, ZEVec2 b) { return (b - a).Perp().Dot(p - a); }

bool TestRecttoRect(const Rect2D& a, const Rect2D& b) {
    // Summing the half sizes turns the overlap into a test of centre distance: widths 2 and 4 meet
    // while the centres are at most 3 apart in x.
    const ZEVec2 half = (a.mDimensions + b.mDimensions) / 2.0f;
    return a.mCenter.x - half.x <= b.mCenter.x && b.mCenter.x <= a.mCenter.x + half.x &&
           a.mCenter.y - half.y <= b.mCenter.y && b.mCenter.y <= a.mCenter.y + half.y;
}

bool TestRecttoLine(Rect2D r, Line2D l) {
    const float hw = r.mDimensions.x / 2.0f;
    const float hh = r.mDimensions.y / 2.0f;
    const ZEVec2 p0 = l.mStart;
    const ZEVec2 p1 = l.mEnd;
    const ZEVec2 d = p1 - p0;
    const ZEVec2 corners[4] = {r.mCenter + ZEVec2(-hw, hh), r.mCenter + ZEVec2(hw, hh), r.mCenter + ZEVec2(-hw, -hh),
                               r.mCenter + ZEVec2(hw, -hh)};

    bool anyWithin = false;
    for (const ZEVec2& k : corners) {
        // The first product is negative when the corner lies beyond p0 towards p1, the second when
        // it lies short of p1. A zero-length segment makes both 0, so it never passes.
        if ((k - p0).Dot(p0 - p1) < 0.0f && (k - p1).Dot(p1 - p0) < 0.0f) {
            anyWithin = true;
        }
    }
    if (!anyWithin) {
        return false;
    }
    // The perpendicular part of the centre's offset is its distance to the line, compared squared
    // to spare a root. A 6 by 8 rectangle allows 9 + 16 = 25, a distance of 5.
    if ((r.mCenter - p0).ProjectPerp(d).LengthSq() > hw * hw + hh * hh) {
        return false;
    }
    // Only the right side of the directed segment is tested: callers depend on the direction.
    const ZEVec2 n = d.Perp();
    const float offset = n.Dot(p0);
    for (const ZEVec2& k : corners) {
        if (n.Dot(k) - offset < 0.0f) {
            return true;
        }
    }
    return false;
}

float RayToAABB(const ZEVec3& origin, const ZEVec3& dir, const ZEVec3& min, const ZEVec3& max) {
    // Starting at 0 rather than minus infinity cuts off what lies behind the origin: such a box
    // leaves tmax below tmin. It also keeps every hit at 0 or more, so -1 can only mean a miss.
    float tmin = 0.0f;
    float tmax = std::numeric_limits<float>::max();
    if (!ClipSlab(origin.x, dir.x, min.x, max.x, tmin, tmax) || !ClipSlab(origin.y, dir.y, min.y, max.y, tmin, tmax) ||
        !ClipSlab(origin.z, dir.z, min.z, max.z, tmin, tmax)) {
        return -1.0f;
    }
    return tmin;
}

float RayToAABB(const Ray3D& ray, const ZEVec3& min, const ZEVec3& max) {
    return RayToAABB(ray.mOrigin, ray.mDirection, min, max);
}

float RayToOBB(const ZEVec3& origin, const ZEVec3& dir, const Transform3D& box) {
    const ZEMtx44 toBox = box.GetInverseMatrix();
    // The direction must not be normalised after the move, or t would no longer fit the caller's
    // ray. For a box scaled by 2 at the origin, a ray from x = -5 with direction 1 becomes -2.5
    // and 0.5, and t = 2 / 0.5 = 4 reaches x = -1 in both spaces.
    return RayToAABB(toBox.MultVec(origin), toBox.MultVecSR(dir), ZEVec3(-0.5f), ZEVec3(0.5f));
}

float RayToOBB(const Ray3D& ray, const Transform3D& box) { return RayToOBB(ray.mOrigin, ray.mDirection, box); }

float RayToZPlane(const ZEVec3& origin, const ZEVec3& dir, float z) {
    const ZEVec3 normal(0.0f, 0.0f, 1.0f);
    const ZEVec3 point(0.0f, 0.0f, z);
    // The products of two vectors are dot products here, so the normal picks out z: from height 10
    // with dir.z = -2, the plane z = 0 gives -10 / -2 = 5.
    return (normal * point - normal * origin) / (normal * dir);
}

float RayToZPlane(const Ray3D& ray, float z) { return RayToZPlane(ray.mOrigin, ray.mDirection, z); }

} // namespace ZEL
