#pragma once
// Bouncing platforms. For now only the message they send a player standing on them; the
// platform component and its states arrive with the level's platforms.
#include "Engine/Core/MessageDispatcher.h"

namespace ZEL {

class GameObject;

// Sent under the touching player's object, in every frame of the contact; the player jumps.
class BouncingPlatTouched : public ZELMessage {
public:
    ZEL_TYPE(BouncingPlatTouched, ZELMessage)

    // The touching player's object; borrowed.
    GameObject* mPlayer = nullptr;
    // The platform's; no part of the jump reads it.
    float mElasticity = 0.0f;
};

} // namespace ZEL
