#pragma once
// A game controller made by SDL itself, so the pad layer and the input system can be driven
// without hardware. Its state reaches readers at their next controller update.
#include <SDL.h>

#include <cstdint>

namespace ZEL::TestKit {

class VirtualPad {
public:
    // Plugs a pad in with every button and axis of a standard controller.
    VirtualPad();
    // Unplugs it when it is still plugged in.
    ~VirtualPad();
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    bool Plugged() const { return mJoystick != nullptr; }
    void Press(SDL_GameControllerButton button, bool down = true);
    // A stick axis as SDL reports it (-32768..32767, y downward).
    void SetStick(SDL_GameControllerAxis axis, int16_t value);
    // A trigger as SDL reports it (0..32767).
    void SetTrigger(SDL_GameControllerAxis axis, int value);
    void Unplug();
    // Plugs it in again as a new device with everything released.
    void Plug();

private:
    SDL_Joystick* mJoystick = nullptr;
    bool mSubsystem = false;
};

} // namespace ZEL::TestKit
