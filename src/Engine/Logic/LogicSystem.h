#pragma once
// The list of logic components and the passes that step them.
#include "Engine/Core/Base.h"

#include <vector>

namespace ZEL {

class LogicComp;

class LogicSystem : public IBase {
public:
    ZEL_TYPE(LogicSystem, IBase)

    // Registers every logic and state type with the factory.
    virtual bool Initialize();

    // Appends the component, taking out an earlier entry of it first.
    void AddComp(LogicComp* comp);
    void RemoveComp(LogicComp* comp);

    // The frame loop's passes: FrameUpdate, LateUpdate, and the splash loop's plain Update, of every
    // enabled component whose space is not paused; components added during a pass are stepped in it.
    void FrameUpdatePass();
    void LateUpdatePass();
    void UpdatePass();

    std::vector<LogicComp*> mComps;
};

} // namespace ZEL
