#pragma once
// Announces its object to its space once, in its first frame, with spaceCamera. Nothing in the
// game listens for it.
#include "Engine/Core/MessageDispatcher.h"
#include "Engine/Logic/LogicComp.h"

namespace ZEL {

class GameObject;

// Sent once under the sender's space.
class spaceCamera : public ZELMessage {
public:
    ZEL_TYPE(spaceCamera, ZELMessage)

    // The sender's object; borrowed.
    GameObject* mCamera = nullptr;
};

class CameraSender : public LogicComp {
public:
    ZEL_TYPE(CameraSender, LogicComp)

    // The announcement, in the first update only.
    void Update() override;

    bool mSent = false;
};

} // namespace ZEL
