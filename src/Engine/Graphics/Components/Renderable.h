#pragma once
// The sprite component and the base of every drawn component: what the graphics system files,
// sorts and draws each frame. For now it holds its fields, files itself in the graphics
// system's tables and keeps the order of its drawing steps; binding, drawing and its JSON
// arrive with the sprite code.
#include "Engine/Core/Component.h"
#include "Engine/Math/Vector.h"
#include "Engine/Resources/Resource.h"

#include <string>

namespace ZEL {

class Model;
class ShaderProgram;
class Texture;
class TextureAtlas;
class TransformComp;

class Renderable : public IComp {
public:
    ZEL_TYPE(Renderable, IComp)

    // Files the renderable in its space's background or normal table and takes that table's program.
    void AddToSystem() override;
    void RemoveFromSystem() override;
    // Finds the transform, fills in the default model, program and texture, then AddToSystem.
    void Initialize() override;

    // Bind(true), PreDraw, Draw, PostDraw, Bind(false); leaves texture unit 0 active.
    virtual void Render();
    virtual void Bind(bool bind);
    virtual void Draw();
    virtual void PreDraw();
    virtual void PostDraw();

    // The world z the tables sort by: the transform's, 0 without one.
    float SortDepth() const;

    // The resources belong to the resource manager.
    TResource<Model>* mModel = nullptr;
    TResource<ShaderProgram>* mShaderProgram = nullptr;
    TransformComp* mTransform = nullptr;
    TResource<Texture>* mTexture = nullptr;
    ZEVec4 mModColor = ZEVec4(1.0f, 1.0f, 1.0f, 1.0f);
    TResource<TextureAtlas>* mAtlas = nullptr;
    std::string mRegion;
    ZEVec4 mOutlineColor = ZEVec4(1.0f, 1.0f, 1.0f, 1.0f);
    bool mTilemapBackground = false;
    bool mAlphaRender = false;
    bool mBlurEdge = false;
    // Set and cleared by the graphics system while the renderable is in its blur list.
    bool mBlurListed = false;
    float mBlurExtraSize = 0.0f;
};

} // namespace ZEL
