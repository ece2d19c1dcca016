#include "Engine/Core/Space.h"

#include "Engine/Core/JsonRead.h"
#include "Engine/Core/Singleton.h"
#include "Engine/Core/TransformComp.h"
#include "Engine/Core/Window.h"

#include <algorithm>

namespace ZEL {

Space::Space() {
    Window* window = GetSingleton<Window>();
    mFrameBuffer.Create();
    mFrameBuffer.Resize(window->mClientWidth, window->mClientHeight);
}

Space::~Space() {
    mRootTransforms.clear();
    mFrameBuffer.Destroy();
}

void Space::ReadJson(const json& value) {
    mSpace = this;
    GameObject::ReadJson(value);
    if (value.is_object()) {
        double order = mDrawOrder;
        if (ReadKey(value, "DrawOrder", order, mName.c_str()))
            mDrawOrder = static_cast<int>(order);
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
    FlushDestroyed();
}

void Space::Update() {
    FlushDestroyed();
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

void Space::DestroyObject(GameObject* object) {
    if (!object || object->mDestroyed)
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
