/*
 * Subscribes to skill messages sent under the scene and disables its owner when one arrives.
 */
#include "Game/Level/AbilityDoor.h"

#include "Engine/App/Scene.h"
#include "Engine/Core/GameObject.h"
#include "Game/Player/InputController.h"

namespace ZEL {

void abilityDoor::Start() {
    ZELMessageDispatcher* dispatcher = Dispatcher();
    // Dropping the earlier subscription first keeps a repeated Start from leaving two of them.
    dispatcher->Unsubscribe(mListenedTo, this, &abilityDoor::OnSkillUse);
    mListenedTo = GetSingleton<Scene>();
    dispatcher->Subscribe(mListenedTo, this, &abilityDoor::OnSkillUse);
}

void abilityDoor::Shutdown() {
    RemoveFromSystem();
    Dispatcher()->Unsubscribe(mListenedTo, this, &abilityDoor::OnSkillUse);
    mListenedTo = nullptr;
}

void abilityDoor::OnSkillUse(SkillUseZELMessage*) {
    if (mOwner)
        mOwner->SetEnabled(false);
}

} // namespace ZEL
