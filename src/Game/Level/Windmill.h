#pragma once
// A windmill: turns its object by a fixed angle every frame, so its speed follows the frame rate.
#include "Engine/Logic/LogicComp.h"

namespace ZEL {

class TransformComp;

class Windmill : public LogicComp {
public:
    ZEL_TYPE(Windmill, LogicComp)

    // Finds the transform.
    void Start() override;
    // Turns the transform, keeping its rotation within one turn either way.
    void Update() override;
    // "Rotation Speed"; missing, it keeps its value (reported).
    void FromJson(const json& value) override;
    void ToJson(json& value) override;

    // The object's; borrowed.
    TransformComp* mTransform = nullptr;
    // Radians per frame.
    float mRotationSpeed = 0.0f;
};

} // namespace ZEL
