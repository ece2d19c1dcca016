// Whole frames of the graphics system drawn on a hidden window and read back.
#include "FrameKit.h"

#include <cstring>
#include <vector>

namespace ZEL {
namespace {

constexpr int kLeft = 80;
constexpr int kRight = 240;
constexpr int kMiddle = 120;

TEST_F(FrameTest, SpaceWithACameraClearsItsViewportAndComposesToTheWindow) {
    struct ViewportCase {
        const char* label;
        ZEVec4 viewport;
        Rgba left;
        Rgba right;
    };
    const ViewportCase cases[] = {
        {"whole window", {0, 0, 1, 1}, {255, 0, 0, 255}, {255, 0, 0, 255}},
        {"left half", {0, 0, 0.5f, 1}, {255, 0, 0, 255}, {0, 0, 0, 255}},
        {"right half", {0.5f, 0, 1, 1}, {0, 0, 0, 255}, {255, 0, 0, 255}},
    };
    for (const ViewportCase& c : cases) {
        mScene->RemoveSpaces();
        Space* space = AddSpace("Main", 10);
        AddCamera(space, c.viewport, true, kRed);
        Frame();
        EXPECT_TRUE(Near(WindowColor(kLeft, kMiddle), c.left)) << c.label << " " << Show(WindowColor(kLeft, kMiddle));
        EXPECT_TRUE(Near(WindowColor(kRight, kMiddle), c.right)) << c.label << " " << Show(WindowColor(kRight, kMiddle));
    }
}

TEST_F(FrameTest, SpacesComposeFromTheHighestDrawOrderDownSoTheLowestIsOnTop) {
    struct OrderCase {
        int wholeOrder;
        int halfOrder;
        bool halfOnTop;
    };
    const OrderCase cases[] = {{20, 10, true}, {10, 20, false}, {5, 5, true}};
    for (const OrderCase& c : cases) {
        mScene->RemoveSpaces();
        AddCamera(AddSpace("Whole", c.wholeOrder), ZEVec4(0, 0, 1, 1), true, kGreen);
        AddCamera(AddSpace("Half", c.halfOrder), ZEVec4(0, 0, 0.5f, 1), true, kRed);
        Frame();
        const Rgba left = WindowColor(kLeft, kMiddle);
        EXPECT_TRUE(Near(left, c.halfOnTop ? Rgba{255, 0, 0, 255} : Rgba{0, 255, 0, 255}))
            << c.wholeOrder << "/" << c.halfOrder << " " << Show(left);
        EXPECT_TRUE(Near(WindowColor(kRight, kMiddle), {0, 255, 0, 255}));
    }
}

TEST_F(FrameTest, SpacesOutsideTheDrawOrdersZeroToNinetyNineAreNotDrawn) {
    for (int order : {-1, 100}) {
        mScene->RemoveSpaces();
        AddCamera(AddSpace("Main", order), ZEVec4(0, 0, 1, 1), true, kRed);
        Frame();
        EXPECT_TRUE(Near(WindowColor(kLeft, kMiddle), {0, 0, 0, 255})) << order;
    }
}

TEST_F(FrameTest, SpritesOfATableAreDrawnInAscendingZThroughEveryEnabledCameraThatShowsSomething) {
    Space* space = AddSpace("Main", 10);
    Camera* first = AddCamera(space, ZEVec4(0, 0, 0.5f, 1), true, kBlue);
    Camera* second = AddCamera(space, ZEVec4(0.5f, 0, 1, 1), true, kBlue);
    Camera* off = AddCamera(space);
    off->mEnabled = false;
    // As the shipped scenes' second camera: enabled, but its viewport has no area.
    AddCamera(space, ZEVec4(0, 0, 0, 0), true, kGreen);
    // Added far side last: the nearer red one must still cover it.
    TestSprite* nearer = AddSprite(space, 0, 0, 5, 400, 100, kRed);
    TestSprite* farther = AddSprite(space, 0, 0, 1, 400, 200, kGreen);
    Frame();
    EXPECT_TRUE(Near(WindowColor(kLeft, kMiddle), {255, 0, 0, 255})) << Show(WindowColor(kLeft, kMiddle));
    EXPECT_TRUE(Near(WindowColor(kLeft, kMiddle + 70), {0, 255, 0, 255}));
    EXPECT_TRUE(Near(WindowColor(kLeft, kMiddle + 110), {0, 0, 255, 255}));
    for (TestSprite* sprite : {nearer, farther}) {
        // Updated once per enabled camera, the one without area included; drawn only where it shows.
        EXPECT_EQ(sprite->mUpdates, 3);
        EXPECT_EQ(sprite->mCamerasSeen, (std::vector<Camera*>{first, second}));
    }
}

TEST_F(FrameTest, FadeLevelDarkensEverySpaceAndThePicture) {
    struct LevelCase {
        float level;
        Rgba expected;
    };
    // The level acts on each space's composition and again on the way to the window.
    const LevelCase cases[] = {{1.0f, {255, 255, 255, 255}}, {0.0f, {0, 0, 0, 255}}, {0.5f, {16, 16, 16, 255}}};
    AddCamera(AddSpace("Main", 10), ZEVec4(0, 0, 1, 1), true, kWhite);
    for (const LevelCase& c : cases) {
        mGraphics->mGeneralModCol.w = c.level;
        mGraphics->mFading = false;
        Frame();
        EXPECT_TRUE(Near(WindowColor(kLeft, kMiddle), c.expected, 4)) << c.level << " " << Show(WindowColor(kLeft, kMiddle));
    }
}

TEST_F(FrameTest, FadeReportsArriveInTheFramesTheFadeTableGives) {
    struct FadeCase {
        const char* label;
        float startLevel;
        float target;
        std::vector<int> outFrames;
        int firstIn;
        int lastIn;
        int endFrame;
    };
    const FadeCase cases[] = {
        {"out from full", 1.0f, 0.0f, {110}, 0, 0, 110},
        {"in from dark", 0.0f, 1.0f, {}, 1, 110, 110},
        {"out while dark", 0.0f, 0.0f, {1}, 0, 0, 1},
        {"in while full", 1.0f, 1.0f, {}, 1, 1, 1},
    };
    AddCamera(AddSpace("Main", 10), ZEVec4(0, 0, 1, 1), true, kWhite);
    for (const FadeCase& c : cases) {
        FadeListener listener;
        Dispatcher()->Subscribe(mGraphics, &listener, &FadeListener::OnOut);
        Dispatcher()->Subscribe(mGraphics, &listener, &FadeListener::OnIn);
        mGraphics->mGeneralModCol.w = c.startLevel;
        mGraphics->mFadeTarget = c.target;
        mGraphics->mFading = true;
        int endFrame = 0;
        for (listener.mFrame = 1; listener.mFrame <= 200; ++listener.mFrame) {
            Frame();
            if (!mGraphics->mFading && endFrame == 0)
                endFrame = listener.mFrame;
        }
        std::vector<int> outFrames;
        for (auto [frame, which] : listener.mOut) {
            outFrames.push_back(frame);
            EXPECT_EQ(which, 1) << c.label;
        }
        EXPECT_EQ(outFrames, c.outFrames) << c.label;
        EXPECT_EQ(endFrame, c.endFrame) << c.label;
        if (c.firstIn == 0) {
            EXPECT_TRUE(listener.mIn.empty()) << c.label;
        } else {
            ASSERT_FALSE(listener.mIn.empty()) << c.label;
            EXPECT_EQ(listener.mIn.front(), c.firstIn) << c.label;
            EXPECT_EQ(listener.mIn.back(), c.lastIn) << c.label;
            EXPECT_EQ(listener.mIn.size(), static_cast<size_t>(c.lastIn - c.firstIn + 1)) << c.label;
        }
        const Rgba expected = c.target == 0.0f ? Rgba{0, 0, 0, 255} : Rgba{255, 255, 255, 255};
        EXPECT_TRUE(Near(WindowColor(kLeft, kMiddle), expected)) << c.label << " " << Show(WindowColor(kLeft, kMiddle));
        Dispatcher()->Unsubscribe(mGraphics, &FadeListener::OnOut);
        Dispatcher()->Unsubscribe(mGraphics, &FadeListener::OnIn);
    }
}

TEST_F(FrameTest, DebugLinesAppearOverMainAndHudThroughTheirCamerasAndAreThenEmptied) {
    struct LineCase {
        const char* space;
        bool drawn;
    };
    const LineCase cases[] = {{"Main", true}, {"HUD", true}, {"PauseMenu", false}};
    for (const LineCase& c : cases) {
        mScene->RemoveSpaces();
        AddCamera(AddSpace(c.space, 10), ZEVec4(0, 0, 1, 1), true, kBlue);
        // One world unit a pixel, origin at the window centre: y 0.5 is the middle of row 120.
        mGraphics->DrawLine(ZEVec2(-100, 0.5f), ZEVec2(100, 0.5f), kRed);
        Frame();
        EXPECT_EQ(gDebugLineCount, 0) << c.space;
        const Rgba on = WindowColor(160, 120);
        EXPECT_TRUE(Near(on, c.drawn ? Rgba{255, 0, 0, 255} : Rgba{0, 0, 255, 255})) << c.space << " " << Show(on);
        EXPECT_TRUE(Near(WindowColor(160, 130), {0, 0, 255, 255})) << c.space;
        Frame();
        EXPECT_TRUE(Near(WindowColor(160, 120), {0, 0, 255, 255})) << c.space << ": the lines stayed a second frame";
    }
}

TEST_F(FrameTest, DebugLineBatchTakes2048LinesAFrameAndDropsTheRest) {
    for (int i = 0; i < 2049; ++i)
        mGraphics->DrawLine(ZEVec2(0, 0), ZEVec2(1, static_cast<float>(i)), kRed);
    EXPECT_EQ(gDebugLineCount, 4096);
    EXPECT_EQ(gDebugLines->mVertices[4095].mPosition[1], 2047.0f);
    Frame();
    EXPECT_EQ(gDebugLineCount, 0);
}

TEST_F(FrameTest, DebugShapesQueueTheirCornersAndArcsWrapPastTheEnd) {
    mGraphics->DrawRect(0, 0, 2, 4, kRed);
    const float rect[8][2] = {{-1, 2}, {1, 2}, {1, 2}, {1, -2}, {-1, -2}, {1, -2}, {-1, -2}, {-1, 2}};
    ASSERT_EQ(gDebugLineCount, 8);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(gDebugLines->mVertices[i].mPosition[0], rect[i][0]) << i;
        EXPECT_EQ(gDebugLines->mVertices[i].mPosition[1], rect[i][1]) << i;
    }
    mGraphics->ClearDebugLines();
    // From 1 radian round to 2 pi: the last segment ends at angle 2 pi, on the x axis.
    mGraphics->DrawArc(0, 0, 10, kRed, 1.0f, 0.0f);
    ASSERT_EQ(gDebugLineCount, 48);
    EXPECT_NEAR(gDebugLines->mVertices[0].mPosition[0], 10 * std::cos(1.0f), 1e-4);
    EXPECT_NEAR(gDebugLines->mVertices[47].mPosition[0], 10.0f, 1e-3);
    EXPECT_NEAR(gDebugLines->mVertices[47].mPosition[1], 0.0f, 1e-3);
}

TEST_F(FrameTest, RenderableWithoutOwnerEndsTheFrameWithTheStatePutBackAndIsNamedOnce) {
    Space* space = AddSpace("Main", 10);
    AddCamera(space, ZEVec4(0, 0, 1, 1), true, kRed);
    auto* orphan = new TestSprite();
    orphan->mName = "lost sprite";
    mLooseSprites.push_back(orphan);
    mLooseSpace = space;
    mGraphics->AddRenderable(space, orphan);
    mGraphics->DrawLine(ZEVec2(-100, 0.5f), ZEVec2(100, 0.5f), kGreen);

    const std::string printed = TestKit::Printed([this] {
        Frame();
        Frame();
    });
    EXPECT_EQ(orphan->mRenders, 0);
    EXPECT_TRUE(Near(WindowColor(kLeft, kMiddle), {0, 0, 0, 255})) << "nothing is composed after the orphan";
    size_t first = printed.find("lost sprite");
    EXPECT_NE(first, std::string::npos) << printed;
    EXPECT_EQ(printed.find("lost sprite", first + 1), std::string::npos) << printed;
    EXPECT_EQ(gDebugLineCount, 0);

    GLint framebuffer = -1, program = -1, unit = -1, texture = -1, vertexArray = -1, depthTest = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &unit);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vertexArray);
    glGetIntegerv(GL_DEPTH_TEST, &depthTest);
    EXPECT_EQ(framebuffer, 0);
    EXPECT_EQ(program, 0);
    EXPECT_EQ(unit, GL_TEXTURE0);
    EXPECT_EQ(texture, 0);
    EXPECT_EQ(vertexArray, 0);
    EXPECT_EQ(depthTest, GL_TRUE);
    EXPECT_EQ(mGraphics->mCurrentFrameBuffer, nullptr);

    mGraphics->RemoveRenderable(space, orphan);
    Frame();
    EXPECT_TRUE(Near(WindowColor(kLeft, kMiddle), {255, 0, 0, 255})) << Show(WindowColor(kLeft, kMiddle));
}

