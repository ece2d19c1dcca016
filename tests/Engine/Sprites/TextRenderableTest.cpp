// The text component: its glyphs drawn at the font's metrics and read back from the window,
// fitting to its parent, its outline, when its mesh is rebuilt, its place in the text table,
// and its JSON.
#include "SpriteKit.h"

namespace ZEL {
namespace {

using TestKit::CountLines;
using TestKit::Printed;

// A font of two solid glyphs on an all-white page: "A" a 10 by 20 box on the baseline, advance
// 15; "B" from (2, -5) to (8, 5), advance 10; A then B kerns -3.
class TextTest : public SpriteTest {
protected:
    void SetUp() override {
        SpriteTest::SetUp();
        // Without a started frame fixture there is no space to build on, and the files below are
        // not written either.
        if (!mStarted)
            return;
        // 4 by 4 texels of 4 bytes make 64. With each byte at 255 the page is opaque white, so the
        // colour read back from the window comes from the text's own colour.
        WritePicture("Block.png", 4, 4, Texels(64, 255));
        // The box pairs are the lower left and upper right corners, as in the mesh test. In
        // kernelTable the left glyph picks the row, so A then B is row 0, column 1.
        WriteDataFile("Block.font", R"({"FontSize": 20, "LineGap": 30, "FirstCharacterCode": 65,
            "LastCharacterCode": 66, "CharachterCount": 2, "Glyph": [
            {"CharacterCode": 65, "Bounding_box": {"X0": 0, "X1": 0, "Y0": 10, "Y1": 20},
             "Texture_coordinate": {"U0": 0, "V0": 0, "U1": 1, "V1": 1}, "Advance_width": 15},
            {"CharacterCode": 66, "Bounding_box": {"X0": 2, "X1": -5, "Y0": 8, "Y1": 5},
             "Texture_coordinate": {"U0": 0, "V0": 0, "U1": 1, "V1": 1}, "Advance_width": 10}],
            "kernelTable": [[0, -3], [0, 0]]})");
    }

    // A text on a top-level object at the place and scale, started (so not auto-centred).
    TextRenderable* AddPlacedText(const std::u16string& text, const ZEVec3& position, const ZEVec2& scale) {
        GameObject* object = AddObject(mSpace, "Text", position, scale);
        auto* drawn = object->AddComp<TextRenderable>();
        // Font and texture are set before Initialize, which would otherwise give the text the
        // default font.
        drawn->mFont = GetResource<FontInfo>("Block.font");
        drawn->mTexture = GetResource<Texture>("Block.png");
        object->Initialize();
        // The text comes after Initialize, since that leaves the mesh empty. Start then finds no
        // parent transform and switches auto-centring off, so the place and scale given here stay.
        drawn->SetText(text, false);
        object->Start();
        return drawn;
    }

    // A parent object of the scale at the place, and a text child of the Block font.
    TextRenderable* AddFittedText(const std::u16string& text, const ZEVec3& position, const ZEVec2& scale,
                                  const ZEVec2& offsetPos, const ZEVec2& offsetScale) {
        GameObject* parent = AddObject(mSpace, "Panel", position, scale);
        parent->Initialize();
        TextRenderable* drawn = AddText(parent, "Block");
        // Offsets and text are in place before the update and the start, so the fit the tests look
        // at is made with them and with the parent's place and scale.
        drawn->mOffsetPos = offsetPos;
        drawn->mOffsetScale = offsetScale;
        drawn->SetText(text, false);
        mSpace->Update();
        parent->Start();
        return drawn;
    }

