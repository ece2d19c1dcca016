/*
 * Checks the skeletons stored under data/Spine against what the game expects of them. Load reads
 * one folder's atlas and JSON, while PageChecker compares every page image with the atlas as it is
 * loaded. The tests then go over folder layout, animation names, playback of the intro scenes, the
 * size of the characters and the total size on disk. The last one runs the generator tool into a
 * temporary folder and compares its output with the stored files byte for byte.
 */
#include "SkeletonTestKit.h"
#include "Support/TestSupport.h"

#include "Platform/Files.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>

namespace ZEL::TestKit {
namespace {

namespace fs = std::filesystem;

fs::path SpineFolder() {
    return SourceDir() / "data" / "Spine";
}

// Checks each page image against what the atlas says of it.
class PageChecker : public Sk::TextureLoader {
public:
    void load(Sk::AtlasPage& page, const std::string& path) override {
        int width = 0, height = 0, channels = 0;
        // stbi_info reads the size from the image header without decoding the pixels. If it fails,
        // the checks go on, and the page is still counted.
        EXPECT_TRUE(stbi_info(path.c_str(), &width, &height, &channels)) << path;
        EXPECT_EQ(width, page.mWidth) << path;
        EXPECT_EQ(height, page.mHeight) << path;
        EXPECT_LE(width, 512) << path;
        EXPECT_LE(height, 512) << path;
        // Only the address of mTexture is handed over, as a non-null renderer object; its value is
        // not used.
        page.setRendererObject(&mTexture);
        ++mPages;
    }
    // load allocates nothing, so there is nothing to release.
    void unload(void*) override {}
    int mTexture = 0;
    // Number of load calls, compared later with the number of PNG files in the folder.
    int mPages = 0;
};

// The order of the members matters: they are destroyed in reverse, so the skeleton data goes
// first, then the atlas, and the loader that the atlas was given goes last.
struct Loaded {
    PageChecker pages;
    std::unique_ptr<Sk::Atlas> atlas;
    std::unique_ptr<Sk::SkeletonData> data;
};

// Loads a folder's skeleton the way the game does: atlas first, then the JSON at 0.01.
std::unique_ptr<Loaded> Load(const std::string& name) {
    // Created on the heap because the atlas receives the address of pages, which must stay the
    // same when the result is returned.
    auto loaded = std::make_unique<Loaded>();
    fs::path folder = SpineFolder() / name;
    loaded->atlas = std::make_unique<Sk::Atlas>((folder / (name + ".atlas")).string(), &loaded->pages);
    EXPECT_EQ(loaded->atlas->getError(), "") << name;
    Sk::SkeletonJson reader(loaded->atlas.get());
    // The scale has to be set before reading, as it is applied while the JSON is read: a length of
    // 100 in the file becomes 1 unit.
    reader.setScale(0.01f);
    loaded->data = reader.readSkeletonDataFile((folder / (name + ".json")).string());
    // A failed read is reported here but still returned, so callers that use data must check it
    // for null themselves.
    EXPECT_NE(loaded->data, nullptr) << reader.getError();
    return loaded;
}

std::vector<std::string> Folders() {
    std::vector<std::string> names;
    for (const Platform::FolderEntry& entry : Platform::ListFolderEntries(SpineFolder().string())) {
        if (entry.isFolder)
            names.push_back(entry.name);
    }
    return names;
}

// Names shared by all characters; ExpectedAnimations adds the losing animation to a copy.
// "character_idle" must stay at the front, because the first name is also compared with the
// skeleton's first animation.
const std::vector<std::string> kCharacterAnimations = {
    "character_idle", "character_run",  "character_jump_anticipation", "character_jump_takeoff",
    "character_jump_falling", "character_dash", "character_stun", "character_block",
    "character_grab", "character_transformation",
};

const char* const kCharacters[] = {"mermaid", "hanselgretel", "cpnhook", "peterpan", "seawitch",
                                   "whiterabbit", "redhood", "madhat", "wolf"};

const char* const kScenes[] = {"SCENE 1", "SCENE 2", "SCENE 3 AND 4", "SCENE 5", "SCENE 6", "SCENE 7", "SCENE 8"};

// Maps each folder name to the animations its skeleton must hold. The first name in a list must be
// the skeleton's first animation, while the order of the others is not checked. A new folder under
// data/Spine needs an entry here, since the number of entries is compared with the number of
// folders.
std::map<std::string, std::vector<std::string>> ExpectedAnimations() {
    std::map<std::string, std::vector<std::string>> expected;
    for (const char* character : kCharacters) {
        std::vector<std::string> names = kCharacterAnimations;
        // One character spells this animation differently, and the lookup is by exact name.
        names.push_back(std::string(character) == "cpnhook" ? "character_loose" : "character_lose");
        expected[character] = names;
    }
    for (const char* object : {"button", "door", "personal_door", "key", "breakable_platform", "bouncing_platform",
                               "pressing_machine", "turret", "bullet", "candy", "hud_gauge"})
        expected[object] = {"animation"};
    expected["watercurrent"] = {"spine_animations_watercurrent_stayingup", "spine_animations_watercurrent_goingdown",
                                "spine_animations_watercurrent_idle", "spine_animations_watercurrent_goingup"};
    expected["menu_button"] = {"idle", "hovered"};
    for (const char* scene : kScenes)
        expected[scene] = {"animation"};
    return expected;
}

TEST(SampleData, EveryFolderListsItsAtlasThenItsSkeletonAndLoads) {
    std::vector<std::string> folders = Folders();
    // Compares only the counts. A folder under an unexpected name shows up in the next test, where
    // loading the expected name fails.
    EXPECT_EQ(folders.size(), ExpectedAnimations().size());
    for (const std::string& name : folders) {
        // The skeletal-animation list takes its first line as the atlas, its second as the JSON.
        std::vector<Platform::FolderEntry> entries = Platform::ListFolderEntries((SpineFolder() / name).string());
        // At least an atlas, a JSON file and one image. Stopping here also keeps the accesses to
        // entries 0 and 1 in range.
        ASSERT_GE(entries.size(), 3u) << name;
        EXPECT_EQ(entries[0].name, name + ".atlas");
        EXPECT_EQ(entries[1].name, name + ".json");
        for (size_t i = 2; i < entries.size(); ++i)
            EXPECT_EQ(fs::path(entries[i].name).extension(), ".png") << name;
        std::unique_ptr<Loaded> loaded = Load(name);
        // Every entry after the atlas and the JSON is a PNG, so a folder of 4 entries must load 2
        // pages. An image that the atlas does not name makes the counts differ.
        EXPECT_EQ(loaded->pages.mPages, static_cast<int>(entries.size()) - 2) << name;
    }
}

TEST(SampleData, SkeletonsHoldTheAnimationsTheGameStarts) {
    for (const auto& [name, animations] : ExpectedAnimations()) {
        std::unique_ptr<Loaded> loaded = Load(name);
        ASSERT_NE(loaded->data, nullptr) << name;
        for (const std::string& animation : animations)
            EXPECT_NE(loaded->data->findAnimation(animation), nullptr) << name << " lacks " << animation;
        // The reset starts the first animation, so it must be the one the game means.
        EXPECT_EQ(loaded->data->getAnimations()[0]->getName(), animations[0]) << name;
    }
}

TEST(SampleData, IntroScenesPlayTheirFirstAnimationOnceAndComplete) {
    for (const char* scene : kScenes) {
        std::unique_ptr<Loaded> loaded = Load(scene);
        ASSERT_NE(loaded->data, nullptr) << scene;
        Sk::Animation* first = loaded->data->getAnimations()[0];
        EXPECT_GE(first->getDuration(), 3.0f) << scene;
        EXPECT_LE(first->getDuration(), 5.0f) << scene;

        Sk::Skeleton skeleton(loaded->data.get());
        Sk::AnimationStateData stateData(loaded->data.get());
        Sk::AnimationState state(&stateData);
        RecordingListener listener;
        state.setAnimation(0, first, false);
        // Attached after setAnimation, so the listener hears only what is raised from here on.
        state.setListener(&listener);
        // The intro's own pace: frames of 1/60 s at a time scale of 0.869.
        const float step = 0.869f / 60.0f;
        // Runs one second past the end, so that completion is reached and a second one would be
        // noticed. A 3 s scene takes about 276 steps of roughly 0.0145 s.
        for (float t = 0; t < first->getDuration() + 1.0f; t += step) {
            state.update(step);
            state.apply(skeleton);
            skeleton.updateWorldTransform();
        }
        // The whole list is compared, so a missing Complete, a repeated one or any other recorded
        // event fails.
        EXPECT_EQ(listener.mHeard, (std::vector<Heard>{{Sk::EventType_Complete, first->getName()}})) << scene;
    }
}

// World bounds of a slot's attachment, region or mesh; false when it shows neither.
bool Bounds(Sk::Slot& slot, float& minX, float& maxX, float& minY, float& maxY) {
    std::vector<float> world;
    // dynamic_cast gives null for a null pointer as well, so an empty slot falls through both
    // branches to the false return.
    if (auto* region = dynamic_cast<Sk::RegionAttachment*>(slot.getAttachment())) {
        // A region has four corners of x and y, hence 8 floats, written from offset 0 with a
        // stride of 2.
        world.resize(8);
        region->computeWorldVertices(slot, world.data(), 0, 2);
    } else if (auto* mesh = dynamic_cast<Sk::MeshAttachment*>(slot.getAttachment())) {
        world.resize(mesh->getWorldVerticesLength());
        mesh->computeWorldVertices(slot, world.data());
    } else {
        // The four outputs are left untouched here, so they mean something only after a true
        // return.
        return false;
    }
    // Starting values far outside the skeletons' range, so the first vertex replaces all of them.
    minX = minY = 1e9f;
    maxX = maxY = -1e9f;
    for (size_t i = 0; i < world.size(); i += 2) {
        minX = std::min(minX, world[i]);
        maxX = std::max(maxX, world[i]);
        minY = std::min(minY, world[i + 1]);
        maxY = std::max(maxY, world[i + 1]);
    }
    return true;
}

TEST(SampleData, CharactersStandInTheirColliderAtTheUsualScale) {
    for (const char* character : kCharacters) {
        std::unique_ptr<Loaded> loaded = Load(character);
        ASSERT_NE(loaded->data, nullptr);
        Sk::Skeleton skeleton(loaded->data.get());
        // No animation is applied, so the bounds below are those of the setup pose.
        skeleton.updateWorldTransform();
        float minX, maxX, minY, maxY;
        // The feet stand on the origin: legs, or the mermaid's tail, reach down to the collider's
        // floor, which the player object's collider keeps half a unit below its centre.
        Sk::Slot& lower = *skeleton.findSlot(std::string(character) == "mermaid" ? "tail" : "legF");
        ASSERT_TRUE(Bounds(lower, minX, maxX, minY, maxY)) << character;
        EXPECT_NEAR(minY, 0.0f, 0.03f) << character;
        ASSERT_TRUE(Bounds(*skeleton.findSlot("head"), minX, maxX, minY, maxY)) << character;
        // With the feet at 0, the head may reach at most 1 unit up.
        EXPECT_LE(maxY, 1.0f) << character;
        // Every slot showing a region or a mesh must fit within half a unit to either side of the
        // origin; slots showing neither are skipped.
        for (Sk::Slot* slot : skeleton.getDrawOrder()) {
            if (Bounds(*slot, minX, maxX, minY, maxY)) {
                EXPECT_GE(minX, -0.5f) << character << " " << slot->getData().mName;
                EXPECT_LE(maxX, 0.5f) << character << " " << slot->getData().mName;
            }
        }
    }
}

TEST(SampleData, TheWholeSetStaysSmall) {
    uintmax_t bytes = 0;
    for (const auto& entry : fs::recursive_directory_iterator(SpineFolder())) {
        if (entry.is_regular_file())
            bytes += entry.file_size();
    }
    // The limit is 3 MiB, or 3145728 bytes, over all files in all subfolders.
    EXPECT_LT(bytes, 3u * 1024 * 1024);
}

TEST(SampleData, GeneratorWritesTheSameBytesAgain) {
    fs::path tool = BinaryDir() / "tools" / "tool_gen_skeletons";
    ASSERT_TRUE(fs::exists(tool)) << tool << " is built with the rest of the tree";
    TempDir out;
    std::ostringstream command;
    // The quotes keep a path with spaces together as one shell argument, and the tool's normal
    // output is discarded.
    command << "'" << tool.string() << "' '" << (out.Path() / "Spine").string() << "' > /dev/null";
    ASSERT_EQ(std::system(command.str().c_str()), 0);

    // Both lists hold paths relative to their own root, so that the two trees can be compared.
    std::vector<fs::path> made, checkedIn;
    for (const auto& entry : fs::recursive_directory_iterator(out.Path() / "Spine"))
        if (entry.is_regular_file())
            made.push_back(fs::relative(entry.path(), out.Path() / "Spine"));
    for (const auto& entry : fs::recursive_directory_iterator(SpineFolder()))
        if (entry.is_regular_file())
            checkedIn.push_back(fs::relative(entry.path(), SpineFolder()));
    // Directory iteration has no guaranteed order, so both lists are sorted before comparing.
    std::sort(made.begin(), made.end());
    std::sort(checkedIn.begin(), checkedIn.end());
    EXPECT_EQ(made, checkedIn);
    for (const fs::path& file : made) {
        // A file missing from the stored set has already been reported by the list comparison, so
        // it is skipped here.
        if (fs::exists(SpineFolder() / file)) {
            // Comparing inside EXPECT_TRUE prints just the file name on a mismatch, where
            // EXPECT_EQ would print both contents.
            EXPECT_TRUE(ReadFile(out.Path() / "Spine" / file) == ReadFile(SpineFolder() / file)) << file;
        }
    }
}

} // namespace
} // namespace ZEL::TestKit
