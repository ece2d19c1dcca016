/*
 * Carries a potion from its first sprite to its removal. Start files the contact handler under the
 * owner, Update redraws a random type, and a contact with a Player ends in a powerUpPicked message
 * and the destruction of the owner. The shared value is mPotionType: Update or FromJson sets it,
 * SetSprite turns it into a look, and the contact handler copies it into the message. Settings
 * have to be read before Start, which sets the sprite at once for a fixed type.
 */
#include "Game/Player/PotionController.h"

#include "Engine/App/Scene.h"
#include "Engine/Core/FRC.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/JsonRead.h"
#include "Engine/Core/Space.h"
#include "Engine/Graphics/Components/Renderable.h"
#include "Engine/Graphics/TextureAtlas.h"
#include "Engine/Math/MathUtils.h"
#include "Engine/Physics/Collisions.h"
#include "Engine/Resources/ResourceManager.h"
#include "Game/Player/Player.h"
#include "Platform/Clock.h"

namespace ZEL {
namespace {

const char* const kReader = "potionController";

bool Has(const json& value, const char* key) {
    return value.is_object() && value.contains(key);
}

} // namespace

const char* PotionRegion(int32_t type) {
    switch (type) {
    case kSpeedPotion: return "background_asset_powerup_blue";
    case kDoubleJumpPotion: return "background_asset_powerup_yellow";
    case kSlowPotion: return "background_asset_powerup_purple";
    default: return "";
    }
}

const char* PotionPrefab(int32_t type) {
    switch (type) {
    case kSpeedPotion: return "SpeedPotion";
    case kDoubleJumpPotion: return "DoubleJump";
    case kSlowPotion: return "SlowPotion";
    default: return "";
    }
}

void potionController::Start() {
    mListenedTo = mOwner;
    Dispatcher()->Subscribe(mListenedTo, this, &potionController::OnCollisionEnter);
    if (!mRandom)
        SetSprite();
}

void potionController::Shutdown() {
    Dispatcher()->Unsubscribe(mListenedTo, &potionController::OnCollisionEnter);
    Dispatcher()->RemoveSender(this);
    RemoveFromSystem();
}

void potionController::SetSprite() {
    Renderable* sprite = mOwner ? mOwner->GetComp<Renderable>() : nullptr;
    // Asked for even when nothing shows it, so the atlas is loaded once the level runs.
    TResource<TextureAtlas>* atlas = GetResource<TextureAtlas>(kCommonAtlas);
    const char* region = PotionRegion(mPotionType);
    // PotionRegion gives an empty string rather than null for an unknown type, so its first
    // character can be tested directly.
    if (!sprite || *region == '\0')
        return;
    sprite->mTexture = nullptr;
    sprite->mAtlas = atlas;
    sprite->mRegion = region;
}

void potionController::Update() {
    mElapsed = static_cast<float>(static_cast<double>(mElapsed) + GetSingleton<FRC>()->mFrameTime);
    // The period has to be exceeded: with 0.5, an elapsed time of exactly 0.5 waits one more
    // frame. The reset below drops the excess, so 0.52 restarts from 0, not from 0.02.
    if (!mRandom || mElapsed <= mChangingPeriod)
        return;
    mElapsed = 0.0f;
    // Seeded again before every draw: draws within one calendar second give one type.
    SeedRand15(static_cast<unsigned>(Platform::CalendarSeconds()));
    // The remainder covers the three potion types: a draw of 7 gives 1, the double jump.
    mPotionType = Rand15() % 3;
    SetSprite();
}

void potionController::OnCollisionEnter(collisionEnter* message) {
    GameObject* other = message ? message->otherObject : nullptr;
    Player* player = other ? other->GetComp<Player>() : nullptr;
    if (!player)
        return;
    player->PlaySound(player->mPickUpSound);
    powerUpPicked picked;
    picked.mPicker = other;
    const Renderable* sprite = mOwner ? mOwner->GetComp<Renderable>() : nullptr;
    // "potion" stands for a missing Renderable; a Renderable with an empty region sends an empty
    // name.
    picked.mSpriteName = sprite ? sprite->mRegion : std::string("potion");
    picked.mPotionType = mPotionType;
    Dispatcher()->SendMessage(GetSingleton<Scene>()->FindSpace("HUD"), &picked);
    if (mOwner && mOwner->mSpace)
        mOwner->mSpace->DestroyObject(mOwner);
}

void potionController::FromJson(const json& value) {
    // "MyType" alone changes nothing, as the defaults stay. {"Random": false, "MyType": 2} gives a
    // fixed slowing potion.
    if (!Has(value, "Random"))
        return;
    ReadKey(value, "Random", mRandom, kReader);
    if (!mRandom && Has(value, "MyType"))
        ReadKey(value, "MyType", mPotionType, kReader);
    if (Has(value, "ChangingPeriod"))
        ReadKey(value, "ChangingPeriod", mChangingPeriod, kReader);
}

void potionController::ToJson(json& value) {
    value["Random"] = mRandom;
    if (mRandom)
        value["ChangingPeriod"] = static_cast<double>(mChangingPeriod);
    else
        value["MyType"] = mPotionType;
}

} // namespace ZEL
