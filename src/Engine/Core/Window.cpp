/*
 * Keeps the window's client size, outer size and style, and turns platform messages into engine
 * state. LoadSettings picks the starting client size, and later WM_SIZE messages replace it
 * through SetClientSize, which also remembers the last size that was not empty for SaveSettings.
 * WndProc reaches the Window and Input objects through the singleton registry, writes key and
 * button states straight into Input, and passes resizing, focus and movement on to the installed
 * WindowEvents.
 */
#include "Engine/Core/Window.h"

#include "Engine/Core/Diagnostics.h"
#include "Engine/Core/Input.h"
#include "Engine/Core/Singleton.h"
#include "Engine/Core/UserSettings.h"
#include "Engine/Core/WindowEvents.h"
#include "Platform/Messages.h"
#include "Platform/NativeWindow.h"

#include <algorithm>

namespace ZEL {

using namespace Platform;

namespace {

WindowEvents* gEvents = nullptr;

} // namespace

WindowEvents& GetWindowEvents() {
    // Stands in while no receiver is installed, so callers get an object to call and need no null
    // check.
    static WindowEvents nothing;
    return gEvents ? *gEvents : nothing;
}

void InstallWindowEvents(WindowEvents* events) {
    // Only the pointer is kept, so the receiver must stay alive until another one or null is
    // installed.
    gEvents = events;
}

void Window::DrawableLimit(int& width, int& height) {
    width = kMaxSide;
    height = kMaxSide;
    // Unknown before the window system is up: then only the fixed limit holds.
    const Rect desktop = DesktopRect();
    if (desktop.right > desktop.left && desktop.bottom > desktop.top) {
        // The desktop's left or top edge need not be 0, so its extent is the difference: edges at
        // -1920 and 1920 allow a width of 3840, unless kMaxSide is smaller.
        width = std::min(width, desktop.right - desktop.left);
        height = std::min(height, desktop.bottom - desktop.top);
    }
}

bool Window::UsableSize(int width, int height) {
    int maxWidth = 0, maxHeight = 0;
    DrawableLimit(maxWidth, maxHeight);
    return width >= kMinSide && height >= kMinSide && width <= maxWidth && height <= maxHeight;
}

void Window::UpdateOuterSize() {
    // The client area is placed at the origin, so the frame can reach into negative coordinates.
    // If 800 by 600 comes back as (-8, -31, 808, 608), the outer size is 816 by 639.
    Rect outer = AdjustWindowRect({0, 0, mClientWidth, mClientHeight}, mStyle);
    mWidth = outer.right - outer.left;
    mHeight = outer.bottom - outer.top;
}

void Window::SetClientSize(int width, int height) {
    mClientWidth = width;
    mClientHeight = height;
    // An empty size, as when minimised, leaves the saved one alone, so SaveSettings can still
    // write the size from before.
    if (width > 0 && height > 0) {
        mSavedWidth = width;
        mSavedHeight = height;
    }
}

void Window::SetSize(int width, int height) {
    SetClientSize(width, height);
    UpdateOuterSize();
    Platform::SetWindowPos(0, 0, mWidth, mHeight, SWP_NOZORDER | SWP_NOMOVE);
}

void Window::SetFullscreen(bool on) {
    if (on == mFullscreen)
        return;
    mFullscreen = on;
    if (on) {
        Rect monitor = MonitorRect();
        // The style is stored before the window is resized, because a WM_SIZE that follows
        // computes the outer size from mStyle. SWP_FRAMECHANGED then makes the window system apply
        // the new frame.
        mStyle = WS_POPUP;
        SetWindowStyle(mStyle);
        Platform::SetWindowPos(monitor.left, monitor.top, monitor.right - monitor.left, monitor.bottom - monitor.top,
                               SWP_SHOWWINDOW | SWP_FRAMECHANGED);
    } else {
        mStyle = WS_OVERLAPPEDWINDOW;
        SetWindowStyle(mStyle);
        Platform::SetWindowPos(mX, mY, mClientWidth, mClientHeight, SWP_SHOWWINDOW | SWP_FRAMECHANGED);
    }
}

void Window::LoadSettings() {
    UserSettings::WindowSettings settings = UserSettings::ReadWindow();
    mFullscreenWanted = settings.fullscreen;
    if (!UsableSize(settings.width, settings.height)) {
        int maxWidth = 0, maxHeight = 0;
        DrawableLimit(maxWidth, maxHeight);
        DebugPrint("%s: Window.Size %d x %d cannot be a window here (at least %d x %d, at most %d x %d); the window "
                   "opens at %d x %d\n",
                   UserSettings::kPath, settings.width, settings.height, kMinSide, kMinSide, maxWidth, maxHeight,
                   kFallbackWidth, kFallbackHeight);
        // Both sides are replaced even when only one is out of range, so the window never opens
        // with a mix of the two sizes.
        settings.width = kFallbackWidth;
        settings.height = kFallbackHeight;
    }
    SetClientSize(settings.width, settings.height);
}

void Window::SaveSettings(json& document) const {
    int width = mClientWidth;
    int height = mClientHeight;
    if (width <= 0 || height <= 0) {
        // A minimised window reports 0 by 0; the next start would open an empty window.
        UserSettings::WindowSettings defaults;
        // A window minimised from 1280 by 720 is saved as 1280 by 720; the defaults serve only
        // when no size was ever recorded.
        bool known = mSavedWidth > 0 && mSavedHeight > 0;
        width = known ? mSavedWidth : defaults.width;
        height = known ? mSavedHeight : defaults.height;
    }
    if (!UsableSize(width, height)) {
        width = kFallbackWidth;
        height = kFallbackHeight;
    }
    document["Window"]["Full screen"] = mFullscreen;
    document["Window"]["Size"]["Width"] = width;
    document["Window"]["Size"]["Height"] = height;
}

int64_t Window::WndProc(uint32_t message, uint64_t wparam, int64_t lparam) {
    switch (message) {
    case WM_CREATE:
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    case WM_SIZE: {
        Window* window = GetSingleton<Window>();
        // The low 16 bits hold the width and the next 16 the height: 0x02D00500 gives 1280 by 720.
        window->SetClientSize(static_cast<int>(lparam & 0xFFFF), static_cast<int>((lparam >> 16) & 0xFFFF));
        int maxWidth = 0, maxHeight = 0;
        DrawableLimit(maxWidth, maxHeight);
        if (window->mClientWidth > maxWidth || window->mClientHeight > maxHeight)
            DebugPrint("Window: a client area of %d x %d is larger than can be drawn; the scene is drawn at most %d x "
                       "%d\n",
                       window->mClientWidth, window->mClientHeight, maxWidth, maxHeight);
        // The new size is stored first, so a receiver that reads the Window sees the same numbers
        // as it is passed. On minimising, OnResize comes before OnMinimise.
        GetWindowEvents().OnResize(window->mClientWidth, window->mClientHeight);
        window->UpdateOuterSize();
        if (wparam == SIZE_MINIMIZED)
            GetWindowEvents().OnMinimise();
        return 0;
    }
    case WM_SETFOCUS:
        GetWindowEvents().OnFocusGained();
        return 0;
    case WM_KILLFOCUS:
        GetWindowEvents().OnFocusLost();
        return 0;
    case WM_SIZING:
    case WM_MOVING:
        GetWindowEvents().OnMoveOrSize();
        return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP: {
        bool down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
        if (wparam >= static_cast<uint64_t>(Input::kKeyCount))
            return 0; // no slot; folding it into one would press an unrelated key
        // The range check above comes first because the value indexes mKeys; Alt alone is moved to
        // a slot of its own.
        int slot = wparam == static_cast<uint64_t>(VK_MENU) ? Input::kAltSlot : static_cast<int>(wparam);
        GetSingleton<Input>()->mKeys[slot] = down ? 1 : 0;
        return 0;
    }
    // Slots 0, 1 and 2 are left, right and middle; each stays 1 until that button's release
    // message arrives.
    case WM_LBUTTONDOWN: GetSingleton<Input>()->mMouse[0] = 1; return 0;
    case WM_LBUTTONUP: GetSingleton<Input>()->mMouse[0] = 0; return 0;
    case WM_RBUTTONDOWN: GetSingleton<Input>()->mMouse[1] = 1; return 0;
    case WM_RBUTTONUP: GetSingleton<Input>()->mMouse[1] = 0; return 0;
    case WM_MBUTTONDOWN: GetSingleton<Input>()->mMouse[2] = 1; return 0;
    case WM_MBUTTONUP: GetSingleton<Input>()->mMouse[2] = 0; return 0;
    case WM_MOUSEWHEEL:
        return 0;
    default:
        return DefWindowProc(message, wparam, lparam);
    }
}

} // namespace ZEL
