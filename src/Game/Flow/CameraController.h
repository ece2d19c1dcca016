#pragma once
// The players' cameras announce themselves to the scene in their first frame; the layers that
// copy a camera wait for these. (The camera controller that sends them arrives with the cameras.)
#include "Engine/Core/MessageDispatcher.h"

#include <cstdint>

namespace ZEL {

class GameObject;

// Sent once under the Scene, in a player camera's first frame.
class playerCameraCreated : public ZELMessage {
public:
    ZEL_TYPE(playerCameraCreated, ZELMessage)

    int32_t mPlayerIndex = 0;
    // The camera's object; borrowed.
    GameObject* mCamera = nullptr;
};

// Sent once under the Scene, in the editor camera's first frame.
class editorCameraCreated : public ZELMessage {
public:
    ZEL_TYPE(editorCameraCreated, ZELMessage)

    // Borrowed.
    GameObject* mCamera = nullptr;
};

} // namespace ZEL
