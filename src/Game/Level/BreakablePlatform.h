#pragma once
// A platform that crumbles once anything but a camera trigger touches it: it plays its break
// animation and sound, vanishes after its life time (its collider off) and comes back, rewound,
// after its cool down.
#include "Engine/Logic/LogicComp.h"

#include <string>

namespace ZEL {

class ZELBoxCollider2D;
class SkeletonAnimComp;
class EmiterComp;
class collisionEnter;

class BreakablePlatform : public LogicComp {
public:
    ZEL_TYPE(BreakablePlatform, LogicComp)

    class State_IdleBPlatform;
    class State_Breaking;
    class State_Broken;

    // Finds its collider and skeleton (a missing one is reported here), starts the break
    // animation still, starts the first machine, listens for contacts and sets up its sound.
    void Start() override;
    void Shutdown() override;
    void FromJson(const json& value) override;
    void ToJson(json& value) override;
    // Every contact but one with an object named "CameraTrigger" goes to the current state.
    void OnCollisionEnter(collisionEnter* message);
    // Gives the emitter (found or added) the break sound, unless it has it already.
    void SetupSound();
    // Plays the emitter's sounds of that name, each at its own volume in its group.
    void PlaySound(const std::string& name);

    // Time scale of the break animation, so that it lasts a little longer than the total life;
    // 0 (standing still) for a total life of 0 or less.
    float mAnimationSpeed = 0.0f;
    // The object's; borrowed, each possibly absent.
    ZELBoxCollider2D* mCollider = nullptr;
    SkeletonAnimComp* mAnimation = nullptr;
    // Seconds of crumbling before it breaks.
    float mTotalLife = 0.0f;
    // Seconds it stays broken.
    float mRespawnCoolDown = 0.0f;
    EmiterComp* mEmitter = nullptr;
    std::string mSoundName = "Breakable Platforms";
    std::string mSoundExtension = ".mp3";

private:
    const void* mListenedTo = nullptr;
};

// What the three states share: the platform that owns their machine, or null.
class BreakablePlatformState : public Logic::State {
protected:
    BreakablePlatform* Platform() const { return dynamic_cast<BreakablePlatform*>(mOwner); }
};

// Rewound and still; any contact asks for "Breaking".
class BreakablePlatform::State_IdleBPlatform : public BreakablePlatformState {
public:
    ZEL_TYPE(State_IdleBPlatform, Logic::State)
    void Enter() override;
    void HandleMessage(ZELMessage* message) override;
};

// The break animation plays and sounds; "Broken" once more than the total life has passed.
class BreakablePlatform::State_Breaking : public BreakablePlatformState {
public:
    ZEL_TYPE(State_Breaking, Logic::State)
    void Enter() override;
    void Update() override;
};

// Collider off; back on, and "Idle", once the cool down has passed.
class BreakablePlatform::State_Broken : public BreakablePlatformState {
public:
    ZEL_TYPE(State_Broken, Logic::State)
    void Enter() override;
    void Update() override;
};

} // namespace ZEL
