#pragma once
// Draws the posed skeleton of the SkeletonAnimComp on the same object: for every slot in draw
// order its region or mesh triangles, in the slot's colour, written over the front of a
// 4096-vertex model of its own and drawn with the page's texture, one draw a slot (all slots'
// vertices sent to the GPU together first). It is filed, sorted, placed and tinted like any sprite.
#include "Engine/Animation/SpineData.h"
#include "Engine/Graphics/Components/Renderable.h"
#include "Engine/Graphics/Model.h"

#include <vector>

namespace ZEL {

class SkeletonAnimComp;

class SkeletonRenderable : public Renderable {
public:
    ZEL_TYPE(SkeletonRenderable, Renderable)

    // Vertices of the own model: the most one slot can draw.
    static constexpr size_t kModelVertices = 4096;

    SkeletonRenderable() = default;
    // Also frees a model that no Shutdown freed.
    ~SkeletonRenderable() override;
    SkeletonRenderable(const SkeletonRenderable&) = delete;
    SkeletonRenderable& operator=(const SkeletonRenderable&) = delete;

    // Once only, until Shutdown: the sprite set-up, the owner's SkeletonAnimComp, and the own
    // model in place of the sprite's.
    void Initialize() override;
    // Frees the own model, then leaves the graphics system; may repeat.
    void Shutdown() override;
    // Every slot of the skeleton in draw order, clipped where a clipping attachment says, with
    // depth testing off and the larger alpha kept. Nothing without a skeleton to show.
    void Draw() override;
    // The slots' vertices of the last Draw or LightsNothing.
    const Model* DrawnMesh() const override;
    // Writes the slots' vertices; true when they all lie beyond the drawing camera's box (or
    // there are none). Otherwise the next Draw draws the vertices written here.
    bool LightsNothing() override;
    // The sprite's part, then the slots' vertices and draws as they would be written now.
    bool AddDrawKey(std::vector<uint32_t>& key) override;

    // The owner's; borrowed.
    SkeletonAnimComp* mSkeletonAnim = nullptr;

private:
    // The model vertices of one attachment, their number returned (0: nothing to draw). May be
    // more than the model holds for a clipped slot; only what fits is written.
    size_t WriteRegion(spine::Slot& slot, spine::RegionAttachment& region, const spine::Color& colour, Model& model);
    size_t WriteMesh(spine::Slot& slot, spine::MeshAttachment& mesh, const spine::Color& colour, Model& model);
    // The scratch vertices' triangles through the active clipping polygon into the model.
    size_t WriteClipped(const unsigned short* triangles, size_t count, const spine::Color& colour, Model& model,
                        const spine::Slot& slot);
    // Lines that would otherwise repeat every frame: one per renderable and kind.
    void ReportTooLarge(const spine::Slot& slot, size_t needed);
    void AssertRoomOnce(bool room);
    // The skeleton, own model and program to draw with, all present; null when Draw has nothing
    // to show.
    spine::Skeleton* Drawable(Model*& model, ShaderProgram*& program);
    // Every slot's vertices in draw order into the slots' model, and the draws from them.
    void WriteSlots(spine::Skeleton& skeleton, Model& model);

    // Owned: a handle the resource manager does not know, which owns its Model.
    TResource<Model>* mOwnModel = nullptr;
    // Owned: every slot's vertices of the frame one after the other, and the draws from them,
    // each with the page texture bound before it (0: none bound).
    Model* mSlotsModel = nullptr;
    struct SlotDraw {
        size_t first;
        size_t count;
        unsigned texture;
    };
    std::vector<SlotDraw> mSlotDraws;
    unsigned mSlotTexture = 0;
    // The slots' model holds this draw's vertices, written by LightsNothing.
    bool mSlotsWritten = false;
    // World positions, texture coordinates and colours of the attachment being drawn.
    std::vector<Vertex> mScratch;
    spine::SkeletonClipping mClipping;
    bool mRoomAsserted = false;
    bool mTooLargeReported = false;
};

} // namespace ZEL
