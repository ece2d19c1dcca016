/*
 * Drives sounds, channels and systems through a mixer that has no device, so playing time passes
 * only when a test mixes frames or moves a fake clock. Most tests write a WAV into a temporary
 * directory, create a sound from it, play it on a channel, mix an exact number of frames and then
 * compare the position, the state and the mixed samples with worked-out values. The signals are
 * constants or a ramp, so a single output sample shows the gain or the frame being played. Much of
 * the rest pins down handles: after an end, a stop, a steal or a release, calls through the old
 * pointer must answer ERR_INVALID_HANDLE and leave whatever took its place alone.
 */
#include "Platform/Audio/System.h"
#include "Platform/Clock.h"
#include "Support/TestSupport.h"

#include "AudioTestSupport.h"

#include <gtest/gtest.h>

namespace ZEL::TestKit {
namespace {

using namespace Platform::Audio;

// A sound of the given frames at the mix rate, every sample the value.
Sound* MakeSound(PumpedSystem& system, const TempDir& dir, uint32_t frames, Mode mode = MODE_LOOP_NORMAL | MODE_2D,
                 int16_t value = 16384) {
    // Length and value make up the file name, so sounds that differ in either can share one
    // directory; the mode is left out because it does not change the bytes.
    const std::string name = std::to_string(frames) + "_" + std::to_string(value) + ".wav";
    auto path = dir.Write(name, ConstantWav(frames, value));
    Sound* sound = nullptr;
    // EXPECT, because gtest's ASSERT macros return without a value and do not compile in a
    // function that returns one. A failure is recorded and the test goes on with the pointer as it
    // stands.
    EXPECT_EQ(system->createSound(path.c_str(), mode, nullptr, &sound), Result::OK);
    return sound;
}

// Starts the sound on a voice and hands back its channel. Volume and loop count are left as the
// mixer sets them, which several tests rely on.
Channel* Play(PumpedSystem& system, Sound* sound, bool paused = false) {
    Channel* channel = nullptr;
    EXPECT_EQ(system->playSound(sound, nullptr, paused, &channel), Result::OK);
    return channel;
}

// The result code is dropped on purpose: a stale handle reads as not playing, so callers can ask
// about an ended channel without a special case.
bool Playing(Channel* channel) {
    bool playing = false;
    channel->isPlaying(&playing);
    return playing;
}

// An ended channel reads as 0 here, which is why the finished rows of the loop table expect
// position 0.
unsigned Position(Channel* channel, TimeUnit unit = TimeUnit::PCM) {
    unsigned position = 0;
    channel->getPosition(&position, unit);
    return position;
}

// One row of the loop table. With setLoop false the count stays as the mode gave it and loopCount
// is only shown in the trace; withOutput chooses between mixing into a buffer and advancing with a
// null one.
struct LoopCase {
    Mode mode;
    bool setLoop;
    int loopCount;
    unsigned pumped;
    bool withOutput;
    bool playing;
    unsigned position;
};

// A count of n means n repeats after the first pass, so n + 1 passes in all, and -1 never ends.
// With count 3, 3500 frames are three passes and 500 frames of the fourth, while 4000 use up all
// four and end the channel on exactly that frame. Endless, 100500 frames leave 100500 % 1000 =
// 500.
TEST(Channel, LoopCountDecidesHowOftenTheSoundPlays) {
    // The sound is 1000 frames long.
    const LoopCase kCases[] = {
        {MODE_LOOP_NORMAL, true, 0, 999, true, true, 999},
        {MODE_LOOP_NORMAL, true, 0, 1000, true, false, 0},
        {MODE_LOOP_NORMAL, true, 1, 1999, true, true, 999},
        {MODE_LOOP_NORMAL, true, 1, 2000, false, false, 0},
        {MODE_LOOP_NORMAL, true, 3, 3500, true, true, 500},
        {MODE_LOOP_NORMAL, true, 3, 3500, false, true, 500},
        {MODE_LOOP_NORMAL, true, 3, 4000, false, false, 0},
        {MODE_LOOP_NORMAL, true, 3, 4000, true, false, 0},
        {MODE_LOOP_NORMAL, true, 0, 999, false, true, 999},
        {MODE_LOOP_NORMAL, true, 0, 1000, false, false, 0},
        {MODE_LOOP_NORMAL, true, -1, 100500, true, true, 500},
        {MODE_LOOP_NORMAL, true, -1, 100500, false, true, 500},
        {MODE_LOOP_NORMAL, false, 0, 5250, false, true, 250},  // looping sounds start endless
        {MODE_LOOP_OFF, true, -1, 1000, false, false, 0},      // without loop mode nothing repeats
        {MODE_DEFAULT, false, 0, 999, true, true, 999},
    };
    TempDir dir;
    // Each case gets a system of its own, so no voice or position carries over from the row
    // before.
    for (const LoopCase& c : kCases) {
        SCOPED_TRACE(testing::Message() << "loop " << c.loopCount << " pumped " << c.pumped << " mode " << c.mode);
        PumpedSystem system;
        Channel* channel = Play(system, MakeSound(system, dir, 1000, c.mode));
        if (c.setLoop) {
            EXPECT_EQ(channel->setLoopCount(c.loopCount), Result::OK);
        }
        if (c.withOutput) {
            system.Pump(c.pumped);
        } else {
            // A null output advances the channels without writing samples. It must end and wrap
            // them on the same frames as real mixing, hence the rows that appear in both forms.
            EXPECT_EQ(system->Mix(nullptr, c.pumped), Result::OK);
        }
        EXPECT_EQ(Playing(channel), c.playing);
        EXPECT_EQ(Position(channel), c.position);
    }
}

// After 2500 frames the channel is 500 into its third pass. Count 0 lets that pass finish and
// counts none of those already played, so 500 frames remain: 499 leave it playing and one more
// ends it.
TEST(Channel, LoopCountSetWhilePlayingCountsFromThen) {
    TempDir dir;
    PumpedSystem system;
    Channel* channel = Play(system, MakeSound(system, dir, 1000));
    system->Mix(nullptr, 2500);  // endless so far: third pass
    channel->setLoopCount(0);
    system->Mix(nullptr, 499);
    EXPECT_TRUE(Playing(channel));
    system->Mix(nullptr, 1);
    EXPECT_FALSE(Playing(channel));
}

TEST(Channel, EndedChannelIsStaleAndItsVoiceSilent) {
    TempDir dir;
    PumpedSystem system;
    Channel* channel = Play(system, MakeSound(system, dir, 1000, MODE_LOOP_OFF));
    std::vector<float> mixed = system.Pump(1200);
    // The output is interleaved stereo, so 2 * 999 is the left sample of the last frame, at 16384
    // / 32768 = 0.5. The next frame must already be silent although the same Pump call goes on to
    // 1200.
    EXPECT_FLOAT_EQ(mixed[2 * 999], 0.5f);
    EXPECT_FLOAT_EQ(mixed[2 * 1000], 0.0f);

    // The outputs start with values that a stale handle must not leave behind: the getters clear
    // them to false and 0 besides returning the error.
    bool playing = true;
    EXPECT_EQ(channel->isPlaying(&playing), Result::ERR_INVALID_HANDLE);
    EXPECT_FALSE(playing);
    float volume = 5.0f;
    EXPECT_EQ(channel->getVolume(&volume), Result::ERR_INVALID_HANDLE);
    EXPECT_EQ(volume, 0.0f);
    EXPECT_EQ(channel->setVolume(0.5f), Result::ERR_INVALID_HANDLE);
    EXPECT_EQ(channel->setPaused(false), Result::ERR_INVALID_HANDLE);
    EXPECT_EQ(channel->setPosition(0, TimeUnit::MS), Result::ERR_INVALID_HANDLE);
    EXPECT_EQ(channel->stop(), Result::ERR_INVALID_HANDLE);
}

TEST(Channel, PositionInMillisecondsFollowsPumpedFrames) {
    // Milliseconds round down: 440 frames are 9.98 ms and read 9, 441 are exactly 10, and 100000
    // are 2267.57 and read 2267.
    const struct {
        unsigned frames;
        unsigned ms;
    } kCases[] = {{0, 0}, {440, 9}, {441, 10}, {22050, 500}, {44100, 1000}, {100000, 2267}};
    TempDir dir;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.frames);
        PumpedSystem system;
        // Three seconds are 132300 frames, more than the longest case pumps, so no position wraps.
        Channel* channel = Play(system, MakeSound(system, dir, 3 * 44100));
        system.Pump(c.frames);
        EXPECT_EQ(Position(channel, TimeUnit::MS), c.ms);
        EXPECT_EQ(Position(channel, TimeUnit::PCM), c.frames);
    }
}

