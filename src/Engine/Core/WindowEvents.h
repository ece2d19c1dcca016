#pragma once
// What the window procedure asks of the layers above the core: resizing the scene's surfaces,
// and pausing or resuming the game when the window is minimised, moved, sized, left or come back
// to. The frame loop installs its own answer at start-up; until then the window only keeps its
// sizes and the input state.

namespace ZEL {

class WindowEvents {
public:
    virtual ~WindowEvents() = default;

    // The client size was just stored (0 by 0 while minimised).
    virtual void OnResize(int /*width*/, int /*height*/) {}
    // The size message said minimised; comes after OnResize.
    virtual void OnMinimise() {}
    virtual void OnFocusGained() {}
    virtual void OnFocusLost() {}
    // Every sizing or moving message while the user drags the window's frame.
    virtual void OnMoveOrSize() {}
};

// The installed answer, or one that does nothing.
WindowEvents& GetWindowEvents();

// Borrowed; it must outlive the window's messages. Null goes back to doing nothing.
void InstallWindowEvents(WindowEvents* events);

} // namespace ZEL
