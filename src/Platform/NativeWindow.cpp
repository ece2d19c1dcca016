/*
 * Runs a single SDL window behind calls shaped like the desktop API. RegisterWindowClass must
 * succeed before CreateMainWindow, and a window must exist before CreateGLContext. PeekMessage
 * pumps SDL events into a queue as translated messages, and DispatchMessage hands them to the
 * registered procedure, which can pass them on to DefWindowProc. All of this works on one unlocked
 * global state, so the calls belong on one thread.
 */
#include "Platform/NativeWindow.h"

#include "Platform/Keys.h"
#include "Platform/Messages.h"

#include <SDL.h>

#include <algorithm>
#include <deque>

namespace ZEL::Platform {
namespace {

struct WindowState {
    WindowProc proc = nullptr;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    uint32_t style = WS_OVERLAPPEDWINDOW;
    bool videoUp = false;
    // Set when the window was closed but only hidden: window and context still exist, yet
    // MainWindowExists answers false.
    bool destroyed = false;
    std::deque<Message> queue;
    // Moves and resizes that the program asked for itself are not the user's dragging:
    // events that arrive shortly after such a call do not become WM_MOVING or WM_SIZING.
    uint64_t selfChangeUntil = 0;
    int requestedInterval = -1;
};

WindowState gState;

// Packs two values into 16 bits each: 1280 x 720 becomes 0x02D00500. It also serves for mouse
// positions, where -1 becomes 0xFFFF, so a reader must sign-extend each half.
int64_t PackSize(int width, int height) {
    return static_cast<int64_t>((static_cast<uint32_t>(height) & 0xFFFF) << 16 |
                                (static_cast<uint32_t>(width) & 0xFFFF));
}

void MarkSelfChange() {
    // Window systems report changes late, hence a span in milliseconds: a call at tick 10000 mutes
    // move and resize events through tick 10500. A later call extends the span.
    gState.selfChangeUntil = SDL_GetTicks64() + 500;
}

bool IsSelfChange() {
    return SDL_GetTicks64() <= gState.selfChangeUntil;
}

void Enqueue(uint32_t message, uint64_t wparam, int64_t lparam) {
    gState.queue.push_back({message, wparam, lparam});
}

void TranslateWindowEvent(const SDL_WindowEvent& e) {
    switch (e.event) {
    // SDL sends this for changes made by the program too, so WM_SIZE is not filtered by
    // IsSelfChange; the RESIZED event below is for changes from outside.
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        Enqueue(WM_SIZE, SIZE_RESTORED, PackSize(e.data1, e.data2));
        break;
    case SDL_WINDOWEVENT_RESIZED:
        if (!IsSelfChange())
            Enqueue(WM_SIZING, 0, 0);
        break;
    case SDL_WINDOWEVENT_MOVED:
        if (!IsSelfChange())
            Enqueue(WM_MOVING, 0, 0);
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        Enqueue(WM_SIZE, SIZE_MINIMIZED, 0);
        break;
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED: {
        int w = 0, h = 0;
        // These events carry no size in their data fields, so the window is asked for it.
        SDL_GetWindowSize(gState.window, &w, &h);
        Enqueue(WM_SIZE, e.event == SDL_WINDOWEVENT_MAXIMIZED ? SIZE_MAXIMIZED : SIZE_RESTORED,
                PackSize(w, h));
        break;
    }
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        Enqueue(WM_SETFOCUS, 0, 0);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        Enqueue(WM_KILLFOCUS, 0, 0);
        break;
    case SDL_WINDOWEVENT_CLOSE:
        Enqueue(WM_CLOSE, 0, 0);
        break;
    default:
        break;
    }
}

void TranslateKey(const SDL_KeyboardEvent& e) {
    int vk = VirtualKeyFromSdl(e.keysym.sym, e.keysym.scancode);
    if (vk == 0)
        return;
    bool down = e.type == SDL_KEYDOWN;
    // Alt and F10 count as system keys in their own right, even when the modifier state does not
    // show Alt.
    bool alt = (e.keysym.mod & KMOD_ALT) != 0 || vk == VK_MENU || vk == VK_F10;
    uint32_t message = down ? (alt ? WM_SYSKEYDOWN : WM_KEYDOWN) : (alt ? WM_SYSKEYUP : WM_KEYUP);
    // Bit 30 is where the desktop API reports that the key was already down.
    Enqueue(message, static_cast<uint64_t>(vk), e.repeat ? 0x40000000 : 0);
}

void TranslateMouseButton(const SDL_MouseButtonEvent& e) {
    bool down = e.type == SDL_MOUSEBUTTONDOWN;
    uint32_t message = 0;
    switch (e.button) {
    case SDL_BUTTON_LEFT: message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP; break;
    case SDL_BUTTON_RIGHT: message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP; break;
    case SDL_BUTTON_MIDDLE: message = down ? WM_MBUTTONDOWN : WM_MBUTTONUP; break;
    // Extra buttons have no message here and are dropped.
    default: return;
    }
    Enqueue(message, 0, PackSize(e.x, e.y));
}

void PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        // SDL can report the closing of the last window both as a window event and as a quit, so
        // two WM_CLOSE may arrive; DefWindowProc acts on the first alone.
        case SDL_QUIT: Enqueue(WM_CLOSE, 0, 0); break;
        case SDL_WINDOWEVENT: TranslateWindowEvent(e.window); break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: TranslateKey(e.key); break;
        case SDL_TEXTINPUT: {
            // The text is UTF-8 and goes out byte by byte: "é" gives 0xC3, then 0xA9. The unsigned
            // cast keeps such bytes from turning into huge sign-extended values.
            for (const char* c = e.text.text; *c; ++c)
                Enqueue(WM_CHAR, static_cast<unsigned char>(*c), 0);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: TranslateMouseButton(e.button); break;
        // A downward step of -1 is stored as the largest uint64_t and becomes -1 again when cast
        // to int64_t.
        case SDL_MOUSEWHEEL: Enqueue(WM_MOUSEWHEEL, static_cast<uint64_t>(e.wheel.y), 0); break;
        default: break;
        }
    }
}

} // namespace