TEST(Channel, SetPositionReadsBackAndPlaysFromThere) {
    TempDir dir;
    PumpedSystem system;
    // A ramp: each sample holds its own frame number, so the mix shows where playing resumed.
    std::vector<int16_t> ramp(30000);
    // The ramp stops at 29999, which still fits in 16 bits, so no two frames share a value.
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = static_cast<int16_t>(i);
    auto path = dir.Write("ramp.wav", Wav16(ramp));
    Sound* sound = nullptr;
    ASSERT_EQ(system->createSound(path.c_str(), MODE_LOOP_NORMAL, nullptr, &sound), Result::OK);
    Channel* channel = Play(system, sound);

    // A millisecond is 44.1 frames, and reading rounds down, so setting has to land on a frame
    // that reads back the same. 7 ms is 308.7 frames: frame 308 would read as 6, frame 309 reads
    // as 7. The last case, 679, is just inside the sound's 680.27 ms.
    for (unsigned ms : {0u, 1u, 7u, 333u, 679u}) {
        SCOPED_TRACE(ms);
        EXPECT_EQ(channel->setPosition(ms, TimeUnit::MS), Result::OK);
        EXPECT_EQ(Position(channel, TimeUnit::MS), ms);
    }
    ASSERT_EQ(channel->setPosition(12345, TimeUnit::PCM), Result::OK);
    std::vector<float> mixed = system.Pump(2);
    EXPECT_FLOAT_EQ(mixed[0], 12345 / 32768.0f);
    EXPECT_FLOAT_EQ(mixed[2], 12346 / 32768.0f);

    // 30000 is one past the last frame. Even a looping sound refuses it rather than wrapping, and
    // a refused move leaves the place alone: 12345 plus the two frames pumped is 12347.
    EXPECT_EQ(channel->setPosition(30000, TimeUnit::PCM), Result::ERR_INVALID_POSITION);
    EXPECT_EQ(channel->setPosition(5000, TimeUnit::MS), Result::ERR_INVALID_POSITION);
    EXPECT_EQ(Position(channel), 12347u);
}

