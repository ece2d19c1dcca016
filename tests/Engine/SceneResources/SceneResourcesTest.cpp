/*
 * Saves and loads the lists that tell which resources a scene needs, and checks what the manager
 * then holds. The tests build spaces and objects by hand or write a list as text, call Save or
 * Load, and compare the printed lines, the manager's mSceneResources and the addresses of the
 * loaded objects. A file has to be registered with AddFile before a list can load it, because the
 * lists name keys and the path comes from the filed handle. mSceneResources carries the current
 * list from one Load to the next, so loading a second list shows what is kept, unloaded or
 * imported anew.
 */
#include "Engine/Animation/SkeletonAnimComp.h"
#include "Engine/Animation/SpineData.h"
#include "Engine/App/Scene.h"
#include "Engine/Audio/AudioSystem.h"
#include "Engine/Audio/Emitter.h"
#include "Engine/Audio/Sound.h"
#include "Engine/Core/Factory.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Singleton.h"
#include "Engine/Core/Space.h"
#include "Engine/Graphics/Components/Renderable.h"
#include "Engine/Graphics/Components/TextRenderable.h"
#include "Engine/Graphics/Texture.h"
#include "Engine/Graphics/TextureAtlas.h"
#include "Engine/Resources/ResourceManager.h"
#include "Platform/Audio/AudioTestSupport.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace ZEL {
namespace {

namespace fs = std::filesystem;

// One opaque pixel: a real picture that decodes, so an import is seen in the texture's size.
const std::string kPixelPng(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x01\x00\x00\x00\x01\x08\x06\x00"
    "\x00\x00\x1f\x15\xc4\x89\x00\x00\x00\x0d\x49\x44\x41\x54\x78\x9c\x63\xf8\xcf\xc0\xf0\x1f\x00\x05\x00\x01\xff"
    "\x89\x99\x3d\x1d\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
    70);

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// A data tree of the test's own below "game/" (so that "../" leads to files that exist but lie
// outside it), the resource manager, and the audio system on a mixer without a device, so that
// sounds that are found get channels.
class SceneResourcesTest : public testing::Test {
protected:
    // The folders, the volume settings and the current directory are in place before anything is
    // initialized, since the engine's paths such as "./data/" are relative to the current
    // directory.
    void SetUp() override {
        fs::create_directories(mDir.Path() / "game/data/jsons/resources");
        mDir.Write("game/data/jsons/UserInfo.json", R"({"Volume": {"General": 1.0, "Music": 1.0, "SFX": 1.0}})");
        mCwd = std::make_unique<TestKit::ScopedCwd>(mDir.Path() / "game");
        mManager = GetSingleton<ResourceManager>();
        mScene = GetSingleton<Scene>();
        // Whatever start-up prints is captured and dropped here, so it does not mix with the test
        // output.
        TestKit::Printed([this] {
            mManager->Initialize();
            ZELAudioSystem* audio = GetSingleton<ZELAudioSystem>();
            // Has to be set before Initialize, which would otherwise start the mixer without this
            // flag.
            audio->mMixerFlags = Platform::Audio::INIT_NO_DEVICE;
            audio->Initialize();
        });
    }

    // Spaces go first, while the resources that their components point to still exist. The current
    // directory is restored last, before the temporary folder's own object is destroyed.
    void TearDown() override {
        mScene->RemoveSpaces();
        mManager->Shutdown();
        DeleteSingletons();
        mCwd.reset();
    }

    // Writes a picture or a sound below the tree and registers it as the start-up walk does.
    void AddFile(const std::string& relative) {
        // The extension picks the content: a short constant sound for ".wav", the one-pixel
        // picture for anything else. Registration then passes createEmpty, so the handle knows its
        // path but has no object until a request or a list loads it.
        const bool sound = relative.ends_with(".wav");
        mDir.Write("game/" + relative, sound ? TestKit::ConstantWav(441) : kPixelPng);
        mManager->LoadResource(("./" + relative).c_str(), false, true);
    }

