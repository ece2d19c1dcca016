/*
 * Passes a player's contact on in two ways: as a BouncingPlatTouched message sent under the
 * player's object, and as the original contact given to the platform's current state. Start must
 * run first, since it makes the subscription that brings contacts in.
 */
#include "Game/Level/BouncingPlat.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/JsonRead.h"
#include "Engine/Physics/Collisions.h"

namespace ZEL {

void BouncingPlat::Start() {
    if (!mBrain.empty())
        mBrain.front().Start();
    mListenedTo = mOwner;
    Dispatcher()->Subscribe(mListenedTo, this, &BouncingPlat::OnCollisionEnter);
}

void BouncingPlat::Shutdown() {
    Dispatcher()->Unsubscribe(mListenedTo, &BouncingPlat::OnCollisionEnter);
    RemoveFromSystem();
}

void BouncingPlat::OnCollisionEnter(collisionEnter* message) {
    GameObject* other = message ? message->otherObject : nullptr;
    // The tag must match exactly; contacts with other objects reach neither the player nor the
    // state machine.
    if (!other || other->mTag != "Player")
        return;
    BouncingPlatTouched touched;
    touched.mPlayer = other;
    touched.mElasticity = mElasticity;
    Dispatcher()->SendMessage(other, &touched);
    if (!mBrain.empty() && mBrain.front().mCurrentState)
        mBrain.front().mCurrentState->HandleMessage(message);
}

void BouncingPlat::FromJson(const json& value) {
    ReadKey(value, "Elasticity", mElasticity, "BouncingPlat");
    ReadBrain(value);
}

void BouncingPlat::ToJson(json& value) {
    value["Elasticity"] = static_cast<double>(mElasticity);
    WriteBrain(value);
}

} // namespace ZEL
