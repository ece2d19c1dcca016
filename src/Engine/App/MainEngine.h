#pragma once
// Brings every system up in a fixed order, runs the splash screens and the frame loop until the
// player quits, and saves the user's settings.
#include "Engine/Core/Base.h"

namespace ZEL {

class MainEngine : public IBase {
public:
    ZEL_TYPE(MainEngine, IBase)

    // True when every start-up step succeeded; stops at the first that failed.
    virtual bool Initialize();
    // The splash screens, then the frame loop, then the shut-down steps.
    void GameLoop();
    void SaveUserSettings();

    // One frame of the main loop (the steps between the loop tests).
    void Frame();
    // The loop test of both frame loops: false once Alt+F4 was pressed or the window's running
    // flag is clear.
    static bool KeepRunning();
    // Drains the message queue into the window procedure; a quit message clears the running flag.
    static void PumpMessages();
};

// The program: a second copy while the first runs exits at once; returns the exit code (1, with
// one line on standard error, when the start-up failed).
int RunProgram();

} // namespace ZEL
