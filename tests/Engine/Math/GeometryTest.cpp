/*
 * Checks overlap tests, line tests and ray casts against values worked out by hand, mostly as
 * tables of cases run through one loop. Rectangles are given by centre and full size, and lines
 * have a direction, so swapping their ends can change a result. The ray functions return multiples
 * of the given direction, not lengths; the box ones give -1 for a miss, while the plane one can
 * return a true negative multiple.
 */
#include "MathTestHelpers.h"

#include <cmath>

namespace ZEL::Test {
namespace {

Rect2D MakeRect(ZEVec2 center, ZEVec2 dimensions) {
    Rect2D r;
    r.mCenter = center;
    r.mDimensions = dimensions;
    return r;
}

Line2D MakeLine(ZEVec2 start, ZEVec2 end) {
    Line2D l;
    l.mStart = start;
    l.mEnd = end;
    return l;
}

TEST(Geometry, DefaultsAreZero) {
    const Line2D l;
    const Rect2D r;
    const Ray3D ray;
    EXPECT_TRUE(Near(l.mStart, ZEVec2(), 0.0f) && Near(l.mEnd, ZEVec2(), 0.0f));
    EXPECT_TRUE(Near(r.mCenter, ZEVec2(), 0.0f) && Near(r.mDimensions, ZEVec2(), 0.0f));
    EXPECT_TRUE(Near(ray.mOrigin, ZEVec3(), 0.0f) && Near(ray.mDirection, ZEVec3(), 0.0f));
}

struct ContainsCase {
    ZEVec2 p;
    bool expected;
};
const ContainsCase kContainsCases[] = {
    {{0, 0}, true},      {{1, 1}, true},      {{-1, -1}, true}, {{1, -1}, true},
    {{1.01f, 0}, false}, {{0, -1.01f}, false}, {{2, 2}, false},
};

TEST(Geometry, RectContainsItsEdges) {
    const Rect2D r = MakeRect(ZEVec2(0, 0), ZEVec2(2, 2));
    for (const ContainsCase& c : kContainsCases) {
        EXPECT_EQ(r.Contains(c.p), c.expected) << c.p.x << ", " << c.p.y;
        EXPECT_EQ(PointInRect(c.p, r.mCenter, r.mDimensions), c.expected) << c.p.x << ", " << c.p.y;
    }
    // The rectangle spans x 8 to 12 and y 4.5 to 5.5, so the first point is its corner and the
    // second lies 0.1 above it.
    EXPECT_TRUE(PointInRect(ZEVec2(12, 5.5f), ZEVec2(10, 5), ZEVec2(4, 1)));
    EXPECT_FALSE(PointInRect(ZEVec2(12, 5.6f), ZEVec2(10, 5), ZEVec2(4, 1)));
}

struct RectRectCase {
    ZEVec2 centerB;
    ZEVec2 sizeB;
    bool expected;
};
// The other rectangle has half size 1. At x = 2 one with half size 1 just touches it (2 = 1 + 1),
// at 2.01 it no longer does; the last row touches too, 3 = 1 + 2.
const RectRectCase kRectRectCases[] = {
    {{2, 0}, {2, 2}, true},       {{2.01f, 0}, {2, 2}, false}, {{0, -2}, {2, 2}, true},
    {{1.5f, 1.5f}, {1, 1}, true}, {{1.6f, 1.5f}, {1, 1}, false}, {{0, 0}, {0.1f, 0.1f}, true},
    {{3, 0}, {4, 0.5f}, true},
};

TEST(Geometry, RectsOverlapOrTouch) {
    const Rect2D a = MakeRect(ZEVec2(0, 0), ZEVec2(2, 2));
    for (const RectRectCase& c : kRectRectCases) {
        const Rect2D b = MakeRect(c.centerB, c.sizeB);
        EXPECT_EQ(TestRecttoRect(a, b), c.expected) << c.centerB.x << ", " << c.centerB.y;
        EXPECT_EQ(TestRecttoRect(b, a), c.expected) << c.centerB.x << ", " << c.centerB.y;
    }
}

struct PointLineCase {
    ZEVec2 p, a, b;
    float expected;
};
// The result is the cross product (b - a) x (p - a), not a distance, and grows with the line's
// length: for p (0, 1) and b (2, 0) it is 2 * 1 - 0 * 0 = 2.
const PointLineCase kPointLineCases[] = {
    {{0, 1}, {0, 0}, {1, 0}, 1},  {{0, -1}, {0, 0}, {1, 0}, -1}, {{0, 1}, {0, 0}, {2, 0}, 2},
    {{5, 0}, {0, 0}, {1, 0}, 0},  {{0, 1}, {1, 0}, {0, 0}, -1},  {{1, 1}, {0, 0}, {0, 3}, -3},
};

TEST(Geometry, PointToLineIsPositiveOnTheLeft) {
    for (const PointLineCase& c : kPointLineCases) {
        EXPECT_EQ(TestPointToLine(c.p, c.a, c.b), c.expected) << c.p.x << ", " << c.p.y;
    }
}

TEST(Geometry, LineNormalIsTheUnitLeftNormal) {
    EXPECT_TRUE(Near(MakeLine(ZEVec2(0, 0), ZEVec2(2, 0)).GetNormal(), ZEVec2(0, 1)));
    EXPECT_TRUE(Near(MakeLine(ZEVec2(1, 1), ZEVec2(1, -4)).GetNormal(), ZEVec2(1, 0)));
    // Without a length there is no direction, and the normal is exactly zero. The next line, about
    // 1e-6 long, is treated the same way.
    EXPECT_TRUE(Near(MakeLine(ZEVec2(3, 3), ZEVec2(3, 3)).GetNormal(), ZEVec2(0, 0), 0.0f));
    EXPECT_TRUE(Near(MakeLine(ZEVec2(3, 3), ZEVec2(3.000001f, 3)).GetNormal(), ZEVec2(0, 0), 0.0f));
}

struct RectLineCase {
    const char* name;
    ZEVec2 start, end;
    bool expected;
};
// Not a plain intersection test. The line at y = 1.2 runs 0.2 above the top edge and still counts
// with the rectangle on its right, yet not when reversed. The short line inside fails because the
// corners, at x = -1 and 1, project outside its -0.5 to 0.5.
const RectLineCase kRectLineCases[] = {
    {"through the centre", {-5, 0}, {5, 0}, true},
    {"too far above", {-5, 3}, {5, 3}, false},
    {"above, all corners on its right", {-5, 1.2f}, {5, 1.2f}, true},
    {"above, reversed: all corners on its left", {5, 1.2f}, {-5, 1.2f}, false},
    {"beyond the end, no corner projects onto it", {6, 0}, {8, 0}, false},
    {"along the top edge, two corners on it", {-5, 1}, {5, 1}, true},
    {"along the bottom edge: corners on it or left of it", {-5, -1}, {5, -1}, false},
    {"along the bottom edge, reversed: the rectangle on its right", {5, -1}, {-5, -1}, true},
    {"vertical through the centre", {0, -5}, {0, 5}, true},
    {"short, inside the rectangle: no corner projects onto it", {-0.5f, 0}, {0.5f, 0}, false},
};

TEST(Geometry, RectToLineIsOneSided) {
    const Rect2D r = MakeRect(ZEVec2(0, 0), ZEVec2(2, 2));
    for (const RectLineCase& c : kRectLineCases) {
        EXPECT_EQ(TestRecttoLine(r, MakeLine(c.start, c.end)), c.expected) << c.name;
    }
}

struct AabbCase {
    const char* name;
    ZEVec3 origin, dir;
    float expected;
};
// From x = -5 the face at -1 is 4 units off: 4 with direction 1, 2 with direction 2. An origin in
// the box gives 0. Negative zero has its own row because dividing by it yields an infinity of the
// opposite sign, and there the origin lies on the planes of two faces.
const AabbCase kAabbCases[] = {
    {"enters the near face", {-5, 0, 0}, {1, 0, 0}, 4},
    {"from inside", {0, 0, 0}, {1, 0, 0}, 0},
    {"pointing away", {-5, 0, 0}, {-1, 0, 0}, -1},
    {"longer direction", {-5, 0, 0}, {2, 0, 0}, 2},
    {"from the far side", {5, 0.5f, -0.5f}, {-1, 0, 0}, 4},
    {"diagonal", {-3, -3, 0}, {1, 1, 0}, 2},
    {"diagonal past a corner", {-3, -2, 0}, {1, -1, 0}, -1},
    {"parallel, outside the slab", {-5, 2, 0}, {1, 0, 0}, -1},
    {"box behind the origin", {5, 0, 0}, {1, 0, 0}, -1},
    {"along the top face", {-5, 1, 0}, {1, 0, 0}, 4},
    {"along an edge, negative zero direction", {-5, 1, -1}, {1, -0.0f, -0.0f}, 4},
    {"from a face, into the box", {-1, 0, 0}, {1, 0, 0}, 0},
};

TEST(Geometry, RayToAABBGivesTheEntryDistance) {
    const ZEVec3 min(-1, -1, -1), max(1, 1, 1);
    for (const AabbCase& c : kAabbCases) {
        EXPECT_TRUE(Near(RayToAABB(c.origin, c.dir, min, max), c.expected)) << c.name;
        Ray3D ray;
        ray.mOrigin = c.origin;
        ray.mDirection = c.dir;
        EXPECT_TRUE(Near(RayToAABB(ray, min, max), c.expected)) << c.name;
    }
}

TEST(Geometry, RayToOBBCountsInWorldDirectionMultiples) {
    // Size 2 makes the box reach from x = 9 to 11, hence 9, or 4.5 for a direction twice as long.
    const Transform3D box(ZEVec3(10, 0, 0), ZEVec3(2, 2, 2), Quaternion());
    EXPECT_TRUE(Near(RayToOBB(ZEVec3(0, 0, 0), ZEVec3(1, 0, 0), box), 9));
    EXPECT_TRUE(Near(RayToOBB(ZEVec3(0, 0, 0), ZEVec3(2, 0, 0), box), 4.5f));
    EXPECT_TRUE(Near(RayToOBB(ZEVec3(0, 0, 0), ZEVec3(-1, 0, 0), box), -1));
    EXPECT_TRUE(Near(RayToOBB(ZEVec3(10, 0.5f, 0), ZEVec3(0, 1, 0), box), 0));
    Ray3D ray;
    ray.mOrigin = ZEVec3(0, 0, 0);
    ray.mDirection = ZEVec3(1, 0, 0);
    EXPECT_TRUE(Near(RayToOBB(ray, box), 9));
}

TEST(Geometry, RayToOBBTurnsWithTheBox) {
    // Turned an eighth about z, the box meets the x axis with a corner sqrt(2) from its centre.
    const Transform3D box(ZEVec3(10, 0, 0), ZEVec3(2, 2, 2), Quaternion::MakeAxisAngle(ZEVec3(0, 0, 1), 0.78539816f));
    EXPECT_TRUE(Near(RayToOBB(ZEVec3(0, 0, 0), ZEVec3(1, 0, 0), box), 10 - std::sqrt(2.0f), 1e-5f));
    // Above the axis-aligned box's reach, but still within the turned one.
    EXPECT_TRUE(Near(RayToOBB(ZEVec3(10, -5, 0), ZEVec3(0, 1, 0), box), 5 - std::sqrt(2.0f), 1e-5f));
    // At 1.2 from the centre the turned box is entered 0.214 below it, so 5 - 0.214 = 4.786. An
    // unturned box would end at x = 11; the turned one ends near 11.414, so 11.5 misses.
    EXPECT_TRUE(Near(RayToOBB(ZEVec3(11.2f, -5, 0), ZEVec3(0, 1, 0), box), 5 - (std::sqrt(2.0f) - 1.2f), 1e-5f));
    EXPECT_TRUE(Near(RayToOBB(ZEVec3(11.5f, -5, 0), ZEVec3(0, 1, 0), box), -1));
}

struct ZPlaneCase {
    ZEVec3 origin, dir;
    float z, expected;
};
// The value is (z - origin.z) / dir.z: (0 - 10) / -2 = 5 and (3 - 1) / 0.5 = 4. Here -5 is a real
// multiple behind the origin, not a mark for a miss.
const ZPlaneCase kZPlaneCases[] = {
    {{0, 0, 10}, {0, 0, -2}, 0, 5},
    {{0, 0, 10}, {0, 0, 2}, 0, -5},
    {{3, -4, 1}, {1, 1, 0.5f}, 3, 4},
    {{0, 0, 2}, {0, 0, 1}, 2, 0},
};

TEST(Geometry, RayToZPlaneIsNegativeBehindTheOrigin) {
    for (const ZPlaneCase& c : kZPlaneCases) {
        EXPECT_TRUE(Near(RayToZPlane(c.origin, c.dir, c.z), c.expected)) << c.origin.z << " to " << c.z;
        Ray3D ray;
        ray.mOrigin = c.origin;
        ray.mDirection = c.dir;
        EXPECT_TRUE(Near(RayToZPlane(ray, c.z), c.expected)) << c.origin.z << " to " << c.z;
    }
}

} // namespace
} // namespace ZEL::Test
