// The slow potion a player throws and the area it becomes: the thrown object and its flight, the
// collision group the throws share, what keeps a throw from happening, the landing rules, the
// slowing inside the area and the end of it five seconds later.
#include "Engine/Graphics/Texture.h"
#include "Engine/Graphics/TextureAtlas.h"
#include "Game/GameKit.h"
#include "Game/Player/PotionController.h"
#include "Game/Player/ThrowAbleController.h"
#include "Game/UI/HUD.h"
#include "PlayerKit.h"

#include <algorithm>
#include <filesystem>

namespace ZEL {
namespace {

using namespace PlayerKit;
using TestKit::CountLines;
using TestKit::Printed;

// These tests follow a slow potion from the message the HUD would send, through the object that
// flies, to the contact that lands it and the area that slows players. ThrowTest builds throwers
// with named collision groups and finds what they threw by its tag among the main space's
// children. AreaTest adds a second player and a floor, then either sends contacts by hand or steps
// frames until they happen. The groups sit in the Collisions singleton and the objects in the main
// space, so the tests that loop over cases destroy their objects and step a frame before the next
// case.
const char* const kPurple = "background_asset_powerup_purple";

class ThrowTest : public PlayerTest {
protected:
    // A named group, made once, listing the named members without ghost flags.
    static CollisionGroup* Group(const char* name, std::vector<const char*> members = {}) {
        Collisions* collisions = GetSingleton<Collisions>();
        // The lookup comes first so that a name is registered only once. The member list therefore
        // counts only on the call that makes the group, and a later call with other members
        // changes nothing.
        CollisionGroup* group = collisions->FindCollisionGroup(name);
        if (group)
            return group;
        group = collisions->AddCollisionGroup(name);
        for (const char* member : members) {
            // Members and ghost flags are parallel arrays: flag i belongs to member i. Each push
            // to one needs a push to the other, or the flags shift onto the wrong groups.
            group->mMembers.push_back(Group(member));
            group->mGhost.push_back(0);
        }
        return group;
    }
    // The level's groups: each player's lists the other player, the floors and the platforms.
    static CollisionGroup* PlayerGroup(int index) {
        // Both player groups are made before either is filled, so "Player1" precedes "Player2"
        // whichever index is asked for first. The test of the shared group compares its member
        // list in exactly this order.
        Group("Player1");
        Group("Player2");
        CollisionGroup* group = Group(index == 0 ? "Player1" : "Player2");
        // Testing for no members, not for a new group, matters because the two calls above have
        // already made it, empty. It also keeps a second call for the same index from listing the
        // members twice.
        if (group->mMembers.empty())
            for (const char* member : {index == 0 ? "Player2" : "Player1", "Floor", "Platform"}) {
                group->mMembers.push_back(Group(member));
                group->mGhost.push_back(0);
            }
        return group;
    }
    // A player of the index, in its own group, standing at the point.
    Player* Thrower(int index, ZEVec2 at) {
        GameObject* object = MakePlayer(index == 0 ? "player1" : "player2", PlayerJson(index, 0), at);
        // This replaces the group the kit gives its players. Without a group per player, a throw
        // could not pass its thrower and still hit the other player.
        object->GetComp<ZELBoxCollider2D>()->mGroup = PlayerGroup(index);
        Begin(object);
        return object->GetComp<Player>();
    }
    // The HUD's use of a purple potion.
    static void UsePurple(const Player* player) {
        // The message lives on the stack and the tests look for the potion right after this call,
        // so they count on it being handled before SendMessage returns.
        powerUpUse use;
        use.mPlayerIndex = player->mPlayerIndex;
        use.mPotionType = 2;
        use.mSpriteName = kPurple;
        use.mFactor = 0.5f;
        Dispatcher()->SendMessage(player->mOwner->mSpace, &use);
    }
    // The objects tagged "Launch" in the main space, in the order they were thrown.
    std::vector<GameObject*> Thrown() const {
        std::vector<GameObject*> thrown;
        // Children stand in the order they were added, which lets AreaTest take the last entry as
        // the newest throw. Objects already marked destroyed are left out, so a potion from an
        // earlier case is not counted.
        for (GameObject* object : mMain->mChildren)
            if (!object->mDestroyed && object->mTag == "Launch")
                thrown.push_back(object);
        return thrown;
    }
    // The stream is a temporary, so the file is flushed and closed by the end of the statement and
    // a throw on the next line reads it whole. Earlier content is replaced.
    static void WritePrefabs(const std::string& content) { std::ofstream(kPrefabFile) << content; }
};

TEST_F(ThrowTest, TheThrowIsTheSlowPotionPrefabWithoutItsControllerFlyingAtEightAndFourAtSixtyFramesASecond) {
    struct FlightCase {
        int facing;
        double frameRate;
        float vx;
        float vy;
    };
    // The expected speeds are 480 across and 240 up, divided by the frame rate: 480 / 60 = 8 and
    // 240 / 60 = 4, while 480 / 30 = 16 and 240 / 30 = 8. Facing flips only the horizontal part.
    const FlightCase cases[] = {{1, 60.0, 8.0f, 4.0f}, {-1, 60.0, -8.0f, 4.0f}, {1, 30.0, 16.0f, 8.0f}};
    for (const FlightCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "facing " << c.facing << " at " << c.frameRate);
        // The rate has to be set before the throw, because the launch velocity is worked out from
        // it there and then.
        GetSingleton<FRC>()->mFrameRate = c.frameRate;
        Player* player = Thrower(0, ZEVec2(2, -1));
        player->mFacing = c.facing;
        EXPECT_EQ(Printed([&] { UsePurple(player); }), "");
        // Exactly one also shows that the previous case left nothing behind. It is an assertion
        // because the next line indexes the list.
        ASSERT_EQ(Thrown().size(), 1u);
        GameObject* potion = Thrown()[0];
        EXPECT_EQ(potion->mName, "SlowPotion") << "name and tag from the prefab, then the tag";
        EXPECT_EQ(potion->GetComp("potionController"), nullptr) << "a thrown potion is never picked up";
        auto* thrown = potion->GetComp<ThrowAbleController>();
        ASSERT_NE(thrown, nullptr);
        EXPECT_EQ(thrown->mPotionType, 2);
        // No frame has run since the throw, so the position and velocity read here are the launch
        // values, before gravity or movement. The thrower stands at y = -1, which puts the potion
        // at -1 + 1 = 0.
        const TransformComp* transform = potion->GetComp<TransformComp>();
        EXPECT_EQ(transform->mLocal.mPosition.x, 2.0f);
        EXPECT_EQ(transform->mLocal.mPosition.y, 0.0f) << "one unit above the thrower";
        EXPECT_EQ(transform->mLocal.mScale.x, 0.5f);
        EXPECT_EQ(transform->mLocal.mScale.y, 0.5f);
        EXPECT_EQ(transform->mLocal.mRotation, 0.0f);
        const rigidbody* body = potion->GetComp<rigidbody>();
        EXPECT_NEAR(body->mVelocity.x, c.vx, 1e-4);
        EXPECT_NEAR(body->mVelocity.y, c.vy, 1e-4);
        EXPECT_EQ(body->mInvMass, 10.0f);
        EXPECT_EQ(body->mGravity.y, -1.0f);
        EXPECT_TRUE(body->mDynamic);
        const ZELBoxCollider2D* box = potion->GetComp<ZELBoxCollider2D>();
        EXPECT_FALSE(box->mIsStatic);
        ASSERT_NE(box->mGroup, nullptr);
        EXPECT_EQ(box->mGroup->mName, "ThrowPotColgr");
        const Renderable* sprite = potion->GetComp<Renderable>();
        // In flight the sprite is drawn from an atlas region, so it has no texture of its own.
        // Landing turns this round, and the landing test checks for a texture instead.
        EXPECT_EQ(sprite->mTexture, nullptr);
        EXPECT_EQ(sprite->mAtlas, GetResource<TextureAtlas>(kCommonAtlas));
        EXPECT_EQ(sprite->mRegion, kPurple);
        EXPECT_TRUE(Playing(player, "cuando coges una pocion u objeto")) << "the throw's sound";
        mMain->DestroyObject(potion);
        mMain->DestroyObject(player->mOwner);
        // The frame lets the destroyed potion and thrower go before the next case makes a new
        // player with the same index.
        Step();
    }
}

TEST_F(ThrowTest, AnyTypeIsThrownFromTheSlowPotionPrefabAndKeepsItsType) {
    Player* player = Thrower(0, ZEVec2(0, 0));
    // The direct call passes a type and region that do not belong to the prefab. Only those two
    // should differ on the thrown object, while the name still comes from "SlowPotion".
    player->ThrowPotion(0, "background_asset_powerup_blue");
    ASSERT_EQ(Thrown().size(), 1u);
    EXPECT_EQ(Thrown()[0]->mName, "SlowPotion");
    EXPECT_EQ(Thrown()[0]->GetComp<ThrowAbleController>()->mPotionType, 0);
    EXPECT_EQ(Thrown()[0]->GetComp<Renderable>()->mRegion, "background_asset_powerup_blue");
}

TEST_F(ThrowTest, ThrowsShareOneGroupThatPassesEachThrowerOnceItHasThrown) {
    // Groups in this order ("Floor" and "Platform" come as members of the first); only the
    // "Player…" and "Platform…" ones become members of the throw's.
    PlayerGroup(0);
    // PlayerGroup(0) has already made "Floor", so this call only finds it. "Playground" is the
    // near miss: it shares "Play" with the player groups but does not start with "Player", so it
    // must stay out of the list.
    Group("Floor");
    Group("PlatformRing");
    Group("Playground");
    Player* first = Thrower(0, ZEVec2(0, 0));
    Player* second = Thrower(1, ZEVec2(4, 0));
    // Pairing each name with its flag lets one comparison check members, order and flags together.
    // The flag is widened to int so a failure prints it as a number, and a group not made yet
    // gives an empty list.
    auto members = [] {
        std::vector<std::pair<std::string, int>> listed;
        const CollisionGroup* group = GetSingleton<Collisions>()->FindCollisionGroup("ThrowPotColgr");
        for (size_t i = 0; group && i < group->mMembers.size(); ++i)
            listed.emplace_back(group->mMembers[i]->mName, group->mGhost[i]);
        return listed;
    };
    using Listed = std::vector<std::pair<std::string, int>>;

    UsePurple(first);
    // "Players" is the one the kit's players share; "Platform" came with it.
    EXPECT_EQ(members(),
              (Listed{{"Player1", 1}, {"Player2", 0}, {"Platform", 0}, {"PlatformRing", 0}, {"Players", 0}}));
    // The second throw must set only its own thrower's flag: Player2 goes from 0 to 1 while
    // Player1 keeps the 1 from the throw before.
    UsePurple(second);
    EXPECT_EQ(members(),
              (Listed{{"Player1", 1}, {"Player2", 1}, {"Platform", 0}, {"PlatformRing", 0}, {"Players", 0}}));
    UsePurple(first);
    EXPECT_EQ(members().size(), 5u) << "no member twice";
    int groups = 0;
    // Each comparison adds 0 or 1, so the sum counts the groups of that name. A second one would
    // mean a throw had made its own instead of reusing the shared one.
    for (const CollisionGroup* group : GetSingleton<Collisions>()->mGroups)
        groups += group->mName == "ThrowPotColgr";
    EXPECT_EQ(groups, 1);
    // No frame was stepped between the throws, so all three potions are still in the space.
    EXPECT_EQ(Thrown().size(), 3u);
}

TEST_F(ThrowTest, AThrowMissingAPartIsReportedAndNothingFlies) {
    struct MissingCase {
        const char* label;
        const char* file;    // null: no prefab file
        bool groupless;      // the thrower's collider has no group
        const char* printed; // null: nothing printed and the throw happens
        const char* name;    // of the thrown object
    };
    // A missing or unreadable prefab file does not stop the throw: an object named "potion" is
    // built instead, silently in the first case and with a report in the second. A prefab lacking
    // a needed component, or a thrower without a group, gives a report and no throw.
    const MissingCase cases[] = {
        {"no prefab file", nullptr, false, nullptr, "potion"},
        {"a file that does not parse", "{", false, "prefabs.json: not valid JSON", "potion"},
        {"a prefab without its Renderable",
         R"({"Prefabs": [{"Name": "SlowPotion", "Tag": "", "Uid": 1, "Enabled": true, "Children": null,
              "Components": [{"_type": "TransformComp"}, {"_type": "rigidbody"}, {"_type": "ZELBoxCollider2D"}]}]})",
         false, "prefab \"SlowPotion\" lacks one of TransformComp, rigidbody, ZELBoxCollider2D and Renderable",
         nullptr},
        {"a thrower without a group", nullptr, true, "Player of \"player1\": its box collider has no collision group",
         nullptr},
    };
    for (const MissingCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case starts without the file, so content written for the one before cannot reach
        // it. Removing a file that is not there is no error.
        std::filesystem::remove(kPrefabFile);
        if (c.file)
            WritePrefabs(c.file);
        Player* player = Thrower(0, ZEVec2(0, 0));
        if (c.groupless)
            player->Collider()->mGroup = nullptr;
        // Counted once the thrower exists, so anything above this number after the throw comes
        // from the throw itself.
        const size_t before = mMain->mChildren.size();
        // The components of a partial prefab also report their missing keys.
        const std::string printed = Printed([&] { UsePurple(player); });
        if (c.printed) {
            EXPECT_NE(printed.find(c.printed), std::string::npos) << printed;
        } else {
            EXPECT_EQ(printed, "");
        }
        if (c.name) {
            ASSERT_EQ(Thrown().size(), 1u);
            GameObject* potion = Thrown()[0];
            EXPECT_EQ(potion->mName, c.name);
            std::vector<std::string> types;
            for (const IComp* comp : potion->mComponents)
                types.push_back(comp->GetType()->mName);
            // The order counts as well as the set: the four basic components come first and the
            // controller is added last. The same list is expected whether the file was missing or
            // unreadable.
            EXPECT_EQ(types, (std::vector<std::string>{"TransformComp", "rigidbody", "ZELBoxCollider2D", "Renderable",
                                                       "ThrowAbleController"}));
            EXPECT_NEAR(potion->GetComp<rigidbody>()->mVelocity.x, 8.0f, 1e-4);
            mMain->DestroyObject(potion);
        } else {
            EXPECT_TRUE(Thrown().empty());
            size_t alive = 0;
            // Counts only objects not marked destroyed, since the question is whether one outlived
            // the failed throw and not how long the list is.
            for (const GameObject* object : mMain->mChildren)
                alive += !object->mDestroyed;
            EXPECT_EQ(alive, before) << "the half-built object went";
        }
        mMain->DestroyObject(player->mOwner);
        Step();
    }
}

