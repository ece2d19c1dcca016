#include "FaultRun.h"

#include "Engine/App/Editor.h"
#include "Engine/App/MainEngine.h"
#include "Engine/App/Scene.h"
#include "Engine/Audio/AudioSystem.h"
#include "Engine/Core/FRC.h"
#include "Engine/Core/MessageDispatcher.h"
#include "Engine/Core/Singleton.h"
#include "Engine/Graphics/FadeMessages.h"
#include "Engine/Graphics/Graphics.h"
#include "Engine/Resources/ResourceManager.h"
#include "Platform/Clock.h"
#include "Platform/Messages.h"
#include "Platform/NativeWindow.h"
#include "Support/TestSupport.h"

#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <mutex>
#include <thread>
#include <unistd.h>

// Present under the sanitizers only: where their reports go.
extern "C" void __sanitizer_set_report_fd(void* fd) __attribute__((weak));

namespace ZEL::FaultKit {

namespace {

constexpr int kFramesPerScene = 3;

// The kernel's peak for this process starts again from what is in use now.
void ResetPeakMemory() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// A field of the process's status in kibibytes ("VmHWM", the peak; "VmRSS", now).
long StatusKiB(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0)
            return std::atol(line.c_str() + key.size());
    return 0;
}

// Sanitizer reports go to the file descriptor, not through the catcher: a report is followed
// by the end of the process, before the catcher could pass it on.
void SendSanitizerReportsTo(int fd) {
    if (&__sanitizer_set_report_fd)
        __sanitizer_set_report_fd(reinterpret_cast<void*>(static_cast<intptr_t>(fd)));
}

// Standard output and standard error into one pipe drained by a thread of its own: a large
// output cannot fill it, and a limit on file sizes (a full disk) cannot lose any of it.
class OutputCatcher {
public:
    OutputCatcher() {
        std::fflush(stdout);
        std::fflush(stderr);
        mSavedOut = dup(1);
        mSavedErr = dup(2);
        SendSanitizerReportsTo(mSavedErr);
        int ends[2] = {-1, -1};
        if (pipe2(ends, O_CLOEXEC) != 0)
            return;
        mReadEnd = ends[0];
        dup2(ends[1], 1);
        dup2(ends[1], 2);
        close(ends[1]);
        mReader = std::thread([this] {
            char buffer[1 << 16];
            for (;;) {
                ssize_t got = read(mReadEnd, buffer, sizeof buffer);
                if (got < 0 && errno == EINTR)
                    continue;
                if (got <= 0)
                    break;
                mText.append(buffer, static_cast<size_t>(got));
            }
        });
    }
    // Puts the streams back and returns what came through them.
    std::string Finish() {
        std::fflush(stdout);
        std::fflush(stderr);
        dup2(mSavedOut, 1);
        dup2(mSavedErr, 2);
        SendSanitizerReportsTo(2);
        close(mSavedOut);
        close(mSavedErr);
        if (mReader.joinable())
            mReader.join();
        if (mReadEnd >= 0)
            close(mReadEnd);
        return std::move(mText);
    }
    // Where a line goes that must be seen while the streams are caught.
    int SavedError() const { return mSavedErr; }

private:
    int mSavedOut = -1;
    int mSavedErr = -1;
    int mReadEnd = -1;
    std::thread mReader;
    std::string mText;
};

// Ends the test process, naming the run, when the run does not come back in time.
class HangWatch {
public:
    HangWatch(std::string what, int errorFd) : mWhat(std::move(what)), mErrorFd(errorFd), mThread([this] { Watch(); }) {}
    ~HangWatch() {
        {
            std::lock_guard lock(mMutex);
            mDone = true;
        }
        mWake.notify_one();
        mThread.join();
    }
    HangWatch(const HangWatch&) = delete;
    HangWatch& operator=(const HangWatch&) = delete;

private:
    void Watch() {
        std::unique_lock lock(mMutex);
        if (mWake.wait_for(lock, kRunLimit, [this] { return mDone; }))
            return;
        dprintf(mErrorFd, "the run with %s did not end within %lld seconds\n", mWhat.c_str(),
                static_cast<long long>(kRunLimit.count()));
        std::abort();
    }

    std::string mWhat;
    int mErrorFd;
    std::mutex mMutex;
    std::condition_variable mWake;
    bool mDone = false;
    std::thread mThread;
};

// The switch the frame loop makes, without waiting out the two fades: their reports are sent
// as the graphics and audio systems send them once the screen is dark and the music silent.
void SwitchTo(const std::string& file) {
    Scene* scene = GetSingleton<Scene>();
    scene->SetNextScene(file, false);
    scene->ChangeScene();
    endOfFadingOut screen(1);
    Dispatcher()->SendMessage(GetSingleton<Graphics>(), &screen);
    endOfFadingOut music(2);
    Dispatcher()->SendMessage(GetSingleton<ZELAudioSystem>(), &music);
}

} // namespace

RunOutcome RunProgramHere(const std::string& what, const RunSteps& steps) {
    RunOutcome outcome;
    TestKit::BoxRecorder boxes(Platform::IDIGNORE);
    // Every reading of the counter is a sixtieth of a second on: frames neither wait nor drift.
    uint64_t ticks = 1000;
    Platform::SetFakeClock([&ticks] { return ++ticks; }, 60);
    ResetPeakMemory();
    const long before = StatusKiB("VmRSS");
    OutputCatcher output;
    HangWatch watch(what, output.SavedError());

    MainEngine* engine = GetSingleton<MainEngine>();
    outcome.started = engine->Initialize();
    if (outcome.started) {
        // What the frame loop does before its first frame.
        GetSingleton<FRC>()->Reset();
        GetSingleton<Editor>()->mEditorMode = false;
        int frame = 0;
        bool running = true;
        for (const std::string& file : steps.route) {
            SwitchTo(file);
            for (int i = 0; i < kFramesPerScene && running; ++i, ++frame) {
                if (steps.beforeFrame)
                    steps.beforeFrame(frame);
                running = MainEngine::KeepRunning();
                if (running)
                    engine->Frame();
            }
        }
        if (running && steps.alsoRead) {
            steps.alsoRead();
            for (int i = 0; i < kFramesPerScene && running; ++i) {
                running = MainEngine::KeepRunning();
                if (running)
                    engine->Frame();
            }
        }
        outcome.running = running && MainEngine::KeepRunning() && Platform::MainWindowExists();
        // The end of the frame loop.
        engine->SaveUserSettings();
        GetSingleton<ResourceManager>()->Shutdown();
    }
    Platform::DestroyMainWindow();
    DeleteSingletons();

    outcome.said = output.Finish();
    for (const Platform::BoxRequest& box : boxes.mBoxes)
        outcome.said += "box: " + box.caption + ": " + box.text + "\n";
    const long peak = StatusKiB("VmHWM");
    outcome.growthKiB = peak > 0 && before > 0 ? peak - before : 0;
    Platform::SetFakeClock(nullptr, 0);
    return outcome;
}

} // namespace ZEL::FaultKit
