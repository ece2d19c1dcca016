#pragma once
// The keyboard, mouse buttons, cursor and four gamepads, turned once a frame into the states the
// game reads: 0 up, 1 held, 2 pressed since the previous update.
#include "Engine/Core/Base.h"
#include "Engine/Math/Vector.h"

#include <cstdint>

namespace ZEL {

struct GamepadRecord {
    bool mConnected = false;
    uint16_t mButtons = 0;
    uint8_t mLeftTrigger = 0;
    uint8_t mRightTrigger = 0;
    int16_t mThumbLX = 0;
    int16_t mThumbLY = 0;
    int16_t mThumbRX = 0;
    int16_t mThumbRY = 0;
    ZEVec2 mLeftStick;
    ZEVec2 mRightStick;
};

class Input : public IBase {
public:
    ZEL_TYPE(Input, IBase)

    static constexpr int kKeyCount = 256;
    static constexpr int kMouseButtons = 3;
    static constexpr int kPadCount = 4;
    // The window procedure files the Alt key here, not under its own code.
    static constexpr int kAltSlot = 10;

    virtual bool Initialize();
    virtual void Update();

    bool KeyPressed(int key) const;
    bool KeyTriggered(int key) const;
    bool MousePressed(int button) const;
    bool MouseTriggered(int button) const;
    bool AnyKeyPressed() const { return mAnyKeyHeld; }
    bool AnyKeyTriggered() const { return mAnyKeyPressed; }
    // Relative to the centre of the client area, in pixels, y up.
    ZEVec2 GetMousePosition() const { return mMousePos; }

    bool GamepadConnected(int pad) const;
    bool GamepadPressed(int pad, unsigned button) const;
    bool GamepadTriggered(int pad, unsigned button) const;
    ZEVec2 GamepadLeftStick(int pad) const;
    ZEVec2 GamepadRightStick(int pad) const;
    // The value when it is one of the 14 pad button bits, else 0.
    static unsigned GamepadButtonMask(unsigned value);

    // Reads every pad into the current table (raw state and connected flag only).
    void PollGamepads();

    uint8_t mKeys[kKeyCount] = {};
    uint8_t mPrevKeys[kKeyCount] = {};
    uint8_t mMouse[kMouseButtons] = {};
    uint8_t mPrevMouse[kMouseButtons] = {};
    ZEVec2 mMousePos;
    bool mAnyKeyHeld = false;
    bool mAnyKeyPressed = false;
    GamepadRecord mPads[kPadCount];
    GamepadRecord mPrevPads[kPadCount];
    double mPadTimer = 0.0;

private:
    void PollPad(int pad);
    void NormalizeSticks(GamepadRecord& pad);
};

} // namespace ZEL
