/*
 * Checks how the .spine importer's scale table is read at start-up, applied to a skeleton and
 * written back as JSON. ScaleTableTest works in a temporary tree: a test puts files there, StartUp
 * brings up the ResourceManager singleton and saves the table, and the test then compares the
 * importer's map, the file and the captured output. Importer() can be called only once StartUp has
 * set mManager. The last two tests use shipped data instead: one counts writes of the table
 * through inotify, the other follows a scale into a bone's position.
 */
#include "Engine/Animation/SpineData.h"
#include "Engine/Core/Singleton.h"
#include "Engine/Resources/Importers.h"
#include "Engine/Resources/ResourceManager.h"
#include "SkeletonTree.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

namespace ZEL {
namespace {

namespace fs = std::filesystem;
using TestKit::CountLines;
using TestKit::Printed;

const char* const kTable = "data/Animations/AnimationsScales.json";

// A data tree of the test's own with an empty data/Animations/, as the current directory.
class ScaleTableTest : public testing::Test {
protected:
    void SetUp() override {
        // The relative paths used by the tests, kTable among them, resolve inside mDir from here
        // on, so this comes before the folder is created.
        mCwd = std::make_unique<TestKit::ScopedCwd>(mDir.Path());
        fs::create_directories("data/Animations");
    }
    // The manager is shut down while the singletons still exist, and the old directory comes back
    // last, so shutdown still runs inside the temporary tree. mManager is null when a test has
    // already shut it down itself.
    void TearDown() override {
        if (mManager)
            mManager->Shutdown();
        DeleteSingletons();
        mCwd.reset();
    }
    // Start-up up to the end of the walk: lists, table read, table written; returns what it printed.
    std::string StartUp() {
        return Printed([&] {
            mManager = GetSingleton<ResourceManager>();
            mManager->Initialize();
            Importer()->SaveScales();
        });
    }
    SpineImporter* Importer() { return dynamic_cast<SpineImporter*>(mManager->mImporters[".spine"]); }

    // Declared before mCwd, so it is destroyed after it: the process has left the directory by the
    // time the directory goes.
    TestKit::TempDir mDir;
    std::unique_ptr<TestKit::ScopedCwd> mCwd;
    ResourceManager* mManager = nullptr;
};

// The input is out of order and names b twice, with 0.2 and then 0.5. The map must keep 0.5, and
// the file must list a, b, c.
TEST_F(ScaleTableTest, TableIsWrittenBackInKeyOrderWithTheLaterDuplicateWinning) {
    mDir.Write(kTable, R"([
        {"Scale": 0.3, "Animation": ".\\data\\Animations\\c.spine"},
        {"Animation": ".\\data\\Animations\\b.spine", "Scale": 0.2},
        {"Animation": ".\\data\\Animations\\a.spine", "Scale": 0.01},
        {"Animation": ".\\data\\Animations\\b.spine", "Scale": 0.5}
    ])");
    EXPECT_EQ(StartUp(), "");
    EXPECT_EQ(Importer()->mScales.at(".\\data\\Animations\\b.spine"), 0.5f);
    // Scales are held as float and written as double, so 0.01 comes back as 0.009999999776482582,
    // while 0.5 is exact in binary and stays 0.5.
    EXPECT_EQ(TestKit::ReadFile(kTable), R"([
    {
        "Animation": ".\\data\\Animations\\a.spine",
        "Scale": 0.009999999776482582
    },
    {
        "Animation": ".\\data\\Animations\\b.spine",
        "Scale": 0.5
    },
    {
        "Animation": ".\\data\\Animations\\c.spine",
        "Scale": 0.30000001192092896
    }
])");
}

// An empty map is written as JSON null, not as an empty array. The "null" row of kBadTables is the
// other half of this: such a file is read back without a message.
TEST_F(ScaleTableTest, MissingTableIsWrittenAsNull) {
    EXPECT_EQ(StartUp(), "");
    EXPECT_TRUE(Importer()->mScales.empty());
    EXPECT_EQ(TestKit::ReadFile(kTable), "null");
}

struct BadTableCase {
    const char* content;
    const char* printed; // a part of the one line expected; empty for none
    // What the importer's map must hold afterwards: one bad entry does not cost the good ones
    // beside it.
    std::map<std::string, float> kept;
};

