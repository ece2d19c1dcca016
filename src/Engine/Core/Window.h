#pragma once
// The one game window: its style, position, sizes, full-screen state and the running flag that
// keeps the frame loops going; its procedure turns window messages into input and hands resizing
// and pausing to the installed WindowEvents.
#include "Engine/Core/Base.h"

#include <cstdint>

namespace ZEL {

class Window : public IBase {
public:
    ZEL_TYPE(Window, IBase)

    // A client size is usable when each side lies within these and within the desktop: a
    // larger window could not be drawn (each space keeps window-sized pictures), a smaller one
    // could not be seen. A saved size that is not usable gives way to the fallback size.
    static constexpr int kMinSide = 64;
    static constexpr int kMaxSide = 8192;
    static constexpr int kFallbackWidth = 1280;
    static constexpr int kFallbackHeight = 720;
    static bool UsableSize(int width, int height);
    // The largest client size that can be drawn: kMaxSide, or the desktop's size when smaller.
    static void DrawableLimit(int& width, int& height);

    // Sets the client size and resizes the window to the outer size it gives, without moving it.
    void SetSize(int width, int height);
    // Switches between the full-screen form over the window's monitor and the framed form.
    void SetFullscreen(bool on);

    // The wanted full-screen flag and the client size from the user settings file; a size that
    // is not usable is told and replaced by the fallback size.
    void LoadSettings();
    // "Window"."Full screen" and "Window"."Size" into the settings document; a size that is not
    // usable is written as the fallback size, so the next start opens a window.
    void SaveSettings(json& document) const;

    static int64_t WndProc(uint32_t message, uint64_t wparam, int64_t lparam);

    uint32_t mStyle = 0x00CF0000u; // the framed, overlapped style
    int mX = 0;
    int mY = 0;
    int mClientWidth = 0;
    int mClientHeight = 0;
    int mWidth = 0;
    int mHeight = 0;
    bool mFullscreen = false;
    bool mFullscreenWanted = false;
    bool mRunning = true;

private:
    void UpdateOuterSize();
    // Stores the client size, and keeps it as the size to save when it is not empty.
    void SetClientSize(int width, int height);

    // The last client size that was not 0 by 0, so a minimised window never saves an empty size.
    int mSavedWidth = 0;
    int mSavedHeight = 0;
};

} // namespace ZEL
