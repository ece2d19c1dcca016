// The frame loop's answer to the window's messages, through the window procedure as the window
// system calls it.
#include "Engine/App/AppWindowEvents.h"
#include "Engine/App/Editor.h"
#include "Engine/App/GameServices.h"
#include "Engine/App/Scene.h"
#include "Engine/Core/Space.h"
#include "Engine/Core/Window.h"
#include "Platform/Messages.h"

#include <gtest/gtest.h>

namespace ZEL {
namespace {

using namespace Platform;

// Counts the menus' pause actions the window asks for.
class PauseProbe : public GameServices {
public:
    // Replaces the real pause action with a count, so the tests see how often the window asked
    // without any menu being opened.
    void Pause() override { ++mPauses; }
    int mPauses = 0;
};

// Puts the probe in place of the game's services and installs the frame loop's window events, then
// lets the tests call Window::WndProc directly. No real window or message queue is involved.
class AppWindowEventsTest : public testing::Test {
protected:
    void SetUp() override {
        // Remembered before the probe is installed, so that TearDown can put the former services
        // back.
        mGame = &GetGameServices();
        InstallGameServices(&mProbe);
        InstallAppWindowEvents();
    }
    void TearDown() override {
        // The events and the probe are uninstalled before the fixture goes away, because mProbe is
        // a member and a pointer to it would dangle. The spaces are removed while the Scene
        // singleton still exists.
        InstallWindowEvents(nullptr);
        InstallGameServices(mGame);
        GetSingleton<Scene>()->RemoveSpaces();
        DeleteSingletons();
    }

    // Adds a space straight to the scene's list, where FindSpace finds it by name; the returned
    // pointer is good until RemoveSpaces runs.
    Space* AddSpace(const char* name) {
        auto* space = new Space();
        space->mName = name;
        GetSingleton<Scene>()->mSpaces.push_back(space);
        return space;
    }

    GameServices* mGame = nullptr;
    PauseProbe mProbe;
};

TEST_F(AppWindowEventsTest, FocusLossPausesAllButThePauseSpaces) {
    // The editor starts in editor mode, in which focus changes are ignored, so it has to be
    // switched off first.
    GetSingleton<Editor>()->mEditorMode = false;
    Scene* scene = GetSingleton<Scene>();
    for (const char* name : {"Main", "PauseMenu", "Destructive action", "HUD"})
        AddSpace(name);
    Window::WndProc(WM_KILLFOCUS, 0, 0);
    EXPECT_TRUE(scene->FindSpace("Main")->mPaused);
    EXPECT_TRUE(scene->FindSpace("HUD")->mPaused);
    EXPECT_FALSE(scene->FindSpace("PauseMenu")->mPaused);
    EXPECT_FALSE(scene->FindSpace("Destructive action")->mPaused);

    // An enabled pause menu keeps the game paused when the focus comes back.
    Window::WndProc(WM_SETFOCUS, 0, 0);
    EXPECT_TRUE(scene->FindSpace("Main")->mPaused);
    // With the pause menu disabled the same message now resumes "Main", so the menu's enabled
    // state alone made the difference.
    scene->FindSpace("PauseMenu")->mEnabled = false;
    Window::WndProc(WM_SETFOCUS, 0, 0);
    EXPECT_FALSE(scene->FindSpace("Main")->mPaused);
}

TEST_F(AppWindowEventsTest, FocusIsIgnoredInEditorMode) {
    Space* space = AddSpace("Main");
    // Checks the precondition rather than setting it: a new Editor is in editor mode.
    ASSERT_TRUE(GetSingleton<Editor>()->mEditorMode);
    Window::WndProc(WM_KILLFOCUS, 0, 0);
    EXPECT_FALSE(space->mPaused);
}

// mainPaused is the state of "Main" before the message is sent, not an expected result; pauses is
// the number of calls the probe must have counted.
struct PauseCase {
    const char* label;
    uint32_t message;
    uint64_t wparam;
    bool editorMode;
    bool mainPaused;
    int pauses;
};

// Minimising, moving and sizing run the menus' pause through the installed services; editor mode
// stops the minimise, and a paused "Main" space in editor mode stops moving and sizing.
TEST_F(AppWindowEventsTest, MinimisingMovingAndSizingRunTheMenusPause) {
    // For moving and sizing it takes both conditions to suppress the pause: "sizing" with "Main"
    // paused outside editor mode still gives 1, and so does "moving" in editor mode with "Main"
    // running, but the two together give 0. For minimising, editor mode alone is enough.
    const PauseCase cases[] = {
        {"minimised", WM_SIZE, SIZE_MINIMIZED, false, false, 1},
        {"minimised in editor mode", WM_SIZE, SIZE_MINIMIZED, true, false, 0},
        {"restored", WM_SIZE, SIZE_RESTORED, false, false, 0},
        {"moving", WM_MOVING, 0, false, false, 1},
        {"sizing", WM_SIZING, 0, false, true, 1},
        {"moving in editor mode", WM_MOVING, 0, true, false, 1},
        {"moving in editor mode, Main paused", WM_MOVING, 0, true, true, 0},
        {"sizing in editor mode, Main paused", WM_SIZING, 0, true, true, 0},
    };
    for (const PauseCase& c : cases) {
        SCOPED_TRACE(c.label);
        // The count and the spaces are reset per case; otherwise calls would add up and several
        // spaces named "Main" would pile up.
        mProbe.mPauses = 0;
        GetSingleton<Scene>()->RemoveSpaces();
        AddSpace("Main")->mPaused = c.mainPaused;
        GetSingleton<Editor>()->mEditorMode = c.editorMode;
        Window::WndProc(c.message, c.wparam, 0);
        EXPECT_EQ(mProbe.mPauses, c.pauses);
    }
}

TEST_F(AppWindowEventsTest, WithoutTheLoopsEventsTheWindowOnlyKeepsItsSize) {
    // Takes out the events that SetUp installed, leaving the window procedure by itself.
    InstallWindowEvents(nullptr);
    GetSingleton<Editor>()->mEditorMode = false;
    Space* main = AddSpace("Main");
    Window::WndProc(WM_KILLFOCUS, 0, 0);
    Window::WndProc(WM_MOVING, 0, 0);
    Window::WndProc(WM_SIZE, SIZE_MINIMIZED, 0);
    EXPECT_FALSE(main->mPaused);
    EXPECT_EQ(mProbe.mPauses, 0);
    // The low word of lparam in WM_SIZE is the client width, and 0 was sent, so the window still
    // records its size without the events.
    EXPECT_EQ(GetSingleton<Window>()->mClientWidth, 0);
}

} // namespace
} // namespace ZEL
