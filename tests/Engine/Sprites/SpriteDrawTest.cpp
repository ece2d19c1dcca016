// Sprites drawn through whole frames and read back from the window: the picture's place, size,
// turn and tint, the outline, atlas regions, and what a sprite without its picture or its
// transform does.
#include "SpriteKit.h"

#include <cmath>

namespace ZEL {
namespace {

using TestKit::CountLines;
using TestKit::Printed;

const Rgba kRedTexel = {255, 0, 0, 255};
const Rgba kGreenTexel = {0, 255, 0, 255};
const Rgba kBlueTexel = {0, 0, 255, 255};
const Rgba kWhiteTexel = {255, 255, 255, 255};
const Rgba kYellowTexel = {255, 255, 0, 255};

// Two by two texels: red top left, green top right, blue bottom left, white bottom right.
const Texels kQuadrants = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};

TEST_F(SpriteTest, SpriteShowsItsPictureAtItsPlaceSizeAndTurn) {
    WritePicture("Quadrants.png", 2, 2, kQuadrants);
    struct Probe {
        float x, y;
        Rgba colour;
    };
    struct PlaceCase {
        const char* label;
        ZEVec3 position;
        ZEVec2 size;
        float rotation;
        std::vector<Probe> probes;
    };
    // Half of pi: rotations are in radians, and a positive one turns counter-clockwise.
    const float kQuarterTurn = 1.5707964f;
    // The colour probes sit in the middle of a texel, the clear ones four units outside each edge.
    // Upright, 80 by 60 around (-40, 20) spans x -80 to 0 and y -10 to 50, hence -84, 4, 54 and
    // -14. Turned, the probe (20, -30) is (-10, -20) from the centre; turning that back gives
    // (-20, 10), which is in the red top-left texel.
    const PlaceCase cases[] = {
        {"upright",
         {-40, 20, 0},
         {80, 60},
         0.0f,
         {{-60, 35, kRedTexel}, {-20, 35, kGreenTexel}, {-60, 5, kBlueTexel}, {-20, 5, kWhiteTexel},
          {-84, 20, kClear}, {4, 20, kClear}, {-40, 54, kClear}, {-40, -14, kClear}}},
        // A quarter turn counter-clockwise takes the top-left texel to the bottom left, and the
        // sprite stands 40 wide and 80 high.
        {"quarter turn",
         {30, -10, 0},
         {80, 40},
         kQuarterTurn,
         {{20, -30, kRedTexel}, {20, 10, kGreenTexel}, {40, 10, kWhiteTexel}, {40, -30, kBlueTexel},
          {6, -10, kClear}, {54, -10, kClear}, {30, 34, kClear}, {30, -54, kClear}}},
    };
    for (const PlaceCase& c : cases) {
        // Each row gets a new space and camera, so that the sprite of the row before is not in the
        // picture.
        mScene->RemoveSpaces();
        mSpace = AddSpace("Main", 10);
        AddCamera(mSpace);
        AddPicture("Quadrants.png", c.position, c.size, c.rotation);
        UpdatedFrame();
        for (const Probe& p : c.probes)
            EXPECT_TRUE(Near(At(p.x, p.y), p.colour)) << c.label << " at " << p.x << ", " << p.y << ": " << Show(At(p.x, p.y));
    }
}

TEST_F(SpriteTest, ModulationColourTintsEveryTexel) {
    WritePicture("Quadrants.png", 2, 2, kQuadrants);
    Renderable* sprite = AddPicture("Quadrants.png", {0, 0, 0}, {100, 100});
    sprite->mModColor = ZEVec4(1.0f, 0.5f, 0.25f, 1.0f);
    UpdatedFrame();
    // Texel times tint, channel by channel: the white texel gives 255, 127.5 and 63.75, seen as
    // 255, 128 and 64. The red texel keeps its 255 because the red factor is 1, and the green one
    // is halved to 128.
    EXPECT_TRUE(Near(At(25, -25), {255, 128, 64, 255})) << Show(At(25, -25));
    EXPECT_TRUE(Near(At(-25, 25), {255, 0, 0, 255})) << Show(At(-25, 25));
    EXPECT_TRUE(Near(At(25, 25), {0, 128, 0, 255})) << Show(At(25, 25));
}

TEST_F(SpriteTest, BlurEdgeDrawsTheOutlineColourAroundTheSpriteAtItsExtraSize) {
    WritePicture("Red.png", 1, 1, {255, 0, 0, 255});
    Renderable* sprite = AddPicture("Red.png", {0, 0, 0}, {100, 100});
    sprite->mBlurEdge = true;
    sprite->mOutlineColor = ZEVec4(0.0f, 1.0f, 0.0f, 1.0f);
    // Added to the 1.05 the outline has without it, as the next test shows, this makes 1.5: the
    // outline is 150 units wide and reaches 75 from the centre, while the sprite ends at 50.
    sprite->mBlurExtraSize = 0.45f;
    UpdatedFrame();
    // The outline is 1.5 times the sprite: 25 units of rim on every side; the glow of the
    // outline then spreads a little beyond it.
    for (ZEVec2 rim : {ZEVec2(60, 0), ZEVec2(-60, 0), ZEVec2(0, 60), ZEVec2(0, -60), ZEVec2(70, 70)}) {
        const Rgba c = At(rim.x, rim.y);
        // Bounds instead of Near, since the glow may soften the pure green of the rim. The point
        // (70, 70) probes a corner, still within the 75 units.
        EXPECT_TRUE(c[1] > 200 && c[0] < 40 && c[2] < 40) << rim.x << ", " << rim.y << ": " << Show(c);
    }
    EXPECT_TRUE(Near(At(0, 0), kRedTexel)) << Show(At(0, 0));
    EXPECT_TRUE(Near(At(45, 45), kRedTexel)) << Show(At(45, 45));
    // This point is 65 units beyond the outline's edge, where the glow must have died away; the
    // tolerance of 8 allows for a faint rest of it.
    EXPECT_TRUE(Near(At(140, 0), kClear, 8)) << Show(At(140, 0));

    // Switched off on the same sprite, which shows that the flag is looked at when drawing and
    // that no outline lingers from the frame before.
    sprite->mBlurEdge = false;
    UpdatedFrame();
    EXPECT_TRUE(Near(At(60, 0), kClear)) << "without the flag: " << Show(At(60, 0));
}

TEST_F(SpriteTest, OutlineIsDrawnOneAndFiveHundredthsTheSpriteWithoutExtraSize) {
    WritePicture("Red.png", 1, 1, {255, 0, 0, 255});
    // The size of 200 makes the thin rim wide enough to probe: the outline's 210 units reach 105
    // from the centre, so 102 lies on the rim and 98 on the sprite. At 100 units the rim would be
    // 2.5 wide.
    Renderable* sprite = AddPicture("Red.png", {0, 0, 0}, {200, 200});
    sprite->mBlurEdge = true;
    sprite->mOutlineColor = ZEVec4(0.0f, 1.0f, 0.0f, 1.0f);
    UpdatedFrame();
    // 200 times 1.05: five units of rim beyond the sprite's edge at 100.
    const Rgba rim = At(102, 0);
    EXPECT_TRUE(rim[1] > 200 && rim[0] < 40) << Show(rim);
    EXPECT_TRUE(Near(At(98, 0), kRedTexel)) << Show(At(98, 0));
}

TEST_F(SpriteTest, AtlasRegionDrawsOnlyThatRegionOfThePicture) {
    // Four by two texels: region "Quad" is the left two columns (red, green over blue, white),
    // region "Yellow" the right two.
    WritePicture("Sheet.png", 4, 2,
                 {255, 0, 0, 255, 0, 255, 0, 255, 255, 255, 0, 255, 255, 255, 0, 255,
                  0, 0, 255, 255, 255, 255, 255, 255, 255, 255, 0, 255, 255, 255, 0, 255});
    // Frames are given in texels from the top left of the picture. A region is asked for by its
    // filename without the extension, so "Quad.png" answers to "Quad". The two regions touch at
    // column 2 with no padding between them.
    WriteDataFile("Sheet.atlas", R"({"frames": [
        {"filename": "Quad.png", "frame": {"x": 0, "y": 0, "w": 2, "h": 2}, "rotated": false, "trimmed": false,
         "spriteSourceSize": {"x": 0, "y": 0, "w": 2, "h": 2}, "sourceSize": {"w": 2, "h": 2}, "pivot": {"x": 0.5, "y": 0.5}},
        {"filename": "Yellow.png", "frame": {"x": 2, "y": 0, "w": 2, "h": 2}, "rotated": false, "trimmed": false,
         "spriteSourceSize": {"x": 0, "y": 0, "w": 2, "h": 2}, "sourceSize": {"w": 2, "h": 2}, "pivot": {"x": 0.5, "y": 0.5}}],
        "meta": {"image": "Sheet.png"}})");
    struct RegionCase {
        const char* region;
        Rgba topLeft, topRight, bottomLeft, bottomRight;
    };
    const RegionCase cases[] = {
        {"Quad", kRedTexel, kGreenTexel, kBlueTexel, kWhiteTexel},
        {"Yellow", kYellowTexel, kYellowTexel, kYellowTexel, kYellowTexel},
    };
    for (const RegionCase& c : cases) {
        mScene->RemoveSpaces();
        mSpace = AddSpace("Main", 10);
        AddCamera(mSpace);
        AddRegion("Sheet.atlas", c.region, {0, 0, 0}, {80, 80});
        UpdatedFrame();
        // Probes near the sprite's corners, where a neighbouring region would show first.
        EXPECT_TRUE(Near(At(-38, 38), c.topLeft)) << c.region << " " << Show(At(-38, 38));
        // With 80 units for two texels, a texel is 40 wide and x 38 lies a twentieth of a texel
        // from the region's edge. Yellow bleeding in from the neighbouring region would spoil the
        // green expected here.
        EXPECT_TRUE(Near(At(38, 38), c.topRight)) << c.region << " " << Show(At(38, 38));
        EXPECT_TRUE(Near(At(-38, -38), c.bottomLeft)) << c.region << " " << Show(At(-38, -38));
        EXPECT_TRUE(Near(At(38, -38), c.bottomRight)) << c.region << " " << Show(At(38, -38));
        EXPECT_TRUE(Near(At(42, 0), kClear)) << c.region << " " << Show(At(42, 0));
    }
}

