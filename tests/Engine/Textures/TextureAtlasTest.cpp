/*
 * Checks how an atlas file, a JSON list of frames on one page picture, turns into named regions
 * with texture coordinates. Most tests write a small atlas into a temporary folder with FrameEntry
 * and WriteAtlas, load it into a TextureAtlas and ask for regions through RegionUV. Others look at
 * the frame fields, the page's path, and what remains after a broken or unreadable file. The last
 * test loads the shipped common atlas through the resource manager and looks up the names the game
 * uses. No window is opened here, so the page's size has to be known without a GL context.
 */
#include "Engine/Graphics/TextureAtlas.h"
#include "PictureFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

namespace ZEL {
namespace {

using TestKit::Printed;
using TestKit::TempDir;

// One entry with the full set of keys, so that a test can spoil a single one. x and y count from
// the top left of the page in pixels. The sizes are the unrotated ones, even when rotated is set.
json FrameEntry(const char* filename, int x, int y, int w, int h, bool rotated = false) {
    return {{"filename", filename},
            {"rotated", rotated},
            {"trimmed", false},
            {"frame", {{"x", x}, {"y", y}, {"w", w}, {"h", h}}},
            {"spriteSourceSize", {{"x", 0}, {"y", 0}, {"w", w}, {"h", h}}},
            {"sourceSize", {{"w", w}, {"h", h}}},
            {"pivot", {{"x", 0.5}, {"y", 0.5}}}};
}

// An atlas file beside a 256 by 128 page of its own; its path.
std::string WriteAtlasText(const TempDir& dir, const std::string& content) {
    // Four bytes for each pixel, all 200: the tests use only the page's size, never its colours.
    // The atlas lies in the same folder because its image name is resolved from there.
    TestKit::WritePng(dir, "own/page.png", 256, 128, 4, std::vector<uint8_t>(256 * 128 * 4, 200));
    return dir.Write("own/own.atlas", content).string();
}

std::string WriteAtlas(const TempDir& dir, const json& frames) {
    return WriteAtlasText(dir, json{{"meta", {{"image", "page.png"}}}, {"frames", frames}}.dump());
}

struct Corners {
    ZEVec2 min, max;
};

// Gathers the two output values of GetRegionUV so that they can be compared as one. An unknown
// name is expected to give zero for both corners.
Corners RegionUV(const TextureAtlas& atlas, const std::string& name) {
    Corners c;
    atlas.GetRegionUV(name, c.min, c.max);
    return c;
}

void ExpectCorners(const Corners& got, ZEVec2 min, ZEVec2 max, const std::string& label) {
    EXPECT_FLOAT_EQ(got.min.x, min.x) << label;
    EXPECT_FLOAT_EQ(got.min.y, min.y) << label;
    EXPECT_FLOAT_EQ(got.max.x, max.x) << label;
    EXPECT_FLOAT_EQ(got.max.y, max.y) << label;
}

TEST(TextureAtlas, RegionUVsAreBottomUpCornersOfTheFrame) {
    struct RegionCase {
        const char* name;
        ZEVec2 min;
        ZEVec2 max;
    };
    // V is flipped, since frames count from the top and V from the bottom. On the 256 by 128 page,
    // run_03 at 10, 20 with size 30 by 40 spans U 10/256 to 40/256 and V 1 - 60/128 to 1 - 20/128.
    // The turned frame covers 40 by 30 on the page, so its U ends at 50/256 and its V starts at 1
    // - 50/128.
    const RegionCase cases[] = {
        {"run_03", {0.0390625f, 0.53125f}, {0.15625f, 0.84375f}},
        {"turned", {0.0390625f, 0.609375f}, {0.1953125f, 0.84375f}},
        {"whole", {0.0f, 0.0f}, {1.0f, 1.0f}},
        {"twice", {0.125f, 0.875f}, {0.1875f, 1.0f}},
        // Region names are exact: no extension, no directory, letter case kept.
        {"run_03.png", {0, 0}, {0, 0}},
        {"walk/run_03", {0, 0}, {0, 0}},
        {"Run_03", {0, 0}, {0, 0}},
        {"", {0, 0}, {0, 0}},
    };
    TempDir dir;
    // The last two entries share the name "twice" once folder and extension are gone. Both stay in
    // mFrames, which makes five, but the name leads to the later one, whose U starts at 32/256 =
    // 0.125.
    const std::string path = WriteAtlas(dir, json::array({FrameEntry("walk/run_03.png", 10, 20, 30, 40),
                                                          FrameEntry("turned.png", 10, 20, 30, 40, true),
                                                          FrameEntry("whole.png", 0, 0, 256, 128),
                                                          FrameEntry("dir/twice.png", 0, 0, 16, 16),
                                                          FrameEntry("other/twice.jpg", 32, 0, 16, 16)}));
    TextureAtlas atlas;
    EXPECT_EQ(Printed([&] { atlas.LoadFromFile(path.c_str()); }), "");
    ASSERT_NE(atlas.mTexture, nullptr);
    EXPECT_EQ(atlas.mTexture->mWidth, 256);
    EXPECT_EQ(atlas.mFrames.size(), 5u);
    for (const RegionCase& c : cases)
        ExpectCorners(RegionUV(atlas, c.name), c.min, c.max, c.name);
}

TEST(TextureAtlas, FramesObjectIsVisitedInKeyOrder) {
    TempDir dir;
    // Frames may also be an object instead of an array. "b" is listed first here, yet "a" must
    // become frame 0, and "b", read last, then owns the shared name "twice".
    const std::string path =
        WriteAtlas(dir, json{{"b", FrameEntry("twice.png", 32, 0, 16, 16)}, {"a", FrameEntry("twice.png", 0, 0, 16, 16)}});
    TextureAtlas atlas;
    atlas.LoadFromFile(path.c_str());
    ASSERT_EQ(atlas.mFrames.size(), 2u);
    EXPECT_EQ(atlas.mFrames[0]->mFrameX, 0);
    ExpectCorners(RegionUV(atlas, "twice"), {0.125f, 0.875f}, {0.1875f, 1.0f}, "twice");
}

TEST(TextureAtlas, FrameEntryKeepsEveryValue) {
    // Each number differs from the others, so two fields swapped by the loader would show up in
    // the comparison below.
    json entry = FrameEntry("a.png", 1, 2, 3, 4, true);
    entry["trimmed"] = true;
    entry["spriteSourceSize"] = {{"x", 5}, {"y", 6}, {"w", 7}, {"h", 8}};
    entry["sourceSize"] = {{"w", 9}, {"h", 10}};
    entry["pivot"] = {{"x", 0.25}, {"y", 0.75}};
    TempDir dir;
    TextureAtlas atlas;
    atlas.LoadFromFile(WriteAtlas(dir, json::array({entry})).c_str());
    ASSERT_EQ(atlas.mFrames.size(), 1u);
    const AtlasFrame& f = *atlas.mFrames[0];
    // The file name is split, and the part without the extension is what regions are looked up by.
    EXPECT_EQ(f.mFile.mFileName, "a");
    EXPECT_EQ(f.mFile.mExtension, ".png");
    EXPECT_TRUE(f.mTrimmed);
    EXPECT_TRUE(f.mRotated);
    EXPECT_EQ((std::vector<int>{f.mFrameX, f.mFrameY, f.mFrameW, f.mFrameH, f.mSourceX, f.mSourceY, f.mSourceW,
                                f.mSourceH, f.mSourceSizeW, f.mSourceSizeH}),
              (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_FLOAT_EQ(f.mPivotX, 0.25f);
    EXPECT_FLOAT_EQ(f.mPivotY, 0.75f);
}

TEST(TextureAtlas, ImagePathIsTheAtlasFolderAndTheMetaImage) {
    TempDir dir;
    // Declared after the folder, so the old current directory is back before the folder is
    // removed.
    TestKit::ScopedCwd cwd(dir.Path());
    WriteAtlas(dir, json::array());
    TextureAtlas atlas;
    atlas.LoadFromFile("./own/own.atlas");
    // The path is rebuilt with backslashes although the atlas was opened with slashes. The height
    // of 128 below shows that the page is still found under such a name.
    EXPECT_EQ(atlas.mImagePath, ".\\own\\page.png");
    EXPECT_EQ(atlas.mPath.mFileName, "own");
    ASSERT_NE(atlas.mTexture, nullptr);
    EXPECT_EQ(atlas.mTexture->mName, ".\\own\\page.png");
    EXPECT_EQ(atlas.mTexture->mHeight, 128);
}

TEST(TextureAtlas, AtlasWithoutFramesHasATextureAndNoRegions) {
    TempDir dir;
    TextureAtlas atlas;
    // A file without "frames" counts as an atlas with no regions and prints nothing, whereas a
    // missing "meta" is reported.
    const std::string path = WriteAtlasText(dir, R"({"meta": {"image": "page.png"}})");
    EXPECT_EQ(Printed([&] { atlas.LoadFromFile(path.c_str()); }), "");
    ASSERT_NE(atlas.mTexture, nullptr);
    EXPECT_EQ(atlas.mTexture->mWidth, 256);
    EXPECT_TRUE(atlas.mFrames.empty());
    EXPECT_TRUE(atlas.mFramesByName.empty());
}

TEST(TextureAtlas, MissingPictureIsReportedAndGivesFiniteZeroCoordinates) {
    TempDir dir;
    // Written by hand because WriteAtlas would put a page picture beside the atlas and name it.
    const std::string path =
        dir.Write("own/own.atlas", json{{"meta", {{"image", "absent.png"}}},
                                        {"frames", json::array({FrameEntry("a.png", 10, 20, 30, 40)})}}
                                       .dump())
            .string();
    TextureAtlas atlas;
    const std::string printed = Printed([&] { atlas.LoadFromFile(path.c_str()); });
    EXPECT_EQ(TestKit::CountLines(printed), 1) << printed;
    EXPECT_NE(printed.find("absent.png"), std::string::npos) << printed;
    ASSERT_NE(atlas.mTexture, nullptr);
    // The texture object exists but has no size. Dividing the frame's pixels by that width would
    // give infinity, so the region has to come out as zeros instead.
    EXPECT_EQ(atlas.mTexture->mWidth, 0);
    EXPECT_EQ(atlas.mFrames.size(), 1u);
    const Corners c = RegionUV(atlas, "a");
    for (float v : {c.min.x, c.min.y, c.max.x, c.max.y}) {
        EXPECT_TRUE(std::isfinite(v));
        EXPECT_EQ(v, 0.0f);
    }
}

TEST(TextureAtlas, BrokenFileIsReportedOnceAndTheRestIsRead) {
    const json good = FrameEntry("a.png", 0, 0, 64, 64);
    // Each variant is a copy of the good entry with one key removed or given the wrong type.
    json noRotated = good;
    noRotated.erase("rotated");
    json wordWidth = good;
    wordWidth["frame"]["w"] = "sixty-four";
    json noName = good;
    noName.erase("filename");
    json noPivot = good;
    noPivot["pivot"] = 0.5;
    // regionA tells whether region "a" has any width. Only a file that is no readable JSON object
    // leaves the atlas without a texture. Otherwise the texture object is there, but without a
    // usable image name it has no size, so the region is flat even though its frame was read.
    struct BrokenCase {
        const char* label;
        std::string content;  // empty: no file
        const char* reported;
        bool hasTexture;
        size_t frames;
        bool regionA;
    };
    const auto withFrames = [](const json& frames) {
        return json{{"meta", {{"image", "page.png"}}}, {"frames", frames}}.dump();
    };
    // A bad entry costs as little as possible. The 7 is skipped and the good frame after it kept;
    // a missing rotated or a bad pivot leaves the region usable; a frame without a filename is
    // kept but cannot be found by name.
    const BrokenCase cases[] = {
        {"no file", "", "cannot be opened", false, 0, false},
        {"not JSON", "{\"meta\": ", "not a JSON object", false, 0, false},
        {"not an object", "[1, 2]", "not a JSON object", false, 0, false},
        {"no meta", json{{"frames", json::array({good})}}.dump(), "key \"meta\" is missing", true, 1, false},
        {"image not a string", json{{"meta", {{"image", 5}}}, {"frames", json::array({good})}}.dump(),
         "key \"image\" is not a string", true, 1, false},
        {"frames a number", json{{"meta", {{"image", "page.png"}}}, {"frames", 3}}.dump(), "key \"frames\" is neither",
         true, 0, false},
        {"frame not an object", withFrames(json::array({7, good})), "frames[0]: not an object", true, 1, true},
        {"rotated missing", withFrames(json::array({noRotated})), "frames[0]: key \"rotated\" is missing", true, 1, true},
        {"width a string", withFrames(json::array({wordWidth})), "frames[0].frame: key \"w\" is not a number", true, 1, false},
        {"filename missing", withFrames(json::array({noName})), "frames[0]: key \"filename\" is missing", true, 1, false},
        {"pivot not an object", withFrames(json::array({noPivot})), "frames[0]: key \"pivot\" is not an object", true, 1, true},
        {"a page picture outside the atlas's folder",
         json{{"meta", {{"image", "../../page.png"}}}, {"frames", json::array({good})}}.dump(),
         "key \"image\" names \"../../page.png\", outside the atlas's folder; refused", true, 1, false},
    };
    for (const BrokenCase& c : cases) {
        TempDir dir;
        // This path is used as it is when the case has no content: nothing is written, not even
        // the folder, so opening fails.
        std::string path = (dir.Path() / "own/own.atlas").string();
        if (!c.content.empty())
            path = WriteAtlasText(dir, c.content);
        TextureAtlas atlas;
        const std::string printed = Printed([&] { atlas.LoadFromFile(path.c_str()); });
        // One line in total, naming the atlas file and the fault. A picture that is missing
        // because the image key was bad must not add a second line.
        EXPECT_EQ(TestKit::CountLines(printed), 1) << c.label << ": " << printed;
        EXPECT_NE(printed.find(path), std::string::npos) << c.label << ": " << printed;
        EXPECT_NE(printed.find(c.reported), std::string::npos) << c.label << ": " << printed;
        EXPECT_EQ(atlas.mTexture != nullptr, c.hasTexture) << c.label;
        EXPECT_EQ(atlas.mFrames.size(), c.frames) << c.label;
        const Corners uv = RegionUV(atlas, "a");
        // The good frame spans U 0 to 64/256 = 0.25. A flat or unknown region has equal corners,
        // so the comparison is false.
        EXPECT_EQ(uv.max.x > uv.min.x, c.regionA) << c.label;
    }
}

TEST(TextureAtlas, FileThatCannotBeReadLeavesTheAtlasAsItWas) {
    TempDir dir;
    const std::string path = WriteAtlas(dir, json::array({FrameEntry("a.png", 0, 0, 64, 64)}));
    TextureAtlas atlas;
    atlas.LoadFromFile(path.c_str());
    // The temporary stream empties the file, writes the broken text and closes at the end of this
    // statement, so the next load sees it in full.
    std::ofstream(path) << "{";
    // The report is caught and dropped, because this test is only about the state left behind:
    // still one frame, and its region still usable.
    Printed([&] { atlas.LoadFromFile(path.c_str()); });
    EXPECT_EQ(atlas.mFrames.size(), 1u);
    EXPECT_GT(RegionUV(atlas, "a").max.x, 0.0f);
}

// The names the game draws from the common atlas.
std::vector<std::string> CommonRegionNames() {
    // Five single names, then nine characters with a red and a blue band each, 23 in all, such as
    // "background_asset_hud_books_wolf_red".
    std::vector<std::string> names = {"Fase1", "Fase2", "background_asset_powerup_blue",
                                      "background_asset_powerup_yellow", "background_asset_powerup_purple"};
    for (const char* who : {"mermaid", "hanselgretel", "captainhook", "peterpan", "seawitch", "whiterabbit",
                            "caperucita", "madhatter", "wolf"})
        for (const char* band : {"red", "blue"})
            names.push_back(std::string("background_asset_hud_books_") + who + "_" + band);
    return names;
}

TEST(TextureAtlas, ShippedCommonAtlasHoldsEveryRegionTheGameNames) {
    TestKit::DataTreeCopy tree;
    TestKit::ManagerScope manager;
    manager.Register();
    TResource<TextureAtlas>* handle = nullptr;
    EXPECT_EQ(Printed([&] { handle = manager->GetResource<TextureAtlas>("common_assets.atlas"); }), "");
    ASSERT_NE(handle, nullptr);
    ASSERT_NE(handle->mData, nullptr);
    const TextureAtlas& atlas = *handle->mData;
    EXPECT_EQ(atlas.mImagePath, ".\\data\\Atlases\\Common\\common_assets.png");
    ASSERT_NE(atlas.mTexture, nullptr);
    EXPECT_EQ(atlas.mTexture->mWidth, 512);
    EXPECT_EQ(atlas.mTexture->mHeight, 336);
    const std::vector<std::string> names = CommonRegionNames();
    // With equal counts, and each name found in the loop below, the atlas holds no frame beyond
    // those listed here. A frame added to the atlas needs its name added to CommonRegionNames.
    EXPECT_EQ(atlas.mFrames.size(), names.size());
    for (const std::string& name : names) {
        const Corners c = RegionUV(atlas, name);
        EXPECT_GT(c.max.x, c.min.x) << name;
        EXPECT_GT(c.max.y, c.min.y) << name;
    }
    struct ShippedCase {
        const char* name;
        ZEVec2 min;
        ZEVec2 max;
    };
    // Written as pixels over the page's 512 by 336, with V counted from the bottom. Fase1 fills
    // the top 64 rows, 272 to 336, and is 192 wide; Fase2 starts 2 pixels to its right. The wolf's
    // region is 64 by 80 pixels.
    const ShippedCase cases[] = {
        {"Fase1", {0.0f, 272.0f / 336}, {192.0f / 512, 1.0f}},
        {"Fase2", {194.0f / 512, 272.0f / 336}, {386.0f / 512, 1.0f}},
        {"background_asset_hud_books_wolf_blue", {330.0f / 512, 10.0f / 336}, {394.0f / 512, 90.0f / 336}},
    };
    for (const ShippedCase& c : cases)
        ExpectCorners(RegionUV(atlas, c.name), c.min, c.max, c.name);
}

} // namespace
} // namespace ZEL
