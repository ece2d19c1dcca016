#pragma once
// A wheel: a ring of moving platforms, children of the wheel's object made from the prefab
// "MovPlat", that circle the wheel's centre at one speed, evenly spaced. The wheel's own sprite
// is not drawn; it only lends the platforms their look.
#include "Engine/Logic/LogicComp.h"
#include "Engine/Math/Vector.h"

#include <cstdint>
#include <vector>

namespace ZEL {

class GameObject;
class Renderable;
class TransformComp;

class Wheel : public LogicComp {
public:
    ZEL_TYPE(Wheel, LogicComp)

    // The logic system's, then remembers the object's child list.
    void Initialize() override;
    // Hides the wheel's own sprite and builds the ring unless the object already holds exactly
    // as many children as the wheel has platforms.
    void Start() override;
    // Takes the platforms' transforms off the wheel's (they stay its children), leaves the system.
    void Shutdown() override;
    // Nothing: the platforms move themselves.
    void Update() override {}
    // "Platforms number", "Distance from center", "Rotation speed", "Scales" {"X", "Y"}; a
    // missing key keeps its value (reported).
    void FromJson(const json& value) override;
    void ToJson(json& value) override;

    // Destroys every child of the object and puts out a fresh ring; nothing without a Renderable.
    void BuildPlatforms();

    int32_t mPlatformCount = 1;
    // The ring's radius, in the wheel's units.
    float mDistance = 5.0f;
    // Radians per second, of every platform; the sign gives the way round.
    float mRotationSpeed = 0.0f;
    // The local scale of every platform.
    ZEVec2 mPlatformScale = ZEVec2(1.0f, 1.0f);
    // The object's, each borrowed.
    TransformComp* mTransform = nullptr;
    std::vector<GameObject*>* mChildren = nullptr;
    Renderable* mRenderable = nullptr;
};

} // namespace ZEL
