#pragma once
// A crushing block: it hangs at its start, shakes as a warning, falls under its rigid body until it
// meets the floor, crushes a player under it on the way (spikesTouched), rests with a thud as loud
// as the nearest player is close, and rises back to its start.
#include "Engine/Logic/LogicComp.h"
#include "Engine/Math/Vector.h"

#include <string>
#include <vector>

namespace ZEL {

class GameObject;
class TransformComp;
class rigidbody;
class ZELBoxCollider2D;
class EmiterComp;
class collisionEnter;
class getPlayer;

class PressingMachine : public LogicComp {
public:
    ZEL_TYPE(PressingMachine, LogicComp)

    class State_Press_Idle;
    class State_Press_Anticipation;
    class State_Press_Falling;
    class State_Press_OnTheGound;
    class State_Press_GoingUp;

    // Finds its body (switched off), transform (its position is the start) and box collider (not
    // static); a missing one is reported here. Starts the first machine, listens for contacts and
    // for the players, and sets up its sound.
    void Start() override;
    void Shutdown() override;
    // Steps the machines, then how close the nearest player is.
    void Update() override;
    void FromJson(const json& value) override;
    void ToJson(json& value) override;

    // Hands a contact to the first machine's current state.
    void OnCollisionEnter(collisionEnter* message);
    void OnGetPlayer(getPlayer* message);
    // Gives the emitter (found or added) the landing sound, unless it has it already.
    void SetupSound();
    // Plays the emitter's sounds of that name at the volume.
    void PlaySound(const std::string& name, float volume);

    // The object's; borrowed, each possibly absent.
    rigidbody* mBody = nullptr;
    TransformComp* mTransform = nullptr;
    ZELBoxCollider2D* mCollider = nullptr;
    // Seconds.
    float mUpWait = 1.0f;
    float mDownWait = 1.0f;
    float mAnticipation = 1.0f;
    // Units a frame.
    float mReturnVelocity = 1.0f;
    // Units.
    float mVibration = 1.0f;
    ZEVec2 mStartPosition;
    EmiterComp* mEmitter = nullptr;
    std::string mSoundName = "Pressing_Machine_Short";
    std::string mSoundExtension = ".mp3";
    // From this distance on the landing is not heard.
    float mHearingRadius = 15.0f;
    // 0 to 1; the landing's volume is the value of the frame before.
    float mCloseness = 1.0f;
    // Learnt from getPlayer; borrowed.
    std::vector<GameObject*> mPlayers;

private:
    const void* mListenedTo = nullptr;
    const void* mSpaceListenedTo = nullptr;
};

// What the five states share: the press that owns their machine, or null.
class PressingMachineState : public Logic::State {
protected:
    PressingMachine* Press() const { return dynamic_cast<PressingMachine*>(mOwner); }
};

class PressingMachine::State_Press_Idle : public PressingMachineState {
public:
    ZEL_TYPE(State_Press_Idle, Logic::State)
    void Enter() override;
    void Update() override;

    float mWait = 0.0f;
};

// Shakes up and to the right of the start each frame; the exit puts it back and lets it fall.
class PressingMachine::State_Press_Anticipation : public PressingMachineState {
public:
    ZEL_TYPE(State_Press_Anticipation, Logic::State)
    void Enter() override;
    void Update() override;
    void Exit() override;

    float mAnticipationTime = 0.0f;
    float mVibration = 0.0f;
    ZEVec2 mStartPosition;
    TransformComp* mTransform = nullptr;
};

// Falls under its body; crushes players and stops on the floor.
class PressingMachine::State_Press_Falling : public PressingMachineState {
public:
    ZEL_TYPE(State_Press_Falling, Logic::State)
    void HandleMessage(ZELMessage* message) override;
};

class PressingMachine::State_Press_OnTheGound : public PressingMachineState {
public:
    ZEL_TYPE(State_Press_OnTheGound, Logic::State)
    void Enter() override;
    void Update() override;

    float mWait = 0.0f;
};

// Rises by the return velocity each frame, whatever the frame time, until it is back at its start.
class PressingMachine::State_Press_GoingUp : public PressingMachineState {
public:
    ZEL_TYPE(State_Press_GoingUp, Logic::State)
    void Enter() override;
    void Update() override;

    float mReturnVelocity = 0.0f;
    ZEVec2 mStartPosition;
    TransformComp* mTransform = nullptr;
};

} // namespace ZEL
