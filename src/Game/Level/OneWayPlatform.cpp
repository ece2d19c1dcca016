/*
 * Resolves the contacts of a one-way platform by hand. A contact whose normal points down is
 * undone by moving the sides that can move and then applying the impulse; other contacts are
 * ignored, which lets bodies through from below.
 */
#include "Game/Level/OneWayPlatform.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/TransformComp.h"
#include "Engine/Physics/Colliders.h"
#include "Engine/Physics/Collisions.h"

namespace ZEL {
namespace {

// Moves the collider's object in the world; its local position follows through the parent.
void MoveWorld(ZELGenericCollider2D* collider, const ZEVec2& by) {
    TransformComp* transform = collider->mTransform;
    if (!transform && collider->mOwner)
        transform = collider->mOwner->GetComp<TransformComp>();
    if (!transform)
        return;
    // World and local position are written together, so they agree at once. With a parent, the
    // local one is the world point taken back through the parent's world transform.
    ZEVec3& world = transform->mWorld.mPosition;
    world = ZEVec3(world.x + by.x, world.y + by.y, world.z);
    const TransformComp* parent = transform->mParentTransform;
    transform->mLocal.mPosition = parent ? parent->mWorld.InvMultVec(world) : world;
}

} // namespace

void topColPlat::Start() {
    Dispatcher()->Subscribe(mOwner, this, &topColPlat::OnCollisionEnter);
}

void topColPlat::OnCollisionEnter(collisionEnter* message) {
    if (!message)
        return;
    const Contact& contact = message->contact;
    ZELGenericCollider2D* a = contact.colliderA;
    ZELGenericCollider2D* b = contact.colliderB;
    if (contact.normal.y >= 0.0f || !a || !b)
        return;
    // With normal (0, -1) and penetration 0.2 the push is (0, -0.2), so a moving collider A on a
    // static B rises by 0.2.
    const ZEVec2 push = contact.normal * contact.penetration;
    if (!a->mIsStatic)
        MoveWorld(a, -push);
    if (!b->mIsStatic)
        MoveWorld(b, push);
    Collisions::ResolveImpulse(a, b, contact.normal);
}

} // namespace ZEL
