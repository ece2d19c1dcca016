#include "Platform/Pads.h"

namespace ZEL::Platform {

bool GetPadState(int, PadState&) {
    return false;
}

void SetPadVibration(int, uint16_t, uint16_t) {}

} // namespace ZEL::Platform
