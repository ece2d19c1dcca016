// The sprite's JSON both ways, the resources it takes by default, the table and program its
// flags choose, and the lines bad data gives.
#include "SpriteKit.h"

namespace ZEL {
namespace {

using TestKit::CountLines;
using TestKit::Printed;

using RenderableJsonTest = SpriteTest;

// These colour components are binary fractions, so a float holds them exactly and the round trip
// can compare with ==; 0.1 would come back as about 0.100000001. The components of ModColor all
// differ, so swapped ones show too. Later tests change copies of this text and count on r being
// 0.5 and "Repeat Texture" being true.
const char* const kTextureSprite = R"({
    "AtlasResource": {"Atlas": "", "Region": ""},
    "ModColor": {"a": 0.75, "b": 1.0, "g": 0.25, "r": 0.5},
    "ModelResource": "Quad.model",
    "OutLineColor": {"a": 1.0, "b": 0.0, "g": 0.5, "r": 1.0},
    "Repeat Texture": true,
    "ShaderProgramResource": "TextureMap.shader",
    "TextureResource": "Default.png",
    "mTilemapBackground": false
})";

// The counterpart of the text above: both flags are turned round, and an atlas with a region
// stands where the texture was. "TextureResource" is empty because a sprite with a named atlas
// writes no texture.
const char* const kAtlasSprite = R"({
    "AtlasResource": {"Atlas": "common_assets.atlas", "Region": "Fase1"},
    "ModColor": {"a": 1.0, "b": 1.0, "g": 1.0, "r": 1.0},
    "ModelResource": "Quad.model",
    "OutLineColor": {"a": 0.5, "b": 0.25, "g": 0.125, "r": 0.0},
    "Repeat Texture": false,
    "ShaderProgramResource": "TilemapBackgroundObject.shader",
    "TextureResource": "",
    "mTilemapBackground": true
})";

TEST_F(RenderableJsonTest, JsonIsWrittenBackWithTheKeysItWasReadFrom) {
    for (const char* text : {kTextureSprite, kAtlasSprite}) {
        const json given = json::parse(text);
        Renderable sprite;
        const std::string printed = Printed([&] { sprite.FromJson(given); });
        EXPECT_EQ(printed, "") << text;
        json written;
        sprite.ToJson(written);
        // Comparing whole objects catches a key that is missing or added as well as a wrong value;
        // the order of the keys does not count.
        EXPECT_EQ(written, given) << written.dump(4);
    }
}

TEST_F(RenderableJsonTest, NamedAtlasLeavesTheTextureOutAndInitializeAddsNoDefaultPicture) {
    json given = json::parse(kAtlasSprite);
    // Both an atlas and a texture are named now, and the atlas must win: the texture stays null
    // through reading and initialisation and is written back as an empty name.
    given["TextureResource"] = "Default.png";
    Renderable* sprite = AddDrawn<Renderable>({0, 0, 0}, {1, 1}, 0.0f, [&](Renderable& r) { r.FromJson(given); });
    EXPECT_EQ(sprite->mTexture, nullptr);
    ASSERT_NE(sprite->mAtlas, nullptr);
    EXPECT_EQ(sprite->mAtlas->mName, "common_assets.atlas");
    EXPECT_EQ(sprite->mRegion, "Fase1");
    json written;
    sprite->ToJson(written);
    EXPECT_EQ(written["TextureResource"], "");
}

TEST_F(RenderableJsonTest, NeitherTextureNorAtlasGivesTheDefaultPictureModelAndProgram) {
    const json given = {{"AtlasResource", {{"Atlas", ""}, {"Region", ""}}},
                        {"ModelResource", ""},
                        {"ShaderProgramResource", ""},
                        {"TextureResource", ""}};
    // The checks inside the callback see the sprite right after reading, when the empty names have
    // left texture and model null. The defaults expected below therefore come from the rest of
    // AddDrawn, not from FromJson.
    Renderable* sprite = AddDrawn<Renderable>({0, 0, 0}, {1, 1}, 0.0f, [&](Renderable& r) {
        r.FromJson(given);
        EXPECT_EQ(r.mTexture, nullptr);
        EXPECT_EQ(r.mModel, nullptr);
    });
    ASSERT_NE(sprite->mTexture, nullptr);
    EXPECT_EQ(sprite->mTexture->mName, "Default.png");
    EXPECT_EQ(sprite->mAtlas, nullptr);
    ASSERT_NE(sprite->mModel, nullptr);
    EXPECT_EQ(sprite->mModel->mName, "Quad.model");
    ASSERT_NE(sprite->mShaderProgram, nullptr);
    EXPECT_EQ(sprite->mShaderProgram->mName, "TextureMap.shader");
}