    fs::path ListFile(const std::string& scene) const {
        return mDir.Path() / ("game/data/jsons/resources/" + scene + ".resources.json");
    }
    void WriteList(const std::string& scene, const std::string& text) const {
        mDir.Write("game/data/jsons/resources/" + scene + ".resources.json", text);
    }

    // What the call printed.
    std::string Load(const std::string& scene) {
        return TestKit::Printed([&] { mManager->LoadSceneResources(scene); });
    }
    std::string Save(const std::string& scene) {
        return TestKit::Printed([&] { mManager->SaveSceneResources(scene); });
    }

    // Looks without loading. GetResource would import a registered file on the spot and so spoil a
    // check that something is unloaded. Null stands for both a missing handle and a handle without
    // an object.
    IBase* ObjectOf(const std::string& type, const std::string& key) {
        auto& filed = mManager->mResources[type];
        auto it = filed.find(key);
        return it == filed.end() ? nullptr : it->second->GetData();
    }
    IBase* Picture(const std::string& key) { return ObjectOf("Texture", key); }
    IBase* SoundObject(const std::string& key) { return ObjectOf("Sound", key); }

    // A space is its own mSpace. The order in which spaces are added matters to the tests that
    // compare a saved list, as entries follow it.
    Space* AddSpace(const std::string& name) {
        Space* space = GetSingleton<Factory>()->Create<Space>();
        space->mName = name;
        space->mSpace = space;
        mScene->mSpaces.push_back(space);
        return space;
    }
    // A top-level object of the space, or a child of the parent when one is given.
    GameObject* AddObject(Space* space, const std::string& name, GameObject* parent = nullptr) {
        // The object goes into exactly one child list, the parent's or the space's. That choice
        // makes it top-level or nested, which decides whether saving sees it.
        GameObject* object = GetSingleton<Factory>()->Create<GameObject>();
        object->mName = name;
        object->mSpace = space;
        object->mParent = parent;
        (parent ? parent->mChildren : space->mChildren).push_back(object);
        return object;
    }
    // Works for any component with mTexture and mAtlas. A null name leaves that member untouched,
    // and a name that was never registered still gives a placeholder handle, which is enough for a
    // sprite to appear in a saved list.
    template <class T = Renderable>
    T* AddSprite(GameObject* object, const char* texture, const char* atlas = nullptr) {
        T* sprite = object->AddComp<T>();
        if (texture)
            sprite->mTexture = GetResource<Texture>(texture);
        if (atlas)
            sprite->mAtlas = GetResource<TextureAtlas>(atlas);
        return sprite;
    }
    void AddSkeleton(GameObject* object, const char* list) {
        object->AddComp<SkeletonAnimComp>()->my_spine = GetResource<SpineData>(list);
    }
    // Adds one audio per path and keeps repeats, so that removing duplicates is left to the saving
    // code under test.
    void AddSounds(GameObject* object, const std::vector<std::string>& paths) {
        auto* emitter = object->AddComp<EmiterComp>();
        for (const std::string& path : paths) {
            emitter->mAudios.emplace_back();
            emitter->mAudios.back().SetSound(path.c_str());
        }
    }

