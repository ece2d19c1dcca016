#include "Support/VirtualPad.h"

namespace ZEL::TestKit {

VirtualPad::VirtualPad() {
    mSubsystem = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (mSubsystem)
        Plug();
}

VirtualPad::~VirtualPad() {
    Unplug();
    if (mSubsystem)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void VirtualPad::Plug() {
    if (mJoystick || !mSubsystem)
        return;
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "test pad";
    int device = SDL_JoystickAttachVirtualEx(&desc);
    if (device < 0)
        return;
    mJoystick = SDL_JoystickOpen(device);
    // A virtual trigger axis rests at the middle of its range, which SDL reports as half pressed.
    SetTrigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0);
    SetTrigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
    // SDL takes an axis's first value as its rest position and does not report it as motion, so
    // the rest values go first; what a test sets afterwards is then seen.
    SDL_JoystickUpdate();
}

void VirtualPad::Unplug() {
    if (!mJoystick)
        return;
    SDL_JoystickID id = SDL_JoystickInstanceID(mJoystick);
    SDL_JoystickClose(mJoystick);
    mJoystick = nullptr;
    for (int device = 0; device < SDL_NumJoysticks(); ++device) {
        if (SDL_JoystickGetDeviceInstanceID(device) == id) {
            SDL_JoystickDetachVirtual(device);
            break;
        }
    }
}

void VirtualPad::Press(SDL_GameControllerButton button, bool down) {
    if (mJoystick)
        SDL_JoystickSetVirtualButton(mJoystick, button, down ? 1 : 0);
}

void VirtualPad::SetStick(SDL_GameControllerAxis axis, int16_t value) {
    if (mJoystick)
        SDL_JoystickSetVirtualAxis(mJoystick, axis, value);
}

void VirtualPad::SetTrigger(SDL_GameControllerAxis axis, int value) {
    // The virtual axis spans -32768..32767 and SDL scales that range onto 0..32767 for a trigger.
    if (!mJoystick)
        return;
    long raw = (static_cast<long>(value) * 65535 + 16383) / 32767 - 32768;
    SDL_JoystickSetVirtualAxis(mJoystick, axis, static_cast<int16_t>(raw < -32768 ? -32768 : raw > 32767 ? 32767 : raw));
}

} // namespace ZEL::TestKit
