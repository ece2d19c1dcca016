#pragma once
// What a player touches to open something: a floor button, which stays usable, shows a pressed
// look and says how long its effect lasts, and a key, which is used up. Both announce the touch
// with UnlockerActivated under their space; doors, personal doors and potion spawners match it by
// the unlocker object's name.
#include "Engine/Core/MessageDispatcher.h"
#include "Engine/Logic/LogicComp.h"
#include "Engine/Logic/StateMachine.h"

#include <string>

namespace ZEL {

class GameObject;
class Player;
class SkeletonRenderable;
class SkeletonAnimComp;
class EmiterComp;
class collisionEnter;

// Sent under the unlocker object's space at every touch by a player.
class UnlockerActivated : public ZELMessage {
public:
    ZEL_TYPE(UnlockerActivated, ZELMessage)

    // The unlocker's game object's name.
    std::string mUnlockerName;
    bool mIsButton = false;
    // Seconds; the button's "Time on", 0 from a key.
    float mTimeOn = 0.0f;
    // The toucher's; borrowed.
    Player* mPlayer = nullptr;
};

// The common base of buttons and keys.
class ZELUnlocker : public LogicComp {
public:
    ZEL_TYPE(ZELUnlocker, LogicComp)

    // No machine is stepped.
    void Update() override {}
    // What the unlocker does once it has announced a touch.
    virtual void Fire() {}

protected:
    // The message of a touch by the player, sent under the owner's space.
    void Announce(Player* toucher, bool isButton, float timeOn);
};

// A floor button. Every frame a player stands on it, it plays its press sound, announces the touch
// and is pressed again for "Time on" seconds. Tied to a personal door, it serves only that door's
// player. Its look: a machine built in code, "Base" (first pose, frozen) and "Pressed" (the
// animation played at half speed, its last pose held) while pressed time is left.
class ZELButton : public ZELUnlocker {
public:
    ZEL_TYPE(ZELButton, LogicComp)

    struct State_Base;
    struct State_Pressed;

    // Adds the button's machine.
    ZELButton();

    // Joins the logic system, then builds the machine's two states unless it holds two already.
    void Initialize() override;
    // Clears the pressed time, listens for touches, finds its skeleton, starts "animation" and the
    // machine, and sets up its press sound.
    void Start() override;
    // Counts the pressed time down once fired, then steps the machine.
    void Update() override;
    void Shutdown() override;
    // "Time on"; missing or not a number, the default stays (reported).
    void FromJson(const json& value) override;
    void ToJson(json& value) override;
    void Fire() override;

    // The touch: a player (the tied door's own, when tied) presses the button.
    void OnCollisionEnter(collisionEnter* message);
    // The emitter found or added, with the press sound.
    void SetupSound();
    // Every entry of the emitter with that sound name.
    void PlaySound(const std::string& name);

    // Seconds.
    float mTimeOn = 5.0f;
    float mTimeLeft = 0.0f;
    // Set by the first touch; nothing clears it afterwards.
    bool mFired = false;
    // The tied personal door's object, set by that door; borrowed.
    GameObject* mDoorObject = nullptr;
    // The object's, borrowed; the personal door tints it.
    SkeletonRenderable* mSkeletonRenderable = nullptr;
    SkeletonAnimComp* mSkeletonAnim = nullptr;
    EmiterComp* mEmitter = nullptr;
    std::string mSoundName = "Botones que abren puertas";
    std::string mSoundExtension = ".mp3";

private:
    const void* mListenedTo = nullptr;
};

struct ZELButton::State_Base : public Logic::State {
    ZEL_TYPE(State_Base, Logic::State)
    void Enter() override;
    void Update() override;
    ZELButton* mButton = nullptr;
};

struct ZELButton::State_Pressed : public Logic::State {
    ZEL_TYPE(State_Pressed, Logic::State)
    void Enter() override;
    // Counts the pressed time down a second time in the frame, holds the last pose, and goes back
    // to "Base" once no time is left.
    void Update() override;
    ZELButton* mButton = nullptr;
};

// A key: the first player to touch it announces the touch, and the key's object is destroyed.
class ZELKey : public ZELUnlocker {
public:
    ZEL_TYPE(ZELKey, LogicComp)

    void Start() override;
    void Shutdown() override;
    // Destroys the key's object in its space.
    void Fire() override;
    void OnCollisionEnter(collisionEnter* message);

private:
    const void* mListenedTo = nullptr;
};

} // namespace ZEL