TEST_F(SpriteTest, SpriteWithoutItsPictureDrawsNothingAndIsReportedOnce) {
    WritePicture("Red.png", 1, 1, {255, 0, 0, 255});
    WriteDataFile("Broken.png", "not a picture");
    // The picture of this atlas is there, so asking it for "Blue" can fail on the region alone.
    // The next atlas has its region but names a picture that is not written.
    WriteDataFile("Lone.atlas", R"({"frames": [{"filename": "Red.png", "frame": {"x": 0, "y": 0, "w": 1, "h": 1},
        "rotated": false, "trimmed": false, "spriteSourceSize": {"x": 0, "y": 0, "w": 1, "h": 1},
        "sourceSize": {"w": 1, "h": 1}, "pivot": {"x": 0.5, "y": 0.5}}], "meta": {"image": "Red.png"}})");
    WriteDataFile("Pictureless.atlas", R"({"frames": [{"filename": "Red.png", "frame": {"x": 0, "y": 0, "w": 1, "h": 1},
        "rotated": false, "trimmed": false, "spriteSourceSize": {"x": 0, "y": 0, "w": 1, "h": 1},
        "sourceSize": {"w": 1, "h": 1}, "pivot": {"x": 0.5, "y": 0.5}}], "meta": {"image": "Gone.png"}})");
    struct MissingCase {
        const char* label;
        std::function<void(Renderable&)> fill;
        const char* named;
    };
    const MissingCase cases[] = {
        {"unregistered texture", [](Renderable& r) { r.mTexture = GetResource<Texture>("Nowhere.png"); }, "Nowhere.png"},
        {"undecodable texture", [](Renderable& r) { r.mTexture = GetResource<Texture>("Broken.png"); }, "Broken.png"},
        {"unregistered atlas", [](Renderable& r) { r.mAtlas = GetResource<TextureAtlas>("Nowhere.atlas"); r.mRegion = "Red"; },
         "Nowhere.atlas"},
        {"unknown region", [](Renderable& r) { r.mAtlas = GetResource<TextureAtlas>("Lone.atlas"); r.mRegion = "Blue"; }, "Blue"},
        {"atlas without its picture",
         [](Renderable& r) { r.mAtlas = GetResource<TextureAtlas>("Pictureless.atlas"); r.mRegion = "Red"; }, "Gone.png"},
    };
    for (const MissingCase& c : cases) {
        mScene->RemoveSpaces();
        mSpace = AddSpace("Main", 10);
        AddCamera(mSpace, ZEVec4(0, 0, 1, 1), true, kBlue);
        // A sprite that draws, behind, shows that drawing went on past the one without a picture.
        AddPicture("Red.png", {0, 0, -1}, {40, 40});
        // Adding the sprite and drawing the first frame are captured together, so the one line may
        // come from either; the two frames after them must print nothing.
        const std::string first = Printed([&] {
            AddDrawn<Renderable>({0, 0, 0}, {100, 100}, 0.0f, c.fill);
            UpdatedFrame();
        });
        EXPECT_EQ(CountLines(first), 1) << c.label << ":\n" << first;
        EXPECT_NE(first.find(c.named), std::string::npos) << c.label << ":\n" << first;
        EXPECT_EQ(Printed([&] { UpdatedFrame(); UpdatedFrame(); }), "") << c.label;
        EXPECT_TRUE(Near(At(0, 0), kRedTexel)) << c.label << " " << Show(At(0, 0));
        // At x 45 the point is inside the 100 unit sprite, which would reach 50, and outside the
        // red one, which ends at 20. The camera's blue there shows that the sprite without a
        // picture left no pixels.
        EXPECT_TRUE(Near(At(45, 0), {0, 0, 255, 255})) << c.label << " " << Show(At(45, 0));
    }
}

