#pragma once
// Turrets and their bullets. For now only the message a bullet sends the player it hits; the
// turret and bullet components arrive with the level hazards.
#include "Engine/Core/MessageDispatcher.h"

namespace ZEL {

class GameObject;

// Sent under the hit player's object; that player is stunned and goes back to its checkpoint.
class bulletTouched : public ZELMessage {
public:
    ZEL_TYPE(bulletTouched, ZELMessage)

    // The hit player's object; borrowed.
    GameObject* mPlayer = nullptr;
};

} // namespace ZEL
