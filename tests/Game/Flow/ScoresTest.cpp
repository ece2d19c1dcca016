// The score table's sources: checkpoints passed beyond the last one, point paths near their
// points, and the respawn point the checkpoints give; with their file keys and what a checkpoint
// list does on an object without its parts.
#include "Game/Flow/Checkpoints.h"
#include "Game/Flow/PointPathCh.h"
#include "Game/Flow/Puntuations.h"
#include "Game/Level/Turret.h"
#include "Game/Player/PlayerKit.h"

namespace ZEL {
namespace {

using namespace PlayerKit;
using TestKit::Printed;

// Checks here compare absolute sums, so the table is emptied before each test and again before
// each case of a table-driven one. Entries are keyed by player index: a player made with index 1
// is paid under key 1.
class ScoresTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        // If the base set-up did not start, the test has nothing to work on, so the singleton is
        // left alone.
        if (!mStarted)
            return;
        GetSingleton<Puntuations>()->mScores.clear();
    }

    // A player held where it is put (no gravity), its checkpoints listed at those x.
    Player* HeldPlayer(const std::vector<float>& checkpoints, float x, const char* name = "player1", int index = 0) {
        // The checkpoints are listed before the object begins. Each spawn point lies one to the
        // left of its checkpoint at height 2, so 10 gives (9, 2), and a test can tell the spawn
        // point from both the checkpoint's x and the player's own height of 3. Gravity is zeroed
        // after Begin, so nothing set while beginning can bring it back.
        GameObject* object = MakePlayer(name, PlayerJson(index, 0), ZEVec2(x, 3));
        checkpointComp* list = object->GetComp<checkpointComp>();
        for (float at : checkpoints)
            list->mCheckpoints.push_back({at, ZEVec3(at - 1, 2, checkpointComp::kSpawnZ)});
        Begin(object);
        object->GetComp<rigidbody>()->mGravity = ZEVec2(0, 0);
        return object->GetComp<Player>();
    }
    // Only the local position is written; the transform pass then carries it into the world
    // position before the caller goes on.
    void MoveTo(Player* player, float x, float y = 3.0f) {
        TransformOf(player)->mLocal.mPosition = ZEVec3(x, y, 0);
        TransformPass();
    }
    // Looks the index up with find, because operator[] would add an entry and a later check for an
    // empty table would fail. A player that was never paid counts as 0.
    static int32_t Score(int index) {
        auto& scores = GetSingleton<Puntuations>()->mScores;
        auto found = scores.find(index);
        return found == scores.end() ? 0 : found->second;
    }
};

TEST_F(ScoresTest, CheckpointsPayForEachOnePassedBeyondTheLastInListOrder) {
    struct PassCase {
        const char* label;
        std::vector<float> checkpoints;
        float from, to;
        int32_t points;
        float last;
    };
    // The last x starts at 0 and a checkpoint pays 100 only if it lies beyond that last x and
    // strictly left of the player. With {10, 20} and the player at 25, 10 pays and becomes the
    // last, then 20 pays: 200. With {20, 10}, 20 pays first and 10 is no longer beyond it: 100.
    // Neither -5 nor 0 is beyond the starting 0.
    const PassCase cases[] = {
        {"both passed in list order", {10, 20}, 5, 25, 200, 20},
        {"the farther one listed first", {20, 10}, 5, 25, 100, 20},
        {"at or left of zero", {-5, 0}, -10, 5, 0, 0},
        {"exactly on it", {10}, 5, 10, 0, 0},
        {"short of it", {10}, 5, 9.5f, 0, 0},
    };
    for (const PassCase& c : cases) {
        GetSingleton<Puntuations>()->mScores.clear();
        Player* player = HeldPlayer(c.checkpoints, c.from);
        checkpointComp* list = player->mOwner->GetComp<checkpointComp>();
        // An update at the starting place comes first, so that the points counted below can only
        // come from the move.
        list->Update();
        EXPECT_EQ(Score(0), 0) << c.label << ": nothing passed where it starts";
        MoveTo(player, c.to);
        list->Update();
        EXPECT_EQ(Score(0), c.points) << c.label;
        EXPECT_FLOAT_EQ(list->mLastCheckpointX, c.last) << c.label;
        // The next case makes a player with the same name and index, so this one has to go first.
        mMain->DestroyObject(player->mOwner);
    }
}