bool RegisterWindowClass(const char*, WindowProc proc) {
    // A later call swaps the procedure without starting video again; after a failed start the
    // procedure stays registered and the call can be repeated.
    gState.proc = proc;
    if (!gState.videoUp) {
        SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
            return false;
        gState.videoUp = true;
    }
    return true;
}

bool CreateMainWindow(const char* title, uint32_t style, int x, int y, int width, int height) {
    if (!gState.videoUp)
        return false;
    // Only one window is held, so the old one goes first, along with its context and pending
    // messages.
    if (gState.window)
        DestroyMainWindow();
    // The visual is chosen when the window is made, so the buffer layout is asked for now.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    uint32_t flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE;
    if (style & WS_POPUP)
        flags |= SDL_WINDOW_BORDERLESS;
    gState.style = style;
    gState.destroyed = false;
    MarkSelfChange();
    // The window is resizable and hidden; sizes below 1 are raised to 1.
    gState.window = SDL_CreateWindow(title, x, y, width > 0 ? width : 1, height > 0 ? height : 1, flags);
    if (!gState.window)
        return false;
    // Called directly rather than queued, and after gState.window is set, so the procedure can
    // already use the window.
    if (gState.proc)
        gState.proc(WM_CREATE, 0, 0);
    return true;
}

bool MainWindowExists() {
    return gState.window != nullptr && !gState.destroyed;
}

void ShowMainWindow() {
    if (!gState.window)
        return;
    MarkSelfChange();
    SDL_ShowWindow(gState.window);
    SDL_RaiseWindow(gState.window);
}

void DestroyMainWindow() {
    // The context goes before the window it was made for.
    if (gState.context) {
        SDL_GL_DeleteContext(gState.context);
        gState.context = nullptr;
    }
    if (gState.window) {
        SDL_DestroyWindow(gState.window);
        gState.window = nullptr;
    }
    // Clears both our queue and SDL's, so nothing meant for the old window reaches the next one. A
    // posted WM_QUIT is lost as well.
    gState.queue.clear();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

void SetWindowStyle(uint32_t style) {
    gState.style = style;
    if (!gState.window)
        return;
    MarkSelfChange();
    // Full-screen mode is left before the border is changed, so the framed style applies to an
    // ordinary window.
    if (!(style & WS_POPUP) && (SDL_GetWindowFlags(gState.window) & SDL_WINDOW_FULLSCREEN_DESKTOP))
        SDL_SetWindowFullscreen(gState.window, 0);
    SDL_SetWindowBordered(gState.window, (style & WS_POPUP) ? SDL_FALSE : SDL_TRUE);
}

// With borders of 30 at the top and 1 elsewhere, a client of {0, 0, 800, 600} becomes {-1, -30,
// 801, 601}. Without a window, or when SDL cannot tell the borders, the rectangle comes back
// unchanged.
Rect AdjustWindowRect(Rect client, uint32_t style) {
    if (style & WS_POPUP || !gState.window)
        return client;
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(gState.window, &top, &left, &bottom, &right) != 0)
        return client;
    return {client.left - left, client.top - top, client.right + right, client.bottom + bottom};
}

Rect MonitorRect() {
    int display = gState.window ? SDL_GetWindowDisplayIndex(gState.window) : 0;
    SDL_Rect r{0, 0, 0, 0};
    if (SDL_GetDisplayBounds(display < 0 ? 0 : display, &r) != 0)
        return {0, 0, 1920, 1080};
    return {r.x, r.y, r.x + r.w, r.y + r.h};
}

Rect DesktopRect() {
    Rect all;
    const int displays = gState.videoUp ? SDL_GetNumVideoDisplays() : 0;
    for (int i = 0; i < displays; ++i) {
        SDL_Rect r{0, 0, 0, 0};
        if (SDL_GetDisplayBounds(i, &r) != 0 || r.w <= 0 || r.h <= 0)
            continue;
        // The first valid monitor replaces the empty rectangle instead of being merged with it;
        // otherwise a lone monitor starting at x = 1920 would give a left edge of 0.
        if (all.right <= all.left) {
            all = {r.x, r.y, r.x + r.w, r.y + r.h};
            continue;
        }
        all.left = std::min(all.left, r.x);
        all.top = std::min(all.top, r.y);
        all.right = std::max(all.right, r.x + r.w);
        all.bottom = std::max(all.bottom, r.y + r.h);
    }
    return all;
}

