/*
 * Disables an object's children at start and enables them when a contact message arrives; later
 * contacts just enable them again.
 */
#include "Game/Level/PopOutTrigger.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Physics/Collisions.h"

namespace ZEL {
namespace {

// Reaches direct children only; a null object is ignored.
void SetChildrenEnabled(GameObject* object, bool enabled) {
    if (!object)
        return;
    for (GameObject* child : object->mChildren)
        child->SetEnabled(enabled);
}

} // namespace

void popOutTrigger::Start() {
    Dispatcher()->Subscribe(mOwner, this, &popOutTrigger::OnCollisionEnter);
    SetChildrenEnabled(mOwner, false);
}

void popOutTrigger::OnCollisionEnter(collisionEnter*) {
    SetChildrenEnabled(mOwner, true);
}

} // namespace ZEL
