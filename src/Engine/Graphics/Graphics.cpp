/*
 * Sets up OpenGL for the game window and keeps the per-space lists of cameras, renderables and
 * texts. The constructor installs the framebuffer hooks, and Initialize makes the context before
 * the debug-line mesh and the two render targets that need it. Renderables and texts are inserted
 * at their sorted place, by the depth they have at that moment. The lists borrow their pointers,
 * so an object has to be removed before it is deleted. UpdateFade moves the fade on by one step
 * and then gathers the spaces to draw.
 */
#include "Engine/Graphics/Graphics.h"

#include "Engine/Animation/SkeletonRenderable.h"
#include "Engine/Core/Diagnostics.h"
#include "Engine/Core/Factory.h"
#include "Engine/Core/MessageDispatcher.h"
#include "Engine/Core/SceneSpaces.h"
#include "Engine/Core/Space.h"
#include "Engine/Core/UserSettings.h"
#include "Engine/Graphics/Components/Camera.h"
#include "Engine/Graphics/Components/ParticleEmitter.h"
#include "Engine/Graphics/Components/Renderable.h"
#include "Engine/Graphics/Components/TextRenderable.h"
#include "Engine/Graphics/Components/TileMap.h"
#include "Engine/Graphics/FadeMessages.h"
#include "Engine/Graphics/Model.h"
#include "Engine/Graphics/Shader.h"
#include "Engine/Resources/ResourceManager.h"
#include "Platform/Boxes.h"
#include "Platform/NativeWindow.h"

#include <GL/glew.h>

#include <algorithm>
#include <cstdio>