// ---------------------------------------------------------------------------------------------
// The area

class AreaTest : public ThrowTest {
protected:
    void SetUp() override {
        ThrowTest::SetUp();
        // When the base fixture did not start, nothing is built here and the three pointers below
        // stay null.
        if (!mStarted)
            return;
        mThrower = Thrower(0, ZEVec2(0, 0));
        mOther = Thrower(1, ZEVec2(4, 0));
        // The box is 1 high and centred at -0.5, so its top lies at y = 0, the height at which
        // both players are placed. Being 20 wide, it reaches under both of them.
        mFloor = AddObject(Main(), "Floor", ZEVec3(0, -0.5f, 0), ZEVec2(1, 1));
        ZELBoxCollider2D* box = mFloor->AddComp<ZELBoxCollider2D>();
        box->mSize = ZEVec2(20, 1);
        box->mIsStatic = true;
        Begin(mFloor);
    }
    // What the thrower threw, of the type.
    ThrowAbleController* Throw(int type) {
        // Goes straight to the player without the HUD's message, so any type can be thrown. A
        // failed throw gives null, which is why callers assert on the result before using it.
        mThrower->ThrowPotion(type, kPurple);
        std::vector<GameObject*> thrown = Thrown();
        return thrown.empty() ? nullptr : thrown.back()->GetComp<ThrowAbleController>();
    }
    // The ghost flag of the throw group's member of that name; -1 when it lists none.
    static int GhostOf(const char* name) {
        const CollisionGroup* group = GetSingleton<Collisions>()->FindCollisionGroup("ThrowPotColgr");
        for (size_t i = 0; group && i < group->mMembers.size(); ++i)
            if (group->mMembers[i]->mName == name)
                return group->mGhost[i];
        return -1;
    }
    // Stands in for the collision system by sending the potion's object a contact with the other
    // object filled in. It takes effect at once, without a frame, so each contact can be checked
    // alone.
    static void Touch(ThrowAbleController* area, GameObject* other) {
        collisionEnter contact;
        contact.otherObject = other;
        Dispatcher()->SendMessage(area->mOwner, &contact);
    }
    // The main space holds these objects. A test that destroys one of them must not use its
    // pointer afterwards.
    Player* mThrower = nullptr;
    Player* mOther = nullptr;
    GameObject* mFloor = nullptr;
};

