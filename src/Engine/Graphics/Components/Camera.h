#pragma once
// The component through which a space is seen: the part of the window it draws into, whether
// that part is cleared first, and an orthographic view of a rectangle of the world around its
// object's transform.
#include "Engine/Core/Component.h"
#include "Engine/Math/Matrix44.h"
#include "Engine/Math/Vector.h"

namespace ZEL {

class TransformComp;

class Camera : public IComp {
public:
    ZEL_TYPE(Camera, IComp)

    // Appended to its space's camera list in the graphics system.
    void AddToSystem() override;
    void RemoveFromSystem() override;
    // Registers the camera and finds the transform; a camera not read from JSON shows the whole
    // window at one world unit a pixel.
    void Initialize() override;
    void FromJson(const json& value) override;
    void ToJson(json& value) override;

    // The view-projection of the view rectangle around the transform's world position and rotation.
    void GetViewProjMatrix(ZEMtx44& out) const;
    // A window point (relative to the window centre, y up) to the world point under it; a point
    // outside the viewport keeps only the shift to the window's bottom-left corner.
    void ScreenToWorld(ZEVec2& point) const;

    ZEVec2 mViewRect;
    // Fractions of the window: left, bottom, right, top.
    ZEVec4 mViewport = ZEVec4(0.0f, 0.0f, 0.0f, 1.0f);
    bool mClear = false;
    ZEVec4 mClearColor = ZEVec4(0.0f, 0.0f, 0.0f, 1.0f);
    bool mEditorCamera = false;
    TransformComp* mTransform = nullptr;
    bool mFromJson = false;
};

} // namespace ZEL
