// The frame: every space through its enabled cameras into its own framebuffer, composed into the
// compose target with the fade colour, the glow of blur-edge objects added, then the whole onto
// the window.
//
// Texture units: renderables draw their own texture from unit 0; the alpha table reads the
// space's picture from unit 8 ("forAlpha"); the glow composition reads the glow from unit 8
// ("forAdditive") and the picture from unit 4 ("ts_diffuse"). The whole-picture passes
// (compositions and blur) read unit 0, so they make it active before they bind.
// No pass samples the surface it draws into: the alpha table and the glow composition read a
// copy of it in the blur target, which is free at those moments.
#include "Engine/Graphics/Graphics.h"

#include "Engine/Core/Diagnostics.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Space.h"
#include "Engine/Core/TransformComp.h"
#include "Engine/Core/Window.h"
#include "Engine/Graphics/Components/Camera.h"
#include "Engine/Graphics/Components/Renderable.h"
#include "Engine/Graphics/Components/TextRenderable.h"
#include "Engine/Graphics/Components/TileMap.h"
#include "Engine/Graphics/DrawKey.h"
#include "Engine/Graphics/Model.h"
#include "Engine/Graphics/Shader.h"
#include "Engine/Resources/ResourceManager.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace ZEL {

namespace {

constexpr const char* kUser = "Graphics::Render";

ShaderProgram* Program(const char* name) {
    return UsableData(GetResource<ShaderProgram>(name), kUser);
}

Model* QuadModel() {
    return UsableData(GetResource<Model>("Quad.model"), kUser);
}

ShaderProgram* ProgramOf(Renderable* renderable) {
    return UsableData(renderable->mShaderProgram, kUser);
}

void BindTexture(int unit, unsigned texture) {
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(GL_TEXTURE_2D, texture);
}

void WholeWindow(int width, int height) {
    glScissor(0, 0, width, height);
    glViewport(0, 0, width, height);
}

// Copies colour attachment 0 of a framebuffer into the target, within the scissor box.
void CopyColor(unsigned fromFbo, unsigned fromWidth, unsigned fromHeight, const RenderTarget& to) {
    const GLint w = static_cast<GLint>(std::min(fromWidth, to.mWidth));
    const GLint h = static_cast<GLint>(std::min(fromHeight, to.mHeight));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fromFbo);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to.mFbo);
    glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

// Whether every 8-bit value v times c rounds back to v: 255 (1 - c) below one half.
bool ShowsAsOne(float c) {
    return c <= 1.0f && 255.0f * (1.0f - c) < 0.5f;
}

bool DrawsDebugLines(const Space* space) {
    return space->mName == "HUD" || space->mName == "Main";
}

// A camera's scissor box, as its drawing sets it, cut to the window: x0, y0, x1, y1 with the
// far edges outside. Empty for a camera that does not draw.
struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
};

Box CameraBox(const Camera& camera, float width, float height) {
    const ZEVec4& port = camera.mViewport;
    const int x0 = static_cast<int>(width * port.x);
    const int y0 = static_cast<int>(height * port.y);
    const int x1 = static_cast<int>(width * port.z);
    const int y1 = static_cast<int>(height * port.w);
    if (x1 == x0 || y1 == y0)
        return {};
    const int w = std::abs(static_cast<int>(width));
    const int h = std::abs(static_cast<int>(height));
    return {std::max(x0, 0), std::max(y0, 0), std::min(x0 + std::abs(x1 - x0), w), std::min(y0 + std::abs(y1 - y0), h)};
}

// Whether the boxes together cover the target.
bool Covers(const std::vector<Box>& boxes, const Box& target) {
    if (target.Empty())
        return true;
    std::vector<int> xs = {target.x0, target.x1};
    std::vector<int> ys = {target.y0, target.y1};
    for (const Box& b : boxes) {
        for (int x : {b.x0, b.x1})
            if (x > target.x0 && x < target.x1)
                xs.push_back(x);
        for (int y : {b.y0, b.y1})
            if (y > target.y0 && y < target.y1)
                ys.push_back(y);
    }
    std::sort(xs.begin(), xs.end());
    std::sort(ys.begin(), ys.end());
    for (size_t i = 0; i + 1 < xs.size(); ++i)
        for (size_t j = 0; j + 1 < ys.size(); ++j) {
            if (xs[i] == xs[i + 1] || ys[j] == ys[j + 1])
                continue;
            bool covered = false;
            for (const Box& b : boxes)
                covered = covered || (b.x0 <= xs[i] && xs[i + 1] <= b.x1 && b.y0 <= ys[j] && ys[j + 1] <= b.y1);
            if (!covered)
                return false;
        }
    return true;
}

} // namespace

