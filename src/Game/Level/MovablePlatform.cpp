/*
 * Moves a platform by computing its place from a clock and the position it had at Start, instead
 * of adding steps to the last position, so no error builds up over time. Both axes share the one
 * clock, each with its own frequency and amplitude. Start has to run first, since it supplies the
 * centre and the starting phase.
 */
#include "Game/Level/MovablePlatform.h"

#include "Engine/Core/FRC.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/JsonRead.h"
#include "Engine/Core/Singleton.h"
#include "Engine/Core/TransformComp.h"
#include "Engine/Math/MathUtils.h"
#include "Engine/Physics/Collisions.h"
#include "Game/GameKit.h"

#include <cmath>

namespace ZEL {
namespace {

const char* const kReader = "MovablePlatform";

// The clock runs from minus one period to plus one, so the sine and cosine do not jump where it
// wraps (for equal frequencies, or one of them 0).
void WrapClock(float& clock, float frequency) {
    // A frequency of 0 has no period and would divide by zero. At frequency 2 the period is about
    // 3.14 seconds, so a clock reaching 3.14 goes back to -3.14, where sine and cosine have the
    // same values.
    if (frequency != 0.0f && clock >= std::fabs(2.0f * kPi / frequency))
        clock = -2.0f * kPi / std::fabs(frequency);
}

} // namespace

void MovablePlatform::Start() {
    mClock = mStart;
    mTransform = FindSibling<TransformComp>(this, "the platform does not move");
    if (mTransform)
        mStartPosition = ZEVec2(mTransform->mLocal.mPosition.x, mTransform->mLocal.mPosition.y);
    mListenedTo = mOwner;
    Dispatcher()->Subscribe(mListenedTo, this, &MovablePlatform::OnCollisionEnter);
    Dispatcher()->Subscribe(mListenedTo, this, &MovablePlatform::OnCollisionExit);
}

void MovablePlatform::Shutdown() {
    Dispatcher()->Unsubscribe(mListenedTo, &MovablePlatform::OnCollisionEnter);
    Dispatcher()->Unsubscribe(mListenedTo, &MovablePlatform::OnCollisionExit);
    // Forgets the object once both handlers are gone from it.
    mListenedTo = nullptr;
    RemoveFromSystem();
}

void MovablePlatform::Update() {
    if (mTransform) {
        ZEVec3& position = mTransform->mLocal.mPosition;
        // At clock 0 a linear platform stands at its centre, while a circular one stands
        // mDistanceX to the side of it. Unequal distances turn the circle into an ellipse. The z
        // position is left as it is.
        if (mMoveType == kLinear) {
            position.x = mStartPosition.x + std::sin(mFrequencyX * mClock) * mDistanceX;
            position.y = mStartPosition.y + std::sin(mFrequencyY * mClock) * mDistanceY;
        } else if (mMoveType == kCircular) {
            position.x = mStartPosition.x + std::cos(mFrequencyX * mClock) * mDistanceX;
            position.y = mStartPosition.y + std::sin(mFrequencyY * mClock) * mDistanceY;
        }
    }
    WrapClock(mClock, mFrequencyX);
    WrapClock(mClock, mFrequencyY);
    // The clock steps after the position is written, so the first frame shows exactly the phase
    // given by "start". It also runs on without a transform.
    mClock += static_cast<float>(GetSingleton<FRC>()->mFrameTime);
}

void MovablePlatform::FromJson(const json& value) {
    ReadKey(value, "disX", mDistanceX, kReader);
    ReadKey(value, "disY", mDistanceY, kReader);
    ReadKey(value, "frX", mFrequencyX, kReader);
    ReadKey(value, "frY", mFrequencyY, kReader);
    ReadKey(value, "moveType", mMoveType, kReader);
    ReadKey(value, "start", mStart, kReader);
}

void MovablePlatform::ToJson(json& value) {
    value["disX"] = static_cast<double>(mDistanceX);
    value["disY"] = static_cast<double>(mDistanceY);
    value["frX"] = static_cast<double>(mFrequencyX);
    value["frY"] = static_cast<double>(mFrequencyY);
    value["moveType"] = mMoveType;
    value["start"] = static_cast<double>(mStart);
}

} // namespace ZEL
