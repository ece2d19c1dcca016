#pragma once
// One layer of a scene ("Main", "PauseMenu", "HUD"...): a game object whose children are the
// layer's top-level objects, with its own draw order, pause flag and framebuffer.
#include "Engine/Core/GameObject.h"
#include "Engine/Graphics/FrameBuffer.h"

#include <list>
#include <vector>

namespace ZEL {

class TransformComp;

class Space : public GameObject {
public:
    ZEL_TYPE(Space, GameObject)
    Space();
    ~Space() override;

    void ReadJson(const json& value) override;
    void WriteJson(json& value) override;
    void Start() override;
    void Shutdown() override;
    // Deletes what was destroyed during the previous frame, then updates the root transforms.
    virtual void Update();

    void FlushDestroyed();
    // Shuts the object down at once and deletes it at the next flush; repeated calls do nothing.
    void DestroyObject(GameObject* object);

    int mDrawOrder = 0;
    FrameBuffer mFrameBuffer;
    bool mPaused = false;
    std::vector<GameObject*> mPendingDestroy;
    std::list<TransformComp*> mRootTransforms;
};

} // namespace ZEL
