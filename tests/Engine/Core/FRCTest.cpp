/*
 * Runs the frame timer on a fake microsecond counter, so that frame lengths are known almost to
 * the tick. Work moves the counter on by the length of a pretended frame, and every reading adds
 * one tick more. The tests initialise the timer, put Work between StartFrame and EndFrame or
 * between two Updates, and then read its public measurements.
 */
#include "Engine/Core/FRC.h"
#include "Engine/Core/Singleton.h"
#include "Platform/Clock.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace ZEL {
namespace {

// A counter in microseconds that moves one tick at every reading, so a wait on it ends.
class FakeClockTest : public testing::Test {
protected:
    void SetUp() override {
        // With 1000000 counts a second, one count is a microsecond. The function holds this, so
        // TearDown has to take it away before the fixture is destroyed.
        Platform::SetFakeClock([this] { return mNow += kTick; }, 1000000);
    }
    void TearDown() override {
        Platform::SetFakeClock({}, 0);
        DeleteSingletons();
    }
    // The 0.5 rounds to the nearest count. The cast cuts off fractions, so a product just below
    // 5000 would otherwise become 4999.
    void Work(double seconds) { mNow += static_cast<uint64_t>(seconds * 1e6 + 0.5); }

    static constexpr uint64_t kTick = 1;
    static constexpr double kTickSeconds = 1e-6;
    uint64_t mNow = 5000000000ull; // far from zero, as a machine that has been up for a while
};

struct FrameCase {
    const char* name;
    bool limiter;
    double work;
    double expectedLow, expectedHigh;
};

// The frame must last at least 1/60 s, about 16.7 ms. With the limiter on, 5 ms of work is
// stretched to that and 30 ms is left alone. The upper bounds leave 2 microseconds for the ticks
// that the readings themselves add.
const FrameCase kFrames[] = {
    {"a short frame is held to 1/60 s", true, 0.005, 1.0 / 60.0, 1.0 / 60.0 + 2e-6},
    {"a long frame reports its own length", true, 0.030, 0.030, 0.030 + 2e-6},
    {"without the limiter a frame lasts its work", false, 0.005, 0.005, 0.005 + 2e-6},
};

TEST_F(FakeClockTest, FrameTimeIsTheMeasuredFrameHeldToTheMinimum) {
    FRC frc;
    frc.Initialize();
    for (const FrameCase& c : kFrames) {
        frc.mLimiter = c.limiter;
        frc.StartFrame();
        Work(c.work);
        frc.EndFrame();
        EXPECT_GE(frc.mFrameTime, c.expectedLow) << c.name;
        EXPECT_LE(frc.mFrameTime, c.expectedHigh) << c.name;
        EXPECT_NEAR(frc.mFrameRate, 1.0 / frc.mFrameTime, 1e-9) << c.name;
        EXPECT_DOUBLE_EQ(frc.mFrameEnd - frc.mFrameStart, frc.mFrameTime) << c.name;
    }
    frc.mLimiter = true;
    frc.StartFrame();
    Work(0.030);
    frc.EndFrame();
    EXPECT_NEAR(frc.mFrameRate, 33.3, 0.05);
    EXPECT_LE(frc.mFrameTime, 0.030 + 2 * kTickSeconds);
}

TEST_F(FakeClockTest, FirstFrameAfterTheResetSeesOneSixtieth) {
    FRC* frc = GetSingleton<FRC>();
    frc->Initialize();
    frc->mMaxFrameRate = 60.0;
    // An earlier loop (the splash screens) left its own measurements behind.
    frc->StartFrame();
    Work(0.1);
    frc->EndFrame();
    ASSERT_GT(frc->mFrameTime, 0.09);

    frc->Reset();
    EXPECT_EQ(frc->mFrameCount, 0);
    frc->StartFrame();
    // No frame has ended since Reset, so this is not a measurement. It replaces the 0.1 s of the
    // earlier loop, which would otherwise be the first time step.
    EXPECT_DOUBLE_EQ(frc->mFrameTime, 1.0 / 60.0) << "the time step of the first frame";
    EXPECT_DOUBLE_EQ(frc->mFrameRate, 60.0);
    EXPECT_DOUBLE_EQ(frc->mMinFrameTime, 1.0 / 60.0);
    // Longer than 1/60 s, so the limiter has nothing to add.
    Work(0.020);
    frc->EndFrame();
    EXPECT_NEAR(frc->mFrameTime, 0.020, 2 * kTickSeconds) << "the second frame sees the first one's length";
    EXPECT_EQ(frc->mFrameCount, 1);
}

TEST_F(FakeClockTest, CountRisesByOnePerFrameAndInitializeClearsIt) {
    FRC frc;
    frc.Initialize();
    frc.mLimiter = false;
    for (int frame = 1; frame <= 3; ++frame) {
        frc.StartFrame();
        frc.EndFrame();
        EXPECT_EQ(frc.mFrameCount, frame);
    }
    frc.mLimiter = true;
    frc.Initialize();
    EXPECT_EQ(frc.mFrameCount, 0);
    EXPECT_TRUE(frc.mLimiter) << "Initialize leaves the limiter alone";
}

TEST_F(FakeClockTest, UpdateEndsThePreviousFrameOnlyOnceOneHasStarted) {
    FRC frc;
    frc.Initialize();
    frc.mLimiter = false;
    frc.Update();
    // The count is already 1 although no frame has ended, so frames are counted as they start.
    EXPECT_EQ(frc.mFrameCount, 1) << "the first call only starts a frame";
    EXPECT_DOUBLE_EQ(frc.mFrameTime, 1.0 / 60.0);
    Work(0.010);
    frc.Update();
    EXPECT_EQ(frc.mFrameCount, 2);
    EXPECT_NEAR(frc.mFrameTime, 0.010, 2 * kTickSeconds);
}

TEST_F(FakeClockTest, ClockReadsSecondsOfTheCounter) {
    double before = FRC::Clock();
    Work(1.5);
    // The second reading moves the counter by a tick of its own, hence 1.5 s plus one microsecond.
    EXPECT_NEAR(FRC::Clock() - before, 1.5 + kTickSeconds, 1e-9);
    EXPECT_NEAR(before, 5000.0, 1e-3);
}

} // namespace
} // namespace ZEL
