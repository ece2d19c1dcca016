#pragma once
// The frame loop's answer to the window's messages: the scene's surfaces follow the window's size;
// minimising, moving and sizing run the menus' pause; leaving the window pauses the spaces and the
// sounds, and coming back resumes them. Focus and minimising do nothing in editor mode, which is on
// until the frame loop begins.
#include "Engine/Core/WindowEvents.h"

namespace ZEL {

class AppWindowEvents : public WindowEvents {
public:
    void OnResize(int width, int height) override;
    void OnMinimise() override;
    void OnFocusGained() override;
    void OnFocusLost() override;
    void OnMoveOrSize() override;
};

// Makes the window answer through the frame loop's events (one object for the whole run).
void InstallAppWindowEvents();

} // namespace ZEL
