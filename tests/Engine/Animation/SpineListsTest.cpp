/*
 * Runs the start-up step that writes one .spine list per skeleton folder into data/Animations, and
 * compares the files with expected bytes. The tests work in a temporary current directory, either
 * a copy of the data tree or a few placeholder files, because the writer uses relative paths.
 * Control runs from Initialize, after which the .spine importer can be looked up, to SaveScales;
 * the results are then read back from disk. The manager is shut down before the singletons are
 * deleted, and a test that runs the writer repeatedly does this after each run.
 */
#include "Engine/Core/Singleton.h"
#include "Engine/Resources/Importers.h"
#include "Engine/Resources/ResourceManager.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ZEL {
namespace {

namespace fs = std::filesystem;

// The start-up writer alone: the lists and the scale table as Initialize and the end of the
// folder walk leave them, before any skeleton is loaded.
void RunStartUpWriter() {
    ResourceManager* manager = GetSingleton<ResourceManager>();
    // Initialize comes first: the importer looked up in the next line is expected to be registered
    // by then.
    manager->Initialize();
    dynamic_cast<SpineImporter*>(manager->mImporters[".spine"])->SaveScales();
}

// Every file of a folder by name, with its bytes.
std::map<std::string, std::string> FolderContent(const fs::path& folder) {
    // Directory iteration has no fixed order; the map sorts by name, so two folders can be
    // compared entry by entry.
    std::map<std::string, std::string> content;
    for (const auto& entry : fs::directory_iterator(folder))
        content[entry.path().filename().string()] = TestKit::ReadFile(entry.path());
    return content;
}

class SpineListsTest : public testing::Test {
protected:
    void TearDown() override {
        // Shutdown needs the manager alive, so it goes before DeleteSingletons.
        if (ResourceManager* manager = GetSingleton<ResourceManager>())
            manager->Shutdown();
        DeleteSingletons();
    }
};

TEST_F(SpineListsTest, ShippedTreeWritesExactlyTheCheckedInListsAndTable) {
    TestKit::DataTreeCopy tree;
    // The copied lists are removed first, so a .spine file found afterwards was written by this
    // run and not merely copied along.
    for (const auto& entry : fs::directory_iterator("data/Animations"))
        if (entry.path().extension() == ".spine")
            fs::remove(entry.path());
    EXPECT_EQ(TestKit::Printed(RunStartUpWriter), "");

    const auto written = FolderContent("data/Animations");
    const auto checkedIn = FolderContent(TestKit::SourceDir() / "data" / "Animations");
    std::vector<std::string> writtenNames;
    std::vector<std::string> checkedInNames;
    for (const auto& [name, bytes] : written)
        writtenNames.push_back(name);
    for (const auto& [name, bytes] : checkedIn)
        checkedInNames.push_back(name);
    // Comparing the names first reports a missing or surplus file plainly, and it guarantees that
    // written.at below finds its key instead of throwing.
    ASSERT_EQ(writtenNames, checkedInNames);
    for (const auto& [name, bytes] : checkedIn)
        EXPECT_EQ(written.at(name), bytes) << name << " differs from the checked-in copy";
}

// The lines follow file name order, which puts .atlas before .json before .png. The second
// skeleton shows that spaces in a name are written as they are, without quotes.
TEST_F(SpineListsTest, ShippedSkeletonListNamesAtlasThenSkeletonJson) {
    TestKit::DataTreeCopy tree;
    RunStartUpWriter();
    EXPECT_EQ(TestKit::ReadFile("data/Animations/mermaid.spine"),
              ".\\data\\Spine\\mermaid\\mermaid.atlas\n"
              ".\\data\\Spine\\mermaid\\mermaid.json\n"
              ".\\data\\Spine\\mermaid\\mermaid.png\n");
    EXPECT_EQ(TestKit::ReadFile("data/Animations/SCENE 3 AND 4.spine"),
              ".\\data\\Spine\\SCENE 3 AND 4\\SCENE 3 AND 4.atlas\n"
              ".\\data\\Spine\\SCENE 3 AND 4\\SCENE 3 AND 4.json\n"
              ".\\data\\Spine\\SCENE 3 AND 4\\SCENE 3 AND 4.png\n");
}

// A small tree and the lists it must lead to. Files not named in lists or absent are not checked.
struct WalkCase {
    const char* what;
    std::vector<const char*> files;                 // below the tree's root
    std::map<std::string, std::string> lists;      // expected content of data/Animations/<name>
    std::vector<const char*> absent;               // lists that must not be written
};

const WalkCase kWalkCases[] = {
    {"a sub-folder listed before the folder's files gets its own list and a line ending in /",
     {"data/Spine/hero/0parts/arm.atlas", "data/Spine/hero/hero.atlas", "data/Spine/hero/hero.json"},
     {{"0parts.spine", ".\\data\\Spine\\hero\\0parts\\arm.atlas\n"},
      {"hero.spine", ".\\data\\Spine\\hero\\0parts/\n.\\data\\Spine\\hero\\hero.atlas\n.\\data\\Spine\\hero\\hero.json\n"}},
     {}},
    {"a folder holding only sub-folders gets no list",
     {"data/Spine/group/inner/inner.atlas"},
     {{"inner.spine", ".\\data\\Spine\\group\\inner\\inner.atlas\n"}},
     {"group.spine"}},
    {"a sub-folder listed after the folder's first file gets no list",
     {"data/Spine/boss/boss.atlas", "data/Spine/boss/zz/extra.atlas"},
     {{"boss.spine", ".\\data\\Spine\\boss\\boss.atlas\n.\\data\\Spine\\boss\\zz/\n"}},
     {"zz.spine"}},
    {"a file lying in Spine itself gives the list named by a dot and ends the walk",
     {"data/Spine/a/a.atlas", "data/Spine/loose.atlas", "data/Spine/z/z.atlas"},
     {{"a.spine", ".\\data\\Spine\\a\\a.atlas\n"},
      {"..spine", ".\\data\\Spine\\a/\n.\\data\\Spine\\loose.atlas\n.\\data\\Spine\\z/\n"}},
     {"z.spine"}},
    {"a list whose folder is gone stays, and an old list is replaced",
     {"data/Animations/gone.spine", "data/Animations/hero.spine", "data/Spine/hero/hero.atlas"},
     {{"gone.spine", "x"}, {"hero.spine", ".\\data\\Spine\\hero\\hero.atlas\n"}},
     {}},
};

TEST_F(SpineListsTest, WalkWritesOneListPerFolderThatReachesAFile) {
    for (const WalkCase& c : kWalkCases) {
        SCOPED_TRACE(c.what);
        TestKit::TempDir dir;
        // Declared after dir and so destroyed before it, which ends the use of the folder as
        // current directory while dir is still alive.
        TestKit::ScopedCwd cwd(dir.Path());
        // The writer does not create this folder; without it no list would appear and the cases
        // would fail.
        fs::create_directories("data/Animations");
        // Old lists also start as "x", so gone.spine still reading "x" proves it untouched, while
        // hero.spine must have new content.
        for (const char* file : c.files)
            dir.Write(file, "x");
        RunStartUpWriter();
        for (const auto& [name, content] : c.lists)
            EXPECT_EQ(TestKit::ReadFile(fs::path("data/Animations") / name), content) << name;
        for (const char* name : c.absent)
            EXPECT_FALSE(fs::exists(fs::path("data/Animations") / name)) << name;
        // TearDown runs once, after the last case; doing its work here gives the next case a fresh
        // manager in its own directory.
        GetSingleton<ResourceManager>()->Shutdown();
        DeleteSingletons();
    }
}

// A skeleton folder with a file is present, so the lack of data/Animations is the one reason for
// writing nothing.
TEST_F(SpineListsTest, WithoutAnAnimationsFolderNothingIsWritten) {
    TestKit::TempDir dir;
    TestKit::ScopedCwd cwd(dir.Path());
    dir.Write("data/Spine/hero/hero.atlas", "x");
    RunStartUpWriter();
    EXPECT_FALSE(fs::exists("data/Animations"));
}

} // namespace
} // namespace ZEL
