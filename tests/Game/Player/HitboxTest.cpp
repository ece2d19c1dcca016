// The hit box's grab as the grabbed player takes it: whichever player it touches hears index 0, and
// is stunned for two seconds with the push of the grab's direction.
#include "PlayerKit.h"

namespace ZEL {
namespace {

using namespace PlayerKit;

struct Grabs {
    void On(PlayerGrabbedZELMessage* message) { mHeard.push_back(*message); }
    std::vector<PlayerGrabbedZELMessage> mHeard;
};

// The hit box component stands alone and its contacts are sent by hand. The push and the sound
// come while the message is being handled, the stun itself at the machine's next update.
TEST_F(PlayerTest, AHitBoxGrabStunsEitherPlayerForTwoSecondsWithThePushOfItsDirection) {
    struct GrabCase {
        int grabbed;
        int direction;
    };
    // Both players with both directions. The same two players serve all four rows, so each row has
    // to end with its target back in Idle.
    const GrabCase cases[] = {{0, -1}, {0, 1}, {1, -1}, {1, 1}};
    Player* players[2] = {Begun("player1", PlayerJson(0, 0)), Begun("player2", PlayerJson(1, 1), ZEVec2(5, 0))};
    for (const GrabCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "player " << c.grabbed + 1 << ", direction " << c.direction);
        Player* target = players[c.grabbed];
        rigidbody* body = target->mBody;
        // No physics step runs here to use up a force, so it is cleared to make sure that the
        // values read below come from this row's grab.
        body->mForce = ZEVec2(0, 0);
        GameObject* object = AddObject(Main(), "hitbox", ZEVec3(0, 0, 0), ZEVec2(1, 1));
        auto* hitbox = object->AddComp<hitboxComp>();
        hitbox->mGrabDirection = c.direction;
        Begin(object);
        Grabs grabs;
        Dispatcher()->Subscribe(target, &grabs, &Grabs::On);

        collisionEnter contact;
        contact.otherObject = target->mOwner;
        Dispatcher()->SendMessage(object, &contact);
        ASSERT_EQ(grabs.mHeard.size(), 1u);
        EXPECT_EQ(grabs.mHeard[0].mPlayerIndex, 0);
        EXPECT_EQ(grabs.mHeard[0].mPlayer, target);
        EXPECT_EQ(grabs.mHeard[0].mGrabDirection, c.direction);
        EXPECT_EQ(body->mForce.x, 15.0f * static_cast<float>(c.direction));
        EXPECT_EQ(body->mForce.y, 7.0f);
        EXPECT_TRUE(Playing(target, "Character Grabber (Slap)"));

        Logic::StateMachine* machine = target->Machine(Player::kMovement);
        machine->Update();
        ASSERT_EQ(StateOf(target), "Stun");
        EXPECT_EQ(StateNamed<Player::State_Stun>(target, "Stun")->mDuration, 2.0f);
        // With the update above this makes 111 steps, about 1.85 seconds and still stunned. The 15
        // that follow bring it to 126, or 2.1 seconds, just past the end.
        for (int frame = 0; frame < 110; ++frame)
            machine->Update();
        EXPECT_EQ(StateOf(target), "Stun");
        for (int frame = 0; frame < 15; ++frame)
            machine->Update();
        EXPECT_EQ(StateOf(target), "Idle") << "two seconds later";

        // The player outlives this pass but grabs does not; without this the dispatcher would go
        // on calling a recorder that is gone.
        Dispatcher()->Unsubscribe(target, &Grabs::On);
        mMain->DestroyObject(object);
    }
}

} // namespace
} // namespace ZEL
