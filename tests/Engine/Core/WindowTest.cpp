/*
 * Feeds window messages straight into the message procedure, then repeats the work on a real
 * native window, and checks the key, mouse, size, style and settings state that results. The
 * procedure is static and leaves its results in the Input and Window singletons, so the tests read
 * them there. The fixture with the real window builds on the plain one and pumps messages after a
 * change, because sizes arrive back as messages. Settings are checked both ways: read from a file
 * in a temporary directory and written into a JSON document.
 */
#include "Engine/App/MainEngine.h"
#include "Engine/Core/Input.h"
#include "Engine/Core/Singleton.h"
#include "Engine/Core/Window.h"
#include "Platform/Messages.h"
#include "Platform/NativeWindow.h"
#include "Support/ProgramRunner.h"
#include "Support/TestSupport.h"

#include <SDL.h>

#include <gtest/gtest.h>

namespace ZEL {
namespace {

using namespace Platform;

class WndProcTest : public testing::Test {
protected:
    // Key and size state lives in singletons, so it would leak into the next test if they were
    // kept.
    void TearDown() override { DeleteSingletons(); }

    // Packs a size as WM_SIZE carries it, width in the low 16 bits and height above: 800 x 600
    // gives 600 * 65536 + 800 = 39322400. The width is not masked, so it must lie within 0 to
    // 65535 or it would spill into the height.
    static int64_t Size(int width, int height) { return static_cast<int64_t>(height) << 16 | width; }
};

TEST_F(WndProcTest, AltGoesToSlotTenAndOtherKeysToTheirCode) {
    Input* input = GetSingleton<Input>();
    Window::WndProc(WM_SYSKEYDOWN, VK_MENU, 0);
    Window::WndProc(WM_KEYDOWN, 'A', 0);
    EXPECT_EQ(input->mKeys[Input::kAltSlot], 1);
    EXPECT_EQ(input->mKeys[VK_MENU], 0);
    EXPECT_EQ(input->mKeys['A'], 1);
    Window::WndProc(WM_SYSKEYUP, VK_MENU, 0);
    Window::WndProc(WM_KEYUP, 'A', 0);
    EXPECT_EQ(input->mKeys[Input::kAltSlot], 0);
    EXPECT_EQ(input->mKeys['A'], 0);
}

TEST_F(WndProcTest, MouseButtonsGoToTheirSlots) {
    Input* input = GetSingleton<Input>();
    const std::pair<uint32_t, int> downs[] = {{WM_LBUTTONDOWN, 0}, {WM_RBUTTONDOWN, 1}, {WM_MBUTTONDOWN, 2}};
    for (auto [message, slot] : downs) {
        Window::WndProc(message, 0, 0);
        EXPECT_EQ(input->mMouse[slot], 1);
        // Each button's up message is numbered one above its down message.
        Window::WndProc(message + 1, 0, 0);
        EXPECT_EQ(input->mMouse[slot], 0);
    }
}

TEST_F(WndProcTest, SizeMessageStoresTheClientSize) {
    Window::WndProc(WM_SIZE, SIZE_RESTORED, Size(800, 600));
    EXPECT_EQ(GetSingleton<Window>()->mClientWidth, 800);
    EXPECT_EQ(GetSingleton<Window>()->mClientHeight, 600);
}

TEST_F(WndProcTest, MinimisedSizeIsNeverSaved) {
    Window* window = GetSingleton<Window>();
    Window::WndProc(WM_SIZE, SIZE_RESTORED, Size(1024, 768));
    // Minimising reports a client area of 0 x 0. The window takes it over, but saving must still
    // give the last real size, 1024 x 768.
    Window::WndProc(WM_SIZE, SIZE_MINIMIZED, 0);
    EXPECT_EQ(window->mClientWidth, 0);
    json document;
    window->SaveSettings(document);
    EXPECT_EQ(document["Window"]["Size"]["Width"], 1024);
    EXPECT_EQ(document["Window"]["Size"]["Height"], 768);
}

class RealWindowTest : public WndProcTest {
protected:
    void SetUp() override {
        if (!TestKit::HaveDisplay())
            GTEST_SKIP() << "no display";
        ASSERT_TRUE(RegisterWindowClass("ZEL Window", &Window::WndProc));
        Window* window = GetSingleton<Window>();
        ASSERT_TRUE(CreateMainWindow("Brambleway", window->mStyle, 10, 10, 640, 480));
        window->mX = window->mY = 10;
        window->SetSize(640, 480);
        ShowMainWindow();
        Drain();
    }
    // GoogleTest runs this even when SetUp skipped or failed, so there may be no window to
    // destroy. The native window goes first because its procedure works on the singletons the base
    // class then deletes.
    void TearDown() override {
        DestroyMainWindow();
        WndProcTest::TearDown();
    }
    // Lets the window system deliver what the calls above caused.
    static void Drain() {
        // Replies come asynchronously, so a single pump could run before they arrive; twenty
        // rounds wait at least 200 ms.
        for (int i = 0; i < 20; ++i) {
            MainEngine::PumpMessages();
            SDL_Delay(10);
        }
    }
};

TEST_F(RealWindowTest, SetSizeResizesTheClientArea) {
    Window* window = GetSingleton<Window>();
    window->SetSize(500, 300);
    Drain();
    EXPECT_EQ(window->mClientWidth, 500);
    EXPECT_EQ(window->mClientHeight, 300);
}

TEST_F(RealWindowTest, FullScreenCoversTheMonitorAndWindowedComesBack) {
    Window* window = GetSingleton<Window>();
    window->SetFullscreen(true);
    Drain();
    Rect monitor = MonitorRect();
    EXPECT_TRUE(window->mFullscreen);
    EXPECT_EQ(window->mStyle, WS_POPUP);
    EXPECT_EQ(window->mClientWidth, monitor.right - monitor.left);
    EXPECT_EQ(window->mClientHeight, monitor.bottom - monitor.top);
    window->SetFullscreen(true); // unchanged: nothing happens
    EXPECT_EQ(window->mStyle, WS_POPUP);
    // The framed form takes the stored client size, which the full-screen form set to the monitor's.
    window->SetFullscreen(false);
    Drain();
    EXPECT_FALSE(window->mFullscreen);
    EXPECT_EQ(window->mStyle, WS_OVERLAPPEDWINDOW);
    EXPECT_EQ(window->mClientWidth, monitor.right - monitor.left);
    window->SetSize(640, 480);
    Drain();
    EXPECT_EQ(window->mClientWidth, 640);
    EXPECT_EQ(window->mClientHeight, 480);
    json document;
    window->SaveSettings(document);
    EXPECT_EQ(document["Window"]["Full screen"], false);
}

struct SavedSizeCase {
    int width, height;
    bool kept;
};

TEST_F(RealWindowTest, ASavedSizeThatCannotBeAWindowOpensAtTheFallbackAndIsNotSavedAgain) {
    const Rect desktop = DesktopRect();
    const int desktopWidth = desktop.right - desktop.left;
    ASSERT_GT(desktopWidth, 0);
    // The kept case needs a desktop at least 1000 wide. The last two refused cases sit one pixel
    // outside a limit, with the height of 600 that the first case shows to be acceptable.
    const SavedSizeCase cases[] = {
        {1000, 600, true},
        {32767, 1, false},
        {16384, 16384, false},
        {desktopWidth + 1, 600, false},
        {Window::kMinSide - 1, 600, false},
    };
    TestKit::TempDir dir;
    // The settings path is relative, so the working directory has to be the temporary one while
    // loading.
    TestKit::ScopedCwd cwd(dir.Path());
    for (const SavedSizeCase& c : cases) {
        const std::string size = std::to_string(c.width) + " x " + std::to_string(c.height);
        dir.Write("data/jsons/UserInfo.json", "{\"Window\": {\"Full screen\": false, \"Size\": {\"Width\": " +
                                                  std::to_string(c.width) + ", \"Height\": " + std::to_string(c.height) +
                                                  "}, \"VSync\": true}}");
        Window* window = GetSingleton<Window>();
        const std::string printed = TestKit::Printed([&] { window->LoadSettings(); });
        EXPECT_EQ(window->mClientWidth, c.kept ? c.width : Window::kFallbackWidth) << size;
        EXPECT_EQ(window->mClientHeight, c.kept ? c.height : Window::kFallbackHeight) << size;
        if (c.kept) {
            EXPECT_EQ(printed, "") << size;
        } else {
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test.
            EXPECT_EQ(printed.rfind("./data/jsons/UserInfo.json: Window.Size " + size + " cannot be a window here", 0), 0u)
                << printed;
            EXPECT_NE(printed.find("the window opens at 1280 x 720\n"), std::string::npos) << printed;
            EXPECT_EQ(TestKit::CountLines(printed), 1) << printed;
        }
    }
}

TEST_F(RealWindowTest, AWindowResizedPastWhatCanBeDrawnIsToldAndSavesAUsableSize) {
    Window* window = GetSingleton<Window>();
    const std::string printed = TestKit::Printed([] { Window::WndProc(WM_SIZE, SIZE_RESTORED, Size(32767, 32767)); });
    EXPECT_EQ(window->mClientWidth, 32767) << "the window is as large as the window system says";
    EXPECT_NE(printed.find("Window: a client area of 32767 x 32767 is larger than can be drawn"), std::string::npos)
        << printed;
    json document;
    window->SaveSettings(document);
    // Unlike the minimised case, the last good size (640 x 480 from SetUp) is not what gets saved
    // here; the fallback is.
    EXPECT_EQ(document["Window"]["Size"]["Width"], Window::kFallbackWidth);
    EXPECT_EQ(document["Window"]["Size"]["Height"], Window::kFallbackHeight);
}

} // namespace
} // namespace ZEL