TEST_F(FrameTest, AlphaSpriteShowsOnlyOverWhatWasDrawnBeneathIt) {
    Space* space = AddSpace("Main", 10);
    AddCamera(space, ZEVec4(0, 0, 1, 1), false);
    AddSprite(space, -80, 0, 0, 160, 240, kRed);
    AddSprite(space, 0, 0, 1, 320, 240, kGreen, true);
    Frame();
    EXPECT_TRUE(Near(WindowColor(kLeft, kMiddle), {0, 255, 0, 255})) << Show(WindowColor(kLeft, kMiddle));
    EXPECT_TRUE(Near(WindowColor(kRight, kMiddle), {0, 0, 0, 255})) << Show(WindowColor(kRight, kMiddle));
}

TEST_F(FrameTest, SpriteDrawnAfterAnAlphaSpriteInAnEarlierFrameIsNotMasked) {
    Space* space = AddSpace("Main", 10);
    AddCamera(space, ZEVec4(0, 0, 1, 1), false);
    AddSprite(space, -80, 0, 0, 160, 240, kRed, true);
    AddSprite(space, 80, 0, 0, 160, 240, kBlue);
    Frame();
    Frame();
    EXPECT_TRUE(Near(WindowColor(kRight, kMiddle), {0, 0, 255, 255})) << Show(WindowColor(kRight, kMiddle));
}

