// The pressing machine: how long each state lasts, what stops its fall, whom it crushes, how loud
// its landing is, how it rises, how it shakes, and what it does without its parts.
#include "Engine/Audio/Emitter.h"
#include "Game/Level/PressingMachine.h"
#include "HazardTestKit.h"
#include "Platform/Audio/Channel.h"

namespace ZEL {
namespace {

using namespace HazardTestKit;
using TestKit::CountLines;
using TestKit::Printed;

// Takes a press through its cycle of waiting, shaking, falling, lying on the ground and rising,
// and checks the state name, position, body and sound on the way. PressJson supplies the settings
// together with the state machine, and MakePress builds the object from them, with parts that can
// be left out. Most tests call the press's FrameUpdate directly and fake contacts with Touch, so
// no physics moves anything. To start from a given state they ask for it with ChangeState and run
// one update to enter it. Only the real fall steps the whole scene.
json PressJson(float up, float down, float anticipation, float returnVelocity = 1.0f, float vibration = 1.0f) {
    return {{"Wait time", {{"Up", up}, {"Down", down}}},
            {"Return velocity", returnVelocity},
            {"Anticipation", anticipation},
            {"Vibration", vibration},
            {"Brain", OneMachine({{"State_Press_Idle", "Idle"},
                                  {"State_Press_Anticipation", "Anticipation"},
                                  {"State_Press_Falling", "Falling"},
                                  {"State_Press_OnTheGound", "On the ground"},
                                  {"State_Press_GoingUp", "Going up"}})}};
}

// Presses made here belong to the main space, so a test that makes several destroys each one
// before the next.
class PressTest : public HazardTest {
protected:
    // A press hanging at (x, y) with its body, transform and box; started.
    PressingMachine* MakePress(const json& keys, ZEVec2 at = ZEVec2(0, 5), bool body = true, bool transform = true,
                               bool box = true) {
        // The object is put together part by part, so that a test can leave out the transform, the
        // body or the box.
        GameObject* object = GetSingleton<Factory>()->Create<GameObject>();
        object->mName = "Press";
        Main()->AddChild(object, false);
        if (transform) {
            auto* placed = object->AddComp<TransformComp>();
            placed->mLocal.mPosition = ZEVec3(at, 0);
        }
        if (body) {
            rigidbody* falling = object->AddComp<rigidbody>();
            falling->mInvMass = 50.0f;
            falling->mGravity = ZEVec2(0, -1);
        }
        if (box) {
            auto* collider = object->AddComp<ZELBoxCollider2D>();
            collider->mSize = ZEVec2(1, 1);
            // Listed as dynamic from the start: the press's own flag changes do not move it
            // between the collision system's lists.
            collider->mIsStatic = false;
        }
        // The press comes after its parts and reads its settings before Begin, so everything it
        // looks for at the start is already in place.
        auto* press = object->AddComp<PressingMachine>();
        press->FromJson(keys);
        Begin(object);
        return press;
    }

