// Personal doors (the link to their button at the first update, its tint, opening for their own
// player only, the look) and ability doors (gone at the first skill).
#include "LevelObjectKit.h"

namespace ZEL {
namespace {

using namespace LevelObjectKit;
using TestKit::CountLines;
using TestKit::Printed;

// Sets doors, buttons, keys and players in a scene and reads what follows from tints, state names,
// collision groups and the unlock messages kept in mHeard. A door ties itself to its button in its
// first update, so a test either steps a frame or calls LinkButton itself before it expects a tie.
// An unlock message opens the door by the button's name: the way through is freed when the message
// arrives, and the state follows at a later update. The last test covers ability doors, which
// answer a skill message instead.
class PersonalDoorTest : public LevelObjectTest {};

TEST_F(PersonalDoorTest, TheSecondPlayersDoorTiesItsButtonTintsBothAndOpensForThatPlayerOnly) {
    AddFloor(0);
    GameObject* first = AddPlayer(0, -6);
    GameObject* second = AddPlayer(1, -9);
    ZELButton* button = AddButton("B", -3);
    PersonalDoor* door = AddPersonalDoor("Door", "B", 1, 0);
    EXPECT_TRUE(door->mLinkPending);
    EXPECT_EQ(ColourOf(door->mOwner), (std::vector<float>{1, 1, 1, 1}));

    Step();
    EXPECT_FALSE(door->mLinkPending);
    EXPECT_EQ(button->mDoorObject, door->mOwner);
    EXPECT_EQ(ColourOf(door->mOwner), (std::vector<float>{0, 0, 0.5f, 1}));
    EXPECT_EQ(ColourOf(button->mOwner), (std::vector<float>{0, 0, 0.5f, 1}));
    EXPECT_EQ(door->mPlayerObject, second);

    // The button serves the player of the door tied to it, so two frames of contact by the first
    // player send no unlock at all.
    Teleport(first, -3);
    Step(2);
    Teleport(first, -6);
    EXPECT_TRUE(mHeard.mUnlocks.empty());
    EXPECT_EQ(StateOf(door), "Init");

    Teleport(second, -3);
    Step();
    Teleport(second, -9);
    // The player is already off the button here, so the door opens and stays open without anyone
    // standing on it.
    Step();
    EXPECT_EQ(StateOf(door), "Open");
    EXPECT_EQ(GhostFor(door->mOwner, "Player2"), 1);
    EXPECT_EQ(GhostFor(door->mOwner, "Player1"), 0);
    // The opening animation runs at half speed, and sixty frames later the scale is 0, which
    // freezes the last pose.
    EXPECT_FLOAT_EQ(door->mSkeletonAnim->time_scale, 0.5f);
    Step(60);
    EXPECT_FLOAT_EQ(door->mSkeletonAnim->time_scale, 0.0f) << "the open pose is held";
    Step(600);
    EXPECT_EQ(StateOf(door), "Open") << "it never closes";
}

TEST_F(PersonalDoorTest, TheColourFollowsThePlayerIndex) {
    // Index 0 gives red and 1 dark blue; any other index tried gives black, including 99, the
    // value a door keeps when its settings name no player.
    const std::pair<int, std::vector<float>> cases[] = {
        {0, {1, 0, 0, 1}}, {1, {0, 0, 0.5f, 1}}, {2, {0, 0, 0, 1}}, {99, {0, 0, 0, 1}}};
    for (const auto& [index, colour] : cases) {
        SCOPED_TRACE(index);
        ZELButton* button = AddButton("B", -3);
        PersonalDoor* door = AddPersonalDoor("Door", "B", index, 0);
        // Linking by hand needs no frame and no player in the scene: the tint comes from the index
        // alone.
        door->LinkButton();
        EXPECT_EQ(ColourOf(door->mOwner), colour);
        EXPECT_EQ(ColourOf(button->mOwner), colour);
        // The next round uses the same names, so the old pair has to go or the search for "B"
        // could meet the earlier button.
        Main()->DestroyObject(door->mOwner);
        Main()->DestroyObject(button->mOwner);
    }
}

TEST_F(PersonalDoorTest, AButtonHeldAsAChildIsFoundAndTheChildrenComeBeforeTheirParent) {
    // The parent shares the name "B" and carries a key, which would end the search without a link.
    // The button is reached only because children are looked at before their parent.
    GameObject* holder = AddObject(Main(), "B", ZEVec3(-3, 0, 0), ZEVec2(1, 1));
    holder->AddComp<ZELKey>();
    GameObject* child = MakeButton("B", 0);
    holder->AddChild(child, false);
    Begin(holder);
    PersonalDoor* door = AddPersonalDoor("Door", "B", 0, 3);
    door->LinkButton();
    EXPECT_EQ(child->GetComp<ZELButton>()->mDoorObject, door->mOwner);
}

TEST_F(PersonalDoorTest, TheLinkSearchEndsAtAKeyOrFindsNothingAndRunsOnce) {
    GameObject* player = AddPlayer(0, -6);
    ZELKey* key = AddKey("K", -3);
    // The key is added before the button of the same name, so the search meets it first and stops
    // there, leaving the door untinted.
    AddButton("K", 3);
    PersonalDoor* byKey = AddPersonalDoor("ByKey", "K", 0, 0);
    PersonalDoor* byNothing = AddPersonalDoor("ByNothing", "Nowhere", 0, 6);
    Step();
    EXPECT_EQ(ColourOf(byKey->mOwner), (std::vector<float>{1, 1, 1, 1})) << "the key comes first: no link";
    EXPECT_EQ(ColourOf(byNothing->mOwner), (std::vector<float>{1, 1, 1, 1}));
    EXPECT_FALSE(byNothing->mLinkPending);
    // The failed search has already cleared mLinkPending, so no later update looks again.
    AddButton("Nowhere", 9);
    Step();
    EXPECT_EQ(ColourOf(byNothing->mOwner), (std::vector<float>{1, 1, 1, 1})) << "a button made later is not linked";

    // The unlock is matched by name and needs no link. The ghost flag changes within the touch
    // itself, while the state waits for the next step.
    Touch(key->mOwner, player);
    EXPECT_EQ(GhostFor(byKey->mOwner, "Player1"), 1) << "the key's message still opens the door";
    Step();
    EXPECT_EQ(StateOf(byKey), "Open");
}

TEST_F(PersonalDoorTest, TwoDoorsOfOneButtonBothOpenAndTheLastToUpdateServesItsPlayer) {
    GameObject* first = AddPlayer(0, -6);
    GameObject* second = AddPlayer(1, -9);
    ZELButton* button = AddButton("B", -3);
    PersonalDoor* mine = AddPersonalDoor("Mine", "B", 0, 0);
    // Both doors write themselves into the button's single mDoorObject. This one updates second
    // and replaces the first, so the button now answers to player index 1.
    PersonalDoor* yours = AddPersonalDoor("Yours", "B", 1, 3);
    Step();
    EXPECT_EQ(button->mDoorObject, yours->mOwner);
    Touch(button->mOwner, first);
    EXPECT_TRUE(mHeard.mUnlocks.empty());
    // One message is enough for both doors, because each listens for the name "B" whichever door
    // the button holds.
    Touch(button->mOwner, second);
    ASSERT_EQ(mHeard.mUnlocks.size(), 1u);
    Step();
    EXPECT_EQ(StateOf(mine), "Open");
    EXPECT_EQ(StateOf(yours), "Open");
    EXPECT_EQ(GhostFor(mine->mOwner, "Player1"), 1) << "each door opens for its own player";
    EXPECT_EQ(GhostFor(yours->mOwner, "Player2"), 1);
    EXPECT_EQ(GhostFor(yours->mOwner, "Player1"), 0);
}

TEST_F(PersonalDoorTest, ADoorOpenedBeforeItsPlayerIsKnownChangesOnlyItsLook) {
    GameObject* player = AddPlayer(0, -6);
    PersonalDoor* door = AddPersonalDoor("Door", "B", 0, 0);
    // No frame has run yet, so the door has not found its player. The state still goes to Open,
    // but there is nobody to let through and Player1 stays blocked.
    Unlock("B", true, 5.0f, player);
    Unlock("Other", true, 5.0f, player);
    Step();
    EXPECT_EQ(StateOf(door), "Open");
    EXPECT_EQ(GhostFor(door->mOwner, "Player1"), 0);
    EXPECT_EQ(door->mOwner->GetComp<ZELBoxCollider2D>()->mGroup->mName, "Door4294967295");
}

TEST_F(PersonalDoorTest, ButtonNameAndPlayerIndexRoundTripEachReadOnlyWhenPresent) {
    struct JsonCase {
        json given;
        const char* button;
        int index;
        int lines;
    };
    // An absent key keeps its default in silence, while a value of the wrong type keeps the
    // default and prints one line: 4 and "one" together give two lines, "" and 99.
    const JsonCase cases[] = {
        {{{"MyButtonName", "B"}, {"Player Idx", 1}}, "B", 1, 0},
        {json::object(), "", 99, 0},
        {{{"Player Idx", 0}}, "", 0, 0},
        {{{"MyButtonName", 4}, {"Player Idx", "one"}}, "", 99, 2},
    };
    for (const JsonCase& c : cases) {
        SCOPED_TRACE(c.given.dump());
        PersonalDoor door;
        EXPECT_EQ(CountLines(Printed([&] { door.FromJson(c.given); })), c.lines);
        EXPECT_EQ(door.mMyButtonName, c.button);
        EXPECT_EQ(door.mPlayerIdx, c.index);
        json written;
        door.ToJson(written);
        EXPECT_EQ(written, (json{{"MyButtonName", c.button}, {"Player Idx", c.index}}));
        // The comparison above would also accept 1.0 for 1, so the integer type is checked by
        // itself.
        EXPECT_TRUE(written["Player Idx"].is_number_integer());
    }
}

TEST_F(PersonalDoorTest, TheDoorBuildsItsTwoStatesInCode) {
    PersonalDoor door;
    // The constructor makes the one state machine, and its states are there after Initialize.
    ASSERT_EQ(door.mBrain.size(), 1u);
    door.Initialize();
    ASSERT_EQ(door.mBrain[0].mStates.size(), 2u);
    EXPECT_EQ(door.mBrain[0].mStates[0]->mName, "Init");
    EXPECT_EQ(door.mBrain[0].mStates[1]->mName, "Open");
    EXPECT_EQ(door.mBrain[0].mStates[1]->GetType()->mName, "State_Open");
    EXPECT_EQ(door.mBrain[0].mInitState, door.mBrain[0].mStates[0]);
    // The door is a local variable, so it must leave its system before it goes out of scope.
    door.RemoveFromSystem();
}

TEST_F(PersonalDoorTest, AnAbilityDoorIsGoneForGoodAtEitherPlayersFirstSkill) {
    AddFloor(0);
    GameObject* player = AddPlayer(1, -3);
    GameObject* object = AddObject(Main(), "Wall", ZEVec3(0, 1, 0), ZEVec2(1, 1));
    AddBox(object, ZEVec2(1, 2), false);
    GameObject* part = AddObject(Main(), "Part", ZEVec3(0, 3, 0), ZEVec2(1, 1));
    object->AddChild(part, false);
    object->AddComp<abilityDoor>();
    Begin(object);
    Step(2);
    EXPECT_TRUE(object->mEnabled);

    // The second player's skill key, through its controller's copy under the scene.
    Key('U', true);
    Step();
    Key('U', false);
    EXPECT_FALSE(object->mEnabled);
    // Disabling the door reaches its children and its collider too, so no part of it is left
    // standing.
    EXPECT_FALSE(part->mEnabled);
    EXPECT_FALSE(object->GetComp<ZELBoxCollider2D>()->mEnabled);
    Step(5);
    // This spot lies within the wall's box around x = 0. A box still at work would push the player
    // out during the three frames.
    Teleport(player, -0.3f);
    Step(3);
    EXPECT_NEAR(X(player), -0.3f, 0.05f) << "the wall no longer blocks";

    // A second skill does not switch the door back on: the message disables it and never toggles
    // it.
    SkillUseZELMessage again;
    Dispatcher()->SendMessage(GetSingleton<Scene>(), &again);
    EXPECT_FALSE(object->mEnabled);
}

} // namespace
} // namespace ZEL
