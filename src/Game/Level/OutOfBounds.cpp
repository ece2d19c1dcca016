/*
 * Sends an outOfBounds message when this object's player has stayed outside the watched view for
 * mTimeLimit seconds without a break. The camera arrives through playerCameraCreated messages from
 * the scene, and until one has come Update does nothing. The message names the player further left
 * as trailing and the other as leading, whichever of them was found outside.
 */
#include "Game/Level/OutOfBounds.h"

#include "Engine/App/Scene.h"
#include "Engine/Core/FRC.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Singleton.h"
#include "Engine/Core/TransformComp.h"
#include "Engine/Graphics/Components/Camera.h"
#include "Engine/Math/Matrix44.h"
#include "Game/Flow/CameraController.h"
#include "Game/GameKit.h"
#include "Game/Player/Player.h"

namespace ZEL {
namespace {

float WorldX(const GameObject* object) {
    const TransformComp* transform = object ? object->GetComp<TransformComp>() : nullptr;
    return transform ? transform->mWorld.mPosition.x : 0.0f;
}

} // namespace

void OutOfBounds::Start() {
    mScene = GetSingleton<Scene>();
    // Cameras are announced by the scene, not by this object, so the scene is the sender to listen
    // to and to unsubscribe from.
    Dispatcher()->Subscribe(mScene, this, &OutOfBounds::OnPlayerCameraCreated);
    mSubscribed = true;
    mCameraObject = nullptr;
    mWatchesOther = false;
    mTransform = FindSibling<TransformComp>(this, "the player is never found outside the view");
    mPlayer = FindSibling<Player>(this, "no one is sent outOfBounds");
}

void OutOfBounds::Shutdown() {
    if (mSubscribed)
        Dispatcher()->Unsubscribe(mScene, &OutOfBounds::OnPlayerCameraCreated);
    mSubscribed = false;
    mCameraObject = nullptr;
    RemoveFromSystem();
}

void OutOfBounds::OnPlayerCameraCreated(playerCameraCreated* message) {
    if (!message)
        return;
    // A player's own camera follows it, so the player never leaves that view: what counts is the
    // view of the other player, who may have left this one behind.
    const bool other = !mPlayer || message->mPlayerIndex != mPlayer->mPlayerIndex;
    // The own camera never replaces a living camera of the other player, so the order of the
    // messages does not matter: for player 0, both 0 then 1 and 1 then 0 end with camera 1.
    if (!other && mWatchesOther && mCameraObject && !mCameraObject->mDestroyed)
        return;
    mCameraObject = message->mCamera;
    mWatchesOther = other;
}

void OutOfBounds::ReportOnce(bool& said, const std::string& text) {
    // Each caller passes its own flag, so each problem is reported once and not on every frame.
    if (!said)
        ReportComponent(this, text);
    said = true;
}

void OutOfBounds::Update() {
    if (!mCameraObject || mCameraObject->mDestroyed || mCameraObject->mName != "Camera" || !mTransform)
        return;
    const Camera* camera = mCameraObject->GetComp<Camera>();
    if (!camera) {
        ReportOnce(mCameraReported,
                   "the announced camera object has no Camera; the player is never found outside the view");
        return;
    }
    ZEMtx44 viewProjection;
    camera->GetViewProjMatrix(viewProjection);
    const ZEVec3 p = viewProjection * mTransform->mWorld.mPosition;
    // The right edge is left open: a player ahead of the view is never punished for it.
    const bool outside = p.x <= -1.1f || p.y <= -1.1f || p.y >= 1.1f;
    // A single frame inside the view starts the count again.
    if (!outside) {
        mTimeOutside = 0.0f;
        return;
    }
    mTimeOutside += static_cast<float>(GetSingleton<FRC>()->mFrameTime);
    if (mTimeOutside < mTimeLimit)
        return;
    // Cleared before the message goes out, so the next one needs the full time outside again.
    mTimeOutside = 0.0f;
    if (!mPlayer)
        return;
    GameObject* other = mPlayer->mOtherPlayer ? mPlayer->mOtherPlayer->mOwner : nullptr;
    if (!other) {
        ReportOnce(mOtherReported, "its player does not know the other player; no one is sent outOfBounds");
        return;
    }
    // World x decides: own 3 and other 10 make this player the trailing one. At equal x the other
    // player counts as trailing.
    const bool ownTrails = WorldX(other) > mTransform->mWorld.mPosition.x;
    outOfBounds message;
    message.mTrailing = ownTrails ? mOwner : other;
    message.mLeading = ownTrails ? other : mOwner;
    // The trailing object is the sender, so handlers subscribed to that object hear it.
    Dispatcher()->SendMessage(message.mTrailing, &message);
}

} // namespace ZEL
