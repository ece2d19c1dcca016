/*
 * Draws a mesh at its object's world transform, textured from a whole picture or a named atlas
 * region, with an optional enlarged outline pass. FromJson picks the resources; Initialize fills
 * gaps with defaults and files the component with Graphics. Render runs Bind, the hooks around
 * Draw, and Bind again to release. Bind leaves its verdict in mNothingToDraw, which DrawPasses
 * obeys, so drawing relies on binding first. FindPicture settles the texture and texture transform
 * both for Bind and for AddSpriteKey, which lists as words the state a plain sprite's drawing
 * depends on.
 */
#include "Engine/Graphics/Components/Renderable.h"

#include "Engine/Core/Diagnostics.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/JsonRead.h"
#include "Engine/Core/TransformComp.h"
#include "Engine/Graphics/Components/Camera.h"
#include "Engine/Graphics/DrawKey.h"
#include "Engine/Graphics/Graphics.h"
#include "Engine/Graphics/Model.h"
#include "Engine/Graphics/Shader.h"
#include "Engine/Graphics/Texture.h"
#include "Engine/Graphics/TextureAtlas.h"
#include "Engine/Resources/ResourceManager.h"

#include <GL/glew.h>

#include <typeinfo>

namespace ZEL {

namespace {

constexpr const char* kOwner = "Renderable";

Space* SpaceOf(const IComp* comp) {
    return comp->mOwner ? comp->mOwner->mSpace : nullptr;
}

// The handle of the resource a string key names; null for a missing or empty key.
template <class T>
TResource<T>* ReadResource(const json& value, const char* key) {
    std::string name;
    if (!ReadKey(value, key, name, kOwner))
        return nullptr;
    TResource<T>* handle = GetResource<T>(name.c_str());
    ReportUnknownResource(handle, kOwner, key);
    return handle;
}

// An optional {"r", "g", "b", "a"} object; when present every part is required.
void ReadColor(const json& value, const char* key, ZEVec4& color) {
    if (!value.contains(key))
        return;
    const json* object = ReadObjectKey(value, key, kOwner);
    if (!object)
        return;
    const std::string owner = std::string(kOwner) + "." + key;
    ReadKey(*object, "r", color.x, owner.c_str());
    ReadKey(*object, "g", color.y, owner.c_str());
    ReadKey(*object, "b", color.z, owner.c_str());
    ReadKey(*object, "a", color.w, owner.c_str());
}

json ColorJson(const ZEVec4& color) {
    return {{"r", color.x}, {"g", color.y}, {"b", color.z}, {"a", color.w}};
}

std::string NameOf(const IResource* handle) {
    return handle ? handle->mName : std::string();
}

} // namespace

// Reports a handle that has neither data nor a file path; one with a path is passed over, as a
// file for it is known. The flag sits on the handle itself, so several components naming the same
// resource produce one report.
void ReportUnknownResource(IResource* handle, const char* owner, const char* key) {
    if (!handle || handle->GetData() || !handle->mPath.mFullPath.empty() || handle->mAbsenceReported)
        return;
    handle->mAbsenceReported = true;
    const std::string problem = "names \"" + handle->mName + "\", which no file of the data tree provides";
    ReportJsonKey(owner, key, problem.c_str());
}

// Files the component in one of two lists by mTilemapBackground and sets the program that goes
// with that list, replacing the one from FromJson or Initialize.
void Renderable::AddToSystem() {
    Graphics* graphics = GetSingleton<Graphics>();
    if (mTilemapBackground) {
        graphics->AddBackgroundRenderable(SpaceOf(this), this);
        mShaderProgram = GetResource<ShaderProgram>("TilemapBackgroundObject.shader");
    } else {
        graphics->AddRenderable(SpaceOf(this), this);
        mShaderProgram = GetResource<ShaderProgram>("TextureMap.shader");
    }
}

// mTilemapBackground and the owner's space must still be what they were in AddToSystem, or the
// removal is asked of a list that does not hold this component.
void Renderable::RemoveFromSystem() {
    Graphics* graphics = GetSingleton<Graphics>();
    if (mTilemapBackground)
        graphics->RemoveBackgroundRenderable(SpaceOf(this), this);
    else
        graphics->RemoveRenderable(SpaceOf(this), this);
}

void Renderable::Initialize() {
    mTransform = mOwner ? mOwner->GetComp<TransformComp>() : nullptr;
    // Without its transform the renderable stays filed but draws nothing (Bind and Draw test it).
    ZEL_ASSERT(mTransform != nullptr, "Renderable depens on TransformComp");
    if (!mModel)
        mModel = GetResource<Model>("Quad.model");
    if (!mShaderProgram)
        mShaderProgram = GetResource<ShaderProgram>("TextureMap.shader");
    // An atlas counts as a picture here: a default texture beside it would win in FindPicture,
    // which looks at mTexture first.
    if (!mTexture && !mAtlas)
        mTexture = GetResource<Texture>("Default.png");
    AddToSystem();
}

void Renderable::FromJson(const json& value) {
    if (!value.is_object()) {
        DebugPrint("%s: Renderable: not a JSON object; the renderable keeps its defaults.\n", CurrentJsonFile().c_str());
        return;
    }
    mModel = ReadResource<Model>(value, "ModelResource");
    if (value.contains("mTilemapBackground"))
        ReadKey(value, "mTilemapBackground", mTilemapBackground, kOwner);
    ReadColor(value, "ModColor", mModColor);
    ReadColor(value, "OutLineColor", mOutlineColor);
    mShaderProgram = ReadResource<ShaderProgram>(value, "ShaderProgramResource");
    if (value.contains("Repeat Texture"))
        ReadKey(value, "Repeat Texture", mAlphaRender, kOwner);

    // A missing "AtlasResource" reads as an empty one: the texture is taken.
    std::string atlas;
    const json* atlasResource = ReadObjectKey(value, "AtlasResource", kOwner);
    const std::string atlasOwner = std::string(kOwner) + ".AtlasResource";
    if (atlasResource)
        ReadKey(*atlasResource, "Atlas", atlas, atlasOwner.c_str());
    if (!atlas.empty()) {
        mAtlas = GetResource<TextureAtlas>(atlas.c_str());
        ReportUnknownResource(mAtlas, atlasOwner.c_str(), "Atlas");
        // Cleared because FindPicture prefers a texture to an atlas, so one left from before would
        // hide the atlas.
        mTexture = nullptr;
    } else {
        mAtlas = nullptr;
        mTexture = ReadResource<Texture>(value, "TextureResource");
    }
    if (atlasResource)
        ReadKey(*atlasResource, "Region", mRegion, atlasOwner.c_str());
}

void Renderable::ToJson(json& value) {
    value["ModelResource"] = NameOf(mModel);
    value["mTilemapBackground"] = mTilemapBackground;
    value["ModColor"] = ColorJson(mModColor);
    value["OutLineColor"] = ColorJson(mOutlineColor);
    value["ShaderProgramResource"] = NameOf(mShaderProgram);
    value["Repeat Texture"] = mAlphaRender;
    value["AtlasResource"] = {{"Atlas", NameOf(mAtlas)}, {"Region", mRegion}};
    // Left empty beside an atlas, matching FromJson, which does not read this key when an atlas is
    // named.
    value["TextureResource"] = mAtlas ? std::string() : NameOf(mTexture);
}

const Model* Renderable::DrawnMesh() const {
    // Only the plain sprite draws its model alone; each kind derived from it says for itself.
    if (typeid(*this) != typeid(Renderable) || mBlurEdge || !mTransform || !mModel)
        return nullptr;
    return mModel->mData;
}

bool Renderable::AddDrawKey(std::vector<uint32_t>& key) {
    // A derived kind draws more than the sprite's part, or draws it otherwise.
    return typeid(*this) == typeid(Renderable) && AddSpriteKey(key);
}

// Appends what decides this sprite's drawing: flags, mesh, program, transform, tint and picture.
// Returns false for a blur edge or a texture marked mDrawnInto; in the second case words have
// already been added, so the caller must not take the key as complete.
bool Renderable::AddSpriteKey(std::vector<uint32_t>& key) {
    if (mBlurEdge)
        return false;
    AddKeyPointer(key, this);
    // Bit 0 is mAlphaRender and bit 1 is mTilemapBackground, so both set give 3.
    key.push_back((mAlphaRender ? 1u : 0u) | (mTilemapBackground ? 2u : 0u));
    const Model* model = mModel ? mModel->mData : nullptr;
    AddKeyPointer(key, model);
    if (model) {
        key.insert(key.end(), {model->mVAO, model->mVBO, static_cast<uint32_t>(model->mVertices.size()),
                               static_cast<uint32_t>(model->mPrimitive), static_cast<uint32_t>(model->mPolygonMode)});
        AddKeyWords(key, model->mUploadStamp);
    }
    const ShaderProgram* program = mShaderProgram ? mShaderProgram->mData : nullptr;
    AddKeyPointer(key, program);
    if (program)
        key.push_back(program->mHandle);
    AddKeyPointer(key, mTransform);
    if (mTransform)
        AddKeyWords(key, mTransform->mWorld.GetMatrix44());
    AddKeyWords(key, mModColor);
    unsigned glTexture = 0;
    ZEMtx33 texTransform;
    const bool found = FindPicture(glTexture, texTransform);
    // Without a picture nothing is drawn, so a 0 here ends a complete key and the result is true.
    key.push_back(found ? 1u : 0u);
    if (!found)
        return true;
    const Texture* texture = mTexture ? mTexture->mData : mAtlas->mData->mTexture;
    if (texture->mDrawnInto)
        return false;
    key.push_back(glTexture);
    AddKeyWords(key, texture->mPictureStamp);
    AddKeyWords(key, texTransform);
    return true;
}

// Bind(true) must come first, as it sets the mNothingToDraw that DrawPasses tests; Bind(false)
// clears it again. The hooks run even when there is nothing to draw.
void Renderable::Render() {
    Bind(true);
    PreDraw();
    Draw();
    PostDraw();
    Bind(false);
}

// A texture is tried before an atlas, and an unusable texture does not fall through to the atlas.
// On false glTexture is untouched and texTransform is the identity.
bool Renderable::FindPicture(unsigned& glTexture, ZEMtx33& texTransform) {
    texTransform = ZEMtx33::Identity();
    if (mTexture) {
        const Texture* texture = UsableData(mTexture, kOwner);
        // A picture that did not decode was reported by its loader; its GL texture holds no image.
        if (!texture || texture->mGLTexture == 0 || texture->mWidth <= 0 || texture->mHeight <= 0)
            return false;
        glTexture = texture->mGLTexture;
        return true;
    }
    if (!mAtlas)
        return false;
    const TextureAtlas* atlas = UsableData(mAtlas, kOwner);
    if (!atlas || !atlas->mTexture || atlas->mTexture->mGLTexture == 0 || atlas->mTexture->mWidth <= 0 ||
        atlas->mTexture->mHeight <= 0)
        return false;
    // The region's transform is reused while the atlas, its version and the region name stay the
    // same; a change in one of them causes a fresh lookup.
    const bool kept = mRegionKept && mRegionAtlas == atlas && mRegionVersion == atlas->mVersion && mRegionName == mRegion;
    if (!kept) {
        if (atlas->mFramesByName.find(mRegion) == atlas->mFramesByName.end()) {
            const std::string missing = mAtlas->mName + "/" + mRegion;
            // Remembers the last atlas and region reported, so a sprite drawn frame after frame
            // prints once, and a different missing name prints again.
            if (mReportedRegion != missing) {
                mReportedRegion = missing;
                DebugPrint("Renderable of \"%s\": atlas \"%s\" has no region \"%s\"; it is not drawn.\n",
                           mOwner ? mOwner->mName.c_str() : "", mAtlas->mName.c_str(), mRegion.c_str());
            }
            return false;
        }
        ZEVec2 min;
        ZEVec2 max;
        atlas->GetRegionUV(mRegion, min, max);
        // Maps texture coordinates from 0 to 1 into the region: for corners (0.25, 0.5) and (0.5,
        // 1) the scale is (0.25, 0.5), so (0, 0) goes to (0.25, 0.5) and (1, 1) to (0.5, 1).
        mRegionTransform = ZEMtx33::Translate(min.x, min.y) * ZEMtx33::Scale(max.x - min.x, max.y - min.y);
        mRegionAtlas = atlas;
        mRegionVersion = atlas->mVersion;
        mRegionName = mRegion;
        mRegionKept = true;
    }
    texTransform = mRegionTransform;
    glTexture = atlas->mTexture->mGLTexture;
    return true;
}

// With the model or program unusable it returns without changing mNothingToDraw; DrawPasses tests
// for both itself.
void Renderable::Bind(bool bind) {
    Model* model = UsableData(mModel, kOwner);
    ShaderProgram* program = UsableData(mShaderProgram, kOwner);
    if (!model || !program)
        return;
    if (!bind) {
        UnbindMesh();
        glUseProgram(0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, 0);
        mNothingToDraw = false;
        return;
    }
    BindMesh(*model);
    glUseProgram(program->mHandle);
    // Without a transform or a picture the mesh and program stay bound for a derived Draw of
    // its own (the skeleton binds its pages itself), but Renderable::Draw draws nothing.
    mNothingToDraw = !mTransform;
    if (mNothingToDraw)
        return;
    program->SetUniform("mtxModel", mTransform->mWorld.GetMatrix44());
    unsigned glTexture = 0;
    ZEMtx33 texTransform;
    mNothingToDraw = !FindPicture(glTexture, texTransform);
    program->SetTexTransform(texTransform);
    if (mNothingToDraw)
        return;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, glTexture);
    program->SetInt("ts_diffuse", 0);
    program->SetUniform("modulationColor", mModColor);
}

