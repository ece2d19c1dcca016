#pragma once
// A menu button: registered with the button manager under a running id while it is in the logic
// system, bound at Start to the menu action its "type" names, selected by the pointer over its
// object's box (a press and a release over it run the action), and moving the selection to its
// "up", "down", "left" or "right" neighbour when the manager asks. Its selected look shows the
// atlas region "Fase2", its unselected look "Fase1"; the subclasses change only the looks.
#include "Engine/Logic/LogicComp.h"
#include "Game/UI/ButtonManager.h"

#include <cstdint>

namespace ZEL {

class Camera;
class GameObject;
class Renderable;
class TextRenderable;
class TransformComp;

class GenericButtonComp : public LogicComp {
public:
    ZEL_TYPE(GenericButtonComp, LogicComp)

    // Joins the logic system, then the button registry under a fresh id.
    void AddToSystem() override;
    void RemoveFromSystem() override;
    // Finds the space's first camera, the transform and the look, and binds the action.
    void Start() override;
    // The mouse test.
    void Update() override;
    // "type" (0 when missing), then "up", "down", "left", "right" (-1 when missing).
    void FromJson(const json& value) override;
    void ToJson(json& value) override;

    virtual void OnSelect();
    virtual void OnDeselect();
    virtual void SelectUp();
    virtual void SelectDown();
    virtual void SelectLeft();
    virtual void SelectRight();

    int32_t mId = 0;
    MenuAction mAction = nullptr;
    int32_t mUp = -1;
    int32_t mDown = -1;
    int32_t mRight = -1;
    int32_t mLeft = -1;
    int32_t mType = 0;
    // Borrowed from the object and its space.
    TransformComp* mTransform = nullptr;
    Camera* mCamera = nullptr;
    Renderable* mRenderable = nullptr;
    // The left button went down over the button.
    bool mPressLatch = false;
    // The pointer was over the button at the last test.
    bool mHoverLatch = false;

protected:
    // Moves the selection to the neighbour under the id, when it is an enabled button.
    void NeighbourMove(int32_t id);
};

// The text of the object's first child; null when there is none.
TextRenderable* FirstChildText(const GameObject* object);

} // namespace ZEL
