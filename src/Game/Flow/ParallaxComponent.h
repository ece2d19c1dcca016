#pragma once
// A background layer's camera that copies a player's camera (or, marked "editor?", the editor
// camera) every frame: the same view size and height, and the horizontal place scaled by its
// speed, so a layer below speed 1 scrolls slower than the level.
#include "Engine/Logic/LogicComp.h"

#include <cstdint>

namespace ZEL {

class Camera;
class GameObject;
class TransformComp;
class editorCameraCreated;
class playerCameraCreated;

class parallaxComponent : public LogicComp {
public:
    ZEL_TYPE(parallaxComponent, LogicComp)

    // Finds the object's transform and camera, and listens under the scene for the camera to copy.
    void Start() override;
    // Stops listening, drops what is filed under the layer, leaves the logic system.
    void Shutdown() override;
    // Once the camera to copy is known: its view size, and its world place with x times the speed.
    void Update() override;
    // "speed" and "editor?" always, "Index" when present.
    void FromJson(const json& value) override;
    void ToJson(json& value) override;

    // The camera whose controller has the layer's index becomes the one copied; a later one
    // replaces it.
    void OnPlayerCameraCreated(playerCameraCreated* message);
    // The editor camera becomes the one copied.
    void OnEditorCameraCreated(editorCameraCreated* message);

    bool mEditor = false;
    // Borrowed, each possibly absent.
    TransformComp* mTransform = nullptr;
    TransformComp* mFollowedTransform = nullptr;
    Camera* mCamera = nullptr;
    Camera* mFollowedCamera = nullptr;
    // The player whose camera is copied.
    int32_t mIndex = 0;
    float mSpeed = 1.0f;

private:
    // The object whose transform and camera are copied from now on.
    void Follow(GameObject* camera);

    bool mSubscribed = false;
};

} // namespace ZEL