TEST_F(FrameTest, BlurEdgeSpriteGlowsAroundItAndKeepsItsPicture) {
    Space* space = AddSpace("Main", 10);
    AddCamera(space, ZEVec4(0, 0, 1, 1), true, ZEVec4(0, 0, 0, 1));
    TestSprite* sprite = AddSprite(space, 0, 0, 0, 40, 40, kRed);
    sprite->mBlurEdge = true;
    sprite->mOutlineColor = kGreen;
    Frame();
    EXPECT_EQ(mGraphics->mBlurList, (std::vector<Renderable*>{sprite}));
    EXPECT_TRUE(Near(WindowColor(160, 120), {255, 0, 0, 255})) << Show(WindowColor(160, 120));
    // The outline reaches 30 units from the centre; the glow spreads a few pixels beyond it.
    const Rgba glow = WindowColor(160 + 32, 120);
    EXPECT_GT(glow[1], 8) << Show(glow);
    EXPECT_EQ(glow[0], 0) << Show(glow);
    EXPECT_TRUE(Near(WindowColor(10, 10), {0, 0, 0, 255})) << Show(WindowColor(10, 10));
}

TEST_F(FrameTest, GlowWithNothingToRedrawLeavesTheComposedPicturesWhole) {
    // A blur-edge sprite of the alpha table asks for the glow passes but is not in the blur
    // list, so nothing draws after the glow's composition: what comes next must still read its
    // pictures from the unit its shader samples.
    Space* glowing = AddSpace("Glowing", 20);
    AddCamera(glowing, ZEVec4(0, 0, 1, 1), true, kGreen);
    TestSprite* sprite = AddSprite(glowing, 0, 0, 1, 40, 40, kRed, true);
    sprite->mBlurEdge = true;
    AddCamera(AddSpace("Top", 10), ZEVec4(0.5f, 0, 1, 1), true, kBlue);
    Frame();
    EXPECT_TRUE(Near(WindowColor(20, 20), {0, 255, 0, 255}, 6)) << Show(WindowColor(20, 20));
    EXPECT_TRUE(Near(WindowColor(300, 20), {0, 0, 255, 255})) << Show(WindowColor(300, 20));
}

