// The splash-screen runner on the shipped splash scenes, its frames timed by a fake clock and its
// input fed to the input system between frames.
#include "Engine/App/Disclaimer.h"
#include "Engine/Core/FRC.h"
#include "Engine/Core/Input.h"
#include "FrameKit.h"
#include "Game/UI/Intro.h"
#include "Platform/Clock.h"
#include "Platform/Messages.h"
#include "Support/VirtualPad.h"

#include <filesystem>
#include <functional>

namespace ZEL {
namespace {

const std::string kZR = "./data/jsons/Disclaimer_ZR.json";
const std::string kTeam = "./data/jsons/Disclaimer_Team.json";
const std::string kIntro = "./data/jsons/Disclaimer_Intro.json";

// Stands in for the intro component: once the intro shows, the end of a screen fade-out ends
// the splash.
struct IntroStandIn {
    void OnFadeOutEnd(endOfFadingOut* message) {
        if (message->mWhich == 1 && mShowing) {
            endOfIntro done;
            Dispatcher()->SendMessage(GetSingleton<Scene>(), &done);
        }
    }
    bool mShowing = false;
};

// Logs, with frame numbers, which scenes the runner asked for, which became current and when
// fade-ins happened, and the tests compare distances between those frames. Frame n is the n-th
// call of the hook in a run, counted from 1.
class SplashTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        if (!mStarted)
            return;
        StartFramesAsTheEngineDoes(mTicks);
        ZELMessageDispatcher* dispatcher = Dispatcher();
        dispatcher->Subscribe(mGraphics, &mFades, &FadeListener::OnIn);
    }
    void TearDown() override {
        // The fake clock is taken away before the base class shuts down, so it is not left in
        // place for the next test.
        Platform::SetFakeClock(nullptr, 0);
        FrameTest::TearDown();
    }

    // A fresh start for the next case of a table.
    void Restart() {
        TearDown();
        SetUp();
        mTicks = 1000;
        mFrame = 0;
        mIndex = -1;
        // Assigned in place: SetUp has just subscribed the address of this member, so its contents
        // may change but the object must stay.
        mFades = FadeListener();
        mRequested.clear();
        mLoaded.clear();
    }

    // Runs the splash screens; the step sees each frame's number before the frame runs.
    void RunSplash(const std::function<void(Disclaimer&, int)>& step = nullptr) {
        Disclaimer splash;
        // The first request is entered by hand with frame 0, so the hook finds a last entry to
        // compare with and logs just later changes; entry i is then the request for screen i.
        mRequested.push_back({0, kZR});
        splash.mBeforeFrame = [&] {
            // What changed was done by the frame before this one.
            if (mScene->mNextScene != mRequested.back().second)
                mRequested.push_back({mFrame, mScene->mNextScene});
            // An empty log compares as the empty name, so nothing is logged until a scene is
            // current. Changes are entered before mFrame goes up: a scene loaded in frame 50 is
            // noticed on the way into frame 51 and logged as 50. What the last frame changes is
            // not logged, since no hook call follows it.
            if (mScene->mCurrentScene != (mLoaded.empty() ? "" : mLoaded.back().second))
                mLoaded.push_back({mFrame, mScene->mCurrentScene});
            ++mFrame;
            mFades.mFrame = mFrame;
            if (step)
                step(splash, mFrame);
            ASSERT_LT(mFrame, 20000) << "the splash screens did not end";
        };
        splash.Run();
        mIndex = splash.mIndex;
    }

    int FrameOf(const std::vector<std::pair<int, std::string>>& events, const std::string& file) const {
        for (auto& [frame, name] : events)
            if (name == file)
                return frame;
        return -1;
    }
    int FirstFadeInFrom(int frame) const {
        for (int in : mFades.mIn)
            if (in >= frame)
                return in;
        return -1;
    }
    // Sends the intro's end as the intro component does once its fade-out is over.
    static void EndIntro() {
        endOfIntro done;
        Dispatcher()->SendMessage(GetSingleton<Scene>(), &done);
    }

    uint64_t mTicks = 1000;
    int mFrame = 0;
    int mIndex = -1;
    FadeListener mFades;
    std::vector<std::pair<int, std::string>> mRequested;
    std::vector<std::pair<int, std::string>> mLoaded;
};

