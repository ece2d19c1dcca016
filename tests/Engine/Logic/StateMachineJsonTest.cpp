/*
 * Reads state machines and component brains from JSON, writes them back, and checks both the
 * objects and the messages printed on the way. States are created by the type name in "_type"
 * through the factory, so the fixture registers the types before a test reads. A bad entry in the
 * state list costs one printed line and is skipped, while the good entries around it are kept. The
 * start state is looked up by name once the states are there, and reading does not start the
 * machine. The writer uses the word "null" for no start state and a real null for an empty list.
 */
#include "Engine/Core/Factory.h"
#include "Engine/Core/JsonRead.h"
#include "Engine/Core/Singleton.h"
#include "Engine/Logic/LogicComp.h"
#include "Engine/Logic/StateMachine.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ZEL {
namespace {

// This type and the next add nothing to the base state. They differ in type name, which is how the
// tests see that "_type" chose the class.
struct State_Walk : Logic::State {
    ZEL_TYPE(State_Walk, Logic::State)
};

struct State_Rest : Logic::State {
    ZEL_TYPE(State_Rest, Logic::State)
};

class StateMachineJson : public testing::Test {
protected:
    void SetUp() override {
        Factory* factory = GetSingleton<Factory>();
        factory->Register<State_Walk>();
        factory->Register<State_Rest>();
        // Registered although it is not a state: one case names it in "_type" to reach the path
        // where the factory can create the object but the machine cannot use it.
        factory->Register<LogicComp>();
    }
    void TearDown() override { DeleteSingletons(); }