TEST_F(FrameTest, EmptySceneShowsOpaqueBlack) {
    Frame();
    EXPECT_TRUE(Near(WindowColor(kLeft, kMiddle), {0, 0, 0, 255}));
}

TEST_F(FrameTest, MinimisedWindowGivesStandInSurfacesAndDrawingResumesAfterIt) {
    Space* space = AddSpace("Main", 10);
    AddCamera(space, ZEVec4(0, 0, 1, 1), true, kRed);
    Window* window = GetSingleton<Window>();
    window->mClientWidth = 0;
    window->mClientHeight = 0;
    mScene->Resize(0, 0);
    Frame();
    EXPECT_EQ(space->mFrameBuffer->mWidth, 1280u);
    EXPECT_EQ(space->mFrameBuffer->mHeight, 720u);
    window->mClientWidth = kWidth;
    window->mClientHeight = kHeight;
    mScene->Resize(kWidth, kHeight);
    Frame();
    EXPECT_TRUE(Near(WindowColor(kLeft, kMiddle), {255, 0, 0, 255}));
}

// A space that draws a few sprites is cleared only where it drew, frame after frame: what a
// sprite left where it no longer is must not show, at full light (one pass onto the window, cut
// around what each space drew) or at half light (the compositions one by one).
TEST_F(FrameTest, ASpriteThatMovesOrGoesLeavesNothingBehindInASpaceThatDrawsLittle) {
    for (float light : {1.0f, 0.5f}) {
        mScene->RemoveSpaces();
        mGraphics->mGeneralModCol = ZEVec4(light, light, light, 1.0f);
        AddCamera(AddSpace("Under", 20), ZEVec4(0, 0, 1, 1), true, kGreen);
        Space* over = AddSpace("Over", 10);
        AddCamera(over, ZEVec4(0, 0, 1, 1), false);
        GameObject* object = AddObject(over, "Sprite", ZEVec3(-80, 0, 0), ZEVec2(40, 40));
        object->GetComp<TransformComp>()->Initialize();
        object->GetComp<TransformComp>()->Update();
        auto* sprite = object->AddComp<Renderable>();
        sprite->Initialize();
        sprite->mModColor = kRed;
        Frame();
        const Rgba under = WindowColor(kRight, kMiddle);
        const Rgba drawn = WindowColor(kLeft, kMiddle);
        EXPECT_FALSE(Near(drawn, under, 8)) << light << ": the sprite does not show " << Show(drawn);

        TransformComp* transform = object->GetComp<TransformComp>();
        transform->mLocal.mPosition = ZEVec3(80, 0, 0);
        transform->Update();
        Frame();
        // Its old place, the centre and just inside each edge (it covered 60 to 100 across and
        // 100 to 140 up).
        for (auto [x, y] : {std::pair{kLeft, kMiddle}, {61, kMiddle}, {98, kMiddle}, {kLeft, 101}, {kLeft, 138}})
            EXPECT_EQ(WindowColor(x, y), under) << light << ": a trail where it was, at " << x << "," << y;
        EXPECT_EQ(WindowColor(kRight, kMiddle), drawn) << light << ": not where it went";

        sprite->mEnabled = false;
        Frame();
        EXPECT_EQ(WindowColor(kRight, kMiddle), under) << light << ": still there once hidden";
        EXPECT_EQ(WindowColor(kLeft, kMiddle), under) << light;
    }
    mGraphics->mGeneralModCol = ZEVec4(1, 1, 1, 1);
}

