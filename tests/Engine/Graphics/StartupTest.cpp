// Start-up of the graphics system: what it makes and registers, and what happens without OpenGL.
#include "Engine/App/Scene.h"
#include "Engine/Core/Factory.h"
#include "Engine/Core/Space.h"
#include "Engine/Graphics/Texture.h"
#include "FrameKit.h"
#include "Platform/NativeWindow.h"

#include <algorithm>

namespace ZEL {
namespace {

using StartupTest = FrameTest;

// Looks at the state right after start-up, before a test has drawn. The line batch already holds
// its 4096 vertices while gDebugLineCount is 0, so the size of the model says nothing about how
// many vertices are in use.
TEST_F(StartupTest, StartUpMakesTheLineBatchAndRegistersTheDrawableTypes) {
    // ASSERT rather than EXPECT, because the checks below follow this pointer.
    ASSERT_NE(gDebugLines, nullptr);
    EXPECT_EQ(gDebugLines->mVertices.size(), 4096u);
    EXPECT_EQ(gDebugLines->mPrimitive, Model::Lines);
    // The vertices start as opaque black. The ASSERT ends the test at the first wrong vertex
    // instead of printing up to 4096 failures.
    for (const Vertex& v : gDebugLines->mVertices)
        ASSERT_TRUE(v.mColor[0] == 0 && v.mColor[1] == 0 && v.mColor[2] == 0 && v.mColor[3] == 1);
    EXPECT_EQ(gDebugLineCount, 0);
    EXPECT_NE(gLineProgram, nullptr);
    for (const char* name : {"Renderable", "Camera", "SkeletonRenderable", "ParticleEmitter", "TextRenderable", "TileMap"})
        EXPECT_TRUE(GetSingleton<Factory>()->IsRegistered(name)) << name;
    EXPECT_NE(mGraphics->mComposeTarget->mFbo, 0u);
    EXPECT_EQ(mGraphics->mComposeTarget->mWidth, static_cast<unsigned>(kWidth));
    EXPECT_TRUE(mBoxes.mBoxes.empty());
}

// Each side falls back on its own: a zero width becomes 1280 and a zero height 720, so 0x600 gives
// 1280x600 and 300x0 gives 300x720. The sizes are read back from OpenGL, so the storage itself is
// measured and not the fields of the classes.
TEST_F(StartupTest, SurfacesTakeTheStandInSizeForAZeroSide) {
    struct SizeCase {
        unsigned width, height;
        GLint expectedWidth, expectedHeight;
    };
    const SizeCase cases[] = {{0, 0, 1280, 720}, {0, 600, 1280, 600}, {300, 0, 300, 720}, {200, 100, 200, 100}};
    auto textureSize = [](GLuint texture, GLint& w, GLint& h) {
        glBindTexture(GL_TEXTURE_2D, texture);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
        glBindTexture(GL_TEXTURE_2D, 0);
    };
    auto depthSize = [](GLuint depth, GLint& w, GLint& h) {
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_WIDTH, &w);
        glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_HEIGHT, &h);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
    };
    // FrameBuffer needs Create before its first Resize and Destroy at the end, while the other two
    // surfaces are resized here straight after construction.
    FrameBuffer frame;
    frame.Create();
    RenderTarget target;
    RenderTexture mask;
    // The same three surfaces go through all the cases, so a case also checks the change from the
    // size before it. The texture and depth names are fetched after the resizes, since a resize
    // may replace the objects.
    for (const SizeCase& c : cases) {
        frame.Resize(c.width, c.height);
        target.Resize(c.width, c.height);
        mask.Resize(c.width, c.height);
        const std::vector<std::pair<const char*, GLuint>> textures = {
            {"frame colour 0", frame.mColor0}, {"frame colour 1", frame.mColor1}, {"target colour", target.mColor},
            {"mask texture", mask.mTexture->mGLTexture}};
        for (auto [label, texture] : textures) {
            GLint w = 0, h = 0;
            textureSize(texture, w, h);
            EXPECT_EQ(w, c.expectedWidth) << label << " " << c.width << "x" << c.height;
            EXPECT_EQ(h, c.expectedHeight) << label << " " << c.width << "x" << c.height;
        }
        for (GLuint depth : {frame.mDepth, target.mDepth, mask.mDepth}) {
            GLint w = 0, h = 0;
            depthSize(depth, w, h);
            EXPECT_EQ(w, c.expectedWidth);
            EXPECT_EQ(h, c.expectedHeight);
        }
    }
    frame.Destroy();
}

// The limit for a side is the smaller of the desktop's size and the largest renderbuffer the
// driver allows. A 1920x1080 desktop with a driver limit of 16384 gives 1920x1080 for a request of
// 32767x32767.
TEST_F(StartupTest, SurfacesAskedPastWhatCanBeDrawnTakeTheLargestThatCan) {
    const Platform::Rect desktop = Platform::DesktopRect();
    GLint most = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &most);
    // The size is the difference of the edges, as a desktop rectangle need not start at 0.
    const unsigned wide = std::min<unsigned>(static_cast<unsigned>(desktop.right - desktop.left), static_cast<unsigned>(most));
    const unsigned tall = std::min<unsigned>(static_cast<unsigned>(desktop.bottom - desktop.top), static_cast<unsigned>(most));
    ASSERT_GT(wide, 0u);
    FrameBuffer frame;
    frame.Create();
    RenderTarget target;
    for (unsigned side : {32767u, 65535u}) {
        frame.Resize(side, side);
        // Only the width is too large here, and the height of 100 must come back unchanged: the
        // sides are limited separately.
        target.Resize(side, 100);
        EXPECT_EQ(frame.mWidth, wide) << side;
        EXPECT_EQ(frame.mHeight, tall) << side;
        EXPECT_EQ(target.mWidth, wide) << side;
        EXPECT_EQ(target.mHeight, 100u) << side;
        // Storage asked from OpenGL beyond its maximum raises GL_INVALID_VALUE, so a clean error
        // state shows that the size was cut before the call.
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << side;
    }
    frame.Destroy();
}