TEST(Channel, PausedChannelHoldsItsPlaceAndStillPlays) {
    TempDir dir;
    PumpedSystem system;
    // Without looping, 5000 frames would end this sound, so a pause that let it run on would show
    // as a stale handle.
    Channel* channel = Play(system, MakeSound(system, dir, 1000, MODE_LOOP_OFF));
    system.Pump(100);
    ASSERT_EQ(channel->setPaused(true), Result::OK);
    std::vector<float> mixed = system.Pump(5000);
    EXPECT_EQ(Position(channel), 100u);
    EXPECT_TRUE(Playing(channel));
    EXPECT_FLOAT_EQ(mixed[2 * 4999], 0.0f);
    bool paused = false;
    EXPECT_EQ(channel->getPaused(&paused), Result::OK);
    EXPECT_TRUE(paused);

    channel->setPaused(false);
    mixed = system.Pump(50);
    EXPECT_EQ(Position(channel), 150u);
    // The first frame after resuming is at full level, so there is no fade in.
    EXPECT_FLOAT_EQ(mixed[0], 0.5f);
}

TEST(Channel, PlayPausedWaitsAtTheStart) {
    TempDir dir;
    PumpedSystem system;
    // Started paused rather than paused afterwards, so not even one frame is consumed before the
    // pause holds.
    Channel* channel = Play(system, MakeSound(system, dir, 1000), true);
    std::vector<float> mixed = system.Pump(300);
    bool paused = false;
    channel->getPaused(&paused);
    EXPECT_TRUE(paused);
    EXPECT_TRUE(Playing(channel));
    EXPECT_EQ(Position(channel), 0u);
    EXPECT_FLOAT_EQ(mixed[0], 0.0f);
}