    // Reaches through mModel, which Shutdown sets to null, so it must not be called on a text that
    // has been shut down. It returns the live mesh, not a copy.
    static const std::vector<Vertex>& Mesh(const TextRenderable* text) { return text->mModel->mData->mVertices; }
};

const Rgba kOrange = {255, 128, 0, 255};
const Rgba kWhiteInk = {255, 255, 255, 255};

TEST_F(TextTest, TextDrawsItsGlyphsAtTheFontsMetricsInItsColour) {
    // At scale 2 from (-50, -20): A covers x -50 to -30 and y -20 to 20; B's pen is at
    // 2 * (15 - 3), so B covers x -22 to -10 and y -30 to -10.
    TextRenderable* text = AddPlacedText(u"AB", {-50, -20, 0}, {2, 2});
    // The colour is set after the text was built, and the frame must show it without another
    // SetText.
    text->mModColor = ZEVec4(1.0f, 0.5f, 0.0f, 1.0f);
    UpdatedFrame();
    struct Probe {
        float x, y;
        bool ink;
    };
    // The inked points lie a few pixels inside the edges, the clear ones just outside. (-28, 0)
    // falls in the gap between A's right edge at -30 and B's left edge at -22, so it fails if the
    // kerning is wrong by much; (-20, -5) is above B's top at -10.
    const Probe probes[] = {{-48, 18, true},  {-32, -18, true},  {-40, 0, true},   {-20, -20, true},
                            {-12, -12, true}, {-28, 0, false},   {-52, 0, false},  {-40, 22, false},
                            {-20, -5, false}, {-20, -32, false}, {-8, -20, false}};
    for (const Probe& p : probes)
        EXPECT_TRUE(Near(At(p.x, p.y), p.ink ? kOrange : kClear)) << p.x << ", " << p.y << ": " << Show(At(p.x, p.y));
}

TEST_F(TextTest, AutoCentredTextFillsItsParentLessTheOffsetScale) {
    // A mesh from the origin, fitted to 120 by 60 and put at the parent's centre less half that,
    // covers the parent exactly.
    AddFittedText(u"A", {40, -30, 0}, {120, 60}, {-60, -30}, {0, 0});
    UpdatedFrame();
    for (ZEVec2 inside : {ZEVec2(-17, -57), ZEVec2(97, -3), ZEVec2(40, -30), ZEVec2(-17, -3)})
        EXPECT_TRUE(Near(At(inside.x, inside.y), kWhiteInk)) << inside.x << ", " << inside.y;
    for (ZEVec2 outside : {ZEVec2(-24, -30), ZEVec2(104, -30), ZEVec2(40, 4), ZEVec2(40, -64)})
        EXPECT_TRUE(Near(At(outside.x, outside.y), kClear)) << outside.x << ", " << outside.y;
}

TEST_F(TextTest, AutoCentringScalesByTheMeshExtentAndPlacesAtTheParentPlusTheOffset) {
    TextRenderable* text = AddFittedText(u"AB", {40, -30, 2}, {120, 60}, {5, -5}, {20, 10});
    // The mesh spans (0, -5) to (20, 20): (120 - 20) / 20 and (60 - 10) / 25.
    EXPECT_FLOAT_EQ(text->mTextMin.x, 0.0f);
    EXPECT_FLOAT_EQ(text->mTextMin.y, -5.0f);
    // B sets the right edge: its pen at 15 - 3 = 12 plus 8 is 20. B also sets the lower edge at
    // -5, while A sets the upper one at 20.
    EXPECT_FLOAT_EQ(text->mTextMax.x, 20.0f);
    EXPECT_FLOAT_EQ(text->mTextMax.y, 20.0f);
    const Transform& local = text->mTransform->mLocal;
    EXPECT_FLOAT_EQ(local.mScale.x, 5.0f);
    EXPECT_FLOAT_EQ(local.mScale.y, 2.0f);
    // The text's local position is the parent's place plus the offset, 40 + 5 and -30 - 5. The
    // mesh's minimum of -5 is not taken off, so it is the pen's origin that lands there, not the
    // lower left corner of the ink.
    EXPECT_FLOAT_EQ(local.mPosition.x, 45.0f);
    EXPECT_FLOAT_EQ(local.mPosition.y, -35.0f);
    // The offset has no depth; z is the parent's.
    EXPECT_FLOAT_EQ(local.mPosition.z, 2.0f);
    EXPECT_TRUE(text->mAutoCenter);
}

TEST_F(TextTest, EmptyAutoCentredTextGetsAScaleOfZero) {
    TextRenderable* text = AddFittedText(u"", {0, 0, 0}, {120, 60}, {0, 0}, {0, 0});
    // A mesh without vertices has no extent to divide by. The exact comparison also fails on an
    // infinite or undefined scale.
    EXPECT_EQ(text->mTransform->mLocal.mScale.x, 0.0f);
    EXPECT_EQ(text->mTransform->mLocal.mScale.y, 0.0f);
}

TEST_F(TextTest, TextWithoutAParentTransformSwitchesAutoCentringOffAtStart) {
    TextRenderable* text = AddPlacedText(u"AB", {7, 8, 0}, {2, 3});
    EXPECT_FALSE(text->mAutoCenter);
    EXPECT_FLOAT_EQ(text->mTransform->mLocal.mScale.x, 2.0f);
    EXPECT_FLOAT_EQ(text->mTransform->mLocal.mPosition.x, 7.0f);
}

TEST_F(TextTest, BlurEdgeOfASmallTextDrawsItsOutlineWiderThanTheGlyphs) {
    // "A" at scale 10 is 100 wide; a small text's outline 6 in a hundred wider, to the right.
    TextRenderable* text = AddPlacedText(u"A", {-50, -100, 0}, {10, 10});
    // A is 10 wide, so at scale 10 it ends at x = 50. The outline reaches 56, and the probe at 53
    // lies between the two: clear without the outline, inked with it.
    text->mLargeText = false;
    UpdatedFrame();
    EXPECT_TRUE(Near(At(53, 0), kClear)) << Show(At(53, 0));
    text->mBlurEdge = true;
    UpdatedFrame();
    EXPECT_TRUE(Near(At(53, 0), kWhiteInk)) << Show(At(53, 0));
    EXPECT_TRUE(Near(At(0, 0), kWhiteInk)) << Show(At(0, 0));
}

TEST_F(TextTest, SameTextIsNotRebuiltUnlessForcedOrInitializedAgain) {
    TextRenderable* text = AddPlacedText(u"AB", {0, 0, 0}, {1, 1});
    ASSERT_EQ(Mesh(text).size(), 12u);
    FontInfo* font = text->mFont->mData;
    // Changing A's advance in the loaded font makes a rebuild visible: B's pen moves from 15 - 3 =
    // 12 to 40 - 3 = 37, and its first corner, vertex 6, is 2 further right.
    font->mGlyphs[0].mAdvance = 40.0f;

    text->SetText(u"AB", false);
    EXPECT_FLOAT_EQ(Mesh(text)[6].mPosition[0], 12 + 2) << "unchanged text, not forced";
    text->SetText(u"AB", true);
    EXPECT_FLOAT_EQ(Mesh(text)[6].mPosition[0], 37 + 2) << "forced";
    text->SetText(u"BA", false);
    EXPECT_EQ(text->mText, u"BA");

    // Initialize empties the mesh while the wanted text is the one set last. If SetText still
    // compared with that one, the text would stay blank until it changed.
    text->Shutdown();
    text->Initialize();
    EXPECT_TRUE(Mesh(text).empty());
    text->SetText(u"BA", false);
    EXPECT_EQ(Mesh(text).size(), 12u) << "after Initialize the same text is built again";
}

TEST_F(TextTest, TextIsInItsSpacesTextTableUntilShutdownWhichDropsItsMesh) {
    TextRenderable* text = AddPlacedText(u"AB", {0, 0, 0}, {1, 1});
    // Held by reference, so the second count below sees what Shutdown did to the table.
    const std::vector<TextRenderable*>& table = mGraphics->mTextRenderables[mSpace];
    EXPECT_EQ(std::count(table.begin(), table.end(), text), 1);
    // The text must not stand in the table of plain renderables as well as in its own.
    EXPECT_TRUE(mGraphics->mRenderables[mSpace].empty());
    ASSERT_NE(text->mShaderProgram, nullptr);
    EXPECT_EQ(text->mShaderProgram->mName, "text.shader");

    text->Shutdown();
    EXPECT_EQ(std::count(table.begin(), table.end(), text), 0);
    EXPECT_EQ(text->mModel, nullptr);
    // After Shutdown there is no mesh to build into, so the call is ignored and even mText keeps
    // its old value.
    text->SetText(u"BA", false);
    EXPECT_EQ(text->mText, u"AB");
    // A second Shutdown and a frame afterwards must both cope with the null model.
    text->Shutdown();
    UpdatedFrame();
}

TEST_F(TextTest, TextWithoutAFontOfItsOwnTakesTheDefaultFont) {
    TextRenderable* text = AddText(mSpace, nullptr);
    ASSERT_NE(text->mFont, nullptr);
    EXPECT_EQ(text->mFont->mName, "HennyPenny-Regular.font");
    ASSERT_NE(text->mTexture, nullptr);
    EXPECT_EQ(text->mTexture->mName, "HennyPenny-Regular.png");
    // Two glyphs of six vertices show that the default font was really loaded, not just named.
    text->SetText(u"Hi", false);
    EXPECT_EQ(Mesh(text).size(), 12u);
}

// Holds the full set of keys, spelled as the component reads and writes them, because the round
// trip compares whole objects. autoCenter and "large text" are false here since a new text has
// both true, so a value that was not read would show.
const char* const kTextJson = R"({
    "AtlasResource": {"Atlas": "", "Region": ""},
    "Font": "HennyPenny-Regular",
    "Identifier": "MENU_PLAY",
    "ModColor": {"a": 1.0, "b": 0.0, "g": 0.5, "r": 1.0},
    "ModelResource": "",
    "OutLineColor": {"a": 1.0, "b": 1.0, "g": 1.0, "r": 1.0},
    "Repeat Texture": false,
    "ShaderProgramResource": "text.shader",
    "TextureResource": "HennyPenny-Regular.png",
    "autoCenter": false,
    "large text": false,
    "mTilemapBackground": false,
    "ofsetPosX": 1.5,
    "ofsetPosY": -2.0,
    "ofsetScaX": 10.0,
    "ofsetScaY": 4.0
})";

