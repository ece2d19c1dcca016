#pragma once
// The base of every game component: an IComp stepped once per frame by the logic system, with
// the ordered state machines of its behaviour.
#include "Engine/Core/Component.h"
#include "Engine/Logic/StateMachine.h"

#include <deque>

namespace ZEL {

class LogicComp : public IComp {
public:
    ZEL_TYPE(LogicComp, IComp)

    void AddToSystem() override;
    void RemoveFromSystem() override;
    // Steps every machine of mBrain where it lies, first to last.
    void Update() override;
    // Once per frame, for an enabled component whose space is not paused; runs Update by default.
    virtual void FrameUpdate();
    // After collisions and audio.
    virtual void LateUpdate();

    // Reads each entry of the component JSON's "Brain" array into a new machine appended to
    // mBrain, owned by this component. A null "Brain" holds no machines.
    void ReadBrain(const json& value);
    // Writes "Brain": one object per machine of mBrain, or null when there is none.
    void WriteBrain(json& value);

    // A deque, so that appending a machine never moves the others: their states point at them.
    std::deque<Logic::StateMachine> mBrain;
};

} // namespace ZEL