TEST_F(AreaTest, TheFirstContactThatCountsLandsItAndOnlyASlowPotionSpreads) {
    struct LandingCase {
        const char* label;
        int type;
        const char* touch; // "thrower", "other", "floor"
        bool groupless;    // the toucher's collider (or, for the thrower, the potion's) has no group
        bool lands;
    };
    // The thrower is normally ignored because the throw group's flag for its own group is 1. With
    // the group gone from either collider there is no flag to go by, and the contact counts. The
    // last row lands without spreading, as its type is not 2.
    const LandingCase cases[] = {
        {"its thrower, whom it passes", 2, "thrower", false, false},
        {"the other player", 2, "other", false, true},
        {"the floor", 2, "floor", false, true},
        {"a player whose collider has no group", 2, "other", true, true},
        {"its thrower, once the potion has lost its group", 2, "thrower", true, true},
        {"another type on the floor", 0, "floor", false, true},
    };
    for (const LandingCase& c : cases) {
        SCOPED_TRACE(c.label);
        ThrowAbleController* area = Throw(c.type);
        ASSERT_NE(area, nullptr);
        GameObject* object = area->mOwner;
        GameObject* toucher = std::string(c.touch) == "thrower" ? mThrower->mOwner
                              : std::string(c.touch) == "other" ? mOther->mOwner
                                                                : mFloor;
        CollisionGroup* kept = nullptr;
        ZELBoxCollider2D* stripped = nullptr;
        if (c.groupless) {
            // When the thrower touches, the potion's collider loses its group, otherwise the
            // toucher's does. The old group is kept because the other player is used again by
            // later cases.
            stripped = (toucher == mThrower->mOwner ? object : toucher)->GetComp<ZELBoxCollider2D>();
            kept = stripped->mGroup;
            stripped->mGroup = nullptr;
        }
        // Taken before the contact, so the check below shows that landing on a player does not
        // slow that player yet.
        const ZEVec2 otherForce = mOther->mMoveForce;
        Touch(area, toucher);
        EXPECT_EQ(area->mLanded, c.lands);
        EXPECT_TRUE(area->mSlowedPlayers.empty()) << "the landing contact slows nobody";
        EXPECT_EQ(mOther->mMoveForce.x, otherForce.x);

        // Landing and spreading are separate outcomes. Type 0 on the floor lands, yet keeps its
        // scale of 0.5, its moving body and its atlas sprite.
        const bool spreads = c.lands && c.type == 2;
        const TransformComp* transform = object->GetComp<TransformComp>();
        EXPECT_EQ(transform->mLocal.mScale.x, spreads ? 2.0f : 0.5f);
        EXPECT_EQ(transform->mLocal.mScale.y, spreads ? 2.0f : 0.5f);
        EXPECT_EQ(object->GetComp<rigidbody>()->mDynamic, !spreads);
        const Renderable* sprite = object->GetComp<Renderable>();
        EXPECT_EQ(sprite->mTexture, spreads ? GetResource<Texture>(ThrowAbleController::kAreaImage) : nullptr);
        EXPECT_EQ(sprite->mModColor.w, spreads ? 0.5f : 1.0f);
        const CollisionGroup* group = GetSingleton<Collisions>()->FindCollisionGroup("ThrowPotColgr");
        // A potion that has lost its group has no flags to set.
        if (spreads && object->GetComp<ZELBoxCollider2D>()->mGroup) {
            // Setting every flag keeps the area from pushing or stopping anything that walks
            // through it.
            for (uint8_t ghost : group->mGhost)
                EXPECT_EQ(ghost, 1) << "everything passes a landed area";
        } else {
            // Without spreading, or with the potion's group gone, the flags must stay as the throw
            // left them: 1 for the thrower's group and 0 for the other player's.
            EXPECT_EQ(GhostOf("Player1"), 1);
            EXPECT_EQ(GhostOf("Player2"), 0);
        }
        if (c.lands) {
            // From now on every contact with a player slows it, the thrower too.
            Touch(area, mOther->mOwner);
            Touch(area, mThrower->mOwner);
            Touch(area, mFloor);
            // Half of the usual 0.5. The slowed list follows the order of contact, and the floor
            // touched last adds no entry. This holds for the landed type 0 as well.
            EXPECT_EQ(mOther->mMoveForce.x, 0.25f);
            EXPECT_EQ(mOther->mMoveForce.y, 0.0f);
            EXPECT_EQ(area->mSlowedPlayers, (std::vector<Player*>{mOther, mThrower}));
        }
        if (stripped)
            stripped->mGroup = kept;
        // The next throw finds the group as a fresh level has it.
        for (uint8_t& ghost : GetSingleton<Collisions>()->FindCollisionGroup("ThrowPotColgr")->mGhost)
            ghost = 0;
        // Both forces go back to 0.5 by hand, so each case starts from the value of which 0.25 is
        // half.
        mThrower->mMoveForce = mOther->mMoveForce = ZEVec2(0.5f, 0);
        mMain->DestroyObject(object);
        Step();
    }
}