TEST_F(SpriteTest, ChangingToAnotherMissingRegionIsReportedAgainOnce) {
    WritePicture("Red.png", 1, 1, {255, 0, 0, 255});
    WriteDataFile("Lone.atlas", R"({"frames": [{"filename": "Red.png", "frame": {"x": 0, "y": 0, "w": 1, "h": 1},
        "rotated": false, "trimmed": false, "spriteSourceSize": {"x": 0, "y": 0, "w": 1, "h": 1},
        "sourceSize": {"w": 1, "h": 1}, "pivot": {"x": 0.5, "y": 0.5}}], "meta": {"image": "Red.png"}})");
    Renderable* sprite = AddRegion("Lone.atlas", "Blue", {0, 0, 0}, {100, 100});
    // Two frames but one line: a missing region is not reported anew for each frame.
    EXPECT_EQ(CountLines(Printed([&] { UpdatedFrame(); UpdatedFrame(); })), 1);
    // The report already made for "Blue" must not silence the one for "Green", so what was
    // reported has to be told apart by region.
    sprite->mRegion = "Green";
    const std::string printed = Printed([&] { UpdatedFrame(); UpdatedFrame(); });
    EXPECT_EQ(CountLines(printed), 1) << printed;
    EXPECT_NE(printed.find("\"Green\""), std::string::npos) << printed;
    // This region exists in the atlas. The sprite has to recover without being added again, so a
    // failed lookup must not outlast a change of region.
    sprite->mRegion = "Red";
    EXPECT_EQ(Printed([&] { UpdatedFrame(); }), "");
    EXPECT_TRUE(Near(At(0, 0), kRedTexel)) << Show(At(0, 0));
}

