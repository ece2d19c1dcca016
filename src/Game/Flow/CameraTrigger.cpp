/*
 * Contact handlers turn a player's entry or exit into a target width and offset, a sign per axis
 * and an offset speed, and queue the player in mPending; Update then moves the queued fades on by
 * sending messages. The camera is not written here: its controller applies the messages, and the
 * next step reads the width and offset back from it. Messages from other triggers set the
 * per-player marks that choose between fading, only informing the other triggers, and returning to
 * a saved message. Contacts count only once Start has filed the handlers and the player's camera
 * has been announced.
 */
#include "Game/Flow/CameraTrigger.h"

#include "Engine/App/Scene.h"
#include "Engine/Core/FRC.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/JsonRead.h"
#include "Engine/Core/Singleton.h"
#include "Engine/Core/Space.h"
#include "Engine/Core/TransformComp.h"
#include "Engine/Graphics/Components/Camera.h"
#include "Engine/Physics/Collisions.h"
#include "Game/Flow/CameraController.h"
#include "Game/GameKit.h"
#include "Game/Player/Player.h"

#include <algorithm>
#include <cmath>

namespace ZEL {
namespace {

const char* const kReader = "CameraTrigger";

// The way from one value to the other: 10 to 16 gives 1, 16 to 10 gives -1, equal values give 0.
int32_t Sign(float from, float to) {
    return from < to ? 1 : (from == to ? 0 : -1);
}

// Passing the target counts as reaching it, since a frame's step rarely lands on it exactly: going
// down, 7.9 is past 8. Direction 0 is tested like upward, which a value already on its target
// passes at once.
bool AtOrPast(int32_t direction, float value, float target) {
    return direction >= 0 ? value >= target : value <= target;
}

} // namespace

void CameraTrigger::Start() {
    ZELMessageDispatcher* dispatcher = Dispatcher();
    // The keys are kept so that Shutdown files the handlers off under the same ones, even if the
    // owner's space is another by then.
    mSpaceKey = mOwner ? mOwner->mSpace : nullptr;
    mObjectKey = mOwner;
    mSceneKey = GetSingleton<Scene>();
    dispatcher->Subscribe(mSpaceKey, this, &CameraTrigger::OnGetPlayer);
    dispatcher->Subscribe(mObjectKey, this, &CameraTrigger::OnCollisionEnter);
    dispatcher->Subscribe(mObjectKey, this, &CameraTrigger::OnCollisionExit);
    dispatcher->Subscribe(mSceneKey, this, &CameraTrigger::OnPlayerCameraCreated);
    dispatcher->Subscribe(mSpaceKey, this, &CameraTrigger::OnCameraTriggerActivated);
    mSubscribed = true;
    mTransform = FindSibling<TransformComp>(this, "no camera is zoomed or held by it");
}

void CameraTrigger::Shutdown() {
    // Without a Start there are no handlers to file off; the two calls after this block run either
    // way.
    if (mSubscribed) {
        ZELMessageDispatcher* dispatcher = Dispatcher();
        dispatcher->Unsubscribe(mSpaceKey, &CameraTrigger::OnGetPlayer);
        dispatcher->Unsubscribe(mObjectKey, &CameraTrigger::OnCollisionEnter);
        dispatcher->Unsubscribe(mObjectKey, &CameraTrigger::OnCollisionExit);
        dispatcher->Unsubscribe(mSceneKey, &CameraTrigger::OnPlayerCameraCreated);
        dispatcher->Unsubscribe(mSpaceKey, &CameraTrigger::OnCameraTriggerActivated);
        mSubscribed = false;
    }
    Dispatcher()->RemoveSender(this);
    RemoveFromSystem();
}

// Checks the range before the lookup, as the index also goes into the kPlayers-sized arrays. It
// uses find, so asking about an unknown player adds no entry.
cameraController* CameraTrigger::Served(int32_t player) {
    if (player < 0 || player >= kPlayers)
        return nullptr;
    auto found = mControllers.find(player);
    cameraController* controller = found != mControllers.end() ? found->second : nullptr;
    return controller && controller->mCamera ? controller : nullptr;
}

// Width 0 stands for a player that is not served; the contact handlers and Step rule that out
// before they come here.
float CameraTrigger::CameraWidth(int32_t player) {
    cameraController* controller = Served(player);
    return controller ? controller->mCamera->mViewRect.x : 0.0f;
}

ZEVec2 CameraTrigger::CameraOffset(int32_t player) {
    cameraController* controller = Served(player);
    return controller ? controller->mTriggerOffset : ZEVec2(0.0f, 0.0f);
}

// On false the index is left as it was. On true it is the Player's own number, not checked against
// kPlayers; callers that need the range go through Served.
bool CameraTrigger::PlayerIndexOf(const GameObject* object, int32_t& index) {
    const Player* player = object ? object->GetComp<Player>() : nullptr;
    if (!player)
        return false;
    index = player->mPlayerIndex;
    return true;
}

void CameraTrigger::Send(int32_t player, const ZEVec3& position, float width, float height, bool byHeight,
                         bool fixed, const ZEVec2& offset, bool active) {
    CameraTriggerActivated message;
    message.mActive = active;
    message.mTrigger = mOwner;
    message.mPlayerIndex = player;
    // Only x and y of the place are passed on; the trigger's own depth must not reach the camera.
    message.mPosition = ZEVec3(position.x, position.y, 0.0f);
    message.mOffset = offset;
    message.mWidth = width;
    message.mHeight = height;
    message.mByHeight = byHeight;
    message.mFixed = fixed;
    Dispatcher()->SendMessage(mOwner ? mOwner->mSpace : nullptr, &message);
}

// The signs are fixed when a fade begins and tell Reached which side of the target counts as past.
// From width 10 and offset (0, 0) to 16 and (2, -1) they are 1 and (1, -1).
void CameraTrigger::ComputeDirections(int32_t player, float zoom, const ZEVec2& offset) {
    const float width = CameraWidth(player);
    const ZEVec2 held = CameraOffset(player);
    mZoomDirection[player] = Sign(width, zoom);
    mOffsetDirection[player] =
        ZEVec2(static_cast<float>(Sign(held.x, offset.x)), static_cast<float>(Sign(held.y, offset.y)));
}

// The zoom takes zoomWay / mFadeVelocity seconds, and the longer offset axis is given the same
// time. With velocity 6, a zoom from 10 to 16 lasts one second, so an offset way of 3 runs at
// speed 3. The targets are read from the maps, so a caller with new ones stores them first.
void CameraTrigger::ComputeFadeSpeed(int32_t player) {
    if (player < 0 || player >= kPlayers)
        return;
    const float width = CameraWidth(player);
    const ZEVec2 held = CameraOffset(player);
    const float zoomWay = std::fabs(mTargetZoom[player] - width);
    // No zoom to keep pace with, and dividing by its way would be a division by zero; the offset
    // then moves at the plain fade velocity.
    if (zoomWay == 0.0f) {
        mFadeSpeed[player] = mFadeVelocity;
        return;
    }
    const ZEVec2& target = mTargetOffset[player];
    const float offsetWay = std::max(std::fabs(target.x - held.x), std::fabs(target.y - held.y));
    mFadeSpeed[player] = mFadeVelocity * offsetWay / zoomWay;
}

// Width and both offset axes must all have arrived; an axis that gets there early keeps moving
// until the others do, and the snap in Step brings it back.
bool CameraTrigger::Reached(int32_t player) {
    const float width = CameraWidth(player);
    const ZEVec2 held = CameraOffset(player);
    const ZEVec2& direction = mOffsetDirection[player];
    const ZEVec2& target = mTargetOffset[player];
    return AtOrPast(mZoomDirection[player], width, mTargetZoom[player]) &&
           AtOrPast(static_cast<int32_t>(direction.x), held.x, target.x) &&
           AtOrPast(static_cast<int32_t>(direction.y), held.y, target.y);
}

void CameraTrigger::OnCollisionEnter(collisionEnter* message) {
    int32_t player = 0;
    if (!message || !PlayerIndexOf(message->otherObject, player) || !Served(player))
        return;
    // Marked before the checks below, so a player counts as inside even when no fade starts.
    // OnCameraTriggerActivated saves other triggers' messages only for players inside.
    mInside[player] = true;
    mExitGuard = false;
    // A repeated contact of a player already entered must not start its fade again; the exit
    // clears the mark.
    if (mEntered[player] || !mTransform)
        return;
    const Transform& own = mTransform->mLocal;
    mEntered[player] = true;
    if (mOtherActive[player]) {
        // Another trigger has the camera, so no fade starts. The inactive message leaves the
        // camera alone and only lets the other triggers note this entry.
        Send(player, own.mPosition, own.mScale.x, own.mScale.y, !mEditingXAxis, mFixed, mOffset, false);
        return;
    }
    mTargetZoom[player] = own.mScale.x;
    mTargetOffset[player] = mOffset;
    ComputeDirections(player, own.mScale.x, mOffset);
    // The player may already be in the list from a fade still running; Step removes every copy
    // when the fade ends.
    mPending.push_back(player);
    ComputeFadeSpeed(player);
}

void CameraTrigger::OnCollisionExit(collisionExit* message) {
    int32_t player = 0;
    if (mExitGuard || !message || !PlayerIndexOf(message->otherObject, player) || !Served(player))
        return;
    mExitGuard = true;
    // Another trigger's message arrived while the player was inside, so the camera goes back to
    // what that message asked for instead of the defaults. The flag is cleared below, so one saved
    // message serves one exit.
    if (mSavedReturn[player]) {
        const CameraTriggerActivated& saved = mSavedMessage[player];
        ComputeDirections(player, saved.mWidth, saved.mOffset);
        mReturning[player] = true;
        mPending.push_back(player);
        ComputeFadeSpeed(player);
        mSavedReturn[player] = false;
    } else if (!mOtherActive[player]) {
        // No other trigger is active for the player: an ordinary fade back to the default width
        // and offset.
        mTargetZoom[player] = mDefaultZoom;
        mTargetOffset[player] = mDefaultOffset;
        ComputeDirections(player, mDefaultZoom, mDefaultOffset);
        mPending.push_back(player);
        ComputeFadeSpeed(player);
    } else {
        // Another trigger is active and keeps the camera; the inactive message only tells the
        // other triggers of this exit.
        const ZEVec3 position = mTransform ? mTransform->mLocal.mPosition : ZEVec3(0.0f, 0.0f, 0.0f);
        Send(player, position, mDefaultZoom, 0.0f, false, false, mDefaultOffset, false);
    }
    mInside[player] = false;
    mEntered[player] = false;
}

void CameraTrigger::OnGetPlayer(getPlayer* message) {
    int32_t player = 0;
    if (!message || !PlayerIndexOf(message->mPlayerObject, player))
        return;
    // These four are maps, so an index outside kPlayers merely adds entries here and cannot run
    // past an array.
    mEntered[player] = false;
    mInside[player] = false;
    mOtherActive[player] = false;
    mSavedReturn[player] = false;
}

void CameraTrigger::OnPlayerCameraCreated(playerCameraCreated* message) {
    GameObject* object = message ? message->mCamera : nullptr;
    auto* controller = object ? object->GetComp<cameraController>() : nullptr;
    if (!controller || controller->mIndex < 0 || controller->mIndex >= kPlayers)
        return;
    // A later camera with the same index replaces the earlier one. The default width is shared by
    // all players, so the camera announced last sets it.
    mControllers[controller->mIndex] = controller;
    if (controller->mCamera)
        mDefaultZoom = controller->mCamera->mViewRect.x;
}

void CameraTrigger::OnCameraTriggerActivated(CameraTriggerActivated* message) {
    // The trigger hears its own sends too, as they go under the same space; they must not count as
    // another trigger's.
    if (!message || message->mTrigger == mOwner)
        return;
    const int32_t player = message->mPlayerIndex;
    if (!Served(player))
        return;
    if (mInside[player]) {
        mSavedReturn[player] = true;
        // Each further message overwrites the last, so an exit returns to the newest one.
        mSavedMessage[player] = *message;
    }
    // Used only as a map key and never dereferenced here.
    GameObject* trigger = message->mTrigger;
    auto others = mOtherTriggers.find(player);
    if (others == mOtherTriggers.end()) {
        mOtherTriggers[player][trigger] = true;
        mOtherActive[player] = true;
    } else if (auto entry = others->second.find(trigger); entry != others->second.end()) {
        // A known trigger's messages take turns: its first one set the entry to true, the second
        // makes it false, the third true again.
        mOtherActive[player] = !entry->second;
        entry->second = !entry->second;
    }
    // With no other trigger active there is nothing to go back to; this also drops a message saved
    // just above, and the exit then fades to the defaults.
    if (!mOtherActive[player])
        mSavedReturn[player] = false;
}

void CameraTrigger::Update() {
    // By position: a step that ends a fade takes its player out of the list as it goes.
    for (size_t i = 0; i < mPending.size(); ++i)
        Step(mPending[i]);
}

void CameraTrigger::Step(int32_t player) {
    auto drop = [this, player] {
        mPending.erase(std::remove(mPending.begin(), mPending.end(), player), mPending.end());
    };
    // A player whose controller has lost its camera cannot be stepped, so its fade ends here.
    if (!Served(player)) {
        drop();
        return;
    }
    const ZEVec2 direction = mOffsetDirection[player];
    if (mReturning[player]) {
        // A copy, so both sends carry the same values whatever the handlers store meanwhile.
        const CameraTriggerActivated saved = mSavedMessage[player];
        const float scaleX = mTransform ? mTransform->mLocal.mScale.x : 0.0f;
        Send(player, saved.mPosition, scaleX + static_cast<float>(mZoomDirection[player]) * mFadeVelocity,
             saved.mHeight, saved.mByHeight, saved.mFixed, mOffset + direction * mFadeVelocity, true);
        // That send does not depend on the frame: were the fade to wait for the camera to reach
        // the saved width, it would repeat the same message and hold the camera for good.
        Send(player, saved.mPosition, mTargetZoom[player], saved.mHeight, saved.mByHeight, saved.mFixed,
             mTargetOffset[player], true);
        drop();
        mReturning[player] = false;
        return;
    }
    const double frame = GetSingleton<FRC>()->mFrameTime;
    // Each step starts from the width the camera has now. Width 10, direction 1, velocity 6 and a
    // frame of 0.5 seconds give 13.
    const float width =
        static_cast<float>(CameraWidth(player) + static_cast<double>(mZoomDirection[player]) * mFadeVelocity * frame);
    const ZEVec2 offset = CameraOffset(player) + direction * (mFadeSpeed[player] * static_cast<float>(frame));
    const ZEVec3 position = mTransform ? mTransform->mLocal.mPosition : ZEVec3(0.0f, 0.0f, 0.0f);
    Send(player, position, width, 1.0f, !mEditingXAxis, mFixed, offset, true);
    // The controllers apply an active message within the send, so this already reads the new width
    // and offset.
    if (Reached(player)) {
        // Replaces an overshoot with the exact target: a camera that stepped to 16.3 on its way to
        // 16 ends on 16.
        Send(player, position, mTargetZoom[player], 1.0f, !mEditingXAxis, mFixed, mTargetOffset[player], true);
        drop();
    }
}

void CameraTrigger::FromJson(const json& value) {
    // Anything but an object changes nothing, and a key that is absent leaves its field as it was.
    if (!value.is_object())
        return;
    if (value.contains("mFixed"))
        ReadKey(value, "mFixed", mFixed, kReader);
    if (value.contains("OfSet.x"))
        ReadKey(value, "OfSet.x", mOffset.x, kReader);
    if (value.contains("OfSet.y"))
        ReadKey(value, "OfSet.y", mOffset.y, kReader);
    if (value.contains("FadeVel"))
        ReadKey(value, "FadeVel", mFadeVelocity, kReader);
}

// The target width is not among the keys, because it is the transform's x scale.
void CameraTrigger::ToJson(json& value) {
    value["Editing X axis"] = mEditingXAxis;
    value["mFixed"] = mFixed;
    value["OfSet.x"] = static_cast<double>(mOffset.x);
    value["OfSet.y"] = static_cast<double>(mOffset.y);
    value["FadeVel"] = static_cast<double>(mFadeVelocity);
}

} // namespace ZEL
