#pragma once
// Placed in a menu scene, switches the button manager's navigation on when the scene starts.
#include "Engine/Logic/LogicComp.h"

namespace ZEL {

class SceneManager : public LogicComp {
public:
    ZEL_TYPE(SceneManager, LogicComp)

    void Start() override;
    void Update() override {}
};

} // namespace ZEL