    // The result points into the press's own list of sounds, so it must not be used once the press
    // is destroyed. It is null when the landing sound is not listed.
    static const Audio* LandingSound(const PressingMachine* press) {
        for (const Audio& audio : press->mEmitter->mAudios)
            if (SoundNameOf(audio) == "Pressing_Machine_Short")
                return &audio;
        return nullptr;
    }
    // Without a channel the result stays at -1, so a landing that never played cannot be mistaken
    // for one played at volume 0.
    static float ChannelVolume(const Audio& audio) {
        float volume = -1.0f;
        if (audio.mChannel)
            audio.mChannel->getVolume(&volume);
        return volume;
    }
};

TEST_F(PressTest, EachStateLastsItsTimeAndTheFallEndsOnTheFloor) {
    // A quarter second sums exactly: each wait ends on the first frame beyond it.
    SetFrameTime(0.25);
    // A wait ends once its sum is greater than the setting: eight frames make 2.0, which is not
    // beyond 2.0, and the ninth makes 2.25 and changes the state. Reading after the update
    // therefore shows Idle eight times. Later states also count the frame that entered them: for
    // 0.5 that is the entry, 0.25 and 0.5, so three.
    PressingMachine* press = MakePress(PressJson(2.0f, 1.0f, 0.5f));
    EXPECT_FALSE(press->mBody->mEnabled) << "the body is off until the fall";
    EXPECT_FALSE(press->mCollider->mIsStatic);
    GameObject* floor = AddObject(Main(), "Floor", ZEVec3(0, 0, 0), ZEVec2(1, 1));
    std::vector<std::pair<std::string, int>> spans;
    for (int f = 0; f < 40; ++f) {
        // The floor is touched before the update, so that this same update sees the landing.
        // Reading spans.back() is valid here because Idle was recorded long before the fall.
        if (CurrentState(press) == "Falling" && spans.back().second == 3)
            Touch(press->mOwner, floor);
        press->FrameUpdate();
        const std::string state = CurrentState(press);
        // Frames in a row with the same state share one entry, so a state entered again later
        // would get an entry of its own.
        if (spans.empty() || spans.back().first != state)
            spans.push_back({state, 0});
        ++spans.back().second;
    }
    // Frames seen in each state: 2.25 s idle, 0.75 s shaking, the fall until the floor (touched after
    // its third frame, left at the next step), 1.25 s on the ground, then the rise.
    ASSERT_GE(spans.size(), 5u);
    EXPECT_EQ(spans[0], (std::pair<std::string, int>{"Idle", 8}));
    EXPECT_EQ(spans[1], (std::pair<std::string, int>{"Anticipation", 3}));
    EXPECT_EQ(spans[2], (std::pair<std::string, int>{"Falling", 3}));
    EXPECT_EQ(spans[3], (std::pair<std::string, int>{"On the ground", 5}));
    EXPECT_EQ(spans[4].first, "Going up");
}

TEST_F(PressTest, ItStopsOnFloorNamesOnlyAndCrushesPlayersOnTheWay) {
    struct OtherCase {
        const char* name;
        const char* tag;
        bool stops;
        bool crushed;
    };
    // The name decides the stop, by containing "Floor", "floor" or "Collider" with exact case:
    // "subfloors" stops the press, "FLOOR" and "collider" do not, even with a "Floor" tag. The
    // "Player" tag decides the crushing and comes before the name, so "FloorPlayer" is crushed and
    // does not stop the fall.
    const OtherCase cases[] = {
        {"Floor", "", true, false},        {"floor", "", true, false},       {"Big Floor 2", "", true, false},
        {"subfloors", "", true, false},    {"Collider", "", true, false},    {"TileCollider7", "", true, false},
        {"FLOOR", "Floor", false, false},  {"collider", "", false, false},   {"Wall", "Floor", false, false},
        {"player1", "Player", false, true}, {"FloorPlayer", "Player", false, true},
    };
    for (const OtherCase& c : cases) {
        SCOPED_TRACE(c.name);
        PressingMachine* press = MakePress(PressJson(0, 1, 0));
        press->mBrain.front().ChangeState("Falling");
        press->FrameUpdate();
        ASSERT_EQ(CurrentState(press), "Falling");
        GameObject* other = AddObject(Main(), c.name, ZEVec3(0, 0, 0), ZEVec2(1, 1));
        other->mTag = c.tag;
        Recorder<spikesTouched> crushed;
        // A crush reaches the player as a spikesTouched message, so that is what is counted.
        crushed.Listen(other);
        Touch(press->mOwner, other);
        // The second contact comes before any update. For a player it sends a second message, and
        // for a floor it changes nothing more.
        Touch(press->mOwner, other);
        press->FrameUpdate();
        EXPECT_EQ(CurrentState(press), c.stops ? "On the ground" : "Falling");
        EXPECT_EQ(crushed.mSeen.size(), c.crushed ? 2u : 0u) << "one a contact frame";
        // On the ground it crushes nobody.
        press->mBrain.front().ChangeState("On the ground");
        // Cases that did not stop the fall are put on the ground by force. The count must then
        // stay at 2 after one more contact.
        press->FrameUpdate();
        Touch(press->mOwner, other);
        EXPECT_EQ(crushed.mSeen.size(), c.crushed ? 2u : 0u);
        Main()->DestroyObject(other);
        Main()->DestroyObject(press->mOwner);
    }
}

TEST_F(PressTest, ARealFallLandsOnTheFloorAndCrushesThePlayerUnderIt) {
    AddFloor(0.0f);
    // Under the press's edge, so the press slides past it to the floor.
    GameObject* player = MakePlayer("player1", PlayerJson(0, 0), ZEVec2(1.3f, 0));
    Begin(player);
    Recorder<spikesTouched> crushed;
    crushed.Listen(player);
    // Short waits of 0.1 start the fall early, and 5 seconds on the ground keep the press there
    // long enough to be seen.
    PressingMachine* press = MakePress(PressJson(0.1f, 5.0f, 0.1f), ZEVec2(0, 4));
    // The wider box reaches over the player at x = 1.3, which the default box size would not be
    // sure to do.
    press->mCollider->mSize = ZEVec2(2, 1);
    // The limit of 180 frames makes a press that never lands fail the check below instead of
    // hanging the test.
    for (int f = 0; f < 180 && CurrentState(press) != "On the ground"; ++f) {
        Step();
    }
    EXPECT_EQ(CurrentState(press), "On the ground");
    EXPECT_FALSE(crushed.mSeen.empty());
    // Once landed, the press no longer moves as a body and its box counts as static, so it lies
    // there like a piece of the floor.
    EXPECT_FALSE(press->mBody->mEnabled);
    EXPECT_TRUE(press->mCollider->mIsStatic);
}

TEST_F(PressTest, TheLandingIsAsLoudAsTheNearestPlayerWasCloseTheFrameBefore) {
    // It does not rise: the distances stay as placed.
    PressingMachine* press = MakePress(PressJson(0, 1, 0, 0.0f), ZEVec2(0, 0));
    ASSERT_NE(LandingSound(press), nullptr);
    // With no player announced the closeness is 0. The landing still plays, but at volume 0, which
    // differs from the -1 of no channel.
    press->FrameUpdate();
    EXPECT_EQ(press->mCloseness, 0.0f) << "no player known";
    press->mBrain.front().ChangeState("On the ground");
    press->FrameUpdate();
    EXPECT_EQ(ChannelVolume(*LandingSound(press)), 0.0f);

    struct NearCase {
        float distance;
        float closeness;
    };
    // Closeness falls evenly from 1 at the press to 0 at a distance of 15, as 1 - distance / 15: 3
    // gives 0.8 and 7.5 gives 0.5. Beyond 15 it stays at 0 and does not go negative, as 20 shows.
    const NearCase cases[] = {{0, 1}, {3, 0.8f}, {7.5f, 0.5f}, {15, 0}, {20, 0}};
    for (const NearCase& c : cases) {
        GameObject* near = AddObject(Main(), "player", ZEVec3(0, 0, 0), ZEVec2(1, 1));
        GameObject* far = AddObject(Main(), "player", ZEVec3(100, 0, 0), ZEVec2(1, 1));
        // 3-4-5 keeps the distance exact along a slant.
        near->GetComp<TransformComp>()->mLocal.mPosition = ZEVec3(c.distance * 0.6f, c.distance * 0.8f, 0);
        // The players of the last round have been destroyed, so the press must forget them before
        // new ones are announced.
        press->mPlayers.clear();
        // The far player is announced first, so a press that simply took the first one it knew
        // would get 0.
        for (GameObject* player : {far, near}) {
            getPlayer announce;
            announce.mPlayerObject = player;
            Dispatcher()->SendMessage(Main(), &announce);
        }
        // The closeness is worked out while the press is in another state, and the landing uses
        // the value left by that frame. Without this update the sound would play at the loudness
        // of the round before.
        press->mBrain.front().ChangeState("Going up");
        press->FrameUpdate();
        EXPECT_NEAR(press->mCloseness, c.closeness, 1e-5) << c.distance;
        press->mBrain.front().ChangeState("On the ground");
        press->FrameUpdate();
        EXPECT_NEAR(ChannelVolume(*LandingSound(press)), c.closeness, 1e-5) << c.distance;
        Main()->DestroyObject(near);
        Main()->DestroyObject(far);
        // Distances are measured from the press, so it goes back to the origin for the next round.
        press->mTransform->mLocal.mPosition = ZEVec3(0, 0, 0);
    }
}

TEST_F(PressTest, ItRisesByItsReturnVelocityEachFrameWhateverTheFrameTime) {
    for (const double frameTime : {1.0 / 60.0, 0.25}) {
        SCOPED_TRACE(frameTime);
        SetFrameTime(frameTime);
        // The start height is 5 and the step is 4. The idle wait of 100 keeps the press from
        // leaving Idle again during the test.
        PressingMachine* press = MakePress(PressJson(100, 0, 0, 4.0f), ZEVec2(0, 5));
        press->mBrain.front().ChangeState("Going up");
        press->FrameUpdate();
        // The press is moved down only after the update that enters the state, so the first height
        // recorded is one whole step above -5.
        press->mTransform->mLocal.mPosition.y = -5.0f;
        std::vector<float> heights;
        // Both frame times must give the same three heights, because the step is added once a
        // frame and not scaled by time. The limit of ten ends the loop if the start is never
        // reached.
        while (CurrentState(press) == "Going up" && heights.size() < 10) {
            press->FrameUpdate();
            heights.push_back(press->mTransform->mLocal.mPosition.y);
        }
        // Ten below the start: -1, 3, 7: "Idle" is asked for in the third frame, 2 above the start.
        EXPECT_EQ(heights, (std::vector<float>{-1, 3, 7}));
        EXPECT_EQ(CurrentState(press), "Idle");
        Main()->DestroyObject(press->mOwner);
    }
}

TEST_F(PressTest, TheWarningShakesUpAndRightWithinTheVibrationAndEndsAtTheStart) {
    // An upward wait of 0 is passed in the first update, so the shaking begins at once, and 100
    // seconds of it outlast the loop below.
    PressingMachine* press = MakePress(PressJson(0, 1, 100, 1.0f, 0.5f), ZEVec2(2, 3));
    SeedRand15(7);
    press->FrameUpdate();
    ASSERT_EQ(CurrentState(press), "Anticipation");
    // The limits start on the wrong sides, so the first position read replaces all four.
    float lowX = 10, highX = -10, lowY = 10, highY = -10;
    for (int f = 0; f < 300; ++f) {
        press->FrameUpdate();
        const ZEVec3& at = press->mTransform->mLocal.mPosition;
        lowX = std::min(lowX, at.x);
        highX = std::max(highX, at.x);
        lowY = std::min(lowY, at.y);
        highY = std::max(highY, at.y);
    }
    // After 300 frames the press is still within 0.5 of (2, 3), so each offset is taken from the
    // start and not added to the last position. It never goes left of the start or below it.
    EXPECT_GE(lowX, 2.0f);
    EXPECT_LE(highX, 2.5f);
    EXPECT_GE(lowY, 3.0f);
    EXPECT_LE(highY, 3.5f);
    EXPECT_GT(highX - lowX, 0.4f) << "it does shake";
    EXPECT_GT(highY - lowY, 0.4f);

    // The same seed gives the same shake: it draws on the engine's sequence.
    SeedRand15(7);
    // Each frame draws twice, first for x and then for y. Dividing by 32767 gives a share from 0
    // to 1 of the vibration, here 0.5.
    const float r1 = static_cast<float>(Rand15()) / 32767.0f;
    const float r2 = static_cast<float>(Rand15()) / 32767.0f;
    // The two draws above moved the sequence on, so it is seeded again to let the press draw the
    // same pair.
    SeedRand15(7);
    press->FrameUpdate();
    EXPECT_FLOAT_EQ(press->mTransform->mLocal.mPosition.x, 2.0f + r1 * 0.5f);
    EXPECT_FLOAT_EQ(press->mTransform->mLocal.mPosition.y, 3.0f + r2 * 0.5f);

    // Velocity and the static flag are set wrong on purpose: entering the fall has to clear both,
    // besides putting the press back at its start and switching the body on.
    press->mBody->mVelocity = ZEVec2(3, 3);
    press->mCollider->mIsStatic = true;
    press->mBrain.front().ChangeState("Falling");
    press->FrameUpdate();
    const ZEVec3& at = press->mTransform->mLocal.mPosition;
    EXPECT_EQ(at.x, 2.0f);
    EXPECT_EQ(at.y, 3.0f);
    EXPECT_TRUE(press->mBody->mEnabled);
    EXPECT_EQ(press->mBody->mVelocity.x, 0.0f);
    EXPECT_FALSE(press->mCollider->mIsStatic);
}

TEST_F(PressTest, MissingKeysAndPartsAreSaidAndThePressGoesOnWithoutThem) {
    PressingMachine reader;
    // Four keys are missing: "Down" inside "Wait time" and the three beside it. The null "Brain"
    // adds no line while reading.
    std::string printed = Printed([&] { reader.FromJson({{"Wait time", {{"Up", 3}}}, {"Brain", nullptr}}); });
    EXPECT_EQ(CountLines(printed), 4) << printed;
    for (const char* key : {"\"Down\"", "\"Return velocity\"", "\"Anticipation\"", "\"Vibration\""})
        EXPECT_NE(printed.find(key), std::string::npos) << key;
    EXPECT_EQ(reader.mUpWait, 3.0f);
    // A missing key leaves the value the press was made with, here 1.
    EXPECT_EQ(reader.mDownWait, 1.0f);

    struct PartsCase {
        const char* label;
        bool body;
        bool transform;
        bool box;
        bool brain;
        const char* said;
    };
    // Each case lacks exactly one thing, so the single line printed must name that one.
    const PartsCase cases[] = {
        {"no body", false, true, true, true, "no rigidbody"},
        {"no transform", true, false, true, true, "no TransformComp"},
        {"no box", true, true, false, true, "no ZELBoxCollider2D"},
        {"empty Brain", true, true, true, false, "\"Brain\" holds no state machine"},
    };
    GameObject* floor = AddObject(Main(), "Floor", ZEVec3(0, -5, 0), ZEVec2(1, 1));
    for (const PartsCase& c : cases) {
        SCOPED_TRACE(c.label);
        // With all waits at 0 a press that has its parts moves through its states quickly, so
        // twenty frames exercise more than one of them.
        json keys = PressJson(0, 0, 0);
        if (!c.brain)
            keys["Brain"] = nullptr;
        PressingMachine* press = nullptr;
        // Making the press and running it are captured together, so the line counts whether it is
        // said at the start or during an update.
        printed = Printed([&] {
            press = MakePress(keys, ZEVec2(0, 5), c.body, c.transform, c.box);
            for (int f = 0; f < 20; ++f) {
                // The contact is repeated every frame, so the floor is there whenever the fall
                // begins.
                Touch(press->mOwner, floor);
                press->FrameUpdate();
            }
        });
        // One line over twenty frames means that the lack is reported once and not at each update.
        EXPECT_EQ(CountLines(printed), 1) << printed;
        EXPECT_NE(printed.find(c.said), std::string::npos) << printed;
        Main()->DestroyObject(press->mOwner);
    }
}

} // namespace
} // namespace ZEL
