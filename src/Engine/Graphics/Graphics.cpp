#include "Engine/Graphics/Graphics.h"

#include "Engine/Core/Diagnostics.h"
#include "Engine/Core/MessageDispatcher.h"
#include "Engine/Core/Scene.h"
#include "Engine/Core/Space.h"
#include "Engine/Core/UserSettings.h"
#include "Engine/Graphics/FadeMessages.h"
#include "Engine/Resources/ResourceManager.h"
#include "Platform/Boxes.h"
#include "Platform/NativeWindow.h"

#include <GL/glew.h>

#include <algorithm>
#include <cstdio>

namespace ZEL {

Graphics::Graphics() = default;

Graphics::~Graphics() {
    delete mComposeTarget;
    delete mBlurTarget;
    mComposeTarget = nullptr;
    mBlurTarget = nullptr;
}

bool Graphics::CreateContext() {
    if (!Platform::MainWindowExists())
        return false;
    if (!Platform::CreateGLContext(3, 3, true))
        return false;
    glewExperimental = GL_TRUE;
    GLenum error = glewInit();
    // Without a display connection GLEW reports that it found no GLX display although every GL
    // entry point loaded; only a missing core entry point is a real failure.
    if (error != GLEW_OK && !(glGenFramebuffers && glCreateShader)) {
        std::fprintf(stderr, "Error: %s\n", reinterpret_cast<const char*>(glewGetErrorString(error)));
        return false;
    }
    glGetError(); // GLEW's probing can leave an error queued
    if (!glewIsSupported("GL_VERSION_3_3")) {
        Platform::ShowMessageBox("OpenGL 3.3 is not supported! Please download latest GPU drivers!",
                                 "OpenGL 3.3 Not Supported", Platform::BoxButtons::Ok);
        return false;
    }
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glClearDepth(1.0);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LEQUAL);
    glDepthRange(0.0, 1.0);
    ZEL_CHECK_GL();
    return true;
}

bool Graphics::Initialize() {
    mContextReady = CreateContext();
    if (!mContextReady) {
        ZEL_ERROR(true, "OpenGL Failed to initialize");
        return false;
    }
    mVSyncSetting = UserSettings::ReadVSync();
    // Known before the rest of the data tree, so the line program can be fetched at once.
    for (const char* file : {".\\data\\Shaders\\1st\\VertexTransform.vert", ".\\data\\Shaders\\1st\\Line.frag",
                             ".\\data\\Shaders\\2nd\\Line.shader", ".\\data\\Shaders\\1st\\TextureMap.frag",
                             ".\\data\\Shaders\\2nd\\TextureMap.shader", ".\\data\\Shaders\\1st\\VertexColor.frag",
                             ".\\data\\Shaders\\2nd\\VertexColor.shader"})
        GetSingleton<ResourceManager>()->LoadResource(file, false, true);
    delete mComposeTarget;
    mComposeTarget = new RenderTarget();
    delete mBlurTarget;
    mBlurTarget = new RenderTarget();
    return true;
}

void Graphics::UpdateFade(std::vector<Space*>& spaces) {
    if (mFading) {
        float& level = mGeneralModCol.w;
        level = level + (mFadeTarget - level) * 0.1f;
        if (mFadeTarget == 0.0f && level <= 0.00001f) {
            mFading = false;
            endOfFadingOut done(1);
            Dispatcher()->SendMessage(this, &done);
        } else {
            if (mFadeTarget >= 0.1f && level >= 0.09999f) {
                endOfFadingIn progress;
                Dispatcher()->SendMessage(this, &progress);
            }
            if (mFadeTarget >= 1.0f && level >= 0.99999f)
                mFading = false;
        }
    }
    spaces.clear();
    for (Space* space : GetSingleton<Scene>()->mSpaces)
        if (space->mDrawOrder >= 0 && space->mDrawOrder <= 99)
            spaces.push_back(space);
    std::stable_sort(spaces.begin(), spaces.end(),
                     [](const Space* a, const Space* b) { return a->mDrawOrder > b->mDrawOrder; });
}

void Graphics::Render() {
    std::vector<Space*> spaces;
    UpdateFade(spaces);
    if (!mContextReady)
        return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void Graphics::SwitchCameras(bool) {}

void Graphics::RemoveSpace(Space*) {}

void Graphics::ResizeSpaceTargets(Space*, int, int) {}

void Graphics::ResizeRenderTargets(int width, int height) {
    if (mComposeTarget)
        mComposeTarget->Resize(static_cast<unsigned>(width), static_cast<unsigned>(height));
    if (mBlurTarget)
        mBlurTarget->Resize(static_cast<unsigned>(width), static_cast<unsigned>(height));
}

void Graphics::FlushDebugLines() {}

} // namespace ZEL
