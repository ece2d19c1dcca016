#pragma once
// Result codes, mode and init flags and time units of the sound mixer. The flag values are the
// ones the engine's callers write as numbers (a sound made with mode 10 loops and is 2D).
#include <functional>
#include <string>

namespace ZEL::Platform::Audio {

enum class Result {
    OK,
    ERR_INVALID_PARAM,     // a null out-pointer, a channel count out of range, an unknown flag
    ERR_INVALID_HANDLE,    // the channel or sound has ended, was stopped, stolen or released
    ERR_INVALID_POSITION,  // a position past the end of the sound
    ERR_UNINITIALIZED,     // the system has not been initialised
    ERR_INITIALIZED,       // init on a system already initialised
    ERR_FILE_NOTFOUND,     // the file cannot be opened
    ERR_FORMAT,            // the file is not a sound this mixer reads
    ERR_UNSUPPORTED,       // an operation that the current output cannot do (pumping a live device)
};

// A short English name of the result, for diagnostics.
const char* ResultText(Result result);

// Sound modes, combined with |.
using Mode = unsigned int;
constexpr Mode MODE_DEFAULT = 0x0;      // plays once
constexpr Mode MODE_LOOP_OFF = 0x1;
constexpr Mode MODE_LOOP_NORMAL = 0x2;  // the channel's loop count decides how often it repeats
constexpr Mode MODE_2D = 0x8;           // every sound is 2D; accepted for the callers' sake

// Flags of System::init.
using InitFlags = unsigned int;
constexpr InitFlags INIT_NORMAL = 0x0;
// Opens no audio device: channels keep exact state and positions, advanced by System::update
// from the elapsed time of the platform clock, or by System::Mix.
constexpr InitFlags INIT_NO_DEVICE = 0x10000;

enum class TimeUnit {
    MS,   // milliseconds
    PCM,  // sample frames at the mixer's rate (System::SampleRate)
};

// Receives each diagnostic line (without line end); by default they go to standard error.
// An empty sink restores the default. The sink is called inside a mixer call and must not
// call the mixer itself.
using DiagnosticSink = std::function<void(const std::string&)>;
void SetDiagnosticSink(DiagnosticSink sink);

} // namespace ZEL::Platform::Audio
