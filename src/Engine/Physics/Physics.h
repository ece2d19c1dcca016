#pragma once
// The physics system's list of rigid bodies, stepped once per frame by the frame loop.
#include "Engine/Core/Base.h"
#include "Engine/Core/Component.h"

#include <vector>

namespace ZEL {

class rigidbody : public IComp {
public:
    ZEL_TYPE(rigidbody, IComp)

    void AddToSystem() override;
    void RemoveFromSystem() override;
    // The rigid-body step.
    void Update() override;
};

class Physics : public IBase {
public:
    ZEL_TYPE(Physics, IBase)

    std::vector<rigidbody*> mBodies;
};

} // namespace ZEL
