#pragma once
// Geometric primitives and their tests: a 2D segment, an axis-aligned 2D rectangle given by
// centre and size, a 3D ray, and the distances along a ray to boxes and to a plane of
// constant z.
#include "Engine/Math/Quaternion.h"

namespace ZEL {

struct Line2D {
    // Both ends at (0, 0).
    ZEL_MATH_INLINE Line2D() : mStart(), mEnd() {}
    Line2D(const Line2D&) = default;
    Line2D(Line2D&&) = default;
    Line2D& operator=(const Line2D&) = default;
    Line2D& operator=(Line2D&&) = default;

    // The unit left normal of mStart -> mEnd; (0, 0) for a segment shorter than kMathEpsilon.
    ZEVec2 GetNormal() const;

    ZEVec2 mStart;
    ZEVec2 mEnd;
};

struct Rect2D {
    // Centre and size (0, 0).
    ZEL_MATH_INLINE Rect2D() : mCenter(), mDimensions() {}
    Rect2D(const Rect2D&) = default;
    Rect2D(Rect2D&&) = default;
    Rect2D& operator=(const Rect2D&) = default;
    Rect2D& operator=(Rect2D&&) = default;

    // Edges included.
    bool Contains(const ZEVec2& p) const;

    ZEVec2 mCenter;
    // Full width and height.
    ZEVec2 mDimensions;
};

// The points mOrigin + t * mDirection for t >= 0; distances along it count in multiples of
// mDirection, which need not be of unit length.
struct Ray3D {
    // Origin and direction (0, 0, 0).
    ZEL_MATH_INLINE Ray3D() : mOrigin(), mDirection() {}
    Ray3D(const Ray3D&) = default;
    Ray3D(Ray3D&&) = default;
    Ray3D& operator=(const Ray3D&) = default;
    Ray3D& operator=(Ray3D&&) = default;

    ZEVec3 mOrigin;
    ZEVec3 mDirection;
};

// The test of Rect2D::Contains for the rectangle (center, size).
bool PointInRect(const ZEVec2& p, ZEVec2 center, ZEVec2 size);
// Positive when p lies left of the directed line a -> b, negative right of it, 0 on it; its
// size is the distance to the line times the length of b - a.
float TestPointToLine(ZEVec2 p, ZEVec2 a, ZEVec2 b);
// True when the rectangles overlap or touch.
bool TestRecttoRect(const Rect2D& a, const Rect2D& b);
// One-sided: true when a corner of r projects strictly inside the segment, r's centre lies
// within its half-diagonal of the line, and a corner lies strictly right of mStart -> mEnd.
// A rectangle whose corners are all left of the line, or on it, gives false.
bool TestRecttoLine(Rect2D r, Line2D l);
// The t at which the ray enters the box from min to max; 0 when the origin is inside, -1 when
// the ray misses.
float RayToAABB(const ZEVec3& origin, const ZEVec3& dir, const ZEVec3& min, const ZEVec3& max);
float RayToAABB(const Ray3D& ray, const ZEVec3& min, const ZEVec3& max);
// The same for the box that the transform makes of the unit cube -0.5..0.5.
float RayToOBB(const ZEVec3& origin, const ZEVec3& dir, const Transform3D& box);
float RayToOBB(const Ray3D& ray, const Transform3D& box);
// (z - origin.z) / dir.z: negative when the plane lies behind the origin; dir.z must not be 0.
float RayToZPlane(const ZEVec3& origin, const ZEVec3& dir, float z);
float RayToZPlane(const Ray3D& ray, float z);

} // namespace ZEL
