/*
 * Loads Spine skeletons and atlas pages inside a copy of the data tree and checks what the loaded
 * objects, their textures and the printed output look like. Shipped skeletons go through the
 * resource manager, while the failure tests call Load on a local SpineData that first loaded
 * mermaid, so that there is earlier state to keep or lose. The page tests build small atlases on
 * disk and hand them to the texture loader directly. Those pages reach their textures through the
 * resource manager too, so an importer or picture has to be registered before the atlas is
 * constructed.
 */
#include "Engine/Animation/CustomTextureLoader.h"
#include "Engine/Animation/SpineData.h"
#include "Engine/Graphics/Texture.h"
#include "Engine/Resources/Importers.h"
#include "Engine/Resources/ResourceManager.h"
#include "SkeletonTree.h"
#include "Support/TestSupport.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace ZEL {
namespace {

namespace fs = std::filesystem;
using TestKit::CountLines;
using TestKit::Printed;

// Spelled with a leading dot and backslashes because the tests compare these strings exactly with
// the stored mFullPath, besides passing them to Load.
const char* const kMermaidJson = ".\\data\\Spine\\mermaid\\mermaid.json";
const char* const kMermaidAtlas = ".\\data\\Spine\\mermaid\\mermaid.atlas";

using SpineDataTest = SkeletonTree;

// The size a PNG file's header gives.
bool PictureSize(const fs::path& file, int& width, int& height) {
    const std::string bytes = TestKit::ReadFile(file);
    // A PNG starts with an 8-byte signature, then the first chunk's 4-byte length and its type at
    // offset 12. Width and height follow at 16 and 20, so 24 bytes are the least that hold both.
    if (bytes.size() < 24 || bytes.compare(12, 4, "IHDR") != 0)
        return false;
    // Reads four bytes as a big-endian number: 00 00 02 80 gives 2 * 256 + 128 = 640. The cast to
    // unsigned char keeps a byte such as 0x80 from being sign-extended and setting the higher
    // bits.
    auto word = [&](size_t at) {
        int value = 0;
        for (size_t i = at; i < at + 4; ++i)
            value = value << 8 | static_cast<unsigned char>(bytes[i]);
        return value;
    };
    width = word(16);
    height = word(20);
    return true;
}

TEST_F(SpineDataTest, EveryShippedSkeletonLoadsThroughTheResourceManagerAtItsScale) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator("data/Spine"))
        names.push_back(entry.path().filename().string());
    // With an empty folder the loop below would check nothing and the test would still pass.
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        TResource<SpineData>* handle = nullptr;
        // The handle is fetched inside the capture, so a warning printed while loading fails the
        // test even when the load succeeds.
        EXPECT_EQ(Printed([&] { handle = mManager->GetResource<SpineData>((name + ".spine").c_str()); }), "");
        ASSERT_NE(handle, nullptr);
        SpineData* data = handle->mData;
        ASSERT_NE(data, nullptr);
        ASSERT_NE(data->mSkeletonData, nullptr);
        EXPECT_FALSE(data->mSkeletonData->getAnimations().empty());
        ASSERT_NE(data->mAnimationStateData, nullptr);
        EXPECT_EQ(data->mAnimationStateData->getSkeletonData(), data->mSkeletonData);
        EXPECT_EQ(data->mAnimationStateData->getDefaultMix(), 0.0f);
        EXPECT_EQ(data->mScale, 0.01f);
        EXPECT_EQ(data->mSkeletonPath.mFullPath, ".\\data\\Spine\\" + name + "\\" + name + ".json");
        EXPECT_EQ(data->mAtlasPath.mFullPath, ".\\data\\Spine\\" + name + "\\" + name + ".atlas");
        ASSERT_NE(data->mAtlas, nullptr);
        ASSERT_FALSE(data->mAtlas->getPages().empty());
        for (const spine::AtlasPage* page : data->mAtlas->getPages()) {
            TResource<Texture>* texture = spine::CustomTextureLoader::PageTexture(*page);
            // The page must carry the very handle the manager gives for the bare picture name, not
            // a second copy of the texture.
            EXPECT_EQ(texture, mManager->GetResource<Texture>(page->mName.c_str()));
            ASSERT_NE(texture, nullptr);
            ASSERT_NE(texture->mData, nullptr);
            int width = 0;
            int height = 0;
            // The expected size comes from the picture's own header, independent of the size line
            // in the atlas text.
            ASSERT_TRUE(PictureSize(fs::path("data/Spine") / name / page->mName, width, height));
            EXPECT_EQ(page->mWidth, width);
            EXPECT_EQ(page->mHeight, height);
        }
    }
}