TEST_F(AreaTest, APlayerInsideIsSlowedEveryFrameAndEveryoneSlowedGetsHalfAUnitBackAtFiveSeconds) {
    ThrowAbleController* area = Throw(2);
    ASSERT_NE(area, nullptr);
    Touch(area, mFloor);
    ASSERT_TRUE(area->mLanded);
    // The area lies where the other player stands.
    GameObject* object = area->mOwner;
    // The area landed where it was launched, above the thrower. Moving it four units to the right
    // puts the other player inside and leaves the thrower outside.
    object->GetComp<TransformComp>()->mLocal.mPosition = mOther->mOwner->GetComp<TransformComp>()->mLocal.mPosition;
    Step(60);
    // Sixty frames are one second, so the lifetime has gone from 5 to 4. The list keeps an entry
    // for each frame's contact, yet the force stays at 0.25 and is not halved again.
    EXPECT_EQ(area->mSlowedPlayers.size(), 60u) << "one entry a frame";
    EXPECT_EQ(mOther->mMoveForce.x, 0.25f);
    EXPECT_EQ(mThrower->mMoveForce.x, 0.5f) << "out of reach";
    EXPECT_NEAR(area->mLifetime, 4.0f, 1e-4);
    // Leaving does not end the slowing.
    mOther->PutAt(ZEVec3(-6, 0, 0));
    // 60 + 237 = 297 frames, or 4.95 seconds, is just short of the end. The four frames after it
    // make 301, a little over five seconds, which leaves room for rounding in the lifetime.
    Step(237);
    EXPECT_FALSE(object->mDestroyed);
    EXPECT_EQ(mOther->mMoveForce.x, 0.25f);
    Step(4);
    // Destroyed, and deleted at the next frame's flush: taken off the space at once.
    EXPECT_EQ(std::count(mMain->mChildren.begin(), mMain->mChildren.end(), object), 0)
        << "gone five seconds after landing";
    // The player stood in the list at least sixty times and still ends at exactly 0.5, so the
    // return does not add up over the entries.
    EXPECT_EQ(mOther->mMoveForce.x, 0.5f);
    EXPECT_EQ(mOther->mMoveForce.y, 0.0f);
}