void Graphics::Render() {
    std::vector<Space*>& spaces = mDrawnSpaces;
    if (!mContextReady) {
        // The fades still run, so scene switches and their reports go on without a picture.
        UpdateFade(spaces);
        ClearDebugLines();
        return;
    }
    Window* window = GetSingleton<Window>();
    const float width = static_cast<float>(window->mClientWidth);
    const float height = static_cast<float>(window->mClientHeight);
    const int w = std::abs(static_cast<int>(width));
    const int h = std::abs(static_cast<int>(height));

    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);

    UpdateFade(spaces);

    // Surfaces are cleared when first drawn into, not up front: a clear that nothing reads
    // costs a whole pass of the software renderer, and so does every switch of surface. The
    // window is untouched until the last pass, so its clear waits for that pass too. The blur
    // target is never read before the frame writes it (the blur clears it, the copies for the
    // alpha table and the glow fill what those read), so it needs no clear of its own.
    mComposeCleared = false;
    mHeldCount = 0;
    // Kept pictures of spaces this frame does not draw, gone ones among them, are forgotten.
    std::erase_if(mStillPictures, [&spaces](const auto& entry) {
        return std::find(spaces.begin(), spaces.end(), entry.first) == spaces.end();
    });
    for (Space* space : spaces)
        if (!DrawSpace(space, width, height))
            return;

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    WholeWindow(w, h);
    // Nothing tests the window's depth: only this pass draws there, with the depth test off.
    glDisable(GL_DEPTH_TEST);
    if (!DrawHeldSpacesOntoTheWindow(w, h)) {
        ComposeHeldSpaces(w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    Model* quad = QuadModel();
    ShaderProgram* program = Program("RenderingQuad.shader");
    // A compose target that no space was composed into is cleared to transparent black, which
    // the composition leaves the cleared window as it is.
    if (program && quad && mComposeCleared) {
        glUseProgram(program->mHandle);
        BindTexture(0, mComposeTarget->mColor);
        program->SetUniform("modColor", mGeneralModCol);
        BindWholePictureSampler(mComposeTarget->mWidth, mComposeTarget->mHeight, w, h);
        quad->Draw();
        glBindSampler(0, 0);
    }

    glUseProgram(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    BindTexture(0, 0);
    glEnable(GL_DEPTH_TEST);
    mCurrentFrameBuffer = nullptr;
    ClearDebugLines();
}

bool Graphics::DrawSpace(Space* space, float width, float height) {
    const int w = std::abs(static_cast<int>(width));
    const int h = std::abs(static_cast<int>(height));
    // A space made before the graphics system or its context existed has no framebuffer yet.
    if (!space->mFrameBuffer)
        space->mFrameBuffer = MakeSpaceFrameBuffer(w, h);
    FrameBuffer& frame = *space->mFrameBuffer;
    if (frame.mFbo == 0) {
        frame.Create();
        frame.Resize(static_cast<unsigned>(w), static_cast<unsigned>(h));
    }
    glEnable(GL_DEPTH_TEST);
    mCurrentFrameBuffer = &frame;
    glBindFramebuffer(GL_FRAMEBUFFER, frame.mFbo);
    // The space's picture stays unbound while it is drawn into: a renderable without a texture
    // of its own samples unit 0.
    BindTexture(0, 0);
    WholeWindow(w, h);
    // Cleared to transparent black when something is first drawn into it (ClearSpaceOnce). A
    // space that nothing drew into keeps that clear picture, whose composition changes nothing,
    // so it is neither cleared nor composed.
    mSpaceCleared = false;
    mSpaceSize[0] = w;
    mSpaceSize[1] = h;
    mDrawnBox[0] = mDrawnBox[1] = mDrawnBox[2] = mDrawnBox[3] = 0;
    // The glow picture (colour 1) is read only by the blur, which runs only for a space with an
    // outlined renderable; without one the space is drawn into its picture alone. Nothing that
    // runs while the tables are walked switches an outline on, so the walk cannot meet one
    // that this look missed.
    static const GLenum kBothPictures[2] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1};
    glDrawBuffers(SpaceMayGlow(space) ? 2 : 1, kBothPictures);

    // A space that would be drawn exactly as the last frame drew it, into a picture that still
    // holds that drawing, would leave the picture as it is: it keeps it, and is composed as then.
    if (mKeepStillPictures && MakeStillKey(space, frame, w, h)) {
        StillPicture& still = mStillPictures[space];
        if (still.key == mStillKey) {
            mSpaceCleared = still.cleared;
            std::copy(still.drawn, still.drawn + 4, mDrawnBox);
            mCurrentCamera = still.lastCamera;
        } else {
            still.key.swap(mStillKey);
            if (!DrawCameras(space, width, height)) {
                mStillPictures.erase(space);
                return false;
            }
            still.cleared = mSpaceCleared;
            std::copy(mDrawnBox, mDrawnBox + 4, still.drawn);
            still.lastCamera = mCurrentCamera;
        }
    } else {
        mStillPictures.erase(space);
        if (!DrawCameras(space, width, height))
            return false;
    }
    // A framebuffer left alone this frame keeps what it held; one cleared or drawn into holds
    // this frame's drawing only.
    if (mSpaceCleared)
        std::copy(mDrawnBox, mDrawnBox + 4, frame.mDrawn);

    if (mSpaceCleared) {
        if (!mComposeCleared && mHeldCount < kMaxHeldSpaces && !mBlurNeeded) {
            mHeldSpaces[mHeldCount++] = space;
        } else {
            ComposeHeldSpaces(w, h);
            Compose(space, w, h);
        }
    }
    if (mBlurNeeded) {
        ComposeHeldSpaces(w, h);
        // The blur reads the space's glow picture, cleared even when nothing was drawn.
        static const GLenum kBothPictures[2] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1};
        glDrawBuffers(2, kBothPictures);
        ClearSpaceOnce(nullptr);
        if (!AddBlurGlow(space, w, h))
            return false;
    }
    mBlurNeeded = false;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    BindTexture(0, 0);
    return true;
}

