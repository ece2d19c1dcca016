/*
 * Runs the audio system with SDL's driver chosen through SDL_AUDIODRIVER, which has to be set
 * before the system is initialised. With the dummy driver a device exists, pulls the mix at its
 * own pace and makes Mix refuse; with an unknown driver init still succeeds and the test moves
 * time on by calling Mix. One test also changes voices and sounds while the device is mixing.
 */
#include "Platform/Audio/System.h"
#include "Platform/Clock.h"
#include "Support/TestSupport.h"

#include "AudioTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace ZEL::TestKit {
namespace {

using namespace Platform::Audio;

// Sets an environment variable for the length of a scope.
class ScopedEnv {
public:
    // The old value is copied before setenv runs, because the pointer from getenv may no longer be
    // valid afterwards.
    ScopedEnv(const char* name, const char* value) : mName(name) {
        if (const char* old = std::getenv(name))
            mOld = old, mHad = true;
        setenv(name, value, 1);
    }
    // A variable that did not exist is removed, not set to an empty string, since a program can
    // tell the two apart.
    ~ScopedEnv() {
        if (mHad)
            setenv(mName.c_str(), mOld.c_str(), 1);
        else
            unsetenv(mName.c_str());
    }

private:
    std::string mName, mOld;
    // Separates a variable that was set but empty from one that was not set.
    bool mHad = false;
};

TEST(Device, DummyDriverOpensAndPlaysInRealTime) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    TempDir dir;
    auto path = dir.Write("a.wav", ConstantWav(44100));
    System* system = nullptr;
    ASSERT_EQ(System_Create(&system), Result::OK);
    ASSERT_EQ(system->init(4, INIT_NORMAL, nullptr), Result::OK);
    ASSERT_TRUE(system->HasDevice());
    EXPECT_EQ(system->Mix(nullptr, 100), Result::ERR_UNSUPPORTED);  // the device sets the pace

    Sound* sound = nullptr;
    // Looping keeps the channel playing however long the wait below takes, so the isPlaying check
    // does not depend on timing.
    ASSERT_EQ(system->createSound(path.c_str(), MODE_LOOP_NORMAL | MODE_2D, nullptr, &sound), Result::OK);
    Channel* channel = nullptr;
    ASSERT_EQ(system->playSound(sound, nullptr, false, &channel), Result::OK);
    unsigned position = 0;
    // Stops at the first sign of progress and gives up after about 1000 * 10 ms = 10 seconds, so a
    // slow machine passes and a stuck device cannot hang the test.
    for (int i = 0; i < 1000 && position == 0; ++i) {
        Platform::SleepSeconds(0.01);
        system->update();
        channel->getPosition(&position, TimeUnit::PCM);
    }
    EXPECT_GT(position, 0u);
    EXPECT_TRUE(system->HasDevice());  // the device advanced it, not the stand-in clock
    bool playing = false;
    channel->isPlaying(&playing);
    EXPECT_TRUE(playing);
    system->release();
}

TEST(Device, ChangesFromTheGameThreadWhileTheDeviceMixes) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    TempDir dir;
    auto path = dir.Write("long.wav", ConstantWav(200000));
    System* system = nullptr;
    ASSERT_EQ(System_Create(&system), Result::OK);
    // Many busy voices make each callback long, so the game thread's changes land inside one.
    ASSERT_EQ(system->init(128, INIT_NORMAL, nullptr), Result::OK);
    ASSERT_TRUE(system->HasDevice());
    // Starts, steals, stops and sounds freed under playing voices race the callback; a missing
    // lock shows as a crash or a sanitizer report here.
    Sound* sound = nullptr;
    // The rounds run for half a second of counter ticks, however many fit.
    const uint64_t end = Platform::PerformanceCounter() + Platform::PerformanceFrequency() / 2;
    for (int round = 0; Platform::PerformanceCounter() < end; ++round) {
        ASSERT_EQ(system->createSound(path.c_str(), MODE_LOOP_NORMAL, nullptr, &sound), Result::OK);
        for (int i = 0; i < 160; ++i) {
            Channel* channel = nullptr;
            ASSERT_EQ(system->playSound(sound, nullptr, false, &channel), Result::OK);
            // The multipliers scatter the positions and the remainder keeps them inside the
            // 200000-frame file: round 0 with i = 2 gives 209458 % 200000 = 9458.
            channel->setPosition(static_cast<unsigned>((round * 7919 + i * 104729) % 200000), TimeUnit::PCM);
            channel->setVolume(static_cast<float>(i % 7) / 7.0f);
            if (i % 5 == 0)
                channel->stop();
        }
        Platform::SleepSeconds(0.002);
        // Released while voices started in this round may still be reading it; the short sleep
        // gives the device time to mix them first.
        sound->release();
    }
    system->release();
}

TEST(Device, NoDriverMeansNoDeviceAndOneLine) {
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    DiagnosticRecorder diagnostics;
    TempDir dir;
    auto path = dir.Write("a.wav", ConstantWav(1000));
    System* system = nullptr;
    ASSERT_EQ(System_Create(&system), Result::OK);
    ASSERT_EQ(system->init(4, INIT_NORMAL, nullptr), Result::OK);
    EXPECT_FALSE(system->HasDevice());
    EXPECT_EQ(diagnostics.mLines.size(), 1u);

    Sound* sound = nullptr;
    ASSERT_EQ(system->createSound(path.c_str(), MODE_LOOP_NORMAL, nullptr, &sound), Result::OK);
    Channel* channel = nullptr;
    ASSERT_EQ(system->playSound(sound, nullptr, false, &channel), Result::OK);
    // Without a device the caller sets the pace, and a null buffer still advances the voices. The
    // position is therefore exact: 250 frames, short of the loop point at 1000.
    EXPECT_EQ(system->Mix(nullptr, 250), Result::OK);
    unsigned position = 0;
    channel->getPosition(&position, TimeUnit::PCM);
    EXPECT_EQ(position, 250u);
    system->release();
}

} // namespace
} // namespace ZEL::TestKit
