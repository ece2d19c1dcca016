#pragma once
// The frame-rate controller: measures every frame and holds the loops to their maximum rate.
// Its frame time (the previous frame's duration, in seconds) is the engine's time step.
#include "Engine/Core/Base.h"

namespace ZEL {

class FRC : public IBase {
public:
    ZEL_TYPE(FRC, IBase)

    virtual bool Initialize();
    // Ends the previous frame (once the count is past 0) and marks the start of the next one.
    virtual void Update();

    // Marks the start of a frame.
    void StartFrame();
    // Waits out the rest of the minimum frame time, then measures the frame.
    void EndFrame();
    // Frame count 0, rates and frame times from the maximum rate (the frame loop's reset).
    void Reset();

    // Seconds on the performance counter.
    static double Clock();

    bool mLimiter = true;
    double mMaxFrameRate = 60.0;
    double mFrameRate = 60.0;
    double mFrameTime = 1.0 / 60.0;
    int mFrameCount = 0;
    double mMinFrameTime = 1.0 / 60.0;
    double mFrameStart = 0.0;
    double mFrameEnd = 0.0;
};

} // namespace ZEL