const char* WindowSystemError() {
    const char* error = SDL_GetError();
    return error && *error ? error : "no reason given";
}

void SetWindowPos(int x, int y, int width, int height, uint32_t flags) {
    if (!gState.window)
        return;
    MarkSelfChange();
    // Both size and position must be given for the full-screen test, and all four edges must match
    // the monitor exactly.
    if (gState.style & WS_POPUP && !(flags & SWP_NOSIZE) && !(flags & SWP_NOMOVE)) {
        Rect m = MonitorRect();
        if (x == m.left && y == m.top && width == m.right - m.left && height == m.bottom - m.top) {
            SDL_SetWindowFullscreen(gState.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
            if (flags & SWP_SHOWWINDOW)
                SDL_ShowWindow(gState.window);
            return;
        }
    }
    if (!(flags & SWP_NOSIZE)) {
        // Growing an empty rectangle yields the frame alone. With borders of 30 at the top and 1
        // elsewhere it is 2 wide and 31 high, so an outer 802 x 631 gives SDL a client of 800 x
        // 600.
        Rect frame = AdjustWindowRect({0, 0, 0, 0}, gState.style);
        int clientW = width - (frame.right - frame.left);
        int clientH = height - (frame.bottom - frame.top);
        SDL_SetWindowSize(gState.window, clientW > 0 ? clientW : 1, clientH > 0 ? clientH : 1);
    }
    if (!(flags & SWP_NOMOVE))
        SDL_SetWindowPosition(gState.window, x, y);
    if (flags & SWP_SHOWWINDOW)
        SDL_ShowWindow(gState.window);
}

bool PeekMessage(Message& out) {
    // SDL is polled only once the queue has run dry, so messages already queued, posted ones
    // included, come before newer events.
    if (gState.queue.empty() && gState.videoUp)
        PumpEvents();
    if (gState.queue.empty())
        return false;
    out = gState.queue.front();
    gState.queue.pop_front();
    return true;
}

int64_t DispatchMessage(const Message& message) {
    // Without a procedure the default handling still applies, so WM_CLOSE keeps working.
    if (!gState.proc)
        return DefWindowProc(message.message, message.wparam, message.lparam);
    return gState.proc(message.message, message.wparam, message.lparam);
}

int64_t DefWindowProc(uint32_t message, uint64_t, int64_t) {
    // The flag is set before WM_DESTROY goes out, so another WM_CLOSE, even one sent from inside
    // the procedure, does nothing.
    if (message == WM_CLOSE && gState.window && !gState.destroyed) {
        // A closed window is gone for the user at once; the GL context stays until the process ends.
        gState.destroyed = true;
        SDL_HideWindow(gState.window);
        if (gState.proc)
            gState.proc(WM_DESTROY, 0, 0);
    }
    return 0;
}

void PostQuitMessage(int exitCode) {
    // Queued behind earlier messages, which are therefore delivered first. A code of -1 survives a
    // cast back to int.
    Enqueue(WM_QUIT, static_cast<uint64_t>(exitCode), 0);
}

void PostMessage(uint32_t message, uint64_t wparam, int64_t lparam) {
    Enqueue(message, wparam, lparam);
}

void GetCursorClientPos(int& x, int& y) {
    int gx = 0, gy = 0, wx = 0, wy = 0;
    // Uses the desktop-wide position, so the result stays meaningful outside the window and may be
    // negative: cursor x 250 with the window at 300 gives -50.
    SDL_GetGlobalMouseState(&gx, &gy);
    if (gState.window)
        SDL_GetWindowPosition(gState.window, &wx, &wy);
    x = gx - wx;
    y = gy - wy;
}

bool CreateGLContext(int major, int minor, bool forwardCompatible) {
    if (!gState.window)
        return false;
    // SDL reads these attributes when the context is created, so they must be set before that
    // call.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, minor);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, forwardCompatible ? SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG : 0);
    // The old context is gone before the new one is tried; if creation fails, HasGLContext reports
    // false.
    if (gState.context)
        SDL_GL_DeleteContext(gState.context);
    gState.context = SDL_GL_CreateContext(gState.window);
    if (!gState.context)
        return false;
    SDL_GL_MakeCurrent(gState.window, gState.context);
    return true;
}

bool HasGLContext() {
    return gState.context != nullptr;
}

void SwapBuffers() {
    // Does nothing until both window and context exist.
    if (gState.window && gState.context)
        SDL_GL_SwapWindow(gState.window);
}

int SetSwapInterval(int interval) {
    // Recorded before the context check, so a request made too early is remembered, though it is
    // not applied later by itself.
    gState.requestedInterval = interval;
    if (!gState.context)
        return -1;
    return SDL_GL_SetSwapInterval(interval) == 0 ? 0 : -1;
}

int RequestedSwapInterval() {
    return gState.requestedInterval;
}

} // namespace ZEL::Platform
