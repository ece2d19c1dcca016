// The pick-up challenge and its pick-ups: the own and the global rule, placing one at a time from
// the engine's random sequence, adoption by index, the running index, and the file keys.
#include "Engine/Math/MathUtils.h"
#include "Game/Level/LevelObjectKit.h"

namespace ZEL {
namespace {

using namespace LevelObjectKit;
using TestKit::CountLines;
using TestKit::Printed;

// The first seed whose first draw is the given value.
unsigned SeedDrawing(int value) {
    for (unsigned seed = 0; seed < (1u << 24); ++seed) {
        // Each try seeds anew and uses up one draw, so the generator is left one step on. A caller
        // that wants the value as the next draw has to seed again with the result.
        SeedRand15(seed);
        if (Rand15() == value)
            return seed;
    }
    // No seed gave the value. 0 is also a valid seed, so the caller has to check what it draws.
    return 0;
}

// Builds the "All PU Info" value, one entry for each order, with the keys spelled as the challenge
// reads them. Two places in the first order give "Order:" 0, a number of 2, and "Posible_0" and
// "Posible_1". An order without places still gets its entry, with the number 0 and no place keys.
json Places(const std::vector<std::vector<ZEVec3>>& orders) {
    json all = json::array();
    for (size_t k = 0; k < orders.size(); ++k) {
        json entry = {{"Order:", k}, {"Number Posible Vectors", orders[k].size()}};
        for (size_t i = 0; i < orders[k].size(); ++i)
            entry["Posible_" + std::to_string(i)] = {{"x:", orders[k][i].x}, {"y:", orders[k][i].y}, {"z:", orders[k][i].z}};
        all.push_back(entry);
    }
    return all;
}

// Adds to the level fixture what shared challenges need: two players, a row of candies and the
// chest that holds the challenge. Tests send touches by hand and step the level between them,
// since a taken candy is followed by the next one only in a later step. The finishes heard by the
// base fixture are filtered down to those of pick-up challenges.
class PickUpTest : public LevelObjectTest {
protected:
    // The pick-up challenges' finishes heard, leaving out the players' "All Challenges".
    std::vector<Heard::Finish> PickUpFinishes() const {
        std::vector<Heard::Finish> found;
        for (const Heard::Finish& finish : mHeard.mFinishes)
            if (finish.mName == "PickUpCh")
                found.push_back(finish);
        return found;
    }

