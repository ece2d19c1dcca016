/*
 * Times each frame and spins until the minimum frame time has passed. A loop either calls Update
 * once per frame or brackets its work with StartFrame and EndFrame.
 */
#include "Engine/Core/FRC.h"

#include "Platform/Clock.h"

namespace ZEL {

double FRC::Clock() {
    uint64_t count = Platform::PerformanceCounter();
    uint64_t frequency = Platform::PerformanceFrequency();
    // Split so that large counts keep their precision.
    return static_cast<double>(count % frequency) / static_cast<double>(frequency) +
           static_cast<double>(count / frequency);
}

bool FRC::Initialize() {
    mFrameCount = 0;
    mMaxFrameRate = 60.0;
    mFrameRate = 60.0;
    mFrameTime = 1.0 / 60.0;
    mMinFrameTime = 1.0 / 60.0;
    return true;
}

void FRC::Update() {
    // At count 0 no frame has been started, so there is nothing to measure yet.
    if (mFrameCount != 0)
        EndFrame();
    else
        mFrameCount = 1;
    StartFrame();
}

void FRC::StartFrame() {
    mFrameStart = Clock();
}

void FRC::EndFrame() {
    mFrameEnd = Clock();
    mFrameTime = mFrameEnd - mFrameStart;
    while (mLimiter && mFrameTime < mMinFrameTime) {
        mFrameEnd = Clock();
        mFrameTime = mFrameEnd - mFrameStart;
    }
    ++mFrameCount;
    mFrameRate = mFrameTime > 0.0 ? 1.0 / mFrameTime : mMaxFrameRate;
}

void FRC::Reset() {
    mFrameCount = 0;
    mFrameRate = mMaxFrameRate;
    mFrameTime = 1.0 / mMaxFrameRate;
    // A changed maximum rate reaches the limiter only here.
    mMinFrameTime = 1.0 / mMaxFrameRate;
}

} // namespace ZEL