    TestKit::TempDir mDir;
    std::unique_ptr<TestKit::ScopedCwd> mCwd;
    ResourceManager* mManager = nullptr;
    Scene* mScene = nullptr;
};

// Entries follow the order of spaces and of their objects, each key once at its first appearance,
// with a sprite's texture ahead of its atlas. Pictures are listed although none is registered
// here, whereas a sound has to be found to be listed.
TEST_F(SceneResourcesTest, ListHoldsTheSpritesSkeletonsAndFoundSoundsOfTopLevelObjects) {
    AddFile("data/Sounds/jump.wav");
    AddFile("data/Sounds/click.wav");
    Space* main = AddSpace("Main");
    AddSprite(AddObject(main, "hero"), "hero.png");
    // Given as a path, yet it comes down to the key "hero.png" and adds no second entry.
    AddSprite(AddObject(main, "hero again"), "./data/Images/hero.png");
    AddSprite(AddObject(main, "door"), "door.png", "common.atlas");
    AddSprite(AddObject(main, "sign"), nullptr, "common.atlas");
    // The texture of a text component stays out: letters.png does not appear in the expected list.
    AddSprite<TextRenderable>(AddObject(main, "label"), "letters.png");
    GameObject* wolf = AddObject(main, "wolf");
    AddSkeleton(wolf, "wolf.spine");
    // Three audios leave one entry, because missing.wav has no file and the second jump.wav is a
    // repeat.
    AddSounds(wolf, {"./data/Sounds/jump.wav", "./data/Sounds/missing.wav", "./data/Sounds/jump.wav"});
    // The parent is top-level and has no resources of its own, so nothing of this branch is
    // listed. click.wav does appear, but through the gauge in the second space.
    GameObject* nested = AddObject(main, "nested", AddObject(main, "parent"));
    AddSprite(nested, "nested.png");
    AddSkeleton(nested, "nested.spine");
    AddSounds(nested, {"./data/Sounds/click.wav"});
    GameObject* gauge = AddObject(AddSpace("HUD"), "gauge");
    AddSkeleton(gauge, "gauge.spine");
    AddSprite(gauge, "hero.png");
    AddSounds(gauge, {"./data/Sounds/click.wav"});

    EXPECT_EQ(Save("Level"), "");
    // The whole text is compared, which also fixes the indentation of four spaces, the
    // alphabetical order of the members and the absence of a newline at the end.
    EXPECT_EQ(TestKit::ReadFile(ListFile("Level")), R"({
    "Animations": [
        {
            "_filename": "wolf.spine"
        },
        {
            "_filename": "gauge.spine"
        }
    ],
    "Images": [
        {
            "_filename": "hero.png"
        },
        {
            "_filename": "door.png"
        },
        {
            "_filename": "common.atlas"
        }
    ],
    "Sounds": [
        {
            "_filename": "jump.wav"
        },
        {
            "_filename": "click.wav"
        }
    ]
})");
}

// Sources that do not count are all present: a sound without a file, a sprite on a child, and a
// space without objects. Together they must give the same result as an empty scene.
TEST_F(SceneResourcesTest, SceneWhoseTopLevelObjectsUseNothingWritesNull) {
    // An older list is in place to show that saving replaces it. Were the file merely left alone,
    // old.png would go on being loaded for a scene that no longer uses it.
    WriteList("Menu", R"({"Images": [{"_filename": "old.png"}]})");
    GameObject* parent = AddObject(AddSpace("Main"), "parent");
    AddSounds(parent, {"./data/Sounds/missing.wav"});
    AddSprite(AddObject(mScene->mSpaces[0], "child", parent), "child.png");
    AddSpace("PauseMenu");
    Save("Menu");
    EXPECT_EQ(TestKit::ReadFile(ListFile("Menu")), "null");
}

// Saving does not create the folder. In a tree without it the call ends silently and leaves
// nothing behind.
TEST_F(SceneResourcesTest, ListWithoutItsFolderIsNotWrittenAndNotReported) {
    fs::remove_all(mDir.Path() / "game/data/jsons/resources");
    AddSprite(AddObject(AddSpace("Main"), "hero"), "hero.png");
    EXPECT_EQ(Save("Level"), "");
    EXPECT_FALSE(fs::exists(mDir.Path() / "game/data/jsons/resources"));
}

// Follows a full round: a first visit that loads on request, the save, the scene's end, and the
// load from the saved list.
TEST_F(SceneResourcesTest, WrittenListIsLoadedUpFrontAtTheNextVisit) {
    AddFile("data/Images/hero.png");
    AddFile("data/Sounds/jump.wav");
    GameObject* hero = AddObject(AddSpace("Main"), "hero");
    AddSprite(hero, "hero.png");
    AddSounds(hero, {"./data/Sounds/jump.wav"});
    Save("Level");
    IBase* picture = Picture("hero.png");
    IBase* sound = SoundObject("jump.wav");
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(sound, nullptr);
    // Removes the components of the first visit before Load replaces the objects that they refer
    // to.
    mScene->RemoveSpaces();

    EXPECT_EQ(Load("Level"), "");
    EXPECT_EQ(mManager->mSceneResources, (std::vector<std::string>{"hero.png", "jump.wav"}));
    // Loaded on request during the last visit, yet imported anew: listed only by the new list.
    ASSERT_NE(Picture("hero.png"), nullptr);
    EXPECT_NE(Picture("hero.png"), picture);
    // A width of one shows that the file was really decoded, not just that an object was made.
    EXPECT_EQ(static_cast<Texture*>(Picture("hero.png"))->mWidth, 1);
    ASSERT_NE(SoundObject("jump.wav"), nullptr);
    EXPECT_NE(SoundObject("jump.wav"), sound);
}

