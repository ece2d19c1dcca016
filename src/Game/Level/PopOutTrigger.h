#pragma once
// A trigger that keeps its object's children hidden and switched off until anything touches it,
// and then shows them for good.
#include "Engine/Logic/LogicComp.h"

namespace ZEL {

class collisionEnter;

class popOutTrigger : public LogicComp {
public:
    ZEL_TYPE(popOutTrigger, LogicComp)

    // Listens for the contacts of its own object (the subscription ends with the object), then
    // switches every child off.
    void Start() override;
    // Switches every child on, whatever touched the trigger.
    void OnCollisionEnter(collisionEnter* message);
};

} // namespace ZEL
