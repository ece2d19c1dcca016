/*
 * Runs a state machine against scripted states and checks the order in which their hooks fire. A
 * StepCase holds the requests, refusals and steps of one scenario; Rig builds the machine from it
 * and starts it, and the table test plays the script and compares the log, the state pointers and
 * the pending flag. The other tests look at single rules directly on the machine's members. The
 * scripted states write through a raw pointer to a shared log, which has to be set before any hook
 * runs.
 */
#include "Engine/Core/FRC.h"
#include "Engine/Core/Singleton.h"
#include "Engine/Logic/LogicComp.h"
#include "Engine/Logic/StateMachine.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace ZEL {
namespace {

// A state that writes what runs into a shared log and, on its hooks, asks its machine for changes.
struct State_Script : Logic::State {
    ZEL_TYPE(State_Script, Logic::State)

    void Enter() override { Run("enter", mOnEnter); }
    void Update() override { Run("update", mOnUpdate); }
    void Exit() override { Run("exit", mOnExit); }
    bool CanTransition(State* target) override { return mRefused.count(target->mName) == 0; }

    // Logs before it asks for anything, so the entry stands ahead of whatever a request sets off:
    // label B entering gives "B.enter", and then the requests go out in list order. The machine
    // pointer is needed only when there are requests.
    void Run(const char* what, const std::vector<std::string>& requests) {
        mLog->push_back(mLabel + "." + what);
        for (const std::string& name : requests)
            mMachine->ChangeState(name);
    }

    std::vector<std::string>* mLog = nullptr;
    std::string mLabel;
    std::vector<std::string> mOnEnter, mOnUpdate, mOnExit;
    std::set<std::string> mRefused;
};

struct Hook {
    const char* state;
    const char* when; // "enter", "update" or "exit"
    const char* target;
};

struct StepCase {
    const char* what;
    std::vector<Hook> hooks;
    // The refusal belongs to the state being left: {"A", "B"} puts B into A's mRefused, and B's
    // own guard is untouched.
    std::vector<std::pair<const char*, const char*>> refusals; // {from, to}
    // Run after Start: "step" steps the machine, "start" starts it again, any other word asks for that state.
    std::vector<const char*> script;
    std::vector<std::string> log; // Start's entry of A included
    const char* current;
    const char* previous;
    bool pending;
};

// Singletons are process-global; each test leaves none behind.
class StateMachineTest : public testing::Test {
protected:
    void TearDown() override { DeleteSingletons(); }
};

// States A, B and C in a machine owned by a component, started in A.
struct Rig {
    explicit Rig(const StepCase& c) {
        // Needed before Start: a machine without an owner enters nothing, and the log would lack
        // its first "A.enter".
        machine.SetOwner(&comp);
        for (const char* name : {"A", "B", "C"}) {
            auto* state = new State_Script();
            state->mLog = &log;
            state->mLabel = name;
            machine.AddState(state, name);
            scripts[name] = state;
        }
        for (const Hook& h : c.hooks) {
            // A hook has to name A, B or C, because operator[] answers any other name with a new
            // null entry that the code then writes through.
            State_Script* s = scripts[h.state];
            // A std::string makes the comparisons below compare text; two const char* would
            // compare addresses.
            std::string when = h.when;
            (when == "enter" ? s->mOnEnter : when == "update" ? s->mOnUpdate : s->mOnExit).push_back(h.target);
        }
        for (const auto& [from, to] : c.refusals)
            scripts[from]->mRefused.insert(to);
        machine.SetInitState("A");
        // Comes last since it enters A at once, and an "enter" hook on A has to be in place by
        // then.
        machine.Start();
    }

