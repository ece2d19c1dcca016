/*
 * Drives the Input singleton from outside and checks what its queries answer. Key and mouse cases
 * hand messages straight to the window procedure, while pad cases move an SDL virtual controller.
 * Key and mouse messages only change the answers at the next Update, so those tests deliver first,
 * update, then query. Stored states are 0 for up, 2 for the first update of a press and 1 for held
 * after that. Initialize must come before the first update, and for pads only after the controller
 * is plugged in.
 */
#include "Engine/Core/FRC.h"
#include "Engine/Core/Input.h"
#include "Engine/Core/Singleton.h"
#include "Engine/Core/Window.h"
#include "Platform/Messages.h"
#include "Support/VirtualPad.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace ZEL {
namespace {

using namespace Platform;

class InputTest : public testing::Test {
protected:
    // Initialize is left to the tests and the derived fixture, because a pad has to be present
    // before it runs.
    void SetUp() override { mInput = GetSingleton<Input>(); }
    void TearDown() override { DeleteSingletons(); }

    Input* mInput = nullptr;
};

// One update's worth of key messages: 'D' key down, 'U' key up, as the window procedure gets them.
void Deliver(const std::string& messages, int vk) {
    // Characters are delivered in string order; an empty string sends nothing, so the following
    // update sees no new message.
    for (char m : messages)
        Window::WndProc(m == 'D' ? WM_KEYDOWN : WM_KEYUP, static_cast<uint64_t>(vk), 0);
}

// Both vectors need the same length, since the test loops over messages and uses the same index
// into states.
struct KeyStepsCase {
    const char* name;
    std::vector<std::string> messages; // before each update
    std::vector<int> states;           // after each update
};

// Each state comes from where the key stands at the update and where it stood at the one before.
// With "D" then "UD" the key is down at both updates, so the result is 2 then 1 and no second
// trigger. With "DU" it is up again before the update looks, so the press leaves 0.
const KeyStepsCase kKeySteps[] = {
    {"pressed, then held while down", {"D", "", ""}, {2, 1, 1}},
    {"auto-repeat keeps it held", {"D", "D", "D"}, {2, 1, 1}},
    {"up from the first update after its up message", {"D", "", "U", ""}, {2, 1, 0, 0}},
    {"released for one update, pressed again", {"D", "U", "D"}, {2, 0, 2}},
    {"down and up between two updates is never seen", {"DU", ""}, {0, 0}},
    {"up and down between two updates stays held", {"D", "UD"}, {2, 1}},
    {"a lone up message", {"U"}, {0}},
};

TEST_F(InputTest, KeyStatesFollowTheMessagesOverUpdates) {
    for (const KeyStepsCase& c : kKeySteps) {
        // Starts each case from all keys up. The first case ends with the key held, and without
        // the reset the next one would read 1 where it expects 2.
        mInput->Initialize();
        for (size_t step = 0; step < c.messages.size(); ++step) {
            Deliver(c.messages[step], 'K');
            mInput->Update();
            int expected = c.states[step];
            EXPECT_EQ(mInput->mKeys['K'], expected) << c.name << ", update " << step;
            EXPECT_EQ(mInput->KeyPressed('K'), expected != 0) << c.name << ", update " << step;
            EXPECT_EQ(mInput->KeyTriggered('K'), expected == 2) << c.name << ", update " << step;
            // The any-key answers must equal those for 'K', as it is the only key touched.
            EXPECT_EQ(mInput->AnyKeyPressed(), expected != 0) << c.name << ", update " << step;
            EXPECT_EQ(mInput->AnyKeyTriggered(), expected == 2) << c.name << ", update " << step;
        }
    }
}

TEST_F(InputTest, MouseButtonsFollowTheSameStates) {
    mInput->Initialize();
    Window::WndProc(WM_RBUTTONDOWN, 0, 0);
    mInput->Update();
    // The right button is index 1 in the mouse table.
    EXPECT_TRUE(mInput->MouseTriggered(1));
    EXPECT_FALSE(mInput->AnyKeyPressed()) << "mouse buttons are not keys";
    mInput->Update();
    EXPECT_TRUE(mInput->MousePressed(1));
    EXPECT_FALSE(mInput->MouseTriggered(1));
    Window::WndProc(WM_RBUTTONUP, 0, 0);
    mInput->Update();
    EXPECT_FALSE(mInput->MousePressed(1));
}

TEST_F(InputTest, AltAlonePressesSlotTenAndBothFlags) {
    mInput->Initialize();
    // Windows reports Alt through the system key message. The press is filed under kAltSlot and
    // not under VK_MENU's own code, so querying VK_MENU stays false.
    Window::WndProc(WM_SYSKEYDOWN, VK_MENU, 0);
    mInput->Update();
    EXPECT_TRUE(mInput->KeyTriggered(Input::kAltSlot));
    EXPECT_FALSE(mInput->KeyPressed(VK_MENU));
    EXPECT_TRUE(mInput->AnyKeyPressed());
    EXPECT_TRUE(mInput->AnyKeyTriggered());
}

TEST_F(InputTest, QueriesOutsideTheTablesAnswerNotPressed) {
    mInput->Initialize();
    // Every slot down, so a read past either end of a table could only answer "pressed".
    for (int key = 0; key < Input::kKeyCount; ++key)
        mInput->mKeys[key] = 2;
    for (int button = 0; button < Input::kMouseButtons; ++button)
        mInput->mMouse[button] = 2;
    // These values would also expose an index cut down to a byte: 256 would become 0 and -1 would
    // become 255, both slots set to 2 above.
    for (int key : {-1, -128, 256, 1000}) {
        EXPECT_FALSE(mInput->KeyPressed(key)) << key;
        EXPECT_FALSE(mInput->KeyTriggered(key)) << key;
    }
    for (int button : {-1, 3, 100}) {
        EXPECT_FALSE(mInput->MousePressed(button)) << button;
        EXPECT_FALSE(mInput->MouseTriggered(button)) << button;
    }
    // A key code past the table from the window procedure presses nothing.
    mInput->Initialize();
    // The low byte of 0x141 is 0x41, the code of 'A', so a code cut to a byte would press that key
    // and make AnyKeyPressed true.
    Window::WndProc(WM_KEYDOWN, 0x141, 0);
    mInput->Update();
    EXPECT_FALSE(mInput->AnyKeyPressed());
}

TEST_F(InputTest, ButtonMaskPassesOnlyTheFourteenButtonBits) {
    // Sixteen bits less 0x0400 and 0x0800 leave these fourteen.
    const unsigned bits[] = {0x0001, 0x0002, 0x0004, 0x0008, 0x0010, 0x0020, 0x0040,
                             0x0080, 0x0100, 0x0200, 0x1000, 0x2000, 0x4000, 0x8000};
    for (unsigned bit : bits)
        EXPECT_EQ(Input::GamepadButtonMask(bit), bit);
    // The argument must be exactly one button bit. 0x1001 and 0x3000 are built from valid bits
    // only, yet give 0, which a plain AND with the allowed bits would not.
    for (unsigned other : {0x0000u, 0x0400u, 0x0800u, 0x1001u, 0x3000u, 0x10000u, 0xFFFFFFFFu})
        EXPECT_EQ(Input::GamepadButtonMask(other), 0u) << std::hex << other;
}

class PadInputTest : public InputTest {
protected:
    // The pad member is built before SetUp, so Initialize finds it at once and no test has to wait
    // for the two-second poll. A failed ASSERT here keeps the test body from running.
    void SetUp() override {
        InputTest::SetUp();
        ASSERT_TRUE(mPad.Plugged()) << "SDL gave no virtual controller";
        mInput->Initialize();
        ASSERT_TRUE(mInput->GamepadConnected(0));
    }