void Renderable::Draw() {
    if (!mTransform)
        return;
    DrawPasses(mTransform->mWorld.GetMatrix44(), mTransform->mWorld.mPosition);
}

// Shared by Draw and ParticleEmitter::Render, which passes a particle's matrix and position. Even
// then the component's own mTransform must be set, or nothing is drawn.
void Renderable::DrawPasses(const ZEMtx44& model, const ZEVec3& position) {
    Model* mesh = mModel ? mModel->mData : nullptr;
    ShaderProgram* program = mShaderProgram ? mShaderProgram->mData : nullptr;
    if (!mesh || !program || !mTransform || mNothingToDraw)
        return;
    if (!mBlurEdge) {
        mesh->Draw();
        return;
    }
    // With mBlurExtraSize at 0 the outline is 1.05 times the mesh in x and y.
    const float size = mBlurExtraSize + 1.05f;
    ZEMtx44 outline = model;
    outline.ScaleThis(size, size, 1.0f);
    // Moved a little towards the camera, so the outline shows on the side facing away from it.
    const ZEVec3& p = position;
    const Camera* camera = GetSingleton<Graphics>()->mCurrentCamera;
    // Without a current camera c equals p and the shift below is zero. Otherwise it is 0.2 percent
    // of the distance: x 100 with the camera at x 0 becomes 99.8.
    const ZEVec3 c = camera && camera->mTransform ? camera->mTransform->mWorld.mPosition : p;
    outline(0, 3) = static_cast<float>(static_cast<double>(p.x) - (static_cast<double>(p.x) - c.x) * 0.002);
    outline(1, 3) = static_cast<float>(static_cast<double>(p.y) - (static_cast<double>(p.y) - c.y) * 0.002);
    program->SetUniform("mtxModel", outline);
    program->SetInt("blur", 1);
    program->SetUniform("mOutline", mOutlineColor);
    mesh->Draw();

    // Uniforms keep their values in the program, so the blur flag and the model matrix are put
    // back before the mesh itself is drawn.
    program->SetInt("blur", 0);
    program->SetUniform("mtxModel", model);
    mesh->Draw();
}

// Empty hooks that Render calls around Draw, for derived kinds to fill.
void Renderable::PreDraw() {}

void Renderable::PostDraw() {}

float Renderable::SortDepth() const {
    return mTransform ? mTransform->mWorld.mPosition.z : 0.0f;
}

} // namespace ZEL