    // Declared ahead of the machine, which was given its address, so that it is destroyed after
    // it.
    LogicComp comp;
    Logic::StateMachine machine;
    // Each state keeps this vector's address, so a Rig must not be copied or moved once built.
    std::vector<std::string> log;
    std::map<std::string, State_Script*> scripts;
};

// Gives a null state a text of its own, so that a failed comparison prints something readable.
const char* NameOf(const Logic::State* state) {
    return state ? state->mName.c_str() : "(none)";
}

TEST_F(StateMachineTest, StepsAndChangeRequestsFollowTheStepOrder) {
    // The redirect rows run like this: B is granted, the step updates A and exits it, A's Exit
    // asks for C, and C is entered in place of B with the flag still set. A further request for B
    // is then turned away until a step clears the flag, so that step logs only "C.update".
    // Previous reads A even where nothing changed, because starting leaves the start state in both
    // pointers.
    const StepCase cases[] = {
        {"granted between steps takes effect after the current update",
         {}, {}, {"B", "step"},
         {"A.enter", "A.update", "A.exit", "B.enter"}, "B", "A", false},
        {"refused by the guard leaves everything as it was",
         {}, {{"A", "B"}}, {"B", "step"},
         {"A.enter", "A.update"}, "A", "A", false},
        {"a refusal does not block a later request of the same frame",
         {}, {{"A", "B"}}, {"B", "C", "step"},
         {"A.enter", "A.update", "A.exit", "C.enter"}, "C", "A", false},
        {"the first granted request of a frame wins",
         {}, {}, {"B", "C", "step"},
         {"A.enter", "A.update", "A.exit", "B.enter"}, "B", "A", false},
        {"after the step that carries a change out, requests are granted again",
         {}, {}, {"B", "C", "step", "C", "step"},
         {"A.enter", "A.update", "A.exit", "B.enter", "B.update", "B.exit", "C.enter"}, "C", "B", false},
        {"a request for the current state neither exits nor enters",
         {}, {}, {"A", "step"},
         {"A.enter", "A.update"}, "A", "A", false},
        {"a request for the current state blocks other requests until the step",
         {}, {}, {"A", "B", "step", "B", "step"},
         {"A.enter", "A.update", "A.update", "A.exit", "B.enter"}, "B", "A", false},
        {"a name that no state bears is ignored",
         {}, {}, {"Z", "B", "step"},
         {"A.enter", "A.update", "A.exit", "B.enter"}, "B", "A", false},
        {"requested during the update, carried out in the same step",
         {{"A", "update", "B"}}, {}, {"step"},
         {"A.enter", "A.update", "A.exit", "B.enter"}, "B", "A", false},
        {"requested inside Enter, carried out after one update of the entered state",
         {{"B", "enter", "C"}}, {}, {"B", "step"},
         {"A.enter", "A.update", "A.exit", "B.enter"}, "B", "A", true},
        {"requested inside Enter, the next step moves on",
         {{"B", "enter", "C"}}, {}, {"B", "step", "step"},
         {"A.enter", "A.update", "A.exit", "B.enter", "B.update", "B.exit", "C.enter"}, "C", "B", false},
        {"requested inside Exit, redirects the change under way and stays pending",
         {{"A", "exit", "C"}}, {}, {"B", "step"},
         {"A.enter", "A.update", "A.exit", "C.enter"}, "C", "A", true},
        {"after a redirect in Exit, requests wait for the next step",
         {{"A", "exit", "C"}}, {}, {"B", "step", "B", "step"},
         {"A.enter", "A.update", "A.exit", "C.enter", "C.update"}, "C", "A", false},
        {"starting again enters the start state without exiting the current one",
         {}, {}, {"B", "step", "start"},
         {"A.enter", "A.update", "A.exit", "B.enter", "A.enter"}, "A", "A", false},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.what);
        Rig rig(c);
        for (std::string op : c.script) {
            if (op == "step")
                rig.machine.Update();
            else if (op == "start")
                rig.machine.Start();
            else
                rig.machine.ChangeState(op);
        }
        EXPECT_EQ(rig.log, c.log);
        EXPECT_STREQ(NameOf(rig.machine.mCurrentState), c.current);
        EXPECT_STREQ(NameOf(rig.machine.mPreviousState), c.previous);
        EXPECT_EQ(rig.machine.mChangePending, c.pending);
    }
}

TEST_F(StateMachineTest, GrantedRequestWaitsInNextStateUntilTheStep) {
    // Rig reads only hooks and refusals, both empty here; the null text members are never read.
    Rig rig({});
    rig.machine.ChangeState("B");
    EXPECT_TRUE(rig.machine.mChangePending);
    EXPECT_STREQ(NameOf(rig.machine.mNextState), "B");
    EXPECT_STREQ(NameOf(rig.machine.mCurrentState), "A");
}