TEST_F(TextTest, TextJsonIsWrittenBackWithTheKeysItWasReadFrom) {
    const json given = json::parse(kTextJson);
    std::string printed;
    TextRenderable* text = nullptr;
    printed = Printed([&] {
        // FromJson runs before Initialize, the order AddDrawn keeps, so the comparison below also
        // catches an Initialize that alters what was read.
        text = AddDrawn<TextRenderable>({0, 0, 0}, {1, 1}, 0.0f, [&](TextRenderable& t) { t.FromJson(given); });
    });
    EXPECT_EQ(printed, "");
    EXPECT_EQ(text->mIdentifier, "MENU_PLAY");
    EXPECT_FALSE(text->mAutoCenter);
    EXPECT_FLOAT_EQ(text->mOffsetScale.x, 10.0f);
    json written;
    text->ToJson(written);
    EXPECT_EQ(written, given) << written.dump(4);
}

TEST_F(TextTest, FontReadAsAPathIsWrittenAsItsBareName) {
    json given = json::parse(kTextJson);
    // The folder is accepted on reading, and the font is found with its data, but only the bare
    // name is written back.
    given["Font"] = "data/Fonts/HennyPenny-Regular";
    TextRenderable text;
    text.FromJson(given);
    ASSERT_NE(text.mFont, nullptr);
    EXPECT_NE(text.mFont->mData, nullptr);
    json written;
    text.ToJson(written);
    EXPECT_EQ(written["Font"], "HennyPenny-Regular");
}

