#include "Engine/Graphics/Components/Renderable.h"

#include "Engine/Core/Diagnostics.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/TransformComp.h"
#include "Engine/Graphics/Graphics.h"
#include "Engine/Graphics/Model.h"
#include "Engine/Graphics/Shader.h"
#include "Engine/Graphics/Texture.h"
#include "Engine/Graphics/TextureAtlas.h"
#include "Engine/Resources/ResourceManager.h"

namespace ZEL {

namespace {

Space* SpaceOf(const IComp* comp) {
    return comp->mOwner ? comp->mOwner->mSpace : nullptr;
}

} // namespace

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

void Renderable::RemoveFromSystem() {
    Graphics* graphics = GetSingleton<Graphics>();
    if (mTilemapBackground)
        graphics->RemoveBackgroundRenderable(SpaceOf(this), this);
    else
        graphics->RemoveRenderable(SpaceOf(this), this);
}

void Renderable::Initialize() {
    mTransform = mOwner ? mOwner->GetComp<TransformComp>() : nullptr;
    ZEL_ASSERT(mTransform != nullptr, "Renderable depens on TransformComp");
    if (!mModel)
        mModel = GetResource<Model>("Quad.model");
    if (!mShaderProgram)
        mShaderProgram = GetResource<ShaderProgram>("TextureMap.shader");
    if (!mTexture && !mAtlas)
        mTexture = GetResource<Texture>("Default.png");
    AddToSystem();
}

void Renderable::Render() {
    Bind(true);
    PreDraw();
    Draw();
    PostDraw();
    Bind(false);
}

void Renderable::Bind(bool) {}

void Renderable::Draw() {}

void Renderable::PreDraw() {}

void Renderable::PostDraw() {}

float Renderable::SortDepth() const {
    return mTransform ? mTransform->mWorld.mPosition.z : 0.0f;
}

} // namespace ZEL
