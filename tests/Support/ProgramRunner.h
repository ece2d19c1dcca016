#pragma once
// Starts the built game as a child process on a data tree of the test's own, and finds and
// drives its window through the X server.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>
#include <sys/types.h>
#include <vector>

namespace ZEL::TestKit {

class ProgramRunner {
public:
    // The program runs with the given folder as its working directory (it must hold "data").
    explicit ProgramRunner(std::filesystem::path workDir);
    ~ProgramRunner();

    // Sets a variable of the copies' environment (started from now on); no value removes it.
    void SetVariable(const std::string& name, std::optional<std::string> value);
    // The copies started from now on write their standard error to a file instead of the test's.
    void CaptureErrors();
    // What the copies wrote to standard error while it was captured.
    std::string Errors() const;
    // The copies started from now on write their standard output into the file, and their
    // standard error too unless CaptureErrors takes it.
    void CaptureOutput(std::filesystem::path file) { mOutput = std::move(file); }

    // Starts one more copy; false when it could not be started.
    bool Start();
    // Waits for the copy started last; its exit code, or nothing when it did not end in time.
    std::optional<int> WaitForExit(std::chrono::seconds limit);
    bool Running();

    const std::filesystem::path& RuntimeDir() const { return mRuntimeDir; }
    pid_t Pid() const { return mPid; }

private:
    std::filesystem::path mWorkDir;
    std::filesystem::path mRuntimeDir;
    std::filesystem::path mOutput;
    std::vector<std::pair<std::string, std::optional<std::string>>> mVariables;
    bool mCaptureErrors = false;
    pid_t mPid = -1;
};

// A mapped X window titled exactly "Brambleway" that belongs to the process (any process when
// pid is negative); 0 when none appears in time.
unsigned long FindGameWindow(std::chrono::seconds limit, long pid);
// Window size as the X server has it.
bool GameWindowSize(unsigned long window, int& width, int& height);
// Screen position of the window's top-left corner (of its drawing area) as the X server has it.
bool GameWindowOrigin(unsigned long window, int& x, int& y);
// What the window shows, as the X server has it: width x height pixels, rows top first, each
// 0xRRGGBB. False when the window cannot be read.
bool ReadWindowPixels(unsigned long window, int& width, int& height, std::vector<unsigned>& pixels);
// Moves the window from outside the program, as a user dragging it does.
void MoveGameWindow(unsigned long window, int x, int y);
// Asks the window to close, as a window manager's close button does.
void CloseGameWindow(unsigned long window);
// Gives the window the keyboard focus and sends key presses through the X test extension.
void FocusGameWindow(unsigned long window);
// Presses (true) or releases (false) a key named as an X key symbol ("Alt_L", "F4", "a").
void SendKey(const char* keysym, bool down);
void MovePointer(int x, int y);
void SendMouseButton(int button, bool down);
bool HaveDisplay();

} // namespace ZEL::TestKit
