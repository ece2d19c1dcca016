#pragma once
// One layer of a scene ("Main", "PauseMenu", "HUD"...): a game object whose children are the
// layer's top-level objects, with its own draw order, pause flag and framebuffer.
#include "Engine/Core/GameObject.h"

#include <cstdint>
#include <list>
#include <vector>

namespace ZEL {

class TransformComp;
struct FrameBuffer;

// How spaces get their framebuffers and give them back. The graphics system installs the pair
// when it is made; a space made before that has none until it is first drawn.
struct SpaceFrameBuffers {
    // A framebuffer sized to the window's client size (width, height).
    FrameBuffer* (*make)(int width, int height) = nullptr;
    void (*free)(FrameBuffer* frameBuffer) = nullptr;
};
void InstallSpaceFrameBuffers(const SpaceFrameBuffers& frameBuffers);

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
    // Updates every root transform, in list order, each with its subtree: a transform pass.
    void UpdateRootTransforms();

    // Shuts every queued object down again and deletes it; objects queued meanwhile wait.
    void FlushDestroyed();
    // Shuts the object down at once, takes it off its parent (a game object or another space),
    // marks it destroyed and deletes it at this space's next flush; repeated calls do nothing.
    void DestroyObject(GameObject* object);

    int32_t mDrawOrder = 0;
    // Owned; made and freed through the installed SpaceFrameBuffers.
    FrameBuffer* mFrameBuffer = nullptr;
    bool mPaused = false;
    std::vector<GameObject*> mPendingDestroy;
    std::list<TransformComp*> mRootTransforms;
};

// Whether the frame loop's logic and physics passes step the component: it is enabled and the
// space of its object is not paused.
bool Steppable(const IComp* comp);

} // namespace ZEL
