#pragma once
// The states of the Player's second machine, which lets a player ride a moving platform. For now
// they are registered and do nothing; riding arrives with the moving platforms.
#include "Engine/Logic/StateMachine.h"
#include "Game/Player/Player.h"

namespace ZEL {

class GameObject;

class Player::State_Attached : public Logic::State {
public:
    ZEL_TYPE(State_Attached, Logic::State)

    // Given by the Player just before the state is entered; borrowed.
    GameObject* mPlayerObject = nullptr;
    GameObject* mPlatformObject = nullptr;
};

class Player::State_Intermediate : public Logic::State {
public:
    ZEL_TYPE(State_Intermediate, Logic::State)
};

class Player::State_Detached : public Logic::State {
public:
    ZEL_TYPE(State_Detached, Logic::State)
};

} // namespace ZEL
