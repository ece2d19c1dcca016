// Spikes and the out-of-bounds check: who the spikes hurt and how often; when a player counts as
// outside the announced camera's view, how long it must stay there, who is punished, which camera
// is watched, and what the check does without its parts.
#include "Engine/App/Scene.h"
#include "Game/Flow/CameraController.h"
#include "HazardTestKit.h"

namespace ZEL {
namespace {

using namespace HazardTestKit;
using TestKit::CountLines;
using TestKit::Printed;

class SpikesTest : public HazardTest {};

TEST_F(SpikesTest, OnlyATagOfExactlyPlayerIsHurt) {
    struct TagCase {
        const char* tag;
        bool hurt;
    };
    const TagCase cases[] = {{"Player", true},  {"player", false}, {"PLAYER", false}, {"Playe", false},
                             {"Players", false}, {"Player ", false}, {"", false},      {"Floor", false}};
    GameObject* spikes = AddBoxObject("Spikes", ZEVec2(0, 0), ZEVec2(1, 0.3f));
    spikes->AddComp<Spikes>();
    Begin(spikes);
    for (const TagCase& c : cases) {
        GameObject* other = AddObject(Main(), "Toucher", ZEVec3(0, 0, 0), ZEVec2(1, 1));
        other->mTag = c.tag;
        Recorder<spikesTouched> heard;
        heard.Listen(other);
        Touch(spikes, other);
        ASSERT_EQ(heard.mSeen.size(), c.hurt ? 1u : 0u) << "\"" << c.tag << "\"";
        if (c.hurt) {
            EXPECT_EQ(heard.mSeen[0].mPlayer, other);
        }
        Main()->DestroyObject(other);
    }
    Touch(spikes, nullptr);
}

TEST_F(SpikesTest, EveryFrameOfContactSendsOneAndShutdownStopsThem) {
    GameObject* spikes = AddBoxObject("Spikes", ZEVec2(0, -0.15f), ZEVec2(4, 0.3f));
    spikes->GetComp<ZELBoxCollider2D>()->mRestitution = 0.0f;
    spikes->AddComp<Spikes>();
    Begin(spikes);
    // A body tagged "Player" resting on them, without a Player to react.
    GameObject* crate = AddBoxObject("Crate", ZEVec2(0, 0.45f), ZEVec2(1, 1), false);
    crate->GetComp<ZELBoxCollider2D>()->mRestitution = 0.0f;
    crate->mTag = "Player";
    rigidbody* body = crate->AddComp<rigidbody>();
    body->mInvMass = 1.0f;
    body->mGravity = ZEVec2(0, -1);
    Begin(crate);
    Recorder<spikesTouched> heard;
    heard.Listen(crate);
    Step(30);
    EXPECT_EQ(heard.mSeen.size(), 30u);
    spikes->GetComp<Spikes>()->Shutdown();
    Touch(spikes, crate);
    EXPECT_EQ(heard.mSeen.size(), 30u);
}

class OutOfBoundsTest : public HazardTest {
protected:
    void SetUp() override {
        HazardTest::SetUp();
        if (!mStarted)
            return;
        // Each with its check, knowing the other as the announcements make them.
        for (int i = 0; i < 2; ++i) {
            mPlayers[i] = MakePlayer(i == 0 ? "player1" : "player2", PlayerJson(i, 0), ZEVec2(0, 0));
            mChecks[i] = mPlayers[i]->AddComp<OutOfBounds>();
            Begin(mPlayers[i]);
        }
        Player(0)->mOtherPlayer = Player(1);
        Player(1)->mOtherPlayer = Player(0);
        mCamera = MakeCamera("Camera");
        for (GameObject* player : mPlayers)
            mHeard.Listen(player);
    }

    ZEL::Player* Player(int i) const { return mPlayers[i]->GetComp<ZEL::Player>(); }

    // A camera object seeing 16 by 9 units around (0, 0).
    GameObject* MakeCamera(const char* name) {
        GameObject* object = AddObject(Main(), name, ZEVec3(0, 0, 20), ZEVec2(1, 1));
        Camera* camera = object->AddComp<Camera>();
        Begin(object);
        camera->mViewRect = ZEVec2(16, 9);
        return object;
    }

    static void Announce(GameObject* camera, int index = 0) {
        playerCameraCreated message;
        message.mPlayerIndex = index;
        message.mCamera = camera;
        Dispatcher()->SendMessage(GetSingleton<Scene>(), &message);
    }

    // Where the transform stands, in the world and locally, without waiting for a transform pass.
    void Place(int i, float x, float y) {
        TransformComp* transform = mPlayers[i]->GetComp<TransformComp>();
        transform->mLocal.mPosition = transform->mWorld.mPosition = ZEVec3(x, y, 0);
    }