TEST_F(StateMachineTest, TimeInStateCountsFromTheStepAfterEntry) {
    FRC* frc = GetSingleton<FRC>();
    Rig rig({});
    frc->mFrameTime = 0.25;
    rig.machine.ChangeState("B");
    rig.machine.Update();
    // The first step spent its 0.25 on A and then entered B at zero. B collects 0.25 in the second
    // step and 0.5 in the third, 0.75 in all, while A keeps its 0.25 after being left.
    EXPECT_EQ(rig.scripts["B"]->mTimeInState, 0.0f);
    rig.machine.Update();
    frc->mFrameTime = 0.5;
    rig.machine.Update();
    EXPECT_FLOAT_EQ(rig.scripts["B"]->mTimeInState, 0.75f);
    EXPECT_FLOAT_EQ(rig.scripts["A"]->mTimeInState, 0.25f);
}

TEST_F(StateMachineTest, WithoutOwnerNothingIsEnteredOrStepped) {
    std::vector<std::string> log;
    Logic::StateMachine machine;
    for (const char* name : {"A", "B"}) {
        auto* state = new State_Script();
        state->mLog = &log;
        state->mLabel = name;
        machine.AddState(state, name);
    }
    machine.SetInitState("A");
    machine.Start();
    machine.ChangeState("B");
    machine.Update();
    machine.Update();
    EXPECT_TRUE(log.empty());
    // Start still picks A as the current state without an owner, but neither its Enter nor any
    // update or change follows.
    EXPECT_EQ(machine.mCurrentState, machine.mStates[0]);
}

TEST_F(StateMachineTest, ChangeStateWithoutCurrentStateIsIgnored) {
    LogicComp comp;
    std::vector<std::string> log;
    for (const char* init : {"", "Missing"}) {
        SCOPED_TRACE(*init ? "start state missing" : "never started");
        Logic::StateMachine machine;
        machine.SetOwner(&comp);
        auto* state = new State_Script();
        state->mLog = &log;
        state->mLabel = "A";
        machine.AddState(state, "A");
        if (*init) {
            machine.SetInitState(init);
            machine.Start();
        }
        // A is registered, so the request fails for lack of a current state and not for an unknown
        // name.
        machine.ChangeState("A");
        EXPECT_FALSE(machine.mChangePending);
        EXPECT_EQ(machine.mNextState, nullptr);
        machine.Update();
        EXPECT_EQ(machine.mCurrentState, nullptr);
    }
    EXPECT_TRUE(log.empty());
}

TEST_F(StateMachineTest, LookupsByNameReachTheFirstOfTwoStates) {
    LogicComp comp;
    Logic::StateMachine machine;
    machine.SetOwner(&comp);
    std::vector<std::string> log;
    for (const char* label : {"A", "B1", "B2"}) {
        auto* state = new State_Script();
        state->mLog = &log;
        state->mLabel = label;
        // B1 and B2 both go in as "B", giving the order A, B1, B2; index 1 below is therefore B1.
        machine.AddState(state, label[0] == 'B' ? "B" : label);
    }
    machine.SetInitState("B");
    EXPECT_EQ(machine.mInitState, machine.mStates[1]);
    // Back to A, or Start would enter B itself and leave no change for ChangeState to look up.
    machine.SetInitState("A");
    machine.Start();
    machine.ChangeState("B");
    machine.Update();
    EXPECT_EQ(machine.mCurrentState, machine.mStates[1]);
}

TEST_F(StateMachineTest, AddStateAndSetOwnerLinkEveryState) {
    LogicComp first;
    LogicComp second;
    Logic::StateMachine machine;
    machine.SetOwner(&first);
    auto* state = new State_Script();
    // A value other than zero, so the check below shows that AddState resets it.
    state->mTimeInState = 3.0f;
    machine.AddState(state, "Jump");
    EXPECT_EQ(state->mName, "Jump");
    EXPECT_EQ(state->mMachine, &machine);
    EXPECT_EQ(state->mOwner, &first);
    EXPECT_EQ(state->mTimeInState, 0.0f);
    machine.SetOwner(&second);
    EXPECT_EQ(state->mOwner, &second);
}

TEST_F(StateMachineTest, StatesNameTheirOwnRecordUnderState) {
    State_Script state;
    ASSERT_NE(state.GetType()->mParent, nullptr);
    EXPECT_EQ(state.GetType()->mName, "State_Script");
    EXPECT_EQ(state.GetType()->mParent->mName, "State");
}

} // namespace
} // namespace ZEL
