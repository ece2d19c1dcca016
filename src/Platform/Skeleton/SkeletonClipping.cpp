/*
 * Cuts textured triangles to the shape of a clipping polygon. clipStart takes the polygon to world
 * space, makes it counter-clockwise and splits it into convex parts; clipTriangles then cuts each
 * triangle against each part and collects the pieces as a new indexed mesh with interpolated
 * texture coordinates. The clip stays active until clipEnd, which also drops the collected mesh,
 * so the output must be used before that. Each clipTriangles call replaces the output of the one
 * before.
 */
#include "Platform/Skeleton/SkeletonClipping.h"

#include "Platform/Skeleton/Attachment.h"
#include "Platform/Skeleton/Skeleton.h"

#include <cmath>

namespace ZEL::Platform::Skeleton {
namespace {

// Twice the signed area of triangle a, b, c: positive when c lies left of the line from a to b,
// zero when it lies on it. For (0,0), (1,0), (0,1) it is 1.
float Cross(float ax, float ay, float bx, float by, float cx, float cy) {
    return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
}

// Shoelace formula: positive for counter-clockwise polygons, negative for clockwise ones. Fewer
// than three vertices always give zero.
float SignedArea(const std::vector<float>& polygon) {
    float area = 0.0f;
    size_t n = polygon.size() / 2;
    for (size_t i = 0; i < n; ++i) {
        size_t j = (i + 1) % n;
        area += polygon[2 * i] * polygon[2 * j + 1] - polygon[2 * j] * polygon[2 * i + 1];
    }
    return area / 2.0f;
}

// Expects counter-clockwise order, where a right turn marks a dent. Corners on a straight line are
// allowed.
bool IsConvex(const std::vector<float>& polygon) {
    size_t n = polygon.size() / 2;
    for (size_t i = 0; i < n; ++i) {
        size_t j = (i + 1) % n;
        size_t k = (i + 2) % n;
        if (Cross(polygon[2 * i], polygon[2 * i + 1], polygon[2 * j], polygon[2 * j + 1], polygon[2 * k],
                  polygon[2 * k + 1]) < 0.0f)
            return false;
    }
    return true;
}

// The triangle must be counter-clockwise. Points on its border count as inside.
bool InTriangle(float px, float py, float ax, float ay, float bx, float by, float cx, float cy) {
    return Cross(ax, ay, bx, by, px, py) >= 0.0f && Cross(bx, by, cx, cy, px, py) >= 0.0f &&
           Cross(cx, cy, ax, ay, px, py) >= 0.0f;
}

// Ear clipping of a simple counter-clockwise polygon into triangles.
std::vector<std::vector<float>> Triangulate(const std::vector<float>& polygon) {
    std::vector<std::vector<float>> triangles;
    // Indices of the vertices not cut off yet; x and y below take a position in this list, not a
    // vertex number.
    std::vector<size_t> left;
    for (size_t i = 0; i < polygon.size() / 2; ++i)
        left.push_back(i);
    auto x = [&](size_t i) { return polygon[2 * left[i]]; };
    auto y = [&](size_t i) { return polygon[2 * left[i] + 1]; };
    size_t guard = left.size() * left.size();
    while (left.size() > 3 && guard-- > 0) {
        size_t n = left.size();
        bool cut = false;
        for (size_t i = 0; i < n && !cut; ++i) {
            size_t a = (i + n - 1) % n;
            size_t c = (i + 1) % n;
            // A dented or flat corner cannot be an ear.
            if (Cross(x(a), y(a), x(i), y(i), x(c), y(c)) <= 0.0f)
                continue;
            bool empty = true;
            for (size_t k = 0; k < n && empty; ++k) {
                // Another remaining vertex in or on the ear means that cutting here could cover
                // area outside the polygon.
                if (k != a && k != i && k != c && InTriangle(x(k), y(k), x(a), y(a), x(i), y(i), x(c), y(c)))
                    empty = false;
            }
            if (!empty)
                continue;
            triangles.push_back({x(a), y(a), x(i), y(i), x(c), y(c)});
            // Removing the ear's tip shortens the list by one and shifts the positions after it,
            // so the search starts over on the next pass.
            left.erase(left.begin() + static_cast<long>(i));
            cut = true;
        }
        if (!cut)
            break; // not a simple polygon; keep what was cut
    }
    if (left.size() == 3)
        triangles.push_back({x(0), y(0), x(1), y(1), x(2), y(2)});
    return triangles;
}

} // namespace

// Sutherland-Hodgman.
void SkeletonClipping::ClipConvex(std::vector<ClipVertex>& polygon, std::vector<ClipVertex>& spare,
                                  const std::vector<float>& convex) {
    // Each edge keeps what lies on its left, which is the inside only because the convex polygon
    // is counter-clockwise. The result of one edge is the input of the next.
    size_t edges = convex.size() / 2;
    for (size_t e = 0; e < edges && !polygon.empty(); ++e) {
        float ax = convex[2 * e];
        float ay = convex[2 * e + 1];
        float bx = convex[2 * ((e + 1) % edges)];
        float by = convex[2 * ((e + 1) % edges) + 1];
        spare.clear();
        for (size_t i = 0; i < polygon.size(); ++i) {
            const ClipVertex& p = polygon[i];
            const ClipVertex& q = polygon[(i + 1) % polygon.size()];
            float sideP = Cross(ax, ay, bx, by, p.x, p.y);
            float sideQ = Cross(ax, ay, bx, by, q.x, q.y);
            if (sideP >= 0.0f)
                spare.push_back(p);
            // Exactly one end is on the kept side, so the divisor below cannot be zero. With sideP
            // 3 and sideQ -1, t is 0.75 and the new vertex lies three quarters of the way from p
            // to q, its texture coordinates included.
            if ((sideP >= 0.0f) != (sideQ >= 0.0f)) {
                float t = sideP / (sideP - sideQ);
                spare.push_back({p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t, p.u + (q.u - p.u) * t,
                                 p.v + (q.v - p.v) * t});
            }
        }
        // Swapping hands the result on without copying and keeps both buffers for reuse.
        polygon.swap(spare);
    }
}

size_t SkeletonClipping::clipStart(Slot& slot, ClippingAttachment* clip) {
    // Clips do not nest: while one is active, a further start is ignored and returns 0.
    if (mClip || !clip)
        return 0;
    // Set before the area test, so a polygon without area still becomes the active clip; it has no
    // convex parts, and clipTriangles yields nothing until clipEnd.
    mClip = clip;
    mConvexPolygons.clear();
    std::vector<float> polygon(clip->getWorldVerticesLength());
    clip->computeWorldVertices(slot, polygon.data(), 2);
    float area = SignedArea(polygon);
    if (std::fabs(area) < 1e-12f)
        return 0;
    // The convexity test, the ear cutting and the edge clipping all expect counter-clockwise
    // order, and a mirrored skeleton flips the winding.
    if (area < 0.0f) {
        std::vector<float> reversed;
        for (size_t i = polygon.size() / 2; i-- > 0;) {
            reversed.push_back(polygon[2 * i]);
            reversed.push_back(polygon[2 * i + 1]);
        }
        polygon = std::move(reversed);
    }
    if (IsConvex(polygon))
        mConvexPolygons.push_back(std::move(polygon));
    else
        mConvexPolygons = Triangulate(polygon);
    return mConvexPolygons.size();
}

void SkeletonClipping::clipEnd(Slot& slot) {
    // Matched by the identity of the slot's data. A clip without an end slot runs until the other
    // clipEnd is called.
    if (mClip && mClip->getEndSlot() == &slot.getData())
        clipEnd();
}

void SkeletonClipping::clipEnd() {
    mClip = nullptr;
    mConvexPolygons.clear();
    mClippedVertices.clear();
    mClippedUVs.clear();
    mClippedTriangles.clear();
}

void SkeletonClipping::clipTriangles(const float* vertices, const unsigned short* triangles, size_t trianglesLength,
                                     const float* uvs, size_t stride) {
    mClippedVertices.clear();
    mClippedUVs.clear();
    mClippedTriangles.clear();
    for (size_t t = 0; t + 2 < trianglesLength; t += 3) {
        ClipVertex triangle[3];
        for (size_t k = 0; k < 3; ++k) {
            // One stride serves both arrays, so texture coordinates must be spaced like the
            // positions. trianglesLength counts indices, not triangles.
            size_t at = static_cast<size_t>(triangles[t + k]) * stride;
            triangle[k] = {vertices[at], vertices[at + 1], uvs[at], uvs[at + 1]};
        }
        for (const std::vector<float>& convex : mConvexPolygons) {
            // Each part starts again from the whole triangle, so one that spans several parts
            // yields a separate piece for each.
            mPolygon.assign(triangle, triangle + 3);
            ClipConvex(mPolygon, mSpare, convex);
            const std::vector<ClipVertex>& clipped = mPolygon;
            if (clipped.size() < 3)
                continue;
            size_t first = mClippedVertices.size() / 2;
            // The highest index is 65535. Pieces already stored are kept and the rest of the
            // triangles are left out.
            if (first + clipped.size() > 65536)
                return; // no more vertices fit 16-bit indices
            for (const ClipVertex& vertex : clipped) {
                mClippedVertices.push_back(vertex.x);
                mClippedVertices.push_back(vertex.y);
                mClippedUVs.push_back(vertex.u);
                mClippedUVs.push_back(vertex.v);
            }
            // The clipped polygon keeps the triangle's winding, and so does its fan.
            for (size_t k = 1; k + 1 < clipped.size(); ++k) {
                // A fan around the piece's first vertex: five vertices starting at 10 give (10,
                // 11, 12), (10, 12, 13) and (10, 13, 14).
                mClippedTriangles.push_back(static_cast<unsigned short>(first));
                mClippedTriangles.push_back(static_cast<unsigned short>(first + k));
                mClippedTriangles.push_back(static_cast<unsigned short>(first + k + 1));
            }
        }
    }
}

} // namespace ZEL::Platform::Skeleton