// Three groups are told apart. Keys in both lists keep their object, keys only in the old list
// lose it, and keys only in the new list are imported, even if a request had already loaded them.
TEST_F(SceneResourcesTest, SwitchKeepsWhatBothListsHoldAndUnloadsWhatOnlyTheOldOneHeld) {
    for (const char* file : {"data/Images/keep.png", "data/Images/old.png", "data/Images/new.png",
                             "data/Sounds/both.wav", "data/Sounds/old.wav"})
        AddFile(file);
    WriteList("First", R"({"Images": [{"_filename": "keep.png"}, {"_filename": "old.png"}],
                           "Sounds": [{"_filename": "old.wav"}, {"_filename": "both.wav"}]})");
    ASSERT_EQ(Load("First"), "");
    IBase* keep = Picture("keep.png");
    IBase* both = SoundObject("both.wav");
    ASSERT_NE(keep, nullptr);
    ASSERT_NE(both, nullptr);
    ASSERT_NE(Picture("old.png"), nullptr);
    ASSERT_NE(SoundObject("old.wav"), nullptr);
    TResource<Texture>* oldHandle = GetResource<Texture>("old.png");
    // Loads new.png on request while the first list is current. Not being in that list, it counts
    // as new to the second one.
    TResource<Texture>* newHandle = GetResource<Texture>("new.png");
    IBase* requested = newHandle->mData;
    ASSERT_NE(requested, nullptr);

    // "Sounds" is written before "Images" here, but the JSON object sorts its members by name, so
    // the pictures come first in mSceneResources. Within an array the written order stays:
    // new.png, then keep.png.
    WriteList("Second", R"({"Sounds": [{"_filename": "both.wav"}],
                            "Images": [{"_filename": "new.png"}, {"_filename": "keep.png"}]})");
    EXPECT_EQ(Load("Second"), "");

    EXPECT_EQ(mManager->mSceneResources, (std::vector<std::string>{"new.png", "keep.png", "both.wav"}));
    // The same address means that the object was neither unloaded nor imported again during the
    // switch.
    EXPECT_EQ(Picture("keep.png"), keep);
    EXPECT_EQ(SoundObject("both.wav"), both);
    EXPECT_EQ(Picture("old.png"), nullptr);
    EXPECT_EQ(SoundObject("old.wav"), nullptr);
    ASSERT_NE(newHandle->mData, nullptr);
    EXPECT_NE(newHandle->mData, requested);
    // The handle stays filed, so the next request loads the file again.
    EXPECT_EQ(GetResource<Texture>("old.png"), oldHandle);
    EXPECT_NE(oldHandle->mData, nullptr);
}

// A list that holds null is valid and empty, so it takes over as the current list. This is what
// saving writes for a scene without resources, and it differs from a missing or unreadable file,
// which changes nothing.
TEST_F(SceneResourcesTest, NullListLoadsNothingAndUnloadsThePreviousList) {
    AddFile("data/Images/hero.png");
    WriteList("First", R"({"Images": [{"_filename": "hero.png"}]})");
    Load("First");
    ASSERT_NE(Picture("hero.png"), nullptr);
    WriteList("Empty", "null");
    EXPECT_EQ(Load("Empty"), "");
    EXPECT_TRUE(mManager->mSceneResources.empty());
    EXPECT_EQ(Picture("hero.png"), nullptr);
}

