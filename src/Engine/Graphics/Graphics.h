#pragma once
// The rendering system: the OpenGL context of the game window, the per-space camera lists and
// renderable tables, the compose and blur targets, the debug-line batch, the screen fade and the
// VSync flags. Each frame it draws every space through its enabled cameras into the space's
// framebuffer, composes the spaces over one another with the fade colour and puts the result on
// the window.
#include "Engine/Core/Base.h"
#include "Engine/Graphics/FrameBuffer.h"
#include "Engine/Graphics/SpriteRuns.h"
#include "Engine/Math/Matrix44.h"
#include "Engine/Math/Vector.h"

#include <map>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace ZEL {

class Camera;
class Model;
struct Vertex;
class Renderable;
class ShaderProgram;
class Space;
class TextRenderable;
class TileMap;

// The debug-line batch: 4096 vertices, two per queued line; the count of vertices queued this
// frame; the program of "Line.shader". Made by Graphics::Initialize.
inline constexpr int kDebugLineVertices = 4096;
extern Model* gDebugLines;
extern int gDebugLineCount;
extern ShaderProgram* gLineProgram;

class Graphics : public IBase {
public:
    ZEL_TYPE(Graphics, IBase)
    Graphics();
    ~Graphics() override;

    // Makes the context, reads the VSync setting, registers the built-in shader files, makes the
    // debug-line batch, registers the drawable types and builds the render targets. False when
    // no OpenGL 3.3 context could be made (after its error box), so start-up stops instead of
    // calling GL without a context.
    virtual bool Initialize();
    bool CreateContext();
    bool HasContext() const { return mContextReady; }

    // Draws every space of the scene through its cameras into the window; without a context
    // only the fade steps.
    void Render();
    // Switches the first two cameras of every space on and its last (the editor camera) off;
    // the other way round in the editor mode.
    void SwitchCameras(bool editorMode);
    // One step of the screen fade, then the spaces to draw, highest draw order first.
    void UpdateFade(std::vector<Space*>& spaces);

    // Appends the camera to the space's list, dropping its earlier entries.
    void AddCamera(Space* space, Camera* camera);
    // Erases every entry of the camera, from whichever space's list holds it.
    void RemoveCamera(Camera* camera);
    // The normal or alpha table after the renderable's alpha flag, in ascending z.
    void AddRenderable(Space* space, Renderable* renderable);
    void RemoveRenderable(Space* space, Renderable* renderable);
    void AddBackgroundRenderable(Space* space, Renderable* renderable);
    void RemoveBackgroundRenderable(Space* space, Renderable* renderable);
    void AddTextRenderable(Space* space, TextRenderable* text);
    void RemoveTextRenderable(Space* space, TextRenderable* text);
    // Forgets the camera list, tile map and tables of a space that is being deleted.
    void RemoveSpace(Space* space);
    // The space's tile map, or null (also for a null space).
    TileMap* GetTileMap(Space* space) const;

    // Resizes what the graphics system keeps per space (the tile map's mask) to the window.
    void ResizeSpaceTargets(Space* space, int width, int height);
    // Resizes the compose and blur targets when they exist.
    void ResizeRenderTargets(int width, int height);

    // Queue debug lines in world units; lines past the 2048th of a frame are dropped.
    void DrawLine(const ZEVec2& from, const ZEVec2& to, const ZEVec4& color);
    // The outline of an axis-aligned rectangle centred on (x, y).
    void DrawRect(float x, float y, float width, float height, const ZEVec4& color);
    // The outline of a rectangle centred on (x, y) turned by the angle, in opaque black.
    void DrawOrientedRect(float x, float y, float width, float height, float angle);
    // An arc of 24 straight lines from the start to the end angle (radians).
    void DrawArc(float x, float y, float radius, const ZEVec4& color, float startAngle, float endAngle);
    // Uploads and draws the queued lines with the view-projection, or without one over the
    // window in pixels.
    void FlushDebugLines(const ZEMtx44* viewProj = nullptr);
    // Empties the batch: the end of every frame, also one whose drawing ended early.
    void ClearDebugLines();
    // Whether the vertices, placed by the model matrix and the view-projection of the camera
    // drawing now, lie wholly beyond one edge of its box, so that drawing them lights no pixel.
    // False when no camera is drawing, or when a vertex lies behind the eye or is not a number.
    bool OutsideDrawingCamera(const std::vector<Vertex>& vertices, const ZEMtx44& model) const;

