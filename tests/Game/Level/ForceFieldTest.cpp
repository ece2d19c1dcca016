// Water currents: the push on the players inside, the rising and falling cycle with and without
// the max/min set-up, the looks that follow it, the built-in machine, the file keys, and a current
// without its parts.
#include "Game/GameKit.h"
#include "Game/Level/ForceField.h"
#include "Game/Player/PlayerStates.h"
#include "HazardTestKit.h"

#include <cmath>

namespace ZEL {
namespace {

using namespace HazardTestKit;
using TestKit::CountLines;
using TestKit::Printed;

// The fading value is the speed of the height in units a second; the two times are the waits at
// the top and at the bottom. Max and min are switched off here, and tests that need them add the
// keys themselves.
json CurrentJson(bool constant, float fading = 1.0f, float up = 5.0f, float down = 5.0f, float push = 1.0f) {
    return {{"PushForce", push}, {"Constant_Force", constant}, {"WithMaxMin", false}, {"Direction", 0},
            {"FadingOffset", fading}, {"UpTime", up}, {"DownTime", down}};
}

// Most tests drive a current by FrameUpdate or Touch instead of whole frames of the level, so the
// cycle and the pushes can be checked without other systems moving anything.
class ForceFieldTest : public HazardTest {
protected:
    // A current at the origin turned by rotation, with a box of that size and, if asked, the water
    // current's skeleton; started.
    ForceField* MakeCurrent(const json& keys, ZEVec2 box = ZEVec2(1, 4), float rotation = 0.0f, bool skeleton = false,
                            bool transform = true, bool collider = true) {
        GameObject* object = GetSingleton<Factory>()->Create<GameObject>();
        object->mName = "Current";
        Main()->AddChild(object, false);
        // The parts are optional so that a current can also be started without its transform or
        // its box.
        if (transform)
            object->AddComp<TransformComp>()->mLocal.mRotation = rotation;
        if (collider) {
            auto* zone = object->AddComp<ZELBoxCollider2D>();
            zone->mSize = box;
            zone->mIsStatic = true;
            // A ghost box lets players be inside the current instead of being pushed out of it.
            zone->mIsGhost = true;
        }
        if (skeleton)
            AddSkeleton(object, "watercurrent.spine");
        auto* current = object->AddComp<ForceField>();
        // Read before the start, so that the current starts with the test's values and not with
        // the defaults.
        current->FromJson(keys);
        Begin(object);
        return current;
    }

    // An object with a Player and a body of that inverse mass; not started, so nothing else moves it.
    GameObject* Swimmer(float inverseMass = 50.0f) {
        GameObject* object = AddObject(Main(), "player1", ZEVec3(0, 0, 0), ZEVec2(1, 1));
        object->mTag = "Player";
        object->AddComp<rigidbody>()->mInvMass = inverseMass;
        object->AddComp<Player>();
        return object;
    }

