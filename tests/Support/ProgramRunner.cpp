/*
 * Starts the built game in a child process with an environment of its own, and finds, reads and
 * drives its window over the test process's X connection. A test sets variables and captures
 * first, calls Start, then passes the child's pid to FindGameWindow and hands the window it gets
 * to the other functions. They share one connection, opened on first use, so HaveDisplay has to be
 * true before windows are driven. Requests that expect no answer are flushed at once, as they
 * would otherwise wait in Xlib's buffer.
 */
#include "Support/ProgramRunner.h"

#include "Support/TestSupport.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace ZEL::TestKit {
namespace {

// Windows of other programs on the display come and go while they are looked at; an error about
// one that has gone answers the call with failure instead of ending the test process.
int IgnoreXError(Display*, XErrorEvent*) {
    return 0;
}

// Opened once, at the first call; a failed open is remembered as null and not tried again. The
// error handler is set for the whole process, since Xlib's default one would exit on an error.
Display* Connection() {
    static Display* display = [] {
        XSetErrorHandler(&IgnoreXError);
        return XOpenDisplay(nullptr);
    }();
    return display;
}

// Tries the UTF-8 title first and falls back to the older WM_NAME property. The whole title has to
// match, not just its beginning.
bool TitleIs(Display* display, Window window, const char* title) {
    bool match = false;
    Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, netName, 0, 256, False, utf8, &type, &format, &count, &after, &data) ==
            Success &&
        data) {
        // Xlib puts a zero byte after the property's data, so it can be compared as a C string.
        match = std::strcmp(reinterpret_cast<char*>(data), title) == 0;
        XFree(data);
    }
    if (!match) {
        char* name = nullptr;
        if (XFetchName(display, window, &name) && name) {
            match = std::strcmp(name, title) == 0;
            XFree(name);
        }
    }
    return match;
}

// Reads the process id the window's program has announced; -1 when there is none.
long WindowPid(Display* display, Window window) {
    Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    long pid = -1;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data) == Success &&
        data) {
        // Xlib hands 32-bit property items over as longs, even where a long has 64 bits, hence the
        // type of the cast.
        if (count == 1)
            pid = *reinterpret_cast<long*>(data);
        XFree(data);
    }
    return pid;
}

// Walks the window tree depth first and stops at the first match. Children that do not match are
// searched too, because many window managers put a program's window inside a frame of their own.
// The given root itself is not tested.
Window Search(Display* display, Window root, const char* title, long pid) {
    Window rootOut, parent;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, root, &rootOut, &parent, &children, &count))
        return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable &&
            TitleIs(display, children[i], title) && (pid < 0 || WindowPid(display, children[i]) == pid))
            found = children[i];
        else
            found = Search(display, children[i], title, pid);
    }
    if (children)
        XFree(children);
    return found;
}

} // namespace

bool HaveDisplay() {
    return Connection() != nullptr;
}

ProgramRunner::ProgramRunner(std::filesystem::path workDir) : mWorkDir(std::move(workDir)) {
    mRuntimeDir = mWorkDir / "runtime";
    std::filesystem::create_directories(mRuntimeDir);
}

// Kills and reaps the copy started last, the one mPid holds. Start ties each copy to the test
// process, so earlier ones still running end with it.
ProgramRunner::~ProgramRunner() {
    if (mPid > 0 && Running()) {
        kill(mPid, SIGKILL);
        waitpid(mPid, nullptr, 0);
    }
}

// Settings are kept in order and applied by Start one after another, so the last one for a name
// wins.
void ProgramRunner::SetVariable(const std::string& name, std::optional<std::string> value) {
    mVariables.emplace_back(name, std::move(value));
}

void ProgramRunner::CaptureErrors() {
    mCaptureErrors = true;
}

// The file is only appended to, so it holds the errors of all captured copies together; it reads
// as empty when nothing was captured.
std::string ProgramRunner::Errors() const {
    return ReadFile(mRuntimeDir / "stderr.txt");
}

// True means that the fork worked. A program that could not be executed shows up later as exit
// code 127 from WaitForExit.
bool ProgramRunner::Start() {
    std::string program = (BinaryDir() / "brambleway").string();
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        // The lengths include the equals sign. The inherited entries are left out because the
        // runner adds its own below.
        if (std::strncmp(*e, "XDG_RUNTIME_DIR=", 16) != 0 && std::strncmp(*e, "ASAN_OPTIONS=", 13) != 0)
            env.emplace_back(*e);
    }
    env.push_back("XDG_RUNTIME_DIR=" + mRuntimeDir.string());
    env.push_back("SDL_AUDIODRIVER=dummy");
    env.push_back("BRAMBLEWAY_BOX_ANSWER=ignore");
    env.push_back("ASAN_OPTIONS=detect_leaks=0");
    // The test's own settings come last and win: an earlier entry of the name is dropped.
    for (const auto& [name, value] : mVariables) {
        // With the equals sign in the prefix, setting HOME does not drop an entry such as
        // HOME_DIR=x.
        const std::string prefix = name + "=";
        std::erase_if(env, [&prefix](const std::string& e) { return e.rfind(prefix, 0) == 0; });
        if (value)
            env.push_back(prefix + *value);
    }
    const std::string errors = (mRuntimeDir / "stderr.txt").string();
    // These pointers lead into the strings of env, which must not change from here on. The lists
    // are built before the fork, because a child forked from a process with several threads should
    // not allocate memory.
    std::vector<char*> envp;
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    char* argv[] = {program.data(), nullptr};
    const std::string output = mOutput.string();

    pid_t parent = getpid();
    mPid = fork();
    if (mPid < 0)
        return false;
    if (mPid == 0) {
        // A test that dies must not leave its game running.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the test process died before the prctl call, no signal would come; a changed parent
        // id gives that away.
        if (getppid() != parent)
            _exit(127);
        if (chdir(mWorkDir.c_str()) != 0)
            _exit(127);
        // Opened after the chdir, so a relative path lies in the working directory. Both streams
        // share one file position and do not overwrite each other. Each start empties the file.
        if (!output.empty()) {
            const int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd < 0 || dup2(fd, STDOUT_FILENO) < 0 || dup2(fd, STDERR_FILENO) < 0)
                _exit(127);
            close(fd);
        }
        // Comes after the output redirection so that it takes standard error away from that file.
        if (mCaptureErrors) {
            int fd = open(errors.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
            if (fd < 0 || dup2(fd, 2) < 0)
                _exit(127);
        }
        execve(program.c_str(), argv, envp.data());
        // Reached only when execve fails. Unlike exit, _exit does not run the test process's exit
        // handlers or flush its copied buffers a second time.
        _exit(127);
    }
    return true;
}

