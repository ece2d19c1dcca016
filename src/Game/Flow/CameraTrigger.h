#pragma once
// A zone of the level that zooms and shifts a player's camera while that player is inside: on
// entry it fades the camera from its view width and trigger offset to the trigger's width (its
// transform's x scale) and "OfSet", optionally holding the camera at the trigger's place; on exit
// it fades back to the width the cameras were announced with and a zero offset. The fade runs
// per player, one CameraTriggerActivated a frame. Triggers also hear each other's messages, which
// decide whether an entry or an exit fades at all.
#include "Engine/Core/MessageDispatcher.h"
#include "Engine/Logic/LogicComp.h"
#include "Engine/Math/Vector.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace ZEL {

class GameObject;
class TransformComp;
class cameraController;
class collisionEnter;
class collisionExit;
class getPlayer;
class playerCameraCreated;

// Sent under the trigger's space: its camera controllers apply the active ones at once, within
// the send; every trigger of the space hears them all.
class CameraTriggerActivated : public ZELMessage {
public:
    ZEL_TYPE(CameraTriggerActivated, ZELMessage)

    // Clear: only for the other triggers, the cameras leave it alone.
    bool mActive = true;
    // The sending trigger's object; borrowed.
    GameObject* mTrigger = nullptr;
    int32_t mPlayerIndex = 0;
    // Where a fixed camera is held (x, y; z 0).
    ZEVec3 mPosition;
    ZEVec2 mOffset;
    float mWidth = 1.0f;
    float mHeight = 1.0f;
    // Zoom to the height instead of the width.
    bool mByHeight = true;
    bool mFixed = false;
};

class CameraTrigger : public LogicComp {
public:
    ZEL_TYPE(CameraTrigger, LogicComp)

    // Player indices the trigger keeps fades for.
    static constexpr int32_t kPlayers = 2;

    // Listens for the players, its contacts, the cameras and the triggers' messages; finds its
    // transform.
    void Start() override;
    // Stops listening, drops what is filed under the trigger, leaves the logic system.
    void Shutdown() override;
    // One step of every pending player's fade.
    void Update() override;
    // "mFixed", "OfSet.x", "OfSet.y", "FadeVel", each when present. "Editing X axis" is written
    // but never read, so a loaded trigger always zooms by width.
    void FromJson(const json& value) override;
    void ToJson(json& value) override;

    void OnCollisionEnter(collisionEnter* message);
    void OnCollisionExit(collisionExit* message);
    void OnGetPlayer(getPlayer* message);
    void OnPlayerCameraCreated(playerCameraCreated* message);
    void OnCameraTriggerActivated(CameraTriggerActivated* message);

    // Sends the fields under the trigger's space, with the trigger's object as the sender.
    void Send(int32_t player, const ZEVec3& position, float width, float height, bool byHeight, bool fixed,
              const ZEVec2& offset, bool active);
    // The signs of the way from the camera's width and trigger offset to the given ones.
    void ComputeDirections(int32_t player, float zoom, const ZEVec2& offset);
    // The offset's speed that makes it arrive with the zoom.
    void ComputeFadeSpeed(int32_t player);
    // Whether the camera's width and trigger offset have reached the fade's target.
    bool Reached(int32_t player);
    // One frame of the player's fade; the fade's last step snaps the camera onto its target and
    // takes the player off the pending list.
    void Step(int32_t player);

    // The trigger's own; borrowed.
    TransformComp* mTransform = nullptr;
    // The player cameras' width when they were announced, and the offset faded back to.
    float mDefaultZoom = 0.0f;
    ZEVec2 mDefaultOffset;
    // The fade's messages hold the camera at the trigger's place.
    bool mFixed = true;
    ZEVec2 mOffset;
    bool mEditingXAxis = true;
    // View-width units per second.
    float mFadeVelocity = 6.0f;
    // Offset units per second of each player's current fade.
    float mFadeSpeed[kPlayers] = {6.0f, 6.0f};
    // The player's fade goes back to what another trigger's saved message gave.
    bool mReturning[kPlayers] = {false, false};
    // Players whose fade runs; one may stand in it more than once.
    std::vector<int32_t> mPending;
    // An exit has been handled since the last entry of any player.
    bool mExitGuard = false;

    // Per-player records; a missing entry reads as its value's default.
    std::unordered_map<int32_t, bool> mInside;
    std::unordered_map<int32_t, bool> mEntered;
    std::unordered_map<int32_t, bool> mOtherActive;
    std::unordered_map<int32_t, std::unordered_map<GameObject*, bool>> mOtherTriggers;
    std::unordered_map<int32_t, bool> mSavedReturn;
    std::unordered_map<int32_t, CameraTriggerActivated> mSavedMessage;
    // Borrowed.
    std::unordered_map<int32_t, cameraController*> mControllers;
    std::unordered_map<int32_t, int32_t> mZoomDirection;
    std::unordered_map<int32_t, ZEVec2> mOffsetDirection;
    std::unordered_map<int32_t, float> mTargetZoom;
    std::unordered_map<int32_t, ZEVec2> mTargetOffset;

private:
    // The player's controller when its index is one the trigger serves and its camera was
    // announced with a Camera; null otherwise, and the player is then left alone.
    cameraController* Served(int32_t player);
    // The view width of the player's camera and the trigger offset its controller holds.
    float CameraWidth(int32_t player);
    ZEVec2 CameraOffset(int32_t player);
    // The Player's index of the other object of a contact; false when it has none.
    static bool PlayerIndexOf(const GameObject* object, int32_t& index);

    // What the handlers were filed under.
    const void* mSpaceKey = nullptr;
    const void* mObjectKey = nullptr;
    const void* mSceneKey = nullptr;
    bool mSubscribed = false;
};

} // namespace ZEL