TEST(Channel, StoppedHandleStaysStaleWhenItsVoiceIsReused) {
    TempDir dir;
    // With a single voice, the second sound has to take the one the stopped channel had.
    PumpedSystem system(1);
    Sound* sound = MakeSound(system, dir, 1000);
    Channel* old = Play(system, sound);
    ASSERT_EQ(old->stop(), Result::OK);
    EXPECT_FALSE(Playing(old));

    Channel* fresh = Play(system, sound);
    // A volume unlike the 1.0 the old handle tries to set, so a call that got through to the
    // reused voice would show in the check below.
    fresh->setVolume(0.25f);
    EXPECT_EQ(old->setVolume(1.0f), Result::ERR_INVALID_HANDLE);
    EXPECT_EQ(old->setPaused(true), Result::ERR_INVALID_HANDLE);
    EXPECT_EQ(old->stop(), Result::ERR_INVALID_HANDLE);
    EXPECT_FALSE(Playing(old));

    float volume = 0.0f;
    fresh->getVolume(&volume);
    EXPECT_EQ(volume, 0.25f);
    EXPECT_TRUE(Playing(fresh));
    bool paused = true;
    fresh->getPaused(&paused);
    EXPECT_FALSE(paused);
}

TEST(Channel, StealingTakesTheQuietestThenTheOldest) {
    // Stealing compares the volume as heard, with negatives counted as 0, and breaks ties by age.
    // In the first row voices 1 and 2 tie at 0.2, so the older, 1, goes.
    const struct {
        float volumes[3];
        int paused;  // index of a voice started paused, or -1
        int stolen;
    } kCases[] = {
        {{0.5f, 0.2f, 0.2f}, -1, 1},
        {{1.0f, 1.0f, 1.0f}, -1, 0},
        {{0.3f, 0.9f, -0.5f}, -1, 2},  // negative plays as silence, so counts as 0
        {{0.0f, 0.1f, -1.0f}, -1, 0},  // 0 and -1 are equally silent: the older goes
        {{1.0f, 1.0f, 1.0f}, 2, 0},    // a paused voice is busy, not free
    };
    TempDir dir;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.stolen);
        PumpedSystem system(3);
        Sound* sound = MakeSound(system, dir, 1000);
        Channel* channels[3];
        // The voices start in index order, so a lower index is an older voice.
        for (int i = 0; i < 3; ++i) {
            channels[i] = Play(system, sound, c.paused == i);
            channels[i]->setVolume(c.volumes[i]);
        }
        Channel* newest = Play(system, sound);
        ASSERT_NE(newest, nullptr);
        EXPECT_TRUE(Playing(newest));
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(Playing(channels[i]), i != c.stolen) << i;
        EXPECT_EQ(channels[c.stolen]->setVolume(0.7f), Result::ERR_INVALID_HANDLE);
        // The new channel starts at full volume and does not inherit that of the voice it took.
        float volume = 0.0f;
        newest->getVolume(&volume);
        EXPECT_EQ(volume, 1.0f);
    }
}