namespace {

// Words of a key past which the space is drawn anew: a key of a few hundred sprites costs
// about what keeping their picture saves, and the key of a space that moves is made in vain.
constexpr size_t kStillKeyWords = size_t(1) << 14;

// A table's renderables as the walk meets them: one without an owner ends the frame, and one
// that draws must say what it reads.
bool AddTableKey(std::vector<uint32_t>& key, const std::vector<Renderable*>& table) {
    for (Renderable* r : table) {
        if (!r->mOwner)
            return false;
        if (!r->mEnabled || !ProgramOf(r))
            continue;
        if (!r->AddDrawKey(key) || key.size() > kStillKeyWords)
            return false;
    }
    key.push_back(0xFFFFFFFFu);
    return true;
}

} // namespace

bool Graphics::MakeStillKey(Space* space, const FrameBuffer& frame, int width, int height) {
    std::vector<uint32_t>& key = mStillKey;
    key.clear();
    if (GetTileMap(space) || (DrawsDebugLines(space) && gDebugLineCount > 0))
        return false;
    for (const TextRenderable* t : mTextRenderables[space])
        if (!t->mOwner || t->mEnabled)
            return false;
    for (Renderable* r : mAlphaRenderables[space])
        if (r->mEnabled && ProgramOf(r))
            return false;
    AddKeyPointer(key, &frame);
    AddKeyWords(key, frame.mGeneration);
    key.insert(key.end(), {frame.mFbo, frame.mColor0, frame.mWidth, frame.mHeight, static_cast<uint32_t>(width),
                           static_cast<uint32_t>(height)});
    AddKeyWords(key, IResource::DataChanges());
    AddKeyWords(key, mGeneralModCol);
    AddKeyWords(key, mZPlace);
    for (const Camera* camera : mCameras[space]) {
        AddKeyPointer(key, camera);
        key.push_back(camera->mEnabled ? 1u : 0u);
        if (!camera->mEnabled)
            continue;
        ZEMtx44 viewProj;
        camera->GetViewProjMatrix(viewProj);
        AddKeyWords(key, viewProj);
        AddKeyWords(key, camera->mViewport);
        key.push_back(camera->mClear ? 1u : 0u);
        AddKeyWords(key, camera->mClearColor);
    }
    key.push_back(0xFFFFFFFFu);
    return AddTableKey(key, mBackgroundRenderables[space]) && AddTableKey(key, mRenderables[space]);
}

bool Graphics::DrawCameras(Space* space, float width, float height) {
    const int w = std::abs(static_cast<int>(width));
    const int h = std::abs(static_cast<int>(height));
    std::vector<Camera*>& cameras = mCameras[space];
    // Cameras that clear the whole window between them, each part before anything is drawn
    // there, leave nothing of the space's own clear to be seen: it is left out. Nothing that runs
    // while the space is drawn changes a camera.
    std::vector<Box> cleared;
    bool covered = true;
    // Whether those clears share one colour and no pixel: then one clear of the whole framebuffer
    // before any camera draws gives what they give, as each camera draws only within its own box.
    // A clear of the whole is nearly free for the software renderer, where a clear of a part is
    // drawn as a quad over it.
    bool asOne = true;
    const ZEVec4* colour = nullptr;
    for (const Camera* camera : cameras) {
        if (!camera->mEnabled)
            continue;
        const Box box = CameraBox(*camera, width, height);
        if (box.Empty())
            continue;
        if (camera->mClear) {
            for (const Box& other : cleared)
                if (box.x0 < other.x1 && other.x0 < box.x1 && box.y0 < other.y1 && other.y0 < box.y1)
                    asOne = false;
            const ZEVec4& c = camera->mClearColor;
            if (!colour)
                colour = &c;
            else if (c.x != colour->x || c.y != colour->y || c.z != colour->z || c.w != colour->w)
                asOne = false;
            cleared.push_back(box);
        } else if (!Covers(cleared, box)) {
            covered = false;
        }
    }
    mCamerasClearedAsOne = false;
    if (covered && !cleared.empty() && Covers(cleared, Box{0, 0, w, h})) {
        mSpaceCleared = true;
        if (asOne && cleared.size() > 1) {
            mCamerasClearedAsOne = true;
            glClearColor(colour->x, colour->y, colour->z, colour->w);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        }
    }
    mBackgroundRenderables[space];
    mRenderables[space];
    mTextRenderables[space];
    mAlphaRenderables[space];
    for (size_t i = 0; i < cameras.size(); ++i) {
        Camera* camera = cameras[i];
        if (camera->mEnabled && !DrawThroughCamera(space, camera, width, height))
            return false;
    }
    return true;
}

