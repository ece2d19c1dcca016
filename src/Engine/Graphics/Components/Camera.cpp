/*
 * Turns an object's transform and a view rectangle into a view-projection matrix, and maps window
 * points into the world. FromJson has to run before Initialize to count, since Initialize reads
 * mFromJson to decide whether to put in the whole-window defaults. Initialize also registers the
 * camera with Graphics under its owner's space and keeps the transform that both mappings use. A
 * view side of 0 gives way to the window's size when the matrix is built.
 */
#include "Engine/Graphics/Components/Camera.h"

#include "Engine/Core/Diagnostics.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/JsonRead.h"
#include "Engine/Core/TransformComp.h"
#include "Engine/Core/Window.h"
#include "Engine/Graphics/FrameBuffer.h"
#include "Engine/Graphics/Graphics.h"
#include "Engine/Math/Matrix33.h"

namespace ZEL {

namespace {

constexpr const char* kOwner = "Camera";

// A view extent of 0 (a minimised window, or a rectangle read as 0) would divide the
// projection by zero; it stands for the window's size, or for 1280 by 720 when that is 0 too.
float ViewWidth(float width) {
    if (width != 0.0f)
        return width;
    // The client size is raised to at least 0 before the cast, because a negative int would become
    // a huge unsigned value.
    return static_cast<float>(SurfaceWidth(static_cast<unsigned>(std::max(GetSingleton<Window>()->mClientWidth, 0))));
}

float ViewHeight(float height) {
    if (height != 0.0f)
        return height;
    return static_cast<float>(SurfaceHeight(static_cast<unsigned>(std::max(GetSingleton<Window>()->mClientHeight, 0))));
}

bool ReadVec4(const json& value, const char* key, ZEVec4& out) {
    auto it = value.find(key);
    if (it == value.end() || !it->is_object()) {
        ReportJsonKey(kOwner, key, "is missing or not an object");
        return false;
    }
    bool ok = ReadKey(*it, "x", out.x, key);
    // The read stands before && so that one failed part does not stop the later ones from being
    // read.
    ok = ReadKey(*it, "y", out.y, key) && ok;
    ok = ReadKey(*it, "z", out.z, key) && ok;
    ok = ReadKey(*it, "w", out.w, key) && ok;
    return ok;
}

} // namespace

void Camera::AddToSystem() {
    GetSingleton<Graphics>()->AddCamera(mOwner ? mOwner->mSpace : nullptr, this);
}

void Camera::RemoveFromSystem() {
    GetSingleton<Graphics>()->RemoveCamera(this);
}

void Camera::Initialize() {
    AddToSystem();
    mTransform = mOwner ? mOwner->GetComp<TransformComp>() : nullptr;
    ZEL_ASSERT(mTransform != nullptr, "Camera needs transform!");
    // This also replaces what an incomplete JSON read left behind, as mFromJson is set only by a
    // full one.
    if (!mFromJson) {
        mClearColor = ZEVec4(0.0f, 0.0f, 0.0f, 1.0f);
        mClear = false;
        mViewport = ZEVec4(0.0f, 0.0f, 1.0f, 1.0f);
        mViewRect = ZEVec2(ViewWidth(0.0f), ViewHeight(0.0f));
    }
}

void Camera::GetViewProjMatrix(ZEMtx44& out) const {
    ZEVec3 p;
    float r = 0.0f;
    if (mTransform) {
        p = mTransform->mWorld.mPosition;
        r = mTransform->mWorld.mRotation;
    }
    ZEMtx44 t = ZEMtx44::Translate(-p.x, -p.y, -p.z);
    ZEMtx44 rot = ZEMtx44::RotateXYZ(0.0f, 0.0f, -r);
    ZEMtx44 proj = ZEMtx44::OrthoProjGL(ViewWidth(mViewRect.x), ViewHeight(mViewRect.y), 0.01f, 1000.0f);
    // Applied right to left: the world is moved to put the camera at the origin, turned against
    // its rotation, then projected.
    out = proj * (rot * t);
}

void Camera::ScreenToWorld(ZEVec2& q) const {
    Window* window = GetSingleton<Window>();
    const float w = static_cast<float>(window->mClientWidth);
    const float h = static_cast<float>(window->mClientHeight);
    q = q + ZEVec2(w / 2.0f, h / 2.0f);
    const float x0 = mViewport.x * w, y0 = mViewport.y * h;
    const float x1 = mViewport.z * w, y1 = mViewport.w * h;
    if (q.x < x0 || q.x > x1 || q.y < y0 || q.y > y1)
        return;
    // An empty viewport (a minimised window) has no inside to map from.
    if (x1 - x0 == 0.0f || y1 - y0 == 0.0f)
        return;
    // With a 1280 by 720 window and viewport (0.5, 0, 1, 1), an input of (320, 0) has become (960,
    // 360); x0 is 640 and x1 is 1280, so this gives (0.5, 0.5), which ends at the camera's
    // position.
    q = ZEVec2((q.x - x0) / (x1 - x0), (q.y - y0) / (y1 - y0));
    q = q - ZEVec2(0.5f, 0.5f);
    q = ZEVec2(q.x * mViewRect.x, q.y * mViewRect.y);
    if (mTransform) {
        q = ZEMtx33::RotRad(mTransform->mLocal.mRotation) * q;
        q = q + ZEVec2(mTransform->mLocal.mPosition.x, mTransform->mLocal.mPosition.y);
    }
}

void Camera::FromJson(const json& value) {
    bool complete = ReadKey(value, "Clear?", mClear, kOwner);
    complete = ReadVec4(value, "Viewport", mViewport) && complete;
    complete = ReadKey(value, "Viewrect", mViewRect, kOwner) && complete;
    // Optional, so its absence does not count against complete.
    if (value.is_object() && value.contains("Editor Camera"))
        ReadKey(value, "Editor Camera", mEditorCamera, kOwner);
    // With a part missing the camera takes the whole-window defaults rather than a view that
    // cannot be drawn.
    mFromJson = complete;
}

void Camera::ToJson(json& value) {
    value["Clear?"] = mClear;
    value["Viewport"] = json{{"x", mViewport.x}, {"y", mViewport.y}, {"z", mViewport.z}, {"w", mViewport.w}};
    // The qualifier is needed because the member ToJson hides the free function of the same name.
    value["Viewrect"] = ZEL::ToJson(mViewRect);
    value["Editor Camera"] = mEditorCamera;
}

} // namespace ZEL
