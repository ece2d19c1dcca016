/*
 * Reads one player's keys and gamepad each frame and sends the resulting actions under the
 * controller itself, the sender that Player::Subscribe looks up on the same object. Start has to
 * find the sibling Player first, because both the key bindings and the pad come from its index.
 * Update sends the fresh and held presses, then replays recent jumps from a small ring of timed
 * entries.
 */
#include "Game/Player/InputController.h"

#include "Engine/Core/FRC.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Input.h"
#include "Engine/App/Scene.h"
#include "Engine/Core/Singleton.h"
#include "Game/GameKit.h"
#include "Game/Player/Player.h"

#include <iostream>

namespace ZEL {

template <class M>
void inputController::Send(const void* sender) {
    M message;
    message.mPlayerIndex = mPlayer ? mPlayer->mPlayerIndex : 0;
    message.mPlayer = mPlayer;
    Dispatcher()->SendMessage(sender, &message);
}

void inputController::SendJump(inputController* controller) {
    if (controller)
        controller->Send<JumpZELMessage>(controller);
}

void inputController::Start() {
    mPlayer = FindSibling<Player>(this, "the controller sends nothing");
    if (mPlayer) {
        // An index other than 0 or 1 keeps the defaults of the header, which equal the keys of
        // player 0.
        if (mPlayer->mPlayerIndex == 0) {
            mLeftKey = 'A';
            mRightKey = 'D';
            mJumpKey = 32;
            mItemKey = 'E';
            mSkillKey = 'Q';
        } else if (mPlayer->mPlayerIndex == 1) {
            mLeftKey = 'J';
            mRightKey = 'L';
            mJumpKey = Input::kAltSlot;
            mItemKey = 'O';
            mSkillKey = 'U';
        }
    }
    GetSingleton<Input>()->PollGamepads();
    if (mPlayer)
        mPadIndex = mPlayer->mPlayerIndex;
}

void inputController::Shutdown() {
    Dispatcher()->RemoveSender(this);
    RemoveFromSystem();
}

void inputController::Update() {
    if (!mPlayer)
        return;
    const Input* input = GetSingleton<Input>();
    // The range is tested before the pad arrays are indexed, since mPadIndex is a plain copy of
    // the player index.
    const bool padUsable = mPadIndex >= 0 && mPadIndex < Input::kPadCount && input->mPads[mPadIndex].mConnected;
    const GamepadRecord* pad = padUsable ? &input->mPads[mPadIndex] : nullptr;
    const GamepadRecord* previous = padUsable ? &input->mPrevPads[mPadIndex] : nullptr;
    auto buttonDown = [](const GamepadRecord* record, unsigned mask) {
        return record && (record->mButtons & Input::GamepadButtonMask(mask)) != 0;
    };

    if (input->KeyPressed(mLeftKey) || (pad && static_cast<double>(pad->mLeftStick.x) < -kStickThreshold))
        Send<MoveLeftZELMessage>(this);
    if (input->KeyPressed(mRightKey) || (pad && static_cast<double>(pad->mLeftStick.x) > kStickThreshold))
        Send<MoveRightZELMessage>(this);
    // A jump needs a fresh press, so the pad button must be up in the previous record; the other
    // actions repeat while held.
    if (input->KeyTriggered(mJumpKey) || (buttonDown(pad, kPadJump) && !buttonDown(previous, kPadJump))) {
        std::cout << "TAVEN: Called to jump" << std::endl;
        SendJump(this);
        // With mBufferCount at 5 the slot is 5 % 5 = 0 and the count becomes 1, so a sixth press
        // replaces the oldest entry.
        const int32_t slot = mBufferCount % kBufferSize;
        mJumpBuffer[slot] = BufferEntry{&inputController::SendJump, true, 0.0f};
        mBufferCount = slot + 1;
    }
    if (input->KeyPressed(mItemKey) || buttonDown(pad, kPadItem))
        Send<ItemUseZELMessage>(this);
    if (input->KeyPressed(mSkillKey) || buttonDown(pad, kPadSkill)) {
        Send<SkillUseZELMessage>(this);
        // Skill doors hear every player's skill under the scene, without knowing the player.
        SkillUseZELMessage copy;
        copy.mPlayerIndex = 0;
        copy.mPlayer = nullptr;
        Dispatcher()->SendMessage(GetSingleton<Scene>(), &copy);
    }

    const double frameTime = GetSingleton<FRC>()->mFrameTime;
    for (BufferEntry& entry : mJumpBuffer) {
        if (!entry.mActive)
            continue;
        entry.mElapsed = static_cast<float>(static_cast<double>(entry.mElapsed) + frameTime);
        // With frames of 0.1 s an entry sends at 0.1, 0.2 and 0.3 s and is closed at 0.4 s without
        // sending.
        if (entry.mElapsed >= kJumpBufferTime) {
            entry.mActive = false;
            entry.mElapsed = 0.0f;
        } else if (entry.mAction) {
            entry.mAction(this);
        }
    }
}

} // namespace ZEL
