#pragma once
// The states of the Player's movement machine: standing, running, jumping, falling, the three
// skills (dash, block, grab) and being stunned. They move the player through its rigid body and
// read the player's displacement of the last frame to notice that it stopped, landed or falls.
#include "Engine/Logic/StateMachine.h"
#include "Engine/Math/Vector.h"
#include "Game/Player/Player.h"

#include <string_view>

namespace ZEL {

class GameObject;
class rigidbody;
class ZELMessage;

// What the movement states share: the owning Player, taken when the state is entered, and the
// rules several of them apply to the messages they are given.
class PlayerMoveState : public Logic::State {
public:
    Player* mPlayer = nullptr;

protected:
    // Takes the owning Player; every state's Enter begins with it.
    void TakePlayer();
    rigidbody* Body() const;
    SkeletonAnimComp* Skeleton() const;
    void Request(std::string_view name);

    // A move message: one impulse of the move force to its side; false for any other message.
    bool MoveImpulse(ZELMessage* message);
    // A stun message: "Stun" for its time; false for any other message.
    bool StunRequest(ZELMessage* message);
    // A grab message: "Stun" for 2 s and the grab's push on the body; false for any other message.
    bool GrabbedRule(ZELMessage* message);
    // A skill message: the skill state of the character, when the ability is ready.
    bool SkillRule(ZELMessage* message);
    // "Jump", and the player may not jump again until it lands.
    void JumpStart();
    // Asks for "Stun" and, when that is the change now under way, gives it the duration.
    void RequestStun(float duration);
};

class Player::State_Idle : public PlayerMoveState {
public:
    ZEL_TYPE(State_Idle, Logic::State)
    void Enter() override;
    void HandleMessage(ZELMessage* message) override;
};

class Player::State_Move : public PlayerMoveState {
public:
    ZEL_TYPE(State_Move, Logic::State)
    void Enter() override;
    void Update() override;
    void HandleMessage(ZELMessage* message) override;
};

class Player::State_Jump : public PlayerMoveState {
public:
    ZEL_TYPE(State_Jump, Logic::State)
    void Enter() override;
    void Update() override;
    void Exit() override;
    void HandleMessage(ZELMessage* message) override;
};

class Player::State_Fall : public PlayerMoveState {
public:
    ZEL_TYPE(State_Fall, Logic::State)
    void Enter() override;
    void Update() override;
    void HandleMessage(ZELMessage* message) override;
};

class Player::State_Dash : public PlayerMoveState {
public:
    ZEL_TYPE(State_Dash, Logic::State)

    // Every value of a rigid body that a dash changes or restores; the links stay with the body.
    struct BodyValues {
        ZEVec2 mPrevPosition;
        ZEVec2 mDisplacement;
        ZEVec2 mVelocity;
        ZEVec2 mForce;
        ZEVec2 mGravity;
        ZEVec2 mInitialGravity;
        float mInvMass = 0.0f;
        float mDrag = 0.0f;
        bool mDynamic = true;
        bool mLocalSpace = false;
    };

    void Enter() override;
    void Update() override;
    // A dash ended from outside (the double jump) gives the body back its values too.
    void Exit() override;
    // Only a grab: the body's values back, the ability spent, then the grab.
    void HandleMessage(ZELMessage* message) override;

    BodyValues mSavedBody;
    // Seconds.
    float mDuration = 0.35f;
    ZEVec2 mImpulse = ZEVec2(7.5f, 0.0f);

private:
    void Restore();
    // Set once the body has its values back, so that the exit does not undo a grab's push.
    bool mRestored = true;
};

class Player::State_Stun : public PlayerMoveState {
public:
    ZEL_TYPE(State_Stun, Logic::State)
    void Enter() override;
    void Update() override;
    void Exit() override;
    // Only "Idle": a stunned player can neither act nor fall until the stun ends.
    bool CanTransition(Logic::State* target) override;

    // Seconds; set by whoever asks for the stun.
    float mDuration = 0.0f;
};

class Player::State_Block : public PlayerMoveState {
public:
    ZEL_TYPE(State_Block, Logic::State)

    // Added to the collider's offset and size while blocking.
    static constexpr float kOffsetGrowth = 0.325f;
    static constexpr float kSizeGrowth = 0.75f;
    static constexpr float kBlockStun = 3.0f;

    void Enter() override;
    void Update() override;
    // A block cut short (a grab, a change from outside) gives the collider its size back too.
    void Exit() override;
    // Stuns every player the blocker touches; a grab still stuns the blocker.
    void HandleMessage(ZELMessage* message) override;

    // Seconds.
    float mDuration = 1.0f;

private:
    void Shrink();
    // The collider grown by this block and not yet given back.
    ZELBoxCollider2D* mGrown = nullptr;
};

class Player::State_Grab : public PlayerMoveState {
public:
    ZEL_TYPE(State_Grab, Logic::State)
    void Enter() override;
    void Update() override;
    // A grab ended from outside removes its hit box too.
    void Exit() override;

    // The hit box object made in Enter; a child of the player's object until the grab ends.
    GameObject* mHitbox = nullptr;
    ZEVec3 mHitboxOffset;
    ZEVec2 mHitboxSize = ZEVec2(2.5f, 0.5f);
    // Seconds.
    float mDuration = 1.0f;
    Player* mGrabPlayer = nullptr;

private:
    void RemoveHitbox();
};

} // namespace ZEL
