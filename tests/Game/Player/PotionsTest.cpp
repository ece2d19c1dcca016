// Potions and their spawners: the controller's file keys and sprite, its random type drawn on the
// engine's one sequence once per calendar second, the pick-up within the collision pass, and the
// spawner's button, its one potion at a time, its prefab and the potion it builds without one.
#include "Engine/Graphics/TextureAtlas.h"
#include "Engine/Math/MathUtils.h"
#include "Game/GameKit.h"
#include "Game/Level/Unlocker.h"
#include "Game/Player/PotionController.h"
#include "Game/Player/PotionSpawner.h"
#include "Platform/Clock.h"
#include "PlayerKit.h"

#include <algorithm>
#include <filesystem>

namespace ZEL {
namespace {

using namespace PlayerKit;
using TestKit::CountLines;
using TestKit::Printed;

const char* const kPickUpSound = "cuando coges una pocion u objeto";

// Hears the pick-ups under a space.
struct Pickups {
    // Copies the whole message, because the senders here build theirs on the stack: a stored
    // pointer would dangle by the time a test reads mHeard.
    void On(powerUpPicked* message) { mHeard.push_back(*message); }
    std::vector<powerUpPicked> mHeard;
};

// The tests compare this pointer with a sprite's mAtlas, which works because asking for the same
// path again gives the same resource object.
TResource<TextureAtlas>* CommonAtlas() {
    return GetResource<TextureAtlas>(kCommonAtlas);
}

class PotionTest : public PlayerTest {
protected:
    // The calendar set by the random-potion test is a lambda holding a reference to that test's
    // local variable, which is gone by now. It is taken out before the base class tears the level
    // down, so nothing run there can call it.
    void TearDown() override {
        Platform::SetFakeCalendar(nullptr);
        PlayerTest::TearDown();
    }

