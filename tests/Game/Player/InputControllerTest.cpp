// The input controller: each player's keys and pad turned into its messages, at most one per
// action a frame, the buffered jump, and the skill copy under the scene.
#include "Engine/App/Scene.h"
#include "PlayerKit.h"
#include "Support/VirtualPad.h"

#include <map>

namespace ZEL {
namespace {

using namespace PlayerKit;
using TestKit::CountLines;
using TestKit::Printed;

// What one sender sent, message by message.
struct Sent {
    std::string type;
    int32_t index;
    Player* player;
};

// Puts five message types into one list, so the order in which different types were sent can be
// compared as well as their number.
class Recorder {
public:
    // The dispatcher is handed this object's address, so a Recorder must stay where it is once it
    // listens. A message type without a line here goes unnoticed, also in the checks that nothing
    // was sent.
    void Listen(const void* sender) {
        ZELMessageDispatcher* d = Dispatcher();
        d->Subscribe(sender, this, &Recorder::On<MoveLeftZELMessage>);
        d->Subscribe(sender, this, &Recorder::On<MoveRightZELMessage>);
        d->Subscribe(sender, this, &Recorder::On<JumpZELMessage>);
        d->Subscribe(sender, this, &Recorder::On<ItemUseZELMessage>);
        d->Subscribe(sender, this, &Recorder::On<SkillUseZELMessage>);
    }
    // One body serves each subscribed type; the type is kept by its reflected class name, which is
    // what the tests compare.
    template <class M>
    void On(M* message) {
        mSent.push_back({message->GetType()->mName, message->mPlayerIndex, message->mPlayer});
    }
    std::vector<std::string> Types() const {
        std::vector<std::string> types;
        for (const Sent& sent : mSent)
            types.push_back(sent.type);
        return types;
    }
    std::vector<Sent> mSent;
};

// Makes both players but starts neither, so that a test can still change them, or plug in pads,
// before StartControllers lets the controllers choose their keys and pads.
class ControllerTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        // When the base set-up did not succeed there is no scene to fill, and the controllers stay
        // null.
        if (!mStarted)
            return;
        // No player is in a level here: the players' own handlers stay out of the way.
        for (int index = 0; index < 2; ++index) {
            GameObject* object = MakePlayer(index == 0 ? "player1" : "player2", PlayerJson(index, 0));
            mControllers[index] = object->GetComp<inputController>();
        }
    }
    void StartControllers() {
        for (inputController* controller : mControllers) {
            controller->mOwner->Initialize();
            controller->mOwner->Start();
            // Listening begins after the start, so the lists hold only what later frames send.
            mRecorders[controller].Listen(controller);
        }
        // A list of its own for what is filed under the scene, kept apart from what the
        // controllers send under themselves.
        mRecorders[GetSingleton<Scene>()].Listen(GetSingleton<Scene>());
    }
    // Input, then each controller's frame.
    void Frame() {
        // Input comes first, so the controllers see this frame's keys; the other way round each
        // press would arrive a frame late.
        GetSingleton<Input>()->Update();
        for (inputController* controller : mControllers)
            controller->Update();
    }
    std::vector<std::string> SentBy(int index) { return mRecorders[mControllers[index]].Types(); }
    // Empties the lists but keeps the recorders. Clearing the map instead would destroy objects
    // that the dispatcher still points to.
    void Clear() {
        for (auto& [sender, recorder] : mRecorders)
            recorder.mSent.clear();
    }

    inputController* mControllers[2] = {};
    // A std::map keeps its elements in place when others are added, which the subscriptions need,
    // since they hold each Recorder's address.
    std::map<const void*, Recorder> mRecorders;
};

