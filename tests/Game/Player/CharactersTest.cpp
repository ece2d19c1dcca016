// The nine characters a player is dressed as, and the grab's hit box: what it tells the players it
// touches, and that it reaches a player standing beside the grabber on the first level's floor.
#include "Game/GameKit.h"
#include "PlayerKit.h"

#include <cmath>

namespace ZEL {
namespace {

using namespace PlayerKit;
using TestKit::Printed;

// One row per character: type goes into the player's JSON, className and parent are compared with
// the reflected type names, and skeleton is the file name without its ".spine" ending.
struct CharacterCase {
    int type;
    const char* className;
    const char* parent;
    const char* skeleton;
    ZEVec2 scale;
};

// The factory and GetComp are asked for these class names by string, so renaming a component class
// means changing its row here too. Rows are found by their type field, not by their position.
const CharacterCase kCharacters[] = {
    {0, "mermaidComp", "dasherComp", "mermaid", ZEVec2(1, 1.3f)},
    {1, "hanselComp", "characterComp", "hanselgretel", ZEVec2(1, 1)},
    {2, "cpnHookComp", "characterComp", "cpnhook", ZEVec2(1, 1.2f)},
    {3, "peterPanComp", "dasherComp", "peterpan", ZEVec2(1, 1.3f)},
    {4, "seaWitchComp", "dasherComp", "seawitch", ZEVec2(1, 1)},
    {5, "whiteRabbitComp", "dasherComp", "whiterabbit", ZEVec2(1.2f, 1.2f)},
    {6, "redHoodComp", "characterComp", "redhood", ZEVec2(1, 1)},
    {7, "madHatComp", "characterComp", "madhat", ZEVec2(1.3f, 1.3f)},
    {8, "wolfComp", "characterComp", "wolf", ZEVec2(1, 1)},
};

// Each pass builds one player of the row's type, lets it begin, and compares what the character
// component did to the object with the row. All passes share one scene, so each ends by destroying
// its player.
TEST_F(PlayerTest, EachCharacterDressesThePlayerInItsSkeletonSizeAndScale) {
    Factory* factory = GetSingleton<Factory>();
    for (const CharacterCase& c : kCharacters) {
        // The sea witch and the white rabbit are not known to the factory until a player needs them.
        const bool atStartUp = c.type != 4 && c.type != 5;
        // Has to be asked before the player begins: for types 4 and 5 the answer is false here and
        // true at the check further down, while for the other seven it is true both times.
        EXPECT_EQ(factory->IsRegistered(c.className), atStartUp) << c.className;

        GameObject* object = MakePlayer("player1", PlayerJson(0, c.type), ZEVec2(-3, 0));
        // The scene's own scale and collider size are replaced.
        object->GetComp<TransformComp>()->mLocal.mScale = ZEVec2(4, 4);
        // Neither (4, 4) nor (3, 2) equals a value expected below, so a character that left the
        // scene's numbers alone could not pass.
        object->GetComp<ZELBoxCollider2D>()->mSize = ZEVec2(3, 2);
        const std::string printed = Printed([&] { Begin(object); });
        EXPECT_EQ(printed, "") << c.className;
        Player* player = object->GetComp<Player>();
        // An ASSERT, because the lines after it go through this pointer; a missing character then
        // ends the test instead of crashing it.
        ASSERT_NE(player->mCharacter, nullptr) << c.className;
        EXPECT_EQ(player->mCharacter->GetType()->mName, c.className);
        ASSERT_NE(player->mCharacter->GetType()->mParent, nullptr);
        EXPECT_EQ(player->mCharacter->GetType()->mParent->mName, c.parent);
        // The character is a component of the player's own object, and looking it up by class name
        // must give the very one the Player holds.
        EXPECT_EQ(object->GetComp(c.className), player->mCharacter);
        EXPECT_TRUE(factory->IsRegistered(c.className)) << c.className;

        SkeletonAnimComp* skeleton = object->GetComp<SkeletonAnimComp>();
        ASSERT_NE(skeleton->my_spine, nullptr);
        EXPECT_EQ(skeleton->my_spine->mName, std::string(c.skeleton) + ".spine");
        ASSERT_NE(skeleton->skeleton, nullptr) << c.className;
        const spine::TrackEntry* idle = skeleton->animation_state->getCurrent(0);
        ASSERT_NE(idle, nullptr);
        EXPECT_EQ(idle->getAnimation()->getName(), "character_idle");
        EXPECT_TRUE(idle->getLoop());
        const ZEVec2 scale = object->GetComp<TransformComp>()->mLocal.mScale;
        EXPECT_EQ(scale.x, c.scale.x) << c.className;
        EXPECT_EQ(scale.y, c.scale.y) << c.className;
        // The collider is 1 by 1 for each row, whatever the scale: the mad hatter's 1.3 goes into
        // the transform and is not multiplied into this size.
        EXPECT_EQ(object->GetComp<ZELBoxCollider2D>()->mSize.Get().x, 1.0f);
        EXPECT_EQ(object->GetComp<ZELBoxCollider2D>()->mSize.Get().y, 1.0f);
        // Its first frame turns it to face its way (it stands left of the origin), the size kept.
        Step();
        EXPECT_EQ(object->GetComp<TransformComp>()->mLocal.mScale.x, -c.scale.x) << c.className;
        // The next pass makes another "player1", so this one is destroyed and the scene updated
        // before the loop goes round.
        mMain->DestroyObject(object);
        mMain->Update();
    }
}

// The object gets no Player, skeleton or collider from the test, so the character has to pass over
// what it can't find and still set the scale, here from 1 to 1.3.
TEST_F(PlayerTest, CharacterWithoutSkeletonOrColliderStillScalesThePlayer) {
    GameObject* object = AddObject(Main(), "player1", ZEVec3(0, 0, 0), ZEVec2(1, 1));
    object->AddComp<madHatComp>();
    Begin(object);
    EXPECT_EQ(object->GetComp<TransformComp>()->mLocal.mScale.x, 1.3f);
    EXPECT_EQ(object->GetComp<TransformComp>()->mLocal.mScale.y, 1.3f);
}

// Hears the grabs under one Player.
struct Grabs {
    // Stores a copy instead of the pointer, so the list stays readable whatever becomes of the
    // sender's message after the call.
    void On(PlayerGrabbedZELMessage* message) { mHeard.push_back(*message); }
    std::vector<PlayerGrabbedZELMessage> mHeard;
};

// Drives only the grabber's movement machine, the transforms and the collisions by hand, so the
// two players stay where they are put and the grabs can be counted frame by frame.
TEST_F(PlayerTest, HitBoxTellsEveryPlayerItTouchesOncePerFrameWithIndexZero) {
    Player* grabber = Begun("player1", PlayerJson(0, 2));
    // A player that nothing moves, beside the grabber, where the hit box comes out.
    GameObject* standing = AddObject(Main(), "player2", ZEVec3(2, 0, 0), ZEVec2(1, 1));
    // With width 1 around x 2 and the offset lifting it by half its height, the collider covers x
    // 1.5 to 2.5 and y 0 to 1.
    ZELBoxCollider2D* box = standing->AddComp<ZELBoxCollider2D>();
    box->mSize = ZEVec2(1, 1);
    box->mOffset = ZEVec2(0, 0.5f);
    Player* target = standing->AddComp<Player>();
    target->FromJson(PlayerJson(1, 1));
    // This player is put together by hand rather than by the kit, so whatever its start prints is
    // caught and dropped.
    Printed([&] { Begin(standing); });
    // A second object in the hit box's way, but without a Player. It must add nothing to the one
    // grab a frame expected below.
    GameObject* crate = AddObject(Main(), "Crate", ZEVec3(2.5f, 0, 0), ZEVec2(1, 1));
    crate->AddComp<ZELBoxCollider2D>()->mSize = ZEVec2(1, 1);
    Begin(crate);
    Grabs grabs;
    // Grabs are filed under the player that is touched, not under the grabber or the hit box, so
    // that is the sender to listen to.
    Dispatcher()->Subscribe(target, &grabs, &Grabs::On);

    // Set before the grab is entered, because the side comes from the displacement: moving right
    // gives the grab direction -1 checked below.
    grabber->mDisplacement = ZEVec2(0.1f, 0);
    Force(grabber, "Grab");
    GameObject* hitbox = grabber->mOwner->mChildren.at(0);
    std::vector<size_t> perFrame;
    for (int frame = 0; frame < 50; ++frame) {
        const size_t before = grabs.mHeard.size();
        // The order matters: the machine may switch the hit box on, the transform pass puts it in
        // place, and the collisions then report it in the same frame. With the collisions first,
        // the first grab would be counted a frame late.
        grabber->Machine(Player::kMovement)->Update();
        TransformPass();
        GetSingleton<Collisions>()->Update();
        perFrame.push_back(grabs.mHeard.size() - before);
    }
    // The box comes out at 60 % of Captain Hook's grab: from then on, one grab a frame.
    const int opens = static_cast<int>(std::ceil(0.6f * TrackZeroDuration(grabber->mSkeleton) * 60.0f - 1e-3f));
    // The index starts at 0, so frame + 1 is the number of updates done. A track of one second
    // would give 36 updates, and index 35 would be the first with a grab. The small amount taken
    // off before rounding up keeps 36.00001 from becoming 37.
    for (int frame = 0; frame < 50; ++frame)
        EXPECT_EQ(perFrame[static_cast<size_t>(frame)], frame + 1 >= opens ? 1u : 0u) << frame;
    ASSERT_FALSE(grabs.mHeard.empty());
    for (const PlayerGrabbedZELMessage& grab : grabs.mHeard) {
        // The target was made with index 1, so the index in the message doesn't tell who was
        // grabbed; mPlayer does.
        EXPECT_EQ(grab.mPlayerIndex, 0) << "also for the second player";
        EXPECT_EQ(grab.mPlayer, target);
        EXPECT_EQ(grab.mGrabDirection, -1);
    }
    // Fifty frames are about 0.83 seconds, still within the grab's one second, so the box has not
    // been taken away yet.
    EXPECT_TRUE(hitbox->mEnabled);
}

// No grab state and no collision pass here: the contact is sent by hand under the hit box's
// object, which leaves the component's own handler as the only thing tested.
TEST_F(PlayerTest, HitBoxShutdownStopsItsGrabs) {
    GameObject* object = AddObject(Main(), "hitbox", ZEVec3(0, 0, 0), ZEVec2(1, 1));
    hitboxComp* hitbox = object->AddComp<hitboxComp>();
    Begin(object);
    Player* touched = Begun("player2", PlayerJson(1, 1));
    Grabs grabs;
    Dispatcher()->Subscribe(touched, &grabs, &Grabs::On);
    collisionEnter contact;
    contact.otherObject = touched->mOwner;
    Dispatcher()->SendMessage(object, &contact);
    EXPECT_EQ(grabs.mHeard.size(), 1u);
    collisionEnter nobody;
    nobody.otherObject = object;
    Dispatcher()->SendMessage(object, &nobody);
    EXPECT_EQ(grabs.mHeard.size(), 1u) << "an object without a Player is not grabbed";
    // The contact sent next is the one that gave a grab above, so only the Shutdown can account
    // for the silence.
    hitbox->Shutdown();
    Dispatcher()->SendMessage(object, &contact);
    EXPECT_EQ(grabs.mHeard.size(), 1u);
}

TEST_F(PlayerTest, GrabReachesThePlayerBesideItOnTheFirstLevelsFloor) {
    LoadLevel();
    Player* grabber = LevelPlayer(0);
    Player* other = LevelPlayer(1);
    ASSERT_TRUE(grabber && other);
    // Let both settle on the floor, facing the way they start.
    Step(20);
    ASSERT_EQ(StateOf(grabber), "Idle");
    ASSERT_EQ(StateOf(other), "Idle");
    Grabs grabs;
    Dispatcher()->Subscribe(other, &grabs, &Grabs::On);
    // Noted before the grab starts, as the mark the later position is compared with.
    const float otherX = TransformOf(other)->mWorld.mPosition.x;
    Force(grabber, "Grab");
    // Sixty frames are the whole length of a grab. The loop stops at the first grab heard, so the
    // steps after it are counted from the contact.
    for (int frame = 0; frame < 60 && grabs.mHeard.empty(); ++frame)
        Step();
    ASSERT_FALSE(grabs.mHeard.empty()) << "the hit box never touched the other player";
    // The grab only asks for the stun; the change is made when the movement machine next updates,
    // which this extra frame makes sure of.
    Step();
    EXPECT_EQ(StateOf(other), "Stun");
    // Pushed by the grab towards the grabber.
    Step(10);
    EXPECT_LT(TransformOf(other)->mWorld.mPosition.x, otherX);
    EXPECT_GT(TransformOf(other)->mWorld.mPosition.y, -1.0f + 0.05f) << "and lifted off the floor";
}

} // namespace
} // namespace ZEL