    // A potion lying at the point as a level holds one: a static ghost box, a sprite unless told
    // otherwise, and the controller read from the keys. Not yet initialised.
    GameObject* MakePotion(const json& keys, ZEVec3 at = ZEVec3(0, 0, 0), bool withSprite = true) {
        GameObject* potion = AddObject(Main(), "potion", at, ZEVec2(0.5f, 0.5f));
        ZELBoxCollider2D* box = potion->AddComp<ZELBoxCollider2D>();
        box->mSize = ZEVec2(0.5f, 0.5f);
        box->mIsStatic = true;
        box->mIsGhost = true;
        if (withSprite)
            potion->AddComp<Renderable>();
        potion->AddComp<potionController>()->FromJson(keys);
        return potion;
    }
};

// A controller with no owner is enough here, since reading and writing keys touches only its own
// fields. Random decides both directions: without that key nothing else is read, and its value
// picks which one of the other two keys is written beside it.
TEST_F(PotionTest, FileKeysAreReadUnderRandomAndWrittenAsTheTypeOrThePeriod) {
    struct KeyCase {
        const char* label;
        const char* keys;
        bool random;
        int type;
        float period;
        const char* written;
    };
    // Defaults are random, type 0 and 0.5 s. In the second row MyType 2 and ChangingPeriod 3 are
    // both ignored because Random is missing. A random potion skips MyType, so its type stays 0. A
    // fixed potion does take the period 1.5 into its field, but writes only its type.
    const KeyCase cases[] = {
        {"no keys", "{}", true, 0, 0.5f, R"({"ChangingPeriod":0.5,"Random":true})"},
        {"keys without Random", R"({"MyType": 2, "ChangingPeriod": 3})", true, 0, 0.5f,
         R"({"ChangingPeriod":0.5,"Random":true})"},
        {"a fixed type", R"({"Random": false, "MyType": 1})", false, 1, 0.5f, R"({"MyType":1,"Random":false})"},
        {"a random potion's type", R"({"Random": true, "MyType": 2, "ChangingPeriod": 2})", true, 0, 2.0f,
         R"({"ChangingPeriod":2.0,"Random":true})"},
        {"a fixed potion's period", R"({"Random": false, "ChangingPeriod": 1.5})", false, 0, 1.5f,
         R"({"MyType":0,"Random":false})"},
    };
    for (const KeyCase& c : cases) {
        potionController potion;
        // Printing nothing is part of the contract: absent keys are ordinary input and get no
        // message.
        EXPECT_EQ(Printed([&] { potion.FromJson(json::parse(c.keys)); }), "") << c.label;
        EXPECT_EQ(potion.mRandom, c.random) << c.label;
        EXPECT_EQ(potion.mPotionType, c.type) << c.label;
        EXPECT_EQ(potion.mChangingPeriod, c.period) << c.label;
        // The expected strings depend on the json library keeping an object's keys in alphabetical
        // order, so ChangingPeriod and MyType come before Random whatever order ToJson sets them
        // in. The period is a float, so the 2 that was read comes back as 2.0.
        json written = json::object();
        potion.ToJson(written);
        EXPECT_EQ(written.dump(), c.written) << c.label;
    }
}

TEST_F(PotionTest, AFixedPotionShowsItsTypeFromTheStartAndARandomOneKeepsItsOwnLook) {
    struct SpriteCase {
        json keys;
        const char* region; // empty: the look is left alone
    };
    // Type 3 is the first value past the three known ones, and it leaves the sprite as it was. A
    // random potion also holds type 0 at the start, yet does not show the blue region until its
    // first draw.
    const SpriteCase cases[] = {
        {{{"Random", false}, {"MyType", 0}}, "background_asset_powerup_blue"},
        {{{"Random", false}, {"MyType", 1}}, "background_asset_powerup_yellow"},
        {{{"Random", false}, {"MyType", 2}}, "background_asset_powerup_purple"},
        {{{"Random", false}, {"MyType", 3}}, ""},
        {{{"Random", true}}, ""},
    };
    for (const SpriteCase& c : cases) {
        GameObject* potion = MakePotion(c.keys);
        Begin(potion);
        const Renderable* sprite = potion->GetComp<Renderable>();
        // Tests the first character, so an empty region string selects the branch for an untouched
        // sprite.
        if (*c.region) {
            EXPECT_EQ(sprite->mRegion, c.region);
            EXPECT_EQ(sprite->mAtlas, CommonAtlas());
            // Showing a type switches the sprite from a single texture to a region of the shared
            // atlas: region and atlas are set and the texture is cleared. In the other branch all
            // three keep the values a new Renderable has once begun.
            EXPECT_EQ(sprite->mTexture, nullptr);
        } else {
            EXPECT_EQ(sprite->mRegion, "") << c.keys.dump();
            EXPECT_EQ(sprite->mAtlas, nullptr) << c.keys.dump();
            EXPECT_NE(sprite->mTexture, nullptr) << "the sprite's own picture, " << c.keys.dump();
        }
        mMain->DestroyObject(potion);
    }
}

TEST_F(PotionTest, RandomPotionsDrawOnTheEnginesSequenceSeededWithTheCalendarSecond) {
    // Two calendar seconds whose first draws give two different types, neither of them the first
    // type a potion starts with.
    auto typeOf = [](unsigned second) {
        // Seeds the engine's shared sequence itself, so calling this also moves that sequence. The
        // result is the first draw for the given seed, reduced to a type from 0 to 2.
        SeedRand15(second);
        return Rand15() % 3;
    };
    unsigned first = 1000;
    while (typeOf(first) == 0)
        ++first;
    // Type 0, the type of the first second and the type of this one are then all different. A
    // check can therefore tell a draw from no draw, and a draw in the new second from one in the
    // old.
    unsigned second = first + 1;
    while (typeOf(second) == 0 || typeOf(second) == typeOf(first))
        ++second;
    int64_t now = first;
    // The lambda reads the variable by reference, so assigning to it later moves the calendar.
    // Stepping frames does not: a potion's elapsed time and the calendar second are independent in
    // this test.
    Platform::SetFakeCalendar([&now] { return now; });

    GameObject* slow = MakePotion({{"Random", true}});
    // At 60 frames a second 0.25 s is exactly 15 frames, and the period has to be exceeded, not
    // just reached, so the draw falls on frame 16. The other potion keeps the default 0.5 s, or 30
    // frames, where summed rounding decides between frame 30 and 31.
    GameObject* quick = MakePotion({{"Random", true}, {"ChangingPeriod", 0.25}});
    Begin(slow);
    Begin(quick);
    auto* slowPotion = slow->GetComp<potionController>();
    auto* quickPotion = quick->GetComp<potionController>();
    auto shows = [](GameObject* potion, int type) {
        EXPECT_EQ(potion->GetComp<potionController>()->mPotionType, type);
        EXPECT_EQ(potion->GetComp<Renderable>()->mRegion, PotionRegion(type));
    };

    // The quick one draws after 16 frames (past 0.25 s) and again after 32, the slow one after 30 or 31.
    Step(29);
    EXPECT_EQ(slowPotion->mPotionType, 0) << "no draw before the period is past";
    EXPECT_EQ(slow->GetComp<Renderable>()->mRegion, "");
    // Needs a tolerance, because 29 separate float additions do not sum to exactly 29/60.
    EXPECT_NEAR(slowPotion->mElapsed, 29.0 / 60.0, 1e-5);
    shows(quick, typeOf(first));
    Step(2);
    shows(slow, typeOf(first));
    // After 31 frames the elapsed time is 1/60 if the draw came on frame 30 and 0 if it came on
    // frame 31. The limit of 1.5 frames accepts both.
    EXPECT_LT(slowPotion->mElapsed, 1.5f / 60.0f) << "drew in one of those frames";
    // The draw was the first value of that second's seed: the sequence goes on from there.
    const int next = Rand15();
    SeedRand15(first);
    Rand15();
    EXPECT_EQ(next, Rand15()) << "the potions draw on the engine's one sequence";

    Step(2);
    shows(quick, typeOf(first));
    // This is frame 33, one after the second draw on frame 32. Exactly one frame's time shows that
    // a draw restarts the count from zero and does not carry over the part beyond the period.
    EXPECT_EQ(quickPotion->mElapsed, 1.0f / 60.0f) << "drew again within the same second, to the same type";

    now = second;
    // Runs to frame 64, far enough for both potions to draw in the new second: the quick one on
    // frames 48 and 64, the slow one between frames 60 and 62.
    Step(31);
    shows(slow, typeOf(second));
    shows(quick, typeOf(second));
}

TEST_F(PotionTest, APlayersTouchPlaysItsSoundTellsTheHudAndDestroysThePotionWithinTheCollisionPass) {
    struct TouchCase {
        const char* label;
        bool byPlayer;
        bool withSprite;
        const char* sprite; // what the message carries; null: no message, the potion stays
    };
    // The message names the sprite's region when the potion has a Renderable and falls back on the
    // object's own name when it has none, hence "potion" in the second row. The crate row shows
    // that a touching body is not enough; it has to be a player.
    const TouchCase cases[] = {
        {"a player", true, true, "background_asset_powerup_yellow"},
        {"a player, a potion that nothing draws", true, false, "potion"},
        {"a crate", false, true, nullptr},
    };
    Pickups underHud;
    Dispatcher()->Subscribe(Hud(), &underHud, &Pickups::On);
    Pickups underMain;
    Dispatcher()->Subscribe(Main(), &underMain, &Pickups::On);
    AddFloor(0.0f);
    for (const TouchCase& c : cases) {
        SCOPED_TRACE(c.label);
        underHud.mHeard.clear();
        GameObject* toucher = nullptr;
        Player* player = nullptr;
        if (c.byPlayer) {
            player = Begun("player1", PlayerJson(0, 0));
            toucher = player->mOwner;
        } else {
            toucher = AddObject(Main(), "Crate", ZEVec3(0, 0, 0), ZEVec2(1, 1));
            toucher->AddComp<rigidbody>()->mInvMass = 1.0f;
            ZELBoxCollider2D* box = toucher->AddComp<ZELBoxCollider2D>();
            box->mSize = ZEVec2(1, 1);
            // Lifts the box from the crate's origin at y 0 to the height of the potion at y 0.5,
            // so that the two do touch and the missing message is down to who touched.
            box->mOffset = ZEVec2(0, 0.5f);
            Begin(toucher);
        }
        GameObject* potion = MakePotion({{"Random", false}, {"MyType", 1}}, ZEVec3(0, 0.5f, 0), c.withSprite);
        Begin(potion);

        Step();
        // For the crate, five more frames of contact follow the first, in case a pick-up were only
        // late.
        if (!c.sprite) {
            EXPECT_TRUE(underHud.mHeard.empty());
            EXPECT_FALSE(potion->mDestroyed);
            Step(5);
            EXPECT_FALSE(potion->mDestroyed) << "it stays";
            mMain->DestroyObject(potion);
        } else {
            // Stops the test here if nothing was heard, since the next lines index the first
            // message.
            ASSERT_EQ(underHud.mHeard.size(), 1u);
            EXPECT_EQ(underHud.mHeard[0].mPicker, toucher);
            EXPECT_EQ(underHud.mHeard[0].mSpriteName, c.sprite);
            EXPECT_EQ(underHud.mHeard[0].mPotionType, 1);
            EXPECT_TRUE(potion->mDestroyed) << "gone within the frame it was touched";
            EXPECT_TRUE(Playing(player, kPickUpSound));
            // Flushed with the next frame; the player standing there hears of it no more.
            Step(3);
            EXPECT_EQ(underHud.mHeard.size(), 1u);
            // By now the flush may have freed the potion. The count only compares addresses and
            // does not read through the pointer, so keep any check of the potion's fields above
            // the steps.
            EXPECT_EQ(std::count(mMain->mChildren.begin(), mMain->mChildren.end(), potion), 0);
        }
        // Destroying only marks the object, so the frame after it clears the toucher out before
        // the next case puts its own at the same spot.
        mMain->DestroyObject(toucher);
        Step();
    }
    EXPECT_TRUE(underMain.mHeard.empty()) << "the pick-up goes to the HUD space alone";
}

// Hud() must not be called in this test, because that call is what brings the HUD space into
// being.
TEST_F(PotionTest, WithoutAHudSpaceThePickUpReachesNobodyAndThePotionStillGoes) {
    Pickups underMain;
    Dispatcher()->Subscribe(Main(), &underMain, &Pickups::On);
    Player* player = Begun("player1", PlayerJson(0, 0));
    GameObject* potion = MakePotion({{"Random", false}, {"MyType", 2}}, ZEVec3(0, 0.5f, 0));
    Begin(potion);
    collisionEnter touch;
    touch.otherObject = player->mOwner;
    // Sends the contact straight to the potion in place of stepping the collision pass. The
    // handler runs inside SendMessage, so the result can be checked on the next line.
    Dispatcher()->SendMessage(potion, &touch);
    EXPECT_TRUE(potion->mDestroyed);
    EXPECT_TRUE(underMain.mHeard.empty());
}

// ---------------------------------------------------------------------------------------------
// Spawners

class SpawnerTest : public PotionTest {
protected:
    // A spawner at the point, bound to the button, started; the HUD space exists first, as in a level.
    PotionSpawner* MakeSpawner(const char* button, int type, ZEVec3 at = ZEVec3(3, 2, 0)) {
        // Called for its effect alone. Pick-ups are sent to this space, and hearing them is what
        // lets a spawner spawn again.
        Hud();
        GameObject* object = AddObject(Main(), "Spawner", at, ZEVec2(1, 1));
        auto* spawner = object->AddComp<PotionSpawner>();
        spawner->FromJson({{"ButtonName", button}, {"PotionType", type}});
        Begin(object);
        return spawner;
    }
    void Press(const std::string& name) {
        UnlockerActivated pressed;
        pressed.mUnlockerName = name;
        pressed.mIsButton = true;
        pressed.mTimeOn = 5.0f;
        Dispatcher()->SendMessage(Main(), &pressed);
    }
    // Sends a bare pick-up naming no potion or picker. It frees the spawners while the potions
    // stay where they are, which a real touch would not do.
    void Pick() {
        powerUpPicked picked;
        Dispatcher()->SendMessage(Hud(), &picked);
    }
    // The potions lying in the main space, in the order they came.
    std::vector<GameObject*> Potions() const {
        // Destroyed objects stay among the children until the next frame flushes them, so they are
        // passed over here. Counts are then right immediately after a pick-up or DestroyObject,
        // with no step between.
        std::vector<GameObject*> potions;
        for (GameObject* object : mMain->mChildren)
            if (!object->mDestroyed && object->GetComp<potionController>())
                potions.push_back(object);
        return potions;
    }
    // The temporary stream closes at the end of the statement, so the content is on disk before
    // the next press reads it. Earlier content is replaced.
    static void WritePrefabs(const std::string& content) { std::ofstream(kPrefabFile) << content; }
};

TEST_F(SpawnerTest, OnlyItsOwnButtonNameSpawns) {
    MakeSpawner("Button1", 0);
    // Each name misses in its own way: cut short, longer, different case, empty, trailing blank.
    // Matching by prefix, ignoring case or trimming would let one of them through.
    const char* others[] = {"Button", "Button12", "button1", "", "Button1 "};
    for (const char* name : others) {
        Press(name);
        EXPECT_TRUE(Potions().empty()) << '"' << name << '"';
    }
    Press("Button1");
    EXPECT_EQ(Potions().size(), 1u);
    // A button of another space is not heard.
    UnlockerActivated elsewhere;
    elsewhere.mUnlockerName = "Button1";
    // Frees the spawner first. Otherwise the potion already out would block a second one, and the
    // count of 1 would say nothing about which space the press came from.
    Pick();
    Dispatcher()->SendMessage(Hud(), &elsewhere);
    EXPECT_EQ(Potions().size(), 1u);
}

TEST_F(SpawnerTest, EachTypeSpawnsItsPrefabOneUnitAbove) {
    for (int type = 0; type < 3; ++type) {
        // The spawner stands at y 2, so the potion is expected at y 3, while x and the depth of
        // 0.5 pass through unchanged.
        PotionSpawner* spawner = MakeSpawner("Button1", type, ZEVec3(3, 2, 0.5f));
        std::string printed = Printed([&] { Press("Button1"); });
        EXPECT_EQ(printed, "");
        ASSERT_EQ(Potions().size(), 1u);
        GameObject* potion = Potions()[0];
        EXPECT_EQ(potion->mName, PotionPrefab(type)) << "named by the prefab";
        const TransformComp* transform = potion->GetComp<TransformComp>();
        EXPECT_EQ(transform->mLocal.mPosition.x, 3.0f);
        EXPECT_EQ(transform->mLocal.mPosition.y, 3.0f);
        EXPECT_EQ(transform->mLocal.mPosition.z, 0.5f);
        EXPECT_EQ(transform->mLocal.mScale.x, 0.5f);
        const potionController* controller = potion->GetComp<potionController>();
        EXPECT_FALSE(controller->mRandom);
        EXPECT_EQ(controller->mPotionType, type);
        EXPECT_EQ(potion->GetComp<Renderable>()->mRegion, PotionRegion(type));
        const ZELBoxCollider2D* box = potion->GetComp<ZELBoxCollider2D>();
        EXPECT_TRUE(box->mIsStatic && box->mIsGhost);
        ASSERT_NE(box->mGroup, nullptr);
        EXPECT_EQ(box->mGroup->mName, "Interactable");
        // No frame runs between the types. Potions() leaves out the marked potion at once, so the
        // next round again finds exactly one, at index 0.
        mMain->DestroyObject(potion);
        mMain->DestroyObject(spawner->mOwner);
    }
}

TEST_F(SpawnerTest, APressWhileItsPotionIsOutSpawnsNothingAndAnyPickUpLetsItSpawnAgain) {
    PotionSpawner* first = MakeSpawner("Button1", 1);
    PotionSpawner* second = MakeSpawner("Button2", 2, ZEVec3(8, 2, 0));
    Press("Button1");
    Press("Button1");
    EXPECT_EQ(Potions().size(), 1u) << "one at a time";
    EXPECT_TRUE(first->mPotionOut);
    EXPECT_FALSE(second->mPotionOut);
    Press("Button2");
    EXPECT_EQ(Potions().size(), 2u);

    // Picking either potion clears both flags, though the other potion still lies there.
    Player* player = Begun("player1", PlayerJson(0, 0));
    collisionEnter touch;
    touch.otherObject = player->mOwner;
    GameObject* firstPotion = Potions()[0];
    Dispatcher()->SendMessage(firstPotion, &touch);
    EXPECT_TRUE(firstPotion->mDestroyed);
    EXPECT_FALSE(first->mPotionOut);
    EXPECT_FALSE(second->mPotionOut);
    // The first potion is gone and the second spawner's old one still lies there, so this press
    // brings the count from 1 back to 2, both from the second spawner. The press after it finds
    // the flag set again and adds nothing.
    Press("Button2");
    ASSERT_EQ(Potions().size(), 2u);
    EXPECT_EQ(Potions()[0]->mName, "SlowPotion");
    EXPECT_EQ(Potions()[1]->mName, "SlowPotion") << "its button spawns again";
    Press("Button2");
    EXPECT_EQ(Potions().size(), 2u);
}

TEST_F(SpawnerTest, WithoutAUsablePrefabThePotionIsBuiltByHand) {
    struct PrefabCase {
        const char* label;
        const char* file;    // null: no file
        const char* printed; // what the one line holds; null: nothing printed
    };
    // Type 1 looks for the entry named DoubleJump. A missing file or a missing entry is silent,
    // and the stray 3 in the list is passed over without a word; a file or entry that is there but
    // unusable gives one line. The last entry carries type 2 and a child, so anything left over
    // from it would show up in the checks below.
    const PrefabCase cases[] = {
        {"no prefab file", nullptr, nullptr},
        {"a file that does not parse", R"({"Prefabs": [)", "./data/jsons/prefabs.json: not valid JSON"},
        {"a file without the list", R"({"Prefab": []})", "./data/jsons/prefabs.json: prefabs: key \"Prefabs\""},
        {"no entry of the name", R"({"Prefabs": [{"Name": "SpeedPotion"}, 3]})", nullptr},
        {"an entry without a TransformComp",
         R"({"Prefabs": [{"Name": "DoubleJump", "Tag": "", "Uid": 1, "Enabled": true,
              "Components": [{"_type": "potionController", "Random": false, "MyType": 2}],
              "Children": [{"Name": "Glow", "Tag": "", "Uid": 2, "Enabled": true, "Components": null, "Children": null}]}]})",
         "./data/jsons/prefabs.json: prefab \"DoubleJump\" has no TransformComp; PotionSpawner of \"Spawner\" builds "
         "the potion by hand"},
    };
    for (const PrefabCase& c : cases) {
        SCOPED_TRACE(c.label);
        // The file of the previous case would otherwise still be there, and the first case needs
        // none at all.
        std::filesystem::remove(kPrefabFile);
        if (c.file)
            WritePrefabs(c.file);
        PotionSpawner* spawner = MakeSpawner("Button1", 1, ZEVec3(2, 0, 0));
        const std::string printed = Printed([&] { Press("Button1"); });
        if (c.printed) {
            EXPECT_EQ(CountLines(printed), 1) << printed;
            EXPECT_NE(printed.find(c.printed), std::string::npos) << printed;
        } else {
            EXPECT_EQ(printed, "");
        }
        ASSERT_EQ(Potions().size(), 1u);
        GameObject* potion = Potions()[0];
        EXPECT_EQ(potion->mName, "potion");
        std::vector<std::string> types;
        for (const IComp* comp : potion->mComponents)
            types.push_back(comp->GetType()->mName);
        // Compares the order as well as the set of components, so adding them in another sequence
        // fails here.
        EXPECT_EQ(types, (std::vector<std::string>{"TransformComp", "rigidbody", "ZELBoxCollider2D", "Renderable",
                                                   "potionController"}));
        EXPECT_TRUE(potion->mChildren.empty());
        // A child of the rejected entry may still be listed, since the flush comes with the next
        // frame; being marked destroyed is enough.
        for (const GameObject* object : mMain->mChildren)
            EXPECT_TRUE(object->mName != "Glow" || object->mDestroyed) << "the entry's child went with it";
        const TransformComp* transform = potion->GetComp<TransformComp>();
        EXPECT_EQ(transform->mLocal.mPosition.x, 2.0f);
        EXPECT_EQ(transform->mLocal.mPosition.y, 1.0f);
        EXPECT_EQ(transform->mLocal.mScale.x, 0.5f);
        EXPECT_EQ(transform->mLocal.mScale.y, 0.5f);
        EXPECT_EQ(transform->mLocal.mRotation, 0.0f);
        const rigidbody* body = potion->GetComp<rigidbody>();
        EXPECT_EQ(body->mInvMass, 10.0f);
        EXPECT_EQ(body->mGravity.y, -1.0f);
        EXPECT_FALSE(body->mDynamic);
        const ZELBoxCollider2D* box = potion->GetComp<ZELBoxCollider2D>();
        EXPECT_TRUE(box->mIsStatic);
        EXPECT_TRUE(box->mIsGhost);
        ASSERT_NE(box->mGroup, nullptr);
        // Comparing pointers shows that the potion joined the registered group; a second group
        // with the same name would pass a check by name.
        EXPECT_EQ(box->mGroup, GetSingleton<Collisions>()->FindCollisionGroup("Interactable"))
            << "one group of the name";
        const potionController* controller = potion->GetComp<potionController>();
        EXPECT_EQ(controller->mPotionType, 1) << "the spawner's type";
        EXPECT_FALSE(controller->mRandom);
        EXPECT_EQ(potion->GetComp<Renderable>()->mRegion, "background_asset_powerup_yellow");
        mMain->DestroyObject(potion);
        mMain->DestroyObject(spawner->mOwner);
        // Flushes the potion, the spawner and any rejected prefab objects, so the next case starts
        // without them.
        Step();
    }
}

