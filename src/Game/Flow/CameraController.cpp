/*
 * Moves a camera object a fraction of the remaining way towards a target transform each frame, and
 * lets messages resize its view or pin it in place. OnGetPlayer supplies the target; past its
 * announcement, Update waits until target, camera and transform are all set. FromJson fills
 * mOffset, Start copies it to mBaseOffset, and Update then rebuilds it from that base plus the
 * stick, so the values have to be read before Start.
 */
#include "Game/Flow/CameraController.h"

#include "Engine/App/Scene.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Input.h"
#include "Engine/Core/JsonRead.h"
#include "Engine/Core/Singleton.h"
#include "Engine/Core/Space.h"
#include "Engine/Core/TransformComp.h"
#include "Engine/Core/Window.h"
#include "Engine/Graphics/Components/Camera.h"
#include "Game/Flow/CameraTrigger.h"
#include "Game/GameKit.h"
#include "Game/Player/Player.h"

#include <cmath>

namespace ZEL {
namespace {

const char* const kReader = "cameraController";

// How far the right stick shifts the offset, in world units at full tilt.
constexpr float kLookReach = 8.0f;
constexpr float kStickRest = 0.00001f;

// Gives an exact zero close to rest, so that mOffset comes out equal to mBaseOffset and the ==
// tests in Update can recognise a resting axis.
float Settled(float stick) {
    return stick > -kStickRest && stick < kStickRest ? 0.0f : stick;
}

} // namespace

void cameraController::Start() {
    if (!mEditor) {
        // Kept because Shutdown has to unsubscribe under the same sender, even if the owner's
        // space has changed by then.
        mListenedTo = mOwner ? mOwner->mSpace : nullptr;
        Dispatcher()->Subscribe(mListenedTo, this, &cameraController::OnGetPlayer);
        Dispatcher()->Subscribe(mListenedTo, this, &cameraController::OnCameraTriggerActivated);
        mSubscribed = true;
        mCamera = FindSibling<Camera>(this, "the camera is announced and then left where it is");
        mTransform = FindSibling<TransformComp>(this, "the camera is announced and then left where it is");
    }
    mBaseOffset = mOffset;
}

void cameraController::Shutdown() {
    if (mSubscribed) {
        Dispatcher()->Unsubscribe(mListenedTo, &cameraController::OnGetPlayer);
        Dispatcher()->Unsubscribe(mListenedTo, &cameraController::OnCameraTriggerActivated);
        mSubscribed = false;
    }
    Dispatcher()->RemoveSender(this);
    RemoveFromSystem();
}

void cameraController::Update() {
    if (mFirstFrame) {
        mFirstFrame = false;
        if (mEditor) {
            editorCameraCreated created;
            created.mCamera = mOwner;
            Dispatcher()->SendMessage(GetSingleton<Scene>(), &created);
        } else {
            playerCameraCreated created;
            created.mPlayerIndex = mIndex;
            created.mCamera = mOwner;
            Dispatcher()->SendMessage(GetSingleton<Scene>(), &created);
        }
    }
    if (!mTarget || !mCamera || !mTransform)
        return;

    if (!mEditor && !mFixed) {
        const ZEVec3& target = mTarget->mWorld.mPosition;
        ZEVec3& own = mTransform->mLocal.mPosition;
        const ZEVec2 d(target.x - own.x, target.y - own.y);
        const ZEVec2 k = mOffset - mTriggerOffset;
        // The dead zone holds only while the stick rests on at least one axis.
        const bool resting = k.x == mBaseOffset.x - mTriggerOffset.x || k.y == mBaseOffset.y - mTriggerOffset.y;
        const bool strayed = std::fabs(d.x - k.x) > mDeadZoneX || std::fabs(d.y - k.y) > mDeadZoneY;
        if (!resting || strayed) {
            // The sum is zero once the camera stands at target + k + mExtraOffset. With both at x
            // 100, k.x 8, no extra x and mInverseSpeed 10, the first step is 0.8 and the next
            // 0.72.
            const ZEVec2 step = (d + k + mExtraOffset) / mInverseSpeed;
            own.x += step.x;
            own.y += step.y;
        }
    }

    const ZEVec2 stick = GetSingleton<Input>()->GamepadRightStick(mIndex);
    // Rebuilt from the base, so the shift does not add up over frames: a base of 8 with the stick
    // at 0.5 gives 12, and 8 again on release.
    mOffset = mBaseOffset + ZEVec2(Settled(stick.x), Settled(stick.y)) * kLookReach;
}

void cameraController::OnGetPlayer(getPlayer* message) {
    GameObject* object = message ? message->mPlayerObject : nullptr;
    const Player* player = object ? object->GetComp<Player>() : nullptr;
    if (player && player->mPlayerIndex == mIndex)
        mTarget = object->GetComp<TransformComp>();
}

void cameraController::OnCameraTriggerActivated(CameraTriggerActivated* message) {
    // An inactive message changes nothing, so what the last active one set stays in force.
    if (!message || message->mPlayerIndex != mIndex || !message->mActive)
        return;
    if (!mCamera || !mTransform)
        return;
    const Window* window = GetSingleton<Window>();
    const float windowWidth = static_cast<float>(window->mClientWidth);
    const float windowHeight = static_cast<float>(window->mClientHeight);
    // A minimised window has no shape to follow: the view keeps its size, and the offsets, which
    // scale with it, keep theirs.
    const bool shaped = windowWidth != 0.0f && windowHeight != 0.0f;
    const bool editorView = mCamera->mEditorCamera;
    ZEVec2& view = mCamera->mViewRect;
    float ratio = 1.0f;
    if (message->mByHeight) {
        float h = message->mHeight;
        // Taken before view.y is overwritten, as it needs the old height: going from 20 to 30
        // gives 1.5. An old height of 0 cannot be divided by and leaves the ratio at 1.
        if (shaped && view.y != 0.0f)
            ratio = h / view.y;
        if (h > -0.00001f && h < 0.00001f)
            h = 1.0f;
        if (shaped) {
            view.y = h;
            // In a window of 1600 by 800, a height of 30 gives a width of 60 in the editor view
            // and 120 otherwise.
            view.x = editorView ? h * windowWidth / windowHeight : h * windowWidth / (windowHeight * 0.5f);
        }
    } else {
        float w = message->mWidth;
        if (shaped && view.x != 0.0f)
            ratio = w / view.x;
        if (w == 0.0f)
            w = 1.0f;
        if (shaped) {
            view.x = w;
            view.y = editorView ? w * windowHeight / windowWidth : w * (windowHeight * 0.5f) / windowWidth;
        }
    }
    // Assigned either way, so a later message without the flag lets Update follow the target
    // again.
    mFixed = message->mFixed;
    if (mFixed) {
        mTransform->mLocal.mPosition.x = message->mPosition.x;
        mTransform->mLocal.mPosition.y = message->mPosition.y;
    }
    // Both offsets take the same factor, so a resting axis still compares equal in Update. At 1.5
    // an offset of 8 becomes 12 and a dead zone of 3 becomes 4.5.
    mBaseOffset *= ratio;
    mOffset *= ratio;
    mExtraOffset *= ratio;
    mDeadZoneX *= ratio;
    mDeadZoneY *= ratio;
    mTriggerOffset = message->mOffset;
}

void cameraController::FromJson(const json& value) {
    ReadKey(value, "editor?", mEditor, kReader);
    if (value.is_object() && value.contains("Index"))
        ReadKey(value, "Index", mIndex, kReader);
    if (!value.is_object() || !value.contains("ofsetMaxY"))
        return;
    // Read into a local first, so that a 0 never reaches the value Update divides by.
    float inverseSpeed = mInverseSpeed;
    if (ReadKey(value, "invSpeed", inverseSpeed, kReader)) {
        const std::string kept = json(static_cast<double>(mInverseSpeed)).dump();
        if (inverseSpeed == 0.0f)
            ReportJsonKey(kReader, "invSpeed", ("is 0, which would put the camera at infinity; " + kept + " is kept").c_str());
        else
            mInverseSpeed = inverseSpeed;
    }
    ReadKey(value, "ofsetMaxX", mDeadZoneX, kReader);
    ReadKey(value, "ofsetMaxY", mDeadZoneY, kReader);
    ReadKey(value, "ofsetX", mOffset.x, kReader);
    ReadKey(value, "ofsetY", mOffset.y, kReader);
}

// FromJson reads the speed, dead zone and offsets back only because "ofsetMaxY" is written every
// time.
void cameraController::ToJson(json& value) {
    value["Index"] = mIndex;
    value["editor?"] = mEditor;
    value["invSpeed"] = static_cast<double>(mInverseSpeed);
    value["ofsetMaxX"] = static_cast<double>(mDeadZoneX);
    value["ofsetMaxY"] = static_cast<double>(mDeadZoneY);
    value["ofsetX"] = static_cast<double>(mOffset.x);
    value["ofsetY"] = static_cast<double>(mOffset.y);
}

} // namespace ZEL
