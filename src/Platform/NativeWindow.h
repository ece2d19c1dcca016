#pragma once
// The one game window, its messages and its OpenGL context, on the platform's window system.
// The calls mirror the desktop calls the engine's window code was written against: a window
// class with a procedure, a message queue that is peeked and dispatched, window positions
// in outer (framed) sizes, and a swap interval.
#include <cstdint>

namespace ZEL::Platform {

using WindowProc = int64_t (*)(uint32_t message, uint64_t wparam, int64_t lparam);

struct Message {
    uint32_t message = 0;
    uint64_t wparam = 0;
    int64_t lparam = 0;
};

struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// Flags of SetWindowPos.
constexpr uint32_t SWP_NOSIZE = 0x0001;
constexpr uint32_t SWP_NOMOVE = 0x0002;
constexpr uint32_t SWP_NOZORDER = 0x0004;
constexpr uint32_t SWP_FRAMECHANGED = 0x0020;
constexpr uint32_t SWP_SHOWWINDOW = 0x0040;

// Brings the video system up and files the procedure that every window message goes to.
// False when the window system cannot be reached.
bool RegisterWindowClass(const char* className, WindowProc proc);
// Creates the window, hidden, with a client area of width by height; WM_CREATE reaches the
// procedure before this returns. False when no window could be made.
bool CreateMainWindow(const char* title, uint32_t style, int x, int y, int width, int height);
bool MainWindowExists();
void ShowMainWindow();
// Destroys the window and its context, and forgets queued messages (used between tests).
void DestroyMainWindow();

// Applies a window style: WS_POPUP has no frame, WS_OVERLAPPEDWINDOW the usual one.
void SetWindowStyle(uint32_t style);
// Places the window; width and height are its outer size, frame included. A popup placed
// over its whole monitor is shown as a full-screen window.
void SetWindowPos(int x, int y, int width, int height, uint32_t flags);
// Grows a client rectangle by the frame that the style gives the window.
Rect AdjustWindowRect(Rect client, uint32_t style);
// The whole rectangle of the monitor nearest to the window (or the first monitor).
Rect MonitorRect();
// The rectangle that holds every monitor; empty when the window system cannot tell.
Rect DesktopRect();
// The window system's own words for its last failure (no display, no such context...).
const char* WindowSystemError();

// Takes the next message off the queue, filling it from the window system first; false when empty.
bool PeekMessage(Message& out);
// Hands a message to the window procedure and returns its result.
int64_t DispatchMessage(const Message& message);
// What the window system does with messages the procedure does not handle.
int64_t DefWindowProc(uint32_t message, uint64_t wparam, int64_t lparam);
void PostQuitMessage(int exitCode);
// Appends a message to the queue, as if the window system had sent it (tests use this).
void PostMessage(uint32_t message, uint64_t wparam, int64_t lparam);

// The cursor in the window's client coordinates (origin top-left, y down).
void GetCursorClientPos(int& x, int& y);

// Makes an OpenGL context of at least the version asked for on the window and makes it current.
// False when the driver offers no such context.
bool CreateGLContext(int major, int minor, bool forwardCompatible);
bool HasGLContext();
void SwapBuffers();
// 0 when the interval was applied, -1 when the driver refuses it.
int SetSwapInterval(int interval);
// The interval last asked for, whether or not the driver took it; -1 before any request.
int RequestedSwapInterval();

} // namespace ZEL::Platform
