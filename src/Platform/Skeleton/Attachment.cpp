/*
 * Turns the placement of attachments into corner and vertex positions that can be drawn. For a
 * quad, the slower work (scale, rotation, atlas lookup) is done once in updateRegion and cached in
 * bone space, so that each frame only runs the four corners through the bone's matrix. Polygons
 * keep either plain vertices or per-vertex influences, and the world positions are worked out from
 * whichever is filled. Setters only store values, so updateRegion has to run again before changed
 * placement or regions show.
 */
#include "Platform/Skeleton/Attachment.h"

#include "Platform/Skeleton/Atlas.h"
#include "Platform/Skeleton/Skeleton.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ZEL::Platform::Skeleton {

void RegionAttachment::updateRegion() {
    // A region cut free of blank borders still spans the attachment's whole width and height with
    // its original size; the stored part sits where the offset puts it.
    float originalWidth = mRegion ? static_cast<float>(mRegion->mOriginalWidth) : 1.0f;
    // Without a region, sizes of 1 and offsets of 0 make the stored part equal to the whole, so
    // the quad spans the full width and height.
    float originalHeight = mRegion ? static_cast<float>(mRegion->mOriginalHeight) : 1.0f;
    float storedWidth = mRegion ? static_cast<float>(mRegion->mWidth) : 1.0f;
    float storedHeight = mRegion ? static_cast<float>(mRegion->mHeight) : 1.0f;
    float offsetX = mRegion ? mRegion->mOffsetX : 0.0f;
    float offsetY = mRegion ? mRegion->mOffsetY : 0.0f;
    // Skeleton units per region pixel. With width 100, original width 50 and scale 1 this is 2; an
    // offset of 5 and a stored width of 40 then give left = -50 + 10 = -40 and right = -40 + 80 =
    // 40.
    float unitX = mWidth / originalWidth * mScaleX;
    float unitY = mHeight / originalHeight * mScaleY;
    float left = -mWidth / 2.0f * mScaleX + offsetX * unitX;
    float bottom = -mHeight / 2.0f * mScaleY + offsetY * unitY;
    float right = left + storedWidth * unitX;
    float top = bottom + storedHeight * unitY;

    float radians = mRotation * std::numbers::pi_v<float> / 180.0f;
    float cosine = std::cos(radians);
    float sine = std::sin(radians);
    const float corners[4][2] = {{left, bottom}, {left, top}, {right, top}, {right, bottom}};
    for (int k = 0; k < 4; ++k) {
        float x = corners[k][0];
        float y = corners[k][1];
        // Scale is already in the corners, so the order is scale, rotate, then move; the rotation
        // turns about the attachment's centre.
        mOffsets[2 * k] = mX + x * cosine - y * sine;
        mOffsets[2 * k + 1] = mY + x * sine + y * cosine;
    }

    // Same corner order as the corners table above. v runs downwards, so the bottom corners have v
    // = 1.
    const float picture[4][2] = {{0.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}};
    for (int k = 0; k < 4; ++k) {
        float u = picture[k][0];
        float v = picture[k][1];
        if (mRegion)
            mRegion->pageUV(picture[k][0], picture[k][1], u, v);
        mUVs[2 * k] = u;
        mUVs[2 * k + 1] = v;
    }
}

void RegionAttachment::computeWorldVertices(const Bone& bone, float* out, size_t offset, size_t stride) const {
    for (int k = 0; k < 4; ++k) {
        float x = 0.0f;
        float y = 0.0f;
        bone.localToWorld(mOffsets[2 * k], mOffsets[2 * k + 1], x, y);
        // Only two floats per corner are written, so a stride above 2 leaves the floats between
        // them to the caller.
        out[offset + k * stride] = x;
        out[offset + k * stride + 1] = y;
    }
}

void RegionAttachment::computeWorldVertices(const Slot& slot, float* out, size_t offset, size_t stride) const {
    computeWorldVertices(slot.getBone(), out, offset, stride);
}

void VertexAttachment::setVertices(std::vector<float> vertices) {
    // computeWorldVertices picks the unweighted form by mWeights being empty, so the two forms
    // must never be filled together.
    mWeights.clear();
    mVertices = std::move(vertices);
    // Rounds down to whole vertices: 7 floats give a length of 6.
    mWorldVerticesLength = mVertices.size() / 2 * 2;
}

void VertexAttachment::setWeights(std::vector<std::vector<VertexInfluence>> weights) {
    mVertices.clear();
    mWeights = std::move(weights);
    mWorldVerticesLength = mWeights.size() * 2;
}

void VertexAttachment::computeWorldVertices(const Slot& slot, size_t start, size_t count, float* out, size_t offset,
                                            size_t stride) const {
    // Clamped to the polygon's length, so a range that runs past the end is cut short. With start
    // 2 and count 4, vertices 1 and 2 are written, the first of them at out[offset].
    size_t end = std::min(start + count, mWorldVerticesLength);
    const std::vector<Bone*>& bones = slot.getSkeleton().getBones();
    for (size_t i = start / 2; i * 2 < end; ++i) {
        float x = 0.0f;
        float y = 0.0f;
        if (mWeights.empty()) {
            slot.getBone().localToWorld(mVertices[2 * i], mVertices[2 * i + 1], x, y);
        } else {
            // Weighted sum of where each bone would carry the vertex. The weights are used as they
            // are, so they have to add up to 1 for the vertex to stay in place; a vertex without
            // influences lands on the world origin.
            for (const VertexInfluence& influence : mWeights[i]) {
                float bx = 0.0f;
                float by = 0.0f;
                bones[influence.mBone]->localToWorld(influence.mX, influence.mY, bx, by);
                x += bx * influence.mWeight;
                y += by * influence.mWeight;
            }
        }
        out[offset] = x;
        out[offset + 1] = y;
        offset += stride;
    }
}

void MeshAttachment::updateRegion() {
    mUVs.resize(mRegionUVs.size());
    for (size_t i = 0; i + 1 < mRegionUVs.size(); i += 2) {
        float u = mRegionUVs[i];
        float v = mRegionUVs[i + 1];
        if (mRegion)
            mRegion->pageUV(mRegionUVs[i], mRegionUVs[i + 1], u, v);
        mUVs[i] = u;
        mUVs[i + 1] = v;
    }
}

} // namespace ZEL::Platform::Skeleton
