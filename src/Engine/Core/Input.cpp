/*
 * Turns raw key, mouse and pad data into per-update states by comparing each update with the one
 * before. Update is meant to run once a frame, after Initialize has cleared the tables; it
 * rewrites the key and button entries in place, then saves them as the next comparison's past.
 * Pads keep whole records instead: the current table is copied aside, polled afresh, and its
 * sticks scaled last. The query methods only read these tables, so their answers hold until the
 * entries are next written.
 */
#include "Engine/Core/Input.h"

#include "Engine/Core/FRC.h"
#include "Engine/Core/Singleton.h"
#include "Engine/Core/Window.h"
#include "Platform/NativeWindow.h"
#include "Platform/Pads.h"

#include <algorithm>
#include <cmath>

namespace ZEL {
namespace {

constexpr unsigned kButtonBits[] = {0x0001, 0x0002, 0x0004, 0x0008, 0x0010, 0x0020, 0x0040,
                                    0x0080, 0x0100, 0x0200, 0x1000, 0x2000, 0x4000, 0x8000};

// Scales by the stick's distance from centre, not per axis, so direction is kept and the result's
// length runs from 0 at the dead zone to 1. With a dead zone of 7849, x = 20308 and y = 0 give
// 12459 / 24918 = 0.5. The early return also keeps a centred stick from dividing by zero, and the
// cap at 32767 holds diagonals to length 1.
ZEVec2 NormalizeStick(int16_t x, int16_t y, float deadZone) {
    float fx = static_cast<float>(x);
    float fy = static_cast<float>(y);
    float length = std::sqrt(fx * fx + fy * fy);
    if (length <= deadZone)
        return ZEVec2(0.0f, 0.0f);
    float scale = (std::min(length, 32767.0f) - deadZone) / (32767.0f - deadZone);
    return ZEVec2(fx / length * scale, fy / length * scale);
}

} // namespace

bool Input::Initialize() {
    std::fill(std::begin(mKeys), std::end(mKeys), 0);
    std::fill(std::begin(mPrevKeys), std::end(mPrevKeys), 0);
    std::fill(std::begin(mMouse), std::end(mMouse), 0);
    std::fill(std::begin(mPrevMouse), std::end(mPrevMouse), 0);
    mAnyKeyHeld = false;
    mAnyKeyPressed = false;
    // Must come before the records are reset, since the old connected flags tell which pads to
    // stop.
    for (int pad = 0; pad < kPadCount; ++pad) {
        if (mPads[pad].mConnected)
            Platform::SetPadVibration(pad, 0, 0);
    }
    for (int pad = 0; pad < kPadCount; ++pad) {
        mPads[pad] = GamepadRecord();
        mPrevPads[pad] = GamepadRecord();
    }
    // A button already down here is copied to the previous table by the first Update, so it does
    // not count as newly pressed.
    PollGamepads();
    mPadTimer = 0.0;
    return true;
}

void Input::Update() {
    int px = 0, py = 0;
    Platform::GetCursorClientPos(px, py);
    Window* window = GetSingleton<Window>();
    // In an 800 by 600 client area, the top left corner (0, 0) becomes (-400, 300).
    mMousePos = ZEVec2(static_cast<float>(px) - static_cast<float>(window->mClientWidth) * 0.5f,
                       static_cast<float>(window->mClientHeight) * 0.5f - static_cast<float>(py));

    mAnyKeyHeld = false;
    mAnyKeyPressed = false;
    for (int key = 0; key < kKeyCount; ++key) {
        if (mKeys[key] != 0) {
            mAnyKeyHeld = true;
            // An entry that stays non-zero for three updates reads 2, 1, 1.
            if (mPrevKeys[key] == 0) {
                mKeys[key] = 2;
                mAnyKeyPressed = true;
            } else {
                mKeys[key] = 1;
            }
        }
        mPrevKeys[key] = mKeys[key];
    }
    for (int button = 0; button < kMouseButtons; ++button) {
        if (mMouse[button] != 0)
            mMouse[button] = mPrevMouse[button] == 0 ? 2 : 1;
        mPrevMouse[button] = mMouse[button];
    }

    // Copied before polling; afterwards both tables would match and no button would ever count as
    // triggered.
    std::copy(std::begin(mPads), std::end(mPads), std::begin(mPrevPads));
    mPadTimer += GetSingleton<FRC>()->mFrameTime;
    if (mPadTimer >= 2.0) {
        PollGamepads();
        // Subtracting keeps the overshoot: 2.01 leaves 0.01. Unconnected pads are looked at only
        // in this full poll, connected ones on every update.
        mPadTimer -= 2.0;
    } else {
        for (int pad = 0; pad < kPadCount; ++pad) {
            if (mPads[pad].mConnected)
                PollPad(pad);
        }
    }
    for (auto& pad : mPads) {
        if (pad.mConnected)
            NormalizeSticks(pad);
    }
}

void Input::PollPad(int pad) {
    Platform::PadState state;
    GamepadRecord& record = mPads[pad];
    if (!Platform::GetPadState(pad, state)) {
        // The old buttons and sticks stay in the record, so readers must check the flag first, as
        // the query methods do.
        record.mConnected = false;
        return;
    }
    record.mConnected = true;
    record.mButtons = state.buttons;
    record.mLeftTrigger = state.leftTrigger;
    record.mRightTrigger = state.rightTrigger;
    record.mThumbLX = state.thumbLX;
    record.mThumbLY = state.thumbLY;
    record.mThumbRX = state.thumbRX;
    record.mThumbRY = state.thumbRY;
}

void Input::PollGamepads() {
    for (int pad = 0; pad < kPadCount; ++pad)
        PollPad(pad);
}

void Input::NormalizeSticks(GamepadRecord& pad) {
    pad.mLeftStick = NormalizeStick(pad.mThumbLX, pad.mThumbLY, 7849.0f);
    pad.mRightStick = NormalizeStick(pad.mThumbRX, pad.mThumbRY, 8689.0f);
}

bool Input::KeyPressed(int key) const {
    return key >= 0 && key < kKeyCount && mKeys[key] != 0;
}

bool Input::KeyTriggered(int key) const {
    return key >= 0 && key < kKeyCount && mKeys[key] == 2;
}

bool Input::MousePressed(int button) const {
    return button >= 0 && button < kMouseButtons && mMouse[button] != 0;
}

bool Input::MouseTriggered(int button) const {
    return button >= 0 && button < kMouseButtons && mMouse[button] == 2;
}

bool Input::GamepadConnected(int pad) const {
    return pad >= 0 && pad < kPadCount && mPads[pad].mConnected;
}

unsigned Input::GamepadButtonMask(unsigned value) {
    for (unsigned bit : kButtonBits)
        if (value == bit)
            return value;
    return 0;
}

bool Input::GamepadPressed(int pad, unsigned button) const {
    return GamepadConnected(pad) && (mPads[pad].mButtons & GamepadButtonMask(button)) != 0;
}

bool Input::GamepadTriggered(int pad, unsigned button) const {
    unsigned mask = GamepadButtonMask(button);
    return GamepadConnected(pad) && (mPads[pad].mButtons & mask) != 0 && (mPrevPads[pad].mButtons & mask) == 0;
}

ZEVec2 Input::GamepadLeftStick(int pad) const {
    return GamepadConnected(pad) ? mPads[pad].mLeftStick : ZEVec2(0.0f, 0.0f);
}

ZEVec2 Input::GamepadRightStick(int pad) const {
    return GamepadConnected(pad) ? mPads[pad].mRightStick : ZEVec2(0.0f, 0.0f);
}

} // namespace ZEL
