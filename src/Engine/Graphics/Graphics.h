#pragma once
// The rendering system: the OpenGL context of the game window, the per-space tables, the render
// targets, the debug-line batch, the screen fade and the VSync flags.
#include "Engine/Core/Base.h"
#include "Engine/Graphics/FrameBuffer.h"
#include "Engine/Math/Vector.h"

#include <vector>

namespace ZEL {

class Space;

class Graphics : public IBase {
public:
    ZEL_TYPE(Graphics, IBase)
    Graphics();
    ~Graphics() override;

    // Makes the context, reads the VSync setting and builds the render targets. False when no
    // OpenGL 3.3 context could be made (after its error box), so start-up stops instead of
    // calling GL without a context.
    virtual bool Initialize();
    bool CreateContext();
    // Draws every space of the scene through its cameras into the window.
    void Render();
    // Switches on the first two cameras of every space and off its last (the editor camera).
    void SwitchCameras(bool editorMode);
    // One step of the screen fade, then the spaces to draw, highest draw order first.
    void UpdateFade(std::vector<Space*>& spaces);
    // Forgets every table entry of a space that is being deleted.
    void RemoveSpace(Space* space);
    // Resizes what the graphics system keeps per space (the tile map's mask) to the window.
    void ResizeSpaceTargets(Space* space, int width, int height);
    // Resizes the compose and blur targets when they exist.
    void ResizeRenderTargets(int width, int height);
    // Empties the debug-line batch.
    void FlushDebugLines();

    bool HasContext() const { return mContextReady; }

    RenderTarget* mComposeTarget = nullptr;
    RenderTarget* mBlurTarget = nullptr;
    bool mPaused = false;
    ZEVec4 mGeneralModCol = ZEVec4(1.0f, 1.0f, 1.0f, 1.0f);
    float mFadeTarget = 0.0f;
    bool mFading = false;
    bool mVSync = true;
    bool mVSyncSetting = true;

private:
    bool mContextReady = false;
};

} // namespace ZEL
