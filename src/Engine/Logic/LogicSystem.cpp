#include "Engine/Logic/LogicSystem.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Space.h"
#include "Engine/Logic/LogicComp.h"

#include <algorithm>

namespace ZEL {
namespace {

bool Steppable(const LogicComp* comp) {
    if (!comp->mEnabled)
        return false;
    const GameObject* owner = comp->mOwner;
    return !(owner && owner->mSpace && owner->mSpace->mPaused);
}

} // namespace

bool LogicSystem::Initialize() {
    return true;
}

void LogicSystem::AddComp(LogicComp* comp) {
    if (!comp)
        return;
    RemoveComp(comp);
    mComps.push_back(comp);
}

void LogicSystem::RemoveComp(LogicComp* comp) {
    mComps.erase(std::remove(mComps.begin(), mComps.end(), comp), mComps.end());
}

void LogicSystem::FrameUpdatePass() {
    for (size_t i = 0; i < mComps.size(); ++i)
        if (Steppable(mComps[i]))
            mComps[i]->FrameUpdate();
}

void LogicSystem::LateUpdatePass() {
    for (size_t i = 0; i < mComps.size(); ++i)
        if (Steppable(mComps[i]))
            mComps[i]->LateUpdate();
}

void LogicSystem::UpdatePass() {
    for (size_t i = 0; i < mComps.size(); ++i)
        if (Steppable(mComps[i]))
            mComps[i]->Update();
}

} // namespace ZEL