TEST_F(SceneResourcesTest, KeyListedTwiceIsTakenOnce) {
    AddFile("data/Images/hero.png");
    WriteList("First", R"({"Images": [{"_filename": "hero.png"}]})");
    Load("First");
    IBase* kept = Picture("hero.png");
    // The second entry spells out the path of the first one. Both come down to the key "hero.png",
    // so one entry remains, and since the first list had it too, its object is kept.
    WriteList("Second", R"({"Images": [{"_filename": "hero.png"}, {"_filename": "./data/Images/hero.png"}]})");
    EXPECT_EQ(Load("Second"), "");
    EXPECT_EQ(Picture("hero.png"), kept);
    EXPECT_EQ(mManager->mSceneResources, std::vector<std::string>{"hero.png"});
}

// A list that is unusable as a whole, unlike one with single bad entries.
struct BrokenListCase {
    const char* what;
    const char* content; // nullptr: there is no list file
};

// The previous list and its objects must survive a failed load. A file that is not there is normal
// for a scene never saved and prints nothing; a file with unusable content prints one line that
// starts with its path.
TEST_F(SceneResourcesTest, MissingOrBrokenListLeavesThePreviousListCurrent) {
    AddFile("data/Images/hero.png");
    WriteList("First", R"({"Images": [{"_filename": "hero.png"}]})");
    Load("First");
    IBase* loaded = Picture("hero.png");
    const BrokenListCase cases[] = {
        {"missing", nullptr},
        {"not JSON", R"({"Images": [{"_filename": )"},
        {"empty", ""},
        {"an array", R"([{"_filename": "hero.png"}])"},
        {"a string", R"("hero.png")"},
    };
    for (const BrokenListCase& c : cases) {
        // Clears the file of the row before, so that "missing" is truly missing. The row "empty"
        // differs from it: that file exists and has no bytes.
        fs::remove(ListFile("Second"));
        if (c.content)
            WriteList("Second", c.content);
        const std::string printed = Load("Second");
        if (c.content) {
            EXPECT_EQ(TestKit::CountLines(printed), 1) << c.what << ": " << printed;
            EXPECT_TRUE(printed.starts_with(".\\data\\jsons\\resources\\Second.resources.json: ")) << c.what << ": "
                                                                                                 << printed;
        } else {
            EXPECT_EQ(printed, "") << c.what;
        }
        EXPECT_EQ(mManager->mSceneResources, std::vector<std::string>{"hero.png"}) << c.what;
        // The same address, not just some picture, shows that nothing was unloaded and loaded
        // again along the way.
        EXPECT_EQ(Picture("hero.png"), loaded) << c.what;
    }
}

// One faulty member, placed next to a good one in the same list.
struct BadEntryCase {
    const char* what;
    const char* members; // the list's members besides the good "Sounds" one
    const char* reported; // the end of the owner, the key and the problem that the one line names
};

