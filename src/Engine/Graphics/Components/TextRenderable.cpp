/*
 * Turns a string into a mesh of font quads and draws it with the font's page picture. SetText is
 * where text becomes geometry: it has ComputeTextMesh fill the mesh made by Initialize and uploads
 * the result. Each Update can then measure those vertices and rewrite the local transform so that
 * the text fits its parent, and Render draws with that local transform. The mesh must therefore
 * exist before SetText has an effect, and mModel is only a second pointer to it once Initialize
 * has run.
 */
#include "Engine/Graphics/Components/TextRenderable.h"

#include "Engine/Core/Diagnostics.h"
#include "Engine/Core/FilePath.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/JsonRead.h"
#include "Engine/Core/TransformComp.h"
#include "Engine/Graphics/Components/Camera.h"
#include "Engine/Graphics/FontInfo.h"
#include "Engine/Graphics/Graphics.h"
#include "Engine/Graphics/Model.h"
#include "Engine/Graphics/Shader.h"
#include "Engine/Graphics/Texture.h"
#include "Engine/Resources/ResourceManager.h"

#include <GL/glew.h>

#include <cfloat>
#include <cmath>

namespace ZEL {

namespace {

constexpr const char* kOwner = "TextRenderable";
constexpr const char* kDefaultFont = "data/Fonts/HennyPenny-Regular.font";
constexpr const char* kDefaultFontPage = "data/Fonts/HennyPenny-Regular.png";
// The one character that breaks a line here; a carriage return goes to the font like any other
// character.
constexpr char16_t kLineFeed = 10;
// The model's indices are 16 bits wide.
constexpr size_t kMaxVertices = 65536;

// Writes only x and y of the position; whatever else the vertex holds stays as its constructor
// left it.
Vertex GlyphVertex(float x, float y, float u, float v) {
    Vertex vertex;
    vertex.mPosition[0] = x;
    vertex.mPosition[1] = y;
    vertex.mUV[0] = u;
    vertex.mUV[1] = v;
    vertex.mColor[0] = vertex.mColor[1] = vertex.mColor[2] = vertex.mColor[3] = 1.0f;
    return vertex;
}

} // namespace

// One pass with a pen that starts at the origin. The first zero character ends the text, even if
// the string it came from goes on behind it.
void ComputeTextMesh(const char16_t* text, const FontInfo* font, Model* model) {
    ZEL_ASSERT(font != nullptr, "ComputeTextMesh: Invalid ZEGfxFont structure");
    ZEL_ASSERT(text != nullptr, "ComputeTextMesh: You must provide a valid text");
    ZEL_ASSERT(model != nullptr, "ComputeTextMesh: You must provide a valid Model class");
    // Repeats the asserted conditions, so that a run which goes on past an assertion still does
    // not follow a null pointer.
    if (!font || !text || !model)
        return;
    float penX = 0.0f;
    float penY = 0.0f;
    for (size_t i = 0; text[i] != 0; ++i) {
        const char16_t c = text[i];
        if (c == kLineFeed) {
            penX = 0.0f;
            // y grows upwards, so lines go down: with a gap of 40 the third line has its pen at
            // -80. The line feed itself takes no advance.
            penY -= font->mLineGap;
            continue;
        }
        const FontGlyph* glyph = font->GetGlyph(c);
        // A glyph goes in with all six vertices or not at all. From an empty list 10922 glyphs fit
        // (65532 vertices); the next would make 65538 and is skipped, though the pen still moves
        // on.
        if (glyph && model->mVertices.size() + 6 <= kMaxVertices) {
            // The box values pair up as corners: x from X0 and Y0, y from X1 and Y1.
            const Vertex a = GlyphVertex(penX + glyph->mX0, penY + glyph->mY1, glyph->mU0, glyph->mV1);
            const Vertex b = GlyphVertex(penX + glyph->mX0, penY + glyph->mX1, glyph->mU0, glyph->mV0);
            const Vertex cc = GlyphVertex(penX + glyph->mY0, penY + glyph->mX1, glyph->mU1, glyph->mV0);
            const Vertex d = GlyphVertex(penX + glyph->mY0, penY + glyph->mY1, glyph->mU1, glyph->mV1);
            // Both triangles share the diagonal from a to cc and turn the same way round.
            model->mVertices.insert(model->mVertices.end(), {a, b, cc, a, cc, d});
        }
        // Reading one ahead stays inside the text: text[i] is not the terminator, so text[i + 1]
        // is at worst the terminator itself.
        const char16_t next = text[i + 1];
        // The advance may depend on the pair of characters, and -1 stands for no neighbour. In
        // "AV" the A is advanced with V as its neighbour and the V with -1. The pen also moves for
        // a character without a glyph.
        penX += font->GetPenAdvance(c, next != 0 && next != kLineFeed ? static_cast<int32_t>(next) : -1);
    }
}

// After a Shutdown the pointer is null and the delete does nothing.
TextRenderable::~TextRenderable() {
    delete mMesh;
}

void TextRenderable::AddToSystem() {
    GetSingleton<Graphics>()->AddTextRenderable(mOwner ? mOwner->mSpace : nullptr, this);
}

// Looks under the space the owner has now, so it must still be the one AddToSystem filed the text
// under.
void TextRenderable::RemoveFromSystem() {
    GetSingleton<Graphics>()->RemoveTextRenderable(mOwner ? mOwner->mSpace : nullptr, this);
}

void TextRenderable::Initialize() {
    mTransform = mOwner ? mOwner->GetComp<TransformComp>() : nullptr;
    // A second Initialize without a Shutdown between must not leave the first mesh behind.
    delete mMesh;
    mMesh = new TResource<Model>();
    mMesh->SetData(new Model(), false);
    // Replaces any model named in JSON, since Render draws mModel and SetText fills mMesh.
    mModel = mMesh;
    mShaderProgram = GetResource<ShaderProgram>("text.shader");
    // Font and page are replaced together, because the glyphs' texture coordinates only fit the
    // page of their own font.
    if (!mFont) {
        mFont = GetResource<FontInfo>(kDefaultFont);
        mTexture = GetResource<Texture>(kDefaultFontPage);
    }
    // SetText skips a text equal to the stored one; without this the same text set again would
    // leave the new mesh empty.
    mText.clear();
    AddToSystem();
}

void TextRenderable::Start() {
    mLargeText = true;
    UpdateAutoCenter();
}

void TextRenderable::Shutdown() {
    delete mMesh;
    mMesh = nullptr;
    // It pointed at the mesh just deleted; Render returns early on a null model.
    mModel = nullptr;
    RemoveFromSystem();
}

void TextRenderable::Update() {
    // Repeated each update, so the text follows a parent that moves or is scaled after the text
    // was set.
    UpdateAutoCenter();
}

void TextRenderable::SetText(const std::u16string& text, bool force) {
    // The own mesh only: before Initialize mModel may still be a shared model named in JSON.
    Model* model = mMesh ? mMesh->mData : nullptr;
    if (!model)
        return;
    // With force the same text is built again, which is needed when mFont has changed since.
    if (!force && text == mText)
        return;
    mText = text;
    // ComputeTextMesh appends, so the former text's glyphs have to go first.
    model->mVertices.clear();
    // A font key naming no ".font" file was reported when it was read and once more here; the
    // mesh stays empty instead of raising the assertion box for every text set.
    if (const FontInfo* font = UsableData(mFont, kOwner))
        ComputeTextMesh(mText.c_str(), font, model);
    // Called without a usable font too, so the model is handed the emptied list and not left with
    // the former text.
    model->Upload();
}

void TextRenderable::UpdateAutoCenter() {
    if (!mAutoCenter)
        return;
    // Inverted extremes, so the first vertex sets both corners whatever its sign.
    ZEVec2 min(FLT_MAX, FLT_MAX);
    ZEVec2 max(-FLT_MAX, -FLT_MAX);
    if (const Model* model = mMesh ? mMesh->mData : nullptr)
        for (const Vertex& vertex : model->mVertices) {
            min.x = fminf(min.x, vertex.mPosition[0]);
            min.y = fminf(min.y, vertex.mPosition[1]);
            max.x = fmaxf(max.x, vertex.mPosition[0]);
            max.y = fmaxf(max.y, vertex.mPosition[1]);
        }
    // Render takes the width for the large outline from these.
    mTextMin = min;
    mTextMax = max;
    const TransformComp* parent = mOwner && mOwner->mParent ? mOwner->mParent->GetComp<TransformComp>() : nullptr;
    if (!parent) {
        mAutoCenter = false;
        return;
    }
    if (!mTransform)
        return;
    // An empty text has an extent of minus infinity: its scale becomes zero.
    const ZEVec2& s = parent->mLocal.mScale;
    const ZEVec3& p = parent->mWorld.mPosition;
    // Each axis is fitted on its own, so the glyphs' proportions can change. A mesh 200 wide under
    // a parent scale of 100 with an offset of 20 gets (100 - 20) / 200 = 0.4 and is drawn 80 wide.
    mTransform->mLocal.mScale = ZEVec2((s.x - mOffsetScale.x) / (max.x - min.x), (s.y - mOffsetScale.y) / (max.y - min.y));
    mTransform->mLocal.mPosition = ZEVec3(p.x + mOffsetPos.x, p.y + mOffsetPos.y, p.z);
}

void TextRenderable::Render() {
    Model* model = mModel ? mModel->mData : nullptr;
    ShaderProgram* program = UsableData(mShaderProgram, kOwner);
    // Without its transform the text has no place to be drawn.
    if (!model || !program || !mTransform)
        return;
    // Without its font page the glyphs would show whatever picture unit 0 holds.
    const Texture* page = UsableData(mTexture, kOwner);
    if (!page || page->mGLTexture == 0)
        return;
    // Drawn with the local transform: auto-centring has already placed the text where its
    // parent is in the world.
    const ZEMtx44 local = mTransform->mLocal.GetMatrix44();
    BindMesh(*model);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, page->mGLTexture);
    // Filters belong to the texture object, so the page has to be bound first, and they stay with
    // it after this draw.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glUseProgram(program->mHandle);
    program->SetInt("colorTexture", 0);
    program->SetUniform("tintColor", mModColor);
    program->SetInt("filled", 0);
    program->SetUniform("mtxModel", local);
    // The glyphs already carry coordinates on the whole page, so no region is applied.
    program->SetTexTransform(ZEMtx33::Identity());

