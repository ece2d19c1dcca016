/*
 * Fires prefab bullets on a timer and settles what a bullet does when it touches something. The
 * turret's machine alternates between Idle, which waits out the cool-down, and Shoot, which fires
 * on entry and asks for Idle at once. Turret::Shoot places, launches and starts the bullet, and
 * the turret keeps no pointer to it afterwards. Bullet then listens for contacts of its own
 * object: a player's hit box bats it, a block reflects it once, and other contacts hurt a player,
 * end the bullet or are ignored.
 */
#include "Game/Level/Turret.h"

#include "Engine/Animation/SkeletonRenderable.h"
#include "Engine/Core/Factory.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/JsonRead.h"
#include "Engine/Core/Singleton.h"
#include "Engine/Core/Space.h"
#include "Engine/Core/TransformComp.h"
#include "Engine/Math/MathUtils.h"
#include "Engine/Physics/Colliders.h"
#include "Engine/Physics/Collisions.h"
#include "Engine/Physics/Physics.h"
#include "Game/GameKit.h"
#include "Game/Player/Player.h"

#include <cmath>
#include <string>
#include <utility>

namespace ZEL {
namespace {

const char* const kReader = "Turret";
const char* const kPrefab = "Bullet";

void Colour(GameObject* object, const ZEVec4& colour) {
    if (auto* look = object ? object->GetComp<SkeletonRenderable>() : nullptr)
        look->mModColor = colour;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Turret

Turret::~Turret() {
    mBrain.clear();
}

void Turret::Start() {
    mTransform = FindSibling<TransformComp>(this, "the turret fires nothing");
    mBox = FindSibling<ZELBoxCollider2D>(this, "its bullets appear at the bullet offset from its centre");
    // From here on the angle includes the turret's local rotation; Shoot takes the world rotation
    // off again.
    if (mTransform)
        mShootAngle += mTransform->mLocal.mRotation;
    if (mBrain.empty()) {
        ReportComponent(this, "its \"Brain\" holds no state machine; the turret never fires");
        return;
    }
    mBrain.front().Start();
}

void Turret::Update() {
    if (!mBrain.empty())
        mBrain.front().Update();
}

void Turret::ReportPrefab(bool made, bool body, bool skeleton, bool transform) {
    // Called for each bullet made, but only the first faulty one is reported.
    if (mPrefabReported || (made && body && skeleton && transform))
        return;
    mPrefabReported = true;
    if (!made) {
        ReportComponent(this, std::string("no \"") + kPrefab +
                                  "\" prefab in ./data/jsons/prefabs.json; the turret fires nothing");
        return;
    }
    std::string missing;
    // Joins the absent names with commas: no body and no skeleton gives "rigidbody,
    // SkeletonRenderable".
    for (const auto& [present, name] : {std::pair{transform, "TransformComp"}, std::pair{body, "rigidbody"},
                                        std::pair{skeleton, "SkeletonRenderable"}})
        if (!present)
            missing += (missing.empty() ? "" : ", ") + std::string(name);
    ReportComponent(this, std::string("the \"") + kPrefab + "\" prefab has no " + missing +
                              "; its bullets go without what needs it");
}

GameObject* Turret::Shoot() {
    Space* space = mOwner ? mOwner->mSpace : nullptr;
    if (!mTransform || !space)
        return nullptr;
    GameObject* bullet = GetSingleton<Factory>()->Create<GameObject>();
    if (!bullet)
        return nullptr;
    bullet->mName = kPrefab;
    bullet->Initialize();
    space->AddChild(bullet, false);
    bullet->LoadFromPrefab(kPrefab);
    auto* body = bullet->GetComp<rigidbody>();
    auto* transform = bullet->GetComp<TransformComp>();
    ReportPrefab(!bullet->mComponents.empty(), body, bullet->GetComp<SkeletonRenderable>(), transform);
    // An object still without components after loading is taken as a missing prefab. It is already
    // in the space, so it is removed through the space.
    if (bullet->mComponents.empty()) {
        space->DestroyObject(bullet);
        return nullptr;
    }

    // In radians. When the world rotation equals the local one added in Start, the two cancel: an
    // angle of 1.0 with a rotation of 0.5 is stored as 1.5 and gives 1.0 here.
    const float d = mShootAngle - mTransform->mWorld.mRotation;
    const ZEVec2 direction(std::cos(d), std::sin(d));
    // An impulse over a fixed 0.016, so the launch speed does not depend on the frame rate. A
    // force of 1000 with an inverse mass of 0.1 adds a speed of 1.6 to whatever the prefab set.
    if (body)
        body->mVelocity += direction * mShootForce * 0.016f * body->mInvMass;
    const ZEVec2 box = mBox ? mBox->mSize.Get() : ZEVec2(0.0f, 0.0f);
    // Moves the bullet out from the turret along the shot, each axis by its own box size.
    // Direction (1, 0), box (2, 1) and offset 0.5 place it 2.5 to the right and at the same
    // height.
    const ZEVec3 at = mTransform->mLocal.mPosition + ZEVec3(direction.x * (box.x + mBulletOffset),
                                                            direction.y * (box.y + mBulletOffset), 0.0f);
    if (transform) {
        transform->mWorld.mPosition = at;
        transform->mLocal.mPosition =
            transform->mParentTransform ? transform->mParentTransform->mWorld.InvMultVec(at) : at;
        // The flight direction plus half a turn: a bullet flying at angle 0 is rotated by pi.
        transform->SetWorldRotation(mShootAngle + kPi - mTransform->mWorld.mRotation);
        transform->mLocal.mScale = ZEVec2(0.5f, 0.5f);
    }
    bullet->Initialize();
    bullet->Start();
    return bullet;
}

void Turret::FromJson(const json& value) {
    ReadKey(value, "Shoot force", mShootForce, kReader);
    ReadKey(value, "Shoot angle", mShootAngle, kReader);
    ReadKey(value, "Cool down", mCoolDown, kReader);
    ReadBrain(value);
}

void Turret::ToJson(json& value) {
    value["Shoot force"] = static_cast<double>(mShootForce);
    value["Shoot angle"] = static_cast<double>(mShootAngle);
    value["Cool down"] = static_cast<double>(mCoolDown);
    value["Bullet offset"] = static_cast<double>(mBulletOffset);
    WriteBrain(value);
}

void Turret::State_Turret_Idle::Enter() {
    if (auto* turret = dynamic_cast<Turret*>(mOwner))
        mCoolDown = turret->mCoolDown;
}

void Turret::State_Turret_Idle::Update() {
    // The comparison is strict, so the shot comes in the first update after the cool-down has been
    // exceeded.
    if (mTimeInState > mCoolDown && mMachine)
        mMachine->ChangeState("Shoot");
}

void Turret::State_Turret_Shoot::Enter() {
    mTurret = dynamic_cast<Turret*>(mOwner);
    // Firing on entry and leaving straight away gives one shot for each cool-down; a shot that
    // fails also goes back to Idle.
    if (mTurret)
        mTurret->Shoot();
    if (mMachine)
        mMachine->ChangeState("Idle");
}

// ---------------------------------------------------------------------------------------------
// Bullet

void Bullet::Start() {
    mListenedTo = mOwner;
    Dispatcher()->Subscribe(mListenedTo, this, &Bullet::OnCollisionEnter);
}

void Bullet::Shutdown() {
    Dispatcher()->Unsubscribe(mListenedTo, &Bullet::OnCollisionEnter);
    Dispatcher()->RemoveSender(this);
    RemoveFromSystem();
}

void Bullet::Vanish() {
    // The bullet's object is given up here, so callers return without touching it again.
    if (mOwner && mOwner->mSpace)
        mOwner->mSpace->DestroyObject(mOwner);
}

void Bullet::OnCollisionEnter(collisionEnter* message) {
    GameObject* other = message ? message->otherObject : nullptr;
    if (!other || !mOwner)
        return;
    auto* body = mOwner->GetComp<rigidbody>();
    auto* transform = mOwner->GetComp<TransformComp>();

    // Tested before the player tag, so a hit box is handled as a bat whatever its tag. A bullet
    // already batted ignores further hit boxes.
    if (other->mName.starts_with("hitbox")) {
        if (mBatted)
            return;
        GameObject* batter = other->mParent;
        Player* player = batter ? batter->GetComp<Player>() : nullptr;
        if (!player) {
            // The bullet flies on unchanged, and the flag limits the report to one for each
            // bullet.
            if (!mHitboxReported)
                ReportComponent(this, "the hit box \"" + other->mName +
                                          (batter ? "\" hangs under an object without a Player" : "\" has no parent") +
                                          "; the bullet is not batted");
            mHitboxReported = true;
            return;
        }
        auto* batterTransform = batter->GetComp<TransformComp>();
        const float delta = (transform ? transform->mLocal.mPosition.x : 0.0f) -
                            (batterTransform ? batterTransform->mLocal.mPosition.x : 0.0f);
        if (body)
            body->mVelocity = ZEVec2(delta > 0.0f ? -5.0f : 5.0f, 0.0f);
        if (transform)
            transform->mLocal.mRotation = delta > 0.0f ? 0.0f : kPi;
        // Remembered so that the batted bullet later passes through the player who batted it.
        mBatterIndex = player->mPlayerIndex;
        Colour(mOwner, mBatterIndex == 0 ? ZEVec4(1, 0, 0, 1) : ZEVec4(0, 1, 0, 1));
        mBatted = true;
        return;
    }

    if (other->mTag == "Player") {
        Player* player = other->GetComp<Player>();
        // A tagged object without a Player has no state to read and takes the ordinary hit below.
        const Logic::State* state = player ? player->MovementState() : nullptr;
        const std::string current = state ? state->mName : std::string();
        // Returning without Vanish lets the bullet fly on through a dashing or stunned player.
        if (current == "Dash" || current == "Stun")
            return;
        if (mBatted && player && mBatterIndex == player->mPlayerIndex)
            return;
        if (current == "Block" && !mReflected) {
            // Turns the bullet back at double speed: (3, 0) becomes (-6, 0). It works once for
            // each bullet; a second block falls through to the hit below.
            if (body)
                body->mVelocity *= -2.0f;
            if (transform)
                transform->mLocal.mRotation += kPi;
            mReflected = true;
            Colour(mOwner, player->mPlayerIndex == 0 ? ZEVec4(1, 0, 0, 1) : ZEVec4(0, 0, 1, 1));
            return;
        }
        bulletTouched hit;
        hit.mPlayer = other;
        // Sent before Vanish, so the bullet has not yet been given up when the message goes out.
        Dispatcher()->SendMessage(other, &hit);
        Vanish();
        return;
    }
    // Whatever is neither a hit box nor a player, such as a wall, ends the bullet.
    Vanish();
}

} // namespace ZEL
