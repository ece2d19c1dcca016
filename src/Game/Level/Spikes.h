#pragma once
// Spikes: a player who touches them is stunned, its body frozen. The pressing machine sends the
// same message to a player under it.
#include "Engine/Core/MessageDispatcher.h"
#include "Engine/Logic/LogicComp.h"

namespace ZEL {

class GameObject;
class collisionEnter;

// Sent under the touched player's object, in every frame of the contact.
class spikesTouched : public ZELMessage {
public:
    ZEL_TYPE(spikesTouched, ZELMessage)

    // The touched player's object; borrowed.
    GameObject* mPlayer = nullptr;
};

class Spikes : public LogicComp {
public:
    ZEL_TYPE(Spikes, LogicComp)

    // Listens for the contacts of its own object.
    void Start() override;
    // Stops listening, drops what is filed under the component, leaves the logic system.
    void Shutdown() override;
    void Update() override {}
    // An object tagged exactly "Player" is sent spikesTouched.
    void OnCollisionEnter(collisionEnter* message);

private:
    // The object the handler was filed under.
    const void* mListenedTo = nullptr;
};

} // namespace ZEL
