/*
 * Drives SkeletonAnimComp through its life: set up from JSON, stepped by FrameUpdate, reset, shut
 * down and written back. Make builds an owned GameObject around a component, Frames steps it by a
 * fixed quarter second, and Track0 looks at what plays. The tests then compare track times, bone
 * poses, listener events, printed lines and JSON. SkeletonTree supplies the data tree and the
 * manager. Components stay in mObjects until TearDown, so one test can use several side by side.
 */
#include "Engine/Animation/SkeletonAnimComp.h"
#include "Engine/Core/FRC.h"
#include "Engine/Core/Factory.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/TransformComp.h"
#include "Engine/Logic/LogicSystem.h"
#include "SkeletonTree.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ZEL {
namespace {

using TestKit::CountLines;
using TestKit::Printed;

// Hears the complete and end events, with the animation they were about.
class EventLog : public spine::AnimationStateListenerObject {
public:
    // The name is copied out of the entry at once, so the log can still be read after the entry or
    // its state is gone.
    void callback(spine::AnimationState*, spine::EventType type, spine::TrackEntry* entry, spine::Event*) override {
        if (type == spine::EventType_Complete || type == spine::EventType_End)
            mEvents.emplace_back(type, entry->getAnimation()->getName());
    }
    int Count(spine::EventType type) const {
        int count = 0;
        // Adds the comparison itself, 1 for a match and 0 otherwise.
        for (const auto& [t, name] : mEvents)
            count += t == type;
        return count;
    }
    std::vector<std::pair<spine::EventType, std::string>> mEvents;
};

class SkeletonAnimCompTest : public SkeletonTree {
protected:
    void SetUp() override {
        SkeletonTree::SetUp();
        // A skip inside the base SetUp returns only from that function, so it has to be checked
        // again here before going on.
        if (IsSkipped())
            return;
        // A quarter second is exact in binary, so track times compare exactly.
        GetSingleton<FRC>()->mFrameTime = 0.25;
    }
    void TearDown() override {
        // The objects go first, so that no component outlives what the base fixture takes down.
        mObjects.clear();
        SkeletonTree::TearDown();
    }

    // An initialised object with a transform and a skeleton read from the component JSON.
    SkeletonAnimComp* Make(const json& component, const std::string& name = "hero") {
        auto object = std::make_unique<GameObject>();
        object->mName = name;
        // The order matters: the renderable that the component sets up asserts without a
        // transform, and the JSON has to be read before Initialize acts on it.
        object->AddComp<TransformComp>();
        SkeletonAnimComp* comp = object->AddComp<SkeletonAnimComp>();
        comp->FromJson(component);
        object->Initialize();
        // Moving the pointer does not move the object, so the returned component stays valid until
        // TearDown clears the list.
        mObjects.push_back(std::move(object));
        return comp;
    }
    // Calls the component directly, without the engine's loop. At time scale 1, four frames make
    // one second of track time.
    static void Frames(SkeletonAnimComp* comp, int count) {
        for (int i = 0; i < count; ++i)
            comp->FrameUpdate();
    }
    // Null both when the component has no animation state and when track 0 is empty. Tests that
    // need to tell the two apart also check the skeleton or the state.
    static spine::TrackEntry* Track0(SkeletonAnimComp* comp) {
        return comp->animation_state ? comp->animation_state->getCurrent(0) : nullptr;
    }

