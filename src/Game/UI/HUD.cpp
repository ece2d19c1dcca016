/*
 * Links one player's state to the HUD object's book, potion indicator and gauge. The controller
 * first waits for getPlayer with its own index; until then pick-ups, item keys and gauge updates
 * are ignored. A pick-up creates the indicator and marks an item as held, and the item key then
 * sends powerUpUse and removes the indicator. Meanwhile Update places the gauge animation by the
 * ability's cooldown. Shutdown takes the handlers off under the same sender keys they were filed
 * with.
 */
#include "Game/UI/HUD.h"

#include "Engine/Animation/SkeletonAnimComp.h"
#include "Engine/App/Scene.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/JsonRead.h"
#include "Engine/Core/Space.h"
#include "Engine/Core/TransformComp.h"
#include "Engine/Graphics/Components/Renderable.h"
#include "Engine/Graphics/TextureAtlas.h"
#include "Engine/Resources/ResourceManager.h"
#include "Game/GameKit.h"
#include "Game/Player/InputController.h"
#include "Game/Player/Player.h"
#include "Game/Player/PotionController.h"

namespace ZEL {
namespace {

const char* const kReader = "HUDController";

// What powerUpUse carries for a potion.
struct PotionUse {
    bool mActive;
    float mFactor;
};

// By potion type: blue, yellow, purple.
constexpr PotionUse kUses[] = {{true, 1.5f}, {true, 0.0f}, {false, 0.5f}};

// By the indicator's region; a region that is none of the three potions' (a potion drawn by
// nothing reports "potion") takes the row of the held type.
PotionUse UseOf(const std::string& region, int32_t heldType) {
    // The region decides first and the held type is only the fallback, so the values sent match
    // the picture shown.
    for (int32_t type = 0; type < 3; ++type)
        if (region == PotionRegion(type))
            return kUses[type];
    if (heldType >= 0 && heldType < 3)
        return kUses[heldType];
    // With neither a known region nor a type from 0 to 2, the use is sent as inactive with factor
    // 0.
    return {false, 0.0f};
}

} // namespace

// Type 2 for player index 1 gives "background_asset_hud_books_captainhook_blue". The range check
// matches the nine names in the table, so a new book needs both changed.
std::string HUDController::BookRegion(int32_t characterType, int32_t playerIndex) {
    static const char* const books[] = {"mermaid",     "hanselgretel", "captainhook", "peterpan", "seawitch",
                                        "whiterabbit", "caperucita",   "madhatter",   "wolf"};
    if (characterType < 0 || characterType > 8)
        return std::string();
    return std::string("background_asset_hud_books_") + books[characterType] + (playerIndex == 0 ? "_red" : "_blue");
}

void HUDController::Start() {
    // Both senders are stored so that Shutdown can unsubscribe with the very same keys without
    // looking them up again.
    mMainSender = GetSingleton<Scene>()->FindSpace("Main");
    mSpaceSender = mOwner ? mOwner->mSpace : nullptr;
    Dispatcher()->Subscribe(mMainSender, this, &HUDController::OnGetPlayer);
    Dispatcher()->Subscribe(mSpaceSender, this, &HUDController::OnPowerUpPicked);
    mSubscribed = true;

    // The result is not kept: the call is there for its report, and OnGetPlayer fetches the
    // Renderable again when it needs it.
    FindSibling<Renderable>(this, "the player's book is not shown");
    GameObject* child = mOwner && !mOwner->mChildren.empty() ? mOwner->mChildren.front() : nullptr;
    if (!child) {
        ReportComponent(this, "the object has no child to carry the gauge; the gauge is not driven");
        return;
    }
    mGauge = child->GetComp<SkeletonAnimComp>();
    if (!mGauge)
        ReportComponent(this,
                        "its first child \"" + child->mName + "\" has no SkeletonAnimComp; the gauge is not driven");
}

void HUDController::Shutdown() {
    // The flag keeps a repeated Shutdown from unsubscribing twice, and a Shutdown without Start
    // from unsubscribing at all.
    if (mSubscribed) {
        Dispatcher()->Unsubscribe(mMainSender, &HUDController::OnGetPlayer);
        Dispatcher()->Unsubscribe(mSpaceSender, &HUDController::OnPowerUpPicked);
        // This handler exists only once OnGetPlayer has found the player's controller, hence the
        // separate test.
        if (mInputController)
            Dispatcher()->Unsubscribe(mInputController, &HUDController::OnItemUse);
        mSubscribed = false;
    }
    Dispatcher()->RemoveSender(this);
    RemoveFromSystem();
}

void HUDController::OnGetPlayer(getPlayer* message) {
    GameObject* object = message ? message->mPlayerObject : nullptr;
    Player* player = object ? object->GetComp<Player>() : nullptr;
    // Each HUD hears getPlayer for every player under "Main"; the index picks out its own.
    if (!player || player->mPlayerIndex != mPlayerIndex)
        return;
    mPlayerObject = object;
    mPlayer = player;

    if (Renderable* book = mOwner ? mOwner->GetComp<Renderable>() : nullptr) {
        book->mTexture = nullptr;
        book->mAtlas = GetResource<TextureAtlas>("common_assets.atlas");
        const std::string region = BookRegion(player->mCharacterType, mPlayerIndex);
        // A character type without a book leaves the region as it was.
        if (!region.empty())
            book->mRegion = region;
    }

    // Null when the component is missing or is of another type; the item key is then not listened
    // to.
    mInputController = dynamic_cast<inputController*>(object->GetComp("inputController"));
    if (mInputController)
        Dispatcher()->Subscribe(mInputController, this, &HUDController::OnItemUse);
}

void HUDController::DropIndicator() {
    GameObject* indicator = mIndicator;
    // The member is cleared before the object is destroyed, so it is never left pointing at a
    // destroyed indicator.
    mIndicator = nullptr;
    if (indicator && mOwner && mOwner->mSpace)
        mOwner->mSpace->DestroyObject(indicator);
}

void HUDController::OnPowerUpPicked(powerUpPicked* message) {
    // The picker is compared by object, so another player's pick-up in the same space is ignored,
    // as is one that comes before getPlayer.
    if (!message || !mPlayerObject || message->mPicker != mPlayerObject || !mOwner)
        return;
    if (mItemHeld)
        DropIndicator();
    // Set before the indicator is made: the item counts as held even when no object could be added
    // to show it.
    mItemHeld = true;

    Space* space = mOwner->mSpace;
    GameObject* indicator = AddSpaceObject(space, "HUDIndicator1");
    if (!indicator)
        return;
    indicator->Initialize();
    mIndicator = indicator;
    const TransformComp* own = mOwner->GetComp<TransformComp>();
    // The place is worked out once from the HUD's own position, or from the origin without a
    // transform. A HUD at (3, 5, 0) puts the indicator at (3.25, 5.2, 0.1).
    const ZEVec3 base = own ? own->mLocal.mPosition : ZEVec3(0.0f, 0.0f, 0.0f);
    if (TransformComp* transform = indicator->AddComp<TransformComp>()) {
        transform->mLocal.mPosition = base + ZEVec3(kIndicatorX, kIndicatorY, kIndicatorZ);
        transform->mLocal.mScale = ZEVec2(kIndicatorScale, kIndicatorScale);
    }
    if (Renderable* sprite = indicator->AddComp<Renderable>()) {
        sprite->mTexture = nullptr;
        sprite->mAtlas = GetResource<TextureAtlas>(kCommonAtlas);
        sprite->mRegion = message->mSpriteName;
    }
    mPotionType = message->mPotionType;
    // The transform and sprite were added after the first Initialize, so the object is initialized
    // again with them in place before it starts.
    indicator->Initialize();
    indicator->Start();
}

void HUDController::OnItemUse(ItemUseZELMessage* message) {
    if (!message || !mPlayer || message->mPlayerIndex != mPlayer->mPlayerIndex || !mItemHeld)
        return;
    // Sent before the indicator is dropped, because the message takes its sprite name from the
    // indicator's Renderable.
    SendPowerUpUse();
    DropIndicator();
    // Further presses of the item key do nothing until the next pick-up sets this again.
    mItemHeld = false;
}

void HUDController::SendPowerUpUse() {
    // Without an indicator the sprite name goes out empty, and UseOf falls back on mPotionType.
    const Renderable* sprite = mIndicator ? mIndicator->GetComp<Renderable>() : nullptr;
    powerUpUse use;
    use.mPlayerIndex = mPlayer ? mPlayer->mPlayerIndex : mPlayerIndex;
    use.mPotionType = mPotionType;
    use.mSpriteName = sprite ? sprite->mRegion : std::string();
    const PotionUse values = UseOf(use.mSpriteName, mPotionType);
    use.mActive = values.mActive;
    use.mFactor = values.mFactor;
    Dispatcher()->SendMessage(mPlayerObject ? mPlayerObject->mSpace : nullptr, &use);
}

void HUDController::Update() {
    if (!mPlayerObject || !mPlayer || !mGauge || !mGauge->animation_state)
        return;
    // A ready ability shows a full gauge without the division. Otherwise 3 seconds of a 12 second
    // cooldown give 0.25, which puts a 2 second animation at 0.5.
    const float fraction = mPlayer->mAbilityReady ? 1.0f : mPlayer->mAbilityTime / mPlayer->mAbilityCooldown;
    spine::TrackEntry* entry = mGauge->animation_state->getCurrent(0);
    // Track 0 may be empty, so both the entry and its animation are checked before the duration is
    // read.
    if (entry && entry->getAnimation())
        entry->setTrackTime(entry->getAnimation()->getDuration() * fraction);
}

void HUDController::FromJson(const json& value) {
    ReadKey(value, "index", mPlayerIndex, kReader);
}

void HUDController::ToJson(json& value) {
    value["index"] = mPlayerIndex;
}

} // namespace ZEL