    // The checks' frames alone, so nothing else moves the players.
    void Frames(int count, int only = -1) {
        for (int f = 0; f < count; ++f)
            for (int i = 0; i < 2; ++i)
                if (only < 0 || only == i)
                    mChecks[i]->FrameUpdate();
    }

    GameObject* mPlayers[2] = {};
    OutOfBounds* mChecks[2] = {};
    GameObject* mCamera = nullptr;
    Recorder<outOfBounds> mHeard;
};

TEST_F(OutOfBoundsTest, TwoSecondsOutsideSendItAndEveryTwoSecondsMore) {
    Announce(mCamera);
    Place(0, -10, 0);
    Frames(119, 0);
    EXPECT_TRUE(mHeard.mSeen.empty());
    Frames(2, 0);
    ASSERT_EQ(mHeard.mSeen.size(), 1u) << "sent on the first frame with two seconds outside";
    EXPECT_EQ(mChecks[0]->mTimeOutside, 0.0f) << "and the timer starts again";
    // The message put the player where the other stands; it goes back out.
    Place(0, -10, 0);
    Frames(119, 0);
    EXPECT_EQ(mHeard.mSeen.size(), 1u);
    Frames(2, 0);
    EXPECT_EQ(mHeard.mSeen.size(), 2u);
}

TEST_F(OutOfBoundsTest, ComingBackBeforeTwoSecondsStartsTheTimeAgain) {
    Announce(mCamera);
    Place(0, -10, 0);
    Frames(114, 0);
    Place(0, 0, 0);
    Frames(1, 0);
    EXPECT_EQ(mChecks[0]->mTimeOutside, 0.0f);
    Place(0, -10, 0);
    Frames(114, 0);
    EXPECT_TRUE(mHeard.mSeen.empty()) << "1.9 s out, back, 1.9 s out again: nothing";
    Frames(10, 0);
    EXPECT_EQ(mHeard.mSeen.size(), 1u);
}

TEST_F(OutOfBoundsTest, LeftBelowAndAboveCountButRightOfTheViewNever) {
    // The view is 16 by 9: its edges in the projection are at x = +-8, y = +-4.5, and 1.1 of
    // them lies at x = +-8.8, y = +-4.95.
    struct EdgeCase {
        const char* label;
        float x;
        float y;
        bool outside;
    };
    const EdgeCase cases[] = {
        {"inside", 0, 0, false},
        {"past the left edge, not yet 1.1", -8.7f, 0, false},
        {"left", -8.81f, 0, true},
        {"far right", 100, 0, false},
        {"just below", 0, -4.96f, true},
        {"not quite below", 0, -4.9f, false},
        {"just above", 0, 4.96f, true},
        {"far right and high", 100, 30, true},
    };
    Announce(mCamera);
    for (const EdgeCase& c : cases) {
        Place(0, c.x, c.y);
        mChecks[0]->mTimeOutside = 0.0f;
        Frames(1, 0);
        EXPECT_EQ(mChecks[0]->mTimeOutside > 0.0f, c.outside) << c.label;
    }
}

TEST_F(OutOfBoundsTest, TheOneFurtherLeftIsTrailingAndOnEqualXTheOther) {
    struct OrderCase {
        const char* label;
        float ownX;
        float otherX;
        bool ownTrails;
    };
    const OrderCase cases[] = {
        {"left of the view, behind the other", -10, 2, true},
        {"below the view but ahead of the other: the other is moved", 5, 2, false},
        {"equal x: the other trails", 3, 3, false},
    };
    Announce(mCamera);
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.label);
        mHeard.mSeen.clear();
        Place(0, c.ownX, c.ownX < 0 ? 0 : -10);
        Place(1, c.otherX, 0);
        mChecks[0]->mTimeOutside = 0.0f;
        Frames(125, 0);
        ASSERT_EQ(mHeard.mSeen.size(), 1u);
        GameObject* own = mPlayers[0];
        GameObject* other = mPlayers[1];
        EXPECT_EQ(mHeard.mSeen[0].mTrailing, c.ownTrails ? own : other);
        EXPECT_EQ(mHeard.mSeen[0].mLeading, c.ownTrails ? other : own);
    }
}

TEST_F(OutOfBoundsTest, TheTrailingPlayerIsStunnedAndPutWhereTheLeaderIs) {
    Announce(mCamera);
    Place(0, -10, 0);
    Place(1, 4, 1);
    Frames(125, 0);
    ASSERT_EQ(mHeard.mSeen.size(), 1u);
    const ZEVec3 at = mPlayers[0]->GetComp<TransformComp>()->mLocal.mPosition;
    EXPECT_EQ(at.x, 4.0f);
    EXPECT_EQ(at.y, 1.0f);
    EXPECT_EQ(StateOf(Player(0)), "Idle");
    Player(0)->Machine(ZEL::Player::kMovement)->Update();
    EXPECT_EQ(StateOf(Player(0)), "Stun");
}

