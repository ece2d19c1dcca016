/*
 * Runs the editor's start-up step against a settings file in a temporary directory and checks
 * three things: the state it ends with, the text it prints and the bytes left on disk. A test
 * writes the file, or leaves it out, then calls the fixture's Initialize, which captures the
 * output. The editor reads a path relative to the current directory, so the fixture switches there
 * before the editor is constructed.
 */
#include "Engine/App/Editor.h"
#include "Engine/Core/Singleton.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace ZEL {
namespace {

constexpr const char* kSettings = "data/jsons/editorSettingFile.json";

class EditorTest : public ::testing::Test {
protected:
    void SetUp() override { std::filesystem::create_directories(mDir.Path() / "data/jsons"); }
    void TearDown() override { DeleteSingletons(); }

    // Runs the start-up step and returns what it printed.
    std::string Initialize() {
        // The expectation inside the capture applies to each test that calls this: start-up must
        // report success even when the settings are missing or bad.
        return TestKit::Printed([this] { EXPECT_TRUE(mEditor.Initialize()); });
    }

    // The order of these members matters: mCwd is built from mDir's path, and mEditor is
    // constructed last, with the temporary directory already current. Destruction runs the other
    // way round.
    TestKit::TempDir mDir;
    TestKit::ScopedCwd mCwd{mDir.Path()};
    Editor mEditor;
};

// The defaults go to the file but not into the state: the file says Scene1.json and "main", while
// mFileName keeps its built-in value and mSpaceName stays empty.
TEST_F(EditorTest, EmptySettingsFileIsFilledWithCompactDefaults) {
    mDir.Write(kSettings, "");
    EXPECT_EQ(Initialize(), "");
    EXPECT_EQ(TestKit::ReadFile(mDir.Path() / kSettings), R"({"fileName":"data/jsons/Scene1.json","spaceName":"main"})");
    EXPECT_EQ(mEditor.mFileName, "./data/jsons/EngineProofDemo.json");
    EXPECT_EQ(mEditor.mSpaceName, "");
}

TEST_F(EditorTest, MissingSettingsFileIsNotCreated) {
    EXPECT_EQ(Initialize(), "");
    EXPECT_FALSE(std::filesystem::exists(mDir.Path() / kSettings));
    // The defaults are still held in memory, although no file was made for them.
    EXPECT_EQ(mEditor.mSettings["fileName"], "data/jsons/Scene1.json");
    EXPECT_EQ(mEditor.mFileName, "./data/jsons/EngineProofDemo.json");
}

TEST_F(EditorTest, SettingsAreReadIntoTheState) {
    // The spaces after the colons would vanish if the file were written back in compact form, so
    // the byte comparison at the end shows it was only read.
    const std::string text = R"({"fileName": "data/jsons/Level.json", "spaceName": "HUD"})";
    mDir.Write(kSettings, text);
    EXPECT_EQ(Initialize(), "");
    EXPECT_EQ(mEditor.mFileName, "data/jsons/Level.json");
    EXPECT_EQ(mEditor.mSpaceName, "HUD");
    EXPECT_EQ(mEditor.mSettings["spaceName"], "HUD");
    EXPECT_EQ(TestKit::ReadFile(mDir.Path() / kSettings), text);
}

// report is a part of the expected message; fileName and spaceName are the state after the failed
// start-up.
struct BadSettingsCase {
    const char* what;
    const char* text;
    const char* report;
    const char* fileName;
    const char* spaceName;
};

TEST_F(EditorTest, BadSettingsAreReportedAndLeaveTheRestAsItWas) {
    // Keys are judged one by one: with fileName missing, "HUD" is still taken, and with spaceName
    // a number, "a.json" is. Text that is no JSON object changes neither.
    const BadSettingsCase cases[] = {
        {"broken JSON", R"({"fileName": )", "not a JSON object", "./data/jsons/EngineProofDemo.json", ""},
        {"not an object", "[]", "not a JSON object", "./data/jsons/EngineProofDemo.json", ""},
        {"no file name", R"({"spaceName": "HUD"})", "key \"fileName\" is missing", "./data/jsons/EngineProofDemo.json",
         "HUD"},
        {"space name a number", R"({"fileName": "a.json", "spaceName": 3})", "key \"spaceName\" is not a string",
         "a.json", ""},
    };
    for (const BadSettingsCase& c : cases) {
        mDir.Write(kSettings, c.text);
        // A fresh editor per case, so that "HUD" from one case cannot show up as the kept value in
        // the next.
        mEditor = Editor();
        std::string printed = Initialize();
        EXPECT_NE(printed.find("./data/jsons/editorSettingFile.json: "), std::string::npos) << c.what << ": " << printed;
        EXPECT_NE(printed.find(c.report), std::string::npos) << c.what << ": " << printed;
        EXPECT_EQ(TestKit::CountLines(printed), 1) << c.what << ": " << printed;
        EXPECT_EQ(mEditor.mFileName, c.fileName) << c.what;
        EXPECT_EQ(mEditor.mSpaceName, c.spaceName) << c.what;
        // Only an empty file is filled with defaults; a faulty one keeps its text for the user to
        // correct.
        EXPECT_EQ(TestKit::ReadFile(mDir.Path() / kSettings), c.text) << c.what;
    }
}

} // namespace
} // namespace ZEL