    float mZPlace = -7.0f;
    RenderTarget* mComposeTarget = nullptr;
    RenderTarget* mBlurTarget = nullptr;
    bool mPaused = false;
    bool mBlurNeeded = false;
    Camera* mCurrentCamera = nullptr;
    ZEMtx44 mBlurViewProj;
    // The view-projection of the camera whose normal and alpha tables are being drawn, while
    // they are; null at every other time (the blur pass among them).
    const ZEMtx44* mDrawingViewProj = nullptr;
    FrameBuffer* mCurrentFrameBuffer = nullptr;
    std::map<Space*, std::vector<Camera*>> mCameras;
    std::unordered_map<Space*, TileMap*> mTileMaps;
    std::vector<Renderable*> mBlurList;
    std::unordered_map<Space*, std::vector<Renderable*>> mBackgroundRenderables;
    std::unordered_map<Space*, std::vector<Renderable*>> mRenderables;
    std::unordered_map<Space*, std::vector<TextRenderable*>> mTextRenderables;
    std::unordered_map<Space*, std::vector<Renderable*>> mAlphaRenderables;
    // Its fourth component is the fade level.
    ZEVec4 mGeneralModCol = ZEVec4(1.0f, 1.0f, 1.0f, 1.0f);
    float mFadeTarget = 0.0f;
    bool mFading = false;
    bool mVSync = true;
    bool mVSyncSetting = true;
    // Off: every space is drawn anew in every frame, as the reference that kept pictures must match.
    bool mKeepStillPictures = true;

private:
    // Steps of Render; false when a renderable without an owner has ended the frame.
    bool DrawSpace(Space* space, float width, float height);
    bool DrawThroughCamera(Space* space, Camera* camera, float width, float height);
    void Compose(Space* space, int width, int height);
    // The first drawing into the space's framebuffer clears it, then puts the camera's scissor
    // box and viewport back (when given); later calls do nothing until the next space.
    void ClearSpaceOnce(const int* restoreBox);
    // Binds on unit 0 the nearest-texel sampler of the passes that draw a whole picture onto a
    // target of its size (nothing for another size); unbound again by the pass.
    void BindWholePictureSampler(unsigned pictureWidth, unsigned pictureHeight, int width, int height);
    // The nearest-texel sampler of the whole-picture passes, made on first use.
    unsigned WholePictureSampler();
    // Widens the box drawn into this frame by what the renderable's last drawing covers through
    // the camera being drawn, or by the camera's whole box when that is not known.
    void AddDrawn(const Renderable& renderable, const ZEMtx44& viewProj);
    void AddDrawnCameraBox();
    void UniteDrawn(int x0, int y0, int x1, int y1);
    // Whether a renderable of the space's tables is outlined, so that its glow picture is read.
    bool SpaceMayGlow(Space* space);
    // The first composition of the frame clears the compose target.
    void ClearComposeOnce();
    // Composes the spaces whose compositions were held back, in order (see mHeldSpaces).
    void ComposeHeldSpaces(int width, int height);
    // Draws the held spaces straight onto the window in one pass when they can go that way;
    // false, with nothing drawn, when they cannot.
    bool DrawHeldSpacesOntoTheWindow(int width, int height);
    // The mesh of the window's composed cells, made on first use.
    Model& CellModel();
    // Two triangles over the pixels x0 to x1 and y0 to y1 (far edges outside) of the window.
    static void AddCellRectangle(std::vector<Vertex>& vertices, int x0, int y0, int x1, int y1, int width, int height);
    bool AddBlurGlow(Space* space, int width, int height);
    void Blur(FrameBuffer& frameBuffer, RenderTarget* rebind);
    // Puts the frame's GL state back after a renderable without an owner, and says so once.
    void AbandonFrame(const Renderable* renderable, const char* table, const Space* space, int width, int height);
    // The clears of the space's cameras and their walks through its tables.
    bool DrawCameras(Space* space, float width, float height);
    // All that drawing the space now would read, into mStillKey; false when something it holds
    // cannot say (a kind whose update may change its drawing, text, a tile map, the alpha
    // table, outlines, debug lines) or when it holds too much to be worth saying, and then it
    // is drawn.
    bool MakeStillKey(Space* space, const FrameBuffer& frame, int width, int height);

    bool mContextReady = false;
    SpriteRuns mRuns;
    bool mSpaceCleared = false;
    // The clearing cameras of the space being drawn were cleared together, up front.
    bool mCamerasClearedAsOne = false;
    bool mComposeCleared = false;
    // The frame's first spaces to be composed, held back while nothing else has been composed:
    // a frame of a few spaces at full light goes straight from their pictures to the window.
    static constexpr int kMaxHeldSpaces = 4;
    Space* mHeldSpaces[kMaxHeldSpaces] = {};
    int mHeldCount = 0;
    unsigned mWholePictureSampler = 0;
    std::unique_ptr<Model> mCellModel;
    int mSpaceSize[2] = {0, 0};
    // The scissor box of the camera being drawn: x, y, width, height.
    int mCameraBox[4] = {0, 0, 0, 0};
    // What the space being drawn has drawn into its framebuffer this frame, camera clears
    // included: x0, y0, x1, y1 in pixels, the far edges outside; empty while x1 <= x0. The next
    // frame clears only that much of it.
    int mDrawnBox[4] = {0, 0, 0, 0};
    std::unordered_set<const Renderable*> mOrphansReported;
    // What a space's last drawing read, and what it left: a space that would be drawn exactly
    // so again, into a picture that still holds that drawing, keeps its picture instead.
    struct StillPicture {
        std::vector<uint32_t> key;
        bool cleared = false;
        int drawn[4] = {0, 0, 0, 0};
        Camera* lastCamera = nullptr;
    };
    std::unordered_map<const Space*, StillPicture> mStillPictures;
    std::vector<uint32_t> mStillKey;
    // The spaces of the frame being drawn; kept, so a frame allocates no list of its own.
    std::vector<Space*> mDrawnSpaces;
};

} // namespace ZEL