TEST_F(OutOfBoundsTest, ItWatchesTheCameraAnnouncedLastAndOnlyOneNamedCamera) {
    Place(0, -10, 0);
    Frames(150, 0);
    EXPECT_TRUE(mHeard.mSeen.empty()) << "no camera announced: no check";

    // A second camera far to the left sees the player: the last one announced is watched.
    GameObject* left = MakeCamera("Camera");
    left->GetComp<TransformComp>()->mLocal.mPosition.x = -10;
    TransformPass();
    Announce(mCamera, 0);
    Announce(left, 1);
    Frames(150, 0);
    EXPECT_TRUE(mHeard.mSeen.empty());
    Announce(mCamera, 1);
    Frames(150, 0);
    EXPECT_EQ(mHeard.mSeen.size(), 1u);

    mHeard.mSeen.clear();
    Announce(MakeCamera("Camera 2"), 1);
    Frames(150, 0);
    EXPECT_TRUE(mHeard.mSeen.empty()) << "a camera object not named \"Camera\" turns the check off";
}

// Each player's camera follows that player, so each check watches the other player's camera,
// whichever order the two announce themselves in: a player left behind is caught whichever of the
// two it is, and its own camera, announced later, does not take the other's place.
TEST_F(OutOfBoundsTest, EachCheckWatchesTheOtherPlayersCameraInEitherOrder) {
    GameObject* follows[2] = {mCamera, MakeCamera("Camera")};
    struct OrderCase {
        const char* label;
        int first;
    };
    for (const OrderCase& c : {OrderCase{"player 1's camera first", 0}, OrderCase{"player 2's camera first", 1}}) {
        SCOPED_TRACE(c.label);
        for (int trailing = 0; trailing < 2; ++trailing) {
            SCOPED_TRACE(trailing == 0 ? "player 1 left behind" : "player 2 left behind");
            const int leading = 1 - trailing;
            // Each camera stands on its player, as a following camera does.
            Place(trailing, -20, 0);
            Place(leading, 20, 0);
            follows[trailing]->GetComp<TransformComp>()->mLocal.mPosition.x = -20;
            follows[leading]->GetComp<TransformComp>()->mLocal.mPosition.x = 20;
            TransformPass();
            Announce(follows[c.first], c.first);
            Announce(follows[1 - c.first], 1 - c.first);
            mHeard.mSeen.clear();
            mChecks[0]->mTimeOutside = mChecks[1]->mTimeOutside = 0.0f;
            Frames(125);
            ASSERT_EQ(mHeard.mSeen.size(), 1u);
            EXPECT_EQ(mHeard.mSeen[0].mTrailing, mPlayers[trailing]);
            EXPECT_EQ(mHeard.mSeen[0].mLeading, mPlayers[leading]);
            EXPECT_EQ(mChecks[trailing]->mCameraObject, follows[leading]);
            EXPECT_EQ(mChecks[leading]->mCameraObject, follows[trailing]);
        }
    }
}

TEST_F(OutOfBoundsTest, NoMessageReachesAShutCheck) {
    mChecks[0]->Shutdown();
    Announce(mCamera);
    EXPECT_EQ(mChecks[0]->mCameraObject, nullptr);
}

TEST_F(OutOfBoundsTest, MissingPartsAreSaidOnceAndTheCheckGoesOnWithoutThem) {
    Announce(mCamera);
    // A camera object without a Camera.
    GameObject* bare = AddObject(Main(), "Camera", ZEVec3(0, 0, 0), ZEVec2(1, 1));
    Announce(bare);
    Place(0, -10, 0);
    std::string printed = Printed([&] { Frames(300, 0); });
    EXPECT_EQ(CountLines(printed), 1) << printed;
    EXPECT_NE(printed.find("no Camera"), std::string::npos) << printed;
    EXPECT_TRUE(mHeard.mSeen.empty());

    // A player that does not know the other: nobody to compare with.
    Announce(mCamera);
    Player(0)->mOtherPlayer = nullptr;
    printed = Printed([&] { Frames(300, 0); });
    EXPECT_EQ(CountLines(printed), 1) << printed;
    EXPECT_NE(printed.find("does not know the other player"), std::string::npos) << printed;
    EXPECT_TRUE(mHeard.mSeen.empty());

    // An object without a Player.
    GameObject* lone = AddObject(Main(), "lone", ZEVec3(-10, 0, 0), ZEVec2(1, 1));
    auto* check = lone->AddComp<OutOfBounds>();
    printed = Printed([&] {
        Begin(lone);
        Announce(mCamera);
        for (int f = 0; f < 300; ++f)
            check->FrameUpdate();
    });
    EXPECT_EQ(CountLines(printed), 1) << printed;
    EXPECT_NE(printed.find("no Player"), std::string::npos) << printed;
}

} // namespace
} // namespace ZEL