bool Graphics::DrawThroughCamera(Space* space, Camera* camera, float width, float height) {
    const int w = std::abs(static_cast<int>(width));
    const int h = std::abs(static_cast<int>(height));
    const ZEVec4& port = camera->mViewport;
    const int x0 = static_cast<int>(width * port.x);
    const int y0 = static_cast<int>(height * port.y);
    const int x1 = static_cast<int>(width * port.z);
    const int y1 = static_cast<int>(height * port.w);
    // A viewport without area shows nothing, so nothing is drawn through it (the split-screen
    // camera of a scene that is not split would draw every renderable again for no pixel). Its
    // renderables still get their update: an emitter seen by two cameras ages twice a frame.
    const bool draws = x1 != x0 && y1 != y0;
    mCameraBox[0] = x0;
    mCameraBox[1] = y0;
    mCameraBox[2] = std::abs(x1 - x0);
    mCameraBox[3] = std::abs(y1 - y0);
    if (draws) {
        glScissor(x0, y0, mCameraBox[2], mCameraBox[3]);
        glViewport(x0, y0, mCameraBox[2], mCameraBox[3]);
        if (camera->mClear) {
            // A clear of the whole window takes the place of the space's own.
            const bool whole = x0 == 0 && y0 == 0 && mCameraBox[2] == w && mCameraBox[3] == h;
            if (!whole)
                ClearSpaceOnce(mCameraBox);
            mSpaceCleared = true;
            if (!mCamerasClearedAsOne) {
                const ZEVec4& c = camera->mClearColor;
                glClearColor(c.x, c.y, c.z, c.w);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            }
            AddDrawnCameraBox();
        }
    }
    ZEMtx44 viewProj;
    camera->GetViewProjMatrix(viewProj);
    mCurrentCamera = camera;

    // Indexes, not iterators: a table may grow while its entries update, although it should not.
    std::vector<Renderable*>& background = mBackgroundRenderables[space];
    for (size_t i = 0; i < background.size(); ++i) {
        Renderable* r = background[i];
        if (!r->mOwner) {
            AbandonFrame(r, "background", space, w, h);
            return false;
        }
        ShaderProgram* program = r->mEnabled ? ProgramOf(r) : nullptr;
        if (!program)
            continue;
        if (draws) {
            glUseProgram(program->mHandle);
            program->SetUniform("mGeneralModCol", mGeneralModCol);
            program->SetUniform("mtxViewProj", viewProj);
            program->SetUniform("zPlace", mZPlace);
        }
        r->Update();
        if (draws) {
            ClearSpaceOnce(mCameraBox);
            r->Render();
            AddDrawnCameraBox();
        }
    }

    if (TileMap* map = GetTileMap(space); map && draws) {
        ClearSpaceOnce(mCameraBox);
        map->Render();
        AddDrawnCameraBox();
    }

    // Plain sprites in a row are drawn as runs, each by one instanced draw, in table order; a
    // run is drawn before anything else draws.
    std::vector<Renderable*>& normal = mRenderables[space];
    // Only a drawing camera lets a renderable leave out what lies beyond its box; the blur pass
    // and every table drawn outside this walk draw in full.
    mDrawingViewProj = draws ? &viewProj : nullptr;
    mRuns.Start(viewProj, mGeneralModCol);
    for (size_t i = 0; i < normal.size(); ++i) {
        Renderable* r = normal[i];
        if (!r->mOwner) {
            mRuns.Flush();
            AbandonFrame(r, "normal", space, w, h);
            return false;
        }
        ShaderProgram* program = r->mEnabled ? ProgramOf(r) : nullptr;
        if (!program)
            continue;
        if (r->mBlurEdge) {
            mBlurNeeded = true;
            if (!r->mBlurListed) {
                r->mBlurListed = true;
                mBlurList.push_back(r);
            }
            mBlurViewProj = viewProj;
        }
        if (draws && mRuns.Takes(*r, program)) {
            if (Model* mesh = UsableData(r->mModel, kUser); mesh && mesh->mVAO) {
                r->Update();
                ClearSpaceOnce(mCameraBox);
                mRuns.Add(*r, *mesh);
                AddDrawn(*r, viewProj);
                continue;
            }
        }
        // What lights none of this camera's pixels is not drawn, so it cannot come between the
        // sprites of a run; it is still updated and records what it would have drawn.
        if (draws && r->LightsNothing()) {
            r->Update();
            ClearSpaceOnce(mCameraBox);
            AddDrawn(*r, viewProj);
            continue;
        }
        mRuns.Flush();
        if (draws) {
            glUseProgram(program->mHandle);
            program->SetInt("blur", 0);
            // The program may still carry an alpha sprite's flag, which would make this sprite
            // read the picture it is drawing into.
            program->SetInt("AlphaRen", 0);
            program->SetUniform("mGeneralModCol", mGeneralModCol);
            program->SetUniform("mtxViewProj", viewProj);
        }
        r->Update();
        if (draws) {
            ClearSpaceOnce(mCameraBox);
            r->Render();
            AddDrawn(*r, viewProj);
        }
    }
    mRuns.Flush();

    std::vector<Renderable*>& alpha = mAlphaRenderables[space];
    bool pictureCopied = false;
    for (size_t i = 0; i < alpha.size(); ++i) {
        Renderable* r = alpha[i];
        ShaderProgram* program = r->mEnabled ? ProgramOf(r) : nullptr;
        if (!program)
            continue;
        if (r->mBlurEdge) {
            mBlurNeeded = true;
            mBlurViewProj = viewProj;
        }
        if (!draws) {
            r->Update();
            continue;
        }
        if (!pictureCopied) {
            ClearSpaceOnce(mCameraBox);
            FrameBuffer& frame = *space->mFrameBuffer;
            CopyColor(frame.mFbo, frame.mWidth, frame.mHeight, *mBlurTarget);
            glBindFramebuffer(GL_FRAMEBUFFER, frame.mFbo);
            pictureCopied = true;
        }
        glUseProgram(program->mHandle);
        program->SetInt("blur", r->mBlurEdge ? 1 : 0);
        program->SetUniform("mGeneralModCol", mGeneralModCol);
        program->SetUniform("mtxViewProj", viewProj);
        program->SetInt("AlphaRen", r->mAlphaRender ? 1 : 0);
        BindTexture(8, mBlurTarget->mColor);
        program->SetInt("forAlpha", 8);
        r->Update();
        r->Render();
        AddDrawnCameraBox();
    }
    mDrawingViewProj = nullptr;
    if (pictureCopied) {
        BindTexture(8, 0);
        glActiveTexture(GL_TEXTURE0);
    }

    std::vector<TextRenderable*>& texts = mTextRenderables[space];
    for (size_t i = 0; i < texts.size(); ++i) {
        TextRenderable* t = texts[i];
        if (!t->mOwner) {
            AbandonFrame(t, "text", space, w, h);
            return false;
        }
        if (!t->mEnabled)
            continue;
        if (t->mBlurEdge) {
            mBlurNeeded = true;
            mBlurViewProj = viewProj;
        }
        ShaderProgram* program = ProgramOf(t);
        if (!program)
            continue;
        t->mModColor.w = mGeneralModCol.w;
        if (draws) {
            glUseProgram(program->mHandle);
            program->SetUniform("mtxViewProj", viewProj);
        }
        t->Update();
        if (draws) {
            ClearSpaceOnce(mCameraBox);
            t->Render();
            AddDrawnCameraBox();
        }
    }

    if (draws && DrawsDebugLines(space) && gDebugLineCount > 0) {
        ClearSpaceOnce(mCameraBox);
        glDisable(GL_DEPTH_TEST);
        FlushDebugLines(&viewProj);
        glEnable(GL_DEPTH_TEST);
        AddDrawnCameraBox();
    }
    return true;
}