TEST_F(FrameTest, CamerasThatClearTheirOwnBoxesShowTheirOwnClearsAndDrawing) {
    // Two clearing cameras side by side or overlapping; the first sees a green sprite over all
    // it shows, the second looks away from it. Each camera's clear must hold over whatever an
    // earlier camera drew in its box.
    struct ClearCase {
        const char* label;
        ZEVec4 firstPort, secondPort;
        ZEVec4 firstClear, secondClear;
        int x;
        Rgba seen;
    };
    const Rgba green{0, 255, 0, 255}, red{255, 0, 0, 255}, blue{0, 0, 255, 255};
    const ClearCase cases[] = {
        {"halves of one colour, the first's", {0, 0, 0.5f, 1}, {0.5f, 0, 1, 1}, kBlue, kBlue, kLeft, green},
        {"halves of one colour, the second's", {0, 0, 0.5f, 1}, {0.5f, 0, 1, 1}, kBlue, kBlue, kRight, blue},
        {"halves of two colours", {0, 0, 0.5f, 1}, {0.5f, 0, 1, 1}, kBlue, kRed, kRight, red},
        {"overlapping boxes of one colour", {0, 0, 0.75f, 1}, {0.25f, 0, 1, 1}, kRed, kRed, 160, red},
        {"overlapping boxes, the first's alone", {0, 0, 0.75f, 1}, {0.25f, 0, 1, 1}, kRed, kRed, 40, green},
    };
    for (const ClearCase& c : cases) {
        mScene->RemoveSpaces();
        Space* space = AddSpace("Split", 20);
        AddCamera(space, c.firstPort, true, c.firstClear);
        Camera* second = AddCamera(space, c.secondPort, true, c.secondClear);
        AddSprite(space, 0, 0, 0, 4000, 4000, kGreen);
        // The second camera sees the sprite in the first frame, so a clear left out in the next
        // would leave its green.
        Frame();
        TransformComp* place = second->mOwner->GetComp<TransformComp>();
        place->mLocal.mPosition = ZEVec3(100000, 0, 20);
        place->Update();
        Frame();
        EXPECT_EQ(WindowColor(c.x, kMiddle), c.seen) << c.label << ": " << Show(WindowColor(c.x, kMiddle));
    }
}

