#pragma once
// The check that punishes a player left outside the camera's view. For now only its message;
// the component arrives with the level hazards.
#include "Engine/Core/MessageDispatcher.h"

namespace ZEL {

class GameObject;

// Sent under the trailing player's object: that player is stunned and put where the leader is.
class outOfBounds : public ZELMessage {
public:
    ZEL_TYPE(outOfBounds, ZELMessage)

    // Both borrowed.
    GameObject* mTrailing = nullptr;
    GameObject* mLeading = nullptr;
};

} // namespace ZEL