void Graphics::AddDrawnCameraBox() {
    UniteDrawn(mCameraBox[0], mCameraBox[1], mCameraBox[0] + mCameraBox[2], mCameraBox[1] + mCameraBox[3]);
}

void Graphics::UniteDrawn(int x0, int y0, int x1, int y1) {
    if (mDrawnBox[2] <= mDrawnBox[0] || mDrawnBox[3] <= mDrawnBox[1]) {
        mDrawnBox[0] = x0;
        mDrawnBox[1] = y0;
        mDrawnBox[2] = x1;
        mDrawnBox[3] = y1;
        return;
    }
    mDrawnBox[0] = std::min(mDrawnBox[0], x0);
    mDrawnBox[1] = std::min(mDrawnBox[1], y0);
    mDrawnBox[2] = std::max(mDrawnBox[2], x1);
    mDrawnBox[3] = std::max(mDrawnBox[3], y1);
}

void Graphics::AddDrawn(const Renderable& renderable, const ZEMtx44& viewProj) {
    const int cx0 = mCameraBox[0];
    const int cy0 = mCameraBox[1];
    const int cx1 = mCameraBox[0] + mCameraBox[2];
    const int cy1 = mCameraBox[1] + mCameraBox[3];
    // Already the camera's whole box: nothing drawn through it can add to that.
    const bool empty = mDrawnBox[2] <= mDrawnBox[0] || mDrawnBox[3] <= mDrawnBox[1];
    if (!empty && mDrawnBox[0] <= cx0 && mDrawnBox[1] <= cy0 && mDrawnBox[2] >= cx1 && mDrawnBox[3] >= cy1)
        return;
    const Model* mesh = renderable.DrawnMesh();
    if (!mesh) {
        AddDrawnCameraBox();
        return;
    }
    if (mesh->mVertices.empty())
        return;
    float minX = 0.0f, minY = 0.0f, maxX = 0.0f, maxY = 0.0f;
    if (!ClipBox(mesh->mVertices, viewProj * renderable.mTransform->mWorld.GetMatrix44(), minX, minY, maxX, maxY)) {
        AddDrawnCameraBox();
        return;
    }
    // From clip space to the camera's pixels, a pixel wider on every side than any pixel whose
    // centre the triangles can cover.
    const auto toX = [&](float x) { return static_cast<double>(cx0) + (static_cast<double>(x) + 1.0) * 0.5 * mCameraBox[2]; };
    const auto toY = [&](float y) { return static_cast<double>(cy0) + (static_cast<double>(y) + 1.0) * 0.5 * mCameraBox[3]; };
    const double bx0 = std::floor(toX(minX)) - 1.0;
    const double by0 = std::floor(toY(minY)) - 1.0;
    const double bx1 = std::ceil(toX(maxX)) + 1.0;
    const double by1 = std::ceil(toY(maxY)) + 1.0;
    if (!std::isfinite(bx0) || !std::isfinite(by0) || !std::isfinite(bx1) || !std::isfinite(by1)) {
        AddDrawnCameraBox();
        return;
    }
    const int x0 = static_cast<int>(std::max(bx0, static_cast<double>(cx0)));
    const int y0 = static_cast<int>(std::max(by0, static_cast<double>(cy0)));
    const int x1 = static_cast<int>(std::min(bx1, static_cast<double>(cx1)));
    const int y1 = static_cast<int>(std::min(by1, static_cast<double>(cy1)));
    if (x1 > x0 && y1 > y0)
        UniteDrawn(x0, y0, x1, y1);
}

