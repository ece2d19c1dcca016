#pragma once
// A title screen that leaves for the character-select scene after any key (navigation keys too,
// so it suits no screen whose buttons the keys must reach); a mouse click does not count.
#include "Engine/Logic/LogicComp.h"

#include <string>

namespace ZEL {

class MainMenuController : public LogicComp {
public:
    ZEL_TYPE(MainMenuController, LogicComp)

    void Start() override;
    // Once a key was seen, asks for the target in every frame until the scene is replaced, and
    // starts every space again.
    void Update() override;

    bool mKeySeen = false;
    std::string mTargetFile;
};

} // namespace ZEL