TEST_F(ScoresTest, GoingBackAndPassingACheckpointAgainPaysNothing) {
    Player* player = HeldPlayer({10, 20}, 5);
    checkpointComp* list = player->mOwner->GetComp<checkpointComp>();
    Player* other = HeldPlayer({10}, 5, "player2", 1);
    // At 12 the checkpoint at 10 pays. Going back to 6 does not lower the last x, so 12 and 15 pay
    // nothing; 21 pays for 20, and standing there for a second update adds nothing. That makes
    // 200.
    for (float x : {12.0f, 6.0f, 12.0f, 15.0f, 21.0f, 21.0f}) {
        MoveTo(player, x);
        list->Update();
    }
    EXPECT_EQ(Score(0), 200);
    EXPECT_EQ(Score(1), 0) << "each player's own checkpoints";
    // The second player's list keeps its own last x, still 0, so the checkpoint at 10 pays it 100
    // although the first player has passed one at the same place.
    MoveTo(other, 11);
    other->mOwner->GetComp<checkpointComp>()->Update();
    EXPECT_EQ(Score(1), 100);
}

TEST_F(ScoresTest, AHazardPutsThePlayerAtTheCheckpointItPassedLast) {
    Player* player = HeldPlayer({10, 20}, 5);
    checkpointComp* list = player->mOwner->GetComp<checkpointComp>();
    // Sends the hit to the player's own object and returns where it ends up. The transform pass is
    // needed because the world position is what is read.
    auto hit = [&] {
        bulletTouched bullet;
        bullet.mPlayer = player->mOwner;
        Dispatcher()->SendMessage(player->mOwner, &bullet);
        TransformPass();
        return TransformOf(player)->mWorld.mPosition;
    };
    // The player stands at (5, 3) here, so landing on the origin shows that the hit really moved
    // it.
    ZEVec3 at = hit();
    EXPECT_FLOAT_EQ(at.x, 0.0f) << "none passed: the origin";
    EXPECT_FLOAT_EQ(at.y, 0.0f);
    EXPECT_FLOAT_EQ(at.z, 0.0f);

    MoveTo(player, 12);
    list->Update();
    at = hit();
    // At 12 only the checkpoint at 10 is passed, so its spawn point (9, 2) is used and not that of
    // 20, which would be (19, 2).
    EXPECT_FLOAT_EQ(at.x, 9.0f);
    EXPECT_FLOAT_EQ(at.y, 2.0f);
    EXPECT_FLOAT_EQ(at.z, 0.15f);
}

TEST_F(ScoresTest, CheckpointsAreReadWithTheirSpawnHeightAndWrittenWithoutIt) {
    // The file's "key" becomes the checkpoint's x and the two positions its spawn point; the depth
    // of 0.15 is filled in on reading. The fractions used are exact in a float, so the written
    // values compare equal to the parsed ones; a value such as 0.1 would not survive the trip
    // through float unchanged.
    checkpointComp list;
    list.FromJson(json::parse(R"({"position_map": [{"key": 10, "position_x": 9.5, "position_y": 2},
                                                   {"key": 20.5, "position_x": 19, "position_y": -1}]})"));
    ASSERT_EQ(list.mCheckpoints.size(), 2u);
    EXPECT_FLOAT_EQ(list.mCheckpoints[1].mX, 20.5f);
    EXPECT_FLOAT_EQ(list.mCheckpoints[0].mSpawnPoint.x, 9.5f);
    EXPECT_FLOAT_EQ(list.mCheckpoints[1].mSpawnPoint.y, -1.0f);
    EXPECT_FLOAT_EQ(list.mCheckpoints[0].mSpawnPoint.z, 0.15f);
    json written;
    list.ToJson(written);
    EXPECT_EQ(written, json::parse(R"({"position_map": [{"key": 10.0, "position_x": 9.5, "position_y": 2.0},
                                                        {"key": 20.5, "position_x": 19.0, "position_y": -1.0}]})"));

    checkpointComp broken;
    // A key of the wrong type and a missing position are each named in the output, yet the entry
    // is kept. Its x stays 0, which is never beyond a last x that starts at 0.
    const std::string printed = Printed([&] { broken.FromJson(json::parse(R"({"position_map": [{"key": "ten"}]})")); });
    EXPECT_NE(printed.find("\"key\""), std::string::npos) << printed;
    EXPECT_NE(printed.find("\"position_x\""), std::string::npos) << printed;
    ASSERT_EQ(broken.mCheckpoints.size(), 1u);
    EXPECT_FLOAT_EQ(broken.mCheckpoints[0].mX, 0.0f) << "never pays";
}

