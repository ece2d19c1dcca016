#pragma once
// The base of every game component: an IComp stepped once per frame by the logic system.
#include "Engine/Core/Component.h"

namespace ZEL {

class LogicComp : public IComp {
public:
    ZEL_TYPE(LogicComp, IComp)

    void AddToSystem() override;
    void RemoveFromSystem() override;
    // Once per frame, for an enabled component whose space is not paused; runs Update by default.
    virtual void FrameUpdate();
    // After collisions and audio.
    virtual void LateUpdate();
};

} // namespace ZEL
