/*
 * Writes atlas texts to temporary files, reads them back and checks pages, regions and texture
 * coordinates, including those of skeleton attachments that use the regions. A recording loader
 * stands in for the renderer and shows which pictures are loaded and unloaded. Broken atlases are
 * judged by the single problem line they report through the global problem sink. The final test
 * covers the ownership hook of a page's renderer object.
 */
#include "SkeletonTestKit.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

namespace ZEL::TestKit {
namespace {

// Collects the problem lines for the test's lifetime.
class ProblemLines {
public:
    ProblemLines() {
        // The sink is global and holds the address of this object. The destructor has to clear it,
        // or a later problem would write into a dead vector, and two of these must not be alive at
        // once.
        Sk::SetProblemSink([this](const std::string& line) { mLines.push_back(line); });
    }
    ~ProblemLines() { Sk::SetProblemSink(nullptr); }
    std::vector<std::string> mLines;
};

// Coordinates are pixels divided by the page size, with v growing downward. Upright, the region
// spans u 10/100 to 30/100 and v 5/50 to 15/50. Turned by 90 or 270 it is stored 10 wide and 20
// high, so u runs from 0.1 to 0.2 and v from 0.1 to 0.5.
struct RotationCase {
    const char* rotate;
    float uvs[8]; // bottom-left, top-left, top-right, bottom-right
};

// Page 100 x 50; the region is 20 x 10 upright at pixel (10, 5).
const RotationCase kRotations[] = {
    {"false", {0.1f, 0.3f, 0.1f, 0.1f, 0.3f, 0.1f, 0.3f, 0.3f}},
    {"true", {0.1f, 0.1f, 0.2f, 0.1f, 0.2f, 0.5f, 0.1f, 0.5f}},
    {"90", {0.1f, 0.1f, 0.2f, 0.1f, 0.2f, 0.5f, 0.1f, 0.5f}},
    {"180", {0.3f, 0.1f, 0.3f, 0.3f, 0.1f, 0.3f, 0.1f, 0.1f}},
    {"270", {0.2f, 0.5f, 0.1f, 0.5f, 0.1f, 0.1f, 0.2f, 0.1f}},
};

TEST(Atlas, RotatedRegionsMapTheirUprightCornersToTheStoredPicture) {
    for (const RotationCase& c : kRotations) {
        TempDir dir;
        // The size line stays 20, 10 in all rows. It gives the upright size, and the reader swaps
        // the sides itself for a quarter turn.
        std::string atlasPath = dir.Write("r.atlas", std::string("r.png\nsize: 100, 50\npic\n  rotate: ") + c.rotate +
                                                         "\n  xy: 10, 5\n  size: 20, 10\n")
                                    .string();
        // Without a loader nobody reports a picture size, so the size line of the page is what the
        // coordinates are divided by.
        Sk::Atlas atlas(atlasPath, nullptr);
        ASSERT_EQ(atlas.getError(), "") << c.rotate;
        Sk::SkeletonJson reader(&atlas);
        auto data = reader.readSkeletonData(R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root"}],
            "skins": [{"name": "default", "attachments": {"s": {"pic": {"width": 20, "height": 10}}}}]})",
                                            "r.json");
        ASSERT_TRUE(data) << reader.getError();
        // The attachment names no type, which makes it a region, so the cast is valid. Slot 0 is
        // the single slot "s".
        auto* region = static_cast<Sk::RegionAttachment*>(data->getDefaultSkin()->getAttachment(0, "pic"));
        for (int i = 0; i < 8; ++i)
            EXPECT_NEAR(region->getUVs()[i], c.uvs[i], 1e-6f) << "rotate " << c.rotate << " value " << i;
    }
}

TEST(Atlas, MeshCoordinatesFollowARotatedRegion) {
    TempDir dir;
    Sk::Atlas atlas(dir.Write("m.atlas", "m.png\nsize: 100, 50\npic\nrotate: true\nxy: 10, 5\nsize: 20, 10\n").string(),
                    nullptr);
    Sk::SkeletonJson reader(&atlas);
    auto data = reader.readSkeletonData(R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root"}],
        "skins": [{"name": "default", "attachments": {"s": {"pic": {"type": "mesh",
            "vertices": [0, 0, 1, 0, 0, 1], "uvs": [0, 0, 1, 0, 0.5, 1], "triangles": [0, 1, 2]}}}}]})",
                                        "m.json");
    ASSERT_TRUE(data) << reader.getError();
    auto* mesh = static_cast<Sk::MeshAttachment*>(data->getDefaultSkin()->getAttachment(0, "pic"));
    // Upright top-left is the stored top-right; upright top-right the stored bottom-right;
    // the middle of the bottom edge the middle of the stored left edge.
    const float expected[6] = {0.2f, 0.1f, 0.2f, 0.5f, 0.1f, 0.3f};
    // For this quarter turn an upright point (u, v) is stored at (0.2 - 0.1 * v, 0.1 + 0.4 * u).
    // The third vertex (0.5, 1) therefore lands at (0.1, 0.3).
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(mesh->getUVs()[i], expected[i], 1e-6f) << i;
}