// Each key is down for one frame and up for two. The check is on the type of each message rather
// than on a count, because a jump goes on sending after its key is up.
TEST_F(ControllerTest, EachPlayersKeysSendItsMessagesOnly) {
    StartControllers();
    struct KeyCase {
        int player;
        int vk;
        const char* message;
    };
    const KeyCase cases[] = {
        {0, 'A', "MoveLeftZELMessage"},  {0, 'D', "MoveRightZELMessage"}, {0, ' ', "JumpZELMessage"},
        {0, 'E', "ItemUseZELMessage"},   {0, 'Q', "SkillUseZELMessage"},  {1, 'J', "MoveLeftZELMessage"},
        {1, 'L', "MoveRightZELMessage"}, {1, 0x12, "JumpZELMessage"},     {1, 'O', "ItemUseZELMessage"},
        {1, 'U', "SkillUseZELMessage"},
    };
    for (const KeyCase& c : cases) {
        Clear();
        Key(c.vk, true);
        Frame();
        Key(c.vk, false);
        Frame();
        Frame();
        const std::vector<std::string> mine = SentBy(c.player);
        ASSERT_FALSE(mine.empty()) << c.vk;
        for (const std::string& type : mine)
            EXPECT_EQ(type, c.message) << c.vk;
        EXPECT_TRUE(SentBy(1 - c.player).empty()) << c.vk << ": the other player's keys";
        for (const Sent& sent : mRecorders[mControllers[c.player]].mSent) {
            EXPECT_EQ(sent.index, c.player);
            EXPECT_EQ(sent.player, mControllers[c.player]->mPlayer);
        }
        // A jump goes on being sent for a while.
        for (int frame = 0; frame < 30; ++frame)
            Frame();
    }
    // Held keys send every frame; left and right together send both, left first.
    Clear();
    Key('A', true);
    Key('D', true);
    for (int frame = 0; frame < 3; ++frame)
        Frame();
    EXPECT_EQ(SentBy(0), (std::vector<std::string>{"MoveLeftZELMessage", "MoveRightZELMessage", "MoveLeftZELMessage",
                                                   "MoveRightZELMessage", "MoveLeftZELMessage",
                                                   "MoveRightZELMessage"}));
}

// The 20 are made up of two in the press's frame, one for the press and one from its buffer entry,
// and one in each of the next 18 frames: 2 + 18.
TEST_F(ControllerTest, JumpPressIsSentTwentyTimesOverNineteenFrames) {
    StartControllers();
    std::string printed;
    std::vector<size_t> perFrame;
    printed = Printed([&] {
        Key(' ', true);
        // Held for a second: one press.
        for (int frame = 0; frame < 60; ++frame) {
            const size_t before = mRecorders[mControllers[0]].mSent.size();
            Frame();
            perFrame.push_back(mRecorders[mControllers[0]].mSent.size() - before);
        }
        Key(' ', false);
        Frame();
    });
    // A single line for sixty frames of holding: the press counts when the key goes down, not
    // while it stays down.
    EXPECT_EQ(printed, "TAVEN: Called to jump\n");
    EXPECT_EQ(mRecorders[mControllers[0]].mSent.size(), 20u);
    EXPECT_EQ(perFrame[0], 2u);
    for (size_t frame = 1; frame < 19; ++frame)
        EXPECT_EQ(perFrame[frame], 1u) << frame;
    for (size_t frame = 19; frame < perFrame.size(); ++frame)
        EXPECT_EQ(perFrame[frame], 0u) << frame;
    EXPECT_EQ(mRecorders[mControllers[0]].mSent.size(), 20u) << "nor after the key's release";

    // Two presses within the window each keep their entry: two sends a frame while both last.
    Clear();
    // The first press's entry ran out long before, so the sends counted here belong to these two
    // presses alone.
    printed = Printed([&] {
        Key(' ', true);
        Frame();
        Key(' ', false);
        Frame();
        Key(' ', true);
        Frame();
        Key(' ', false);
    });
    EXPECT_EQ(CountLines(printed), 2);
    // The first press's frame, its buffer alone, then the second press with both buffers.
    EXPECT_EQ(mRecorders[mControllers[0]].mSent.size(), 2u + 1u + 3u);
}

