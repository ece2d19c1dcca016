/*
 * Files, loads, replaces and releases resources through the manager and checks the handles,
 * objects and messages that result. The tests write small files into the fixture's temporary data
 * tree, then register them by a walk of that tree or pass one path to LoadResource, and look up
 * the handle under its type name and bare file name. Registering and loading are separate steps: a
 * walk leaves handles without objects, and a later GetResource fills them. Handle addresses are
 * compared because a handle outlives the object it holds. The probe types near the end count
 * deletions in a global that a test resets just before the step it measures.
 */
#include "Engine/Graphics/FontInfo.h"
#include "Engine/Graphics/Texture.h"
#include "Engine/Graphics/TextureAtlas.h"
#include "Engine/Resources/Importers.h"
#include "Engine/Resources/ResourceManager.h"
#include "ResourceTree.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace ZEL {
namespace {

// The same name patterns appear in and out of the special folders: hero.atlas under Spine gets no
// handle while common.atlas under Atlases does, and hero.png under Spine is still registered
// although its neighbours are passed over. A content of "x" is enough because the walk decodes
// nothing.
TEST_F(ResourceTree, RegistrationSkipsJsonsFontSourcesAndSpineSources) {
    Write("data/jsons/Hidden.png");
    Write("data/Fonts/Henny.ttf");
    Write("data/Fonts/Sub/Other.ttf");
    Write("data/Fonts/Henny.font");
    Write("data/Spine/hero/hero.atlas");
    Write("data/Spine/hero/hero.json");
    Write("data/Spine/hero/hero.png");
    Write("data/Atlases/common.atlas");
    Write("data/Images/loose.ttf");
    const std::string printed = Register();

    EXPECT_EQ(Filed("Texture", "Hidden.png"), nullptr);
    EXPECT_EQ(Filed("TextureAtlas", "hero.atlas"), nullptr);
    ASSERT_NE(Filed("Texture", "hero.png"), nullptr);
    EXPECT_EQ(Filed("Texture", "hero.png")->mPath.mFullPath, ".\\data\\Spine\\hero\\hero.png");
    ASSERT_NE(Filed("TextureAtlas", "common.atlas"), nullptr);
    ASSERT_NE(Filed("FontInfo", "Henny.font"), nullptr);
    // Being skipped also means being silent. A file that merely lacked an importer would have its
    // name printed, so the absence of these names tells the two apart.
    for (const char* skipped : {"Henny.ttf", "Other.ttf", "hero.json", "Hidden"})
        EXPECT_EQ(printed.find(skipped), std::string::npos) << skipped;
    // Outside a "Fonts" folder a ".ttf" is walked like any file without importer.
    EXPECT_NE(printed.find("ResourceManager Loading Error: loose.ttf. Extension not recognized.\nLoading default texture.\n"),
              std::string::npos);
}

TEST_F(ResourceTree, RegistrationLoadsNothing) {
    Write("data/Fonts/Henny.font");
    Write("data/Atlases/common.atlas");
    Write("data/Sounds/jump.wav");
    Register();
    // All types are visited, so an importer that loaded eagerly for only one of them would still
    // be caught.
    for (const auto& [type, filed] : mManager->mResources)
        for (const auto& [key, handle] : filed) {
            EXPECT_EQ(handle->GetData(), nullptr) << key;
            EXPECT_EQ(handle->mName, key);
        }
    // The loops above would also pass on an empty manager; this shows that the walk did file
    // something.
    EXPECT_NE(Filed("Sound", "jump.wav"), nullptr);
}

// Upper and lower case matter in the name and in the extension: hero.PNG finds no importer, so
// asking for "hero.png" yields a new placeholder instead of Hero.png's handle. The test needs a
// file system that can hold both names side by side.
TEST_F(ResourceTree, KeysAreBareFileNamesWithCaseKept) {
    Write("data/Images/Hero.png");
    Write("data/Images/hero.PNG");
    const std::string printed = Register();

    TResource<Texture>* hero = mManager->GetResource<Texture>("Hero.png");
    ASSERT_NE(hero, nullptr);
    // The folder part of a request is dropped before the lookup, so even a path that does not
    // exist reaches the handle filed under "Hero.png".
    EXPECT_EQ(mManager->GetResource<Texture>("./data/Somewhere/else/Hero.png"), hero);
    EXPECT_EQ(hero->mPath.mFullPath, ".\\data\\Images\\Hero.png");
    TResource<Texture>* lower = mManager->GetResource<Texture>("hero.png");
    ASSERT_NE(lower, nullptr);
    EXPECT_NE(lower, hero);
    // An empty path is what marks a handle that no file has been registered for.
    EXPECT_EQ(lower->mPath.mFullPath, "");
    EXPECT_NE(printed.find("ResourceManager Loading Error: hero.PNG. Extension not recognized.\n"), std::string::npos);
}

TEST_F(ResourceTree, FirstRequestLoadsAndSecondReturnsTheSameObject) {
    Write("data/Fonts/Henny.font");
    Register();
    TResource<FontInfo>* first = mManager->GetResource<FontInfo>("Henny.font");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->mData, nullptr);
    EXPECT_EQ(first->mData->mName, "Henny.font");
    // The object's address is kept apart from the handle's, since a second import into the same
    // handle would go unnoticed if only handles were compared.
    FontInfo* object = first->mData;
    TResource<FontInfo>* second = mManager->GetResource<FontInfo>("Henny.font");
    EXPECT_EQ(second, first);
    EXPECT_EQ(second->mData, object);
}

