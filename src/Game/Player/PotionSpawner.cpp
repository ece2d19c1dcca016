/*
 * Answers a named unlocker with one potion and then waits for a pick-up before it answers again.
 * Start files two handlers under two senders, the spawner's own space and the "HUD" space; the
 * first leads to Spawn, the second clears mPotionOut, the flag that holds back further potions.
 * Spawn tries the prefab of the type, falls back to BuildPotion, and in both cases finishes the
 * object before it initializes and starts it.
 */
#include "Game/Player/PotionSpawner.h"

#include "Engine/App/Scene.h"
#include "Engine/Core/Diagnostics.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/JsonRead.h"
#include "Engine/Core/Space.h"
#include "Engine/Core/TransformComp.h"
#include "Engine/Graphics/Components/Renderable.h"
#include "Engine/Physics/Collisions.h"
#include "Engine/Physics/Physics.h"
#include "Game/GameKit.h"
#include "Game/Level/Unlocker.h"
#include "Game/Player/PotionController.h"

namespace ZEL {
namespace {

const char* const kReader = "PotionSpawner";

// The potion of the type as the spawner makes it without a prefab: a static ghost in the
// "Interactable" group, half size, at the point.
void BuildPotion(GameObject* potion, int32_t type, const ZEVec3& at) {
    TransformComp* transform = potion->AddComp<TransformComp>();
    rigidbody* body = potion->AddComp<rigidbody>();
    ZELBoxCollider2D* box = potion->AddComp<ZELBoxCollider2D>();
    potion->AddComp<Renderable>();
    // Both fields have to be set before the potion is started: the controller's Start shows a
    // sprite just for a type that is not random, and Update would otherwise draw over the type
    // chosen here.
    if (potionController* controller = potion->AddComp<potionController>()) {
        controller->mPotionType = type;
        controller->mRandom = false;
    }
    if (body) {
        body->mInvMass = 10.0f;
        body->mGravity = body->mInitialGravity = ZEVec2(0.0f, -1.0f);
        body->mDynamic = false;
    }
    if (box) {
        box->mIsStatic = true;
        box->mIsGhost = true;
        Collisions* collisions = GetSingleton<Collisions>();
        // Looked up before it is added, so that hand-built potions share one group instead of
        // adding another each time.
        box->mGroup = collisions->FindCollisionGroup("Interactable");
        if (!box->mGroup)
            box->mGroup = collisions->AddCollisionGroup("Interactable");
    }
    if (transform) {
        transform->mLocal.mPosition = at;
        transform->mLocal.mScale = ZEVec2(0.5f, 0.5f);
        transform->mLocal.mRotation = 0.0f;
    }
}

} // namespace

void PotionSpawner::Start() {
    mSpaceSender = mOwner ? mOwner->mSpace : nullptr;
    mHudSender = GetSingleton<Scene>()->FindSpace("HUD");
    Dispatcher()->Subscribe(mSpaceSender, this, &PotionSpawner::OnUnlockerActivated);
    Dispatcher()->Subscribe(mHudSender, this, &PotionSpawner::OnPowerUpPicked);
    mSubscribed = true;
}

void PotionSpawner::Shutdown() {
    // A spawner that was not started, or is shut down twice, has no handlers to take off.
    if (mSubscribed) {
        Dispatcher()->Unsubscribe(mSpaceSender, &PotionSpawner::OnUnlockerActivated);
        Dispatcher()->Unsubscribe(mHudSender, &PotionSpawner::OnPowerUpPicked);
        mSubscribed = false;
    }
    Dispatcher()->RemoveSender(this);
    RemoveFromSystem();
}

void PotionSpawner::OnUnlockerActivated(UnlockerActivated* message) {
    if (message && message->mUnlockerName == mButtonName && !mPotionOut)
        Spawn();
}

void PotionSpawner::OnPowerUpPicked(powerUpPicked*) {
    mPotionOut = false;
}

ZEVec3 PotionSpawner::Place() const {
    const TransformComp* transform = mOwner ? mOwner->GetComp<TransformComp>() : nullptr;
    return transform ? transform->mLocal.mPosition : ZEVec3(0.0f, 0.0f, 0.0f);
}

void PotionSpawner::Spawn() {
    mPotionOut = true;
    const std::string prefab = PotionPrefab(mPotionType);
    Space* space = mOwner ? mOwner->mSpace : nullptr;
    GameObject* potion = AddSpaceObject(space, "potion");
    if (!potion)
        return;
    // The offset is in the same local coordinates as the spawner: at (3, 2, 0) it puts the potion
    // at (3, 3, 0).
    const ZEVec3 at = Place() + ZEVec3(0.0f, 1.0f, 0.0f);
    bool fromPrefab = ReadPrefab(potion, prefab);
    if (fromPrefab) {
        if (TransformComp* transform = potion->GetComp<TransformComp>()) {
            // Replaces the position from the prefab; its scale and rotation stay as they were
            // read.
            transform->mLocal.mPosition = at;
        } else {
            DebugPrint("%s: prefab \"%s\" has no TransformComp; %s builds the potion by hand\n", kPrefabFile,
                       prefab.c_str(), ComponentLabel(this).c_str());
            // What the entry gave is dropped whole, children too.
            space->DestroyObject(potion);
            potion = AddSpaceObject(space, "potion");
            fromPrefab = false;
        }
    }
    // The type is written into the controller on this path alone. For a prefab, mPotionType has
    // merely chosen the entry by name, and nothing here checks that the entry's own type agrees.
    if (!fromPrefab)
        BuildPotion(potion, mPotionType, at);
    // Comes last because starting the potion needs its type, place and collision group to be
    // settled.
    potion->Initialize();
    potion->Start();
}

void PotionSpawner::FromJson(const json& value) {
    if (value.is_object() && value.contains("ButtonName"))
        ReadKey(value, "ButtonName", mButtonName, kReader);
    if (value.is_object() && value.contains("PotionType"))
        ReadKey(value, "PotionType", mPotionType, kReader);
}

void PotionSpawner::ToJson(json& value) {
    value["ButtonName"] = mButtonName;
    value["PotionType"] = mPotionType;
}

} // namespace ZEL
