/*
 * Checks the translation from SDL keys to Windows virtual key codes with a table of symbol,
 * scancode and expected code. Left and right modifiers share one code, as do the two enter keys,
 * and an unknown key gives 0.
 */
#include "Platform/Keys.h"
#include "Platform/Messages.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace ZEL::Platform {
namespace {

// The symbol is what the current layout makes of a key and the scancode is the key's place on the
// keyboard. Both are needed, since either may be of no use alone. For letters and digits vk is the
// uppercase ASCII code: SDLK_a is 97, but 'A' is 65.
struct KeyCase {
    const char* name;
    SDL_Keycode symbol;
    SDL_Scancode scancode;
    int vk;
};

// Every key the players' and the menus' bindings use, and the ones the loop tests itself.
const KeyCase kCases[] = {
    {"A", SDLK_a, SDL_SCANCODE_A, 'A'},
    {"D", SDLK_d, SDL_SCANCODE_D, 'D'},
    {"E", SDLK_e, SDL_SCANCODE_E, 'E'},
    {"Q", SDLK_q, SDL_SCANCODE_Q, 'Q'},
    {"W", SDLK_w, SDL_SCANCODE_W, 'W'},
    {"S", SDLK_s, SDL_SCANCODE_S, 'S'},
    {"J", SDLK_j, SDL_SCANCODE_J, 'J'},
    {"L", SDLK_l, SDL_SCANCODE_L, 'L'},
    {"I", SDLK_i, SDL_SCANCODE_I, 'I'},
    {"K", SDLK_k, SDL_SCANCODE_K, 'K'},
    {"O", SDLK_o, SDL_SCANCODE_O, 'O'},
    {"U", SDLK_u, SDL_SCANCODE_U, 'U'},
    {"Z", SDLK_z, SDL_SCANCODE_Z, 'Z'},
    {"0", SDLK_0, SDL_SCANCODE_0, '0'},
    {"9", SDLK_9, SDL_SCANCODE_9, '9'},
    {"space", SDLK_SPACE, SDL_SCANCODE_SPACE, 32},
    {"left Alt", SDLK_LALT, SDL_SCANCODE_LALT, VK_MENU},
    {"right Alt", SDLK_RALT, SDL_SCANCODE_RALT, VK_MENU},
    {"left shift", SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, VK_SHIFT},
    {"right shift", SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, VK_SHIFT},
    {"left control", SDLK_LCTRL, SDL_SCANCODE_LCTRL, VK_CONTROL},
    {"right control", SDLK_RCTRL, SDL_SCANCODE_RCTRL, VK_CONTROL},
    {"enter", SDLK_RETURN, SDL_SCANCODE_RETURN, VK_RETURN},
    {"keypad enter", SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, VK_RETURN},
    {"escape", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 27},
    {"left", SDLK_LEFT, SDL_SCANCODE_LEFT, VK_LEFT},
    {"up", SDLK_UP, SDL_SCANCODE_UP, VK_UP},
    {"right", SDLK_RIGHT, SDL_SCANCODE_RIGHT, VK_RIGHT},
    {"down", SDLK_DOWN, SDL_SCANCODE_DOWN, VK_DOWN},
    {"F4", SDLK_F4, SDL_SCANCODE_F4, VK_F4},
    {"F12", SDLK_F12, SDL_SCANCODE_F12, VK_F12},
    {"tab", SDLK_TAB, SDL_SCANCODE_TAB, VK_TAB},
    {"backspace", SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, VK_BACK},
    // A layout whose letter keys give no Latin letter still gives the key's place.
    {"A on a Cyrillic layout", 0x444, SDL_SCANCODE_A, 'A'},
    {"unknown", SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN, 0},
};

// In the Cyrillic case 0x444 is the letter's Unicode value, which matches no virtual key, so the
// result must come from the scancode. The name is printed on failure because the codes alone would
// not show which row is wrong.
TEST(Keys, EveryBoundKeyArrivesAsItsVirtualKeyCode) {
    for (const KeyCase& c : kCases)
        EXPECT_EQ(VirtualKeyFromSdl(c.symbol, c.scancode), c.vk) << c.name;
}

} // namespace
} // namespace ZEL::Platform
