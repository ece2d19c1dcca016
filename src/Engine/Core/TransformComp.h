#pragma once
// An object's place: a local transform relative to its parent object's transform, and the world
// transform that the transform passes compose down the tree from the space's roots.
#include "Engine/Core/Component.h"
#include "Engine/Math/Transform.h"

#include <vector>

namespace ZEL {

class GameObject;

class TransformComp : public IComp {
public:
    ZEL_TYPE(TransformComp, IComp)
    // Unlinks this transform from its parent and children, whichever of them goes first.
    ~TransformComp() override;

    void AddToSystem() override;
    void RemoveFromSystem() override;
    void Initialize() override;
    // World from the parent's world and the local transform, then the whole subtree.
    void Update() override;
    void FromJson(const json& value) override;
    void ToJson(json& value) override;

    // Hangs the child object's transform under this one; without keepLocal it keeps its world place.
    void AttachChild(GameObject* child, bool keepLocal);
    // Takes the child object's transform off this one; it keeps its world position.
    void DetachChild(GameObject* child);
    // Sets the local rotation so that the world rotation equals the angle after the next pass.
    void SetWorldRotation(float angle);

    Transform mLocal;
    TransformComp* mParentTransform = nullptr;
    std::vector<TransformComp*> mChildTransforms;
    Transform mWorld;
};

} // namespace ZEL
