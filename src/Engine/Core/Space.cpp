#include "Engine/Core/Space.h"

#include "Engine/Core/JsonRead.h"
#include "Engine/Core/Singleton.h"
#include "Engine/Core/TransformComp.h"
#include "Engine/Core/Window.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace ZEL {

namespace {

SpaceFrameBuffers gFrameBuffers;

} // namespace

void InstallSpaceFrameBuffers(const SpaceFrameBuffers& frameBuffers) {
    gFrameBuffers = frameBuffers;
}

Space::Space() {
    Window* window = GetSingleton<Window>();
    if (gFrameBuffers.make)
        mFrameBuffer = gFrameBuffers.make(window->mClientWidth, window->mClientHeight);
}

Space::~Space() {
    mRootTransforms.clear();
    mPendingDestroy.clear();
    if (mFrameBuffer && gFrameBuffers.free)
        gFrameBuffers.free(mFrameBuffer);
    mFrameBuffer = nullptr;
    // The objects' transforms leave this space's root list as they shut down, so the tree goes
    // while the list still exists rather than in the game object's destructor after it.
    DestroyTree();
}

void Space::ReadJson(const json& value) {
    mSpace = this;
    GameObject::ReadJson(value);
    if (value.is_object()) {
        double order = mDrawOrder;
        if (ReadKey(value, "DrawOrder", order, mName.c_str())) {
            // Truncated toward zero; values beyond the integer range stop at its ends.
            order = std::clamp(order, static_cast<double>(std::numeric_limits<int32_t>::min()),
                               static_cast<double>(std::numeric_limits<int32_t>::max()));
            mDrawOrder = static_cast<int32_t>(order);
        }
    }
}

void Space::WriteJson(json& value) {
    GameObject::WriteJson(value);
    value["DrawOrder"] = mDrawOrder;
}

void Space::Start() {
    std::vector<GameObject*> children = mChildren;
    for (GameObject* child : children)
        child->Start();
}

void Space::Shutdown() {
    for (GameObject* child : mChildren)
        if (std::find(mPendingDestroy.begin(), mPendingDestroy.end(), child) == mPendingDestroy.end())
            mPendingDestroy.push_back(child);
    mChildren.clear();
    // A shut-down pass may destroy further objects; they go in the same call.
    while (!mPendingDestroy.empty())
        FlushDestroyed();
}

void Space::Update() {
    FlushDestroyed();
    UpdateRootTransforms();
}

void Space::UpdateRootTransforms() {
    for (auto it = mRootTransforms.begin(); it != mRootTransforms.end();) {
        // A root may leave the list while its subtree updates; step past it first.
        TransformComp* transform = *it++;
        transform->Update();
    }
}

void Space::FlushDestroyed() {
    // Objects destroyed while the queue is flushed wait for the next flush.
    std::vector<GameObject*> pending;
    pending.swap(mPendingDestroy);
    for (GameObject* object : pending) {
        object->Shutdown();
        delete object;
    }
}

bool Steppable(const IComp* comp) {
    if (!comp->mEnabled)
        return false;
    // The game object's own enabled flag is left out on purpose: only the component's and the space's count.
    const GameObject* owner = comp->mOwner;
    return !(owner && owner->mSpace && owner->mSpace->mPaused);
}

void Space::DestroyObject(GameObject* object) {
    if (!object || object->mDestroyed || object == this)
        return;
    if (object->mParent && object->mParent != this) {
        object->mParent->DetachChild(object);
        object->mParent = this;
    }
    object->Shutdown();
    object->mDestroyed = true;
    auto it = std::find(mChildren.begin(), mChildren.end(), object);
    if (it != mChildren.end())
        mChildren.erase(it);
    mPendingDestroy.push_back(object);
}

} // namespace ZEL