    // A shared challenge on "Chest" (index 999) with that many candies, which find it by their
    // owner index 999; the players are at -10 and -12 and have announced themselves.
    PickUpCh* SharedChallenge(int candies, const json& places = json::array()) {
        mPlayers[0] = AddPlayer(0, -10);
        mPlayers[1] = AddPlayer(1, -12);
        json keys = ChallengeKeys(999, true, candies);
        keys["All PU Info"] = places;
        GameObject* chest = MakeChallengeObject("Chest", keys);
        for (int i = 0; i < candies; ++i) {
            const std::string name = "Candy" + std::to_string(i);
            // The candies stand at x 0, 2, 4 and so on, well to the right of both players, and
            // begin before the chest. The order matters: a candy that begins after its challenge
            // is listed, but it is neither counted in the target nor heard.
            mCandies.push_back(MakeCandy(name.c_str(), 2.0f * i, 1, 999));
            Begin(mCandies.back());
        }
        Begin(chest);
        // This step places the first candy, so a test starts with one shown and ready to be taken.
        Step();
        return chest->GetComp<PickUpCh>();
    }
    GameObject* mPlayers[2] = {nullptr, nullptr};
    std::vector<GameObject*> mCandies;
};

TEST_F(PickUpTest, AnOwnChallengeFinishesForItsOwnerWhenItsLastPickUpIsGoneWhoeverTookIt) {
    GameObject* other = AddPlayer(1, -8);
    // Two candies carry the challenge's index 12, and the third carries 13 to show that a foreign
    // one is neither adopted nor taken.
    GameObject* candies[] = {MakeCandy("A", 2, 0.5f, 12), MakeCandy("B", 4, 0.5f, 12), MakeCandy("C", 6, 0.5f, 13)};
    for (GameObject* candy : candies)
        Begin(candy);
    GameObject* owner = MakeLevelPlayer(0, -5, true);
    // The challenge is added and given its keys before the player begins, so it starts together
    // with its owner and finds the candies already waiting.
    owner->AddComp<PickUpCh>()->FromJson(ChallengeKeys(12, false));
    Begin(owner);
    PickUpCh* challenge = owner->GetComp<PickUpCh>();
    EXPECT_FALSE(challenge->mGlobal);
    ASSERT_EQ(challenge->mPickUps, (std::vector<GameObject*>{candies[0], candies[1]}));
    EXPECT_EQ(challenge->mNumberOfPickUps, 2);
    EXPECT_EQ(candies[0]->GetComp<PickUpComp>()->mOwnerName, "player1");

    Touch(candies[0], other);
    EXPECT_TRUE(candies[0]->mDestroyed);
    // The count goes from 2 to 1 here and sends nothing; the finish comes only when the last touch
    // brings it to 0.
    EXPECT_EQ(challenge->mNumberOfPickUps, 1);
    EXPECT_TRUE(PickUpFinishes().empty());
    Touch(candies[2], other);
    EXPECT_FALSE(candies[2]->mDestroyed) << "not this challenge's";
    Touch(candies[1], other);
    ASSERT_EQ(PickUpFinishes().size(), 1u);
    EXPECT_EQ(PickUpFinishes()[0].mPlayer, 0) << "it counts for the owner";
    // A finished own challenge is removed from its player, so the pointer taken above must not be
    // used from here on.
    EXPECT_EQ(owner->GetComp<PickUpCh>(), nullptr);
}

TEST_F(PickUpTest, FourSharedPickUpsGiveEachPlayerTwoAndBothCanFinish) {
    PickUpCh* challenge = SharedChallenge(4);
    EXPECT_TRUE(challenge->mGlobal);
    EXPECT_TRUE(challenge->mLogic);
    // Four candies shared by two players make 4 / 2 = 2 for each.
    EXPECT_EQ(challenge->mPerPlayerTarget, 2);
    EXPECT_EQ(challenge->mRemaining, (std::map<int32_t, int32_t>{{0, 2}, {1, 2}}));
    // Candies waiting for their turn have their skeleton switched off; exactly one, the current
    // pick-up, is visible.
    for (GameObject* candy : mCandies)
        EXPECT_EQ(candy->GetComp<SkeletonRenderable>()->mEnabled, candy == challenge->mCurrentPickUp);
    ASSERT_EQ(challenge->mCurrentPickUp, mCandies[0]);
    EXPECT_EQ(challenge->mShown, 1);

    // Only the shown one counts.
    Touch(mCandies[1], mPlayers[0]);
    EXPECT_FALSE(mCandies[1]->mDestroyed);
    // Player 0 takes the first two and is finished before player 1 has any. The challenge must go
    // on placing, or player 1 could not reach the target.
    const int takers[] = {0, 0, 1, 1};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(challenge->mCurrentPickUp, mCandies[static_cast<size_t>(i)]);
        Touch(mCandies[static_cast<size_t>(i)], mPlayers[takers[i]]);
        EXPECT_TRUE(mCandies[static_cast<size_t>(i)]->mDestroyed);
        // Between a take and the next step there is no current pick-up; the step then shows the
        // next candy in list order.
        EXPECT_EQ(challenge->mCurrentPickUp, nullptr);
        Step();
    }
    const std::vector<Heard::Finish> finishes = PickUpFinishes();
    ASSERT_EQ(finishes.size(), 2u);
    EXPECT_EQ(finishes[0].mPlayer, 0);
    EXPECT_EQ(finishes[1].mPlayer, 1);
    EXPECT_EQ(finishes[1].mSender, "Chest");
    // Placing ends once no pick-up is left, not when the first player is finished.
    EXPECT_FALSE(challenge->mPlacing);
    EXPECT_EQ(challenge->mNumberOfPickUps, 0);
}

TEST_F(PickUpTest, TheFifthOfFiveSharedPickUpsCannotBeTakenOnceBothPlayersHaveTheirTwo) {
    PickUpCh* challenge = SharedChallenge(5);
    // The division drops the remainder: 5 / 2 = 2, so one candy is left over after both players
    // have their share.
    EXPECT_EQ(challenge->mPerPlayerTarget, 2);
    const int takers[] = {0, 1, 0, 1};
    for (int taker : takers) {
        // The current pick-up is read again in each round, because the taken one is destroyed and
        // the step puts another in its place.
        Touch(challenge->mCurrentPickUp, mPlayers[taker]);
        Step();
    }
    ASSERT_EQ(PickUpFinishes().size(), 2u);
    GameObject* fifth = challenge->mCurrentPickUp;
    ASSERT_EQ(fifth, mCandies[4]);
    Touch(fifth, mPlayers[0]);
    Touch(fifth, mPlayers[1]);
    EXPECT_FALSE(fifth->mDestroyed);
    // Both stood at 0, and the one touch each made on the fifth candy lowered them to -1. The
    // count still goes down below zero, but the candy is not taken and no further finish is sent.
    EXPECT_EQ(challenge->mRemaining, (std::map<int32_t, int32_t>{{0, -1}, {1, -1}}));
    EXPECT_EQ(PickUpFinishes().size(), 2u);
    // One pick-up remains, so the challenge does not stop placing even though both players have
    // finished.
    EXPECT_TRUE(challenge->mPlacing);
}

TEST_F(PickUpTest, PlacingDrawsAPlaceOfOrderZeroAndTheTopDrawTakesTheLastOne) {
    const std::vector<ZEVec3> order0 = {ZEVec3(20, 1, 0), ZEVec3(22, 1, 0), ZEVec3(24, 1, 0)};
    const std::vector<ZEVec3> order1 = {ZEVec3(30, 1, 0)};
    struct DrawCase {
        int draw;
        float x;
    };
    // The draw is spread over the three places of order 0: 0 gives the first, 16384 the middle
    // one, and 32767, the highest draw, the last one rather than an index past the end.
    const DrawCase cases[] = {{0, 20}, {16384, 22}, {32767, 24}};
    GameObject* player = AddPlayer(0, -10);
    for (const DrawCase& c : cases) {
        SCOPED_TRACE(c.draw);
        const unsigned seed = SeedDrawing(c.draw);
        SeedRand15(seed);
        // Guards against a failed search, which would hand back seed 0 with some other draw.
        ASSERT_EQ(Rand15(), c.draw);
        json keys = ChallengeKeys(999, true, 2);
        keys["All PU Info"] = Places({order0, order1});
        GameObject* chest = MakeChallengeObject("Chest", keys);
        GameObject* first = MakeCandy("First", 0, 1, 999);
        GameObject* second = MakeCandy("Second", 5, 1, 999);
        Begin(first);
        Begin(second);
        Begin(chest);
        // The player was added once before the loop, so each new chest has to be told of it before
        // it can count its touches.
        Announce(player);
        PickUpCh* challenge = chest->GetComp<PickUpCh>();
        // The check above used up the draw, so the seed is set again right before the step that
        // places the candy.
        SeedRand15(seed);
        Step();
        EXPECT_FLOAT_EQ(X(first), c.x);
        EXPECT_TRUE(first->GetComp<SkeletonRenderable>()->mEnabled);

        // Taken, it drops order 0; the next one gets order 0 anew from where it stands.
        Touch(first, player);
        EXPECT_EQ(challenge->mPossiblePositions.count(0), 0u);
        Step();
        // "Second" stays at the 5 where it was made; the place at 30 listed for order 1 is not
        // used.
        EXPECT_FLOAT_EQ(X(second), 5.0f);
        EXPECT_EQ(challenge->mCurrentPickUp, second);
        // The next round makes a new chest with the same index 999, and candies go to the first
        // challenge that has it, so the old one has to go.
        Main()->DestroyObject(second);
        Main()->DestroyObject(chest);
    }
}

TEST_F(PickUpTest, ASharedChallengeWithoutOneAtATimeNeverPlaces) {
    GameObject* player = AddPlayer(0, -10);
    json keys = ChallengeKeys(999, false, 0);
    GameObject* chest = MakeChallengeObject("Chest", keys);
    GameObject* candy = MakeCandy("Candy", 3, 1, 999);
    Begin(candy);
    Begin(chest);
    // Ten steps give the challenge ample chances to place a candy, so the 0 shown below is not a
    // matter of waiting longer.
    Step(10);
    PickUpCh* challenge = chest->GetComp<PickUpCh>();
    EXPECT_TRUE(challenge->mPlacing);
    EXPECT_EQ(challenge->mShown, 0);
    // The shared rule hides the candy at the start, and without one at a time nothing shows it
    // again, so a touch has no effect.
    EXPECT_FALSE(candy->GetComp<SkeletonRenderable>()->mEnabled);
    Touch(candy, player);
    EXPECT_FALSE(candy->mDestroyed);
}

TEST_F(PickUpTest, PickUpsFindTheirChallengeByIndexAndLateOnesAreListedButNotHeard) {
    GameObject* first = MakeChallengeObject("First", ChallengeKeys(5, false));
    GameObject* shared = MakeChallengeObject("Shared", ChallengeKeys(999, false));
    GameObject* again = MakeChallengeObject("Again", ChallengeKeys(999, false));
    GameObject* seeking = MakeCandy("Seeking", 0, 1, 999);
    GameObject* fixed = MakeCandy("Fixed", 2, 1, 5);
    // Both candies begin while no challenge exists yet, so it is the challenges, beginning in the
    // order below, that have to find them.
    Begin(seeking);
    Begin(fixed);
    Begin(first);
    Begin(shared);
    Begin(again);
    PickUpCh* sharedCh = shared->GetComp<PickUpCh>();
    EXPECT_EQ(sharedCh->mPickUps, std::vector<GameObject*>{seeking}) << "the first challenge of index 999";
    EXPECT_TRUE(again->GetComp<PickUpCh>()->mPickUps.empty());
    EXPECT_TRUE(first->GetComp<PickUpCh>()->mPickUps.empty()) << "a level object adopts through no list";
    // One candy for two players: 1 / 2 = 0 in whole numbers.
    EXPECT_EQ(sharedCh->mPerPlayerTarget, 0);

    GameObject* late = MakeCandy("Late", 4, 1, 999);
    Begin(late);
    EXPECT_EQ(sharedCh->mPickUps, (std::vector<GameObject*>{seeking, late}));
    // The late candy raises the number of pick-ups to 2, but the target was fixed when the
    // challenge began and is not worked out again.
    EXPECT_EQ(sharedCh->mNumberOfPickUps, 2);
    EXPECT_EQ(sharedCh->mPerPlayerTarget, 0) << "the target leaves out the late one";
    GameObject* player = AddPlayer(0, -10);
    // Under the shared rule a candy that is not shown is refused anyway. With the rule switched
    // off, the only reason left for the refusal is that the challenge does not listen to the late
    // candy.
    sharedCh->mGlobal = false;
    Touch(late, player);
    EXPECT_FALSE(late->mDestroyed) << "not heard";

    // A pick-up given another challenge leaves the first one's list.
    late->GetComp<PickUpComp>()->SetOwner(first->GetComp<PickUpCh>());
    // The new owner changes both sides: the old challenge loses the candy from its list and count,
    // and the candy takes over the new challenge's index and the name of its object.
    EXPECT_EQ(sharedCh->mPickUps, std::vector<GameObject*>{seeking});
    EXPECT_EQ(sharedCh->mNumberOfPickUps, 1);
    EXPECT_EQ(late->GetComp<PickUpComp>()->mOwnerIdx, 5);
    EXPECT_EQ(late->GetComp<PickUpComp>()->mOwnerName, "First");
}

TEST_F(PickUpTest, AChallengeWithoutAnIndexTakesTheRunningOneAndAGivenIndexAdvancesIt) {
    PickUpCh given;
    // The running index is static and earlier tests may have advanced it, so the expectations are
    // relative to its value here.
    const int32_t before = PickUpCh::sNextIndex;
    given.FromJson(ChallengeKeys(17, false));
    // A given index moves the running one by a single step, whatever its size: reading 17 does not
    // make it 18.
    EXPECT_EQ(PickUpCh::sNextIndex, before + 1);
    given.Initialize();
    EXPECT_EQ(given.mIndex, 17);
    json keys = ChallengeKeys(0, false);
    // The key has to be absent altogether; an index of 0 in the file would be a given one.
    keys.erase("My_Idx");
    PickUpCh first;
    PickUpCh second;
    first.FromJson(keys);
    second.FromJson(keys);
    first.Initialize();
    second.Initialize();
    EXPECT_EQ(first.mIndex, before + 1);
    EXPECT_EQ(second.mIndex, before + 2);
    EXPECT_EQ(PickUpCh::sNextIndex, before + 3);
    // These challenges are locals without an owner, so they are taken out of the system by hand
    // before they go out of scope; otherwise it would keep pointers to them.
    for (PickUpCh* ch : {&given, &first, &second})
        ch->RemoveFromSystem();
}

TEST_F(PickUpTest, TheChallengesKeysRoundTripAndMissingOrdersTakeThePickUpsPlaceOrNone) {
    // The orders have different numbers of places, with a fraction and a negative value among
    // them, so a mix-up of order, count or sign would show in the comparison.
    const json places = Places({{ZEVec3(1, 2, 3), ZEVec3(4.5f, -5, 0)}, {ZEVec3(7, 8, 9)}});
    json keys = {{"Number of PickUps", 2}, {"Global Challenge", true}, {"Logic", true},
                 {"OneAATLogic", true},    {"My_Idx", 3},              {"All PU Info", places}};
    PickUpCh challenge;
    EXPECT_EQ(CountLines(Printed([&] { challenge.FromJson(keys); })), 0);
    EXPECT_EQ(challenge.mPossiblePositions.size(), 2u);
    json written;
    challenge.ToJson(written);
    EXPECT_EQ(written, keys);

    json other = keys;
    other["OneAATLogic"] = false;
    PickUpCh without;
    without.FromJson(other);
    EXPECT_TRUE(without.mPossiblePositions.empty()) << "read only one at a time";
    json short_;
    without.ToJson(short_);
    EXPECT_FALSE(short_.contains("All PU Info"));

    // Three pick-ups, places for order 0 only: order 1 takes the second pick-up's place, order 2
    // has no pick-up and stays empty.
    GameObject* chest = MakeChallengeObject("Chest", {{"Number of PickUps", 3}, {"Global Challenge", true},
                                                      {"Logic", false}, {"OneAATLogic", true}, {"My_Idx", 999},
                                                      {"All PU Info", Places({{ZEVec3(1, 1, 0)}})}});
    Begin(MakeCandy("A", 6, 1, 999));
    Begin(MakeCandy("B", 8, 2, 999));
    Begin(chest);
    PickUpCh* shared = chest->GetComp<PickUpCh>();
    // Only two candies exist, so the number is set to three by hand to make the writing reach an
    // order that has no pick-up.
    shared->mNumberOfPickUps = 3;
    json saved;
    shared->ToJson(saved);
    // Order 0 keeps its place from the file, order 1 gets (8, 2, 0) from the candy "B", and order
    // 2 is written with the number 0.
    EXPECT_EQ(saved["All PU Info"], Places({{ZEVec3(1, 1, 0)}, {ZEVec3(8, 2, 0)}, {}}));

    PickUpCh broken;
    const std::string printed = Printed([&] {
        broken.FromJson({{"Number of PickUps", "two"}, {"Global Challenge", true}, {"Logic", false},
                         {"OneAATLogic", true}, {"All PU Info", {{{"Order:", 0}, {"Number Posible Vectors", 2},
                                                                  {"Posible_0", {{"x:", 1}, {"y:", 2}, {"z:", 3}}}}}}});
    });
    // The number of pick-ups is text, and order 0 promises two places but gives only "Posible_0":
    // two lines in all.
    EXPECT_EQ(CountLines(printed), 2) << printed;
    // The place that could be read is kept although the one after it is missing.
    EXPECT_EQ(broken.mPossiblePositions[0].size(), 1u);
}

TEST_F(PickUpTest, APickUpMakesItsBoxAStaticGhostAndItsBodyStillAndKeepsItsKeys) {
    GameObject* candy = AddObject(Main(), "Candy", ZEVec3(0, 0, 0), ZEVec2(1, 1));
    ZELBoxCollider2D* box = candy->AddComp<ZELBoxCollider2D>();
    rigidbody* body = candy->AddComp<rigidbody>();
    PickUpComp* pickUp = candy->AddComp<PickUpComp>();
    pickUp->FromJson({{"My OwnerIdx", 4}, {"My OwnerName", "Chest"}});
    Begin(candy);
    EXPECT_TRUE(box->mIsStatic);
    EXPECT_TRUE(box->mIsGhost);
    EXPECT_FALSE(body->mDynamic);
    json written;
    pickUp->ToJson(written);
    // No challenge with index 4 exists here, so nothing adopts the pick-up and both keys are
    // written back as they were read.
    EXPECT_EQ(written, (json{{"My OwnerIdx", 4}, {"My OwnerName", "Chest"}}));

    GameObject* bodyOnly = AddObject(Main(), "Loose", ZEVec3(0, 0, 0), ZEVec2(1, 1));
    rigidbody* loose = bodyOnly->AddComp<rigidbody>();
    bodyOnly->AddComp<PickUpComp>();
    Begin(bodyOnly);
    // The body is made still only together with a box, so a pick-up that has a body alone keeps it
    // dynamic.
    EXPECT_TRUE(loose->mDynamic) << "without a box nothing changes";
}

} // namespace
} // namespace ZEL
