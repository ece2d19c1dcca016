#pragma once
// A platform that swings about the place it starts at, on a sine path per axis (linear) or on a
// circle or ellipse (circular), by writing its transform's local position each frame. Players
// that land on it ride it: the Player finds this component on the object it touches.
#include "Engine/Logic/LogicComp.h"
#include "Engine/Math/Vector.h"

#include <cstdint>

namespace ZEL {

class TransformComp;
class collisionEnter;
class collisionExit;

class MovablePlatform : public LogicComp {
public:
    ZEL_TYPE(MovablePlatform, LogicComp)

    static constexpr int32_t kLinear = 0;
    static constexpr int32_t kCircular = 1;

    // The clock from "start", the transform and the centre of the motion; listens to its contacts.
    void Start() override;
    // Stops listening and leaves the logic system.
    void Shutdown() override;
    // The position for the clock, then the clock's wrap and its step by the frame time.
    void Update() override;
    // "disX", "disY", "frX", "frY", "moveType", "start"; a missing key keeps its value (reported).
    void FromJson(const json& value) override;
    // The same keys; "start" is the start value, not the running clock.
    void ToJson(json& value) override;

    // Heard and left alone: the platform has nothing to do with its contacts.
    void OnCollisionEnter(collisionEnter*) {}
    void OnCollisionExit(collisionExit*) {}

    // Amplitudes, in the parent's units.
    float mDistanceX = 0.0f;
    float mDistanceY = 0.0f;
    // Radians per second.
    float mFrequencyX = 0.0f;
    float mFrequencyY = 0.0f;
    // Seconds: the motion's time, and the phase it starts at.
    float mClock = 0.0f;
    float mStart = 0.0f;
    // The object's; borrowed.
    TransformComp* mTransform = nullptr;
    // The local position at Start, the centre of the motion.
    ZEVec2 mStartPosition;
    // kLinear, kCircular, or any other value for no motion.
    int32_t mMoveType = kLinear;

private:
    // The object the handlers were filed under.
    const void* mListenedTo = nullptr;
};

} // namespace ZEL
