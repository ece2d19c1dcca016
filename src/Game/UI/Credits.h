#pragma once
// The credits screen's component: its object, with the credits as its children, rises at a
// constant speed, eight times faster while S is held or the first gamepad's stick is pushed down,
// and the main menu follows once it has passed a fixed height.
#include "Engine/Logic/LogicComp.h"

namespace ZEL {

class TransformComp;
class rigidbody;

class Credits : public LogicComp {
public:
    ZEL_TYPE(Credits, LogicComp)

    // The height past which the main menu follows.
    static constexpr float kEndHeight = 64.0f;
    static constexpr float kSpeed = 1.0f;
    static constexpr float kFastSpeed = 8.0f;

    // Takes the object's transform and body and makes the body move at constant velocity. Without
    // either (reported) the credits stand still.
    void Start() override;
    // The rising speed for this frame; past the height, the change to the main menu.
    void Update() override;

    // Borrowed from the object.
    TransformComp* mTransform = nullptr;
    rigidbody* mBody = nullptr;
};

} // namespace ZEL