TEST_F(TextTest, OptionalTextKeysLeaveWhatTheyDoNotName) {
    json given = json::parse(kTextJson);
    // autoCenter is removed together with the four offsets here and nothing may be printed. The
    // next test removes it alone and expects a line about it.
    for (const char* key : {"ofsetPosX", "ofsetPosY", "ofsetScaX", "ofsetScaY", "autoCenter", "large text", "Font"})
        given.erase(key);
    // A null identifier counts as not given, so the earlier value stays.
    given["Identifier"] = nullptr;
    TextRenderable text;
    text.mIdentifier = "KEPT";
    text.mOffsetPos = ZEVec2(3, 4);
    EXPECT_EQ(Printed([&] { text.FromJson(given); }), "");
    EXPECT_EQ(text.mIdentifier, "KEPT");
    EXPECT_FLOAT_EQ(text.mOffsetPos.x, 3.0f);
    EXPECT_TRUE(text.mAutoCenter);
    EXPECT_TRUE(text.mLargeText);
    ASSERT_NE(text.mFont, nullptr);
    // A missing "Font" key leads to the default font rather than to none.
    EXPECT_EQ(text.mFont->mName, "HennyPenny-Regular.font");
}

TEST_F(TextTest, BadTextKeyGivesOneLineNamingFileAndKey) {
    struct BadCase {
        const char* key;
        std::function<void(json&)> spoil;
    };
    const BadCase cases[] = {
        {"autoCenter", [](json& j) { j.erase("autoCenter"); }},
        {"ofsetScaY", [](json& j) { j["ofsetScaY"] = "wide"; }},
        {"Identifier", [](json& j) { j["Identifier"] = 7; }},
        {"large text", [](json& j) { j["large text"] = 1; }},
        {"Font", [](json& j) { j["Font"] = "Nowhere"; }},
    };
    for (const BadCase& c : cases) {
        // Parsed anew for each case, so each has one fault and the single line printed must be
        // about that one.
        json given = json::parse(kTextJson);
        c.spoil(given);
        TextRenderable text;
        const std::string printed = Printed([&] {
            // Names the file that messages refer to; no such file is written here. It lasts until
            // the end of the lambda, so it covers just this one read.
            JsonFileScope scope("./data/jsons/Spoilt.json");
            text.FromJson(given);
        });
        EXPECT_EQ(CountLines(printed), 1) << c.key << ":\n" << printed;
        EXPECT_NE(printed.find("./data/jsons/Spoilt.json"), std::string::npos) << printed;
        EXPECT_NE(printed.find(c.key), std::string::npos) << printed;
    }
}

TEST_F(TextTest, TextWhoseFontNoFileProvidesStaysEmptyWithoutABox) {
    json given = json::parse(kTextJson);
    given["Font"] = "Nowhere";
    TextRenderable* text = nullptr;
    // What is printed while the missing font is looked up is dropped here. The second capture
    // below must stay empty, so that a text without a font does not complain again at SetText or
    // in each frame.
    Printed([&] {
        text = AddDrawn<TextRenderable>({0, 0, 0}, {1, 1}, 0.0f, [&](TextRenderable& t) { t.FromJson(given); });
    });
    const std::string printed = Printed([&] {
        text->SetText(u"AB", false);
        UpdatedFrame();
        UpdatedFrame();
    });
    // The text still has a model, only without vertices; a null model would crash this read.
    EXPECT_TRUE(Mesh(text).empty());
    EXPECT_TRUE(mBoxes.mBoxes.empty());
    EXPECT_EQ(printed, "");
}

} // namespace
} // namespace ZEL