// One bad entry costs only itself: it gives one line, stays out of mSceneResources, and the good
// sound beside it loads in each row.
TEST_F(SceneResourcesTest, BadEntryIsReportedAndTheRestOfTheListLoads) {
    AddFile("data/Sounds/good.wav");
    // Registered first and deleted afterwards, so the handle has a path that leads to no file.
    // That is a different fault from ghost.png, whose handle has no path, and from unknown.png,
    // which has no handle; the last two share one message.
    AddFile("data/Images/gone.png");
    fs::remove(mDir.Path() / "game/data/Images/gone.png");
    // Known to the manager only as a placeholder: a request for a file that was never found.
    GetResource<Texture>("ghost.png");
    const BadEntryCase cases[] = {
        {"member not an array", R"("Images": {"_filename": "a.png"})", "resource list: key \"Images\""},
        {"element not an object", R"("Images": ["a.png"])", "resource list Images[0]: key \"_filename\""},
        {"no file name", R"("Images": [{"name": "a.png"}])", "Images[0]: key \"_filename\" is missing"},
        {"file name not a string", R"("Images": [{"_filename": 5}])", "Images[0]: key \"_filename\" is not a string"},
        {"empty file name", R"("Images": [{"_filename": ""}])", "Images[0]: key \"_filename\" is empty"},
        {"no importer", R"("Notes": [{"_filename": "notes.txt"}])",
         "Notes[0]: key \"_filename\" names \"notes.txt\", whose extension has no importer"},
        {"placeholder only", R"("Images": [{"_filename": "ghost.png"}])",
         "Images[0]: key \"_filename\" names \"ghost.png\", a file that was never registered"},
        {"no handle at all", R"("Images": [{"_filename": "unknown.png"}])",
         "Images[0]: key \"_filename\" names \"unknown.png\", a file that was never registered"},
        {"file gone", R"("Images": [{"_filename": "gone.png"}])",
         "Images[0]: key \"_filename\" names \"gone.png\", whose file .\\data\\Images\\gone.png no longer exists"},
    };
    for (const BadEntryCase& c : cases) {
        // Loading a null list first unloads good.wav and empties mSceneResources. Without it the
        // sound would be kept from the row before, and its presence would prove nothing about this
        // row.
        WriteList("Level", "null");
        Load("Level");
        // For the first row this gives {"Images": {"_filename": "a.png"}, "Sounds": [{"_filename":
        // "good.wav"}]}.
        WriteList("Level", std::string("{") + c.members + R"(, "Sounds": [{"_filename": "good.wav"}]})");
        const std::string printed = Load("Level");
        EXPECT_EQ(TestKit::CountLines(printed), 1) << c.what << ": " << printed;
        EXPECT_TRUE(printed.starts_with(".\\data\\jsons\\resources\\Level.resources.json: resource list"))
            << c.what << ": " << printed;
        // The message has to locate the fault by member and index, as in Images[0], so that the
        // entry can be found in a long list.
        EXPECT_TRUE(Has(printed, c.reported))
            << c.what << ": " << printed;
        EXPECT_EQ(mManager->mSceneResources, std::vector<std::string>{"good.wav"}) << c.what;
        EXPECT_NE(SoundObject("good.wav"), nullptr) << c.what;
        EXPECT_EQ(Picture("ghost.png"), nullptr) << c.what;
        EXPECT_EQ(Picture("gone.png"), nullptr) << c.what;
    }
}

// A spelling of one file name, and whether a list may use it.
struct PathCase {
    const char* what;
    const char* filename;
    bool loads;
};

// The entry's text is judged before it is cut down to a key. All rows end in the name hero.png,
// which is registered, so a check on the key alone would let "../outside/hero.png" load the
// picture from the data tree.
TEST_F(SceneResourcesTest, ListedFileOutsideTheDataTreeIsRefused) {
    AddFile("data/Images/hero.png");
    // No such file is written, so the refusal cannot depend on whether the file exists.
    const std::string outside = (mDir.Path() / "outside/hero.png").string();
    // The row "parent folder inside the path" begins with ./data/ and still leaves it, so
    // comparing the beginning of the text is not enough. Backslash forms are included because both
    // separators have to be understood.
    const PathCase cases[] = {
        {"bare key", "hero.png", true},
        {"path below the data tree", "./data/Images/hero.png", true},
        {"path below the data tree, backslashes", ".\\data\\Images\\hero.png", true},
        {"parent folder", "../outside/hero.png", false},
        {"parent folder inside the path", "./data/../../outside/hero.png", false},
        {"absolute path", outside.c_str(), false},
        {"absolute path, backslash", "\\outside\\hero.png", false},
        {"other folder", "./elsewhere/hero.png", false},
        {"drive letter", "C:\\data\\hero.png", false},
    };
    for (const PathCase& c : cases) {
        // Unloads the picture that an earlier row may have loaded; otherwise a refused row would
        // still find it.
        WriteList("Level", "null");
        Load("Level");
        // Built as JSON and not pasted into a string, because the backslashes in some rows need
        // escaping.
        WriteList("Level", json{{"Images", {{{"_filename", c.filename}}}}}.dump());
        const std::string printed = Load("Level");
        EXPECT_EQ(Picture("hero.png") != nullptr, c.loads) << c.what;
        if (c.loads) {
            EXPECT_EQ(printed, "") << c.what;
        } else {
            EXPECT_EQ(TestKit::CountLines(printed), 1) << c.what << ": " << printed;
            // The message repeats the name exactly as the list has it, backslashes included, not a
            // normalized form.
            const std::string line = "names \"" + std::string(c.filename) + "\", a file outside ./data/; refused\n";
            EXPECT_TRUE(Has(printed, line)) << c.what << ": " << printed;
        }
    }
}

