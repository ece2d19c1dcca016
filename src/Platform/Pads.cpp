/*
 * Polls SDL game controllers into fixed slots and converts their readings to the ranges of
 * PadState. The first call that needs SDL starts its controller subsystem and loads the mapping
 * files, and the outcome is remembered for later calls. GetPadState drives the rest: it refreshes
 * SDL, gives up a slot whose controller has gone, fills an empty slot with a controller that no
 * slot holds, then copies buttons and axes. Vibration goes to the controller a poll has put in the
 * slot, so a pad must be polled before it can rumble.
 */
#include "Platform/Pads.h"

#include "Platform/Files.h"

#include <SDL.h>

namespace ZEL::Platform {
namespace {

// Where systems that ship the community mapping database put it; SDL's own variables
// (SDL_GAMECONTROLLERCONFIG, SDL_GAMECONTROLLERCONFIG_FILE) are honoured by SDL itself.
constexpr const char* kMappingFiles[] = {
    "/usr/share/sdl2/gamecontrollerdb.txt",
    "/usr/local/share/sdl2/gamecontrollerdb.txt",
};

struct ButtonBit {
    SDL_GameControllerButton button;
    uint16_t bit;
};

// Buttons absent from this table, such as the guide button, are not reported in PadState.
constexpr ButtonBit kButtons[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_UP, PAD_DPAD_UP},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, PAD_DPAD_DOWN},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PAD_DPAD_LEFT},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PAD_DPAD_RIGHT},
    {SDL_CONTROLLER_BUTTON_START, PAD_START},
    {SDL_CONTROLLER_BUTTON_BACK, PAD_BACK},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, PAD_LEFT_THUMB},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, PAD_RIGHT_THUMB},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, PAD_LEFT_SHOULDER},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, PAD_RIGHT_SHOULDER},
    {SDL_CONTROLLER_BUTTON_A, PAD_A},
    {SDL_CONTROLLER_BUTTON_B, PAD_B},
    {SDL_CONTROLLER_BUTTON_X, PAD_X},
    {SDL_CONTROLLER_BUTTON_Y, PAD_Y},
};

enum class LayerState { NotTried, Up, Failed };

LayerState gLayer = LayerState::NotTried;
// An open controller stays in its slot until GetPadState finds it detached and closes it; null
// marks a free slot.
SDL_GameController* gSlots[kMaxPads] = {};

bool LayerUp() {
    if (gLayer == LayerState::NotTried) {
        // The desktop pad API reads pads whether or not the window has the focus; without this
        // SDL freezes their state while another window is active.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
            // A failed start is final: later calls return false without trying SDL again.
            gLayer = LayerState::Failed;
        } else {
            // Set before the files load, because AddPadMappingsFromFile calls LayerUp again; with
            // the state still NotTried that would recurse without end.
            gLayer = LayerState::Up;
            for (const char* path : kMappingFiles)
                if (PathExists(path))
                    AddPadMappingsFromFile(path);
        }
    }
    return gLayer == LayerState::Up;
}

// Compares instance ids, since a device index can shift as pads come and go.
bool Placed(SDL_JoystickID id) {
    for (SDL_GameController* controller : gSlots) {
        if (controller && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller)) == id)
            return true;
    }
    return false;
}

SDL_GameController* OpenUnplacedController() {
    int count = SDL_NumJoysticks();
    for (int device = 0; device < count; ++device) {
        if (!SDL_IsGameController(device) || Placed(SDL_JoystickGetDeviceInstanceID(device)))
            continue;
        if (SDL_GameController* controller = SDL_GameControllerOpen(device)) {
            // A pad may keep the last rumble it was told; ours start still.
            SDL_GameControllerRumble(controller, 0, 0, 0);
            return controller;
        }
    }
    return nullptr;
}

// Dropping seven bits turns 32767 into 255 and 16384 into 128; an axis below 128 reads as 0.
uint8_t TriggerValue(int16_t axis) {
    // SDL reports triggers as 0..32767.
    return axis <= 0 ? 0 : static_cast<uint8_t>(axis >> 7);
}

int16_t UpwardY(int16_t axis) {
    // SDL's y grows downward; the full-up -32768 has no positive twin, so it becomes 32767.
    return axis == INT16_MIN ? INT16_MAX : static_cast<int16_t>(-axis);
}

} // namespace

bool GetPadState(int pad, PadState& state) {
    if (pad < 0 || pad >= kMaxPads || !LayerUp())
        return false;
    SDL_GameControllerUpdate();
    SDL_GameController*& slot = gSlots[pad];
    if (slot && !SDL_GameControllerGetAttached(slot)) {
        SDL_GameControllerClose(slot);
        slot = nullptr;
    }
    if (!slot)
        slot = OpenUnplacedController();
    if (!slot)
        return false;

    // Reset only once a pad is there, so a false return leaves the caller's values alone; the
    // button bits below are ORed into zero.
    state = PadState();
    for (const ButtonBit& b : kButtons) {
        if (SDL_GameControllerGetButton(slot, b.button))
            state.buttons |= b.bit;
    }
    state.leftTrigger = TriggerValue(SDL_GameControllerGetAxis(slot, SDL_CONTROLLER_AXIS_TRIGGERLEFT));
    state.rightTrigger = TriggerValue(SDL_GameControllerGetAxis(slot, SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
    state.thumbLX = SDL_GameControllerGetAxis(slot, SDL_CONTROLLER_AXIS_LEFTX);
    state.thumbLY = UpwardY(SDL_GameControllerGetAxis(slot, SDL_CONTROLLER_AXIS_LEFTY));
    state.thumbRX = SDL_GameControllerGetAxis(slot, SDL_CONTROLLER_AXIS_RIGHTX);
    state.thumbRY = UpwardY(SDL_GameControllerGetAxis(slot, SDL_CONTROLLER_AXIS_RIGHTY));
    return true;
}

void SetPadVibration(int pad, uint16_t leftMotor, uint16_t rightMotor) {
    // Reads gLayer instead of calling LayerUp, so a vibration request never starts SDL.
    if (pad < 0 || pad >= kMaxPads || gLayer != LayerState::Up || !gSlots[pad])
        return;
    SDL_GameControllerRumble(gSlots[pad], leftMotor, rightMotor, 0);
}

int AddPadMappingsFromFile(const char* path) {
    if (!path || !LayerUp())
        return -1;
    return SDL_GameControllerAddMappingsFromFile(path);
}

} // namespace ZEL::Platform
