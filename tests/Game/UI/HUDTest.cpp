// The HUD: the book of each character and player, the indicator of the held potion, what the item
// key sends for each potion, the gauge that follows the ability's cooldown, the waiting state before
// its player is known, the parts it may lack, and the whole chain from a key to the Player.
#include "Engine/Graphics/TextureAtlas.h"
#include "Game/Player/PlayerKit.h"
#include "Game/Player/PotionController.h"
#include "Game/UI/HUD.h"

namespace ZEL {
namespace {

using namespace PlayerKit;
using TestKit::CountLines;
using TestKit::Printed;

// Region names in the common atlas. A pick-up message carries one as its sprite name, and the
// tests pair them with potion types 0, 1 and 2 in this order.
const char* const kBlue = "background_asset_powerup_blue";
const char* const kYellow = "background_asset_powerup_yellow";
const char* const kPurple = "background_asset_powerup_purple";

// Hears powerUpUse under a space.
struct Uses {
    // The message is copied, so its fields can still be read after the send is over and the
    // sender's object is gone.
    void On(powerUpUse* message) { mHeard.push_back(*message); }
    std::vector<powerUpUse> mHeard;
};

// The messages travel under different senders: player announcements and powerUpUse under the
// "Main" space, pick-ups under the HUD space, and the item key under the player's input
// controller. The helpers below send each one where the HUD listens, so a test can drive the HUD
// without running a real player.
class HudTest : public PlayerTest {
protected:
    // Three states of the HUD's first child: one with a skeleton, one with just a transform, and
    // none at all. The last two lead to different messages at the start.
    enum class Gauge { Skeleton, PlainChild, NoChild };