TEST(Channel, VolumeIsKeptAsGivenAndScalesTheMix) {
    // The sample is 0.5, so the mix is half the volume, held between 0 and 1: 1.5 gives 0.75,
    // while 4.0 would give 2.0 and is clipped. The getter still returns the number given,
    // negatives included.
    const struct {
        float volume;
        float mixed;
    } kCases[] = {{1.0f, 0.5f}, {0.5f, 0.25f}, {0.0f, 0.0f}, {-0.03f, 0.0f}, {-2.0f, 0.0f}, {1.5f, 0.75f}, {4.0f, 1.0f}};
    TempDir dir;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.volume);
        PumpedSystem system;
        Channel* channel = Play(system, MakeSound(system, dir, 1000));
        ASSERT_EQ(channel->setVolume(c.volume), Result::OK);
        float volume = 99.0f;
        EXPECT_EQ(channel->getVolume(&volume), Result::OK);
        EXPECT_EQ(volume, c.volume);
        std::vector<float> mixed = system.Pump(16);
        EXPECT_FLOAT_EQ(mixed[0], c.mixed);
        // A mono sound reaches both sides at the same, undivided level.
        EXPECT_FLOAT_EQ(mixed[1], c.mixed);
        EXPECT_EQ(Position(channel), 16u);  // silence still advances
    }
}

TEST(Channel, ChannelsAddUpAndTheSumIsClipped) {
    TempDir dir;
    PumpedSystem system;
    // 8192 / 32768 is 0.25, so two channels make 0.5 and six would make 1.5, clipped to 1.0. Six
    // also fit in the default eight voices, so none is stolen.
    Sound* quarter = MakeSound(system, dir, 1000, MODE_LOOP_NORMAL, 8192);
    Play(system, quarter);
    Play(system, quarter);
    EXPECT_FLOAT_EQ(system.Pump(1)[0], 0.5f);
    for (int i = 0; i < 4; ++i)
        Play(system, quarter);
    EXPECT_FLOAT_EQ(system.Pump(1)[0], 1.0f);
}

TEST(Channel, GettersRejectNullOutputs) {
    TempDir dir;
    PumpedSystem system;
    Channel* channel = Play(system, MakeSound(system, dir, 1000));
    EXPECT_EQ(channel->getVolume(nullptr), Result::ERR_INVALID_PARAM);
    EXPECT_EQ(channel->getPaused(nullptr), Result::ERR_INVALID_PARAM);
    EXPECT_EQ(channel->isPlaying(nullptr), Result::ERR_INVALID_PARAM);
    EXPECT_EQ(channel->getLoopCount(nullptr), Result::ERR_INVALID_PARAM);
    EXPECT_EQ(channel->getPosition(nullptr, TimeUnit::MS), Result::ERR_INVALID_PARAM);
    // -1, endless, is the lowest count accepted.
    EXPECT_EQ(channel->setLoopCount(-2), Result::ERR_INVALID_PARAM);
}

TEST(Sound, ReleaseStopsItsChannelsAndLeavesOthers) {
    TempDir dir;
    PumpedSystem system;
    Sound* first = MakeSound(system, dir, 1000);
    Sound* second = MakeSound(system, dir, 2000);
    Channel* a = Play(system, first);
    Channel* b = Play(system, second);
    // Releasing a sound ends the channels that play it. The sound pointer may still be called
    // afterwards and answers as a stale handle.
    ASSERT_EQ(first->release(), Result::OK);
    EXPECT_FALSE(Playing(a));
    EXPECT_TRUE(Playing(b));
    unsigned length = 7;
    EXPECT_EQ(first->getLength(&length, TimeUnit::PCM), Result::ERR_INVALID_HANDLE);
    EXPECT_EQ(length, 0u);
    Channel* channel = nullptr;
    EXPECT_EQ(system->playSound(first, nullptr, false, &channel), Result::ERR_INVALID_HANDLE);
    EXPECT_EQ(channel, nullptr);
    EXPECT_EQ(first->release(), Result::ERR_INVALID_HANDLE);
}

