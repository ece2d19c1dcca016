#pragma once
// The controls page's display: its object's children are the control hints, each shown by a key
// that ends in "KEY" or "GAM". When the first gamepad comes the hints turn to the gamepad's
// wording, and back to the keyboard's when it goes.
#include "Engine/Core/MessageDispatcher.h"
#include "Engine/Logic/LogicComp.h"

#include <cstdint>
#include <vector>

namespace ZEL {

class GameObject;

// Built by the display itself and handed straight to ApplyControlMode; never sent.
class controlMode : public ZELMessage {
public:
    ZEL_TYPE(controlMode, ZELMessage)
    explicit controlMode(int32_t mode = 0) : mMode(mode) {}
    // 1 gamepad, 0 keyboard.
    int32_t mMode;
};

class ControlsDisplay : public LogicComp {
public:
    ZEL_TYPE(ControlsDisplay, LogicComp)

    // Takes the object's children as the hints, in keyboard mode.
    void Start() override;
    // Asks for the gamepads; the first one's coming or going switches the mode.
    void Update() override;

    // Every hint's key ends in "GAM" (mode not 0) or "KEY", and every text on screen shows its key
    // in the current language. A key shorter than three letters is reported and left alone.
    void ApplyControlMode(const controlMode& message);

    // The object's children as of Start; each is looked for among its children again before use.
    std::vector<GameObject*> mTexts;
    bool mGamepadMode = false;
};

} // namespace ZEL
