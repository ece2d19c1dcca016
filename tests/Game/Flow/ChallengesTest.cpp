// The list of an object's challenges: its announcement of "All Challenges", which finishes it hears,
// and when it takes a finished challenge off its object.
#include "Game/Level/LevelObjectKit.h"

namespace ZEL {
namespace {

using namespace LevelObjectKit;

// The tests read the finishes the fixture heard. Those include finishes the tests send themselves
// as well as the list's own announcement.
class ChallengesTest : public LevelObjectTest {
protected:
    // Counts by name, because the total would mix single challenges with "All Challenges". A
    // comparison adds 0 or 1.
    static size_t Finishes(const Heard& heard, const char* name) {
        size_t n = 0;
        for (const Heard::Finish& finish : heard.mFinishes)
            n += finish.mName == name;
        return n;
    }
};

// Reads, in the same send as the list, whether the finished challenge is still on its object.
struct DoorLikeReader {
    // The answer has to be taken during the send, since the list may remove the component as soon
    // as the send has returned. A finish without a sender counts as not there.
    void On(ChallengeFinish* message) {
        mStillThere.push_back(message->mSenderObject && message->mSenderObject->GetComp<PickUpCh>());
        mKeys.push_back(ChallengeKey(*message));
    }
    std::vector<bool> mStillThere;
    std::vector<std::string> mKeys;
};

TEST_F(ChallengesTest, AListWithoutChallengesAnnouncesAllChallengesOnItsFirstUpdateOnce) {
    GameObject* player = MakeLevelPlayer(0, 0, true);
    Begin(player);
    EXPECT_TRUE(mHeard.mFinishes.empty()) << "a player with a list does not announce at its start";
    // Four frames and still one announcement: the empty list speaks on its first update and stays
    // silent on the later ones.
    Step(4);
    ASSERT_EQ(mHeard.mFinishes.size(), 1u);
    EXPECT_EQ(mHeard.mFinishes[0].mName, "All Challenges");
    EXPECT_EQ(mHeard.mFinishes[0].mPlayer, 0);
    EXPECT_EQ(mHeard.mFinishes[0].mSender, "player1");

    // On an object without a player the announcement names none.
    GameObject* crate = AddObject(Main(), "Crate", ZEVec3(0, 0, 0), ZEVec2(1, 1));
    crate->AddComp<ChallengesComp>();
    Begin(crate);
    Step(2);
    ASSERT_EQ(mHeard.mFinishes.size(), 2u);
    // With no player on the object the number is -1, so it cannot be mistaken for player 0.
    EXPECT_EQ(mHeard.mFinishes[1].mPlayer, -1);
    EXPECT_EQ(mHeard.mFinishes[1].mSender, "Crate");
}

// Finishing one of two challenges shortens the list to one. The announcement needs an empty list,
// so the remaining challenge holds it back through all thirty frames.
TEST_F(ChallengesTest, AChallengeThatNeverFinishesKeepsAllChallengesFromBeingAnnounced) {
    GameObject* player = MakeLevelPlayer(0, 0, true);
    player->AddComp<PickUpCh>()->FromJson(ChallengeKeys(40, false));
    player->AddComp<B_Challenge>();
    Begin(player);
    ChallengesComp* list = player->GetComp<ChallengesComp>();
    ASSERT_EQ(list->mChallenges.size(), 2u);
    Finish(player, "PickUpCh", player);
    EXPECT_EQ(list->mChallenges.size(), 1u);
    Step(30);
    EXPECT_EQ(Finishes(mHeard, "All Challenges"), 0u);
}

// Removal goes by name, so a single finish takes off both challenges. It is put off until the send
// is over, so that handlers called after the list's own can still read the component.
TEST_F(ChallengesTest, OneFinishTakesOffEveryChallengeOfItsNameOnceAfterItsSendHasReturned) {
    GameObject* player = MakeLevelPlayer(0, 0, true);
    player->AddComp<PickUpCh>()->FromJson(ChallengeKeys(41, false));
    player->AddComp<PickUpCh>()->FromJson(ChallengeKeys(42, false));
    Begin(player);
    ChallengesComp* list = player->GetComp<ChallengesComp>();
    ASSERT_EQ(list->mChallenges.size(), 2u);
    // Filed after the list: it reads the challenge within the same send.
    DoorLikeReader reader;
    Dispatcher()->Subscribe(Main(), &reader, &DoorLikeReader::On);

    Finish(player, "PickUpCh", player);
    EXPECT_EQ(reader.mStillThere, std::vector<bool>{true});
    // The key joins the sender's name, the challenge's name and the number of the first of the
    // two, 41. A single entry also shows that the finish was sent once.
    EXPECT_EQ(reader.mKeys, std::vector<std::string>{"player1PickUpCh41"});
    EXPECT_EQ(player->GetComp<PickUpCh>(), nullptr) << "both are gone once the send has returned";
    EXPECT_TRUE(list->mChallenges.empty());
    EXPECT_TRUE(list->mFinished.empty());

    Step();
    EXPECT_EQ(Finishes(mHeard, "All Challenges"), 1u);
    // The reader is a local, so its handler has to be taken off before it goes out of scope.
    Dispatcher()->Unsubscribe(Main(), &reader, &DoorLikeReader::On);
}

TEST_F(ChallengesTest, AFinishInsideAnotherSendWaitsForTheOutermostSend) {
    GameObject* player = MakeLevelPlayer(0, 0, true);
    player->AddComp<PickUpCh>()->FromJson(ChallengeKeys(43, false));
    Begin(player);
    // A finish sent from inside another message's handler, as a candy's touch sends one.
    struct Relay {
        void On(getPlayer*) {
            ChallengeFinish finish;
            finish.mChallengeName = "PickUpCh";
            finish.mSenderObject = mSender;
            Dispatcher()->SendMessage(mSender->mSpace, &finish);
            // Read between the end of the inner send and the end of the outer one. The challenge
            // must still be there, which shows that the removal waits for the outer send and not
            // just for the finish's own.
            mAfterInnerSend = mSender->GetComp<PickUpCh>() != nullptr;
        }
        GameObject* mSender = nullptr;
        bool mAfterInnerSend = false;
    } relay{player};
    Dispatcher()->Subscribe(Main(), &relay, &Relay::On);
    // Starts the outer send, whose handler in the relay sends the finish. By the time this
    // returns, the removal has been done.
    Announce(player);
    EXPECT_TRUE(relay.mAfterInnerSend);
    EXPECT_EQ(player->GetComp<PickUpCh>(), nullptr);
    Dispatcher()->Unsubscribe(Main(), &relay, &Relay::On);
}

// A finish belongs to the list on the object that sent it. The chest's finish names the first
// player as its player, yet takes nothing off that player, because the sender is the chest.
TEST_F(ChallengesTest, FinishesOfAnotherObjectsChallengesTakeNothingOff) {
    GameObject* first = MakeLevelPlayer(0, 0, true);
    first->AddComp<PickUpCh>()->FromJson(ChallengeKeys(44, false));
    Begin(first);
    GameObject* second = MakeLevelPlayer(1, 3, true);
    second->AddComp<PickUpCh>()->FromJson(ChallengeKeys(45, false));
    Begin(second);
    GameObject* chest = MakeChallengeObject("Chest", ChallengeKeys(46, false));
    Begin(chest);
    Finish(chest, "PickUpCh", first);
    Finish(second, "PickUpCh", second);
    EXPECT_NE(first->GetComp<PickUpCh>(), nullptr);
    EXPECT_EQ(second->GetComp<PickUpCh>(), nullptr);
    EXPECT_EQ(first->GetComp<ChallengesComp>()->mChallenges.size(), 1u);

    // The second list's shutdown leaves the first list's handlers filed under the space.
    Main()->DestroyObject(second);
    // The first list still has to hear its own finish after the other list is gone. If that
    // shutdown had dropped both lists' handlers, this challenge would stay on.
    Finish(first, "PickUpCh", first);
    EXPECT_EQ(first->GetComp<PickUpCh>(), nullptr);
}

// Removing the component directly does not tell the list, so its entry lingers. The next finish
// drops that entry along with the finished challenge. Otherwise the list would stay at one and
// never announce, as with a challenge that never finishes.
TEST_F(ChallengesTest, AChallengeTakenOffByOtherCodeIsForgottenAtTheNextFinish) {
    GameObject* player = MakeLevelPlayer(0, 0, true);
    player->AddComp<PickUpCh>()->FromJson(ChallengeKeys(47, false));
    player->AddComp<B_Challenge>();
    Begin(player);
    ChallengesComp* list = player->GetComp<ChallengesComp>();
    player->RemoveComp(player->GetComp<B_Challenge>());
    Finish(player, "PickUpCh", player);
    EXPECT_TRUE(list->mChallenges.empty());
    Step();
    EXPECT_EQ(Finishes(mHeard, "All Challenges"), 1u);
}

TEST_F(ChallengesTest, TheListWritesItsSizeAndReadsNothing) {
    GameObject* player = MakeLevelPlayer(0, 0, true);
    player->AddComp<B_Challenge>();
    player->AddComp<B_Challenge>();
    Begin(player);
    ChallengesComp* list = player->GetComp<ChallengesComp>();
    json written;
    list->ToJson(written);
    EXPECT_EQ(written, (json{{"Number of Challenges", 2}}));
    // Checked separately, because json compares a signed and an unsigned 2 as equal and the
    // comparison above would accept either.
    EXPECT_TRUE(written["Number of Challenges"].is_number_unsigned());
    ChallengesComp fresh;
    // The written count of 2 is an output for readers of the file: reading it back creates no
    // challenges, and the fresh list then writes 0.
    fresh.FromJson(written);
    EXPECT_TRUE(fresh.mChallenges.empty());
    json none;
    fresh.ToJson(none);
    EXPECT_EQ(none, (json{{"Number of Challenges", 0}}));
}

} // namespace
} // namespace ZEL