// Runs LoadResource through all eight combinations of its two flags and the handle's earlier
// state. Without an object, createEmpty decides alone and reload changes nothing. With an object,
// reload decides alone: it replaces the object even when createEmpty is set, and without it the
// old object stays.
TEST_F(ResourceTree, ReloadAndCreateEmptyFlags) {
    struct FlagCase {
        // True when the file is loaded once before the call under test, so that there is an object
        // to keep or to replace.
        bool filedAndLoaded;
        bool reload;
        bool createEmpty;
        bool holdsObject;
        // Compared with the object from before the call. That is null for a file not yet filed, so
        // there any object counts as new.
        bool newObject;
    };
    const FlagCase cases[] = {
        {false, false, true, false, false}, {false, true, false, true, true},
        {false, true, true, false, false},  {false, false, false, true, true},
        {true, false, true, true, false},   {true, true, false, true, true},
        {true, true, true, true, true},     {true, false, false, true, false},
    };
    int n = 0;
    for (const FlagCase& c : cases) {
        // A name per row, "case0.font" to "case7.font", keeps a handle filed by one row from
        // influencing the next.
        const std::string name = "case" + std::to_string(n++) + ".font";
        Write("data/Fonts/" + name);
        const std::string path = "./data/Fonts/" + name;
        IBase* before = nullptr;
        IResource* filed = nullptr;
        if (c.filedAndLoaded) {
            filed = mManager->LoadResource(path.c_str(), true, false);
            before = filed->GetData();
        }
        IResource* handle = mManager->LoadResource(path.c_str(), c.reload, c.createEmpty);
        const std::string label = name + (c.reload ? " reload" : "") + (c.createEmpty ? " createEmpty" : "");
        ASSERT_NE(handle, nullptr) << label;
        // Reloading must reuse the filed handle, because other code may hold pointers to it.
        if (filed) {
            EXPECT_EQ(handle, filed) << label;
        }
        EXPECT_EQ(Filed("FontInfo", name), handle) << label;
        EXPECT_EQ(handle->GetData() != nullptr, c.holdsObject) << label;
        if (c.holdsObject) {
            EXPECT_EQ(handle->GetData() != before, c.newObject) << label;
        }
        // Path and write time are expected in all rows, including those that end without an
        // object: registering alone has to record both. The path comes back with backslashes
        // although it was given with slashes.
        EXPECT_EQ(handle->mPath.mFullPath, ".\\data\\Fonts\\" + name) << label;
        EXPECT_NE(handle->mLastWriteTime, 0u) << label;
    }
}