    std::vector<std::unique_ptr<GameObject>> mObjects;
};

// Names no animation, so the component falls back to the first one in the skeleton data, here
// character_idle, played once.
const json kOnce = {{"my_spine", "mermaid.spine"}, {"const_anim", false}};
const json kRun = {{"my_spine", "mermaid.spine"}, {"const_anim", true}, {"my_anim", "character_run"}};

TEST_F(SkeletonAnimCompTest, WithoutConstantAnimationTheFirstPlaysOnceAndCompletesOnce) {
    SkeletonAnimComp* comp = Make(kOnce);
    ASSERT_NE(Track0(comp), nullptr);
    EXPECT_EQ(Track0(comp)->getAnimation()->getName(), "character_idle"); // 1.2 s
    EXPECT_FALSE(Track0(comp)->getLoop());
    EventLog log;
    comp->animation_state->setListener(&log);

    // Four frames reach 1.0 s, short of the 1.2 s length. The fifth reaches 1.25 s and completes
    // the animation.
    Frames(comp, 4);
    EXPECT_EQ(Track0(comp)->getTrackTime(), 1.0f);
    EXPECT_EQ(log.Count(spine::EventType_Complete), 0);
    Frames(comp, 1);
    EXPECT_EQ(log.Count(spine::EventType_Complete), 1);
    // Thirteen frames in all make 3.25 s. Track time runs on past the end, while animation time
    // stops at 1.2 s. The finished entry stays on the track, so there is no second complete event
    // and no end event.
    Frames(comp, 8);
    EXPECT_EQ(log.Count(spine::EventType_Complete), 1);
    EXPECT_EQ(log.Count(spine::EventType_End), 0);
    EXPECT_EQ(Track0(comp)->getTrackTime(), 3.25f);
    EXPECT_FLOAT_EQ(Track0(comp)->getAnimationTime(), 1.2f);
}

TEST_F(SkeletonAnimCompTest, ConstantAnimationLoopsAndCompletesEveryLoop) {
    SkeletonAnimComp* comp = Make(kRun);
    ASSERT_NE(Track0(comp), nullptr);
    EXPECT_EQ(Track0(comp)->getAnimation()->getName(), "character_run"); // 0.6 s
    EXPECT_TRUE(Track0(comp)->getLoop());
    EventLog log;
    comp->animation_state->setListener(&log);

    // Five frames make 1.25 s, which passes the 0.6 s length twice, at 0.6 and 1.2, and leaves
    // 0.05 s into the third loop. The comparison has a tolerance because 0.6 is not exact in
    // binary.
    Frames(comp, 5);
    EXPECT_EQ(Track0(comp)->getTrackTime(), 1.25f);
    EXPECT_NEAR(Track0(comp)->getAnimationTime(), 0.05f, 1e-5f);
    EXPECT_EQ(log.Count(spine::EventType_Complete), 2);
}

TEST_F(SkeletonAnimCompTest, UpdatePosesTheSkeletonAtTheTrackTime) {
    SkeletonAnimComp* comp = Make(kRun);
    Frames(comp, 3);
    // A second skeleton over the same data is posed by hand at 0.75 s, the time three frames
    // reach, and serves as the reference. Looping wraps that to 0.15 s into the 0.6 s run.
    spine::Skeleton expected(comp->skeleton->getData());
    comp->FindAnimation("character_run")->apply(expected, 0.75f, true);
    expected.updateWorldTransform();
    bool moved = false;
    for (size_t i = 0; i < expected.getBones().size(); ++i) {
        const spine::Bone& want = *expected.getBones()[i];
        const spine::Bone& got = *comp->skeleton->getBones()[i];
        SCOPED_TRACE(want.getData().mName);
        EXPECT_FLOAT_EQ(got.getRotation(), want.getRotation());
        EXPECT_FLOAT_EQ(got.getWorldX(), want.getWorldX());
        EXPECT_FLOAT_EQ(got.getWorldY(), want.getWorldY());
        EXPECT_FLOAT_EQ(got.getA(), want.getA());
        EXPECT_FLOAT_EQ(got.getC(), want.getC());
        // Guards against an empty success: if no bone left its setup rotation, two unposed
        // skeletons would match as well.
        moved = moved || want.getRotation() != want.getData().mRotation;
    }
    EXPECT_TRUE(moved) << "the run keys no bone at 0.75 s";
}

struct TimeScaleCase {
    float scale;
    float after; // track time after one frame from 0.5 s
};

// Each expected time is 0.5 + 0.25 * scale. For example, -0.5 steps back by 0.125 to 0.375. These
// values are exact in binary, so the test can compare with EXPECT_EQ.
const TimeScaleCase kTimeScales[] = {{1.0f, 0.75f}, {2.0f, 1.0f}, {0.5f, 0.625f}, {0.0f, 0.5f}, {-0.5f, 0.375f}};

TEST_F(SkeletonAnimCompTest, TimeScaleMultipliesTheFrameTime) {
    for (const TimeScaleCase& c : kTimeScales) {
        SCOPED_TRACE(c.scale);
        SkeletonAnimComp* comp = Make(kRun);
        comp->time_scale = c.scale;
        // Starting at 0.5 s leaves room for the negative scale to run backwards without going
        // below zero.
        Track0(comp)->setTrackTime(0.5f);
        Frames(comp, 1);
        EXPECT_EQ(Track0(comp)->getTrackTime(), c.after);
        // The component scales the frame time before passing it on. Spine's own two time scales
        // must stay at 1, or the factor would be applied more than once.
        EXPECT_EQ(Track0(comp)->getTimeScale(), 1.0f);
        EXPECT_EQ(comp->animation_state->getTimeScale(), 1.0f);
    }
}

TEST_F(SkeletonAnimCompTest, ZeroTimeScaleHoldsThePose) {
    SkeletonAnimComp* comp = Make(kRun);
    // One frame first, so that the pose held is one taken from the animation.
    Frames(comp, 1);
    comp->time_scale = 0.0f;
    std::vector<float> before;
    for (const spine::Bone* bone : comp->skeleton->getBones())
        before.push_back(bone->getWorldX() + bone->getWorldY() + bone->getA() + bone->getC());
    Frames(comp, 6);
    for (size_t i = 0; i < before.size(); ++i) {
        const spine::Bone* bone = comp->skeleton->getBones()[i];
        EXPECT_EQ(bone->getWorldX() + bone->getWorldY() + bone->getA() + bone->getC(), before[i]);
    }
}

TEST_F(SkeletonAnimCompTest, ResetAnimationStartsTheDefaultAnimationAfresh) {
    const std::pair<json, std::pair<const char*, bool>> cases[] = {
        {kOnce, {"character_idle", false}},
        {kRun, {"character_run", true}},
    };
    for (const auto& [component, expected] : cases) {
        SCOPED_TRACE(component.dump());
        SkeletonAnimComp* comp = Make(component);
        // Puts a different animation on the track, so that a reset which did nothing would show up
        // in the name.
        comp->animation_state->setAnimation(0, comp->FindAnimation("character_dash"), true);
        EventLog log;
        comp->animation_state->setListener(&log);
        Frames(comp, 3);
        // Without this the last loop could run over an empty log and prove nothing. Three frames
        // of the dash must have produced at least one event.
        ASSERT_FALSE(log.mEvents.empty());

        // Replaces the whole animation state, so pointers to the old state or its entries must not
        // be kept across the call. Track0 is asked anew below for that reason.
        comp->ResetAnimation();
        ASSERT_NE(Track0(comp), nullptr);
        EXPECT_EQ(Track0(comp)->getAnimation()->getName(), expected.first);
        EXPECT_EQ(Track0(comp)->getLoop(), expected.second);
        EXPECT_EQ(Track0(comp)->getTrackTime(), 0.0f);
        Frames(comp, 8);
        // The new animation state has no listener: the old one heard nothing of the new entry.
        for (const auto& [type, name] : log.mEvents)
            EXPECT_EQ(name, "character_dash");
    }
}

TEST_F(SkeletonAnimCompTest, FindAnimationMatchesWholeNamesOnly) {
    SkeletonAnimComp* comp = Make(kOnce);
    ASSERT_NE(comp->FindAnimation("character_run"), nullptr);
    EXPECT_EQ(comp->FindAnimation("character_run")->getName(), "character_run");
    // Near misses: one letter short, one too many, another case, empty, and a different word with
    // the same beginning.
    for (const char* name : {"character_ru", "character_run_", "Character_run", "", "character_loose"})
        EXPECT_EQ(comp->FindAnimation(name), nullptr) << name;
}

TEST_F(SkeletonAnimCompTest, SetDefaultSkinShowsTheDefaultSkin) {
    SkeletonAnimComp* comp = Make({{"my_spine", "candy.spine"}, {"const_anim", false}});
    // Moves away from the default skin first, so that the call under test has something to change.
    ASSERT_TRUE(comp->skeleton->setSkin("mint"));
    comp->SetDefaultSkin();
    ASSERT_NE(comp->skeleton->getSkin(), nullptr);
    EXPECT_EQ(comp->skeleton->getSkin()->getName(), "default");
}

struct AbsentCase {
    const char* what;
    const char* list;     // the resource the components name
    const char* printed;  // part of the one line that reports it
};

// The rows fail at different depths: no resource of that name, a list whose JSON cannot be parsed,
// and a list whose atlas is not there.
const AbsentCase kAbsent[] = {
    {"no such list", "nosuch.spine", "\"nosuch.spine\" is absent"},
    {"a list whose skeleton JSON is broken", "broken.spine", "ERROR! Loading skel data Json: "},
    {"a list whose atlas is missing", "noatlas.spine", "./data/Spine/noatlas/noatlas.atlas does not exist"},
};

TEST_F(SkeletonAnimCompTest, SkeletonThatIsAbsentIsReportedOnceAndTheComponentDoesNothing) {
    // An opening bracket alone is cut-off JSON. Each list pairs one bad file with a good one, so
    // that just one cause can be reported.
    std::ofstream("data/Spine/mermaid/broken.json") << "[";
    std::ofstream("data/Animations/broken.spine") << ".\\data\\Spine\\mermaid\\mermaid.atlas\n"
                                                  << ".\\data\\Spine\\mermaid\\broken.json\n";
    std::ofstream("data/Animations/noatlas.spine") << "./data/Spine/noatlas/noatlas.atlas\n"
                                                   << ".\\data\\Spine\\mermaid\\mermaid.json\n";
    // Makes the two lists just written known to the manager, and drops whatever that prints.
    Printed([&] { mManager->LoadFolder("./data/Animations/"); });
    for (const AbsentCase& c : kAbsent) {
        SCOPED_TRACE(c.what);
        const json component = {{"my_spine", c.list}, {"const_anim", true}, {"my_anim", "idle"}, {"time_scale", 1.0}};
        std::vector<SkeletonAnimComp*> comps;
        const std::string printed = Printed([&] {
            // Two components share the missing skeleton, and each goes on being used after the
            // failure. One line in total shows that the report is made once for the resource, not
            // per component or per frame.
            for (const char* name : {"first", "second"}) {
                SkeletonAnimComp* comp = Make(component, name);
                Frames(comp, 3);
                comp->ResetAnimation();
                comp->SetDefaultSkin();
                EXPECT_EQ(comp->FindAnimation("idle"), nullptr);
                comps.push_back(comp);
            }
        });
        EXPECT_EQ(CountLines(printed), 1) << printed;
        EXPECT_NE(printed.find(c.printed), std::string::npos) << printed;
        for (SkeletonAnimComp* comp : comps) {
            EXPECT_EQ(comp->skeleton, nullptr);
            EXPECT_EQ(comp->animation_state, nullptr);
            json written = json::object();
            comp->ToJson(written);
            // The settings survive without a skeleton, so saving a scene does not lose what the
            // component was told to play.
            EXPECT_EQ(written, component);
        }
    }
}

TEST_F(SkeletonAnimCompTest, MissingConstantAnimationIsReportedOnceAndLeavesTrackZeroEmpty) {
    const json component = {{"my_spine", "mermaid.spine"}, {"const_anim", true}, {"my_anim", "character_fly"},
                            {"time_scale", 1.0}};
    SkeletonAnimComp* comp = nullptr;
    const std::string printed = Printed([&] {
        comp = Make(component);
        // Looks for the missing animation a second time. The expected output is still a single
        // line, so the repeat must stay silent.
        comp->ResetAnimation();
        Frames(comp, 3);
    });
    EXPECT_EQ(printed, "SkeletonAnimComp of \"hero\": \"mermaid.spine\" has no animation \"character_fly\"; track 0 "
                       "stays empty.\n");
    // Unlike an absent skeleton, a missing animation leaves the skeleton in place, and just the
    // track is empty.
    ASSERT_NE(comp->skeleton, nullptr);
    EXPECT_EQ(Track0(comp), nullptr);
    // With nothing on track 0, the writer falls back to the configured name, "character_fly".
    json written = json::object();
    comp->ToJson(written);
    EXPECT_EQ(written, component);
}

struct JsonCase {
    json read;
    json written;
};

// The scale is held as a float, so 0.869 comes back as the double nearest to that float and not as
// the 0.869 read. The expected value is therefore widened from 0.869f, while 0.5 and 1.0 need no
// such care.
const JsonCase kJson[] = {
    {{{"my_spine", "mermaid.spine"}, {"const_anim", false}, {"time_scale", 1.0}},
     {{"my_spine", "mermaid.spine"}, {"const_anim", false}, {"time_scale", 1.0}}},
    {{{"my_spine", "hud_gauge.spine"}, {"const_anim", true}, {"my_anim", "animation"}, {"time_scale", 0.5}},
     {{"my_spine", "hud_gauge.spine"}, {"const_anim", true}, {"my_anim", "animation"}, {"time_scale", 0.5}}},
    {{{"my_spine", "SCENE 3 AND 4.spine"}, {"const_anim", false}, {"time_scale", 0.869}},
     {{"my_spine", "SCENE 3 AND 4.spine"}, {"const_anim", false}, {"time_scale", static_cast<double>(0.869f)}}},
    // Without "time_scale" the component keeps 1; "my_anim" is not read when "const_anim" is false.
    {{{"my_spine", "mermaid.spine"}, {"const_anim", false}, {"my_anim", "character_run"}},
     {{"my_spine", "mermaid.spine"}, {"const_anim", false}, {"time_scale", 1.0}}},
};

TEST_F(SkeletonAnimCompTest, JsonRoundTrip) {
    for (const JsonCase& c : kJson) {
        SCOPED_TRACE(c.read.dump());
        SkeletonAnimComp* comp = nullptr;
        EXPECT_EQ(Printed([&] { comp = Make(c.read); }), "");
        json written = json::object();
        comp->ToJson(written);
        EXPECT_EQ(written, c.written);
        // Reading the written form and writing it again must change nothing, even where the first
        // pass added "time_scale" or dropped "my_anim".
        SkeletonAnimComp* again = Make(written);
        json rewritten = json::object();
        again->ToJson(rewritten);
        EXPECT_EQ(rewritten, written);
    }
}

TEST_F(SkeletonAnimCompTest, WrittenAnimationIsTheOneTrackZeroPlays) {
    SkeletonAnimComp* comp = Make(kRun);
    // Plays something other than the configured animation. ToJson then writes what the track
    // plays, and my_anim itself keeps the configured name, so the two can differ.
    comp->animation_state->setAnimation(0, comp->FindAnimation("character_dash"), false);
    json written = json::object();
    comp->ToJson(written);
    EXPECT_EQ(written["my_anim"], "character_dash");
    EXPECT_EQ(comp->my_anim, "character_run");
}

TEST_F(SkeletonAnimCompTest, WithoutSpineDataNothingIsWritten) {
    auto object = std::make_unique<GameObject>();
    // The renderable that the component sets up asserts without a transform; what is under test is the writer.
    object->AddComp<TransformComp>();
    SkeletonAnimComp* comp = object->AddComp<SkeletonAnimComp>();
    // FromJson is never called, so the component is initialised and stepped with no spine resource
    // named.
    object->Initialize();
    Frames(comp, 2);
    // Starts as an empty object because a default json value is null, which would not equal the
    // empty object expected.
    json written = json::object();
    comp->ToJson(written);
    EXPECT_EQ(written, json::object());
}

TEST_F(SkeletonAnimCompTest, BadComponentJsonIsReportedByKey) {
    // "my_anim" is required only when "const_anim" is true, hence the row that sets it to true and
    // leaves the name out.
    const std::pair<json, const char*> cases[] = {
        {{{"const_anim", false}}, "key \"my_spine\" is missing"},
        {{{"my_spine", 3}, {"const_anim", false}}, "key \"my_spine\" is not a string"},
        {{{"my_spine", ""}, {"const_anim", false}}, "key \"my_spine\" is empty"},
        {{{"my_spine", "mermaid.spine"}}, "key \"const_anim\" is missing"},
        {{{"my_spine", "mermaid.spine"}, {"const_anim", true}}, "key \"my_anim\" is missing"},
        {{{"my_spine", "mermaid.spine"}, {"const_anim", false}, {"time_scale", "fast"}}, "key \"time_scale\" is not a number"},
    };
    for (const auto& [component, expected] : cases) {
        SCOPED_TRACE(component.dump());
        const std::string printed = Printed([&] { Make(component); });
        // Searches for the message instead of counting lines, as Make goes on to initialise the
        // object after the bad JSON and may print more.
        EXPECT_NE(printed.find(std::string("SkeletonAnimComp: ") + expected), std::string::npos) << printed;
    }
}

// A listener that resets or shuts down the component from inside the state's update, as the
// intro does when a scene's animation completes.
class CompleteHandler : public spine::AnimationStateListenerObject {
public:
    CompleteHandler(SkeletonAnimComp* comp, bool shutDown) : mComp(comp), mShutDown(shutDown) {}
    // Runs while the animation state is still inside its own update. Both calls below take that
    // state away from the component, so FrameUpdate has to cope with a different state, or none,
    // when the update returns.
    void callback(spine::AnimationState*, spine::EventType type, spine::TrackEntry*, spine::Event*) override {
        if (type != spine::EventType_Complete)
            return;
        ++mCompletes;
        if (mShutDown)
            mComp->Shutdown();
        else
            mComp->ResetAnimation();
    }
    SkeletonAnimComp* mComp;
    bool mShutDown;
    int mCompletes = 0;
};

TEST_F(SkeletonAnimCompTest, ListenerMayResetOrShutDownTheComponentDuringItsUpdate) {
    for (bool shutDown : {false, true}) {
        SCOPED_TRACE(shutDown ? "shut down" : "reset");
        SkeletonAnimComp* comp = Make(kOnce);
        CompleteHandler handler(comp, shutDown);
        comp->animation_state->setListener(&handler);
        // The fifth frame passes 1.2 s and triggers the handler. Later frames cannot trigger it
        // again: a reset gives a new state without a listener, and a shutdown leaves no state.
        Frames(comp, 5);
        EXPECT_EQ(handler.mCompletes, 1);
        if (shutDown) {
            EXPECT_EQ(comp->animation_state, nullptr);
        } else {
            ASSERT_NE(Track0(comp), nullptr);
            // The new entry is still at zero, so the frame that caused the reset does not also
            // advance it.
            EXPECT_EQ(Track0(comp)->getTrackTime(), 0.0f);
        }
        // Steps on after the event, to show that the component still takes updates in both
        // conditions.
        Frames(comp, 2);
    }
}

class RegistrationTest : public testing::Test {
protected:
    // Needs no data tree, just the singletons created by the test removed, so that registrations
    // do not carry over to the next one.
    void TearDown() override { DeleteSingletons(); }
};

TEST_F(RegistrationTest, StartUpRegistrationMakesSkeletonAnimCompByName) {
    GetSingleton<LogicSystem>()->Initialize();
    // The factory is asked by name alone, so this works only once LogicSystem's Initialize has
    // registered the type. The result belongs to the caller.
    std::unique_ptr<IBase> made(GetSingleton<Factory>()->Create("SkeletonAnimComp"));
    ASSERT_NE(dynamic_cast<SkeletonAnimComp*>(made.get()), nullptr);
    EXPECT_EQ(made->GetType()->mParent->mName, "LogicComp");
}

} // namespace
} // namespace ZEL