TEST_F(SpriteTest, SpriteOnAnObjectWithoutTransformAssertsOnceAndDrawsNothing) {
    WritePicture("Red.png", 1, 1, {255, 0, 0, 255});
    // Built by hand, because AddPicture takes a position and a size, which an object without a
    // transform has nowhere to keep.
    GameObject* object = GetSingleton<Factory>()->Create<GameObject>();
    mSpace->AddChild(object, true);
    auto* sprite = object->AddComp<Renderable>();
    sprite->mTexture = GetResource<Texture>("Red.png");
    object->Initialize();
    ASSERT_EQ(mBoxes.mBoxes.size(), 1u);
    EXPECT_NE(mBoxes.mBoxes[0].text.find("Renderable depens on TransformComp"), std::string::npos) << mBoxes.mBoxes[0].text;
    // The sprite is listed for drawing in spite of the assert, so the frames below do meet it and
    // have to cope without a transform.
    EXPECT_EQ(mGraphics->mRenderables[mSpace].size(), 1u);

    // The outline is switched on so that its drawing is tried without a transform too.
    sprite->mBlurEdge = true;
    UpdatedFrame();
    UpdatedFrame();
    EXPECT_EQ(mBoxes.mBoxes.size(), 1u);
    EXPECT_TRUE(Near(At(0, 0), kClear)) << Show(At(0, 0));
}

} // namespace
} // namespace ZEL