// One of the two paths exists and the other does not; missing repeats the absent one as it must
// appear in the message, spelled just as it was passed in.
struct MissingFileCase {
    const char* skeleton;
    const char* atlas;
    const char* missing;
};

const MissingFileCase kMissingFiles[] = {
    {kMermaidJson, "./data/Spine/mermaid/none.atlas", "./data/Spine/mermaid/none.atlas"},
    {"./data/Spine/mermaid/none.json", kMermaidAtlas, "./data/Spine/mermaid/none.json"},
};

TEST_F(SpineDataTest, MissingFileLeavesTheSpineDataAsItWasWithOneLine) {
    for (const MissingFileCase& c : kMissingFiles) {
        SCOPED_TRACE(c.missing);
        SpineData data;
        // A good load comes first; its pointers are what the failed load below must leave in
        // place. Comparing addresses also catches a reload that would give equal content.
        Printed([&] { data.Load(kMermaidJson, kMermaidAtlas); });
        ASSERT_NE(data.mSkeletonData, nullptr);
        spine::SkeletonData* before = data.mSkeletonData;
        spine::Atlas* atlas = data.mAtlas;
        const std::string printed = Printed([&] { data.Load(c.skeleton, c.atlas); });
        EXPECT_EQ(printed, std::string("SpineData: ") + c.missing + " does not exist; the skeleton is not loaded.\n");
        EXPECT_EQ(data.mSkeletonData, before);
        EXPECT_EQ(data.mAtlas, atlas);
        EXPECT_EQ(data.mSkeletonPath.mFullPath, kMermaidJson);
    }
}

// Unlike a missing file, a file that exists but cannot be parsed costs the object its earlier
// skeleton, atlas and animation state data. The JSON here breaks off inside the bones array.
TEST_F(SpineDataTest, UnreadableSkeletonJsonEmptiesItButKeepsThePaths) {
    std::ofstream("data/Spine/mermaid/broken.json") << "{\"bones\": [";
    SpineData data;
    Printed([&] { data.Load(kMermaidJson, kMermaidAtlas); });
    const std::string printed = Printed([&] { data.Load("./data/Spine/mermaid/broken.json", kMermaidAtlas); });
    // rfind with position 0 can match only at the start, so this is a prefix test; the parser's
    // own wording after the prefix is left open.
    EXPECT_EQ(printed.rfind("ERROR! Loading skel data Json: ", 0), 0u) << printed;
    EXPECT_NE(printed.find("broken.json"), std::string::npos) << printed;
    EXPECT_EQ(CountLines(printed), 1) << printed;
    EXPECT_EQ(data.mSkeletonData, nullptr);
    EXPECT_EQ(data.mAtlas, nullptr);
    EXPECT_EQ(data.mAnimationStateData, nullptr);
    // The paths still name the last skeleton that loaded, not broken.json, even though its data is
    // gone.
    EXPECT_EQ(data.mSkeletonPath.mFullPath, kMermaidJson);
    EXPECT_EQ(data.mAtlasPath.mFullPath, kMermaidAtlas);
}

// Makes textures with a GL name of their own, nearest-filtered, 2 x 3, whatever the picture.
class GLTextureImporter : public TextureImporter {
public:
    // The path is ignored, so a page can have a texture without a picture on disk.
    IResource* Import(const char*) override {
        auto* texture = new Texture();
        // A name is generated only if the constructor left none, so an existing one is not
        // overwritten and lost.
        if (!texture->mGLTexture)
            glGenTextures(1, &texture->mGLTexture);
        glBindTexture(GL_TEXTURE_2D, texture->mGLTexture);
        // Starting from nearest on both sides means that a linear filter found later must have
        // been set by the page load.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glBindTexture(GL_TEXTURE_2D, 0);
        // Differs from the 16 x 16 written in the atlas text, which shows where the page's final
        // size comes from.
        texture->mWidth = 2;
        texture->mHeight = 3;
        auto* handle = new TResource<Texture>();
        handle->SetData(texture, false);
        return handle;
    }
};

