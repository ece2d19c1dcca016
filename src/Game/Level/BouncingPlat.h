#pragma once
// Bouncing platforms: a player touching one is told how strongly to bounce; the bounce itself is
// the player's. The platform's machine runs but does nothing.
#include "Engine/Core/MessageDispatcher.h"
#include "Engine/Logic/LogicComp.h"

namespace ZEL {

class GameObject;
class collisionEnter;

// Sent under the touching player's object, in every frame of the contact; the player jumps.
class BouncingPlatTouched : public ZELMessage {
public:
    ZEL_TYPE(BouncingPlatTouched, ZELMessage)

    // The touching player's object; borrowed.
    GameObject* mPlayer = nullptr;
    // The platform's; no part of the jump reads it.
    float mElasticity = 0.0f;
};

class BouncingPlat : public LogicComp {
public:
    ZEL_TYPE(BouncingPlat, LogicComp)

    class State_BouPlat_Idle;
    class State_BouPlat_Blouncing;

    // Starts the first machine and listens for the contacts of its own object.
    void Start() override;
    void Shutdown() override;
    void FromJson(const json& value) override;
    void ToJson(json& value) override;
    // An object tagged exactly "Player" is sent BouncingPlatTouched; its contact then goes to the
    // first machine's current state.
    void OnCollisionEnter(collisionEnter* message);

    float mElasticity = 2.0f;

private:
    const void* mListenedTo = nullptr;
};

// The two states a platform's "Brain" names; neither does anything.
class BouncingPlat::State_BouPlat_Idle : public Logic::State {
public:
    ZEL_TYPE(State_BouPlat_Idle, Logic::State)
};

class BouncingPlat::State_BouPlat_Blouncing : public Logic::State {
public:
    ZEL_TYPE(State_BouPlat_Blouncing, Logic::State)
};

} // namespace ZEL