// Over two frames the controller files two messages under itself and two copies under the scene.
// The sender is the second player, yet the copies say index 0 and carry no player, so a listener
// under the scene can't learn from them who used the skill.
TEST_F(ControllerTest, SkillIsSentTwiceAFrameTheCopyUnderTheSceneWithoutItsPlayer) {
    StartControllers();
    Key('U', true);
    Frame();
    Frame();
    const std::vector<Sent>& mine = mRecorders[mControllers[1]].mSent;
    const std::vector<Sent>& scene = mRecorders[GetSingleton<Scene>()].mSent;
    ASSERT_EQ(mine.size(), 2u);
    ASSERT_EQ(scene.size(), 2u);
    EXPECT_EQ(mine[0].index, 1);
    EXPECT_EQ(mine[0].player, mControllers[1]->mPlayer);
    for (const Sent& copy : scene) {
        EXPECT_EQ(copy.type, "SkillUseZELMessage");
        EXPECT_EQ(copy.index, 0);
        EXPECT_EQ(copy.player, nullptr);
    }
}

// Each row holds one control for three frames, lets go for two, and expects nothing further after
// the release, apart from the jump's buffer.
TEST_F(ControllerTest, PadOfThePlayersNumberDrivesItAndAKeyWinsOverIt) {
    TestKit::VirtualPad first;
    TestKit::VirtualPad second;
    ASSERT_TRUE(first.Plugged() && second.Plugged()) << "SDL gave no virtual controller";
    StartControllers();
    ASSERT_EQ(mControllers[0]->mPadIndex, 0);
    ASSERT_EQ(mControllers[1]->mPadIndex, 1);
    struct PadCase {
        const char* label;
        int player;
        // Called with true to hold the control and with false to let it go, so one loop can work
        // sticks and buttons alike.
        std::function<void(TestKit::VirtualPad&, bool)> act;
        std::vector<std::string> sentOverThreeFrames;
    };
    // These are raw axis values: 20000 of 32767 is about 0.61 and moves the player, while 11000 is
    // about 0.34 and must not, so the label's 0.2 is not a share of the raw range.
    auto stick = [](int16_t x) {
        return [x](TestKit::VirtualPad& pad, bool on) { pad.SetStick(SDL_CONTROLLER_AXIS_LEFTX, on ? x : 0); };
    };
    auto button = [](SDL_GameControllerButton b) {
        return [b](TestKit::VirtualPad& pad, bool on) { pad.Press(b, on); };
    };
    const std::vector<std::string> threeLefts(3, "MoveLeftZELMessage");
    // The jump expects four messages in three frames, 2 + 1 + 1, because its first frame sends
    // both the press and the buffer entry.
    const PadCase cases[] = {
        {"stick left", 0, stick(-20000), threeLefts},
        {"stick right", 1, stick(20000), std::vector<std::string>(3, "MoveRightZELMessage")},
        {"stick inside 0.2", 0, stick(-11000), {}},
        {"A: one press for a held button", 0, button(SDL_CONTROLLER_BUTTON_A), std::vector<std::string>(4, "JumpZELMessage")},
        {"left shoulder", 1, button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER), std::vector<std::string>(3, "ItemUseZELMessage")},
        {"right shoulder", 0, button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER), std::vector<std::string>(3, "SkillUseZELMessage")},
    };
    for (const PadCase& c : cases) {
        Clear();
        TestKit::VirtualPad& pad = c.player == 0 ? first : second;
        c.act(pad, true);
        for (int frame = 0; frame < 3; ++frame)
            Frame();
        c.act(pad, false);
        Frame();
        Frame();
        // Ageing jump entries go on sending; only the first frames are compared.
        std::vector<std::string> sent = SentBy(c.player);
        // Five frames of jumping give 2 + 1 + 1 + 1 + 1 = 6 messages, cut here to the 4 of the
        // held frames. The other actions are compared whole, so one sent after the release would
        // be seen.
        if (sent.size() > c.sentOverThreeFrames.size() && !sent.empty() && sent[0] == "JumpZELMessage")
            sent.resize(c.sentOverThreeFrames.size());
        EXPECT_EQ(sent, c.sentOverThreeFrames) << c.label;
        EXPECT_TRUE(SentBy(1 - c.player).empty()) << c.label << ": the other pad's player";
        // A jump entry lasts 19 frames, so 30 are enough for it to run out before the next row
        // clears the lists.
        for (int frame = 0; frame < 30; ++frame)
            Frame();
    }

    // Key and stick for the same action: one message a frame.
    Clear();
    // Key and stick both ask for left, and three frames must still give three messages, not six.
    first.SetStick(SDL_CONTROLLER_AXIS_LEFTX, -30000);
    Key('A', true);
    for (int frame = 0; frame < 3; ++frame)
        Frame();
    EXPECT_EQ(SentBy(0), threeLefts);
}