struct FilterCase {
    const char* page;
    const char* filter;
    GLint min;
    GLint mag;
};

// The two sides are mapped separately: "MipMapNearestNearest, Linear" must give nearest for min
// and linear for mag. Mipmap filters come out as nearest, even MipMapLinearLinear.
const FilterCase kFilters[] = {
    {"near.png", "Nearest, Nearest", GL_NEAREST, GL_NEAREST},
    {"lin.png", "Linear, Linear", GL_LINEAR, GL_LINEAR},
    {"mixed.png", "MipMapNearestNearest, Linear", GL_NEAREST, GL_LINEAR},
    {"mip.png", "MipMapLinearLinear, MipMap", GL_NEAREST, GL_NEAREST},
};

TEST_F(SpineDataTest, PageTakesLinearOrNearestFiltersAndTheTextureSize) {
    // Has to precede the LoadResource calls, so that the .png names below are handled by this
    // importer.
    mManager->RegisterImporter(".png", new GLTextureImporter());
    std::string atlasText;
    for (const FilterCase& c : kFilters) {
        mManager->LoadResource((std::string("./data/Spine/filters/") + c.page).c_str(), false, true);
        // A blank line ends a page in the atlas format, so the four entries are read as four pages
        // in table order, which the loop over the pages relies on.
        atlasText += std::string(c.page) + "\nsize: 16, 16\nfilter: " + c.filter + "\n\n";
    }
    fs::create_directories("data/Spine/filters");
    std::ofstream("data/Spine/filters/filters.atlas") << atlasText;
    spine::Atlas atlas("./data/Spine/filters/filters.atlas", &spine::CustomTextureLoader::Instance());
    ASSERT_EQ(atlas.getPages().size(), std::size(kFilters));
    // The loader must leave no texture bound; -1 is a start value that cannot pass for the
    // expected 0 if the query writes nothing.
    GLint bound = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, 0);
    for (size_t i = 0; i < std::size(kFilters); ++i) {
        const FilterCase& c = kFilters[i];
        SCOPED_TRACE(c.page);
        const spine::AtlasPage& page = *atlas.getPages()[i];
        TResource<Texture>* handle = spine::CustomTextureLoader::PageTexture(page);
        ASSERT_NE(handle, nullptr);
        ASSERT_NE(handle->mData, nullptr);
        EXPECT_EQ(handle, mManager->GetResource<Texture>(c.page));
        EXPECT_EQ(page.mWidth, 2);
        EXPECT_EQ(page.mHeight, 3);
        GLint min = 0;
        GLint mag = 0;
        // Filters belong to the texture object, so it has to be bound to be queried; binding 0
        // afterwards keeps the next round independent.
        glBindTexture(GL_TEXTURE_2D, handle->mData->mGLTexture);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &min);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &mag);
        glBindTexture(GL_TEXTURE_2D, 0);
        EXPECT_EQ(min, c.min);
        EXPECT_EQ(mag, c.mag);
    }
}

// The atlas names a picture that is never written. Reading the atlas must still yield its page,
// with a null renderer object that users of the page have to expect.
TEST_F(SpineDataTest, PageThatGivesNoTextureIsReportedAndLeftWithout) {
    fs::create_directories("data/Spine/lost");
    std::ofstream("data/Spine/lost/lost.atlas") << "lost.png\nsize: 16, 16\n";
    // Declared outside the lambda so that the atlas outlives the capture and can be inspected.
    std::unique_ptr<spine::Atlas> atlas;
    const std::string printed = Printed(
        [&] { atlas = std::make_unique<spine::Atlas>("./data/Spine/lost/lost.atlas", &spine::CustomTextureLoader::Instance()); });
    // The path is the atlas's folder joined with the page name, and the space before the line
    // break is part of the compared text.
    EXPECT_EQ(printed, "ERROR! Couldn't load Spine atlas page ./data/Spine/lost/lost.png \n");
    ASSERT_EQ(atlas->getPages().size(), 1u);
    EXPECT_EQ(atlas->getPages()[0]->getRendererObject(), nullptr);
}

} // namespace
} // namespace ZEL
