/*
 * Drives the component list of LogicSystem and its three passes with probe components that write
 * every call into a log. A test adds probes, runs a pass through the system and compares the log,
 * or the order of the list, with what it expects. The cases cover repeated adds and removals, null
 * arguments, skipped components and lists that change while they are walked. The last tests use
 * plain components to see what the default methods do, including how a state change is carried
 * out. The system is a singleton shared by the code under test, so the fixture deletes it after
 * each test.
 */
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Singleton.h"
#include "Engine/Core/Space.h"
#include "Engine/Logic/LogicComp.h"
#include "Engine/Logic/LogicSystem.h"
#include "Platform/Messages.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ZEL {
namespace {

// Writes each pass's call into a shared log; may act on the list from inside the frame pass.
struct Probe : LogicComp {
    ZEL_TYPE(Probe, LogicComp)

    Probe(std::vector<std::string>* log, std::string label) : mLog(log), mLabel(std::move(label)) {}

    // All three methods are overridden so that each pass leaves its own word in the log. The
    // default FrameUpdate would call Update, and the frame pass would then be logged as "update".
    void FrameUpdate() override { Note("frame"); }
    void LateUpdate() override { Note("late"); }
    void Update() override { Note("update"); }

    // The call is logged before the action runs, so the probe's own entry precedes whatever the
    // action causes.
    void Note(const char* pass) {
        mLog->push_back(mLabel + "." + pass);
        if (mDuring) {
            // The action is moved into a local first, so the function being run is not the member
            // and stays alive until the call returns, whatever happens to the probe's field
            // meanwhile.
            auto during = std::move(mDuring);
            during();
        }
    }

    // Not owned: the log belongs to the fixture and has to outlive the probe's calls.
    std::vector<std::string>* mLog;
    std::string mLabel;
    std::function<void()> mDuring;
};

// Pairs a pass with the word its calls leave in the log, so that one test body can run over all
// the passes through the member pointer.
struct Pass {
    const char* name;
    void (LogicSystem::*run)();
};

const Pass kPasses[] = {
    {"frame", &LogicSystem::FrameUpdatePass},
    {"late", &LogicSystem::LateUpdatePass},
    {"update", &LogicSystem::UpdatePass},
};

class LogicSystemTest : public testing::Test {
protected:
    // Runs before the fixture's members are destroyed, so the system goes while the probes in its
    // list still exist.
    void TearDown() override { DeleteSingletons(); }

    // The fixture keeps ownership. The returned pointer stays valid as more probes are made,
    // because the vector holds pointers and not the probes themselves.
    Probe* Make(const std::string& label) {
        mProbes.push_back(std::make_unique<Probe>(&mLog, label));
        return mProbes.back().get();
    }

    std::vector<std::string> Labels() const {
        std::vector<std::string> labels;
        // The cast is unchecked, so this may be called only while the list holds nothing but
        // probes.
        for (LogicComp* comp : GetSingleton<LogicSystem>()->mComps)
            labels.push_back(static_cast<Probe*>(comp)->mLabel);
        return labels;
    }