// The type is neither clamped nor rejected anywhere on the way: 5 has no prefab, so the potion is
// built by hand without a message, and the pick-up still reports 5.
TEST_F(SpawnerTest, ATypeOutsideTheThreeIsBuiltByHandShowsNothingAndIsReportedAsItIs) {
    MakeSpawner("Button1", 5);
    EXPECT_EQ(Printed([&] { Press("Button1"); }), "");
    ASSERT_EQ(Potions().size(), 1u);
    GameObject* potion = Potions()[0];
    EXPECT_EQ(potion->GetComp<Renderable>()->mRegion, "");
    Pickups underHud;
    Dispatcher()->Subscribe(Hud(), &underHud, &Pickups::On);
    Player* player = Begun("player1", PlayerJson(0, 0));
    collisionEnter touch;
    touch.otherObject = player->mOwner;
    Dispatcher()->SendMessage(potion, &touch);
    ASSERT_EQ(underHud.mHeard.size(), 1u);
    EXPECT_EQ(underHud.mHeard[0].mPotionType, 5);
    // Empty, and not the object's name as for a potion without a sprite: this one has a
    // Renderable, and its region was left unset.
    EXPECT_EQ(underHud.mHeard[0].mSpriteName, "");
}

TEST_F(SpawnerTest, FileKeysAreReadWhenPresentAndBothWritten) {
    PotionSpawner spawner;
    EXPECT_EQ(Printed([&] { spawner.FromJson(json::object()); }), "");
    json written = json::object();
    spawner.ToJson(written);
    EXPECT_EQ(written.dump(), R"({"ButtonName":"","PotionType":0})");
    // The same json object is written to again, so this also shows that both keys are overwritten
    // and not added to.
    spawner.FromJson({{"ButtonName", "Lever"}, {"PotionType", 2}});
    spawner.ToJson(written);
    EXPECT_EQ(written.dump(), R"({"ButtonName":"Lever","PotionType":2})");
}

} // namespace
} // namespace ZEL