    // Destroyed with the fixture, after TearDown has deleted the singletons, so the controller
    // outlives the Input that reads it.
    TestKit::VirtualPad mPad;
};

struct StickCase {
    const char* name;
    bool right;
    int16_t x, y; // as the pad reports them, y up
    float expectedX, expectedY;
};

// Expected length is (raw length - dead zone) / (32767 - dead zone), with dead zones of 7849 left
// and 8689 right. Left half down gives (20308 - 7849) / 24918 = 0.5. Raw length is capped at 32767
// first, so -32768 gives exactly -1 and a full diagonal has length 1, while the direction still
// comes from the uncapped values.
const StickCase kSticks[] = {
    {"left at rest", false, 0, 0, 0.0f, 0.0f},
    {"left at its dead zone's edge", false, 7849, 0, 0.0f, 0.0f},
    {"left just past the edge", false, 7850, 0, 1.0f / 24918.0f, 0.0f},
    {"left full right", false, 32767, 0, 1.0f, 0.0f},
    {"left full up", false, 0, 32767, 0.0f, 1.0f},
    {"left full left", false, -32768, 0, -1.0f, 0.0f},
    {"left diagonal past full is clamped to length 1", false, 32767, 32767, 0.70710678f, 0.70710678f},
    {"left half down", false, 0, -20308, 0.0f, -0.5f},
    {"right inside its larger dead zone", true, 8689, 0, 0.0f, 0.0f},
    {"right just past the edge", true, 8690, 0, 1.0f / 24078.0f, 0.0f},
    {"right full down", true, 0, -32767, 0.0f, -1.0f},
    {"right diagonal keeps its direction", true, -32768, -32767, -0.70711757f, -0.70709599f},
};

TEST_F(PadInputTest, SticksReadZeroInTheDeadZoneAndUpToOneBeyond) {
    for (const StickCase& c : kSticks) {
        SDL_GameControllerAxis ax = c.right ? SDL_CONTROLLER_AXIS_RIGHTX : SDL_CONTROLLER_AXIS_LEFTX;
        SDL_GameControllerAxis ay = c.right ? SDL_CONTROLLER_AXIS_RIGHTY : SDL_CONTROLLER_AXIS_LEFTY;
        mPad.SetStick(ax, c.x);
        // Table y values must not go below -32767, because the negation of -32768 does not fit in
        // int16_t.
        mPad.SetStick(ay, static_cast<int16_t>(-c.y)); // SDL's y grows downward
        mInput->Update();
        ZEVec2 stick = c.right ? mInput->GamepadRightStick(0) : mInput->GamepadLeftStick(0);
        EXPECT_NEAR(stick.x, c.expectedX, 2e-6f) << c.name;
        EXPECT_NEAR(stick.y, c.expectedY, 2e-5f) << c.name;
        mPad.SetStick(ax, 0);
        mPad.SetStick(ay, 0);
    }
}

TEST_F(PadInputTest, TriggeredIsTrueInExactlyOneUpdatePerPress) {
    // Down for three updates, up for two, down again for two.
    const bool down[] = {true, true, true, false, false, true, true};
    int triggered = 0;
    for (bool d : down) {
        mPad.Press(SDL_CONTROLLER_BUTTON_A, d);
        mInput->Update();
        EXPECT_EQ(mInput->GamepadPressed(0, 0x1000), d);
        // The bool adds 0 or 1, so the sum counts the updates that reported a trigger: one for
        // each of the two presses, however long they last.
        triggered += mInput->GamepadTriggered(0, 0x1000);
        EXPECT_FALSE(mInput->GamepadTriggered(4, 0x1000));
        EXPECT_FALSE(mInput->GamepadTriggered(-1, 0x1000));
        EXPECT_FALSE(mInput->GamepadTriggered(0, 0x0400));
        EXPECT_FALSE(mInput->GamepadPressed(0, 0x1000 | 0x2000)) << "only single button bits are asked";
    }
    EXPECT_EQ(triggered, 2);
}

TEST_F(PadInputTest, UnpluggedPadIsGoneAtOnceAndFoundAgainAtTheTwoSecondPoll) {
    // The stick is pushed over first, so the zero read after unplugging shows that the old reading
    // was dropped.
    mPad.SetStick(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    mInput->Update();
    ASSERT_NEAR(mInput->GamepadLeftStick(0).x, 1.0f, 1e-6f);

    mPad.Unplug();
    mInput->Update();
    EXPECT_FALSE(mInput->GamepadConnected(0));
    EXPECT_EQ(mInput->GamepadLeftStick(0).x, 0.0f);
    EXPECT_FALSE(mInput->GamepadPressed(0, 0x1000));

    mPad.Plug();
    // Two updates of 1/60 s have passed since the start; with one-second frames the timer
    // reaches 2 s at the second update from here, and only then are empty slots polled.
    GetSingleton<FRC>()->mFrameTime = 1.0;
    // The timer stands at about 0.033 s; this update brings it to 1.033, the next to 2.033.
    mInput->Update();
    EXPECT_FALSE(mInput->GamepadConnected(0)) << "a new pad is looked for only every two seconds";
    mInput->Update();
    EXPECT_TRUE(mInput->GamepadConnected(0));
}

TEST_F(PadInputTest, PollGamepadsReadsRawStateWithoutTouchingTheRest) {
    mInput->Update();
    mPad.Press(SDL_CONTROLLER_BUTTON_START);
    mPad.SetStick(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    // Refreshes mPads alone. The start button is then set in the current table and clear in the
    // previous one, which is why GamepadTriggered is already true without an update.
    mInput->PollGamepads();
    EXPECT_EQ(mInput->mPads[0].mButtons, 0x0010);
    EXPECT_EQ(mInput->mPads[0].mThumbLX, 32767);
    EXPECT_EQ(mInput->GamepadLeftStick(0).x, 0.0f) << "sticks are normalised by the update only";
    EXPECT_EQ(mInput->mPrevPads[0].mButtons, 0) << "the previous table is the update's";
    EXPECT_TRUE(mInput->GamepadTriggered(0, 0x0010));
}

} // namespace
} // namespace ZEL
