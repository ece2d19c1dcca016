#pragma once
// The component on a player's camera object that eases the camera towards its player plus an
// offset every frame; the right stick of the pad of the same number shifts that offset. In its
// first frame it announces the camera to the scene, for the triggers, the out-of-bounds check
// and the parallax layers; an editor controller announces the editor camera and does nothing else.
// Camera triggers change its zoom, offsets and fixed position through CameraTriggerActivated.
#include "Engine/Core/MessageDispatcher.h"
#include "Engine/Logic/LogicComp.h"
#include "Engine/Math/Vector.h"

#include <cstdint>

namespace ZEL {

class Camera;
class CameraTriggerActivated;
class GameObject;
class TransformComp;
class getPlayer;

// Sent once under the Scene, in a player camera's first frame.
class playerCameraCreated : public ZELMessage {
public:
    ZEL_TYPE(playerCameraCreated, ZELMessage)

    int32_t mPlayerIndex = 0;
    // The camera's object; borrowed.
    GameObject* mCamera = nullptr;
};

// Sent once under the Scene, in the editor camera's first frame.
class editorCameraCreated : public ZELMessage {
public:
    ZEL_TYPE(editorCameraCreated, ZELMessage)

    // Borrowed.
    GameObject* mCamera = nullptr;
};

class cameraController : public LogicComp {
public:
    ZEL_TYPE(cameraController, LogicComp)

    // Outside the editor: listens for the players and the triggers under its space and finds its
    // camera and transform. Always: the base offset is the offset read.
    void Start() override;
    // Stops listening, drops what is filed under the controller, leaves the logic system.
    void Shutdown() override;
    // The announcement in the first frame; then, with a target, a camera and a transform, the
    // move towards the player and the stick's look offset for the next frame.
    void Update() override;
    // "editor?" always; "Index" when present; "invSpeed", "ofsetMaxX", "ofsetMaxY", "ofsetX" and
    // "ofsetY" all when "ofsetMaxY" is present. An "invSpeed" of 0 is reported and 10 kept.
    void FromJson(const json& value) override;
    void ToJson(json& value) override;

    // The player of the controller's index becomes the target.
    void OnGetPlayer(getPlayer* message);
    // An active message for the controller's index: the new view size, fixed place and offsets.
    void OnCameraTriggerActivated(CameraTriggerActivated* message);

    bool mEditor = false;
    // The player, and the pad, it follows.
    int32_t mIndex = 0;
    bool mFirstFrame = true;
    // The offset from the player without the stick.
    ZEVec2 mBaseOffset;
    // The object's and the target's, each borrowed.
    TransformComp* mTransform = nullptr;
    TransformComp* mTarget = nullptr;
    Camera* mCamera = nullptr;
    // The offset the last trigger gave.
    ZEVec2 mTriggerOffset;
    // Set by a trigger: the camera stays where the trigger put it.
    bool mFixed = false;
    // How far the player may stray from the offset point before the camera moves.
    float mDeadZoneX = 3.0f;
    float mDeadZoneY = 1.0f;
    // The camera covers 1 / mInverseSpeed of the remaining way each frame.
    float mInverseSpeed = 10.0f;
    // The base offset plus 8 times the right stick, as of the last frame.
    ZEVec2 mOffset = ZEVec2(8.0f, 0.0f);
    // Added where the camera moves to, not where it tests its dead zone.
    ZEVec2 mExtraOffset = ZEVec2(0.0f, 2.5f);

private:
    // The space the handlers were filed under.
    const void* mListenedTo = nullptr;
    bool mSubscribed = false;
};

} // namespace ZEL
