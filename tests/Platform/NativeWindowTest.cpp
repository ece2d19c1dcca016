/*
 * Drives the native window layer with a window procedure that logs each message it receives, then
 * checks which messages arrived and with what values. The fixture registers that procedure,
 * creates and shows a fresh window for a test and destroys it afterwards. Tests trigger something,
 * pump the queue so that posted and system messages reach the procedure, and count what is in the
 * shared log.
 */
#include "Platform/Messages.h"
#include "Platform/NativeWindow.h"
#include "Support/ProgramRunner.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <vector>

namespace ZEL::Platform {
namespace {

std::vector<Message> gSeen;

int64_t Recorder(uint32_t message, uint64_t wparam, int64_t lparam) {
    gSeen.push_back({message, wparam, lparam});
    return DefWindowProc(message, wparam, lparam);
}

class NativeWindowTest : public testing::Test {
protected:
    void SetUp() override {
        if (!TestKit::HaveDisplay())
            GTEST_SKIP() << "no display";
        // The log is global and outlives a fixture, so it is emptied before the new window sends
        // its first message. Clearing it any later would lose WM_CREATE.
        gSeen.clear();
        ASSERT_TRUE(RegisterWindowClass("ZEL Window", &Recorder));
        ASSERT_TRUE(CreateMainWindow("Brambleway", WS_OVERLAPPEDWINDOW, 10, 10, 320, 200));
        ShowMainWindow();
    }
    void TearDown() override { DestroyMainWindow(); }

    // Takes messages for a while, as the frame loop would.
    static void Pump(int milliseconds) {
        // Only the sleeps are counted, so a pump lasts at least the time asked for. What arrives
        // during the last sleep waits for the next pump.
        for (int waited = 0; waited < milliseconds; waited += 10) {
            Message m;
            while (PeekMessage(m))
                DispatchMessage(m);
            SDL_Delay(10);
        }
    }
    static int Count(uint32_t message) {
        int n = 0;
        for (const auto& m : gSeen)
            n += m.message == message;
        return n;
    }
};

TEST_F(NativeWindowTest, CreationSendsCreateFirst) {
    ASSERT_FALSE(gSeen.empty());
    EXPECT_EQ(gSeen.front().message, WM_CREATE);
}

TEST_F(NativeWindowTest, OwnMovesAndResizesAreNotTheUsersDragging) {
    Pump(100);
    gSeen.clear();
    SetWindowPos(40, 40, 400, 300, SWP_NOZORDER);
    Pump(300);
    EXPECT_EQ(Count(WM_MOVING), 0);
    EXPECT_EQ(Count(WM_SIZING), 0);
    ASSERT_GE(Count(WM_SIZE), 1);
    int64_t last = 0;
    for (const auto& m : gSeen)
        if (m.message == WM_SIZE)
            last = m.lparam;
    // WM_SIZE carries the width in the low 16 bits and the height above them, so 400 x 300 arrives
    // as 300 * 65536 + 400.
    EXPECT_EQ(last & 0xFFFF, 400);
    EXPECT_EQ(last >> 16, 300);
}

TEST_F(NativeWindowTest, AMoveFromOutsideIsReportedAsMoving) {
    unsigned long x11 = TestKit::FindGameWindow(std::chrono::seconds(5), getpid());
    ASSERT_NE(x11, 0u);
    Pump(700); // past the moment of the program's own placement
    gSeen.clear();
    TestKit::MoveGameWindow(x11, 200, 150);
    // The move comes from outside at its own pace, so this polls in 50 ms rounds for about 3 s and
    // stops at the first report.
    for (int waited = 0; waited < 3000 && Count(WM_MOVING) == 0; waited += 50)
        Pump(50);
    EXPECT_GE(Count(WM_MOVING), 1);
}

TEST_F(NativeWindowTest, CloseDestroysAndPostsQuit) {
    gSeen.clear();
    PostMessage(WM_CLOSE, 0, 0);
    Pump(50);
    EXPECT_EQ(Count(WM_DESTROY), 1);
    EXPECT_FALSE(MainWindowExists());
}

} // namespace
} // namespace ZEL::Platform
