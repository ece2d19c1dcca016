#include "Engine/Animation/SkeletonRenderable.h"

#include "Engine/Animation/CustomTextureLoader.h"
#include "Engine/Animation/SkeletonAnimComp.h"
#include "Engine/Core/Diagnostics.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Singleton.h"
#include "Engine/Core/TransformComp.h"
#include "Engine/Graphics/DrawKey.h"
#include "Engine/Graphics/Graphics.h"
#include "Engine/Graphics/Shader.h"
#include "Engine/Graphics/Texture.h"

#include <GL/glew.h>

#include <algorithm>
#include <typeinfo>

namespace ZEL {
namespace {

constexpr size_t kScratchStart = 100;
// Floats from one scratch vertex to the next, as the runtime's strides count them.
constexpr size_t kStride = sizeof(Vertex) / sizeof(float);
// The two triangles of a region's corners (bottom-left, top-left, top-right, bottom-right).
constexpr unsigned short kQuadTriangles[6] = {0, 1, 2, 0, 2, 3};

// The GL texture of the region's page; 0 when it has none, which binds nothing.
unsigned PageTexture(const spine::AtlasRegion* region) {
    if (!region || !region->mPage)
        return 0;
    TResource<Texture>* handle = spine::CustomTextureLoader::PageTexture(*region->mPage);
    const Texture* texture = handle ? handle->mData : nullptr;
    return texture ? texture->mGLTexture : 0;
}

void SetVertex(Vertex& out, float x, float y, float u, float v, const spine::Color& colour) {
    out.mPosition[0] = x;
    out.mPosition[1] = y;
    out.mUV[0] = u;
    out.mUV[1] = v;
    out.mColor[0] = colour.r;
    out.mColor[1] = colour.g;
    out.mColor[2] = colour.b;
    out.mColor[3] = colour.a;
}

std::string OwnerName(const IComp& comp) {
    return comp.mOwner ? comp.mOwner->mName : std::string();
}

} // namespace

SkeletonRenderable::~SkeletonRenderable() {
    delete mOwnModel;
    delete mSlotsModel;
}

void SkeletonRenderable::Initialize() {
    // The own model, not mModel, tells whether this ran: a scene file may name a shared model,
    // which must never be written over.
    if (mOwnModel)
        return;
    Renderable::Initialize();
    mSkeletonAnim = mOwner ? mOwner->GetComp<SkeletonAnimComp>() : nullptr;

    auto* model = new Model();
    model->mPrimitive = Model::Triangles;
    model->mPolygonMode = Model::Filled;
    model->mVertices.assign(kModelVertices, Vertex());
    model->Upload();
    mOwnModel = new TResource<Model>();
    mOwnModel->SetData(model, false);
    mModel = mOwnModel;
}

void SkeletonRenderable::Shutdown() {
    if (mModel == mOwnModel)
        mModel = nullptr;
    delete mOwnModel;
    mOwnModel = nullptr;
    delete mSlotsModel;
    mSlotsModel = nullptr;
    RemoveFromSystem();
}

void SkeletonRenderable::AssertRoomOnce(bool room) {
    if (room || mRoomAsserted)
        return;
    mRoomAsserted = true;
    ZEL_ASSERT(false, "not enough vertex data");
}

void SkeletonRenderable::ReportTooLarge(const spine::Slot& slot, size_t needed) {
    if (mTooLargeReported)
        return;
    mTooLargeReported = true;
    DebugPrint("SkeletonRenderable of \"%s\": slot \"%s\" needs %zu vertices, the model holds %zu; only those are "
               "drawn.\n",
               OwnerName(*this).c_str(), slot.getData().mName.c_str(), needed, kModelVertices);
}

size_t SkeletonRenderable::WriteClipped(const unsigned short* triangles, size_t count, const spine::Color& colour,
                                        Model& model, const spine::Slot& slot) {
    mClipping.clipTriangles(&mScratch[0].mPosition[0], triangles, count, &mScratch[0].mUV[0], kStride);
    const std::vector<float>& positions = mClipping.getClippedVertices();
    const std::vector<float>& uvs = mClipping.getClippedUVs();
    const std::vector<unsigned short>& clipped = mClipping.getClippedTriangles();
    const size_t n = clipped.size();
    if (n > kModelVertices)
        ReportTooLarge(slot, n);
    const size_t written = std::min(n, model.mVertices.size());
    for (size_t k = 0; k < written; ++k) {
        const size_t i = clipped[k];
        SetVertex(model.mVertices[k], positions[2 * i], positions[2 * i + 1], uvs[2 * i], uvs[2 * i + 1], colour);
    }
    return n;
}

size_t SkeletonRenderable::WriteRegion(spine::Slot& slot, spine::RegionAttachment& region, const spine::Color& colour,
                                       Model& model) {
    mSlotTexture = PageTexture(region.getRegion());
    const bool room = model.mVertices.size() > 6;
    AssertRoomOnce(room);
    if (!room)
        return 0;
    region.computeWorldVertices(slot, &mScratch[0].mPosition[0], 0, kStride);
    const std::vector<float>& uvs = region.getUVs();
    for (size_t k = 0; k < 4; ++k) {
        Vertex& corner = mScratch[k];
        SetVertex(corner, corner.mPosition[0], corner.mPosition[1], uvs[2 * k], 1.0f - uvs[2 * k + 1], colour);
    }
    if (mClipping.isClipping())
        return WriteClipped(kQuadTriangles, 6, colour, model, slot);
    for (size_t k = 0; k < 6; ++k)
        model.mVertices[k] = mScratch[kQuadTriangles[k]];
    return 6;
}

size_t SkeletonRenderable::WriteMesh(spine::Slot& slot, spine::MeshAttachment& mesh, const spine::Color& colour,
                                     Model& model) {
    mSlotTexture = PageTexture(mesh.getRegion());
    const std::vector<unsigned short>& triangles = mesh.getTriangles();
    const bool room = triangles.size() < model.mVertices.size();
    AssertRoomOnce(room);
    if (!room)
        return 0;
    // The skeleton reader refuses meshes whose triangles or texture coordinates name vertices
    // they lack, so every index below stays inside the lists.
    const size_t vertexCount = mesh.getVertexCount();
    const std::vector<float>& uvs = mesh.getUVs();
    if (mScratch.size() < vertexCount)
        mScratch.resize(vertexCount);
    mesh.computeWorldVertices(slot, 0, mesh.getWorldVerticesLength(), &mScratch[0].mPosition[0], 0, kStride);
    for (size_t k = 0; k < vertexCount; ++k) {
        Vertex& vertex = mScratch[k];
        SetVertex(vertex, vertex.mPosition[0], vertex.mPosition[1], uvs[2 * k], 1.0f - uvs[2 * k + 1], colour);
    }
    if (mClipping.isClipping())
        return WriteClipped(triangles.data(), triangles.size(), colour, model, slot);
    for (size_t k = 0; k < triangles.size(); ++k)
        model.mVertices[k] = mScratch[triangles[k]];
    return triangles.size();
}

const Model* SkeletonRenderable::DrawnMesh() const {
    return mBlurEdge || !mTransform ? nullptr : mSlotsModel;
}

spine::Skeleton* SkeletonRenderable::Drawable(Model*& model, ShaderProgram*& program) {
    spine::Skeleton* skeleton = mSkeletonAnim ? mSkeletonAnim->skeleton : nullptr;
    if (!skeleton || mSkeletonAnim->mAnimationMissing)
        return nullptr;
    model = mOwnModel ? mOwnModel->mData : nullptr;
    if (!model) {
        ZEL_ASSERT(false, "spine render: model is null");
        return nullptr;
    }
    program = mShaderProgram ? mShaderProgram->mData : nullptr;
    // Without a transform Bind has set no matrix; the skeleton would land wherever the last one put it.
    if (!program || !mTransform)
        return nullptr;
    return skeleton;
}

void SkeletonRenderable::WriteSlots(spine::Skeleton& skeleton, Model& model) {
    if (mScratch.size() < kScratchStart)
        mScratch.resize(kScratchStart);
    // The slots' vertices go into one buffer, sent once, and each slot is drawn from its part of
    // it: a buffer sent anew before every draw would make the software renderer finish the draws
    // before it first.
    if (!mSlotsModel) {
        mSlotsModel = new Model();
        mSlotsModel->mPrimitive = model.mPrimitive;
        mSlotsModel->mPolygonMode = model.mPolygonMode;
    }
    std::vector<Vertex>& all = mSlotsModel->mVertices;
    all.clear();
    mSlotDraws.clear();
    for (spine::Slot* slot : skeleton.getDrawOrder()) {
        spine::Attachment* attachment = slot ? slot->getAttachment() : nullptr;
        if (!attachment)
            continue;
        const spine::Color& slotColour = slot->getColor();
        const spine::Color& own = attachment->getColor();
        const spine::Color colour(slotColour.r * own.r, slotColour.g * own.g, slotColour.b * own.b,
                                  slotColour.a * own.a);
        size_t n = 0;
        mSlotTexture = 0;
        switch (attachment->getType()) {
        case spine::AttachmentType_Region:
            n = WriteRegion(*slot, static_cast<spine::RegionAttachment&>(*attachment), colour, model);
            break;
        case spine::AttachmentType_Mesh:
            n = WriteMesh(*slot, static_cast<spine::MeshAttachment&>(*attachment), colour, model);
            break;
        case spine::AttachmentType_Clipping:
            if (!mClipping.isClipping())
                mClipping.clipStart(*slot, static_cast<spine::ClippingAttachment*>(attachment));
            break;
        }
        if (mClipping.isClipping())
            mClipping.clipEnd(*slot);
        // A slot that draws nothing may still have bound its page, which a later slot without a
        // page of its own then draws with.
        const size_t count = n == 0 ? 0 : std::min(n, model.mVertices.size());
        if (mSlotTexture != 0 || count > 0)
            mSlotDraws.push_back({all.size(), count, mSlotTexture});
        all.insert(all.end(), model.mVertices.begin(), model.mVertices.begin() + static_cast<std::ptrdiff_t>(count));
    }
    // A range whose end slot was not reached must not clip the next frame's first slots.
    mClipping.clipEnd();
}

bool SkeletonRenderable::LightsNothing() {
    mSlotsWritten = false;
    Model* model = nullptr;
    ShaderProgram* program = nullptr;
    spine::Skeleton* skeleton = Drawable(model, program);
    // Draw says what is missing.
    if (!skeleton)
        return false;
    WriteSlots(*skeleton, *model);
    const std::vector<Vertex>& all = mSlotsModel->mVertices;
    if (all.empty() || GetSingleton<Graphics>()->OutsideDrawingCamera(all, mTransform->mWorld.GetMatrix44()))
        return true;
    mSlotsWritten = true;
    return false;
}

bool SkeletonRenderable::AddDrawKey(std::vector<uint32_t>& key) {
    if (typeid(*this) != typeid(SkeletonRenderable) || !AddSpriteKey(key))
        return false;
    // Without its own model Draw reports it; the key leaves that to the draw.
    if (!mOwnModel || !mOwnModel->mData)
        return false;
    Model* model = nullptr;
    ShaderProgram* program = nullptr;
    spine::Skeleton* skeleton = Drawable(model, program);
    key.push_back(skeleton ? 1u : 0u);
    if (!skeleton)
        return true;
    WriteSlots(*skeleton, *model);
    const std::vector<Vertex>& all = mSlotsModel->mVertices;
    key.push_back(static_cast<uint32_t>(all.size()));
    for (const Vertex& vertex : all)
        AddKeyWords(key, vertex);
    for (const SlotDraw& draw : mSlotDraws)
        key.insert(key.end(), {static_cast<uint32_t>(draw.first), static_cast<uint32_t>(draw.count), draw.texture});
    return true;
}

void SkeletonRenderable::Draw() {
    const bool written = mSlotsWritten;
    mSlotsWritten = false;
    Model* model = nullptr;
    ShaderProgram* program = nullptr;
    spine::Skeleton* skeleton = Drawable(model, program);
    if (!skeleton)
        return;

    const GLboolean depthWasOn = glIsEnabled(GL_DEPTH_TEST);
    glDisable(GL_DEPTH_TEST);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBlendEquationSeparate(GL_FUNC_ADD, GL_MAX);
    // The pages carry their own texture coordinates and the slots their colours; the sprite's
    // picture, its region transform and its plain tint do not apply here.
    program->SetTexTransform(ZEMtx33::Identity());
    program->SetInt("ts_diffuse", 0);
    program->SetUniform("modulationColor", mModColor);
    program->SetInt("useVertexColor", 1);

    if (!written)
        WriteSlots(*skeleton, *model);
    const std::vector<Vertex>& all = mSlotsModel->mVertices;
    // A skeleton wholly beyond the box of the camera drawing it lights none of that camera's
    // pixels: its slots are neither sent nor drawn. Their vertices stay, for what the frame
    // records as drawn.
    const bool beyond = !written && GetSingleton<Graphics>()->OutsideDrawingCamera(all, mTransform->mWorld.GetMatrix44());
    if (!all.empty() && !beyond) {
        mSlotsModel->Upload();
        for (const SlotDraw& draw : mSlotDraws) {
            if (draw.texture != 0) {
                glActiveTexture(GL_TEXTURE0);
                glBindTexture(GL_TEXTURE_2D, draw.texture);
            }
            if (draw.count > 0)
                mSlotsModel->Draw(static_cast<int>(draw.first), static_cast<int>(draw.first + draw.count) - 1);
        }
    }

    program->SetInt("useVertexColor", 0);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBlendEquationSeparate(GL_FUNC_ADD, GL_FUNC_ADD);
    if (depthWasOn)
        glEnable(GL_DEPTH_TEST);
}

} // namespace ZEL