TEST_F(SplashTest, LogoScreensStayJustOverTwoSecondsAfterTheirFadeInAndTheIntroEndsTheRunner) {
    int introFrames = 0;
    RunSplash([&](Disclaimer&, int) {
        // The count goes up just while the intro is the current scene. With the intro logged at
        // frame L the first such step is L + 1, so the end is sent before frame L + 30, which is
        // then the last one.
        if (mScene->mCurrentScene == kIntro && ++introFrames == 30)
            EndIntro();
    });
    ASSERT_EQ(mRequested.size(), 3u);
    ASSERT_EQ(mLoaded.size(), 3u);
    for (size_t screen = 0; screen < 2; ++screen) {
        const int loaded = mLoaded[screen].first;
        const int fadeIn = FirstFadeInFrom(loaded);
        const int advance = mRequested[screen + 1].first;
        EXPECT_EQ(mLoaded[screen].second, mRequested[screen].second);
        ASSERT_GT(fadeIn, 0) << screen;
        // The first frame whose summed frame time passes 2.0 s: 120 or 121 sixtieths.
        EXPECT_GE(advance - fadeIn, 120) << screen;
        EXPECT_LE(advance - fadeIn, 121) << screen;
    }
    EXPECT_EQ(mLoaded[2].second, kIntro);
    EXPECT_EQ(mIndex, 2);
    EXPECT_EQ(mFrame, mLoaded[2].first + 30) << "the runner ends in the frame the intro reports its end";
}

TEST_F(SplashTest, SkipInputOnALogoScreenRequestsTheNextInTheSameFrame) {
    struct SkipCase {
        const char* label;
        std::function<void(bool)> press;
        bool skips;
    };
    TestKit::VirtualPad pad;
    // The returned lambda outlives this call, so it copies button and refers just to pad, which
    // lives for the whole test.
    auto padButton = [&](SDL_GameControllerButton button) {
        return [&pad, button](bool down) { pad.Press(button, down); };
    };
    const SkipCase cases[] = {
        {"a key", [](bool down) { GetSingleton<Input>()->mKeys[0x41] = down ? 1 : 0; }, true},
        {"left mouse button", [](bool down) { GetSingleton<Input>()->mMouse[0] = down ? 1 : 0; }, true},
        {"middle mouse button", [](bool down) { GetSingleton<Input>()->mMouse[2] = down ? 1 : 0; }, true},
        {"pad button Y", padButton(SDL_CONTROLLER_BUTTON_Y), true},
        {"pad shoulder", padButton(SDL_CONTROLLER_BUTTON_LEFTSHOULDER), false},
    };
    for (const SkipCase& c : cases) {
        if (std::string(c.label).rfind("pad", 0) == 0 && !pad.Plugged())
            continue;
        Restart();
        int pressFrame = -1;
        RunSplash([&](Disclaimer& splash, int frame) {
            // Press ten frames into the first logo's fade-in and hold it: a held input skips once.
            if (pressFrame < 0 && !mLoaded.empty() && frame == mLoaded[0].first + 10) {
                pressFrame = frame;
                c.press(true);
            }
            if (mScene->mCurrentScene == kTeam) {
                // Releases the input and ends the runner by its flag, so the row need not play the
                // remaining screens.
                c.press(false);
                splash.mIntroEnded = true;
            }
        });
        ASSERT_GE(mRequested.size(), 2u) << c.label;
        if (c.skips) {
            // The step runs before its frame, so a request logged with the same number was made by
            // the frame that first saw the input.
            EXPECT_EQ(mRequested[1].first, pressFrame) << c.label;
        } else {
            // The logo stays for at least 120 frames after its fade-in and the press came 10
            // frames after loading, so a timed advance lies at least 110 frames after the press.
            EXPECT_GT(mRequested[1].first, pressFrame + 100) << c.label;
        }
        EXPECT_EQ(mRequested[1].second, kTeam) << c.label;
    }
}

TEST_F(SplashTest, SkipOnTheIntroFadesOutAndEndsWhenTheIntroReportsItsEnd) {
    IntroStandIn intro;
    Dispatcher()->Subscribe(mGraphics, &intro, &IntroStandIn::OnFadeOutEnd);
    Input* input = GetSingleton<Input>();
    int pressFrame = -1;
    RunSplash([&](Disclaimer&, int frame) {
        // Clearing the key at the start of each step makes a press last one frame, so the press at
        // pressFrame + 20 counts as a new one.
        input->mKeys[0x41] = 0;
        intro.mShowing = mScene->mCurrentScene == kIntro;
        if (intro.mShowing && pressFrame < 0 && !mGraphics->mFading) {
            pressFrame = frame;
            input->mKeys[0x41] = 1;
        }
        // A second skip keeps the fade-out going and requests nothing.
        if (pressFrame > 0 && frame == pressFrame + 20)
            input->mKeys[0x41] = 1;
    });
    ASSERT_GT(pressFrame, 0);
    EXPECT_EQ(mRequested.back().second, kIntro);
    EXPECT_EQ(mGraphics->mFadeTarget, 0.0f);
    EXPECT_NEAR(mFrame - pressFrame, 110, 2) << "the end comes with the screen's fade-out report";
}

