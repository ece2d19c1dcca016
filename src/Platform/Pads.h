#pragma once
// Up to four gamepads, read as the engine's pad tables expect them: button bits, trigger and
// stick ranges of the classic desktop pad API (sticks y up, -32768..32767; triggers 0..255).
// Pads are the system's game controllers; each takes the first free slot when a poll of that
// slot finds one not yet placed, and leaves it when it is unplugged.
#include <cstdint>

namespace ZEL::Platform {

constexpr int kMaxPads = 4;

// Button bits of PadState::buttons.
constexpr uint16_t PAD_DPAD_UP = 0x0001;
constexpr uint16_t PAD_DPAD_DOWN = 0x0002;
constexpr uint16_t PAD_DPAD_LEFT = 0x0004;
constexpr uint16_t PAD_DPAD_RIGHT = 0x0008;
constexpr uint16_t PAD_START = 0x0010;
constexpr uint16_t PAD_BACK = 0x0020;
constexpr uint16_t PAD_LEFT_THUMB = 0x0040;
constexpr uint16_t PAD_RIGHT_THUMB = 0x0080;
constexpr uint16_t PAD_LEFT_SHOULDER = 0x0100;
constexpr uint16_t PAD_RIGHT_SHOULDER = 0x0200;
constexpr uint16_t PAD_A = 0x1000;
constexpr uint16_t PAD_B = 0x2000;
constexpr uint16_t PAD_X = 0x4000;
constexpr uint16_t PAD_Y = 0x8000;

struct PadState {
    uint16_t buttons = 0;
    uint8_t leftTrigger = 0;
    uint8_t rightTrigger = 0;
    int16_t thumbLX = 0;
    int16_t thumbLY = 0;
    int16_t thumbRX = 0;
    int16_t thumbRY = 0;
};

// Fills the state of pad 0..3 as it is now; false when no pad is connected in that slot (or the
// number is outside 0..3). A slot without a pad takes a newly plugged one here.
bool GetPadState(int pad, PadState& state);
// Sets the two motor speeds of a connected pad (0 stops them); they run until set again.
void SetPadVibration(int pad, uint16_t leftMotor, uint16_t rightMotor);

// Adds the controller mappings of a file in the system's mapping-database form; the number
// added, or -1 when the file cannot be read. The pad layer loads the system's database itself.
int AddPadMappingsFromFile(const char* path);

} // namespace ZEL::Platform
