#pragma once
// Key codes of the window system turned into the virtual-key codes that the engine's key tables use.
#include <cstdint>

namespace ZEL::Platform {

// The virtual-key code of a key (SDL key symbol and scan code); 0 for keys the engine has no code for.
// Letters and digits follow the keyboard layout, the other keys their place on the keyboard.
int VirtualKeyFromSdl(int32_t symbol, int scancode);

} // namespace ZEL::Platform