// A request for an unknown name files a handle at once, so callers can hold on to it before the
// file is known. Registering the file later must fill in that very handle; a new one would leave
// earlier holders with an empty resource for good.
TEST_F(ResourceTree, UnregisteredNameGivesAPlaceholderThatARegistrationFills) {
    TResource<Texture>* placeholder = mManager->GetResource<Texture>("Missing.png");
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->mName, "Missing.png");
    EXPECT_EQ(placeholder->mPath.mFullPath, "");
    EXPECT_EQ(placeholder->mData, nullptr);
    EXPECT_EQ(mManager->GetResource<Texture>("Missing.png"), placeholder);

    Write("data/Late/Missing.png");
    // With createEmpty set this call is only the registration; the GetResource after it is what
    // brings in the object.
    EXPECT_EQ(mManager->LoadResource("./data/Late/Missing.png", false, true), placeholder);
    EXPECT_EQ(mManager->GetResource<Texture>("Missing.png"), placeholder);
    EXPECT_NE(placeholder->mData, nullptr);
}

TEST_F(ResourceTree, EmptyPathGivesNullAndFilesNothing) {
    EXPECT_EQ(mManager->GetResource<Texture>(""), nullptr);
    EXPECT_EQ(mManager->GetResource<Texture>(nullptr), nullptr);
    // Indexing creates the "Texture" map if it is not there yet, so what counts is that it has no
    // entries, not that it is absent.
    EXPECT_TRUE(mManager->mResources["Texture"].empty());
}

// Handles are filed per type first and by name second, so one file name can stand under two types.
// The atlas request finds no atlas of that name and gets a placeholder, and the registered texture
// is neither returned nor loaded by it.
TEST_F(ResourceTree, RequestForAnotherTypeMakesASeparatePlaceholder) {
    Write("data/Images/hero.png");
    Register();
    TResource<TextureAtlas>* atlas = mManager->GetResource<TextureAtlas>("hero.png");
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->mData, nullptr);
    EXPECT_EQ(atlas->mPath.mFullPath, "");
    EXPECT_NE(static_cast<IResource*>(atlas), Filed("Texture", "hero.png"));
    EXPECT_EQ(Filed("Texture", "hero.png")->GetData(), nullptr);
}

// The file is never written, so the extension alone leads to the message. The caller gets the
// handle of Default.png, not null, and nothing is filed under the unknown name in any type.
TEST_F(ResourceTree, ExtensionWithoutImporterGivesTheDefaultTexture) {
    IResource* handle = nullptr;
    EXPECT_EQ(TestKit::Printed([&] { handle = mManager->LoadResource("./data/notes.txt", true, false); }),
              "ResourceManager Loading Error: notes.txt. Extension not recognized.\nLoading default texture.\n");
    EXPECT_EQ(handle, Filed("Texture", "Default.png"));
    for (const auto& [type, filed] : mManager->mResources)
        EXPECT_EQ(filed.count("notes.txt"), 0u) << type;
}

// Names are the only key within a type, so the two files compete for one handle. The path
// registered last stays, here the one in B, and the output has to name both paths so that the
// clash can be found.
TEST_F(ResourceTree, SameNameInTwoFoldersSharesOneEntryAndSaysSo) {
    Write("data/A/Same.png");
    Write("data/B/Same.png");
    const std::string printed = Register();
    ASSERT_EQ(mManager->mResources["Texture"].size(), 1u);
    EXPECT_EQ(Filed("Texture", "Same.png")->mPath.mFullPath, ".\\data\\B\\Same.png");
    EXPECT_NE(printed.find(".\\data\\A\\Same.png"), std::string::npos) << printed;
    EXPECT_NE(printed.find(".\\data\\B\\Same.png"), std::string::npos) << printed;
}

// Link targets count from the folder that holds the link, so "loop" leads to data itself and
// "again" to data/Images. Following either would walk a.png a second time under a longer path.
TEST_F(ResourceTree, AFolderLinkBackIntoTheTreeIsWalkedOnceAndTold) {
    Write("data/Images/a.png");
    std::filesystem::create_directory_symlink("..", "data/Images/loop");
    std::filesystem::create_directory_symlink("../Images", "data/Images/again");
    const std::string printed = Register();
    EXPECT_EQ(Filed("Texture", "a.png")->mPath.mFullPath, ".\\data\\Images\\a.png");
    EXPECT_NE(printed.find(".\\data\\Images\\loop\\: a folder already walked"), std::string::npos) << printed;
    EXPECT_NE(printed.find(".\\data\\Images\\again\\: a folder already walked"), std::string::npos) << printed;
    // Two lines, one per link, also mean that a.png caused no message about a shared name.
    EXPECT_EQ(TestKit::CountLines(printed), 2) << printed;
}

