/*
 * Adds a fixed step to its object's local rotation on each update and folds full turns away, doing
 * nothing if Start found no transform.
 */
#include "Game/Level/Windmill.h"

#include "Engine/Core/JsonRead.h"
#include "Engine/Core/TransformComp.h"
#include "Engine/Math/MathUtils.h"
#include "Game/GameKit.h"

namespace ZEL {

void Windmill::Start() {
    mTransform = FindSibling<TransformComp>(this, "the windmill does not turn");
}

void Windmill::Update() {
    if (!mTransform)
        return;
    const float turned = mTransform->mLocal.mRotation + mRotationSpeed;
    // At 6.2 with a step of 0.1, 6.3 becomes about 0.017, the same facing. One fold suffices while
    // a step is under a full turn.
    if (turned >= 2.0f * kPi)
        mTransform->mLocal.mRotation = turned - 2.0f * kPi;
    else if (turned <= -2.0f * kPi)
        mTransform->mLocal.mRotation = turned + 2.0f * kPi;
    else
        mTransform->mLocal.mRotation = turned;
}

void Windmill::FromJson(const json& value) {
    ReadKey(value, "Rotation Speed", mRotationSpeed, "Windmill");
}

void Windmill::ToJson(json& value) {
    value["Rotation Speed"] = static_cast<double>(mRotationSpeed);
}

} // namespace ZEL
