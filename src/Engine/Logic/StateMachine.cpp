/*
 * Runs a set of named states, one current at a time, for an owning component. ChangeState just
 * records the wanted state; Update steps the current state and then makes the switch, exit before
 * enter, so a state is not left in the middle of its own step. ReadJson builds the states through
 * the factory and picks the initial one, but Start has to make it current, since ChangeState is
 * refused while there is no current state. The machine owns its states and deletes them.
 */
#include "Engine/Logic/StateMachine.h"

#include "Engine/Core/Diagnostics.h"
#include "Engine/Core/FRC.h"
#include "Engine/Core/Factory.h"
#include "Engine/Core/JsonRead.h"
#include "Engine/Core/Singleton.h"

#include <string>

namespace ZEL::Logic {
namespace {

const char* const kReader = "state machine";

} // namespace

void State::InternalEnter() {
    mTimeInState = 0.0f;
    Enter();
}

void State::InternalUpdate() {
    // Asked each time rather than kept: tests and the end of the program replace the controller.
    mTimeInState += static_cast<float>(GetSingleton<FRC>()->mFrameTime);
    Update();
}

void State::InternalExit() {
    Exit();
}

bool State::CanTransition(State*) {
    return true;
}

void State::HandleMessage(ZELMessage*) {}

StateMachine::~StateMachine() {
    for (State* state : mStates)
        delete state;
}

void StateMachine::AddState(State* state, std::string_view name) {
    if (!state)
        return;
    state->mName = name;
    state->mTimeInState = 0.0f;
    state->mOwner = mOwner;
    state->mMachine = this;
    mStates.push_back(state);
}

void StateMachine::SetOwner(LogicComp* owner) {
    mOwner = owner;
    for (State* state : mStates)
        state->mOwner = owner;
}

// Names are not checked for duplicates, so of two states with one name the one added first is
// found.
State* StateMachine::FindState(std::string_view name) const {
    for (State* state : mStates)
        if (state->mName == name)
            return state;
    return nullptr;
}

void StateMachine::SetInitState(std::string_view name) {
    mInitState = FindState(name);
}

void StateMachine::Start() {
    mPreviousState = mInitState;
    mCurrentState = mInitState;
    mNextState = mInitState;
    // Without an owner the state becomes current but is not entered, and Update does nothing until
    // an owner is set.
    if (mOwner && mInitState)
        mInitState->InternalEnter();
}

void StateMachine::Update() {
    if (!mOwner)
        return;
    if (mCurrentState)
        mCurrentState->InternalUpdate();
    // Cleared after the state's step and before its exit. The first request granted in the step
    // shuts out later ones, yet Exit can still replace it: leaving A for B, a grant of C inside
    // A's Exit enters C and not B. A request granted in Exit or Enter keeps the flag set through
    // the step of the next Update.
    mChangePending = false;
    if (mNextState != mCurrentState) {
        if (mCurrentState)
            mCurrentState->InternalExit();
        // Read after the exit on purpose: a change granted inside Exit redirects the one under way.
        mPreviousState = mCurrentState;
        mCurrentState = mNextState;
        if (mCurrentState)
            mCurrentState->InternalEnter();
    }
}

void StateMachine::ChangeState(std::string_view name) {
    if (mChangePending || !mCurrentState)
        return;
    State* target = FindState(name);
    if (!target || !mCurrentState->CanTransition(target))
        return;
    // The current state can be asked for too: no exit or enter follows, but other requests are
    // refused until the flag is cleared.
    mNextState = target;
    mChangePending = true;
}

void StateMachine::ReadJson(const json& value) {
    if (!value.is_object()) {
        ReportJsonKey(kReader, "(object)", "is not a JSON object; nothing read");
        return;
    }
    if (const json* states = ReadArrayKey(value, "States", kReader)) {
        Factory* factory = GetSingleton<Factory>();
        for (const json& entry : *states) {
            if (!entry.is_object()) {
                ReportJsonKey(kReader, "States", "holds an entry that is not an object; entry skipped");
                continue;
            }
            auto typeKey = entry.find("_type");
            if (typeKey == entry.end() || !typeKey->is_string()) {
                ReportJsonKey(kReader, "_type", "is missing from a state or not a string; state skipped");
                continue;
            }
            auto nameKey = entry.find("name");
            if (nameKey == entry.end() || !nameKey->is_string()) {
                ReportJsonKey(kReader, "name", "is missing from a state or not a string; state skipped");
                continue;
            }
            const std::string& type = typeKey->get_ref<const std::string&>();
            const std::string& name = nameKey->get_ref<const std::string&>();
            IBase* made = factory->Create(type.c_str());
            if (!made) {
                DebugPrint("State %s is not registered to the Factory!\n", name.c_str());
                continue;
            }
            // The factory can make types that are not states, so the cast sorts them out; such an
            // object has not been handed to the machine and is deleted here.
            State* state = dynamic_cast<State*>(made);
            if (!state) {
                delete made;
                ReportJsonKey(kReader, "_type",
                              ("names \"" + type + "\", which is not a state; state \"" + name + "\" skipped").c_str());
                continue;
            }
            AddState(state, name);
        }
    }

    std::string init;
    // Comes after the states, because the name is looked up among them. A name that no state has,
    // as "null" from WriteJson normally is, leaves the initial state null.
    if (ReadKey(value, "InitState", init, kReader))
        SetInitState(init);
}

void StateMachine::WriteJson(json& value) {
    value["InitState"] = mInitState ? mInitState->mName : std::string("null");
    json states = nullptr;
    for (State* state : mStates) {
        json entry = json::object();
        entry["_type"] = state->GetType()->mName;
        entry["name"] = state->mName;
        state->WriteJson(entry);
        states.push_back(std::move(entry));
    }
    value["States"] = std::move(states);
}

} // namespace ZEL::Logic
