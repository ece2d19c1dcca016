#pragma once
// Spikes. For now only the message they (and the pressing machine) send a player who touches
// them; the spikes component arrives with the level hazards.
#include "Engine/Core/MessageDispatcher.h"

namespace ZEL {

class GameObject;

// Sent under the touched player's object, in every frame of the contact.
class spikesTouched : public ZELMessage {
public:
    ZEL_TYPE(spikesTouched, ZELMessage)

    // The touched player's object; borrowed.
    GameObject* mPlayer = nullptr;
};

} // namespace ZEL
