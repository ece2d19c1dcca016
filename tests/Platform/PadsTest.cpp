/*
 * Plugs virtual controllers into SDL and checks what GetPadState reports for them: button bits,
 * stick directions, trigger ranges and slot numbers. A test changes the virtual pad first and then
 * asks for the state again, since the state is a snapshot filled in by the call. The last tests
 * cover pad numbers outside the slots and the reading of mapping files.
 */
#include "Platform/Pads.h"
#include "Support/TestSupport.h"
#include "Support/VirtualPad.h"

#include <gtest/gtest.h>

namespace ZEL::Platform {
namespace {

struct ButtonCase {
    SDL_GameControllerButton button;
    uint16_t bit;
};

const ButtonCase kButtonCases[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_UP, 0x0001},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, 0x0002},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, 0x0004},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 0x0008},
    {SDL_CONTROLLER_BUTTON_START, 0x0010},
    {SDL_CONTROLLER_BUTTON_BACK, 0x0020},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, 0x0040},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, 0x0080},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 0x0100},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 0x0200},
    {SDL_CONTROLLER_BUTTON_A, 0x1000},
    {SDL_CONTROLLER_BUTTON_B, 0x2000},
    {SDL_CONTROLLER_BUTTON_X, 0x4000},
    {SDL_CONTROLLER_BUTTON_Y, 0x8000},
};

TEST(Pads, EachButtonArrivesAsItsOwnBit) {
    // The pad is read from slot 0 below, which holds only while no other controller has taken that
    // slot.
    TestKit::VirtualPad pad;
    ASSERT_TRUE(pad.Plugged());
    PadState state;
    for (const ButtonCase& c : kButtonCases) {
        pad.Press(c.button);
        ASSERT_TRUE(GetPadState(0, state));
        // The whole mask is compared, and the previous button has been released, so a button that
        // also set a second bit would fail here.
        EXPECT_EQ(state.buttons, c.bit) << "SDL button " << c.button;
        pad.Press(c.button, false);
    }
    // The guide button has no bit of its own and must not show as another.
    pad.Press(SDL_CONTROLLER_BUTTON_GUIDE);
    ASSERT_TRUE(GetPadState(0, state));
    EXPECT_EQ(state.buttons, 0);
}

struct AxisCase {
    int16_t sdl;
    int16_t up; // the same position with y growing upward
};

const AxisCase kYCases[] = {
    {0, 0},
    {-32768, 32767}, // full up: its negation does not fit
    {32767, -32767},
    {-1000, 1000},
};

TEST(Pads, StickYIsTurnedUpwardAndXKept) {
    TestKit::VirtualPad pad;
    ASSERT_TRUE(pad.Plugged());
    PadState state;
    for (const AxisCase& c : kYCases) {
        pad.SetStick(SDL_CONTROLLER_AXIS_LEFTY, c.sdl);
        pad.SetStick(SDL_CONTROLLER_AXIS_RIGHTY, c.sdl);
        pad.SetStick(SDL_CONTROLLER_AXIS_LEFTX, c.sdl);
        // The negation fits because no row has -32768 as its upward value. In the full-up row this
        // axis gets -32767 while left X gets -32768, so an X axis that was clamped like Y would
        // show.
        pad.SetStick(SDL_CONTROLLER_AXIS_RIGHTX, static_cast<int16_t>(-c.up));
        ASSERT_TRUE(GetPadState(0, state));
        EXPECT_EQ(state.thumbLY, c.up) << c.sdl;
        EXPECT_EQ(state.thumbRY, c.up) << c.sdl;
        EXPECT_EQ(state.thumbLX, c.sdl);
        EXPECT_EQ(state.thumbRX, -c.up);
    }
}

TEST(Pads, TriggersSpanZeroTo255) {
    TestKit::VirtualPad pad;
    ASSERT_TRUE(pad.Plugged());
    PadState state;
    // Opening a controller re-centres its triggers in SDL, so the pad is placed first.
    ASSERT_TRUE(GetPadState(0, state));
    // The full range 32767 maps to 255. The right trigger gets the remainder, so the middle row
    // tests both sides of the half: 16384 gives 128 and 16383 gives 127.
    const std::pair<int, int> cases[] = {{0, 0}, {32767, 255}, {16384, 128}};
    for (auto [sdl, expected] : cases) {
        pad.SetTrigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, sdl);
        pad.SetTrigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767 - sdl);
        ASSERT_TRUE(GetPadState(0, state));
        EXPECT_EQ(state.leftTrigger, expected) << sdl;
        EXPECT_EQ(state.rightTrigger, 255 - expected) << sdl;
    }
}

TEST(Pads, PadsTakeTheFirstFreeSlotAndLeaveItWhenUnplugged) {
    TestKit::VirtualPad first;
    TestKit::VirtualPad second;
    ASSERT_TRUE(first.Plugged() && second.Plugged());
    PadState state;
    EXPECT_TRUE(GetPadState(0, state));
    EXPECT_TRUE(GetPadState(1, state));
    EXPECT_FALSE(GetPadState(2, state));

    // Each slot keeps its own pad: a press on the second shows only in slot 1.
    second.Press(SDL_CONTROLLER_BUTTON_B);
    ASSERT_TRUE(GetPadState(0, state));
    EXPECT_EQ(state.buttons, 0);
    ASSERT_TRUE(GetPadState(1, state));
    EXPECT_EQ(state.buttons, 0x2000);

    // Slots are not compacted. Moving the second pad down to slot 0 would hand its input to
    // another player in the middle of a game.
    first.Unplug();
    EXPECT_FALSE(GetPadState(0, state));
    EXPECT_TRUE(GetPadState(1, state)) << "the second pad stays in its slot";
    // Slot 1 is still occupied, so the first free slot is 0 again.
    first.Plug();
    EXPECT_TRUE(GetPadState(0, state)) << "a pad plugged in again fills the free slot";
}

TEST(Pads, PadNumbersOutsideTheFourSlotsAreNeverConnected) {
    TestKit::VirtualPad pad;
    PadState state;
    for (int number : {-1, 4, 1000})
        EXPECT_FALSE(GetPadState(number, state)) << number;
    // These calls return nothing to compare. They pass if a number just below or just above the
    // valid range 0 to 3 does no harm.
    SetPadVibration(-1, 1, 1);
    SetPadVibration(4, 1, 1);
}

TEST(Pads, AMappingFileIsReadAndAMissingOneIsNoError) {
    TestKit::TempDir dir;
    auto file = dir.Write("mappings.txt",
                          "0300000012340000abcd000000010000,Made-up Pad,a:b0,b:b1,x:b2,y:b3,leftx:a0,lefty:a1,"
                          "platform:Linux,\n");
    // The result is the number of mappings added, here one, and -1 when the file cannot be opened.
    // SDL takes from a mapping file just the lines for the platform it runs on, hence the platform
    // field in the sample.
    EXPECT_EQ(AddPadMappingsFromFile(file.c_str()), 1);
    EXPECT_EQ(AddPadMappingsFromFile((dir.Path() / "none.txt").c_str()), -1);
}

} // namespace
} // namespace ZEL::Platform
