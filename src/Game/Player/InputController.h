#pragma once
// One player's keys and gamepad turned, once a frame, into the messages that drive that player,
// and the input messages themselves. A jump press is sent again every frame for 0.32 s, so a
// press made just before landing still jumps once the player is down.
#include "Engine/Core/MessageDispatcher.h"
#include "Engine/Logic/LogicComp.h"

#include <cstdint>

namespace ZEL {

class Player;

// The base of the player input messages and of the stun and grab messages; never sent itself.
class InputMessage : public ZELMessage {
public:
    ZEL_TYPE(InputMessage, ZELMessage)

    int32_t mPlayerIndex = 0;
    // The player concerned; borrowed, null in the skill copy sent under the scene.
    Player* mPlayer = nullptr;
};

class MoveLeftZELMessage : public InputMessage {
public:
    ZEL_TYPE(MoveLeftZELMessage, InputMessage)
};

class MoveRightZELMessage : public InputMessage {
public:
    ZEL_TYPE(MoveRightZELMessage, InputMessage)
};

class JumpZELMessage : public InputMessage {
public:
    ZEL_TYPE(JumpZELMessage, InputMessage)
};

class ItemUseZELMessage : public InputMessage {
public:
    ZEL_TYPE(ItemUseZELMessage, InputMessage)
};

class SkillUseZELMessage : public InputMessage {
public:
    ZEL_TYPE(SkillUseZELMessage, InputMessage)
};

class inputController : public LogicComp {
public:
    ZEL_TYPE(inputController, LogicComp)

    static constexpr int kBufferSize = 5;
    // Seconds a jump press keeps being sent.
    static constexpr float kJumpBufferTime = 0.32f;
    // How far the left stick must lean, after the engine's dead zone.
    static constexpr double kStickThreshold = 0.2;
    static constexpr unsigned kPadJump = 0x1000;
    static constexpr unsigned kPadItem = 0x0100;
    static constexpr unsigned kPadSkill = 0x0200;

    using Action = void (*)(inputController*);
    struct BufferEntry {
        Action mAction = nullptr;
        bool mActive = false;
        float mElapsed = 0.0f;
    };

    // Finds the object's Player, binds its keys and its pad by the player index.
    void Start() override;
    // Drops every handler filed under this controller, then leaves the logic system.
    void Shutdown() override;
    // Reads the keys (first) and the pad and sends at most one message per action, then runs
    // the jump buffer. Nothing without a Player.
    void Update() override;

    // Sends JumpZELMessage with the player's index under the controller; the buffer's action.
    static void SendJump(inputController* controller);

    // The object's; borrowed.
    Player* mPlayer = nullptr;
    // Indices into the engine's 256 key states; Alt is kept under 10.
    int8_t mLeftKey = 'A';
    int8_t mRightKey = 'D';
    int8_t mJumpKey = 32;
    int8_t mItemKey = 'E';
    int8_t mSkillKey = 'Q';
    int32_t mPadIndex = 0;
    BufferEntry mJumpBuffer[kBufferSize];
    // One past the entry filled last.
    int32_t mBufferCount = 0;

private:
    // Fills the two fields from the player at the moment of sending and sends under the key.
    template <class M>
    void Send(const void* sender);
};

} // namespace ZEL