// The fourth row has a bad entry before a good one and keeps "ok.spine". In the row [7] the entry
// is no object, so the failure shows at "Animation", the first key read.
const BadTableCase kBadTables[] = {
    {"[{\"Animation\": ", "AnimationsScales.json: not valid JSON", {}},
    {"{\"Animation\": \"x.spine\", \"Scale\": 0.5}", "AnimationsScales.json: not an array", {}},
    {"[{\"Animation\": \"x.spine\"}]", "AnimationsScales.json: AnimationsScales: key \"Scale\" is missing", {}},
    {"[{\"Animation\": 3, \"Scale\": 0.5}, {\"Animation\": \"ok.spine\", \"Scale\": 0.5}]",
     "AnimationsScales.json: AnimationsScales: key \"Animation\" is not a string",
     {{"ok.spine", 0.5f}}},
    {"[{\"Animation\": \"x.spine\", \"Scale\": \"big\"}]", "AnimationsScales.json: AnimationsScales: key \"Scale\" is not a number",
     {}},
    {"[7]", "AnimationsScales.json: AnimationsScales: key \"Animation\" cannot be read", {}},
    {"null", "", {}},
};

TEST_F(ScaleTableTest, BadTableContentIsReportedAndSkipped) {
    for (const BadTableCase& c : kBadTables) {
        SCOPED_TRACE(c.content);
        mDir.Write(kTable, c.content);
        const std::string printed = StartUp();
        // Tests the first character, so an empty string means that nothing at all may be printed.
        if (*c.printed) {
            EXPECT_EQ(CountLines(printed), 1) << printed;
            EXPECT_NE(printed.find(c.printed), std::string::npos) << printed;
        } else {
            EXPECT_EQ(printed, "");
        }
        EXPECT_EQ(Importer()->mScales, c.kept);
        // Each row needs a fresh importer, so the singletons are torn down inside the loop.
        // Clearing mManager keeps TearDown from shutting down a deleted manager after the last
        // row.
        mManager->Shutdown();
        DeleteSingletons();
        mManager = nullptr;
    }
}

// Only an atlas is put into the tree, so the hero.spine resource asked for below comes out of
// start-up and the folder load. With no table entry, the scale must be the default, 0.01.
TEST_F(ScaleTableTest, ListWithoutEntryIsReadAtTheDefaultAndGainsItUnderItsFullPath) {
    mDir.Write("data/Spine/hero/hero.atlas", "x");
    StartUp();
    TResource<SpineData>* hero = nullptr;
    // The captured text is dropped: the atlas holds just "x", and what loading prints about it is
    // not under test.
    Printed([&] {
        mManager->LoadFolder("./data/");
        hero = mManager->GetResource<SpineData>("hero.spine");
    });
    ASSERT_NE(hero, nullptr);
    ASSERT_NE(hero->mData, nullptr);
    EXPECT_EQ(hero->mData->mScale, 0.01f);
    EXPECT_EQ(Importer()->mScales, (std::map<std::string, float>{{".\\data\\Animations\\hero.spine", 0.01f}}));
    // Only the start-up walk writes the table.
    EXPECT_EQ(TestKit::ReadFile(kTable), "null");
}

struct BadListCase {
    const char* what;
    const char* content; // null: no list file at all
    const char* printed;
};

// A null content means that no file is written. Those two rows are told apart by the word "folder"
// in their description, so rewording it changes what the test sets up.
const BadListCase kBadLists[] = {
    {"no list file", nullptr, "SpineImporter: ./data/Animations/hero.spine cannot be opened"},
    {"an empty list", "", "SpineImporter: ./data/Animations/hero.spine names no atlas and skeleton JSON"},
    {"a list of one line", ".\\data\\Spine\\hero\\hero.atlas\n",
     "SpineImporter: ./data/Animations/hero.spine names no atlas and skeleton JSON"},
    {"a list naming files outside the tree", "/etc/passwd\n/etc/hosts\n",
     "SpineImporter: ./data/Animations/hero.spine names \"/etc/passwd\", a file outside ./data/"},
    {"a list climbing out of the tree", ".\\data\\Spine\\hero\\hero.atlas\n.\\data\\..\\..\\hero.json\n",
     "names \".\\data\\..\\..\\hero.json\", a file outside ./data/"},
    {"a folder in the list's place", nullptr, "hero.spine: cannot be opened (a folder, not a file)"},
};

