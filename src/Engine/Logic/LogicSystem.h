#pragma once
// The list of logic components and the passes that step them.
#include "Engine/Core/Base.h"

#include <vector>

namespace ZEL {

class LogicComp;

class LogicSystem : public IBase {
public:
    ZEL_TYPE(LogicSystem, IBase)

    // Registers every logic and state type with the factory; always true.
    virtual bool Initialize();

    // Appends the component, taking out an earlier entry of it first. A null one is an error box.
    void AddComp(LogicComp* comp);
    // Erases the component's entry; the others keep their order. A null one is an error box.
    void RemoveComp(LogicComp* comp);

    // The frame loop's passes: FrameUpdate, LateUpdate, and the splash loop's plain Update, of every
    // enabled component whose space is not paused, in list order. The count is read again before each
    // step, so a component appended during a pass is stepped in it, and the one that moves up into an
    // erased entry's place is not.
    void FrameUpdatePass();
    void LateUpdatePass();
    void UpdatePass();

    // Not owned: the components belong to their game objects.
    std::vector<LogicComp*> mComps;
};

} // namespace ZEL
