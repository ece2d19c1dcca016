/*
 * Scrolls the credits through physics instead of moving the transform directly. Start prepares the
 * body so that no gravity, force or drag alters its speed, and Update then sets the velocity and
 * reads the height back from the transform.
 */
#include "Game/UI/Credits.h"

#include "Engine/App/Scene.h"
#include "Engine/Core/Input.h"
#include "Engine/Core/Singleton.h"
#include "Engine/Core/TransformComp.h"
#include "Engine/Physics/Physics.h"
#include "Game/GameKit.h"

namespace ZEL {
namespace {

constexpr int kKeyS = 'S';
constexpr float kStickDown = -0.2f;

} // namespace

void Credits::Start() {
    mTransform = FindSibling<TransformComp>(this, "the credits stand still");
    mBody = FindSibling<rigidbody>(this, "the credits stand still");
    if (!mTransform || !mBody) {
        // A single missing part clears both pointers, so Update does nothing at all.
        mTransform = nullptr;
        mBody = nullptr;
        return;
    }
    mBody->mVelocity = ZEVec2(0.0f, 0.0f);
    mBody->mForce = ZEVec2(0.0f, 0.0f);
    mBody->mGravity = ZEVec2(0.0f, 0.0f);
    mBody->mInvMass = 1.0f;
    mBody->mDrag = 0.0f;
}

void Credits::Update() {
    if (!mTransform || !mBody)
        return;
    const Input* input = GetSingleton<Input>();
    const GamepadRecord& pad = input->mPads[0];
    // The stick counts only while the pad is connected: -0.5 speeds the credits up, -0.1 does not.
    const bool fast = input->mKeys[kKeyS] != 0 || (pad.mConnected && pad.mLeftStick.y < kStickDown);
    mBody->mVelocity = ZEVec2(0.0f, fast ? kFastSpeed : kSpeed);
    if (mTransform->mLocal.mPosition.y > kEndHeight) {
        Scene* scene = GetSingleton<Scene>();
        scene->SetNextScene("./data/jsons/MainMenu.json", false);
        scene->ChangeScene();
    }
}

} // namespace ZEL