bool Graphics::OutsideDrawingCamera(const std::vector<Vertex>& vertices, const ZEMtx44& model) const {
    if (!mDrawingViewProj)
        return false;
    return BeyondView(vertices, *mDrawingViewProj * model);
}

bool Graphics::SpaceMayGlow(Space* space) {
    for (const Renderable* r : mRenderables[space])
        if (r->mBlurEdge)
            return true;
    for (const Renderable* r : mAlphaRenderables[space])
        if (r->mBlurEdge)
            return true;
    for (const TextRenderable* t : mTextRenderables[space])
        if (t->mBlurEdge)
            return true;
    return false;
}

void Graphics::ClearSpaceOnce(const int* restoreBox) {
    if (mSpaceCleared || !mCurrentFrameBuffer)
        return;
    mSpaceCleared = true;
    glBindFramebuffer(GL_FRAMEBUFFER, mCurrentFrameBuffer->mFbo);
    WholeWindow(mSpaceSize[0], mSpaceSize[1]);
    // Outside what the frames since the last clear drew, the framebuffer still holds that
    // clear: a clear of the whole costs the software renderer a pass over every pixel, where a
    // space such as a HUD draws a few corners.
    const int* drawn = mCurrentFrameBuffer->mDrawn;
    const int x0 = std::max(drawn[0], 0);
    const int y0 = std::max(drawn[1], 0);
    const int x1 = std::min(drawn[2], mSpaceSize[0]);
    const int y1 = std::min(drawn[3], mSpaceSize[1]);
    if (x1 > x0 && y1 > y0) {
        glScissor(x0, y0, x1 - x0, y1 - y0);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glScissor(0, 0, mSpaceSize[0], mSpaceSize[1]);
    }
    if (restoreBox) {
        glScissor(restoreBox[0], restoreBox[1], restoreBox[2], restoreBox[3]);
        glViewport(restoreBox[0], restoreBox[1], restoreBox[2], restoreBox[3]);
    }
}

void Graphics::ClearComposeOnce() {
    if (mComposeCleared)
        return;
    mComposeCleared = true;
    glBindFramebuffer(GL_FRAMEBUFFER, mComposeTarget->mFbo);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    // Everything drawn into the compose target is drawn with the depth test off.
    glClear(GL_COLOR_BUFFER_BIT);
}

void Graphics::ComposeHeldSpaces(int w, int h) {
    const int count = mHeldCount;
    mHeldCount = 0;
    for (int i = 0; i < count; ++i)
        Compose(mHeldSpaces[i], w, h);
}