// Polls every 20 ms. A copy ended by a signal gives 128 plus the signal's number, as shells do:
// SIGKILL, 9, gives 137.
std::optional<int> ProgramRunner::WaitForExit(std::chrono::seconds limit) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        pid_t done = waitpid(mPid, &status, WNOHANG);
        if (done == mPid) {
            // The id is reaped and may be given to another process, so the destructor must not
            // signal it any more.
            mPid = -1;
            if (WIFEXITED(status))
                return WEXITSTATUS(status);
            return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return std::nullopt;
}

bool ProgramRunner::Running() {
    if (mPid <= 0)
        return false;
    return waitpid(mPid, nullptr, WNOHANG) == 0;
}

unsigned long FindGameWindow(std::chrono::seconds limit, long pid) {
    Display* display = Connection();
    if (!display)
        return 0;
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        if (Window found = Search(display, DefaultRootWindow(display), "Brambleway", pid))
            return found;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return 0;
}

bool GameWindowSize(unsigned long window, int& width, int& height) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(Connection(), window, &attributes))
        return false;
    width = attributes.width;
    height = attributes.height;
    return true;
}

// The position in the window's attributes is relative to its parent, which may be a window
// manager's frame, so the corner is translated to the root window instead.
bool GameWindowOrigin(unsigned long window, int& x, int& y) {
    Display* display = Connection();
    Window child = 0;
    return XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child) != 0;
}

bool ReadWindowPixels(unsigned long window, int& width, int& height, std::vector<unsigned>& pixels) {
    Display* display = Connection();
    if (!display || !GameWindowSize(window, width, height) || width <= 0 || height <= 0)
        return false;
    // The server refuses this when the window is not viewable or reaches beyond the screen; the
    // error handler turns that into a null image.
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height),
                              AllPlanes, ZPixmap);
    if (!image)
        return false;
    pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    // The masks say where each channel lies, whatever the server's visual.
    auto channel = [](unsigned long value, unsigned long mask) {
        // An empty mask has no set bit for the loop below to stop at.
        if (mask == 0)
            return 0u;
        int shift = 0;
        while (((mask >> shift) & 1u) == 0)
            ++shift;
        const unsigned long top = mask >> shift;
        // Stretches the channel to 0..255. With a 5-bit red mask 0xF800 the shift is 11 and top is
        // 31, so a stored 16 becomes 16 * 255 / 31 = 131.
        return static_cast<unsigned>(((value & mask) >> shift) * 255u / top);
    };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const unsigned long value = XGetPixel(image, x, y);
            pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
                channel(value, image->red_mask) << 16 | channel(value, image->green_mask) << 8 |
                channel(value, image->blue_mask);
        }
    XDestroyImage(image);
    return true;
}

void MoveGameWindow(unsigned long window, int x, int y) {
    XMoveWindow(Connection(), window, x, y);
    XFlush(Connection());
}

// Sends the WM_DELETE_WINDOW message, which the program itself handles, so it can shut down in its
// own way or ask first.
void CloseGameWindow(unsigned long window) {
    Display* display = Connection();
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the event goes to the client that created the window.
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

void FocusGameWindow(unsigned long window) {
    Display* display = Connection();
    XWindowAttributes attributes;
    XGetWindowAttributes(display, window, &attributes);
    XWarpPointer(display, None, window, 0, 0, 0, 0, attributes.width / 2, attributes.height / 2);
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XFlush(display);
}

// The symbol only picks the key: "A" presses the same key as "a", without Shift. A pressed key
// stays down on the server until it is released by a second call.
void SendKey(const char* keysym, bool down) {
    Display* display = Connection();
    KeyCode code = XKeysymToKeycode(display, XStringToKeysym(keysym));
    XTestFakeKeyEvent(display, code, down ? True : False, CurrentTime);
    XFlush(display);
}

// Takes screen coordinates; -1 means the screen the pointer is on. For the point (20, 30) of a
// window whose origin is (100, 50), pass (120, 80).
void MovePointer(int x, int y) {
    Display* display = Connection();
    XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
    XFlush(display);
}

// Buttons have X's numbers: 1 left, 2 middle, 3 right.
void SendMouseButton(int button, bool down) {
    Display* display = Connection();
    XTestFakeButtonEvent(display, static_cast<unsigned>(button), down ? True : False, CurrentTime);
    XFlush(display);
}

} // namespace ZEL::TestKit