TEST(Atlas, SeveralPagesAreLoadedInOrderAndKeepTheirRegions) {
    TempDir dir;
    // The empty line ends the first page, so the next name starts a new page and not another
    // region. Indentation of the property lines is optional, as the other tests show.
    std::string path = dir.Write("pages/two.atlas", "# two pages\n"
                                                    "two.png\nsize: 64, 64\nformat: RGBA8888\nfilter: Linear, Linear\n"
                                                    "repeat: none\nhead\n  xy: 0, 0\n  size: 32, 32\n"
                                                    "\n"
                                                    "two2.png\nsize: 32, 16\nfilter: MipMapNearestNearest\n"
                                                    "legs\n  xy: 16, 0\n  size: 16, 16\n  index: 3\n")
                           .string();
    RecordingLoader loader;
    {
        // The atlas lives in an inner scope so that its destructor has run before the unloads are
        // checked, while the loader outlives it.
        Sk::Atlas atlas(path, &loader);
        ASSERT_EQ(atlas.getError(), "");
        ASSERT_EQ(atlas.getPages().size(), 2u);
        const std::string folder = path.substr(0, path.find_last_of('/') + 1);
        // The loader receives the page name joined to the folder of the atlas file, so pictures
        // are found wherever the program was started.
        EXPECT_EQ(loader.mLoaded, (std::vector<std::string>{folder + "two.png", folder + "two2.png"}));

        Sk::AtlasPage* first = atlas.getPages()[0];
        Sk::AtlasPage* second = atlas.getPages()[1];
        EXPECT_EQ(first->mMinFilter, Sk::TextureFilter_Linear);
        EXPECT_EQ(first->mMagFilter, Sk::TextureFilter_Linear);
        // A filter line with one name sets both filters.
        EXPECT_EQ(second->mMinFilter, Sk::TextureFilter_MipMapNearestNearest);
        EXPECT_EQ(second->mMagFilter, Sk::TextureFilter_MipMapNearestNearest);
        EXPECT_EQ(first->getRendererObject(), loader.mTextures[0].get());
        EXPECT_EQ(second->getRendererObject(), loader.mTextures[1].get());

        Sk::AtlasRegion* legs = atlas.findRegion("legs");
        ASSERT_NE(legs, nullptr);
        EXPECT_EQ(legs->mPage, second);
        EXPECT_EQ(legs->mIndex, 3);
        // The region starts at pixel 16 of a page 32 wide and ends at the bottom of a page 16
        // high.
        EXPECT_FLOAT_EQ(legs->mU, 0.5f);
        EXPECT_FLOAT_EQ(legs->mV2, 1.0f);
        EXPECT_EQ(atlas.findRegion("head")->mPage, first);
        EXPECT_EQ(atlas.findRegion("tail"), nullptr);
    }
    // Each texture is handed back once, in page order.
    EXPECT_EQ(loader.mUnloaded, (std::vector<void*>{loader.mTextures[0].get(), loader.mTextures[1].get()}));
}

TEST(Atlas, TextureCoordinatesUseTheSizeTheLoaderReports) {
    TempDir dir;
    RecordingLoader loader;
    // The loader reports twice the size written in the atlas, and its answer wins: the left edge
    // is 50/200 = 0.25, not 50/100. The region's pixels are not scaled along, so the right edge is
    // 100/200 = 0.5.
    loader.mImageWidth = 200;
    loader.mImageHeight = 100;
    Sk::Atlas atlas(dir.Write("s.atlas", "s.png\nsize: 100, 50\nr\nxy: 50, 25\nsize: 50, 25\n").string(), &loader);
    Sk::AtlasRegion* region = atlas.findRegion("r");
    ASSERT_NE(region, nullptr);
    EXPECT_FLOAT_EQ(region->mU, 0.25f);
    EXPECT_FLOAT_EQ(region->mV, 0.25f);
    EXPECT_FLOAT_EQ(region->mU2, 0.5f);
    EXPECT_FLOAT_EQ(region->mV2, 0.5f);
}

struct BrokenCase {
    const char* text;
    const char* says; // part of the reported line after the file name
};

