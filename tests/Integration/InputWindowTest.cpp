// Real key, button and pointer events sent through the X server to a game window made in this
// process, seen in the input state after the message step and the input update.
#include "Engine/App/MainEngine.h"
#include "Engine/Core/Input.h"
#include "Engine/Core/Singleton.h"
#include "Engine/Core/Window.h"
#include "Platform/Messages.h"
#include "Platform/NativeWindow.h"
#include "Support/ProgramRunner.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>
#include <unistd.h>

namespace ZEL {
namespace {

using namespace std::chrono_literals;

class InputWindowTest : public testing::Test {
protected:
    void SetUp() override {
        if (!TestKit::HaveDisplay())
            GTEST_SKIP() << "no display";
        ASSERT_TRUE(Platform::RegisterWindowClass("ZEL Window", &Window::WndProc));
        Window* window = GetSingleton<Window>();
        ASSERT_TRUE(Platform::CreateMainWindow("Brambleway", window->mStyle, 10, 10, kWidth, kHeight));
        window->mX = window->mY = 10;
        window->SetSize(kWidth, kHeight);
        Platform::ShowMainWindow();
        mX11 = TestKit::FindGameWindow(10s, getpid());
        ASSERT_NE(mX11, 0u);
        mInput = GetSingleton<Input>();
        mInput->Initialize();
        Frames(200ms);
        ASSERT_EQ(window->mClientWidth, kWidth);
    }
    void TearDown() override {
        Platform::DestroyMainWindow();
        DeleteSingletons();
    }

    // Message step and input update, as each frame runs them, for a while.
    void Frames(std::chrono::milliseconds length) {
        auto until = std::chrono::steady_clock::now() + length;
        do {
            Frame();
            std::this_thread::sleep_for(5ms);
        } while (std::chrono::steady_clock::now() < until);
    }
    void Frame() {
        MainEngine::PumpMessages();
        mInput->Update();
    }
    // Frames until the condition holds; false when it does not within the limit.
    bool FramesUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit = 1000ms) {
        auto until = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < until) {
            Frame();
            if (condition())
                return true;
            std::this_thread::sleep_for(5ms);
        }
        return false;
    }

    // Presses the input with the window focused, retrying while other programs on the display
    // take the focus or the pointer away; returns true once the press was seen. On success the
    // frame that first saw it is the last one run.
    bool PressSeen(const std::function<void(bool)>& send, const std::function<bool()>& down) {
        for (int attempt = 0; attempt < 10; ++attempt) {
            TestKit::FocusGameWindow(mX11);
            send(false); // a release first clears whatever an earlier attempt left down
            if (!FramesUntil([&] { return !down(); }))
                continue;
            Frames(50ms);
            send(true);
            if (FramesUntil(down))
                return true;
        }
        return false;
    }

    static constexpr int kWidth = 640;
    static constexpr int kHeight = 480;
    unsigned long mX11 = 0;
    Input* mInput = nullptr;
};

struct KeyCase {
    const char* keysym;
    int slot;
};

const KeyCase kKeys[] = {
    {"a", 'A'},           {"d", 'D'},         {"j", 'J'},
    {"l", 'L'},           {"space", 32},      {"Alt_L", Input::kAltSlot},
    {"Escape", 27},       {"Return", 0x0D},   {"Left", 0x25},
    {"Down", 0x28},       {"Shift_L", 0x10},  {"Control_L", 0x11},
};

TEST_F(InputWindowTest, RealKeysArriveUnderTheirCodes) {
    for (const KeyCase& c : kKeys) {
        auto send = [&](bool down) { TestKit::SendKey(c.keysym, down); };
        ASSERT_TRUE(PressSeen(send, [&] { return mInput->KeyPressed(c.slot); })) << c.keysym;
        EXPECT_TRUE(mInput->KeyTriggered(c.slot)) << c.keysym << ": the first update shows the press";
        EXPECT_TRUE(mInput->AnyKeyTriggered()) << c.keysym;
        Frame();
        EXPECT_TRUE(mInput->KeyPressed(c.slot)) << c.keysym;
        EXPECT_FALSE(mInput->KeyTriggered(c.slot)) << c.keysym << ": held from the second update on";
        send(false);
        EXPECT_TRUE(FramesUntil([&] { return !mInput->KeyPressed(c.slot); })) << c.keysym << " was not released";
    }
    EXPECT_FALSE(mInput->KeyPressed(Platform::VK_MENU)) << "Alt never shows under its own code";
}

TEST_F(InputWindowTest, RealMouseButtonsArriveInTheirSlots) {
    // X numbers the buttons left 1, middle 2, right 3.
    const std::pair<int, int> buttons[] = {{1, 0}, {3, 1}, {2, 2}};
    for (auto [xButton, slot] : buttons) {
        auto send = [xButton = xButton](bool down) { TestKit::SendMouseButton(xButton, down); };
        ASSERT_TRUE(PressSeen(send, [&, slot = slot] { return mInput->MousePressed(slot); })) << xButton;
        EXPECT_TRUE(mInput->MouseTriggered(slot)) << xButton;
        send(false);
        EXPECT_TRUE(FramesUntil([&, slot = slot] { return !mInput->MousePressed(slot); })) << xButton;
    }
}

TEST_F(InputWindowTest, CursorIsMeasuredFromTheCentreWithYUp) {
    int x = 0, y = 0;
    ASSERT_TRUE(TestKit::GameWindowOrigin(mX11, x, y));
    struct PointCase {
        int dx, dy;
        float expectedX, expectedY;
    };
    const PointCase points[] = {
        {0, 0, -kWidth / 2.0f, kHeight / 2.0f},
        {kWidth / 2, kHeight / 2, 0.0f, 0.0f},
        {kWidth - 1, kHeight - 1, kWidth / 2.0f - 1.0f, 1.0f - kHeight / 2.0f},
        {kWidth / 2 + 100, kHeight / 2 - 50, 100.0f, 50.0f},
    };
    for (const PointCase& p : points) {
        // Other programs on the display may move the pointer too; place it again until it stays.
        bool seen = false;
        for (int attempt = 0; attempt < 5 && !seen; ++attempt) {
            TestKit::MovePointer(x + p.dx, y + p.dy);
            seen = FramesUntil(
                [&] {
                    ZEVec2 at = mInput->GetMousePosition();
                    return at.x == p.expectedX && at.y == p.expectedY;
                },
                300ms);
        }
        ZEVec2 at = mInput->GetMousePosition();
        EXPECT_TRUE(seen) << "pointer at +" << p.dx << ",+" << p.dy << " read " << at.x << ", " << at.y;
    }
}

} // namespace
} // namespace ZEL
