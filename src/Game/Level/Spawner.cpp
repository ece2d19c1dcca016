/*
 * Creates falling boxes at a steady interval and removes each by a timer of its own.
 * Spawner::Update adds up frame time and calls Spawn, which builds the object in code, component
 * by component. The spawner keeps no list of its boxes: Ephemeral, added last, counts the box's
 * age and asks the space to destroy it.
 */
#include "Game/Level/Spawner.h"

#include "Engine/Core/FRC.h"
#include "Engine/Core/Factory.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Singleton.h"
#include "Engine/Core/Space.h"
#include "Engine/Core/TransformComp.h"
#include "Engine/Graphics/Components/Renderable.h"
#include "Engine/Physics/Colliders.h"
#include "Engine/Physics/Physics.h"

namespace ZEL {
namespace {

float FrameSeconds() {
    return static_cast<float>(GetSingleton<FRC>()->mFrameTime);
}

} // namespace

void Spawner::Update() {
    mElapsed += FrameSeconds();
    if (mElapsed < mPeriod)
        return;
    Spawn();
    // At most one box a frame: with a period of 1, reaching 1.02 spawns once and loses the 0.02.
    mElapsed = 0.0f;
}

GameObject* Spawner::Spawn() {
    Space* space = mOwner ? mOwner->mSpace : nullptr;
    if (!space)
        return nullptr;
    GameObject* object = GetSingleton<Factory>()->Create<GameObject>();
    if (!object)
        return nullptr;
    object->mName = "ephemeral";
    object->Initialize();
    space->AddChild(object, false);

    object->AddComp<Renderable>();
    if (auto* transform = object->AddComp<TransformComp>()) {
        const TransformComp* own = mOwner->GetComp<TransformComp>();
        const ZEVec3 at = own ? own->mLocal.mPosition : ZEVec3();
        transform->mWorld.mPosition = at;
        const TransformComp* parent = transform->mParentTransform;
        // The local position is relative to the parent, so the world point is taken back through
        // the parent's transform.
        transform->mLocal.mPosition = parent ? parent->mWorld.InvMultVec(at) : at;
        transform->mLocal.mScale = ZEVec2(150.0f, 150.0f);
    }
    if (auto* body = object->AddComp<rigidbody>()) {
        // An inverse mass of 10 is a mass of 0.1.
        body->mInvMass = 10.0f;
        body->mGravity = ZEVec2(0.0f, -40.0f);
    }
    object->AddComp<ZELBoxCollider2D>();
    // AddComp goes through Factory::Create, which files the class first when it is not known.
    object->AddComp<Ephemeral>();

    object->Initialize();
    object->Start();
    return object;
}

void Ephemeral::Update() {
    mElapsed += FrameSeconds();
    // Destroys the object that holds this component, so nothing may follow it here.
    if (mLifetime <= mElapsed && mOwner && mOwner->mSpace)
        mOwner->mSpace->DestroyObject(mOwner);
}

} // namespace ZEL
