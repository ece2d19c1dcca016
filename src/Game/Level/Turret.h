#pragma once
// Turrets and their bullets. A turret fires a bullet from the "Bullet" prefab at a fixed angle
// each time its cool down has passed; a bullet hits the first thing it touches and is destroyed,
// sending the message below to a player it hits. Dashing and stunned players let it pass, a grab's
// hit box bats it away once, a blocking player throws it back once.
#include "Engine/Core/MessageDispatcher.h"
#include "Engine/Logic/LogicComp.h"

#include <cstdint>

namespace ZEL {

class GameObject;
class TransformComp;
class ZELBoxCollider2D;
class collisionEnter;

// Sent under the hit player's object; that player is stunned and goes back to its checkpoint.
class bulletTouched : public ZELMessage {
public:
    ZEL_TYPE(bulletTouched, ZELMessage)

    // The hit player's object; borrowed.
    GameObject* mPlayer = nullptr;
};

class Turret : public LogicComp {
public:
    ZEL_TYPE(Turret, LogicComp)

    class State_Turret_Idle;
    class State_Turret_Shoot;

    // Frees the machines (and their states) while this object is still whole.
    ~Turret() override;

    // Turns the shoot angle by the transform's rotation and starts the first machine. A missing
    // transform, box collider or machine is reported here, once.
    void Start() override;
    // Steps the first machine only.
    void Update() override;
    // "Shoot force", "Shoot angle", "Cool down" and "Brain"; "Bullet offset" is written but not read.
    void FromJson(const json& value) override;
    void ToJson(json& value) override;

    // Makes a bullet from the prefab beside the turret's box, sends it off along the shoot angle
    // less the turret's world rotation, and starts it. Null when no bullet could be made.
    GameObject* Shoot();

    float mShootForce = 0.0f;
    // Radians.
    float mShootAngle = 0.0f;
    // Seconds in "Idle" before the next shot.
    float mCoolDown = 0.0f;
    // Beyond the box, along the shot.
    float mBulletOffset = 1.0f;

private:
    // What the prefab lacks, said once for the turret.
    void ReportPrefab(bool made, bool body, bool skeleton, bool transform);

    // The object's; borrowed, each possibly absent.
    TransformComp* mTransform = nullptr;
    ZELBoxCollider2D* mBox = nullptr;
    bool mPrefabReported = false;
};

class Turret::State_Turret_Idle : public Logic::State {
public:
    ZEL_TYPE(State_Turret_Idle, Logic::State)
    // Takes the turret's cool down.
    void Enter() override;
    // "Shoot" once the time in the state exceeds the cool down.
    void Update() override;

    float mCoolDown = 0.0f;
};

class Turret::State_Turret_Shoot : public Logic::State {
public:
    ZEL_TYPE(State_Turret_Shoot, Logic::State)
    // Fires one bullet and asks for "Idle", which the next step grants.
    void Enter() override;

    // The owner; borrowed.
    Turret* mTurret = nullptr;
};

class Bullet : public LogicComp {
public:
    ZEL_TYPE(Bullet, LogicComp)

    // Listens for the contacts of its own object.
    void Start() override;
    // Stops listening, drops what is filed under the component, leaves the logic system.
    void Shutdown() override;
    void Update() override {}
    // The hit rules; the name test ("hitbox...") comes before the tag test ("Player").
    void OnCollisionEnter(collisionEnter* message);

    // Thrown back by a blocking player; at most once.
    bool mReflected = false;
    // Batted by a grab's hit box; at most once.
    bool mBatted = false;
    // Player index of the batter.
    int32_t mBatterIndex = 0;

private:
    // Destroys the bullet's object through its space.
    void Vanish();

    // The object the handler was filed under.
    const void* mListenedTo = nullptr;
    bool mHitboxReported = false;
};

} // namespace ZEL