TEST(System, ReleaseLeavesItsHandlesSafeAndStale) {
    TempDir dir;
    auto path = dir.Write("a.wav", ConstantWav(1000));
    // Made by hand rather than with PumpedSystem, whose destructor would release the system a
    // second time.
    System* system = nullptr;
    ASSERT_EQ(System_Create(&system), Result::OK);
    ASSERT_EQ(system->init(4, INIT_NO_DEVICE, nullptr), Result::OK);
    Sound* sound = nullptr;
    ASSERT_EQ(system->createSound(path.c_str(), MODE_LOOP_NORMAL, nullptr, &sound), Result::OK);
    Channel* channel = nullptr;
    ASSERT_EQ(system->playSound(sound, nullptr, false, &channel), Result::OK);
    ASSERT_EQ(system->release(), Result::OK);

    bool playing = true;
    EXPECT_EQ(channel->isPlaying(&playing), Result::ERR_INVALID_HANDLE);
    EXPECT_FALSE(playing);
    EXPECT_EQ(channel->stop(), Result::ERR_INVALID_HANDLE);
    EXPECT_EQ(sound->release(), Result::ERR_INVALID_HANDLE);

    // A sound left over from a released system must not be taken for one of a new system's own.
    PumpedSystem other;
    Channel* played = nullptr;
    EXPECT_EQ(other->playSound(sound, nullptr, false, &played), Result::ERR_INVALID_HANDLE);
    EXPECT_EQ(played, nullptr);
}

TEST(System, PlaySoundRejectsASoundOfAnotherSystem) {
    TempDir dir;
    PumpedSystem owner, other;
    Sound* sound = MakeSound(owner, dir, 1000);
    Channel* channel = nullptr;
    EXPECT_EQ(other->playSound(sound, nullptr, false, &channel), Result::ERR_INVALID_HANDLE);
    EXPECT_EQ(channel, nullptr);
}

TEST(System, CallsBeforeInitAndBadInitAreRefused) {
    System* system = nullptr;
    ASSERT_EQ(System_Create(&system), Result::OK);
    Sound* sound = nullptr;
    Channel* channel = nullptr;
    // The file does not exist, but the missing init is reported first.
    EXPECT_EQ(system->createSound("x.wav", MODE_DEFAULT, nullptr, &sound), Result::ERR_UNINITIALIZED);
    EXPECT_EQ(system->update(), Result::ERR_UNINITIALIZED);
    EXPECT_EQ(system->Mix(nullptr, 10), Result::ERR_UNINITIALIZED);
    // A refused init leaves the system uninitialised, so the valid call after these still
    // succeeds; only a second successful one would be ERR_INITIALIZED.
    EXPECT_EQ(system->init(0, INIT_NO_DEVICE, nullptr), Result::ERR_INVALID_PARAM);
    EXPECT_EQ(system->init(5000, INIT_NO_DEVICE, nullptr), Result::ERR_INVALID_PARAM);
    EXPECT_EQ(system->init(4, 0x1234, nullptr), Result::ERR_INVALID_PARAM);
    EXPECT_EQ(system->init(4, INIT_NO_DEVICE, nullptr), Result::OK);
    EXPECT_EQ(system->init(4, INIT_NO_DEVICE, nullptr), Result::ERR_INITIALIZED);
    EXPECT_EQ(system->playSound(nullptr, nullptr, false, &channel), Result::ERR_INVALID_PARAM);
    EXPECT_EQ(system->playSound(nullptr, nullptr, false, nullptr), Result::ERR_INVALID_PARAM);
    EXPECT_EQ(system->createSound(nullptr, MODE_DEFAULT, nullptr, &sound), Result::ERR_INVALID_PARAM);
    EXPECT_EQ(System_Create(nullptr), Result::ERR_INVALID_PARAM);
    system->release();
}

