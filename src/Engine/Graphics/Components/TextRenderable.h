#pragma once
// A text on screen: a mesh of glyph quads built from a bitmap font whenever the text changes,
// kept in the graphics system's text table, where the language system finds it by its
// "Identifier" and gives it its text. It can fit itself to its parent object ("autoCenter") and
// draw a highlight outline.
#include "Engine/Graphics/Components/Renderable.h"
#include "Engine/Math/Vector.h"

#include <string>

namespace ZEL {

class FontInfo;
class Model;

class TextRenderable : public Renderable {
public:
    ZEL_TYPE(TextRenderable, Renderable)
    // Frees the mesh when the text was never shut down.
    ~TextRenderable() override;

    void AddToSystem() override;
    void RemoveFromSystem() override;
    // Finds the transform, makes a fresh mesh of its own, takes "text.shader" and, without a
    // font, the default one; empties the text so the next SetText builds the mesh; files the text.
    void Initialize() override;
    // Large text, then UpdateAutoCenter.
    void Start() override;
    // Deletes the mesh, then leaves the text table.
    void Shutdown() override;
    void Update() override;
    // The keys of Renderable, then "Font", "ofsetPosX", "ofsetPosY", "ofsetScaX", "ofsetScaY",
    // "autoCenter", "Identifier" and "large text". The text itself is never stored.
    void FromJson(const json& value) override;
    void ToJson(json& value) override;
    // Draws the mesh with the text's own (local) transform, after an outline pass with mBlurEdge.
    void Render() override;

    // Stores the text and rebuilds and uploads the mesh, unless it equals the text shown and
    // force is false. Nothing happens before Initialize has made the mesh.
    void SetText(const std::u16string& text, bool force);
    // With mAutoCenter: measures the mesh, then scales the text to the parent's own scale less
    // mOffsetScale and puts it at the parent's world position plus mOffsetPos. Without a parent
    // transform it switches auto-centring off for good.
    void UpdateAutoCenter();

    TResource<FontInfo>* mFont = nullptr;
    ZEVec2 mOffsetPos;
    ZEVec2 mOffsetScale;
    std::u16string mText;
    ZEVec2 mTextMin;
    ZEVec2 mTextMax;
    bool mAutoCenter = true;
    // Chooses the outline's shape.
    bool mLargeText = true;
    std::string mIdentifier;

private:
    // The mesh the text made for itself; the resource manager does not hold it.
    TResource<Model>* mMesh = nullptr;
};

// The glyph mesh of a text: appends to the model's vertex list two triangles a glyph, from the
// origin at the left edge of the first line, each line feed moving the pen one line gap down.
// The caller empties the list first and uploads afterwards. Characters the font cannot draw add
// nothing; glyphs past what 16-bit indices reach are left out.
void ComputeTextMesh(const char16_t* text, const FontInfo* font, Model* model);

} // namespace ZEL