bool Graphics::DrawHeldSpacesOntoTheWindow(int w, int h) {
    // At full light (each part of the general colour rounds to 1 in 8 bits, as at the end of a
    // fade-in, which stops a little short of 1) the held spaces go to the window in one pass
    // that gives the pixels of their compositions, with blending off and over every pixel, so
    // that the window needs no clear either and the compose target is not touched.
    const ZEVec4& light = mGeneralModCol;
    if (mHeldCount == 0 || !ShowsAsOne(light.x) || !ShowsAsOne(light.y) || !ShowsAsOne(light.z) ||
        !ShowsAsOne(light.w))
        return false;
    for (int i = 0; i < mHeldCount; ++i) {
        const FrameBuffer& frame = *mHeldSpaces[i]->mFrameBuffer;
        if (static_cast<int>(frame.mWidth) != w || static_cast<int>(frame.mHeight) != h)
            return false;
    }
    // One program for each number of spaces: a branch on the number costs the software renderer
    // more than a program switch.
    static const char* const kPrograms[kMaxHeldSpaces] = {"ComposedWindow1.shader", "ComposedWindow2.shader",
                                                          "ComposedWindow3.shader", "ComposedWindow4.shader"};
    ShaderProgram* programs[kMaxHeldSpaces] = {};
    for (int i = 0; i < mHeldCount; ++i)
        if (!(programs[i] = Program(kPrograms[i])))
            return false;
    Model* quad = QuadModel();
    if (!quad)
        return false;
    // Outside what a space drew since its last clear its picture is transparent black, which
    // its composition leaves as it is: the window is cut along the edges of the spaces' drawn
    // boxes, and each cell composes only the spaces that drew over it.
    int xs[2 + 2 * kMaxHeldSpaces] = {0, w};
    int ys[2 + 2 * kMaxHeldSpaces] = {0, h};
    int nx = 2, ny = 2;
    for (int i = 0; i < mHeldCount; ++i) {
        const int* drawn = mHeldSpaces[i]->mFrameBuffer->mDrawn;
        for (int x : {drawn[0], drawn[2]})
            if (x > 0 && x < w)
                xs[nx++] = x;
        for (int y : {drawn[1], drawn[3]})
            if (y > 0 && y < h)
                ys[ny++] = y;
    }
    std::sort(xs, xs + nx);
    std::sort(ys, ys + ny);
    nx = static_cast<int>(std::unique(xs, xs + nx) - xs);
    ny = static_cast<int>(std::unique(ys, ys + ny) - ys);
    // Each cell with the spaces that drew over it, in draw order.
    struct Cell {
        int x0, y0, x1, y1;
        int count;
        const Space* over[kMaxHeldSpaces];
    };
    Cell cells[(2 * kMaxHeldSpaces + 1) * (2 * kMaxHeldSpaces + 1)];
    int cellCount = 0;
    for (int j = 0; j + 1 < ny; ++j)
        for (int i = 0; i + 1 < nx; ++i) {
            Cell& cell = cells[cellCount++];
            cell = {xs[i], ys[j], xs[i + 1], ys[j + 1], 0, {}};
            for (int k = 0; k < mHeldCount; ++k) {
                const int* drawn = mHeldSpaces[k]->mFrameBuffer->mDrawn;
                if (drawn[0] <= cell.x0 && cell.x1 <= drawn[2] && drawn[1] <= cell.y0 && cell.y1 <= drawn[3])
                    cell.over[cell.count++] = mHeldSpaces[k];
            }
        }
    // A draw that reads a picture whose drawing the renderer has not finished waits for it, and
    // hands the cells drawn before it over as a pass of their own. The cells that read the most
    // pictures go first, so that one wait covers them all and the window is composed in one
    // pass. Cells that read the same pictures are drawn together, as rectangles of one draw.
    // They do not overlap and blending is off, so neither their order nor their grouping
    // changes a pixel.
    std::stable_sort(cells, cells + cellCount, [](const Cell& a, const Cell& b) { return a.count > b.count; });
    const auto sameSpaces = [](const Cell& a, const Cell& b) {
        return a.count == b.count && std::equal(a.over, a.over + a.count, b.over);
    };
    static const char* const kPictures[kMaxHeldSpaces] = {"picture0", "picture1", "picture2", "picture3"};
    glDisable(GL_BLEND);
    // Whichever pictures a cell reads, each unit reads one of the window's size.
    for (int k = 0; k < mHeldCount; ++k)
        glBindSampler(static_cast<GLuint>(k), WholePictureSampler());
    bool grouped[std::size(cells)] = {};
    std::vector<Vertex>& rectangles = CellModel().mVertices;
    for (int c = 0; c < cellCount; ++c) {
        if (grouped[c])
            continue;
        const Cell& cell = cells[c];
        if (cell.count == 0) {
            // Nothing composed over the black window.
            glScissor(cell.x0, cell.y0, cell.x1 - cell.x0, cell.y1 - cell.y0);
            glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
            continue;
        }
        rectangles.clear();
        for (int d = c; d < cellCount; ++d)
            if (!grouped[d] && sameSpaces(cells[d], cell)) {
                grouped[d] = true;
                AddCellRectangle(rectangles, cells[d].x0, cells[d].y0, cells[d].x1, cells[d].y1, w, h);
            }
        ShaderProgram* program = programs[cell.count - 1];
        glUseProgram(program->mHandle);
        for (int k = 0; k < cell.count; ++k) {
            BindTexture(k, cell.over[k]->mFrameBuffer->mColor0);
            program->SetInt(kPictures[k], k);
        }
        if (rectangles.size() == 6) {
            // One cell: the whole-window quad within its scissor box, with nothing to send.
            glScissor(cell.x0, cell.y0, cell.x1 - cell.x0, cell.y1 - cell.y0);
            quad->Draw();
        } else {
            glScissor(0, 0, w, h);
            mCellModel->Upload();
            mCellModel->Draw();
        }
    }
    for (int k = mHeldCount - 1; k >= 0; --k) {
        glBindSampler(static_cast<GLuint>(k), 0);
        BindTexture(k, 0);
    }
    glScissor(0, 0, w, h);
    glEnable(GL_BLEND);
    mHeldCount = 0;
    return true;
}

Model& Graphics::CellModel() {
    if (!mCellModel) {
        mCellModel = std::make_unique<Model>();
        mCellModel->CreateBuffers();
    }
    return *mCellModel;
}

void Graphics::AddCellRectangle(std::vector<Vertex>& vertices, int x0, int y0, int x1, int y1, int width, int height) {
    // The whole-window quad's corners, as "FullWindow.vert" takes them: positions half a unit
    // each way of the centre, texture coordinates 0 to 1 across the window. The edges fall on
    // pixel edges, so the cells' rectangles cover each pixel once, and at each pixel's centre the
    // nearest texel is the pixel's own, as for the whole quad.
    const auto corner = [&](int x, int y) {
        Vertex v;
        const float u = static_cast<float>(x) / static_cast<float>(width);
        const float t = static_cast<float>(y) / static_cast<float>(height);
        v.mPosition[0] = u - 0.5f;
        v.mPosition[1] = t - 0.5f;
        v.mUV[0] = u;
        v.mUV[1] = t;
        return v;
    };
    const Vertex a = corner(x0, y0), b = corner(x1, y0), c = corner(x1, y1), d = corner(x0, y1);
    vertices.insert(vertices.end(), {a, b, c, a, c, d});
}

