#pragma once
// The states of the Player's second machine, which lets a player ride a moving platform. While
// it rides, the player's object is a child of the platform's object, so the platform carries it;
// its body integrates in the platform's frame without gravity, its move force is scaled to that
// frame, and its group passes through the platforms (the ghost flag of its third member). Walking
// off the edge or jumping frees it again with the platform's speed added to its own.
#include "Engine/Logic/StateMachine.h"
#include "Engine/Math/Vector.h"
#include "Game/Player/Player.h"

namespace ZEL {

class GameObject;
class TransformComp;

class Player::State_Attached : public Logic::State {
public:
    ZEL_TYPE(State_Attached, Logic::State)

    // Hangs the player under the platform at local height 0.3 and sets the body, the group and
    // the move force for riding; with an object missing it says so and attaches nothing.
    void Enter() override;
    // Keeps the rider on the platform, measures the platform's velocity and asks to be let go
    // when the player rises, jumps or walks off the edge.
    void Update() override;
    // Frees the player at its world placement with the platform's velocity added.
    void Exit() override;

    // Given by the Player just before the state is entered; borrowed.
    GameObject* mPlayerObject = nullptr;
    GameObject* mPlatformObject = nullptr;
    // The two objects' transforms; borrowed.
    TransformComp* mPlayerTransform = nullptr;
    TransformComp* mPlatformTransform = nullptr;
    // The movement machine's current-state field, read to notice a jump.
    Logic::State* const* mMovementState = nullptr;
    // The platform's local position at the last step, and its velocity over that step (units a second).
    ZEVec2 mPlatformPosition;
    ZEVec2 mPlatformVelocity;
};

class Player::State_Intermediate : public Logic::State {
public:
    ZEL_TYPE(State_Intermediate, Logic::State)

    // After 0.3 s asks for "Detached"; until then the player cannot land on a platform again.
    void Update() override;
    // The release: gravity, ghost flag and the body's frame come back.
    void Exit() override;
};

class Player::State_Detached : public Logic::State {
public:
    ZEL_TYPE(State_Detached, Logic::State)

    // The release, once the Player belongs to an object (not while it is read from its file).
    void Enter() override;
};

} // namespace ZEL
