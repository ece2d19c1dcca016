/*
 * Turns contacts of its own object into spikesTouched messages for the player, with no delay or
 * memory between contacts.
 */
#include "Game/Level/Spikes.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Physics/Collisions.h"

namespace ZEL {

void Spikes::Start() {
    mListenedTo = mOwner;
    Dispatcher()->Subscribe(mListenedTo, this, &Spikes::OnCollisionEnter);
}

void Spikes::Shutdown() {
    Dispatcher()->Unsubscribe(mListenedTo, &Spikes::OnCollisionEnter);
    Dispatcher()->RemoveSender(this);
    RemoveFromSystem();
}

void Spikes::OnCollisionEnter(collisionEnter* message) {
    GameObject* other = message ? message->otherObject : nullptr;
    if (!other || other->mTag != "Player")
        return;
    spikesTouched touched;
    touched.mPlayer = other;
    // The message is a local variable, so handlers must not keep its address.
    Dispatcher()->SendMessage(other, &touched);
}

} // namespace ZEL