void Graphics::Compose(Space* space, int w, int h) {
    WholeWindow(w, h);
    ClearComposeOnce();
    glBindFramebuffer(GL_FRAMEBUFFER, mComposeTarget->mFbo);
    glDisable(GL_DEPTH_TEST);
    ShaderProgram* program = Program("RenderingQuad.shader");
    Model* quad = QuadModel();
    if (!program || !quad)
        return;
    glUseProgram(program->mHandle);
    BindTexture(0, space->mFrameBuffer->mColor0);
    program->SetUniform("modColor", mGeneralModCol);
    BindWholePictureSampler(space->mFrameBuffer->mWidth, space->mFrameBuffer->mHeight, w, h);
    quad->Draw();
    glBindSampler(0, 0);
}

void Graphics::BindWholePictureSampler(unsigned pictureWidth, unsigned pictureHeight, int width, int height) {
    // A picture drawn over a target of its own size samples at its texels' centres, where the
    // linear filter gives each texel as it is: the nearest texel is the same value, found for
    // less. The texture keeps its own linear filter for every other use.
    if (static_cast<int>(pictureWidth) != width || static_cast<int>(pictureHeight) != height)
        return;
    glBindSampler(0, WholePictureSampler());
}

unsigned Graphics::WholePictureSampler() {
    if (mWholePictureSampler == 0) {
        glGenSamplers(1, &mWholePictureSampler);
        glSamplerParameteri(mWholePictureSampler, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glSamplerParameteri(mWholePictureSampler, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    return mWholePictureSampler;
}

bool Graphics::AddBlurGlow(Space* space, int w, int h) {
    FrameBuffer& frame = *space->mFrameBuffer;
    WholeWindow(w, h);
    glDisable(GL_DEPTH_TEST);
    ClearComposeOnce();
    Blur(frame, mComposeTarget);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    BindTexture(0, 0);
    WholeWindow(w, h);
    glDisable(GL_DEPTH_TEST);
    CopyColor(mComposeTarget->mFbo, mComposeTarget->mWidth, mComposeTarget->mHeight, *mBlurTarget);
    glBindFramebuffer(GL_FRAMEBUFFER, mComposeTarget->mFbo);

    ShaderProgram* additive = Program("AdditiveRenderingQuad.shader");
    Model* quad = QuadModel();
    if (additive && quad) {
        glUseProgram(additive->mHandle);
        BindTexture(8, frame.mColor1);
        additive->SetInt("forAdditive", 8);
        BindTexture(4, mBlurTarget->mColor);
        additive->SetInt("ts_diffuse", 4);
        quad->Draw();
        BindTexture(8, 0);
        BindTexture(4, 0);
        glActiveTexture(GL_TEXTURE0);
    }

    for (size_t i = 0; i < mBlurList.size(); ++i) {
        Renderable* r = mBlurList[i];
        if (!r->mOwner) {
            AbandonFrame(r, "blur", space, w, h);
            return false;
        }
        ShaderProgram* program = r->mEnabled && r->mBlurEdge ? ProgramOf(r) : nullptr;
        if (!program)
            continue;
        glUseProgram(program->mHandle);
        program->SetInt("blur", 0);
        program->SetInt("AlphaRen", 0);
        program->SetUniform("mGeneralModCol", mGeneralModCol);
        program->SetUniform("mtxViewProj", mBlurViewProj);
        r->Update();
        r->Render();
    }
    return true;
}

void Graphics::Blur(FrameBuffer& frame, RenderTarget* rebind) {
    ShaderProgram* program = Program("Blur.shader");
    Model* quad = QuadModel();
    glBindFramebuffer(GL_FRAMEBUFFER, mBlurTarget->mFbo);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (program && quad) {
        glUseProgram(program->mHandle);
        const unsigned frameBuffers[2] = {frame.mFbo, mBlurTarget->mFbo};
        const unsigned textures[2] = {frame.mColor1, mBlurTarget->mColor};
        int horizontal = 1;
        glActiveTexture(GL_TEXTURE0);
        // Each pass reads the surface the previous one wrote, never the one it writes.
        for (int pass = 0; pass < 11; ++pass) {
            glBindFramebuffer(GL_FRAMEBUFFER, frameBuffers[horizontal]);
            program->SetInt("horizontal", horizontal);
            glBindTexture(GL_TEXTURE_2D, pass == 0 ? frame.mColor1 : textures[1 - horizontal]);
            quad->Draw();
            horizontal = 1 - horizontal;
        }
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, rebind->mFbo);
}

void Graphics::AbandonFrame(const Renderable* renderable, const char* table, const Space* space, int w, int h) {
    // The next frame, and the buffer swap of this one, start from a clean state.
    glUseProgram(0);
    UnbindMesh();
    BindTexture(8, 0);
    BindTexture(4, 0);
    BindTexture(0, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    WholeWindow(w, h);
    // The window shows the cleared black of a frame that composed nothing.
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    mDrawingViewProj = nullptr;
    // What this frame drew into the space before it ended is not known.
    if (mCurrentFrameBuffer)
        mCurrentFrameBuffer->MarkAllDrawn();
    mCurrentFrameBuffer = nullptr;
    mBlurNeeded = false;
    ClearDebugLines();
    if (mOrphansReported.insert(renderable).second)
        DebugPrint("Graphics::Render: a %s \"%s\" in the %s table of space \"%s\" has no owner; the frame's drawing "
                   "ends there\n",
                   renderable->GetType()->mName.c_str(), renderable->mName.c_str(), table, space->mName.c_str());
}

} // namespace ZEL
