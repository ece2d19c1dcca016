#pragma once
// A spawner drops a plain falling box at its own place every second; each box carries the
// short-lived component that destroys it five seconds later.
#include "Engine/Logic/LogicComp.h"

namespace ZEL {

class GameObject;

class Spawner : public LogicComp {
public:
    ZEL_TYPE(Spawner, LogicComp)

    // Spawns once the period has passed; the time beyond it is dropped.
    void Update() override;
    // Makes, initialises and starts one "ephemeral" object; returns it.
    GameObject* Spawn();

    // Seconds.
    float mElapsed = 0.0f;
    float mPeriod = 1.0f;
};

class Ephemeral : public LogicComp {
public:
    ZEL_TYPE(Ephemeral, LogicComp)

    // Destroys its object once the lifetime has passed.
    void Update() override;

    // Seconds.
    float mElapsed = 0.0f;
    float mLifetime = 5.0f;
};

} // namespace ZEL