    // Supplies the file name that the reports about bad input are expected to mention.
    JsonFileScope mFile{"brain.json"};
};

// One input for the reader, with the machine and the messages it should lead to.
struct ReadCase {
    const char* what;
    const char* json;
    std::vector<std::string> states; // "type:name" in machine order
    const char* init;                // null: no start state
    std::vector<std::string> printed; // each must appear in the output; empty: no output at all
};

// Each case reads one text into a new machine. Skipping goes entry by entry: with State_Ghost
// followed by State_Walk, the machine ends with Walk alone and still finds it as its start state.
// A start state that matches no name is not reported; it just leaves none.
TEST_F(StateMachineJson, ReaderCreatesStatesByTypeAndReportsBadEntries) {
    const ReadCase cases[] = {
        {"states in order, start state by name",
         R"({"InitState": "Rest", "States": [{"_type": "State_Walk", "name": "Walk"}, {"_type": "State_Rest", "name": "Rest"}]})",
         {"State_Walk:Walk", "State_Rest:Rest"}, "Rest", {}},
        {"an unknown type is reported by the entry's name and skipped",
         R"({"InitState": "Walk", "States": [{"_type": "State_Ghost", "name": "Haunt"}, {"_type": "State_Walk", "name": "Walk"}]})",
         {"State_Walk:Walk"}, "Walk", {"State Haunt is not registered to the Factory!\n"}},
        {"a type that is not a state is reported and skipped",
         R"({"InitState": "Walk", "States": [{"_type": "LogicComp", "name": "Comp"}, {"_type": "State_Walk", "name": "Walk"}]})",
         {"State_Walk:Walk"}, "Walk", {"brain.json", "\"_type\"", "LogicComp", "Comp"}},
        {"a start state that names no state leaves none",
         R"({"InitState": "Fly", "States": [{"_type": "State_Walk", "name": "Walk"}]})",
         {"State_Walk:Walk"}, nullptr, {}},
        {"a state named null is selected by the writer's word for none",
         R"({"InitState": "null", "States": [{"_type": "State_Walk", "name": "null"}]})",
         {"State_Walk:null"}, "null", {}},
        {"null states give an empty machine",
         R"({"InitState": "null", "States": null})", {}, nullptr, {}},
        {"an entry without a name is reported and skipped",
         R"({"InitState": "Walk", "States": [{"_type": "State_Rest"}, {"_type": "State_Walk", "name": "Walk"}]})",
         {"State_Walk:Walk"}, "Walk", {"brain.json", "\"name\""}},
        {"an entry whose type is not a string is reported and skipped",
         R"({"InitState": "Walk", "States": [{"_type": 7, "name": "Rest"}, {"_type": "State_Walk", "name": "Walk"}]})",
         {"State_Walk:Walk"}, "Walk", {"brain.json", "\"_type\""}},
        {"an entry that is not an object is reported and skipped",
         R"({"InitState": "Walk", "States": [3, {"_type": "State_Walk", "name": "Walk"}]})",
         {"State_Walk:Walk"}, "Walk", {"brain.json", "\"States\""}},
        {"missing states are reported",
         R"({"InitState": "Walk"})", {}, nullptr, {"brain.json", "\"States\""}},
        {"a missing start state is reported",
         R"({"States": [{"_type": "State_Walk", "name": "Walk"}]})",
         {"State_Walk:Walk"}, nullptr, {"brain.json", "\"InitState\""}},
        {"a machine that is not an object is reported", R"([1, 2])", {}, nullptr, {"brain.json"}},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared before the machine, so it is destroyed after the machine that points to it.
        LogicComp owner;
        Logic::StateMachine machine;
        machine.SetOwner(&owner);
        std::string printed = TestKit::Printed([&] { machine.ReadJson(json::parse(c.json)); });

        std::vector<std::string> states;
        // States made by the reader must be linked to the component and the machine, just like
        // their type and name must be right.
        for (Logic::State* state : machine.mStates) {
            states.push_back(state->GetType()->mName + ":" + state->mName);
            EXPECT_EQ(state->mOwner, &owner);
            EXPECT_EQ(state->mMachine, &machine);
        }
        EXPECT_EQ(states, c.states);
        // Compares addresses, so the start state must be the very object held in this machine. The
        // ASSERT before it matters because FindState might give null as well, and two nulls would
        // compare equal.
        if (c.init) {
            ASSERT_NE(machine.mInitState, nullptr);
            EXPECT_EQ(machine.mInitState, machine.FindState(c.init));
        } else {
            EXPECT_EQ(machine.mInitState, nullptr);
        }
        EXPECT_EQ(machine.mCurrentState, nullptr) << "reading does not start the machine";
        // An empty list demands complete silence; otherwise there must be exactly one line, and it
        // must contain all the listed parts.
        if (c.printed.empty())
            EXPECT_EQ(printed, "");
        else
            EXPECT_EQ(TestKit::CountLines(printed), 1) << printed;
        for (const std::string& part : c.printed)
            EXPECT_NE(printed.find(part), std::string::npos) << printed;
    }
}

// Reading adds to the machine instead of replacing its content: Rest stays at index 0 and Walk
// follows at 1. The start state is looked up among all the states, so the text can name Rest
// although it does not define it.
TEST_F(StateMachineJson, ReaderAppendsToTheStatesHeld) {
    LogicComp owner;
    Logic::StateMachine machine;
    machine.SetOwner(&owner);
    machine.AddState(new State_Rest(), "Rest");
    machine.ReadJson(json::parse(R"({"InitState": "Rest", "States": [{"_type": "State_Walk", "name": "Walk"}]})"));
    ASSERT_EQ(machine.mStates.size(), 2u);
    EXPECT_EQ(machine.mStates[1]->mName, "Walk");
    EXPECT_EQ(machine.mInitState, machine.mStates[0]);
}

// The two kinds of none differ: "InitState" holds the string "null", "States" a real JSON null.
// Reading them back finds no state of that name and so sets no start state.
TEST_F(StateMachineJson, EmptyMachineWritesNullsAndReadsBackEmpty) {
    Logic::StateMachine machine;
    json written = json::object();
    machine.WriteJson(written);
    EXPECT_EQ(written, json::parse(R"({"InitState": "null", "States": null})"));
    Logic::StateMachine back;
    back.ReadJson(written);
    EXPECT_TRUE(back.mStates.empty());
    EXPECT_EQ(back.mInitState, nullptr);
}

// Three machines, the middle one empty, go in and must come out as equal JSON. The empty one has
// to keep its place between the others.
TEST_F(StateMachineJson, BrainRoundTripKeepsMachinesStatesAndStartStates) {
    const json brain = json::parse(R"({"Brain": [
        {"InitState": "Walk", "States": [{"_type": "State_Walk", "name": "Walk"}, {"_type": "State_Rest", "name": "Rest"}]},
        {"InitState": "null", "States": null},
        {"InitState": "Rest", "States": [{"_type": "State_Rest", "name": "Rest"}]}]})");
    LogicComp comp;
    comp.ReadBrain(brain);
    ASSERT_EQ(comp.mBrain.size(), 3u);
    // Checked after all three machines have been read, when a machine moved by a later append
    // would leave its states pointing to the old address.
    for (Logic::StateMachine& machine : comp.mBrain) {
        EXPECT_EQ(machine.mOwner, &comp);
        for (Logic::State* state : machine.mStates) {
            EXPECT_EQ(state->mOwner, &comp);
            EXPECT_EQ(state->mMachine, &machine) << "a machine keeps its address as others are appended";
        }
    }
    json written = json::object();
    comp.WriteBrain(written);
    EXPECT_EQ(written, brain);
}

// An explicit null is the normal form of an empty brain, so reading it back must print nothing.
TEST_F(StateMachineJson, EmptyBrainWritesNullAndNullReadsAsNoMachines) {
    LogicComp comp;
    json written = json::object();
    comp.WriteBrain(written);
    EXPECT_EQ(written, json::parse(R"({"Brain": null})"));
    EXPECT_EQ(TestKit::Printed([&] { comp.ReadBrain(written); }), "");
    EXPECT_TRUE(comp.mBrain.empty());
}

// Unlike null, an absent key, a number and an object are all errors; even {} is not taken for an
// empty list. The report has to name both the file and the key, and the component is left without
// machines.
TEST_F(StateMachineJson, MissingOrMistypedBrainIsReported) {
    for (const char* text : {R"({})", R"({"Brain": 4})", R"({"Brain": {}})"}) {
        SCOPED_TRACE(text);
        LogicComp comp;
        std::string printed = TestKit::Printed([&] { comp.ReadBrain(json::parse(text)); });
        EXPECT_NE(printed.find("brain.json"), std::string::npos) << printed;
        EXPECT_NE(printed.find("\"Brain\""), std::string::npos) << printed;
        EXPECT_TRUE(comp.mBrain.empty());
    }
}

} // namespace
} // namespace ZEL
