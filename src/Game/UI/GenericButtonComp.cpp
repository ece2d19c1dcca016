/*
 * Drives menu buttons by pointer and by neighbour moves, with the selection itself kept in the
 * shared ButtonManager. Start caches the camera, transform, look and action that Update depends
 * on. Update turns the pointer into a world position, tests it against the object's box, and from
 * that maintains the selection and the two latches that decide when the action runs. Neighbour
 * moves change the same selected id without involving the pointer.
 */
#include "Game/UI/GenericButtonComp.h"

#include "Engine/Animation/SkeletonRenderable.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Input.h"
#include "Engine/Core/JsonRead.h"
#include "Engine/Core/Singleton.h"
#include "Engine/Core/Space.h"
#include "Engine/Core/TransformComp.h"
#include "Engine/Graphics/Components/Camera.h"
#include "Engine/Graphics/Components/Renderable.h"
#include "Engine/Graphics/Components/TextRenderable.h"
#include "Engine/Graphics/Graphics.h"

namespace ZEL {

// Looks at the front child alone; a text on a later child is not found.
TextRenderable* FirstChildText(const GameObject* object) {
    if (!object || object->mChildren.empty())
        return nullptr;
    return object->mChildren.front()->GetComp<TextRenderable>();
}

void GenericButtonComp::AddToSystem() {
    LogicComp::AddToSystem();
    GetSingleton<ButtonManager>()->RegisterButton(this);
}

void GenericButtonComp::RemoveFromSystem() {
    LogicComp::RemoveFromSystem();
    GetSingleton<ButtonManager>()->UnregisterButton(this);
}

void GenericButtonComp::Start() {
    mCamera = nullptr;
    Graphics* graphics = GetSingleton<Graphics>();
    // Looked up with find, so a space without cameras adds no entry to the map. The button then
    // keeps a null camera and Update skips it.
    auto cameras = graphics->mCameras.find(mOwner ? mOwner->mSpace : nullptr);
    if (cameras != graphics->mCameras.end() && !cameras->second.empty())
        mCamera = cameras->second.front();
    mTransform = mOwner ? mOwner->GetComp<TransformComp>() : nullptr;
    mRenderable = nullptr;
    if (mOwner) {
        mRenderable = mOwner->GetComp<Renderable>();
        // The skeleton is a fallback for objects without a plain Renderable; either way the looks
        // are changed through mRegion.
        if (!mRenderable)
            mRenderable = mOwner->GetComp<SkeletonRenderable>();
    }
    // Bound once, so a later change of mType has no effect until Start runs again.
    mAction = GetSingleton<ButtonManager>()->FindAction(mType);
}

void GenericButtonComp::Update() {
    ButtonManager* manager = GetSingleton<ButtonManager>();
    if (!mCamera || !mTransform || !manager->mEnabled)
        return;
    Input* input = GetSingleton<Input>();
    ZEVec2 pointer = input->GetMousePosition();
    mCamera->ScreenToWorld(pointer);
    const ZEVec3& position = mTransform->mLocal.mPosition;
    const ZEVec2& size = mTransform->mLocal.mScale;
    // The box is centred on the position and its edges count as inside: x 2 with width 4 covers 0
    // to 4.
    const bool over = pointer.x >= position.x - size.x / 2.0f && pointer.x <= position.x + size.x / 2.0f &&
                      pointer.y >= position.y - size.y / 2.0f && pointer.y <= position.y + size.y / 2.0f;
    if (!over) {
        // Leaving the box forgets a press, so pressing here, releasing outside and coming back
        // does not run the action.
        mPressLatch = false;
        // Only the button the pointer has just left resets the shared state. Without this test,
        // every other button would wipe the selection of the hovered one in its own update.
        if (mHoverLatch) {
            manager->mMouseOverButton = false;
            manager->mSelectedId = -1;
            OnDeselect();
            mHoverLatch = false;
        }
        return;
    }
    manager->mMouseOverButton = true;
    // Skipped while this button is already selected, so the looks are not switched again each
    // frame. If a neighbour move took the selection away while the pointer stayed here, the next
    // update takes it back.
    if (manager->mSelectedId != mId) {
        manager->DeselectLook();
        manager->SelectButton(mId);
    }
    mHoverLatch = true;
    const uint8_t left = input->mMouse[0];
    // State 2 sets the latch, states 1 and 2 both wait, and another state with the latch set runs
    // the action. The sequence 2, 1, 0 over the button runs it once, at 0; entering with the state
    // already at 1 and then going to 0 runs nothing.
    if (left == 2)
        mPressLatch = true;
    else if (!mPressLatch)
        return;
    if (left == 1 || left == 2)
        return;
    // Cleared before the action runs, which may switch this button's space off.
    mPressLatch = false;
    if (mAction)
        mAction();
}

void GenericButtonComp::FromJson(const json& value) {
    const char* owner = GetType()->mName.c_str();
    ReadKey(value, "type", mType, owner);
    ReadKey(value, "up", mUp, owner);
    ReadKey(value, "down", mDown, owner);
    ReadKey(value, "left", mLeft, owner);
    ReadKey(value, "right", mRight, owner);
}

void GenericButtonComp::ToJson(json& value) {
    value["type"] = mType;
    value["up"] = mUp;
    value["down"] = mDown;
    value["left"] = mLeft;
    value["right"] = mRight;
}

void GenericButtonComp::OnSelect() {
    if (mRenderable)
        mRenderable->mRegion = "Fase2";
}

void GenericButtonComp::OnDeselect() {
    if (mRenderable)
        mRenderable->mRegion = "Fase1";
}

void GenericButtonComp::SelectUp() {
    NeighbourMove(mUp);
}

void GenericButtonComp::SelectDown() {
    NeighbourMove(mDown);
}

void GenericButtonComp::SelectLeft() {
    NeighbourMove(mLeft);
}

void GenericButtonComp::SelectRight() {
    NeighbourMove(mRight);
}

// An id of -1 means no neighbour on that side. An unknown or disabled neighbour leaves the
// selection where it is, because every check comes before the first change.
void GenericButtonComp::NeighbourMove(int32_t id) {
    ButtonManager* manager = GetSingleton<ButtonManager>();
    if (!manager->mEnabled || id == -1)
        return;
    GenericButtonComp* neighbour = manager->FindButton(id);
    if (!neighbour || !neighbour->mEnabled)
        return;
    manager->mSelectedId = id;
    neighbour->OnSelect();
    OnDeselect();
}

} // namespace ZEL
