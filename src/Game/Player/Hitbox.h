#pragma once
// The component of the short-lived "hitbox" object a grabbing player puts out in front of itself,
// and the message it sends: every player its collider touches is told that it has been grabbed.
#include "Game/Player/InputController.h"

#include <cstdint>

namespace ZEL {

class collisionEnter;

// Sent under the grabbed player's Player, in every frame of the contact.
class PlayerGrabbedZELMessage : public InputMessage {
public:
    ZEL_TYPE(PlayerGrabbedZELMessage, InputMessage)

    // -1 or 1: the side the grabbed player is pushed to.
    int32_t mGrabDirection = 1;
};

class hitboxComp : public LogicComp {
public:
    ZEL_TYPE(hitboxComp, LogicComp)

    // Listens for the contacts of its own object.
    void Start() override;
    // Stops listening, drops what is filed under the component, leaves the logic system.
    void Shutdown() override;
    // A touched object with a Player is sent the grab, with player index 0, whoever it is.
    void OnCollisionEnter(collisionEnter* message);

    // Set by the grab when it builds the hit box, passed on unchanged.
    int32_t mGrabDirection = 1;

private:
    // The object the handler was filed under.
    const void* mListenedTo = nullptr;
};

} // namespace ZEL
