#pragma once
// Off-screen drawing surfaces: a space's framebuffer with two colour textures (the picture and
// the source of the blur passes) and the graphics system's single-texture render targets.
// Without a GL context they hold no GL objects, so spaces can be made and tested without one.

namespace ZEL {

struct FrameBuffer {
    unsigned mFbo = 0;
    unsigned mColor0 = 0;
    unsigned mColor1 = 0;
    unsigned mDepth = 0;

    // Generates the framebuffer, both textures and the depth renderbuffer.
    void Create();
    // Re-specifies every attachment at the size; 0 stands for 1280 (width) or 720 (height).
    void Resize(unsigned width, unsigned height);
    void Destroy();
};

struct RenderTarget {
    unsigned mFbo = 0;
    unsigned mColor = 0;
    unsigned mDepth = 0;

    // Generates the GL names and sizes them to the window.
    RenderTarget();
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    void Resize(unsigned width, unsigned height);
};

// The sizes a surface takes for a requested size: 0 stands for 1280 by 720, each on its own.
unsigned SurfaceWidth(unsigned width);
unsigned SurfaceHeight(unsigned height);

} // namespace ZEL
