#pragma once
// The sprite component and the base of every drawn component: its owner's model drawn with a
// whole texture or one region of an atlas, tinted, optionally with an outline pass first; what
// the graphics system files, sorts and draws each frame.
#include "Engine/Core/Component.h"
#include "Engine/Math/Matrix33.h"
#include "Engine/Math/Vector.h"
#include "Engine/Resources/Resource.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ZEL {

class Model;
class ShaderProgram;
class Texture;
class TextureAtlas;
class TransformComp;
struct ZEMtx44;

class Renderable : public IComp {
public:
    ZEL_TYPE(Renderable, IComp)

    // Files the renderable in its space's background or normal table and takes that table's program.
    void AddToSystem() override;
    void RemoveFromSystem() override;
    // Finds the transform, fills in the default model, program and texture, then AddToSystem.
    void Initialize() override;
    // Reads and writes the keys "ModelResource", "mTilemapBackground", "ModColor", "OutLineColor",
    // "ShaderProgramResource", "Repeat Texture", "AtlasResource" {"Atlas", "Region"} and
    // "TextureResource"; a bad or missing key is reported in one line and the rest is still read.
    void FromJson(const json& value) override;
    void ToJson(json& value) override;

    // Bind(true), PreDraw, Draw, PostDraw, Bind(false); leaves texture unit 0 active.
    virtual void Render();
    // Binds (true) or unbinds (false) mesh, program, picture and uniforms. A picture that is
    // missing (no loaded texture, atlas, atlas picture or region) is reported once and leaves
    // nothing to draw until the next Bind(true).
    virtual void Bind(bool bind);
    // The outline pass when mBlurEdge is set, then the mesh.
    virtual void Draw();
    virtual void PreDraw();
    virtual void PostDraw();

    // The world z the tables sort by: the transform's, 0 without one.
    float SortDepth() const;

    // The mesh whose vertices, placed by the transform's world matrix, hold all that the last
    // Render drew; null when that is not known (a kind of renderable that draws otherwise, the
    // enlarged outline pass), or without a transform.
    virtual const Model* DrawnMesh() const;

    // Whether its Render now, through the camera being drawn, would light none of that camera's
    // pixels, DrawnMesh then holding what it would draw. Asked before its Update, so only a kind
    // whose Update leaves its drawing alone may say so. Such a renderable is not rendered, and a
    // run of sprites goes on across it.
    virtual bool LightsNothing() { return false; }

    // Appends all that its Render through a camera reads, so that the graphics system can tell
    // a space that would be drawn exactly as in the last frame. False for a kind that cannot
    // say, whose Update may change its drawing, or that is outlined.
    virtual bool AddDrawKey(std::vector<uint32_t>& key);

    // The GL texture and texture transform of the picture to draw; false, reported once, when
    // there is none. An atlas region is looked up once and kept until the atlas, its content
    // or the region name changes.
    bool FindPicture(unsigned& glTexture, ZEMtx33& texTransform);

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

protected:
    // What Draw does for a model matrix and world position of the caller's: with mBlurEdge the
    // outline pass (the matrix scaled, moved towards the camera from the position), then the mesh
    // with the matrix; without it the mesh with the "mtxModel" already set. Draw passes the
    // transform's; the particle emitter each particle's, so every particle has its own outline.
    void DrawPasses(const ZEMtx44& model, const ZEVec3& position);
    // What the sprite's part of any Render reads: Bind's mesh, program, matrix, picture and tint,
    // and the flags; false when outlined or when the picture is one that passes draw into.
    bool AddSpriteKey(std::vector<uint32_t>& key);

private:
    bool mNothingToDraw = false;
    // The region last looked up: the atlas, its content's version and the name it was found
    // under, with its texture transform.
    const TextureAtlas* mRegionAtlas = nullptr;
    uint32_t mRegionVersion = 0;
    std::string mRegionName;
    ZEMtx33 mRegionTransform;
    bool mRegionKept = false;
    // The atlas and region last reported as missing ("atlas/region"), so that a region game code
    // sets is reported once, not every frame.
    std::string mReportedRegion;
};

// One line, in the current JsonFileScope, when the key names a resource that no file provides;
// the handle then stays quiet when it is drawn.
void ReportUnknownResource(IResource* handle, const char* owner, const char* key);

} // namespace ZEL
