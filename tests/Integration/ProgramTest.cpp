// The whole program, started as a user starts it, on a copy of the data tree, under the X server.
#include "Support/ProgramRunner.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <thread>
#include <utility>
#include <vector>

namespace ZEL {
namespace {

using namespace std::chrono_literals;

// Runs the built program as a separate process and judges it from outside: by its exit code, its
// window, its error output and the settings file it leaves behind. GoogleTest builds a new fixture
// for each test, so every test works on its own copy of the data tree. A test sets up the runner,
// starts it, finds the window by process id, then closes it and waits for the exit before reading
// what was written.
class ProgramTest : public testing::Test {
protected:
    void SetUp() override {
        if (!TestKit::HaveDisplay())
            GTEST_SKIP() << "no X display";
        // When SetUp skips, it returns before this line and the test body does not run, so the
        // empty path is not used.
        mSettings = mTree.Root() / "data/jsons/UserInfo.json";
    }

    TestKit::DataTreeCopy mTree;
    std::filesystem::path mSettings;
};

TEST_F(ProgramTest, OpensItsWindowRefusesASecondCopyAndEndsWhenClosed) {
    TestKit::ProgramRunner first(mTree.Root());
    ASSERT_TRUE(first.Start());
    unsigned long window = TestKit::FindGameWindow(30s, first.Pid());
    ASSERT_NE(window, 0u) << "no window titled Brambleway appeared";
    int width = 0, height = 0;
    ASSERT_TRUE(TestKit::GameWindowSize(window, width, height));
    EXPECT_EQ(width, 1280);
    EXPECT_EQ(height, 720);

    // Started on the same tree while the first still runs; it has to end by itself with code 0,
    // without a close request.
    TestKit::ProgramRunner second(mTree.Root());
    ASSERT_TRUE(second.Start());
    EXPECT_EQ(second.WaitForExit(20s), std::optional<int>(0));
    EXPECT_TRUE(first.Running());

    // Removed while the program runs, so the file found after the exit can only have been written
    // by it, not left over from the copy.
    std::filesystem::remove(mSettings);
    TestKit::CloseGameWindow(window);
    EXPECT_EQ(first.WaitForExit(30s), std::optional<int>(0));
    EXPECT_TRUE(std::filesystem::exists(mSettings)) << "the settings were not written at exit";
}

TEST_F(ProgramTest, AltF4EndsTheProgramAndWritesTheSettings) {
    TestKit::ProgramRunner program(mTree.Root());
    ASSERT_TRUE(program.Start());
    unsigned long window = TestKit::FindGameWindow(30s, program.Pid());
    ASSERT_NE(window, 0u);
    std::filesystem::remove(mSettings);
    // Keys reach the window only once it has the focus; repeat until the program has gone.
    std::optional<int> code;
    // Each attempt takes 200 ms of key presses and up to a second of waiting, so 20 attempts give
    // up after roughly 24 seconds with the code still empty.
    for (int attempt = 0; attempt < 20 && !code; ++attempt) {
        TestKit::FocusGameWindow(window);
        // Alt goes down before F4 and comes up after it, so that F4 arrives with the modifier
        // held.
        TestKit::SendKey("Alt_L", true);
        std::this_thread::sleep_for(100ms);
        TestKit::SendKey("F4", true);
        std::this_thread::sleep_for(100ms);
        TestKit::SendKey("F4", false);
        TestKit::SendKey("Alt_L", false);
        code = program.WaitForExit(1s);
    }
    EXPECT_EQ(code, std::optional<int>(0));
    ASSERT_TRUE(std::filesystem::exists(mSettings));
    // With exceptions off, malformed text gives a discarded value, which the object check below
    // turns into an ordinary test failure.
    auto settings = nlohmann::json::parse(TestKit::ReadFile(mSettings), nullptr, false);
    ASSERT_TRUE(settings.is_object());
    EXPECT_EQ(settings["Window"]["Size"]["Width"], 1280);
    EXPECT_EQ(settings["Window"]["Full screen"], false);
}

TEST_F(ProgramTest, ARunLeavesTheShippedSettingsFileAsItWas) {
    // Read before the start, and compared only after the exit, because the settings are written as
    // the program ends.
    std::string before = TestKit::ReadFile(mSettings);
    TestKit::ProgramRunner program(mTree.Root());
    ASSERT_TRUE(program.Start());
    unsigned long window = TestKit::FindGameWindow(30s, program.Pid());
    ASSERT_NE(window, 0u);
    TestKit::CloseGameWindow(window);
    ASSERT_EQ(program.WaitForExit(30s), std::optional<int>(0));
    EXPECT_EQ(TestKit::ReadFile(mSettings), before);
}

TEST_F(ProgramTest, AStartThatFailsExitsWithOneAndSaysWhy) {
    struct FailedStartCase {
        const char* label;
        std::vector<std::pair<const char*, const char*>> variables;
        // A part of the expected error output: the first case stops at the bracket, leaving the
        // reason after it open, while the second includes the line's end.
        const char* says;
    };
    const FailedStartCase cases[] = {
        {"no display", {{"DISPLAY", ":999"}, {"SDL_VIDEODRIVER", "x11"}},
         "Brambleway: cannot start: no window system can be reached ("},
        // Mesa then offers nothing newer than OpenGL 2.1.
        {"no OpenGL 3.3", {{"MESA_GL_VERSION_OVERRIDE", "2.1"}},
         "Brambleway: cannot start: OpenGL 3.3 cannot be started on this display\n"},
    };
    const std::string before = TestKit::ReadFile(mSettings);
    for (const FailedStartCase& c : cases) {
        TestKit::ProgramRunner program(mTree.Root());
        for (const auto& [name, value] : c.variables)
            program.SetVariable(name, value);
        // Variables and capture are set before the start, since a process gets its environment and
        // error stream when it is launched.
        program.CaptureErrors();
        ASSERT_TRUE(program.Start()) << c.label;
        EXPECT_EQ(program.WaitForExit(30s), std::optional<int>(1)) << c.label;
        const std::string errors = program.Errors();
        EXPECT_NE(errors.find(c.says), std::string::npos) << c.label << ": " << errors;
        EXPECT_EQ(TestKit::ReadFile(mSettings), before) << c.label << ": a start that failed writes no settings";
        // Removed so that one case's message cannot satisfy the search in the next.
        std::filesystem::remove(program.RuntimeDir() / "stderr.txt");
    }
}

TEST_F(ProgramTest, ALockThatCannotBeUsedIsToldAndTheGameStillStarts) {
    TestKit::ProgramRunner program(mTree.Root());
    // This folder is not created, so nothing can be opened inside it, and its name should turn up
    // in the message.
    program.SetVariable("XDG_RUNTIME_DIR", (mTree.Root() / "no such folder").string());
    program.CaptureErrors();
    ASSERT_TRUE(program.Start());
    unsigned long window = TestKit::FindGameWindow(30s, program.Pid());
    ASSERT_NE(window, 0u) << program.Errors();
    // Read once the window is up and the program still runs, so the warning must be out by then.
    const std::string errors = program.Errors();
    EXPECT_NE(errors.find("Brambleway: the single-instance lock cannot be used ("), std::string::npos) << errors;
    EXPECT_NE(errors.find("no such folder"), std::string::npos) << errors;
    TestKit::CloseGameWindow(window);
    EXPECT_EQ(program.WaitForExit(30s), std::optional<int>(0));
}

} // namespace
} // namespace ZEL