// Complements the check on the entry's text. A bare key such as "far.png" passes that one, so the
// path recorded in the handle has to be judged as well, whether it is relative or absolute.
TEST_F(SceneResourcesTest, FileRegisteredOutsideTheDataTreeIsNotLoadedFromTheList) {
    mDir.Write("outside/far.png", kPixelPng);
    std::string absolute = (mDir.Path() / "outside/near.png").string();
    mDir.Write("outside/near.png", kPixelPng);
    // Game code may register any path; a list must still not reach past ./data/.
    mManager->LoadResource("../outside/far.png", false, true);
    mManager->LoadResource(absolute.c_str(), false, true);
    WriteList("Level", R"({"Images": [{"_filename": "far.png"}, {"_filename": "near.png"}]})");
    const std::string printed = Load("Level");
    // One line per refused entry; the first refusal does not end the reading of the list.
    EXPECT_EQ(TestKit::CountLines(printed), 2) << printed;
    EXPECT_TRUE(Has(printed, "\"far.png\", whose file ..\\outside\\far.png lies outside ./data/; refused\n"))
        << printed;
    // The manager reports paths with backslashes, so the expected text is converted in the same
    // way.
    std::replace(absolute.begin(), absolute.end(), '/', '\\');
    EXPECT_TRUE(Has(printed, "\"near.png\", whose file " + absolute + " lies outside ./data/; refused\n")) << printed;
    EXPECT_EQ(Picture("far.png"), nullptr);
    EXPECT_EQ(Picture("near.png"), nullptr);
    EXPECT_TRUE(mManager->mSceneResources.empty());
}

// The scene name becomes part of a file name, so a name with separators or made of dots could
// point elsewhere. Load and Save both have to refuse it, with one line each.
TEST_F(SceneResourcesTest, SceneNameThatWouldLeadOutOfTheListFolderIsRefused) {
    // Registered so that a planted list, if it were read, would show itself by loading this
    // picture.
    AddFile("data/Images/hero.png");
    // Where "../Stolen" would lead: a list that must be neither read nor replaced.
    const std::string planted = R"({"Images": [{"_filename": "hero.png"}]})";
    // Two copies, because the names climb by different amounts: from data/jsons/resources,
    // "../Stolen" leads to data/jsons and "../../Stolen" to data.
    mDir.Write("game/data/jsons/Stolen.resources.json", planted);
    mDir.Write("game/data/Stolen.resources.json", planted);
    for (const char* name : {"../Stolen", "..\\Stolen", "../../Stolen", "sub/Level", "sub\\Level", ".."}) {
        const std::string loaded = Load(name);
        EXPECT_EQ(TestKit::CountLines(loaded), 1) << name << ": " << loaded;
        EXPECT_TRUE(Has(loaded, "is not read: it would lie outside .\\data\\jsons\\resources\\"))
            << name << ": " << loaded;
        EXPECT_EQ(Picture("hero.png"), nullptr) << name;
        const std::string saved = Save(name);
        EXPECT_EQ(TestKit::CountLines(saved), 1) << name << ": " << saved;
        EXPECT_TRUE(Has(saved, "is not written: it would lie outside")) << name << ": " << saved;
    }
    // Save runs with no spaces and would write null, so unchanged text shows that neither file was
    // replaced.
    EXPECT_EQ(TestKit::ReadFile(mDir.Path() / "game/data/jsons/Stolen.resources.json"), planted);
    EXPECT_EQ(TestKit::ReadFile(mDir.Path() / "game/data/Stolen.resources.json"), planted);
    EXPECT_FALSE(fs::exists(mDir.Path() / "game/data/jsons/resources/sub"));
    // The name ".." followed by ".resources.json" gives "...resources.json", an ordinary file
    // inside the folder. It is refused all the same and must not appear.
    EXPECT_FALSE(fs::exists(mDir.Path() / "game/data/jsons/resources/...resources.json"));
}

} // namespace
} // namespace ZEL