TEST_F(ScaleTableTest, UnreadableListGivesASpineDataWithoutSkeleton) {
    StartUp();
    // The atlas exists, so the rows that name it fail for what is wrong with the list and not for
    // a missing atlas.
    mDir.Write("data/Spine/hero/hero.atlas", "x");
    for (const BadListCase& c : kBadLists) {
        SCOPED_TRACE(c.what);
        // Clears what the previous row left, be it a file or a folder.
        fs::remove_all("data/Animations/hero.spine");
        if (c.content)
            mDir.Write("data/Animations/hero.spine", c.content);
        else if (std::string(c.what).find("folder") != std::string::npos)
            fs::create_directory("data/Animations/hero.spine");
        IResource* handle = nullptr;
        // Import is called directly, so each row gets a handle of its own, which the test deletes
        // at the end of the pass.
        const std::string printed = Printed([&] { handle = Importer()->Import("./data/Animations/hero.spine"); });
        ASSERT_NE(handle, nullptr);
        auto* data = dynamic_cast<SpineData*>(handle->GetData());
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->mSkeletonData, nullptr);
        EXPECT_EQ(data->mAtlas, nullptr);
        EXPECT_EQ(CountLines(printed), 1) << printed;
        EXPECT_NE(printed.find(c.printed), std::string::npos) << printed;
        delete handle;
    }
}

// Start-up's walk over the shipped data tree, which visits dozens of folders, writes the table
// once, at its end, and writes it in the form of a single save.
TEST(ScaleTableWalkTest, StartUpWritesTheTableOnceInTheFormOfOneSave) {
    TestKit::DataTreeCopy tree;
    // Non-blocking, so that read returns -1 once the queue is empty and ends the loop below
    // instead of waiting for another event. The watch is in place before Initialize, so a write
    // during start-up is queued.
    const int watch = inotify_init1(IN_NONBLOCK);
    ASSERT_GE(watch, 0);
    // A write in place ends in a close, a write through a temporary file in a rename to the name.
    ASSERT_GE(inotify_add_watch(watch, "data/Animations", IN_CLOSE_WRITE | IN_MOVED_TO), 0);
    ResourceManager* manager = GetSingleton<ResourceManager>();
    Printed([manager] {
        manager->Initialize();
        manager->LoadFolder("./data/");
    });
    int writes = 0;
    // The alignment is needed because the bytes are read through inotify_event pointers.
    alignas(inotify_event) char buffer[1 << 16];
    for (ssize_t got; (got = read(watch, buffer, sizeof buffer)) > 0;)
        for (char* at = buffer; at < buffer + got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            // The name is padded with null bytes up to len, and building a string from it stops at
            // the first. An event with len 0 carries no name and is not counted.
            writes += event->len > 0 && std::string(event->name) == "AnimationsScales.json";
            // Events vary in size: the next one starts after the fixed header plus this one's len
            // bytes of name.
            at += sizeof(inotify_event) + event->len;
        }
    close(watch);
    EXPECT_EQ(writes, 1);

    const std::string written = TestKit::ReadFile(kTable);
    EXPECT_NE(written.find("\"Animation\": \".\\\\data\\\\Animations\\\\"), std::string::npos) << written;
    // Saving again from the same map must give the same bytes, which shows that the walk's own
    // write was complete.
    dynamic_cast<SpineImporter*>(manager->mImporters[".spine"])->SaveScales();
    EXPECT_EQ(TestKit::ReadFile(kTable), written);
    manager->Shutdown();
    DeleteSingletons();
}

class TableScaleTest : public SkeletonTree {};

TEST_F(TableScaleTest, SkeletonIsReadAtTheScaleTheTableGivesItsFullPath) {
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before LoadScales reads it. The second entry is a decoy: were the bare name used, the scale
    // would be 2 and the hip would sit at 64.
    std::ofstream(kTable) << R"([
        {"Animation": ".\\data\\Animations\\mermaid.spine", "Scale": 0.5},
        {"Animation": "mermaid.spine", "Scale": 2.0}
    ])";
    // Replaces the scales before the skeleton is asked for, since a scale goes into the bone
    // positions while the JSON is read. Here 32 * 0.5 gives the 16 expected below.
    Importer()->LoadScales();
    TResource<SpineData>* mermaid = mManager->GetResource<SpineData>("mermaid.spine");
    ASSERT_NE(mermaid, nullptr);
    ASSERT_NE(mermaid->mData, nullptr);
    ASSERT_NE(mermaid->mData->mSkeletonData, nullptr);
    EXPECT_EQ(mermaid->mData->mScale, 0.5f);
    // The shipped mermaid's hip bone sits 32 units above its root.
    EXPECT_FLOAT_EQ(mermaid->mData->mSkeletonData->findBone("hip")->mY, 16.0f);
}

} // namespace
} // namespace ZEL
