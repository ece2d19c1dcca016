#pragma once
// The menus' navigation, pause and back actions, run once per frame after the logic pass.
#include "Engine/Core/Base.h"

namespace ZEL {

class ButtonManager : public IBase {
public:
    ZEL_TYPE(ButtonManager, IBase)

    // Fills the table of menu actions; the manager stays disabled.
    bool Initialize();
    void Update();
    // The menu's pause action.
    void Pause();
    // The menu action "Close game": ends the frame loop at its next test.
    void CloseGame();

    // Set while the cursor is on a menu button; keyboard and pad navigation wait meanwhile.
    bool mMouseOverButton = false;
};

} // namespace ZEL
