#pragma once
// An obstacle that goes as soon as any player uses a skill: it hears the skill copy under the
// scene and disables its whole object for good.
#include "Engine/Logic/LogicComp.h"

namespace ZEL {

class SkillUseZELMessage;

class abilityDoor : public LogicComp {
public:
    ZEL_TYPE(abilityDoor, LogicComp)

    void Start() override;
    void Shutdown() override;
    // Whatever the skill, the object with its components and children is disabled.
    void OnSkillUse(SkillUseZELMessage* message);

private:
    const void* mListenedTo = nullptr;
};

} // namespace ZEL