    // Reads the size the current itself changes, so the current must have a box.
    static float Height(const ForceField* current) { return current->mBoxSize->Get().y; }
    static float TrackTime(const ForceField* current) {
        spine::TrackEntry* track = current->mSkeletonAnim->animation_state->getCurrent(0);
        // Without a track the result is far outside the 0 to 1 the tests expect, so a comparison
        // fails instead of a null pointer being followed.
        return track ? track->getTrackTime() : -100.0f;
    }
};

// A contact adds force * 0.016 * inverse mass to the velocity, along the current's own up. With
// force 1 and inverse mass 50 that is 0.8 a contact, so the two touches of an unturned current
// give 1.6 upwards.
TEST_F(ForceFieldTest, EachContactOfAPlayerPushesItAlongTheCurrentsUp) {
    struct PushCase {
        float rotation;
        float force;
    };
    const PushCase cases[] = {{0, 1}, {0, 2.5f}, {kPi / 2, 1}, {kPi, 3}, {0.3f, 1.5f}};
    for (const PushCase& c : cases) {
        SCOPED_TRACE(c.rotation);
        ForceField* current = MakeCurrent(CurrentJson(true, 1, 5, 5, c.force), ZEVec2(1, 4), c.rotation);
        GameObject* swimmer = Swimmer(50.0f);
        Touch(current->mOwner, swimmer);
        Touch(current->mOwner, swimmer);
        const ZEVec2 v = swimmer->GetComp<rigidbody>()->mVelocity;
        // Rotation zero pushes straight up, so the direction of the push is the rotation plus a
        // quarter turn. A current turned by kPi / 2 pushes to the left.
        const float angle = c.rotation + kPi / 2;
        EXPECT_NEAR(v.x, 2 * std::cos(angle) * c.force * 0.016f * 50, 1e-4) << "one kick a contact";
        EXPECT_NEAR(v.y, 2 * std::sin(angle) * c.force * 0.016f * 50, 1e-4);
        Main()->DestroyObject(swimmer);
        Main()->DestroyObject(current->mOwner);
    }
    // Only an object with a Player is pushed; the tag does not matter.
    ForceField* current = MakeCurrent(CurrentJson(true));
    GameObject* crate = AddObject(Main(), "crate", ZEVec3(0, 0, 0), ZEVec2(1, 1));
    // This crate has the tag and a body but no Player component, which is the part that decides.
    // The touch by nothing after it must simply be ignored.
    crate->mTag = "Player";
    crate->AddComp<rigidbody>()->mInvMass = 1;
    Touch(current->mOwner, crate);
    Touch(current->mOwner, nullptr);
    EXPECT_EQ(crate->GetComp<rigidbody>()->mVelocity.y, 0.0f);
}

TEST_F(ForceFieldTest, AConstantCurrentKeepsItsBoxAndItsLook) {
    // With waits of 0.1 s and a speed of 2, the ten seconds below would hold several cycles if the
    // constant flag did not stop them.
    ForceField* current = MakeCurrent(CurrentJson(true, 2, 0.1f, 0.1f), ZEVec2(1, 4), 0, true);
    for (int f = 0; f < 600; ++f)
        current->FrameUpdate();
    EXPECT_EQ(Height(current), 4.0f);
    EXPECT_EQ(CurrentState(current), "StayingUp");
    EXPECT_EQ(TrackZeroName(current->mSkeletonAnim), "spine_animations_watercurrent_stayingup");
}

// One cycle takes 59 + 120 + 60 + 120 frames, about 359. The 400 frames of the loop therefore
// reach the second wait at the top, which the checks on the fifth phase and the last state need.
TEST_F(ForceFieldTest, ACurrentWaitsShrinksWaitsAndGrowsBackToItsStartingBox) {
    // Height 4, 2 units a second, a second at the top and at the bottom, 60 frames a second.
    ForceField* current = MakeCurrent(CurrentJson(false, 2, 1, 1), ZEVec2(1.5f, 4), 0, true);
    ZELBoxCollider2D* box = current->mBoxCollider;
    struct Phase {
        std::string kind;
        int frames = 0;
    };
    std::vector<Phase> phases;
    std::vector<std::string> states;
    float lowestOffset = 0.0f;
    for (int f = 0; f < 400; ++f) {
        // A frame that moves the box moves its centre too, the way the box goes.
        const float before = box->mOffset.Get().y;
        current->FrameUpdate();
        const float h = Height(current);
        const float moved = box->mOffset.Get().y - before;
        // The sign of the centre's movement tells shrinking from growing. A frame without movement
        // is a wait, and the height decides which one.
        const std::string kind = moved < 0 ? "shrink" : moved > 0 ? "grow" : h >= 4.0f ? "top" : "bottom";
        // Frames of the same kind in a row are gathered into one phase, so the order and the
        // length of the phases can be checked separately.
        if (phases.empty() || phases.back().kind != kind)
            phases.push_back({kind, 0});
        ++phases.back().frames;
        if (states.empty() || states.back() != CurrentState(current))
            states.push_back(CurrentState(current));
        lowestOffset = std::min(lowestOffset, box->mOffset.Get().y);
        EXPECT_EQ(current->mBoxSize->Get().x, 1.5f) << "the width stays";
        // The share is taken from the full height of 4: at height 1 the look should stand at 1 -
        // 1/4 = 0.75. The tolerance of 0.02 covers a look one frame behind, since a frame changes
        // the share by about 0.008.
        if (CurrentState(current) == "Down" && current->mMoving) {
            EXPECT_NEAR(TrackTime(current), 1.0f - h / 4.0f, 0.02f) << "the look follows the height";
        }
    }
    // The checks below index up to the fifth phase, so a shorter list has to end the test here.
    ASSERT_GE(phases.size(), 5u);
    EXPECT_EQ(phases[0].kind, "top");
    EXPECT_EQ(phases[0].frames, 59) << "the shrinking starts in the frame that reaches a second";
    EXPECT_EQ(phases[1].kind, "shrink");
    // Four units at 2 a second take two seconds, or 120 frames. One frame either way is left for
    // the rounding of the summed steps.
    EXPECT_NEAR(phases[1].frames, 120, 1);
    EXPECT_EQ(phases[2].kind, "bottom");
    EXPECT_EQ(phases[2].frames, 60);
    EXPECT_EQ(phases[3].kind, "grow");
    EXPECT_NEAR(phases[3].frames, 120, 1);
    EXPECT_EQ(phases[4].kind, "top");
    // The centre moves half as far as the top, towards the base, which stays.
    const float step = 2.0f / 60.0f;
    EXPECT_NEAR(lowestOffset, -0.5f * step * static_cast<float>(phases[1].frames), 1e-3);
    EXPECT_NEAR(lowestOffset, -2.0f, 0.5f * step + 1e-3);
    // Back on top: the box is exactly the starting one again, the centre back where it was.
    EXPECT_EQ(Height(current), 4.0f);
    // The height is set back to its exact start, but the centre returns by the steps it took. If
    // growing took one frame more or less than shrinking, the centre ends half a step off, about
    // 0.017.
    EXPECT_NEAR(box->mOffset.Get().y, 0.5f * step * static_cast<float>(phases[3].frames - phases[1].frames), 1e-3);
    EXPECT_NEAR(box->mOffset.Get().x, 0.0f, 1e-6);
    // The looks follow the flags, one frame late, round the cycle.
    EXPECT_EQ(states, (std::vector<std::string>{"StayingUp", "Down", "Idle", "Up", "StayingUp"}));
}

// With max and min, the starting height of 4 and MaxScale 6 give a full height of 5, and MinScale
// -3 gives a lower limit of 4 - 3 = 1. The current then moves between those two heights instead of
// between 4 and nothing.
TEST_F(ForceFieldTest, WithMaxAndMinTheBoxStartsAtHalfwayAndShrinksToTheStartPlusMin) {
    json keys = CurrentJson(false, 4, 0.5f, 0.5f);
    keys["WithMaxMin"] = true;
    keys["MaxScale"] = 6;
    keys["MinScale"] = -3;
    ForceField* current = MakeCurrent(keys, ZEVec2(1, 4));
    current->FrameUpdate();
    EXPECT_EQ(Height(current), 5.0f) << "(4 + 6) / 2";
    // The full size has to follow the new height, because growing ends there and the look's share
    // is measured against it.
    EXPECT_EQ(current->mFullSize.y, 5.0f);
    // Both start beyond the range of the box, so the first frame replaces them.
    float lowest = 10.0f, highest = 0.0f;
    for (int f = 0; f < 400; ++f) {
        current->FrameUpdate();
        lowest = std::min(lowest, Height(current));
        highest = std::max(highest, Height(current));
    }
    EXPECT_LT(lowest, 1.0f) << "below 4 + (-3)";
    // Shrinking stops in the first frame that is below the limit. At 4 units a second a frame
    // takes about 0.067, so the lowest height lies between roughly 0.933 and 1.
    EXPECT_GT(lowest, 1.0f - 4.0f / 60.0f - 1e-4f) << "by less than one frame's change";
    EXPECT_EQ(highest, 5.0f);
}

// The two currents have no speed but differ in where the limit lies. The first is above it and can
// never reach it. The second is below it from the start, so its phases end without any change of
// height.
TEST_F(ForceFieldTest, WithoutSpeedTheBoxStaysAndBelowTheLimitTheScaleIsRewritten) {
    // Above its limit the current stays moving for ever.
    ForceField* moving = MakeCurrent(CurrentJson(false, 0, 0.1f, 0.1f));
    // A second of frames, ten times the wait of 0.1 s, so the moving phase has certainly begun.
    for (int f = 0; f < 60; ++f)
        moving->FrameUpdate();
    EXPECT_TRUE(moving->mMoving);
    EXPECT_EQ(Height(moving), 4.0f);

    // Below it, every moving phase ends at once and turns the x scale into both.
    json keys = CurrentJson(false, 0, 0.1f, 0.1f);
    keys["WithMaxMin"] = true;
    // The full height is (4 + 4) / 2 = 4 and the limit is 4 + 1 = 5, so the box counts as shrunk
    // before it has moved at all.
    keys["MaxScale"] = 4;
    keys["MinScale"] = 1;
    ForceField* stopped = MakeCurrent(keys);
    // Different values on the two axes show which one is kept: x stays 2, and y goes from 3 to 2.
    stopped->mTransform->mLocal.mScale = ZEVec2(2, 3);
    for (int f = 0; f < 60; ++f)
        stopped->FrameUpdate();
    EXPECT_EQ(Height(stopped), 4.0f);
    EXPECT_EQ(stopped->mTransform->mLocal.mScale.x, 2.0f);
    EXPECT_EQ(stopped->mTransform->mLocal.mScale.y, 2.0f);
}

TEST_F(ForceFieldTest, TheMovingLooksShareTheHeightOfTheFullSizeAndAFullSizeOfNothingGivesNoShare) {
    // Waits of 100 s keep the cycle's own timing out of the way, so that the test can set the flag
    // and the height itself.
    ForceField* current = MakeCurrent(CurrentJson(false, 2, 100, 100), ZEVec2(1, 4), 0, true);
    Logic::StateMachine& machine = current->mBrain.front();
    current->mMoving = true;
    machine.ChangeState("Down");
    // A whole frame carries out the requested change of state; the steps after it update the
    // machine alone.
    current->FrameUpdate();
    ASSERT_EQ(CurrentState(current), "Down");
    *current->mBoxSize = ZEVec2(current->mBoxSize->Get().x, 4.0f);
    // Set again after the whole frame, so that the machine sees a moving current and stays in
    // "Down".
    current->mMoving = true;
    machine.Update();
    EXPECT_FLOAT_EQ(TrackTime(current), 0.0f) << "1 less the whole 1 s animation at full height";
    *current->mBoxSize = ZEVec2(current->mBoxSize->Get().x, 1.0f);
    // Updating only the machine leaves the height as written. One unit of a full four gives 1 -
    // 0.25 = 0.75.
    machine.Update();
    EXPECT_FLOAT_EQ(TrackTime(current), 0.75f);

    // A full height of zero would make the share a division by zero. HeightShare answers 0
    // instead, so the look goes to 1 - 0 = 1 and the track time stays a finite number.
    current->mFullSize.y = 0.0f;
    EXPECT_EQ(current->HeightShare(), 0.0f);
    machine.Update();
    EXPECT_TRUE(std::isfinite(TrackTime(current)));
    EXPECT_EQ(TrackTime(current), 1.0f);
}

// Initialize builds the states when the machine does not hold four of them. The test therefore
// runs it on an empty machine, on a full one and on one with a state missing.
TEST_F(ForceFieldTest, ItBuildsItsFourStatesOnceAndStartsStayingUp) {
    ForceField current;
    ASSERT_EQ(current.mBrain.size(), 1u);
    // The machine must point back to its current from construction on, before any state is built.
    EXPECT_EQ(current.mBrain.front().mOwner, &current);
    current.Initialize();
    Logic::StateMachine& machine = current.mBrain.front();
    std::vector<std::pair<std::string, std::string>> states;
    for (Logic::State* state : machine.mStates)
        states.push_back({state->GetType()->mName, state->mName});
    EXPECT_EQ(states, (std::vector<std::pair<std::string, std::string>>{{"State_Idle", "Idle"},
                                                                         {"State_StayingUp", "StayingUp"},
                                                                         {"State_GoingUp", "Up"},
                                                                         {"State_GoingDown", "Down"}}));
    ASSERT_NE(machine.mInitState, nullptr);
    EXPECT_EQ(machine.mInitState->mName, "StayingUp");
    // Types are compared by their record's address, so both idle states must share a single
    // record.
    EXPECT_EQ(machine.mStates[0]->GetType(), Player::State_Idle().GetType()) << "one record for both idles";
    EXPECT_EQ(GetSingleton<Factory>()->Create("State_StayingUp"), nullptr) << "built in code, not filed";

    // A copy of the pointers, to show that a second Initialize leaves the very same states in
    // place. Once the machine is rebuilt they must no longer be followed.
    const std::vector<Logic::State*> first = machine.mStates;
    current.Initialize();
    EXPECT_EQ(machine.mStates, first) << "four states already: kept";
    // The state is deleted before its pointer is dropped, since the machine can no longer free
    // what it does not list.
    delete machine.mStates.back();
    machine.mStates.pop_back();
    current.Initialize();
    EXPECT_EQ(machine.mStates.size(), 4u) << "three: built again";
    // Taken out of the system before the local current goes out of scope.
    current.RemoveFromSystem();
}

// Four keys are always looked for, so leaving them out costs four lines. The waits are looked for
// only when present, and the scales only when WithMaxMin is on. A value that is refused leaves the
// default: direction 0, scale 10, time 5.
TEST_F(ForceFieldTest, KeysAreReadAsTheirRulesSayAndMistypesAreSaid) {
    struct KeysCase {
        const char* label;
        json keys;
        // Complaints expected. With WithMaxMin on and only MaxScale given, the missing MinScale
        // accounts for the single line.
        int lines;
        int32_t direction;
        float maxScale;
        float upTime;
    };
    const KeysCase cases[] = {
        {"nothing: the four always-read keys are said", json::object(), 4, 0, 10.0f, 5.0f},
        {"a fractional direction is cut", {{"PushForce", 1}, {"Constant_Force", true}, {"WithMaxMin", false}, {"Direction", 2.7}},
         0, 2, 10.0f, 5.0f},
        {"a direction that is no number", {{"PushForce", 1}, {"Constant_Force", true}, {"WithMaxMin", false}, {"Direction", "up"}},
         1, 0, 10.0f, 5.0f},
        {"the scales are read only with WithMaxMin",
         {{"PushForce", 1}, {"Constant_Force", true}, {"WithMaxMin", false}, {"Direction", 0}, {"MaxScale", 3}}, 0, 0, 10.0f,
         5.0f},
        {"with it, both", {{"PushForce", 1}, {"Constant_Force", true}, {"WithMaxMin", true}, {"Direction", 0}, {"MaxScale", 3}},
         1, 0, 3.0f, 5.0f},
        {"times only when present, said when mistyped",
         {{"PushForce", 1}, {"Constant_Force", true}, {"WithMaxMin", false}, {"Direction", 0}, {"UpTime", "long"},
          {"DownTime", 2}},
         1, 0, 10.0f, 5.0f},
    };
    for (const KeysCase& c : cases) {
        // A new current for each case, so that the defaults show through wherever a key was
        // refused or left unread.
        ForceField current;
        const std::string printed = Printed([&] { current.FromJson(c.keys); });
        EXPECT_EQ(CountLines(printed), c.lines) << c.label << "\n" << printed;
        EXPECT_EQ(current.mDirection, c.direction) << c.label;
        EXPECT_EQ(current.mMaxScale, c.maxScale) << c.label;
        EXPECT_EQ(current.mUpTime, c.upTime) << c.label;
    }
    ForceField current;
    json written;
    current.ToJson(written);
    // Writing follows the same rule as reading: the scales go into the file only while WithMaxMin
    // is on.
    EXPECT_FALSE(written.contains("MaxScale"));
    current.mWithMaxMin = true;
    current.ToJson(written);
    EXPECT_EQ(written["MaxScale"], 10.0);
    EXPECT_EQ(written["MinScale"], -10.0);
    EXPECT_EQ(written["FadingOffset"], 1.0);
}

// A missing part is reported once and the rest carries on. Without a transform there is no
// rotation to turn the push by, so it goes straight up.
TEST_F(ForceFieldTest, ACurrentWithoutTransformOrBoxSaysSoAndStillPushes) {
    std::string printed;
    ForceField* bare = nullptr;
    printed = Printed([&] { bare = MakeCurrent(CurrentJson(false, 2, 0.1f, 0.1f), ZEVec2(1, 4), 0, false, false, true); });
    EXPECT_EQ(CountLines(printed), 1) << printed;
    EXPECT_NE(printed.find("no TransformComp"), std::string::npos);
    // With inverse mass 1 and force 1, a single contact gives exactly the 0.016 that is checked
    // below.
    GameObject* swimmer = Swimmer(1.0f);
    Touch(bare->mOwner, swimmer);
    EXPECT_NEAR(swimmer->GetComp<rigidbody>()->mVelocity.y, 0.016f, 1e-6) << "the default push";

    ForceField* boxless = nullptr;
    // The frames run inside the capture as well, so one line in all means the missing box is
    // reported once and not again each frame. Waits of 0.1 s let the 120 frames get past the first
    // wait.
    printed = Printed([&] {
        boxless = MakeCurrent(CurrentJson(false, 2, 0.1f, 0.1f), ZEVec2(1, 4), 0, true, true, false);
        for (int f = 0; f < 120; ++f)
            boxless->FrameUpdate();
    });
    EXPECT_EQ(CountLines(printed), 1) << printed;
    EXPECT_NE(printed.find("no ZELBoxCollider2D"), std::string::npos);
    // Both questions about the height need an answer without a box: a share of nothing, and a
    // limit not reached.
    EXPECT_EQ(boxless->HeightShare(), 0.0f);
    EXPECT_FALSE(boxless->HasShrunkBelowLimit());
}

} // namespace
} // namespace ZEL
