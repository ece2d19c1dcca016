#pragma once
// Clips the triangles of the slots drawn after a clipping attachment to its polygon, up to and
// including the attachment's end slot. Texture coordinates are carried along linearly.
#include <cstddef>
#include <vector>

namespace ZEL::Platform::Skeleton {

class ClippingAttachment;
class Slot;

class SkeletonClipping {
public:
    // Starts clipping with the attachment shown by the slot, its polygon taken in world space
    // now (the world transforms must be current). Ignored, returning 0, while clipping is active;
    // otherwise returns the number of convex polygons it was cut into (0 for a polygon
    // without area, which clips everything away).
    size_t clipStart(Slot& slot, ClippingAttachment* clip);
    // Ends clipping when the slot is the active attachment's end slot.
    void clipEnd(Slot& slot);
    // Ends clipping unconditionally.
    void clipEnd();
    bool isClipping() const { return mClip != nullptr; }

    // Clips triangles given as vertex indices; vertex i's position is at vertices[i * stride] and
    // its texture coordinates at uvs[i * stride]. The results replace the clipped lists.
    void clipTriangles(const float* vertices, const unsigned short* triangles, size_t trianglesLength,
                       const float* uvs, size_t stride);

    // x, y per clipped vertex.
    const std::vector<float>& getClippedVertices() const { return mClippedVertices; }
    // u, v per clipped vertex.
    const std::vector<float>& getClippedUVs() const { return mClippedUVs; }
    // Three indices into the clipped vertices per triangle.
    const std::vector<unsigned short>& getClippedTriangles() const { return mClippedTriangles; }

private:
    struct ClipVertex {
        float x, y, u, v;
    };
    // Cuts the polygon down to its part inside one convex counter-clockwise polygon; `spare` is
    // room to work in.
    static void ClipConvex(std::vector<ClipVertex>& polygon, std::vector<ClipVertex>& spare,
                           const std::vector<float>& convex);

    ClippingAttachment* mClip = nullptr;
    // The clipping polygon cut into convex, counter-clockwise polygons, x, y per corner.
    std::vector<std::vector<float>> mConvexPolygons;
    std::vector<float> mClippedVertices;
    std::vector<float> mClippedUVs;
    std::vector<unsigned short> mClippedTriangles;
    // Kept from call to call, so that clipping every frame allocates nothing once they have grown.
    std::vector<ClipVertex> mPolygon;
    std::vector<ClipVertex> mSpare;
};

} // namespace ZEL::Platform::Skeleton