namespace ZEL {

Model* gDebugLines = nullptr;
int gDebugLineCount = 0;
// Borrowed from the loaded "Line.shader" resource, which is why the destructor clears it without
// deleting it.
ShaderProgram* gLineProgram = nullptr;

namespace {

// Compares pointers without following them and keeps the order of the remaining entries, which the
// camera lists depend on.
template <class T>
void EraseAll(std::vector<T*>& list, const T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

// Stops at the first match and leaves the list alone when there is none, so removing something
// that was not listed does no harm.
template <class T>
void EraseFirst(std::vector<T*>& list, const T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end())
        list.erase(it);
}

} // namespace

Graphics::Graphics() {
    // Every space made from now on gets its framebuffer at once, sized to the window.
    InstallSpaceFrameBuffers({&MakeSpaceFrameBuffer, &FreeSpaceFrameBuffer});
}

Graphics::~Graphics() {
    delete mComposeTarget;
    delete mBlurTarget;
    mComposeTarget = nullptr;
    mBlurTarget = nullptr;
    mCurrentCamera = nullptr;
    mCameras.clear();
    mTileMaps.clear();
    mBackgroundRenderables.clear();
    mRenderables.clear();
    mTextRenderables.clear();
    mAlphaRenderables.clear();
    mBlurList.clear();
    // The sampler is made on first use, so its name may still be 0; deleting it needs a context.
    if (mWholePictureSampler && Platform::HasGLContext())
        glDeleteSamplers(1, &mWholePictureSampler);
    mCellModel.reset();
    delete gDebugLines;
    gDebugLines = nullptr;
    gDebugLineCount = 0;
    gLineProgram = nullptr;
    // The context belongs to the platform layer's window, which outlives the systems: other
    // singletons still delete their GL objects after this one is gone.
}

// Each step relies on the one before: a window, then a context on it, then the entry points GLEW
// loads from that context. The first failure returns false, and Initialize stops there.
bool Graphics::CreateContext() {
    if (!Platform::MainWindowExists())
        return false;
    if (!Platform::CreateGLContext(3, 3, true))
        return false;
    // Has to be set before glewInit. It makes GLEW load every entry point it can find instead of
    // trusting the extension string, which core profiles no longer offer in the old form.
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
    // With the scissor test on, glClear is cut to the scissor box as well, so a pass that means to
    // clear a whole target has to set the box to that target first.
    glEnable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glClearDepth(1.0);
    glDepthMask(GL_TRUE);
    // Less-or-equal lets a later drawing at the same depth cover an earlier one, so the order
    // within a table decides between equal z values.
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

    // The checks for null here and below keep a repeated call from making a second mesh or
    // fetching the program again.
    if (!gDebugLines) {
        gDebugLines = new Model();
        gDebugLines->mPrimitive = Model::Lines;
        gDebugLines->mPolygonMode = Model::Filled;
        // The full 4096 vertices are allocated and uploaded up front, while the count of 0 says
        // that none of them is queued yet.
        gDebugLines->mVertices.assign(kDebugLineVertices, Vertex());
        gDebugLines->Upload();
        gDebugLineCount = 0;
    }
    if (!gLineProgram) {
        if (TResource<ShaderProgram>* line = GetResource<ShaderProgram>("Line.shader"))
            gLineProgram = line->mData;
    }

    Factory* factory = GetSingleton<Factory>();
    factory->Register<Renderable>();
    factory->Register<Camera>();
    factory->Register<SkeletonRenderable>();
    factory->Register<ParticleEmitter>();
    factory->Register<TextRenderable>();
    factory->Register<TileMap>();

    // Deleting first makes a repeated call replace the targets instead of leaking them. They come
    // after the context because a RenderTarget built without one gets no GL objects.
    delete mComposeTarget;
    mComposeTarget = new RenderTarget();
    delete mBlurTarget;
    mBlurTarget = new RenderTarget();
    return true;
}

void Graphics::UpdateFade(std::vector<Space*>& spaces) {
    if (mFading) {
        float& level = mGeneralModCol.w;
        // Each call covers a tenth of the remaining way, so the fade slows towards its end. From 1
        // to 0 the level runs 1, 0.9, 0.81 and so on, and falls under 0.00001 after about 110
        // calls.
        level = level + (mFadeTarget - level) * 0.1f;
        if (mFadeTarget == 0.0f && level <= 0.00001f) {
            // Cleared before the message goes out, so a handler that starts a new fade doesn't
            // have its flag overwritten afterwards.
            mFading = false;
            endOfFadingOut done(1);
            Dispatcher()->SendMessage(this, &done);
        } else {
            // Tested on each step, so the message repeats. Fading from 0 to 1, the first step
            // already gives 0.1 and sends it, and it is sent again until the level reaches 0.99999
            // and the fade ends.
            if (mFadeTarget >= 0.1f && level >= 0.09999f) {
                endOfFadingIn progress;
                Dispatcher()->SendMessage(this, &progress);
            }
            if (mFadeTarget >= 1.0f && level >= 0.99999f)
                mFading = false;
        }
    }
    // The handlers above may have replaced the scene's spaces; the list is taken after them.
    spaces.clear();
    // Spaces with a draw order outside 0 to 99 stay in the scene but are left out of the drawing.
    for (Space* space : GetSceneSpaces()->mSpaces)
        if (space->mDrawOrder >= 0 && space->mDrawOrder <= 99)
            spaces.push_back(space);
    // A stable sort keeps spaces of equal order as the scene lists them, so they don't swap from
    // frame to frame. Orders 5, 9, 5 become 9, 5, 5 with the two fives in their old sequence.
    std::stable_sort(spaces.begin(), spaces.end(),
                     [](const Space* a, const Space* b) { return a->mDrawOrder > b->mDrawOrder; });
}

void Graphics::SwitchCameras(bool editorMode) {
    for (Space* space : GetSceneSpaces()->mSpaces) {
        std::vector<Camera*>& cameras = mCameras[space];
        if (cameras.empty())
            continue;
        cameras.front()->SetEnabled(!editorMode);
        if (cameras.size() > 1)
            cameras[1]->SetEnabled(!editorMode);
        // Set last on purpose: in a list of one or two cameras the last is also the first or
        // second, and this call then wins. With two cameras outside the editor mode, the first
        // ends on and the second off.
        cameras.back()->SetEnabled(editorMode);
    }
}

void Graphics::AddCamera(Space* space, Camera* camera) {
    if (!space || !camera)
        return;
    std::vector<Camera*>& cameras = mCameras[space];
    // Adding a listed camera again moves it to the end instead of listing it twice. Position
    // matters, as SwitchCameras treats the last entry as the editor camera.
    EraseAll(cameras, camera);
    cameras.push_back(camera);
}

void Graphics::RemoveCamera(Camera* camera) {
    // A camera whose object moved to another space since it registered must not stay listed.
    for (auto& [space, cameras] : mCameras)
        EraseAll(cameras, camera);
    // The current camera is a borrowed pointer too and would dangle once the camera is deleted.
    if (mCurrentCamera == camera)
        mCurrentCamera = nullptr;
}

void Graphics::AddRenderable(Space* space, Renderable* renderable) {
    if (!space || !renderable)
        return;
    // RemoveRenderable picks its table by the same flag, so a renderable has to be removed before
    // mAlphaRender changes and added again afterwards. The same goes for its depth, since nothing
    // here moves an entry already in place.
    auto& table = renderable->mAlphaRender ? mAlphaRenderables[space] : mRenderables[space];
    const float z = renderable->SortDepth();
    // After every entry of equal z: the one added later is drawn later.
    auto at = std::upper_bound(table.begin(), table.end(), z,
                               [](float value, const Renderable* entry) { return value < entry->SortDepth(); });
    table.insert(at, renderable);
    // The mark keeps a renderable from entering the blur list twice, which matters because removal
    // erases a single entry. Those in the alpha table don't enter it here.
    if (!renderable->mAlphaRender && renderable->mBlurEdge && !renderable->mBlurListed) {
        renderable->mBlurListed = true;
        mBlurList.push_back(renderable);
    }
}

void Graphics::RemoveRenderable(Space* space, Renderable* renderable) {
    if (!renderable)
        return;
    // The blur list holds renderables of every space and is walked every frame: a marked
    // renderable leaves it whatever table it is found in, or it would be drawn after its deletion.
    if (renderable->mBlurListed) {
        EraseFirst(mBlurList, renderable);
        renderable->mBlurListed = false;
    }
    if (!space)
        return;
    auto& tables = renderable->mAlphaRender ? mAlphaRenderables : mRenderables;
    // Looked up with find, as indexing would create an empty table for a space that has none.
    auto found = tables.find(space);
    if (found != tables.end())
        EraseFirst(found->second, renderable);
}

void Graphics::AddBackgroundRenderable(Space* space, Renderable* renderable) {
    if (!space || !renderable)
        return;
    auto& table = mBackgroundRenderables[space];
    const float z = renderable->SortDepth();
    // Before every entry of equal z; each entry compared lowers the background plane to its z.
    auto at = std::lower_bound(table.begin(), table.end(), z, [this](const Renderable* entry, float value) {
        const float ez = entry->SortDepth();
        // The new renderable's own z plays no part. In an empty table nothing is compared and
        // mZPlace stays as it is; adding beside a single entry at -8 takes it from -7 to -8.
        if (ez < mZPlace)
            mZPlace = ez;
        return value > ez;
    });
    table.insert(at, renderable);
}

void Graphics::RemoveBackgroundRenderable(Space* space, Renderable* renderable) {
    auto found = mBackgroundRenderables.find(space);
    if (found != mBackgroundRenderables.end())
        EraseFirst(found->second, renderable);
}

void Graphics::AddTextRenderable(Space* space, TextRenderable* text) {
    if (!space || !text)
        return;
    auto& table = mTextRenderables[space];
    const float z = text->SortDepth();
    // Goes before entries of equal z, the reverse of AddRenderable: of two texts at the same
    // depth, the one added later stands earlier in the table.
    auto at = std::lower_bound(table.begin(), table.end(), z,
                               [](const TextRenderable* entry, float value) { return value > entry->SortDepth(); });
    table.insert(at, text);
}

void Graphics::RemoveTextRenderable(Space* space, TextRenderable* text) {
    auto found = mTextRenderables.find(space);
    if (found != mTextRenderables.end())
        EraseFirst(found->second, text);
}

// Drops the lists without deleting what they point to. The blur list is not kept by space, so its
// entries leave through RemoveRenderable.
void Graphics::RemoveSpace(Space* space) {
    mCameras.erase(space);
    mTileMaps.erase(space);
    mBackgroundRenderables.erase(space);
    mRenderables.erase(space);
    mTextRenderables.erase(space);
    mAlphaRenderables.erase(space);
}

TileMap* Graphics::GetTileMap(Space* space) const {
    if (!space)
        return nullptr;
    auto found = mTileMaps.find(space);
    return found == mTileMaps.end() ? nullptr : found->second;
}

void Graphics::ResizeSpaceTargets(Space* space, int width, int height) {
    TileMap* map = GetTileMap(space);
    // A negative size becomes 0, which Resize takes as its default: a width of -5 gives 1280.
    // Converted directly, it would wrap to a huge unsigned number and end at the surface limit.
    if (map && map->mMask)
        map->mMask->Resize(static_cast<unsigned>(std::max(width, 0)), static_cast<unsigned>(std::max(height, 0)));
}

// Either target may still be null before Initialize has run, so each is checked on its own.
void Graphics::ResizeRenderTargets(int width, int height) {
    const unsigned w = static_cast<unsigned>(std::max(width, 0));
    const unsigned h = static_cast<unsigned>(std::max(height, 0));
    if (mComposeTarget)
        mComposeTarget->Resize(w, h);
    if (mBlurTarget)
        mBlurTarget->Resize(w, h);
}

} // namespace ZEL
