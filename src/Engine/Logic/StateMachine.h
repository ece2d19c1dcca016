#pragma once
// Named states with enter, update and exit actions, and the machine that runs one of them at a
// time and changes between them by name on request.
#include "Engine/Core/Base.h"

#include <string_view>
#include <vector>

namespace ZEL {

class LogicComp;
class ZELMessage;

namespace Logic {

struct StateMachine;

// The base of every state. Each concrete state declares its own record (ZEL_TYPE(State_X, Logic::State)),
// which names it in state machine JSON; mName is its name within its machine.
struct State : public IBase {
    TypeRecord* GetType() const override = 0;

    virtual void Enter() {}
    virtual void Exit() {}
    virtual void Update() {}
    // Restarts the time in state, then enters.
    virtual void InternalEnter();
    // Adds the frame-rate controller's frame time to the time in state, then updates.
    virtual void InternalUpdate();
    virtual void InternalExit();
    // Whether a requested change to the target may be granted.
    virtual bool CanTransition(State* target);
    virtual void HandleMessage(ZELMessage* message);

    StateMachine* mMachine = nullptr;
    // The component that owns the machine; concrete states cast it to their own component class.
    LogicComp* mOwner = nullptr;
    // Seconds since the state was last entered.
    float mTimeInState = 0.0f;
};

// Owns its states, which point back at it: a machine keeps its address for its whole life, so it
// can be neither copied nor moved, and its owner steps it where it lies.
struct StateMachine : public IBase {
    ZEL_TYPE(StateMachine, IBase)

    StateMachine() = default;
    StateMachine(const StateMachine&) = delete;
    StateMachine& operator=(const StateMachine&) = delete;
    // Deletes every state.
    ~StateMachine() override;

    // Appends the states of {"InitState", "States"} to those held and selects the start state;
    // does not start the machine.
    void ReadJson(const json& value) override;
    void WriteJson(json& value) override;

    // Takes the state over under the given name, with the machine's owner.
    void AddState(State* state, std::string_view name);
    // Gives the machine and every state it holds to the component.
    void SetOwner(LogicComp* owner);
    // The first state of that name, or none.
    void SetInitState(std::string_view name);
    // Enters the start state, when there is an owner and a start state; the current state is not exited.
    void Start();
    // The per-frame step: the current state's update, then the change granted since the last step.
    void Update();
    // Asks for a change to the first state of that name; the first granted request between two steps
    // wins. Ignored while the machine has no current state, as there is no state to ask.
    void ChangeState(std::string_view name);

    // The first state of that name, or null.
    State* FindState(std::string_view name) const;

    LogicComp* mOwner = nullptr;
    std::vector<State*> mStates;
    State* mCurrentState = nullptr;
    State* mNextState = nullptr;
    State* mPreviousState = nullptr;
    State* mInitState = nullptr;
    bool mChangePending = false;
};

} // namespace Logic
} // namespace ZEL
