#pragma once
// Up to four gamepads, read as the engine's pad tables expect them: button bits, trigger and
// stick ranges of the classic desktop pad API (sticks y up, -32768..32767; triggers 0..255).
#include <cstdint>

namespace ZEL::Platform {

constexpr int kMaxPads = 4;

struct PadState {
    uint16_t buttons = 0;
    uint8_t leftTrigger = 0;
    uint8_t rightTrigger = 0;
    int16_t thumbLX = 0;
    int16_t thumbLY = 0;
    int16_t thumbRX = 0;
    int16_t thumbRY = 0;
};

// Fills the state of pad 0..3; false when no pad is connected in that slot.
bool GetPadState(int pad, PadState& state);
// Sets the two motor speeds of a connected pad (0 stops them).
void SetPadVibration(int pad, uint16_t leftMotor, uint16_t rightMotor);

} // namespace ZEL::Platform