TEST_F(RenderableJsonTest, FlagsChooseTheTableAndTheProgramNamedInJsonIsReplaced) {
    struct TableCase {
        bool background;
        bool repeat;
        const char* program;
        // A pointer to a member of Graphics, so that a row can name the table its sprite belongs
        // in.
        std::unordered_map<Space*, std::vector<Renderable*>> Graphics::*table;
    };
    const TableCase cases[] = {
        {false, false, "TextureMap.shader", &Graphics::mRenderables},
        {true, false, "TilemapBackgroundObject.shader", &Graphics::mBackgroundRenderables},
        {false, true, "TextureMap.shader", &Graphics::mAlphaRenderables},
    };
    for (const TableCase& c : cases) {
        json given = json::parse(kTextureSprite);
        // No row expects this program, so finding the row's own one shows that the flags decided
        // and the name in the JSON did not.
        given["ShaderProgramResource"] = "WhiteRender.shader";
        given["mTilemapBackground"] = c.background;
        given["Repeat Texture"] = c.repeat;
        Renderable* sprite = AddDrawn<Renderable>({0, 0, 0}, {1, 1}, 0.0f, [&](Renderable& r) { r.FromJson(given); });
        EXPECT_EQ(sprite->mShaderProgram->mName, c.program);
        // Sprites of the earlier rows stay in the same space, so the list is searched for this
        // very pointer and its length is not checked.
        const std::vector<Renderable*>& listed = (mGraphics->*c.table)[mSpace];
        EXPECT_NE(std::find(listed.begin(), listed.end(), sprite), listed.end()) << c.program;
        json written;
        sprite->ToJson(written);
        EXPECT_EQ(written["Repeat Texture"], c.repeat);
        EXPECT_EQ(written["mTilemapBackground"], c.background);
    }
}

TEST_F(RenderableJsonTest, BadKeyGivesOneLineNamingFileAndKeyAndTheRestIsRead) {
    struct BadCase {
        // Text the printed line must contain. The row for the missing alpha puts quotes around its
        // letter because a bare a would already match the file path.
        const char* key;
        std::function<void(json&)> spoil;
    };
    const BadCase cases[] = {
        {"ModelResource", [](json& j) { j.erase("ModelResource"); }},
        {"ShaderProgramResource", [](json& j) { j["ShaderProgramResource"] = 3; }},
        {"\"a\"", [](json& j) { j["ModColor"].erase("a"); }},
        {"OutLineColor", [](json& j) { j["OutLineColor"] = "white"; }},
        {"Repeat Texture", [](json& j) { j["Repeat Texture"] = "yes"; }},
        {"AtlasResource", [](json& j) { j.erase("AtlasResource"); }},
        {"Region", [](json& j) { j["AtlasResource"].erase("Region"); }},
        {"TextureResource", [](json& j) { j.erase("TextureResource"); }},
        {"TextureResource", [](json& j) { j["TextureResource"] = "Nowhere.png"; }},
        {"Atlas", [](json& j) { j["AtlasResource"]["Atlas"] = "Nowhere.atlas"; }},
    };
    for (const BadCase& c : cases) {
        // Parsed afresh for each row, so the damage of one row never reaches the next.
        json given = json::parse(kTextureSprite);
        c.spoil(given);
        Renderable sprite;
        const std::string printed = Printed([&] {
            JsonFileScope scope("./data/jsons/Spoilt.json");
            sprite.FromJson(given);
        });
        EXPECT_EQ(CountLines(printed), 1) << c.key << ":\n" << printed;
        EXPECT_NE(printed.find("./data/jsons/Spoilt.json"), std::string::npos) << printed;
        EXPECT_NE(printed.find(c.key), std::string::npos) << printed;
        // The keys after the spoilt one are still read.
        EXPECT_EQ(sprite.mModColor.x, 0.5f) << c.key;
        // The base text sets "Repeat Texture" to true, so a true mAlphaRender shows that the flag
        // was read; the row that spoils this key is excused. The std::string makes == compare
        // characters instead of pointers.
        EXPECT_TRUE(sprite.mAlphaRender || c.key == std::string("Repeat Texture")) << c.key;
    }
}

TEST_F(RenderableJsonTest, PictureThatNoFileProvidesIsReportedWhereItIsReadAndNotAgainWhenDrawn) {
    json given = json::parse(kTextureSprite);
    given["TextureResource"] = "Nowhere.png";
    const std::string printed = Printed([&] {
        JsonFileScope scope("./data/jsons/Spoilt.json");
        AddDrawn<Renderable>({0, 0, 0}, {100, 100}, 0.0f, [&](Renderable& r) { r.FromJson(given); });
    });
    EXPECT_EQ(CountLines(printed), 1) << printed;
    EXPECT_EQ(Printed([&] { UpdatedFrame(); UpdatedFrame(); }), "");
    // The centre lies under the 100 unit sprite, so the clear colour there shows that no default
    // picture stands in for the missing one.
    EXPECT_TRUE(Near(At(0, 0), kClear)) << Show(At(0, 0));
}

} // namespace
} // namespace ZEL