// The fitting rule is about the far edge: at x 4 a width of 5 ends at 9 on a page of 8. For page
// names, backslashes separate folders just as slashes do, and it is the resolved path that counts,
// so "pages/../../p.png" is refused because it climbs one level above the folder.
const BrokenCase kBroken[] = {
    {"p.png\nfilter: Linear\nr\nxy: 0, 0\nsize: 1, 1\n", ":1: \"size\": missing key of page \"p.png\""},
    {"p.png\nsize: 8, 8\nr\nsize: 1, 1\n", ":3: \"xy\": missing key of region \"r\""},
    {"p.png\nsize: 8, 8\nr\nxy: 0, 0\n", ":3: \"size\": missing key of region \"r\""},
    {"p.png\nsize: 8, x\n", ":2: \"size\": expected two whole numbers"},
    {"p.png\nsize: 8\n", ":2: \"size\": expected two whole numbers"},
    {"p.png\nsize: 8, 8\ncolor: red\n", ":3: \"color\": unknown page key"},
    {"p.png\nsize: 8, 8\nr\nxy: 0, 0\nsize: 1, 1\nrotate: 45\n", ":6: \"rotate\": expected true, false"},
    {"p.png\nsize: 8, 8\nr\nxy: 0, 0\nsize: 1, 1\nbounds: 1\n", ":6: \"bounds\": unknown region key"},
    {"p.png\nsize: 8, 8\nfilter: Blurry\n", ":3: \"filter\": expected one or two filter names"},
    {"p.png\nsize: 8, 8\nr\nxy: 4, 4\nsize: 5, 2\n", ":3: \"xy\": region \"r\" does not lie within page \"p.png\""},
    {"p.png\nsize: 8, 8\nr\nxy: 0, 0\nsize: 2, 9\nrotate: true\n", ":3: \"xy\": region \"r\" does not lie within"},
    {"size: 8, 8\n", ":1: \"size\": a property line outside any page"},
    {"p.png\nsize: 8, 8\n\nxy: 0, 0\n", ":4: \"xy\": a property line outside any page"},
    {"", ": no page in the atlas"},
    // A page picture is looked for below the atlas's folder only.
    {"..\\..\\..\\outside.png\nsize: 8, 8\n", ":1: the page picture \"..\\..\\..\\outside.png\" lies outside"},
    {"pages/../../p.png\nsize: 8, 8\n", ":1: the page picture \"pages/../../p.png\" lies outside"},
    {"/etc/p.png\nsize: 8, 8\n", ":1: the page picture \"/etc/p.png\" lies outside"},
};

TEST(Atlas, BrokenAtlasReportsOneLineAndLoadsNothing) {
    for (const BrokenCase& c : kBroken) {
        TempDir dir;
        std::string path = dir.Write("bad.atlas", c.text).string();
        RecordingLoader loader;
        ProblemLines problems;
        Sk::Atlas atlas(path, &loader);
        EXPECT_EQ(atlas.getPages().size(), 0u) << c.text;
        EXPECT_EQ(atlas.getRegions().size(), 0u) << c.text;
        // The whole text is checked before the first picture is requested, so a fault far down
        // still leaves no texture to unload.
        EXPECT_TRUE(loader.mLoaded.empty()) << c.text;
        // Exactly one line is allowed, even where one fault could lead to others. The assertion
        // also guards the element access below.
        ASSERT_EQ(problems.mLines.size(), 1u) << c.text;
        // The sink and getError give the same text, which starts with the path as it was passed
        // in.
        EXPECT_EQ(problems.mLines[0], atlas.getError());
        EXPECT_EQ(problems.mLines[0].rfind(path, 0), 0u) << problems.mLines[0];
        EXPECT_NE(problems.mLines[0].find(c.says), std::string::npos) << problems.mLines[0];
    }
}

TEST(Atlas, MissingFileReportsItsPath) {
    ProblemLines problems;
    Sk::Atlas atlas("no/such/place.atlas", nullptr);
    EXPECT_TRUE(atlas.getPages().empty());
    ASSERT_EQ(problems.mLines.size(), 1u);
    EXPECT_EQ(problems.mLines[0], "no/such/place.atlas: cannot open the atlas file");
}

TEST(Atlas, BackslashPathsOpenAndPagesKeepTheSeparators) {
    TempDir dir;
    dir.Write("data/Spine/hero/hero.atlas", "hero.png\nsize: 4, 4\n");
    // The atlas path below is relative, so the working directory has to be the temporary one, and
    // it must stay so until the atlas has been read.
    ScopedCwd cwd(dir.Path());
    RecordingLoader loader;
    Sk::Atlas atlas(".\\data\\Spine\\hero\\hero.atlas", &loader);
    EXPECT_EQ(atlas.getError(), "");
    // Backslashes are understood for opening the file, but the path given to the loader keeps them
    // as written. A loader has to cope with both separators.
    EXPECT_EQ(loader.mLoaded, (std::vector<std::string>{".\\data\\Spine\\hero\\hero.png"}));
}

// Stands in for a texture release and counts its calls in the very object it is given.
void CountDisposal(void* object) {
    ++*static_cast<int*>(object);
}

TEST(Atlas, ReplacedRendererObjectGoesToItsDisposeHook) {
    int first = 0;
    int second = 0;
    Sk::AtlasPage page;
    page.setRendererObject(&first, CountDisposal);
    // Setting the object that is already there must not dispose of it, or the page would go on
    // using something already released.
    page.setRendererObject(&first, CountDisposal);
    EXPECT_EQ(first, 0);
    page.setRendererObject(&second, CountDisposal);
    // The hook stored with the old object runs when a different one takes its place. The new
    // object stays untouched.
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(page.getRendererObject(), &second);
}

} // namespace
} // namespace ZEL::TestKit