TEST_F(ControllerTest, OtherPlayerIndicesKeepTheFirstPlayersKeysAndUseThePadOfTheirNumber) {
    // Has to come before the start, which is when the controller picks its keys and pad by the
    // player's index.
    mControllers[1]->mOwner->GetComp<Player>()->mPlayerIndex = 3;
    StartControllers();
    EXPECT_EQ(mControllers[1]->mLeftKey, 'A');
    EXPECT_EQ(mControllers[1]->mJumpKey, 32);
    EXPECT_EQ(mControllers[1]->mSkillKey, 'Q');
    EXPECT_EQ(mControllers[1]->mPadIndex, 3);
    Key('D', true);
    Frame();
    EXPECT_EQ(SentBy(1), std::vector<std::string>{"MoveRightZELMessage"});
    // Borrowing the first player's keys does not change who is speaking: the message still carries
    // index 3.
    EXPECT_EQ(mRecorders[mControllers[1]].mSent[0].index, 3);
}

// The missing Player is reported once, at the start, by a line naming the component and its
// object. The frames after that must neither send nor print.
TEST_F(ControllerTest, ControllerWithoutAPlayerSendsNothing) {
    GameObject* lone = AddObject(Main(), "lone", ZEVec3(0, 0, 0), ZEVec2(1, 1));
    inputController* controller = lone->AddComp<inputController>();
    const std::string printed = Printed([&] { Begin(lone); });
    EXPECT_EQ(CountLines(printed), 1) << printed;
    EXPECT_NE(printed.find("inputController of \"lone\""), std::string::npos) << printed;
    Recorder heard;
    heard.Listen(controller);
    for (int vk : {'A', 'D', ' ', 'E', 'Q'})
        Key(vk, true);
    // This controller isn't one of the fixture's two, so Frame() would not update it and the same
    // two steps are done here.
    const std::string later = Printed([&] {
        for (int frame = 0; frame < 3; ++frame) {
            GetSingleton<Input>()->Update();
            controller->Update();
        }
    });
    EXPECT_TRUE(heard.mSent.empty());
    EXPECT_EQ(later, "");
}

// The Player's handlers are filed under its controller too, so shutting the controller down cuts
// off the Player as well as the recorder.
TEST_F(ControllerTest, ShutdownDropsEveryHandlerFiledUnderTheController) {
    StartControllers();
    Player* player = mControllers[0]->mPlayer;
    // Gives mNextState a known value. Had the Player heard the D key's message, it would have
    // asked for Move instead.
    Force(player, "Idle");
    mControllers[0]->Shutdown();
    Key('D', true);
    Frame();
    EXPECT_TRUE(SentBy(0).empty());
    EXPECT_EQ(player->Machine(Player::kMovement)->mNextState->mName, "Idle") << "the Player heard nothing either";
}

} // namespace
} // namespace ZEL
