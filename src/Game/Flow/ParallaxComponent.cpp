/*
 * Ties a layer's camera to another camera that is announced by message. Start files one handler
 * under the scene, chosen by the editor flag, so that flag has to be read before Start. The
 * handler passes the announced object to Follow, which stores its transform and camera, and from
 * then on Update copies from them in every frame. Until such a message has come, Update does
 * nothing.
 */
#include "Game/Flow/ParallaxComponent.h"

#include "Engine/App/Scene.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/JsonRead.h"
#include "Engine/Core/MessageDispatcher.h"
#include "Engine/Core/Singleton.h"
#include "Engine/Core/TransformComp.h"
#include "Engine/Graphics/Components/Camera.h"
#include "Game/Flow/CameraController.h"

namespace ZEL {
namespace {

constexpr const char* kReader = "parallaxComponent";

} // namespace

void parallaxComponent::Start() {
    // Fetched before the early return, so a repeated start still refreshes both pointers.
    mTransform = mOwner ? mOwner->GetComp<TransformComp>() : nullptr;
    mCamera = mOwner ? mOwner->GetComp<Camera>() : nullptr;
    // The menus may start a scene's spaces again; one handler is enough.
    if (mSubscribed)
        return;
    mSubscribed = true;
    Scene* scene = GetSingleton<Scene>();
    if (mEditor)
        Dispatcher()->Subscribe(scene, this, &parallaxComponent::OnEditorCameraCreated);
    else
        Dispatcher()->Subscribe(scene, this, &parallaxComponent::OnPlayerCameraCreated);
}

void parallaxComponent::Shutdown() {
    Scene* scene = GetSingleton<Scene>();
    // Both handlers are taken off whichever one Start filed, so the result does not depend on the
    // editor flag's present value.
    Dispatcher()->Unsubscribe(scene, &parallaxComponent::OnEditorCameraCreated);
    Dispatcher()->Unsubscribe(scene, &parallaxComponent::OnPlayerCameraCreated);
    mSubscribed = false;
    Dispatcher()->RemoveSender(this);
    RemoveFromSystem();
}

void parallaxComponent::Update() {
    if (!mFollowedTransform || !mFollowedCamera || !mCamera || !mTransform)
        return;
    mCamera->mViewRect = mFollowedCamera->mViewRect;
    const ZEVec3& followed = mFollowedTransform->mWorld.mPosition;
    // Only x is scaled: with speed 0.5 a followed camera at x 100 puts the layer at x 50, with y
    // and z unchanged.
    const ZEVec3 p(followed.x * mSpeed, followed.y, followed.z);
    // A child's local place is relative to its parent, so the wanted world place is first taken
    // back through the parent. Under a parent that is only moved to x 10, a wanted x of 50 gives a
    // local x of 40.
    if (mTransform->mParentTransform)
        mTransform->mLocal.mPosition = mTransform->mParentTransform->mWorld.InvMultVec(p);
    else
        mTransform->mLocal.mPosition = p;
    // The world place is set along with the local one, so a reader already gets p right after this
    // call.
    mTransform->mWorld.mPosition = p;
}

void parallaxComponent::OnPlayerCameraCreated(playerCameraCreated* message) {
    // The camera's own controller says whose camera it is; a camera object without one is no
    // player's.
    GameObject* camera = message ? message->mCamera : nullptr;
    const cameraController* controller = camera ? camera->GetComp<cameraController>() : nullptr;
    if (controller && controller->mIndex == mIndex)
        Follow(camera);
}

void parallaxComponent::OnEditorCameraCreated(editorCameraCreated* message) {
    if (message)
        Follow(message->mCamera);
}

void parallaxComponent::Follow(GameObject* camera) {
    // A null camera, or one lacking either part, leaves a null pointer here, and Update then
    // stands still until another camera is announced.
    mFollowedTransform = camera ? camera->GetComp<TransformComp>() : nullptr;
    mFollowedCamera = camera ? camera->GetComp<Camera>() : nullptr;
}

void parallaxComponent::FromJson(const json& value) {
    ReadKey(value, "speed", mSpeed, kReader);
    ReadKey(value, "editor?", mEditor, kReader);
    if (value.is_object() && value.contains("Index"))
        ReadKey(value, "Index", mIndex, kReader);
}

void parallaxComponent::ToJson(json& value) {
    value["speed"] = mSpeed;
    value["editor?"] = mEditor;
    value["Index"] = mIndex;
}

} // namespace ZEL
