#pragma once
// The camera that follows a player. For now only the message it announces itself with; the
// controller component arrives with the cameras.
#include "Engine/Core/MessageDispatcher.h"

#include <cstdint>

namespace ZEL {

class GameObject;

// Sent once under the Scene, in the camera controller's first frame.
class playerCameraCreated : public ZELMessage {
public:
    ZEL_TYPE(playerCameraCreated, ZELMessage)

    // The controller's "Index".
    int32_t mPlayerIndex = 0;
    // The camera's object; borrowed.
    GameObject* mCamera = nullptr;
};

} // namespace ZEL
