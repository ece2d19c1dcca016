/*
 * Makes, sizes and frees the off-screen surfaces the engine draws into, each a framebuffer with
 * colour storage and a depth renderbuffer. A resize keeps the framebuffer and texture names and
 * gives them new storage, at a size first passed through SurfaceWidth and SurfaceHeight. GLReady
 * guards this work, so without a context the names stay 0 and later calls return early. A Resize
 * that does its work leaves framebuffer 0 bound, so a caller in the middle of a pass has to bind
 * its own target again.
 */
#include "Engine/Graphics/FrameBuffer.h"

#include "Engine/Core/Diagnostics.h"
#include "Engine/Core/Singleton.h"
#include "Engine/Core/Window.h"
#include "Engine/Graphics/Texture.h"
#include "Platform/NativeWindow.h"

#include <GL/glew.h>

#include <algorithm>

namespace ZEL {
namespace {

// A context alone is not enough: glGenFramebuffers is a pointer that GLEW fills in, so it stays
// null between making the context and glewInit, and calling through it then would crash.
bool GLReady() {
    return Platform::HasGLContext() && glGenFramebuffers != nullptr;
}

// Both attach to the framebuffer bound at the call; what they bind stays bound.
void AttachColorTexture(GLenum attachment, unsigned texture, unsigned width, unsigned height) {
    glBindTexture(GL_TEXTURE_2D, texture);
    // The null pixel pointer allocates storage without filling it, so the texels are undefined
    // until something clears or draws them.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, static_cast<GLsizei>(width), static_cast<GLsizei>(height), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, nullptr);
    // GL's default minifying filter expects mipmaps. This texture has level 0 alone, so it would
    // be incomplete and could not be sampled without this setting.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glFramebufferTexture2D(GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D, texture, 0);
}

void AttachDepthBuffer(unsigned renderbuffer, unsigned width, unsigned height) {
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, static_cast<GLsizei>(width),
                          static_cast<GLsizei>(height));
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, renderbuffer);
}

// What can be drawn at all (Window::DrawableLimit) and what the GL context holds: a window
// resized past them would otherwise ask the driver for gigabytes of pictures, or more than it has.
void SurfaceLimit(unsigned& width, unsigned& height) {
    int w = 0, h = 0;
    Window::DrawableLimit(w, h);
    if (GLReady()) {
        GLint texture = 0, renderbuffer = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &texture);
        glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
        // Both limits apply because colour and depth share one size. If 20000 is drawable,
        // textures reach 16384 and renderbuffers 8192, each side ends at 8192. A query that left 0
        // behind is skipped instead of shrinking the surface to nothing.
        for (GLint most : {texture, renderbuffer}) {
            if (most > 0) {
                w = std::min(w, static_cast<int>(most));
                h = std::min(h, static_cast<int>(most));
            }
        }
    }
    // At least 1, so the conversion to unsigned can't wrap a negative limit into a huge one and no
    // surface ends up with an empty side.
    width = static_cast<unsigned>(std::max(w, 1));
    height = static_cast<unsigned>(std::max(h, 1));
}

} // namespace

unsigned SurfaceWidth(unsigned width) {
    unsigned most = 0, ignored = 0;
    SurfaceLimit(most, ignored);
    // The default is put in before the cap, so it is limited too: with a limit of 1024, a request
    // of 0 gives 1024, not 1280.
    return std::min(width == 0 ? 1280u : width, most);
}

unsigned SurfaceHeight(unsigned height) {
    unsigned ignored = 0, most = 0;
    SurfaceLimit(ignored, most);
    return std::min(height == 0 ? 720u : height, most);
}

void FrameBuffer::Create() {
    // A second call returns here while the names exist; generating again would overwrite them and
    // leak the old GL objects.
    if (!GLReady() || mFbo != 0)
        return;
    mGeneration = ++sGenerations;
    glGenFramebuffers(1, &mFbo);
    glGenTextures(1, &mColor0);
    glGenTextures(1, &mColor1);
    glGenRenderbuffers(1, &mDepth);
}

// Call this whenever the contents can no longer be relied on. The new generation tells a holder of
// the old number that the pictures changed, and the box from 0 to 1 << 30 covers any real surface
// size.
void FrameBuffer::MarkAllDrawn() {
    mGeneration = ++sGenerations;
    mDrawn[0] = 0;
    mDrawn[1] = 0;
    mDrawn[2] = 1 << 30;
    mDrawn[3] = 1 << 30;
}

void FrameBuffer::Resize(unsigned width, unsigned height) {
    if (!GLReady() || mFbo == 0)
        return;
    // Specifying storage again discards the old pixels even when the size stays the same, so
    // everything counts as drawn.
    MarkAllDrawn();
    width = SurfaceWidth(width);
    height = SurfaceHeight(height);
    glBindFramebuffer(GL_FRAMEBUFFER, mFbo);
    AttachColorTexture(GL_COLOR_ATTACHMENT0, mColor0, width, height);
    AttachDepthBuffer(mDepth, width, height);
    AttachColorTexture(GL_COLOR_ATTACHMENT1, mColor1, width, height);
    const GLenum buffers[] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1};
    // The draw buffer list belongs to the bound framebuffer and starts with attachment 0 alone. It
    // has to be set before the unbinding below, or shader output for the second texture would go
    // nowhere.
    glDrawBuffers(2, buffers);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    // The sizes kept are the limited ones, which can differ from those asked for.
    mWidth = width;
    mHeight = height;
}