    // A HUD object as a level holds one, "Main" made first: a book, the controller of the index
    // and, as its first child, the gauge's skeleton. Started.
    HUDController* MakeHud(int index, bool withBook = true, Gauge gauge = Gauge::Skeleton) {
        Main();
        GameObject* object = AddObject(Hud(), index == 0 ? "HUD1" : "HUD2", ZEVec3(-5, 3, 0), ZEVec2(1, 1));
        if (withBook)
            object->AddComp<Renderable>();
        auto* hud = object->AddComp<HUDController>();
        hud->FromJson({{"index", index}});
        if (gauge != Gauge::NoChild) {
            GameObject* child = GetSingleton<Factory>()->Create<GameObject>();
            child->mName = "Gauge";
            child->AddComp<TransformComp>();
            if (gauge == Gauge::Skeleton)
                child->AddComp<SkeletonAnimComp>()->FromJson(
                    {{"my_spine", "hud_gauge.spine"}, {"const_anim", false}, {"time_scale", 1.0}});
            object->AddChild(child, true);
        }
        // The start comes last because the HUD looks up its book and gauge then. A part added
        // later would be reported as missing.
        Begin(object);
        return hud;
    }
    // A player object that only holds what the HUD reads: a Player of the index and character, and
    // an input controller unless told otherwise. Neither is started.
    GameObject* BarePlayer(int index, int characterType, bool withController = true) {
        GameObject* object = AddObject(Main(), index == 0 ? "player1" : "player2", ZEVec3(0, 0, 0), ZEVec2(1, 1));
        Player* player = object->AddComp<Player>();
        player->mPlayerIndex = index;
        player->mCharacterType = characterType;
        if (withController)
            object->AddComp<inputController>();
        return object;
    }
    // Stands in for the announcement a real player makes in its first frame. Every HUD under the
    // space hears it, and the one whose index matches the player's binds to it.
    void Announce(GameObject* player) {
        getPlayer announcement;
        announcement.mPlayerObject = player;
        Dispatcher()->SendMessage(Main(), &announcement);
    }
    // The sprite and the type are passed separately, so a test can send a sprite name that stands
    // for no potion and leave the decision to the type.
    void Pick(GameObject* picker, const std::string& sprite, int type) {
        powerUpPicked picked;
        picked.mPicker = picker;
        picked.mSpriteName = sprite;
        picked.mPotionType = type;
        Dispatcher()->SendMessage(Hud(), &picked);
    }
    // The index in the message is independent of the player object, so a test can send another
    // player's index through the bound player's own controller. The player needs an input
    // controller, since the message is sent under it.
    static void UseItem(GameObject* player, int index) {
        ItemUseZELMessage use;
        use.mPlayerIndex = index;
        use.mPlayer = player->GetComp<Player>();
        Dispatcher()->SendMessage(player->GetComp("inputController"), &use);
    }
    // The indicators that still stand in the HUD space.
    std::vector<GameObject*> Indicators() const {
        std::vector<GameObject*> found;
        // A destroyed object remains among the children, marked, until its space drops it, so the
        // mark has to be checked as well as the name.
        for (GameObject* object : mHud->mChildren)
            if (!object->mDestroyed && object->mName == "HUDIndicator1")
                found.push_back(object);
        return found;
    }
    static float TrackTime(const HUDController* hud) {
        // Returns -1 when track 0 is empty. That cannot be mistaken for a gauge at its start,
        // which reads 0.
        const spine::TrackEntry* entry = hud->mGauge->animation_state->getCurrent(0);
        return entry ? entry->getTrackTime() : -1.0f;
    }
    static float Duration(const HUDController* hud) {
        // Needs a running entry on track 0, as the result of getCurrent is used without a check.
        return hud->mGauge->animation_state->getCurrent(0)->getAnimation()->getDuration();
    }
};

TEST_F(HudTest, EachCharacterAndPlayerHasItsBookFromTheCommonAtlas) {
    // The position in this list is the character type: 0 is "mermaid" and 8 is "wolf". Type 3 for
    // player index 0 gives "background_asset_hud_books_peterpan_red".
    const char* const books[] = {"mermaid",     "hanselgretel", "captainhook", "peterpan", "seawitch",
                                 "whiterabbit", "caperucita",   "madhatter",   "wolf"};
    TResource<TextureAtlas>* atlas = GetResource<TextureAtlas>("common_assets.atlas");
    ASSERT_EQ(atlas, GetResource<TextureAtlas>(kCommonAtlas)) << "the bare name and the path are one atlas";
    for (int index = 0; index < 2; ++index) {
        for (int type = 0; type < 9; ++type) {
            HUDController* hud = MakeHud(index);
            GameObject* player = BarePlayer(index, type);
            Announce(player);
            const std::string expected =
                std::string("background_asset_hud_books_") + books[type] + (index == 0 ? "_red" : "_blue");
            const Renderable* book = hud->mOwner->GetComp<Renderable>();
            EXPECT_EQ(book->mRegion, expected);
            EXPECT_EQ(book->mAtlas, atlas);
            // Binding must clear the texture as well as set the atlas. The next test shows that
            // the book does have a texture before it is bound.
            EXPECT_EQ(book->mTexture, nullptr);
            ZEVec2 min;
            ZEVec2 max;
            ASSERT_NE(atlas->mData, nullptr);
            // A name can be built correctly and still be missing from the atlas, so the region
            // must also have a width and a height.
            atlas->mData->GetRegionUV(expected, min, max);
            EXPECT_TRUE(max.x > min.x && max.y > min.y) << expected << " is in the shipped atlas";
            // Both objects go after each round. Otherwise the earlier HUD of the same index would
            // still be there to hear the next announcement.
            mHud->DestroyObject(hud->mOwner);
            mMain->DestroyObject(player);
        }
    }
    // The HUD of index 1 shows the "_blue" book of any index other than 0.
    EXPECT_EQ(HUDController::BookRegion(6, 3), "background_asset_hud_books_caperucita_blue");
}

TEST_F(HudTest, OnlyItsOwnPlayerBindsItAndAnUnknownCharacterKeepsTheBooksRegion) {
    HUDController* hud = MakeHud(1);
    Renderable* book = hud->mOwner->GetComp<Renderable>();
    // A marker that no book is called, so any write to the region shows.
    book->mRegion = "before";
    GameObject* first = BarePlayer(0, 3);
    Announce(first);
    GameObject* plain = AddObject(Main(), "Crate", ZEVec3(0, 0, 0), ZEVec2(1, 1));
    Announce(plain);
    EXPECT_EQ(hud->mPlayer, nullptr) << "neither the other player nor an object without a Player";
    EXPECT_EQ(book->mRegion, "before");
    EXPECT_NE(book->mTexture, nullptr);

    // Type 9 is the first one past the book list. The player is bound all the same and the book
    // moves to the atlas. Just the region keeps its old value.
    GameObject* second = BarePlayer(1, 9);
    Announce(second);
    EXPECT_EQ(hud->mPlayerObject, second);
    EXPECT_EQ(book->mRegion, "before") << "a character type outside 0 to 8";
    EXPECT_EQ(book->mTexture, nullptr);
    EXPECT_EQ(book->mAtlas, GetResource<TextureAtlas>("common_assets.atlas"));
    EXPECT_EQ(hud->mInputController, second->GetComp<inputController>());
}

TEST_F(HudTest, APickUpShowsTheIndicatorAndASecondOneReplacesIt) {
    HUDController* hud = MakeHud(0);
    GameObject* player = BarePlayer(0, 0);
    GameObject* other = BarePlayer(1, 1);
    // Waiting: nobody's pick-up shows before the player is known.
    Pick(player, kBlue, 0);
    EXPECT_TRUE(Indicators().empty());
    EXPECT_FALSE(hud->mItemHeld);

    Announce(player);
    Pick(other, kBlue, 0);
    EXPECT_TRUE(Indicators().empty()) << "the other player's pick-up";
    Pick(player, kBlue, 0);
    ASSERT_EQ(Indicators().size(), 1u);
    GameObject* indicator = Indicators()[0];
    EXPECT_EQ(hud->mIndicator, indicator);
    EXPECT_TRUE(hud->mItemHeld);
    const TransformComp* transform = indicator->GetComp<TransformComp>();
    // The indicator stands at a fixed offset of (0.25, 0.2, 0.1) from the HUD object, which
    // MakeHud puts at (-5, 3, 0): -5 + 0.25 = -4.75 and 3 + 0.2 = 3.2.
    EXPECT_FLOAT_EQ(transform->mLocal.mPosition.x, -4.75f);
    EXPECT_FLOAT_EQ(transform->mLocal.mPosition.y, 3.2f);
    EXPECT_FLOAT_EQ(transform->mLocal.mPosition.z, 0.1f);
    EXPECT_FLOAT_EQ(transform->mLocal.mScale.x, 0.3f);
    EXPECT_FLOAT_EQ(transform->mLocal.mScale.y, 0.3f);
    const Renderable* sprite = indicator->GetComp<Renderable>();
    EXPECT_EQ(sprite->mRegion, kBlue);
    EXPECT_EQ(sprite->mAtlas, GetResource<TextureAtlas>(kCommonAtlas));
    EXPECT_EQ(sprite->mTexture, nullptr);

    // No step runs between this pick-up and the checks, so the replaced indicator can still be
    // read and found marked as destroyed.
    Pick(player, kPurple, 2);
    ASSERT_EQ(Indicators().size(), 1u);
    EXPECT_TRUE(indicator->mDestroyed);
    EXPECT_NE(Indicators()[0], indicator);
    EXPECT_EQ(Indicators()[0]->GetComp<Renderable>()->mRegion, kPurple);
    EXPECT_EQ(hud->mPotionType, 2);
}

TEST_F(HudTest, TheItemKeySendsWhatTheHeldSpriteStandsForOnce) {
    struct UseCase {
        const char* sprite;
        int type;
        bool active;
        float factor;
    };
    // The active flag and the factor follow from the potion. Type and sprite are passed on
    // unchanged, even when the sprite is the plain "potion".
    const UseCase cases[] = {
        {kBlue, 0, true, 1.5f},
        {kYellow, 1, true, 0.0f},
        {kPurple, 2, false, 0.5f},
        // A potion that nothing drew reports "potion": the held type decides.
        {"potion", 0, true, 1.5f},
        {"potion", 2, false, 0.5f},
    };
    HUDController* hud = MakeHud(1);
    GameObject* player = BarePlayer(1, 4);
    Announce(player);
    Uses uses;
    Dispatcher()->Subscribe(Main(), &uses, &Uses::On);
    UseItem(player, 1);
    EXPECT_TRUE(uses.mHeard.empty()) << "nothing held, nothing sent";
    for (const UseCase& c : cases) {
        SCOPED_TRACE(c.sprite);
        uses.mHeard.clear();
        Pick(player, c.sprite, c.type);
        // The message comes from the bound player's own controller, so it does reach the HUD. The
        // index inside it is what must be refused, and the item must still be held for the next
        // key.
        UseItem(player, 0);
        EXPECT_TRUE(uses.mHeard.empty()) << "another player's key";
        UseItem(player, 1);
        ASSERT_EQ(uses.mHeard.size(), 1u);
        const powerUpUse& use = uses.mHeard[0];
        EXPECT_EQ(use.mPlayerIndex, 1);
        EXPECT_EQ(use.mPotionType, c.type);
        EXPECT_EQ(use.mSpriteName, c.sprite);
        EXPECT_EQ(use.mActive, c.active);
        EXPECT_EQ(use.mFactor, c.factor);
        EXPECT_TRUE(Indicators().empty());
        EXPECT_FALSE(hud->mItemHeld);
        // The first use clears the held flag, so a second key press finds nothing to send.
        UseItem(player, 1);
        EXPECT_EQ(uses.mHeard.size(), 1u) << "used up";
    }
    // A second announcement files the key twice; the first call uses the item up.
    Announce(player);
    uses.mHeard.clear();
    Pick(player, kYellow, 1);
    UseItem(player, 1);
    EXPECT_EQ(uses.mHeard.size(), 1u);
}

TEST_F(HudTest, TheGaugeStandsAtThePartOfTheCooldownThatHasPassed) {
    struct GaugeCase {
        bool ready;
        float time;
        float fraction;
    };
    // While the ability is not ready the fraction is the passed time over a cooldown of 5: 2.5 / 5
    // = 0.5 and 4 / 5 = 0.8. The row {true, 3.0} shows that a ready ability gives a full gauge
    // whatever its time says.
    const GaugeCase cases[] = {
        {true, 0.0f, 1.0f}, {true, 3.0f, 1.0f}, {false, 0.0f, 0.0f}, {false, 2.5f, 0.5f}, {false, 4.0f, 0.8f}};
    HUDController* hud = MakeHud(0);
    ASSERT_NE(hud->mGauge, nullptr);
    // This has to hold before the lines below, which use the entry on track 0 without checking it
    // for null.
    ASSERT_GE(TrackTime(hud), 0.0f) << "the gauge's animation runs on track 0";
    // An odd value that no fraction would give by chance. It is compared exactly, because nothing
    // may write to it yet.
    hud->mGauge->animation_state->getCurrent(0)->setTrackTime(0.123f);
    hud->Update();
    EXPECT_EQ(TrackTime(hud), 0.123f) << "left alone while no player is known";

    GameObject* object = BarePlayer(0, 2);
    Announce(object);
    Player* player = object->GetComp<Player>();
    for (const GaugeCase& c : cases) {
        // The player was never started and is not stepped, so these fields keep the values the row
        // gives them until the HUD reads them.
        player->mAbilityReady = c.ready;
        player->mAbilityTime = c.time;
        hud->Update();
        EXPECT_FLOAT_EQ(TrackTime(hud), Duration(hud) * c.fraction) << c.ready << " " << c.time;
    }
    hud->mGauge->animation_state->clearTrack(0);
    hud->Update();
    EXPECT_EQ(hud->mGauge->animation_state->getCurrent(0), nullptr) << "no entry on track 0: nothing to set";
}

TEST_F(HudTest, APartTheHudLacksIsSaidOnceAndTheRestWorks) {
    struct MissingCase {
        const char* label;
        bool withBook;
        Gauge gauge;
        const char* printed;
    };
    const MissingCase cases[] = {
        {"no book", false, Gauge::Skeleton, "HUDController of \"HUD1\": the object has no Renderable"},
        {"no child", true, Gauge::NoChild, "HUDController of \"HUD1\": the object has no child"},
        {"a child without a skeleton", true, Gauge::PlainChild,
         "HUDController of \"HUD1\": its first child \"Gauge\" has no SkeletonAnimComp"},
    };
    for (const MissingCase& c : cases) {
        SCOPED_TRACE(c.label);
        HUDController* hud = nullptr;
        // The start is captured on its own, apart from the later play, so that the one line can be
        // pinned to it.
        const std::string printed = Printed([&] { hud = MakeHud(0, c.withBook, c.gauge); });
        EXPECT_EQ(CountLines(printed), 1) << printed;
        EXPECT_NE(printed.find(c.printed), std::string::npos) << printed;
        GameObject* player = BarePlayer(0, 1);
        Uses uses;
        Dispatcher()->Subscribe(Main(), &uses, &Uses::On);
        // The run touches the missing part again: the announcement sets the book and the Update
        // sets the gauge. Neither may print or fail when the part is absent.
        const std::string later = Printed([&] {
            Announce(player);
            Pick(player, kYellow, 1);
            hud->Update();
            Step();
            UseItem(player, 0);
        });
        EXPECT_EQ(later, "") << "said once, at the start";
        EXPECT_EQ(uses.mHeard.size(), 1u) << "the indicator and the key still work";
        // The listener lives for one row, so its subscription has to end with it. Otherwise the
        // next row's message would go to an object that is gone.
        Dispatcher()->Unsubscribe(Main(), &Uses::On);
        mHud->DestroyObject(hud->mOwner);
        mMain->DestroyObject(player);
        Step();
    }
}

TEST_F(HudTest, AfterShutdownTheHudHearsNothing) {
    HUDController* hud = MakeHud(0);
    GameObject* player = BarePlayer(0, 1);
    Announce(player);
    Pick(player, kBlue, 0);
    Uses uses;
    Dispatcher()->Subscribe(Main(), &uses, &Uses::On);
    // The HUD is shut down while it is bound and holds a potion, so the key below would send a
    // message if it were still heard.
    hud->Shutdown();
    UseItem(player, 0);
    Pick(player, kPurple, 2);
    EXPECT_TRUE(uses.mHeard.empty());
    // Still the blue potion's type. The purple pick-up would have made it 2.
    EXPECT_EQ(hud->mPotionType, 0);
}

TEST_F(HudTest, AKeyPressReachesThePlayerThroughTheHud) {
    // Character type 6 is "caperucita" in the book list, which the region check below relies on.
    json keys = PlayerJson(0, 6);
    keys["Move Force"] = 50.0;
    // The player is begun before the HUD exists. Its announcement comes with its first frame, not
    // its start, so the HUD made next still hears it in the first Step.
    Player* player = Begun("player1", keys);
    HUDController* hud = MakeHud(0);
    AddFloor(0.0f);
    Step();
    ASSERT_EQ(hud->mPlayer, player) << "bound by the player's first frame";
    EXPECT_EQ(hud->mOwner->GetComp<Renderable>()->mRegion, "background_asset_hud_books_caperucita_red");
    Step(20);

    Pick(player->mOwner, kBlue, 0);
    Key('E', true);
    Step();
    Key('E', false);
    Step();
    // The blue potion's factor is 1.5, so the move force of 50 becomes 75.
    EXPECT_EQ(player->mMoveForce.x, 75.0f) << "the speed potion, from the item key";
    EXPECT_TRUE(Indicators().empty());

    Pick(player->mOwner, kPurple, 2);
    Key('E', true);
    Step();
    Key('E', false);
    size_t thrown = 0;
    // Each match adds 1 to the count. The objects are counted right after the frame that handled
    // the key, and those already marked as destroyed are left out.
    for (const GameObject* object : mMain->mChildren)
        thrown += object->mTag == "Launch" && !object->mDestroyed;
    EXPECT_EQ(thrown, 1u) << "the slow potion, thrown";
}

} // namespace
} // namespace ZEL