TEST_F(ResourceTree, FoldersNestedPastTheLimitAreToldAndLeftOut) {
    std::string folder = "data";
    // The bound is inclusive, which makes one folder more below data than the limit allows.
    for (int i = 0; i <= ResourceManager::kMaxFolderDepth; ++i)
        folder += "/d";
    Write(folder + "/deep.png");
    // This file lies on the same chain of folders as deep.png, so it shows that hitting the limit
    // does not discard what was found higher up.
    Write("data/d/shallow.png");
    const std::string printed = Register();
    EXPECT_NE(Filed("Texture", "shallow.png"), nullptr);
    EXPECT_EQ(Filed("Texture", "deep.png"), nullptr);
    // The number is written out here while the loop above uses the constant, so a changed limit
    // has to be matched in this text too.
    EXPECT_NE(printed.find("folders nest deeper than 32; what lies below is left out"), std::string::npos) << printed;
    EXPECT_EQ(TestKit::CountLines(printed), 1) << printed;
}

// Both spellings of the path, with backslashes here and with slashes in the walk, must come down
// to the same recorded path. Otherwise the second registration would look like a clash of two
// files.
TEST_F(ResourceTree, RegisteringTheSameFileAgainSaysNothing) {
    Write("data/A/Same.png");
    mManager->LoadResource(".\\data\\A\\Same.png", false, true);
    EXPECT_EQ(Register(), "");
}

// Unloading drops the object but leaves the handle with its path, and that path is what lets the
// next request load the file again.
TEST_F(ResourceTree, UnloadKeepsTheHandleAndTheNextRequestLoadsAgain) {
    Write("data/Fonts/Henny.font");
    Register();
    TResource<FontInfo>* handle = mManager->GetResource<FontInfo>("Henny.font");
    ASSERT_NE(handle->mData, nullptr);
    mManager->UnloadResource("Henny.font");
    EXPECT_EQ(handle->mData, nullptr);
    EXPECT_EQ(handle->mPath.mFullPath, ".\\data\\Fonts\\Henny.font");
    EXPECT_EQ(mManager->GetResource<FontInfo>("Henny.font"), handle);
    EXPECT_NE(handle->mData, nullptr);
}

// A handle is no promise of an object: when the file cannot be loaded, GetResource still returns
// the handle, with mData null. Asking again gives the same result, so callers have to test mData.
TEST_F(ResourceTree, RegisteredFileGoneFromDiskStaysEmpty) {
    Write("data/Fonts/Henny.font");
    Register();
    std::filesystem::remove(mDir.Path() / "data/Fonts/Henny.font");
    TResource<FontInfo>* handle = mManager->GetResource<FontInfo>("Henny.font");
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->mData, nullptr);
    EXPECT_EQ(mManager->GetResource<FontInfo>("Henny.font")->mData, nullptr);
}

// Simulates three frames of drawing. The handle without an object is asked for three times but
// reported once, while the loaded one and the null handle add no line, so a missing file cannot
// flood the output.
TEST_F(ResourceTree, AbsentObjectIsReportedOncePerHandle) {
    Write("data/Fonts/Henny.font");
    Register();
    TResource<Texture>* missing = mManager->GetResource<Texture>("Misspelled.png");
    TResource<FontInfo>* present = mManager->GetResource<FontInfo>("Henny.font");
    const std::string printed = TestKit::Printed([&] {
        for (int frame = 0; frame < 3; ++frame) {
            EXPECT_EQ(UsableData(missing, "Renderable"), nullptr);
            EXPECT_EQ(UsableData(present, "TextRenderable"), present->mData);
            EXPECT_EQ(UsableData<Texture>(nullptr, "Renderable"), nullptr);
        }
    });
    EXPECT_EQ(TestKit::CountLines(printed), 1) << printed;
    EXPECT_NE(printed.find("Misspelled.png"), std::string::npos);
    EXPECT_NE(printed.find("Renderable"), std::string::npos);
}