TEST_F(ScoresTest, ACheckpointListWithoutPlayerOrTransformSaysSoAndPaysNothing) {
    for (bool withTransform : {true, false}) {
        GameObject* object = GetSingleton<Factory>()->Create<GameObject>();
        object->mName = "lone";
        Main()->AddChild(object, true);
        if (withTransform)
            object->AddComp<TransformComp>()->mLocal.mPosition = ZEVec3(25, 0, 0);
        checkpointComp* list = object->AddComp<checkpointComp>();
        // The transform, when there is one, stands at 25, well past this checkpoint, so only the
        // missing Player keeps it from paying.
        list->mCheckpoints.push_back({10, ZEVec3()});
        const std::string printed = Printed([&] { Begin(object); });
        EXPECT_NE(printed.find("checkpointComp of \"lone\": the object has no Player"), std::string::npos) << printed;
        EXPECT_EQ(printed.find("no TransformComp") != std::string::npos, !withTransform) << printed;
        list->Update();
        // The whole table is checked, not one index, so even an entry of 0 points would fail.
        EXPECT_TRUE(GetSingleton<Puntuations>()->mScores.empty());
        EXPECT_FLOAT_EQ(list->mLastCheckpointX, 0.0f);
        Main()->DestroyObject(object);
    }
}

// A point path in "Main" with the given points, started.
class PointPathTest : public ScoresTest {
protected:
    // Points and radii are parallel lists: point i is reached within radius i, so both must grow
    // together.
    PointPathCh* AddPath(const std::vector<std::pair<ZEVec2, float>>& points) {
        GameObject* object = AddObject(Main(), "Path", ZEVec3(), ZEVec2(1, 1));
        PointPathCh* path = object->AddComp<PointPathCh>();
        for (const auto& [point, radius] : points) {
            path->mPoints.push_back(point);
            path->mRadii.push_back(radius);
        }
        Begin(object);
        return path;
    }
    // The message goes to the object's space and not to the object, and carries the object that
    // wants to join.
    static void Announce(GameObject* object) {
        getPlayer message;
        message.mPlayerObject = object;
        Dispatcher()->SendMessage(object->mSpace, &message);
    }
};

TEST_F(PointPathTest, EachPointInReachPaysItsPlayerEveryFrame) {
    struct ReachCase {
        const char* label;
        std::vector<std::pair<ZEVec2, float>> points;
        ZEVec2 at;
        int32_t perFrame;
    };
    // Each point in reach pays the default 5. At (0.2, 3) the points at 0 and 0.5 are 0.2 and 0.3
    // away, both within 1, so a frame pays 10 and three frames 30. The limit is inclusive: a
    // distance of exactly 1 pays, and a radius of 0 pays only on the point itself.
    const ReachCase cases[] = {
        {"two points in reach", {{ZEVec2(0, 3), 1.0f}, {ZEVec2(0.5f, 3), 1.0f}}, ZEVec2(0.2f, 3), 10},
        {"one of two", {{ZEVec2(0, 3), 1.0f}, {ZEVec2(5, 3), 1.0f}}, ZEVec2(0.2f, 3), 5},
        {"on the edge", {{ZEVec2(0, 3), 1.0f}}, ZEVec2(0, 4), 5},
        {"radius 0, on the point", {{ZEVec2(2, 3), 0.0f}}, ZEVec2(2, 3), 5},
        {"radius 0, beside it", {{ZEVec2(2, 3), 0.0f}}, ZEVec2(2.001f, 3), 0},
    };
    for (const ReachCase& c : cases) {
        GetSingleton<Puntuations>()->mScores.clear();
        PointPathCh* path = AddPath(c.points);
        Player* player = HeldPlayer({}, 0);
        // This player joins too but stays out of reach, which shows that the points go to the one
        // who is near and not to everyone on the path.
        Player* far = HeldPlayer({}, 0, "player2", 1);
        MoveTo(player, c.at.x, c.at.y);
        MoveTo(far, 40, 40);
        Announce(player->mOwner);
        Announce(far->mOwner);
        for (int frame = 0; frame < 3; ++frame)
            path->Update();
        EXPECT_EQ(Score(0), 3 * c.perFrame) << c.label;
        EXPECT_EQ(Score(1), 0) << c.label;
        // The path is destroyed before the players because it lists their transforms.
        for (GameObject* object : {path->mOwner, player->mOwner, far->mOwner})
            mMain->DestroyObject(object);
    }
}

