/*
 * Keeps the list of logic components and steps it in three passes that share one walk, which tests
 * each component just before its step; start-up also files the logic types with the factory here.
 */
#include "Engine/Logic/LogicSystem.h"

#include "Engine/Core/Diagnostics.h"
#include "Engine/Core/Factory.h"
#include "Engine/Core/Singleton.h"
#include "Engine/Core/Space.h"
#include "Engine/Logic/LogicComp.h"
#include "Engine/Logic/LogicTypes.h"

#include <algorithm>

namespace ZEL {
namespace {

template <class Step>
void Walk(std::vector<LogicComp*>& comps, Step step) {
    // An index stays usable when a step changes the list, where an iterator could become invalid.
    // If the first of A, B, C removes itself in its step, B moves to index 0 and C is stepped
    // next.
    for (size_t i = 0; i < comps.size(); ++i)
        if (Steppable(comps[i]))
            step(comps[i]);
}

} // namespace

bool LogicSystem::Initialize() {
    LogicTypeRegistrar registrar(*GetSingleton<Factory>());
    RegisterLogicTypes(registrar);
    return true;
}

void LogicSystem::AddComp(LogicComp* comp) {
    if (ZEL_ERROR(!comp, "Logic system: The added component was a null pointer\n"))
        return;
    // Keeps a component from being stepped twice in a pass; adding it again moves it to the end.
    RemoveComp(comp);
    mComps.push_back(comp);
}

void LogicSystem::RemoveComp(LogicComp* comp) {
    if (ZEL_ERROR(!comp, "Logic system: The removed component was a null pointer\n"))
        return;
    auto it = std::find(mComps.begin(), mComps.end(), comp);
    if (it != mComps.end())
        mComps.erase(it);
}

void LogicSystem::FrameUpdatePass() {
    Walk(mComps, [](LogicComp* comp) { comp->FrameUpdate(); });
}

void LogicSystem::LateUpdatePass() {
    Walk(mComps, [](LogicComp* comp) { comp->LateUpdate(); });
}

void LogicSystem::UpdatePass() {
    Walk(mComps, [](LogicComp* comp) { comp->Update(); });
}

} // namespace ZEL