TEST_F(SplashTest, IntroThatNeverReportsItsEndIsLeftAfterItsBoundsWithADiagnostic) {
    // The game waits Disclaimer::kIntroTimeLimit; a shorter limit shows the same rule in fewer frames.
    constexpr double kShortLimit = 10.0;
    // The limit of 600 frames must exceed the skipped case's grace period plus the roughly 110
    // frames of a skipped intro's fade-out, or the two bounds could not be told apart.
    static_assert(kShortLimit * 60 > Disclaimer::kIntroEndGraceFrames + 110, "longer than a skipped intro");
    struct BoundCase {
        const char* label;
        bool skip;
        int minFrames;
        int maxFrames;
    };
    const BoundCase cases[] = {
        {"no input", false, static_cast<int>(kShortLimit * 60) - 1, static_cast<int>(kShortLimit * 60) + 2},
        {"skipped", true, Disclaimer::kIntroEndGraceFrames, Disclaimer::kIntroEndGraceFrames + 2},
    };
    for (const BoundCase& c : cases) {
        Restart();
        Input* input = GetSingleton<Input>();  // made anew by the restart
        int skipFrame = -1;
        const std::string printed = TestKit::Printed([&] {
            RunSplash([&](Disclaimer& splash, int frame) {
                // The runner is a local of RunSplash, so the step is where its limit can be set;
                // it is in place before the first frame.
                splash.mIntroTimeLimit = kShortLimit;
                input->mKeys[0x41] = 0;
                if (c.skip && skipFrame < 0 && mScene->mCurrentScene == kIntro) {
                    skipFrame = frame;
                    input->mKeys[0x41] = 1;
                }
            });
        });
        EXPECT_NE(printed.find("Disclaimer_Intro.json: the intro did not report its end"), std::string::npos)
            << c.label << printed;
        // The time limit is counted from the request for the intro and the grace period from the
        // skip, so the starting frame differs by row.
        const int from = c.skip ? skipFrame : FrameOf(mRequested, kIntro);
        EXPECT_GE(mFrame - from, c.minFrames) << c.label;
        EXPECT_LE(mFrame - from, c.maxFrames) << c.label;
    }
}

// No step is passed, so the runner has to end by itself. The file is removed before the run, and
// both logs must stop at the second logo.
TEST_F(SplashTest, MissingIntroSceneEndsTheSplashWhenItsTurnComes) {
    std::filesystem::remove(kIntro);
    const std::string printed = TestKit::Printed([this] { RunSplash(); });
    EXPECT_NE(printed.find("the intro scene cannot be found"), std::string::npos) << printed;
    EXPECT_EQ(mRequested.back().second, kTeam);
    EXPECT_EQ(mLoaded.back().second, kTeam);
}

TEST_F(SplashTest, ClosingTheWindowEndsTheRunnerAtTheNextFrameTest) {
    RunSplash([&](Disclaimer&, int frame) {
        // The flag drops before frame 50 runs; that frame still finishes, and the test before
        // frame 51 ends the loop, so the count stays at 50.
        if (frame == 50)
            GetSingleton<Window>()->mRunning = false;
    });
    EXPECT_EQ(mFrame, 50);
    GetSingleton<Window>()->mRunning = true;
}

TEST_F(SplashTest, AltF4EndsTheRunnerAtTheNextFrameTestAndF4AloneDoesNot) {
    struct KeysCase {
        const char* label;
        bool alt;
        int lastFrame;
    };
    const KeysCase cases[] = {{"Alt with F4", true, 50}, {"F4 alone", false, 60}};
    for (const KeysCase& c : cases) {
        Restart();
        RunSplash([&](Disclaimer&, int frame) {
            // As the window procedure files them; the frame's input update makes F4 newly down.
            if (frame == 50) {
                GetSingleton<Input>()->mKeys[Input::kAltSlot] = c.alt ? 1 : 0;
                GetSingleton<Input>()->mKeys[Platform::VK_F4] = 1;
            }
            // F4 alone must leave the runner going, so the window is closed at frame 60 to end
            // that row; a last frame of 50 there would mean F4 was enough.
            if (frame == 60)
                GetSingleton<Window>()->mRunning = false;
        });
        EXPECT_EQ(mFrame, c.lastFrame) << c.label;
        GetSingleton<Input>()->mKeys[Input::kAltSlot] = 0;
        GetSingleton<Input>()->mKeys[Platform::VK_F4] = 0;
        GetSingleton<Window>()->mRunning = true;
    }
}

} // namespace
} // namespace ZEL