TEST_F(PointPathTest, OnlyPlayersJoinAndThePathNeverFinishes) {
    PointPathCh* path = AddPath({{ZEVec2(0, 0), 100.0f}});
    // Counts only finishes that carry the path's own name.
    struct Finishes {
        // A player without challenges announces "All Challenges" of its own.
        void On(ChallengeFinish* message) { mCount += message->mChallengeName == "PointPathCh"; }
        int mCount = 0;
    } finishes;
    Dispatcher()->Subscribe(Main(), &finishes, &Finishes::On);
    GameObject* crate = AddObject(Main(), "Crate", ZEVec3(), ZEVec2(1, 1));
    // An object without a Player is announced in the same way but must not be listed.
    Announce(crate);
    EXPECT_TRUE(path->mPlayers.empty());
    Player* player = HeldPlayer({}, 0);
    Announce(player->mOwner);
    ASSERT_EQ(path->mPlayers.size(), 1u);
    EXPECT_EQ(path->mPlayers[0], TransformOf(player));
    for (int frame = 0; frame < 120; ++frame)
        path->Update();
    // The player at (0, 3) is well within the radius of 100, so 120 frames at 5 points pay 600.
    EXPECT_EQ(Score(0), 600);
    EXPECT_EQ(finishes.mCount, 0);
    EXPECT_TRUE(path->IsPlain());

    // Started again, it still hears each announcement once; shut down, not at all.
    path->Start();
    Announce(player->mOwner);
    // One more entry, not two, shows that the second Start did not subscribe twice. It also shows
    // that the list is kept over a restart and that a player announced again is listed again.
    EXPECT_EQ(path->mPlayers.size(), 2u);
    path->Shutdown();
    Announce(player->mOwner);
    EXPECT_EQ(path->mPlayers.size(), 2u);
    // The subscriber is a local of this test, so the dispatcher must not keep its address after
    // the test ends.
    Dispatcher()->Unsubscribe(Main(), &Finishes::On);
}

TEST_F(PointPathTest, AWrittenPathLoadsBackWithTheDefaultPointsPerHit) {
    PointPathCh read;
    read.FromJson(json::parse(R"({"Point Gives to player": 7, "NumOfPaths": 9,
                                  "Paths": [{"X:": 1, "Y:": 2, "Radius:": 0.5}, {"X:": -3, "Y:": 4.5, "Radius:": 2}]})"));
    EXPECT_EQ(read.mPointsPerHit, 7);
    ASSERT_EQ(read.mPoints.size(), 2u);
    EXPECT_FLOAT_EQ(read.mPoints[1].x, -3.0f);
    EXPECT_FLOAT_EQ(read.mRadii[0], 0.5f);
    json written;
    read.ToJson(written);
    // The amount is written under a key with a colon and a space at its end but read under one
    // without them. The 7 is therefore not found on loading and the default 5 stays. The count in
    // the file is not relied on either: 9 was read, but 2 is written, the number of points held.
    EXPECT_EQ(written["Point Gives to player: "], 7);
    EXPECT_FALSE(written.contains("Point Gives to player"));
    EXPECT_EQ(written["NumOfPaths"], 2);
    PointPathCh again;
    again.FromJson(written);
    EXPECT_EQ(again.mPointsPerHit, 5);
    EXPECT_EQ(again.mPoints.size(), 2u);
    EXPECT_FLOAT_EQ(again.mRadii[1], 2.0f);
}

} // namespace
} // namespace ZEL
