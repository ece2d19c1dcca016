#include "Engine/Logic/LogicComp.h"

#include "Engine/Core/Singleton.h"
#include "Engine/Logic/LogicSystem.h"

namespace ZEL {

void LogicComp::AddToSystem() {
    GetSingleton<LogicSystem>()->AddComp(this);
}

void LogicComp::RemoveFromSystem() {
    GetSingleton<LogicSystem>()->RemoveComp(this);
}

void LogicComp::FrameUpdate() {
    Update();
}

void LogicComp::LateUpdate() {}

} // namespace ZEL