TEST(System, UpdateWithoutDeviceAdvancesByElapsedTime) {
    uint64_t now = 5000;  // milliseconds
    // The clock reads now by reference, so assigning to it moves time on; 1000 ticks make a
    // second.
    Platform::SetFakeClock([&] { return now; }, 1000);
    TempDir dir;
    {
        PumpedSystem system;
        Channel* channel = Play(system, MakeSound(system, dir, 10 * 44100));
        // Uneven steps show up lost fractions. From 253 to 1000 ms is 32942.7 frames; rounding
        // each step down would reach 44099 at one second instead of 44100. Ten seconds of sound
        // keep the last step, 3333 ms or 146985 frames, from wrapping.
        for (uint64_t at : {0, 250, 251, 252, 253, 1000, 3333}) {
            now = 5000 + at;
            system->update();
            EXPECT_EQ(Position(channel), at * 44100 / 1000) << at;  // exact, no rounding drift
        }
        now = 4000;  // a clock that went back counts afresh instead of jumping
        system->update();
        EXPECT_EQ(Position(channel), 3333u * 44100 / 1000);
        // Time counts on from the earlier reading: 100 ms since 4000 add 4410 frames.
        now = 4100;
        system->update();
        EXPECT_EQ(Position(channel), 3333u * 44100 / 1000 + 4410);
    }
    // Taken off once the system is gone, since the clock refers to a local variable of this test.
    Platform::SetFakeClock(nullptr, 0);
}

TEST(System, CreateSoundAcceptsBackslashPaths) {
    TempDir dir;
    dir.Write("Music_Sounds/SOUND FX/a.wav", ConstantWav(441));
    // The path below is relative, so the directory has to be current when the sound is created.
    ScopedCwd cwd(dir.Path());
    PumpedSystem system;
    Sound* sound = nullptr;
    ASSERT_EQ(system->createSound(".\\Music_Sounds\\SOUND FX\\a.wav", MODE_LOOP_NORMAL | MODE_2D, nullptr, &sound),
              Result::OK);
    unsigned length = 0;
    sound->getLength(&length, TimeUnit::MS);
    EXPECT_EQ(length, 10u);
    Mode mode = 0;
    sound->getMode(&mode);
    EXPECT_EQ(mode, 10u);  // the number the engine's sound importer passes
}

TEST(System, CreateSoundDecodesARewrittenFileAgain) {
    TempDir dir;
    PumpedSystem system;
    auto path = dir.Write("a.wav", ConstantWav(441));
    Sound* before = nullptr;
    Sound* same = nullptr;
    Sound* after = nullptr;
    ASSERT_EQ(system->createSound(path.c_str(), MODE_DEFAULT, nullptr, &before), Result::OK);
    ASSERT_EQ(system->createSound(path.c_str(), MODE_DEFAULT, nullptr, &same), Result::OK);
    // Same path, twice the length: a decode reused by path alone would give 441 again. The sounds
    // created earlier keep the data they were created with.
    dir.Write("a.wav", ConstantWav(882));
    ASSERT_EQ(system->createSound(path.c_str(), MODE_DEFAULT, nullptr, &after), Result::OK);
    unsigned lengths[3] = {};
    before->getLength(&lengths[0], TimeUnit::PCM);
    same->getLength(&lengths[1], TimeUnit::PCM);
    after->getLength(&lengths[2], TimeUnit::PCM);
    EXPECT_EQ(lengths[0], 441u);
    EXPECT_EQ(lengths[1], 441u);
    EXPECT_EQ(lengths[2], 882u);
}

} // namespace
} // namespace ZEL::TestKit
