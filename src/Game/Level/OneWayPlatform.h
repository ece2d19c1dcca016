#pragma once
// Platforms that only hold from above, and the floor marker. A one-way platform resolves a contact
// itself, and only when the other collider lies below the moving one, so a body landing on it is
// held up and a body jumping from below passes through; with a ghost collider it is the platform's
// only response.
#include "Engine/Logic/LogicComp.h"

namespace ZEL {

class collisionEnter;

class topColPlat : public LogicComp {
public:
    ZEL_TYPE(topColPlat, LogicComp)

    // Listens for the contacts of its own object; the subscription ends with the object.
    void Start() override;
    // For a normal pointing down: each side that is not static moves out of the other along the
    // normal, then the impulse.
    void OnCollisionEnter(collisionEnter* message);
};

// Marks an object as floor in a scene file; nothing looks for it.
class floorComp : public LogicComp {
public:
    ZEL_TYPE(floorComp, LogicComp)
};

} // namespace ZEL