    std::vector<std::string> mLog;
    std::vector<std::unique_ptr<Probe>> mProbes;
};

// A second add moves the component instead of being ignored: adding A, B, A leaves B, A.
TEST_F(LogicSystemTest, AddingTwiceLeavesOneEntryAtTheEnd) {
    LogicSystem* logic = GetSingleton<LogicSystem>();
    Probe* a = Make("A");
    logic->AddComp(a);
    logic->AddComp(Make("B"));
    logic->AddComp(a);
    EXPECT_EQ(Labels(), (std::vector<std::string>{"B", "A"}));
}

TEST_F(LogicSystemTest, RemovingKeepsTheOthersInOrder) {
    LogicSystem* logic = GetSingleton<LogicSystem>();
    Probe* b = Make("B");
    for (Probe* p : {Make("A"), b, Make("C")})
        logic->AddComp(p);
    logic->RemoveComp(b);
    EXPECT_EQ(Labels(), (std::vector<std::string>{"A", "C"}));
    // Removing a component that is no longer listed is allowed and changes nothing.
    logic->RemoveComp(b);
    EXPECT_EQ(Labels(), (std::vector<std::string>{"A", "C"}));
}

TEST_F(LogicSystemTest, NullComponentIsAnErrorBoxAndChangesNothing) {
    struct NullCase {
        void (LogicSystem::*call)(LogicComp*);
        const char* message;
    };
    const NullCase cases[] = {
        {&LogicSystem::AddComp, "Logic system: The added component was a null pointer\n"},
        {&LogicSystem::RemoveComp, "Logic system: The removed component was a null pointer\n"},
    };
    LogicSystem* logic = GetSingleton<LogicSystem>();
    logic->AddComp(Make("A"));
    for (const NullCase& c : cases) {
        SCOPED_TRACE(c.message);
        // A new recorder for each case, so the count of one box below covers just this call.
        TestKit::BoxRecorder boxes(Platform::IDIGNORE);
        (logic->*c.call)(nullptr);
        ASSERT_EQ(boxes.mBoxes.size(), 1u);
        EXPECT_EQ(boxes.mBoxes[0].caption, "ERROR!");
        EXPECT_EQ(boxes.mBoxes[0].buttons, Platform::BoxButtons::AbortRetryIgnore);
        EXPECT_NE(boxes.mBoxes[0].text.find(c.message), std::string::npos) << boxes.mBoxes[0].text;
        EXPECT_NE(boxes.mBoxes[0].text.find("LogicSystem"), std::string::npos) << boxes.mBoxes[0].text;
        EXPECT_EQ(Labels(), (std::vector<std::string>{"A"}));
    }
}

// A has no owner and must still run. B is off by its own flag, C by its paused space. D runs
// although its owner is disabled, because a pass looks at the component's flag and the space's
// pause.
TEST_F(LogicSystemTest, PassesSkipDisabledComponentsAndPausedSpaces) {
    Space paused;
    paused.mPaused = true;
    Space running;
    GameObject inPaused;
    inPaused.mSpace = &paused;
    GameObject disabledObject;
    disabledObject.mSpace = &running;
    disabledObject.mEnabled = false; // the object's own flag is not consulted

    LogicSystem* logic = GetSingleton<LogicSystem>();
    Probe* a = Make("A");
    Probe* b = Make("B");
    Probe* c = Make("C");
    Probe* d = Make("D");
    b->mEnabled = false;
    c->mOwner = &inPaused;
    d->mOwner = &disabledObject;
    for (Probe* p : {a, b, c, d})
        logic->AddComp(p);

    for (const Pass& pass : kPasses) {
        SCOPED_TRACE(pass.name);
        // Set again for each pass, because the second half of the loop body leaves both switched
        // on.
        b->mEnabled = false;
        paused.mPaused = true;
        mLog.clear();
        (logic->*pass.run)();
        const std::string n = pass.name;
        EXPECT_EQ(mLog, (std::vector<std::string>{"A." + n, "D." + n}));
        EXPECT_EQ(Labels(), (std::vector<std::string>{"A", "B", "C", "D"})) << "skipped ones keep their place";

        // The flags are read when a pass runs, so B and C are stepped again without being added
        // anew.
        b->mEnabled = true;
        paused.mPaused = false;
        mLog.clear();
        (logic->*pass.run)();
        EXPECT_EQ(mLog, (std::vector<std::string>{"A." + n, "B." + n, "C." + n, "D." + n}));
    }
}

// The walk goes by index and sees the list as it is at each step. When A at index 0 removes
// itself, B moves down to 0 and C to 1, so the step to index 1 meets C and B is missed. When A
// adds B again, the list becomes A, C, B, and B is met last.
TEST_F(LogicSystemTest, ListChangesDuringAPassFollowTheWalkByPosition) {
    struct ChangeCase {
        const char* what;
        // What A does on its call, given the system and the probes A, B, C and a spare E.
        std::function<void(LogicSystem*, Probe* a, Probe* b, Probe* c, Probe* e)> during;
        std::vector<std::string> visited;
    };
    const ChangeCase cases[] = {
        {"an appended component is stepped in the same pass",
         [](LogicSystem* s, Probe*, Probe*, Probe*, Probe* e) { s->AddComp(e); }, {"A", "B", "C", "E"}},
        {"the one moving up into a removed entry's place is passed over",
         [](LogicSystem* s, Probe* a, Probe*, Probe*, Probe*) { s->RemoveComp(a); }, {"A", "C"}},
        {"a later component removed before its turn is not stepped",
         [](LogicSystem* s, Probe*, Probe*, Probe* c, Probe*) { s->RemoveComp(c); }, {"A", "B"}},
        {"a component added again is met at its new place",
         [](LogicSystem* s, Probe*, Probe* b, Probe*, Probe*) { s->AddComp(b); }, {"A", "C", "B"}},
    };
    for (const Pass& pass : kPasses) {
        for (const ChangeCase& c : cases) {
            SCOPED_TRACE(std::string(pass.name) + ": " + c.what);
            // The system is dropped before the probes, so its list never points at deleted ones.
            // The next GetSingleton then starts with an empty list.
            DeleteSingletons();
            mProbes.clear();
            LogicSystem* logic = GetSingleton<LogicSystem>();
            Probe* a = Make("A");
            Probe* b = Make("B");
            Probe* cc = Make("C");
            // Made but not listed; it enters the list only in the case where A adds it.
            Probe* e = Make("E");
            for (Probe* p : {a, b, cc})
                logic->AddComp(p);
            // The captured references are to locals of this loop body, which is enough because the
            // action runs in the pass a few lines below.
            a->mDuring = [&, logic] { c.during(logic, a, b, cc, e); };
            mLog.clear();
            (logic->*pass.run)();
            std::vector<std::string> expected;
            for (const std::string& label : c.visited)
                expected.push_back(label + "." + pass.name);
            EXPECT_EQ(mLog, expected);
        }
    }
}

// Counts its own Update, so the default FrameUpdate is seen to reach an override.
struct UpdateCounter : LogicComp {
    ZEL_TYPE(UpdateCounter, LogicComp)
    void Update() override { ++mUpdates; }
    int mUpdates = 0;
};

// Both passes run but the count is 1: the default FrameUpdate calls Update, and the default
// LateUpdate does not.
TEST_F(LogicSystemTest, DefaultFrameUpdateRunsTheOverriddenUpdate) {
    UpdateCounter comp;
    LogicSystem* logic = GetSingleton<LogicSystem>();
    logic->AddComp(&comp);
    logic->FrameUpdatePass();
    logic->LateUpdatePass();
    EXPECT_EQ(comp.mUpdates, 1);
}

struct State_Mark : Logic::State {
    ZEL_TYPE(State_Mark, Logic::State)
};

// ChangeState is called outside a pass, and the next frame pass makes the change: Run becomes the
// current state and Idle the previous one. The second machine gets the same request but has no
// owner, so it must stay in Idle.
TEST_F(LogicSystemTest, DefaultUpdateCarriesOutARequestBetweenFrames) {
    LogicComp comp;
    Logic::StateMachine& machine = comp.mBrain.emplace_back();
    machine.SetOwner(&comp);
    machine.AddState(new State_Mark(), "Idle");
    machine.AddState(new State_Mark(), "Run");
    machine.SetInitState("Idle");
    machine.Start();
    // The reference to the first machine is used again after this append, so the brain's container
    // must not move its machines when it grows.
    Logic::StateMachine& unowned = comp.mBrain.emplace_back();
    unowned.AddState(new State_Mark(), "Idle");
    unowned.AddState(new State_Mark(), "Run");
    unowned.SetInitState("Idle");
    unowned.Start();
    unowned.ChangeState("Run");

    LogicSystem* logic = GetSingleton<LogicSystem>();
    logic->AddComp(&comp);
    machine.ChangeState("Run");
    logic->FrameUpdatePass();
    // States are kept in the order they were added, so index 0 is Idle and index 1 is Run.
    EXPECT_EQ(machine.mCurrentState, machine.mStates[1]);
    EXPECT_EQ(machine.mPreviousState, machine.mStates[0]);
    EXPECT_EQ(unowned.mCurrentState, unowned.mStates[0]) << "a machine without owner is left untouched";
}

// Initialize follows the same rule as adding: the second call for A moves it behind B. The second
// Shutdown finds nothing to remove and leaves B in place.
TEST_F(LogicSystemTest, InitializeJoinsAndShutdownLeavesEvenWhenRepeated) {
    Probe* a = Make("A");
    Probe* b = Make("B");
    a->Initialize();
    b->Initialize();
    a->Initialize();
    EXPECT_EQ(Labels(), (std::vector<std::string>{"B", "A"}));
    a->Shutdown();
    a->Shutdown();
    EXPECT_EQ(Labels(), (std::vector<std::string>{"B"}));
}

} // namespace
} // namespace ZEL