    if (mBlurEdge) {
        const ZEVec3& p = mTransform->mLocal.mPosition;
        const Camera* camera = GetSingleton<Graphics>()->mCurrentCamera;
        // Without a camera the text's own position is used, which makes the distance zero and
        // leaves the outline unshifted.
        const ZEVec3 c = camera && camera->mTransform ? camera->mTransform->mWorld.mPosition : p;
        const ZEVec3 d = p.x > c.x ? ZEVec3(p.x - c.x, p.y - c.y, p.z - c.z) : ZEVec3(c.x - p.x, c.y - p.y, c.z - p.z);
        ZEMtx44 outline = local;
        // Column 3 holds the translation. The shift is 0.3 percent of the distance: a d.y of 100
        // lowers the outline by 0.3.
        outline(1, 3) = static_cast<float>(static_cast<double>(p.y) - static_cast<double>(d.y) * 0.003);
        if (mLargeText) {
            outline.ScaleThis(1.01f, 1.0f, 1.0f);
            const double width = static_cast<double>(mTextMax.x) - static_cast<double>(mTextMin.x);
            // The shift grows with the text's measured width: a d.x of 10 and a width of 500 give
            // 10 * 0.003 * 0.5 = 0.015. It is written after the scaling, so the scaling cannot
            // alter it.
            outline(0, 3) = static_cast<float>(p.x - d.x * 0.003 * (width / 1000.0));
        } else {
            outline.ScaleThis(1.06f, 1.0f, 1.0f);
            outline(0, 3) = static_cast<float>(p.x - d.x * 0.001);
        }
        program->SetUniform("mtxModel", outline);
        program->SetInt("blur", 1);
        model->Draw();
        // The mesh pass below uses the same program and needs the unshifted matrix back.
        program->SetUniform("mtxModel", local);
    }
    // Set outside the branch because a uniform keeps its value in the program: another text's
    // outline pass would otherwise still be in force.
    program->SetInt("blur", 0);
    model->Draw();
    // Core profiles accept only both faces together.
    model->mPolygonMode = Model::Filled;
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

void TextRenderable::FromJson(const json& value) {
    // Comes first, so that the font's page chosen below replaces any picture the base has read.
    Renderable::FromJson(value);
    if (!value.is_object())
        return;
    std::string font;
    if (value.contains("Font") && ReadKey(value, "Font", font, kOwner)) {
        // One name gives both files: "data/Fonts/X" becomes "data/Fonts/X.font" and
        // "data/Fonts/X.png".
        mFont = GetResource<FontInfo>((font + ".font").c_str());
        mTexture = GetResource<Texture>((font + ".png").c_str());
        // A font that no file provides lacks its page too: one line says both.
        const bool fontMissing = mFont && !mFont->mData && mFont->mPath.mFullPath.empty();
        ReportUnknownResource(mFont, kOwner, "Font");
        if (!fontMissing)
            ReportUnknownResource(mTexture, kOwner, "Font");
        else if (mTexture)
            mTexture->mAbsenceReported = true;
    } else {
        mFont = GetResource<FontInfo>(kDefaultFont);
        mTexture = GetResource<Texture>(kDefaultFontPage);
    }
    // This key stands for the whole group: without it the other four are not looked at and keep
    // their values.
    if (value.contains("ofsetPosX")) {
        ReadKey(value, "ofsetPosX", mOffsetPos.x, kOwner);
        ReadKey(value, "ofsetPosY", mOffsetPos.y, kOwner);
        ReadKey(value, "ofsetScaX", mOffsetScale.x, kOwner);
        ReadKey(value, "ofsetScaY", mOffsetScale.y, kOwner);
        ReadKey(value, "autoCenter", mAutoCenter, kOwner);
    }
    // A null identifier counts as absent and leaves the present one.
    if (value.contains("Identifier") && !value["Identifier"].is_null())
        ReadKey(value, "Identifier", mIdentifier, kOwner);
    if (value.contains("large text"))
        ReadKey(value, "large text", mLargeText, kOwner);
}

void TextRenderable::ToJson(json& value) {
    Renderable::ToJson(value);
    value["Font"] = mFont ? FilePath(mFont->mName.c_str()).mFileName : std::string();
    value["Identifier"] = mIdentifier;
    // The key spellings must match those in FromJson, or saved values would not be found again.
    value["ofsetPosX"] = mOffsetPos.x;
    value["ofsetPosY"] = mOffsetPos.y;
    value["ofsetScaX"] = mOffsetScale.x;
    value["ofsetScaY"] = mOffsetScale.y;
    value["autoCenter"] = mAutoCenter;
    value["large text"] = mLargeText;
}

} // namespace ZEL
