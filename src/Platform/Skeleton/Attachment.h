#pragma once
// What a slot shows: a textured quad (region), a textured polygon mesh, or a polygon that clips
// the slots drawn after it. Sizes are in skeleton units, already multiplied by the reader's scale.
#include "Platform/Skeleton/Color.h"

#include <cstddef>
#include <string>
#include <vector>

namespace ZEL::Platform::Skeleton {

struct AtlasRegion;
struct SlotData;
class Bone;
class Slot;

enum AttachmentType { AttachmentType_Region, AttachmentType_Mesh, AttachmentType_Clipping };

class Attachment {
public:
    virtual ~Attachment() = default;
    Attachment(const Attachment&) = delete;
    Attachment& operator=(const Attachment&) = delete;

    const std::string& getName() const { return mName; }
    virtual AttachmentType getType() const = 0;
    // Multiplies the slot's colour; white for clipping polygons, which draw nothing.
    Color& getColor() { return mColor; }
    const Color& getColor() const { return mColor; }

protected:
    explicit Attachment(std::string name) : mName(std::move(name)) {}

private:
    std::string mName;
    Color mColor;
};

// A rectangle centred on (x, y) in its bone's space, turned by its rotation (degrees).
class RegionAttachment : public Attachment {
public:
    explicit RegionAttachment(std::string name) : Attachment(std::move(name)) {}
    AttachmentType getType() const override { return AttachmentType_Region; }

    // Corner order of getOffsets, getUVs and computeWorldVertices.
    enum Corner { BottomLeft, TopLeft, TopRight, BottomRight };

    // Positions of the 4 corners (bottom-left, top-left, top-right, bottom-right) in world space,
    // `stride` floats apart, from out[offset] on. The bone's world transform must be current.
    void computeWorldVertices(const Bone& bone, float* out, size_t offset, size_t stride) const;
    void computeWorldVertices(const Slot& slot, float* out, size_t offset, size_t stride) const;

    // Recomputes the corner offsets and texture coordinates after a change of placement,
    // size or region.
    void updateRegion();

    const std::string& getPath() const { return mPath; }
    void setPath(std::string path) { mPath = std::move(path); }
    AtlasRegion* getRegion() const { return mRegion; }
    void setRegion(AtlasRegion* region) { mRegion = region; }
    float getX() const { return mX; }
    void setX(float value) { mX = value; }
    float getY() const { return mY; }
    void setY(float value) { mY = value; }
    float getRotation() const { return mRotation; }
    void setRotation(float degrees) { mRotation = degrees; }
    float getScaleX() const { return mScaleX; }
    void setScaleX(float value) { mScaleX = value; }
    float getScaleY() const { return mScaleY; }
    void setScaleY(float value) { mScaleY = value; }
    float getWidth() const { return mWidth; }
    void setWidth(float value) { mWidth = value; }
    float getHeight() const { return mHeight; }
    void setHeight(float value) { mHeight = value; }
    // The corners in bone space, x then y, in corner order; valid after updateRegion.
    const std::vector<float>& getOffsets() const { return mOffsets; }
    // Page texture coordinates of the corners, v = 0 at the top of the page; without a region
    // the whole unit square.
    const std::vector<float>& getUVs() const { return mUVs; }

private:
    std::string mPath;
    AtlasRegion* mRegion = nullptr;
    float mX = 0.0f;
    float mY = 0.0f;
    float mRotation = 0.0f;
    float mScaleX = 1.0f;
    float mScaleY = 1.0f;
    float mWidth = 0.0f;
    float mHeight = 0.0f;
    std::vector<float> mOffsets = std::vector<float>(8, 0.0f);
    std::vector<float> mUVs = std::vector<float>(8, 0.0f);
};

// How much a bone moves one vertex of a weighted polygon: the vertex's position in that bone's
// space and the bone's share.
struct VertexInfluence {
    int mBone = 0; // index in the skeleton's bones
    float mX = 0.0f;
    float mY = 0.0f;
    float mWeight = 1.0f;
};

// A polygon whose vertices follow either the slot's bone (unweighted) or several bones each.
class VertexAttachment : public Attachment {
public:
    // Writes the world positions of the vertices from float `start` to `start + count`
    // (x and y of a vertex are two floats, so both are even) to out[offset], out[offset + stride],
    // ... The skeleton's world transforms must be current.
    void computeWorldVertices(const Slot& slot, size_t start, size_t count, float* out, size_t offset,
                              size_t stride) const;
    // Every vertex, packed or `stride` floats apart.
    void computeWorldVertices(const Slot& slot, float* out, size_t stride = 2) const {
        computeWorldVertices(slot, 0, mWorldVerticesLength, out, 0, stride);
    }

    // Twice the number of vertices.
    size_t getWorldVerticesLength() const { return mWorldVerticesLength; }
    size_t getVertexCount() const { return mWorldVerticesLength / 2; }
    // Unweighted: x, y of each vertex in the slot bone's space. Empty when weighted.
    const std::vector<float>& getVertices() const { return mVertices; }
    // Weighted: the influences of each vertex. Empty when unweighted.
    const std::vector<std::vector<VertexInfluence>>& getWeights() const { return mWeights; }
    void setVertices(std::vector<float> vertices);
    void setWeights(std::vector<std::vector<VertexInfluence>> weights);

protected:
    explicit VertexAttachment(std::string name) : Attachment(std::move(name)) {}

private:
    std::vector<float> mVertices;
    std::vector<std::vector<VertexInfluence>> mWeights;
    size_t mWorldVerticesLength = 0;
};

// A textured polygon made of triangles over its vertices.
class MeshAttachment : public VertexAttachment {
public:
    explicit MeshAttachment(std::string name) : VertexAttachment(std::move(name)) {}
    AttachmentType getType() const override { return AttachmentType_Mesh; }

    // Recomputes the page texture coordinates from the region coordinates and the region.
    void updateRegion();

    const std::string& getPath() const { return mPath; }
    void setPath(std::string path) { mPath = std::move(path); }
    AtlasRegion* getRegion() const { return mRegion; }
    void setRegion(AtlasRegion* region) { mRegion = region; }
    // Per vertex u, v within the upright region picture, (0, 0) top-left, (1, 1) bottom-right.
    const std::vector<float>& getRegionUVs() const { return mRegionUVs; }
    void setRegionUVs(std::vector<float> uvs) { mRegionUVs = std::move(uvs); }
    // Per vertex u, v on the page, v = 0 at the top; valid after updateRegion.
    const std::vector<float>& getUVs() const { return mUVs; }
    // Three vertex indices per triangle.
    const std::vector<unsigned short>& getTriangles() const { return mTriangles; }
    void setTriangles(std::vector<unsigned short> triangles) { mTriangles = std::move(triangles); }

private:
    std::string mPath;
    AtlasRegion* mRegion = nullptr;
    std::vector<float> mRegionUVs;
    std::vector<float> mUVs;
    std::vector<unsigned short> mTriangles;
};

// A polygon that clips what the slots after its own draw, up to and including its end slot.
class ClippingAttachment : public VertexAttachment {
public:
    explicit ClippingAttachment(std::string name) : VertexAttachment(std::move(name)) {}
    AttachmentType getType() const override { return AttachmentType_Clipping; }

    SlotData* getEndSlot() const { return mEndSlot; }
    void setEndSlot(SlotData* slot) { mEndSlot = slot; }

private:
    SlotData* mEndSlot = nullptr;
};

} // namespace ZEL::Platform::Skeleton
