#pragma once
// Off-screen drawing surfaces: a space's framebuffer with two colour textures (the picture and
// the source of the blur passes), the graphics system's single-texture render targets, and the
// render texture whose colour is a Texture object (the tile map's mask).
// Without a GL context they hold no GL objects, so spaces can be made and tested without one.
#include "Engine/Core/Base.h"

namespace ZEL {

class Texture;

struct FrameBuffer {
    unsigned mFbo = 0;
    unsigned mColor0 = 0;
    unsigned mColor1 = 0;
    unsigned mDepth = 0;
    // The size the attachments were last given, 0 before the first resize.
    unsigned mWidth = 0;
    unsigned mHeight = 0;
    // The part of the pictures and depth that may differ from their clear, in pixels: x0, y0, x1,
    // y1, the far edges outside. All of them until the graphics system first clears them, as
    // new attachments hold anything.
    int mDrawn[4] = {0, 0, 1 << 30, 1 << 30};
    // Taken anew, from a count over every framebuffer, whenever what the pictures hold is no
    // longer what the last drawing left there.
    uint64_t mGeneration = 0;
    static inline uint64_t sGenerations = 0;

    // Generates the framebuffer, both textures and the depth renderbuffer.
    void Create();
    // Re-specifies every attachment at the size; 0 stands for 1280 (width) or 720 (height).
    void Resize(unsigned width, unsigned height);
    void Destroy();
    // The pictures and depth count as drawn all over, until the next clear.
    void MarkAllDrawn();
};

struct RenderTarget {
    unsigned mFbo = 0;
    unsigned mColor = 0;
    unsigned mDepth = 0;
    unsigned mWidth = 0;
    unsigned mHeight = 0;

    // Generates the GL names and sizes them to the window.
    RenderTarget();
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    void Resize(unsigned width, unsigned height);
};

class RenderTexture : public IBase {
public:
    ZEL_TYPE(RenderTexture, IBase)
    // A framebuffer with a new colour Texture (clamped, nearest) at the window's size.
    RenderTexture();
    ~RenderTexture() override;
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    // Re-specifies the texture and replaces the depth renderbuffer; 0 stands for 1280 or 720.
    void Resize(unsigned width, unsigned height);

    unsigned mFbo = 0;
    unsigned mDepth = 0;
    // Owned.
    Texture* mTexture = nullptr;
};

// A space's framebuffer, made and sized to (width, height), and its release: what the graphics
// system installs as the spaces' SpaceFrameBuffers.
FrameBuffer* MakeSpaceFrameBuffer(int width, int height);
void FreeSpaceFrameBuffer(FrameBuffer* frameBuffer);

// The sizes a surface takes for a requested size: 0 stands for 1280 by 720, each on its own, and
// no side exceeds what can be drawn (Window::DrawableLimit) or what the GL context holds.
unsigned SurfaceWidth(unsigned width);
unsigned SurfaceHeight(unsigned height);

} // namespace ZEL