// Draws one quad and reads the same pixel from both colour attachments, which shows that a single
// draw writes two outputs.
TEST_F(StartupTest, SpaceFrameBufferFillsBothColourTexturesAtOnce) {
    FrameBuffer frame;
    frame.Create();
    frame.Resize(16, 16);
    glBindFramebuffer(GL_FRAMEBUFFER, frame.mFbo);
    glViewport(0, 0, 16, 16);
    // If the scissor test is on, it clips the clear as well as the draw, so its box has to cover
    // the whole 16x16 surface.
    glScissor(0, 0, 16, 16);
    // Clearing to zero, alpha included, means that an alpha of 255 read back below can only come
    // from the draw.
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    TResource<ShaderProgram>* program = GetResource<ShaderProgram>("VertexColor.shader");
    ASSERT_TRUE(program && program->mData);
    glUseProgram(program->mData->mHandle);
    program->mData->SetUniform("mtxViewProj", ZEMtx44::Scale(2, 2, 1));
    program->mData->SetUniform("mtxModel", ZEMtx44::Identity());
    // With the depth test off, the quad lands whatever its depth is. The test is switched on again
    // right after the draw.
    glDisable(GL_DEPTH_TEST);
    GetResource<Model>("Quad.model")->mData->Draw();
    glEnable(GL_DEPTH_TEST);
    unsigned char picture[4] = {}, glow[4] = {};
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    // Pixel (8, 8) has its centre at 8.5 / 16 * 2 - 1 = 0.0625 in normalized coordinates, so the
    // quad only has to cover the middle of the surface.
    glReadPixels(8, 8, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, picture);
    glReadBuffer(GL_COLOR_ATTACHMENT1);
    glReadPixels(8, 8, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, glow);
    EXPECT_GT(picture[0] + picture[1] + picture[2], 0) << "the vertex colours land in colour texture 0";
    EXPECT_EQ(picture[3], 255);
    EXPECT_EQ(glow[3], 255) << "the second output lands in colour texture 1";
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    frame.Destroy();
}

// Resizes five times, to widths 64 to 68, and checks that the depth buffers of the earlier sizes
// are gone and that the current one is attached.
TEST_F(StartupTest, RenderTextureKeepsExactlyOneDepthBufferThroughResizes) {
    RenderTexture mask;
    std::vector<GLuint> earlier;
    for (int i = 0; i < 5; ++i) {
        // Stored before the resize, so the list ends with the name that the last resize replaces
        // and never receives the one still in use.
        earlier.push_back(mask.mDepth);
        mask.Resize(64 + i, 32);
    }
    for (GLuint depth : earlier)
        EXPECT_FALSE(glIsRenderbuffer(depth)) << depth;
    glBindFramebuffer(GL_FRAMEBUFFER, mask.mFbo);
    GLint attached = 0;
    // Asks the framebuffer itself what is attached; mDepth alone could name a buffer that was
    // never attached.
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME,
                                          &attached);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    EXPECT_EQ(static_cast<GLuint>(attached), mask.mDepth);
}

// A plain TEST without the fixture, so it clears up the scene and the singletons itself. The
// recorder is set up before Initialize so that it catches the failure box, and the window is
// destroyed first so that Initialize has none to work with.
TEST(StartupWithoutGL, FailedContextIsReportedAndNothingDraws) {
    TestKit::BoxRecorder boxes(1);
    Platform::DestroyMainWindow();
    Graphics* graphics = GetSingleton<Graphics>();
    EXPECT_FALSE(graphics->Initialize());
    ASSERT_EQ(boxes.mBoxes.size(), 1u);
    EXPECT_NE(boxes.mBoxes[0].text.find("OpenGL Failed to initialize"), std::string::npos) << boxes.mBoxes[0].text;
    EXPECT_FALSE(graphics->HasContext());

    // A scene that would draw: without a context only the fade runs, and no GL call is made.
    Space* space = GetSingleton<Factory>()->Create<Space>();
    space->mName = "Main";
    GetSingleton<Scene>()->mSpaces.push_back(space);
    // The lookup alone creates the camera entry for this space.
    graphics->mCameras[space];
    graphics->DrawLine(ZEVec2(0, 0), ZEVec2(1, 1), ZEVec4(1, 1, 1, 1));
    graphics->mFadeTarget = 0.0f;
    graphics->mFading = true;
    // The fade has to reach its target within these 200 frames, which shows that Render still
    // advances it without a context. The requested line must not stay counted either.
    for (int i = 0; i < 200; ++i) {
        graphics->Render();
        graphics->FlushDebugLines();
    }
    EXPECT_FALSE(graphics->mFading);
    EXPECT_EQ(gDebugLineCount, 0);
    // The spaces are removed while the scene and graphics singletons still exist.
    GetSingleton<Scene>()->RemoveSpaces();
    DeleteSingletons();
}

} // namespace
} // namespace ZEL