// An object that counts its deletions, made by an importer of the test's own.
int gProbesDeleted = 0;
struct Probe : IBase {
    ZEL_TYPE(Probe, IBase)
    ~Probe() override { ++gProbesDeleted; }
};
// Makes a fresh Probe at each import without looking at the file, so the number of objects in a
// test follows directly from its number of loads.
struct ProbeImporter : IResourceImporter {
    ZEL_TYPE(ProbeImporter, IResourceImporter)
    IResource* CreateEmpty() override { return new TResource<Probe>(); }
    IResource* Import(const char*) override {
        auto* handle = new TResource<Probe>();
        handle->SetData(new Probe(), false);
        return handle;
    }
    // The tests find these handles by this string, with Filed("Probe", ...).
    const char* GetResourceTypeName() const override { return "Probe"; }
};

TEST_F(ResourceTree, ShutdownDeletesEveryHandleWithItsObjectAndEveryImporter) {
    mManager->RegisterImporter(".probe", new ProbeImporter());
    Write("data/a.probe");
    Write("data/b.probe");
    mManager->LoadResource("./data/a.probe", true, false);
    mManager->LoadResource("./data/b.probe", true, false);
    // Reset after both loads, so that only deletions made by Shutdown are counted. The fixture
    // calls Shutdown again afterwards, which therefore has to work on an emptied manager.
    gProbesDeleted = 0;
    mManager->Shutdown();
    EXPECT_EQ(gProbesDeleted, 2);
    EXPECT_TRUE(mManager->mResources.empty());
    EXPECT_TRUE(mManager->mImporters.empty());
}

TEST_F(ResourceTree, ReloadDeletesTheOldObjectOnly) {
    mManager->RegisterImporter(".probe", new ProbeImporter());
    Write("data/a.probe");
    mManager->LoadResource("./data/a.probe", true, false);
    gProbesDeleted = 0;
    mManager->LoadResource("./data/a.probe", true, false);
    // Exactly one deletion: none would mean that the old object leaked, and two that the newly
    // imported one went with it.
    EXPECT_EQ(gProbesDeleted, 1);
    EXPECT_NE(Filed("Probe", "a.probe")->GetData(), nullptr);
}

// Byte order puts capitals before small letters, so Nowhere.png comes ahead of a.png. A
// placeholder is listed as well, with an empty path.
TEST_F(ResourceTree, ListingIsWrittenInKeyOrderAndReadBackAsBareNames) {
    Write("data/Images/b.png");
    Write("data/Images/a.png");
    Write("data/Fonts/Henny.font");
    Register();
    mManager->GetResource<Texture>("Nowhere.png");
    json listing;
    mManager->WriteJson(listing);
    const json expected = {{"Resources",
                            {{{"_filename", "Henny.font"}, {"_full_path", ".\\data\\Fonts\\Henny.font"}},
                             {{"_filename", "Nowhere.png"}, {"_full_path", ""}},
                             {{"_filename", "a.png"}, {"_full_path", ".\\data\\Images\\a.png"}},
                             {{"_filename", "b.png"}, {"_full_path", ".\\data\\Images\\b.png"}}}}};
    EXPECT_EQ(listing, expected);

    // Starts over with importers but no handles, so whatever is found below came from the listing.
    mManager->Shutdown();
    mManager->Initialize();
    mManager->ReadJson(listing);
    ASSERT_NE(Filed("Texture", "a.png"), nullptr);
    // Reading uses only "_filename", so the recorded path is the bare name and the folder from
    // "_full_path" is not restored.
    EXPECT_EQ(Filed("Texture", "a.png")->mPath.mFullPath, "a.png");
    EXPECT_NE(Filed("FontInfo", "Henny.font"), nullptr);
}

TEST_F(ResourceTree, ListingWithoutResourcesArrayIsReportedAndIgnored) {
    // In turn: no "Resources" key, one that is no array, a value that is no object, and content
    // without any "_filename".
    const json cases[] = {json::object(), json{{"Resources", 3}}, json::array(), json{{"Resources", {{{"x", 1}}}}}};
    for (const json& value : cases) {
        const std::string printed = TestKit::Printed([&] { mManager->ReadJson(value); });
        EXPECT_EQ(TestKit::CountLines(printed), 1) << value.dump() << printed;
    }
    // A null value counts as an empty listing, not as a broken one, and so prints nothing.
    EXPECT_EQ(TestKit::Printed([this] { mManager->ReadJson(json()); }), "");
    for (const auto& [type, filed] : mManager->mResources)
        EXPECT_TRUE(filed.empty()) << type;
}

} // namespace
} // namespace ZEL