// The result is never null. Without a ready context it is a plain object with names and sizes of
// 0, and it still has to go back through FreeSpaceFrameBuffer.
FrameBuffer* MakeSpaceFrameBuffer(int width, int height) {
    auto* frameBuffer = new FrameBuffer();
    frameBuffer->Create();
    frameBuffer->Resize(static_cast<unsigned>(width), static_cast<unsigned>(height));
    return frameBuffer;
}

void FreeSpaceFrameBuffer(FrameBuffer* frameBuffer) {
    if (!frameBuffer)
        return;
    // FrameBuffer has no destructor that frees GL objects, so a bare delete would leak them.
    frameBuffer->Destroy();
    delete frameBuffer;
}

void FrameBuffer::Destroy() {
    if (!GLReady() || mFbo == 0)
        return;
    glDeleteFramebuffers(1, &mFbo);
    glDeleteTextures(1, &mColor0);
    glDeleteTextures(1, &mColor1);
    glDeleteRenderbuffers(1, &mDepth);
    // Zeroed names make a second Destroy do nothing and let Create start afresh.
    mFbo = mColor0 = mColor1 = mDepth = 0;
    mWidth = mHeight = 0;
}

RenderTarget::RenderTarget() {
    if (!GLReady())
        return;
    glGenFramebuffers(1, &mFbo);
    glGenTextures(1, &mColor);
    glGenRenderbuffers(1, &mDepth);
    // Reached with a ready context alone, so a target made without one doesn't ask for the window.
    Window* window = GetSingleton<Window>();
    Resize(static_cast<unsigned>(window->mClientWidth), static_cast<unsigned>(window->mClientHeight));
}

RenderTarget::~RenderTarget() {
    if (!GLReady() || mFbo == 0)
        return;
    glDeleteFramebuffers(1, &mFbo);
    glDeleteTextures(1, &mColor);
    glDeleteRenderbuffers(1, &mDepth);
}

void RenderTarget::Resize(unsigned width, unsigned height) {
    if (!GLReady() || mFbo == 0)
        return;
    width = SurfaceWidth(width);
    height = SurfaceHeight(height);
    glBindFramebuffer(GL_FRAMEBUFFER, mFbo);
    AttachColorTexture(GL_COLOR_ATTACHMENT0, mColor, width, height);
    AttachDepthBuffer(mDepth, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    mWidth = width;
    mHeight = height;
}

RenderTexture::RenderTexture() {
    if (!GLReady())
        return;
    glGenFramebuffers(1, &mFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, mFbo);
    ZEL_CHECK_GL();
    // Its GL name comes with it: clamped edges, nearest filtering.
    mTexture = new Texture();
    mTexture->mDrawnInto = true;
    ZEL_CHECK_GL();
    Window* window = GetSingleton<Window>();
    Resize(static_cast<unsigned>(window->mClientWidth), static_cast<unsigned>(window->mClientHeight));
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

RenderTexture::~RenderTexture() {
    // Asked once, because the Texture object has to be deleted with or without a context while the
    // GL calls need one.
    const bool gl = GLReady();
    if (gl) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (mDepth)
            glDeleteRenderbuffers(1, &mDepth);
    }
    // The texture deletes its own GL name.
    delete mTexture;
    if (gl && mFbo)
        glDeleteFramebuffers(1, &mFbo);
}

void RenderTexture::Resize(unsigned width, unsigned height) {
    if (!GLReady() || mFbo == 0 || !mTexture)
        return;
    width = SurfaceWidth(width);
    height = SurfaceHeight(height);
    glBindFramebuffer(GL_FRAMEBUFFER, mFbo);
    ZEL_CHECK_GL();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, mTexture->mGLTexture);
    // No filters are set here, as the texture keeps those it was made with.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, static_cast<GLsizei>(width), static_cast<GLsizei>(height), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, nullptr);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, mTexture->mGLTexture, 0);
    ZEL_CHECK_GL();
    // The name is 0 on the first call, from the constructor. Later calls free the old renderbuffer
    // before its name is overwritten.
    if (mDepth)
        glDeleteRenderbuffers(1, &mDepth);
    glGenRenderbuffers(1, &mDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, mDepth);
    // The unsized format leaves the depth precision to the driver, unlike the 16 bits
    // AttachDepthBuffer asks for.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT, static_cast<GLsizei>(width),
                          static_cast<GLsizei>(height));
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, mDepth);
    ZEL_CHECK_GL();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    ZEL_CHECK_GL();
}

} // namespace ZEL
