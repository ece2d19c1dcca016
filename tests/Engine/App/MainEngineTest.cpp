// The main engine's loop test and its message step.
#include "Engine/App/MainEngine.h"
#include "Engine/Core/Input.h"
#include "Engine/Core/Singleton.h"
#include "Engine/Core/Window.h"
#include "Platform/Messages.h"

#include <gtest/gtest.h>

namespace ZEL {
namespace {

using namespace Platform;

class MainEngineTest : public testing::Test {
protected:
    void TearDown() override { DeleteSingletons(); }
};

TEST_F(MainEngineTest, QuitMessageEndsTheLoop) {
    Window* window = GetSingleton<Window>();
    ASSERT_TRUE(window->mRunning);
    Window::WndProc(WM_DESTROY, 0, 0);
    MainEngine::PumpMessages();
    EXPECT_FALSE(window->mRunning);
}

TEST_F(MainEngineTest, LoopTestEndsOnAltF4Only) {
    MainEngine engine;
    Input* input = GetSingleton<Input>();
    input->mKeys[VK_F4] = 2;
    EXPECT_TRUE(engine.KeepRunning()) << "F4 without Alt";
    input->mKeys[Input::kAltSlot] = 1;
    input->mKeys[VK_F4] = 1;
    EXPECT_TRUE(engine.KeepRunning()) << "F4 held from an earlier update";
    input->mKeys[VK_F4] = 2;
    EXPECT_FALSE(engine.KeepRunning());
}

} // namespace
} // namespace ZEL