// At full light the held spaces go onto the window in one pass, cut into cells by what each
// space drew, whatever order the cells are drawn in. A fifth space that draws nothing visible
// sends the same spaces through the compose target one by one instead: both must give the
// same window, pixel for pixel, where one, two, three or four spaces drew.
TEST_F(FrameTest, WindowComposedInCellsMatchesTheCompositionsOneByOne) {
    mScene->RemoveSpaces();
    AddCamera(AddSpace("Sky", 40), ZEVec4(0, 0, 1, 1), true, ZEVec4(0.2f, 0.4f, 0.6f, 1.0f));
    struct Layer {
        const char* name;
        int order;
        float x, y, w, h;
        ZEVec4 colour;
    };
    const Layer layers[] = {
        {"Left", 30, -40, 0, 120, 100, ZEVec4(1.0f, 0.0f, 0.0f, 0.5f)},
        {"Right", 20, 30, 20, 120, 100, ZEVec4(0.0f, 1.0f, 0.0f, 0.6f)},
        {"Top", 10, 0, 60, 60, 40, ZEVec4(1.0f, 1.0f, 0.0f, 0.7f)},
    };
    for (const Layer& layer : layers) {
        Space* space = AddSpace(layer.name, layer.order);
        AddCamera(space, ZEVec4(0, 0, 1, 1), false);
        // A plain sprite, so that the space records the box it drew and not its camera's.
        GameObject* object = AddObject(space, "Sprite", ZEVec3(layer.x, layer.y, 0), ZEVec2(layer.w, layer.h));
        object->GetComp<TransformComp>()->Initialize();
        object->GetComp<TransformComp>()->Update();
        auto* sprite = object->AddComp<Renderable>();
        sprite->Initialize();
        sprite->mModColor = layer.colour;
    }
    const auto readWindow = [] { return TestKit::ReadWindowPixels(kWidth, kHeight); };
    // The second frame is the first one that clears each space only where it drew. The window
    // is painted over before it, so that a cell left out would show.
    Frame();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glClearColor(1.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    Frame();
    const std::vector<unsigned char> cells = readWindow();
    // The sprites show: all four spaces against the sky alone, and each of two layers over it.
    EXPECT_NE(WindowColor(160, 165), WindowColor(20, 20));
    EXPECT_NE(WindowColor(100, 120), WindowColor(220, 120));

    Space* nothing = AddSpace("Nothing", 5);
    AddCamera(nothing, ZEVec4(0, 0, 1, 1), false);
    AddSprite(nothing, 0, 0, 0, 40, 40, ZEVec4(1.0f, 1.0f, 1.0f, 0.0f));
    Frame();
    const std::vector<unsigned char> oneByOne = readWindow();
    ASSERT_EQ(cells.size(), oneByOne.size());
    int differing = 0;
    for (size_t i = 0; i < cells.size(); i += 4)
        if (std::memcmp(&cells[i], &oneByOne[i], 3) != 0 && differing++ < 5)
            ADD_FAILURE() << "at " << (i / 4) % kWidth << "," << (i / 4) / kWidth << ": cells "
                          << int(cells[i]) << "," << int(cells[i + 1]) << "," << int(cells[i + 2]) << " one by one "
                          << int(oneByOne[i]) << "," << int(oneByOne[i + 1]) << "," << int(oneByOne[i + 2]);
    EXPECT_EQ(differing, 0);
}

} // namespace
} // namespace ZEL