TEST_F(AreaTest, APotionThrownOntoAPlatformLandsWhereItHitsAndStaysThere) {
    // A floor in the platforms' group, which the throw lists; the potion flies past its thrower.
    GameObject* ground = AddObject(Main(), "Ground", ZEVec3(0, -3.5f, 0), ZEVec2(1, 1));
    ZELBoxCollider2D* box = ground->AddComp<ZELBoxCollider2D>();
    box->mSize = ZEVec2(40, 1);
    box->mIsStatic = true;
    // The throw group lists groups whose names start with "Platform", so this is what makes the
    // potion and the ground collide. The ground's top lies at -3.5 + 0.5 = -3.
    box->mGroup = Group("Platform");
    Begin(ground);
    // With the upper floor and the other player gone, nothing but the ground is left to land on.
    // The thrower's body is made non-dynamic below so that it does not fall as well.
    mMain->DestroyObject(mFloor);
    mMain->DestroyObject(mOther->mOwner);
    mThrower->mOwner->GetComp<rigidbody>()->mDynamic = false;
    ThrowAbleController* area = Throw(2);
    ASSERT_NE(area, nullptr);
    GameObject* object = area->mOwner;
    int frames = 0;
    // The limit of 240 frames, four seconds at sixty a second, ends the loop if the potion never
    // lands. The assertion after it then reports that.
    while (!area->mLanded && frames < 240) {
        Step();
        ++frames;
        ASSERT_FALSE(object->mDestroyed);
    }
    ASSERT_TRUE(area->mLanded) << "never landed";
    // The potion starts right above its thrower, so a landing within the first few frames would
    // mean it had hit the thrower.
    EXPECT_GT(frames, 10) << "it passed its thrower first";
    // A copy, not a reference, so it can be compared with the position thirty frames later. The
    // comparison is exact because a landed area's body no longer moves.
    const ZEVec3 landed = object->GetComp<TransformComp>()->mLocal.mPosition;
    EXPECT_GT(landed.x, 1.0f) << "thrown forwards";
    EXPECT_NEAR(landed.y, -3.0f, 0.6f) << "on the ground";
    Step(30);
    const ZEVec3 later = object->GetComp<TransformComp>()->mLocal.mPosition;
    EXPECT_EQ(later.x, landed.x);
    EXPECT_EQ(later.y, landed.y);
    EXPECT_EQ(object->GetComp<TransformComp>()->mLocal.mScale.x, 2.0f);
}

} // namespace
} // namespace ZEL
