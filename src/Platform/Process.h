#pragma once
// What the process knows of itself: one running copy per user, the console, the debugger.
#include <string>

namespace ZEL::Platform {

// Takes the per-user lock of the named program; false when another running process holds it.
// The lock is held until the process ends, so a crashed run never leaves it behind. A lock
// that cannot be used for another reason (no lock folder, no right to it) gives true, so the
// program still starts, with the reason in `problem` when it is given (empty otherwise).
bool AcquireSingleInstance(const char* programName, std::string* problem = nullptr);

// There is no console window to hide here; kept so the start-up reads as it does elsewhere.
void HideConsoleWindow();

// Text for an attached debugger; written to standard error.
void DebuggerOutput(const std::string& text);
bool DebuggerAttached();
// Stops in the debugger when one is attached; does nothing otherwise.
void DebugBreak();

} // namespace ZEL::Platform
