/*
 * Turns a contact between the hit box object and a player into a grab message filed under the
 * touched Player, the sender that Player::Subscribe listens to.
 */
#include "Game/Player/Hitbox.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Physics/Collisions.h"
#include "Game/Player/Player.h"

namespace ZEL {

void hitboxComp::Start() {
    mListenedTo = mOwner;
    Dispatcher()->Subscribe(mListenedTo, this, &hitboxComp::OnCollisionEnter);
}

void hitboxComp::Shutdown() {
    // Uses the sender stored by Start, so the handler is found even if mOwner has changed.
    Dispatcher()->Unsubscribe(mListenedTo, &hitboxComp::OnCollisionEnter);
    Dispatcher()->RemoveSender(this);
    RemoveFromSystem();
}

void hitboxComp::OnCollisionEnter(collisionEnter* message) {
    Player* grabbed = message && message->otherObject ? message->otherObject->GetComp<Player>() : nullptr;
    if (!grabbed)
        return;
    PlayerGrabbedZELMessage grab;
    grab.mPlayerIndex = 0;
    grab.mPlayer = grabbed;
    grab.mGrabDirection = mGrabDirection;
    Dispatcher()->SendMessage(grabbed, &grab);
}

} // namespace ZEL
