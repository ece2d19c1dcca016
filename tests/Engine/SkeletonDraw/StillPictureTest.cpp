// A space that would be drawn exactly as in the last frame keeps the picture it has: the window
// must show what drawing every space anew shows, frame after frame, whatever changes between
// them (sprites, skeletons, cameras, the general colour, what the tables hold).
#include "Engine/Core/Space.h"
#include "SkeletonKit.h"

#include <functional>

namespace ZEL {
namespace {

class StillPictureTest : public SkeletonDrawTest {
protected:
    // What the steps change: a space behind of one sprite and one camera, and a space in front
    // split between two cameras, with two sprites and a skeleton between them.
    struct Built {
        Space* back = nullptr;
        Space* front = nullptr;
        Renderable* red = nullptr;
        Renderable* green = nullptr;
        SkeletonAnimComp* skeleton = nullptr;
        Camera* top = nullptr;
        Camera* bottom = nullptr;
    };

    Built Build() {
        Built b;
        mScene->RemoveSpaces();
        mGraphics->mGeneralModCol = ZEVec4(1, 1, 1, 1);
        WritePicture("Blank.png", 1, 1, {255, 255, 255, 255});
        WritePicture("Stripes.png", 2, 1, {255, 255, 0, 255, 0, 255, 255, 255});
        b.back = mSpace = AddSpace("Back", 10);
        AddCamera(mSpace, ZEVec4(0, 0, 1, 1), true, ZEVec4(0.1f, 0.1f, 0.3f, 1));
        AddPicture("Blank.png", {-60, -30, 0}, {80, 60})->mModColor = ZEVec4(0.5f, 0.5f, 0.5f, 1);
        b.front = mSpace = AddSpace("Front", 5);
        b.top = AddCamera(mSpace, ZEVec4(0, 0.5f, 1, 1), false);
        b.bottom = AddCamera(mSpace, ZEVec4(0, 0, 1, 0.5f), false);
        b.red = AddPicture("Blank.png", {0, 0, 0}, {60, 60});
        b.red->mModColor = ZEVec4(1, 0, 0, 1);
        b.skeleton = AddSkeleton(OwnSkeleton("square", SkeletonJson({SlotOf("square", "square")},
                                                                     {{"square", {{"square", Square(0, 0, 40, 40)}}}})),
                                 ZEVec3(30, 10, 0), ZEVec2(1, 1));
        b.green = AddPicture("Blank.png", {50, 0, 0}, {60, 60});
        b.green->mModColor = ZEVec4(0, 1, 0, 1);
        return b;
    }

    static void Move(IComp* comp, float dx, float dy) {
        TransformComp* transform = comp->mOwner->GetComp<TransformComp>();
        transform->mLocal.mPosition.x += dx;
        transform->mLocal.mPosition.y += dy;
    }

    struct Step {
        const char* label;
        std::function<void(Built&)> change;
    };

    // The window after each step, with kept pictures on or off.
    std::vector<std::vector<Rgba>> Run(const std::vector<Step>& steps, bool keep) {
        mGraphics->mKeepStillPictures = keep;
        Built built = Build();
        std::vector<std::vector<Rgba>> pictures;
        for (const Step& step : steps) {
            if (step.change)
                step.change(built);
            built.back->Update();
            built.front->Update();
            Frame();
            pictures.push_back(WindowPicture());
        }
        mGraphics->mKeepStillPictures = true;
        return pictures;
    }
};

TEST_F(StillPictureTest, KeptPicturesShowWhatDrawingEverySpaceAnewShows) {
    const auto same = nullptr;
    const std::vector<Step> steps = {
        {"the first frame", same},
        {"the same again", same},
        {"and again", same},
        {"a sprite moved", [](Built& b) { Move(b.red, 25, 5); }},
        {"the same after it", same},
        {"a sprite's tint", [](Built& b) { b.green->mModColor = ZEVec4(0, 0, 1, 1); }},
        {"a sprite's picture",
         [](Built& b) { b.green->mTexture = GetResource<Texture>("Stripes.png"); }},
        {"a sprite switched off", [](Built& b) { b.red->mEnabled = false; }},
        {"the same while off", same},
        {"switched on again", [](Built& b) { b.red->mEnabled = true; }},
        {"the skeleton's slot colour",
         [](Built& b) { b.skeleton->skeleton->getSlots()[0]->getColor().set(1, 0, 1, 1); }},
        {"the skeleton moved", [](Built& b) { Move(b.skeleton, -40, 0); }},
        {"a camera moved", [](Built& b) { Move(b.bottom, 15, -10); }},
        {"a camera's viewport", [](Built& b) { b.top->mViewport = ZEVec4(0.25f, 0.5f, 1, 1); }},
        {"a camera clears", [](Built& b) { b.bottom->mClear = true; }},
        {"the general colour",
         [this](Built&) { mGraphics->mGeneralModCol = ZEVec4(0.6f, 0.8f, 1, 1); }},
        {"the same in it", same},
        {"a sprite added",
         [this](Built& b) {
             mSpace = b.front;
             AddPicture("Blank.png", {-40, 40, 0}, {30, 30})->mModColor = ZEVec4(1, 1, 0, 1);
         }},
        {"a sprite gone", [this](Built& b) { mGraphics->RemoveRenderable(b.front, b.green); }},
        {"the same at the end", same},
    };
    const auto drawnAnew = Run(steps, false);
    const auto kept = Run(steps, true);
    ASSERT_EQ(kept.size(), steps.size());
    for (size_t i = 0; i < steps.size(); ++i) {
        EXPECT_TRUE(kept[i] == drawnAnew[i]) << steps[i].label;
        if (i > 0 && steps[i].change) {
            EXPECT_FALSE(drawnAnew[i] == drawnAnew[i - 1]) << steps[i].label << " changes nothing to see";
        }
    }
}

// The picture a space keeps is the one its last drawing left: a mark made on it from outside
// shows while nothing of the space changes, and is drawn over once something does.
TEST_F(StillPictureTest, ASpaceDrawnAsBeforeIsNotDrawnAgain) {
    Built b = Build();
    const auto frame = [&] {
        b.back->Update();
        b.front->Update();
        Frame();
    };
    const Rgba kRed = {255, 0, 0, 255};
    const Rgba kWhite = {255, 255, 255, 255};
    // The middle of the red sprite as the top camera shows it.
    const int x = kWidth / 2 - 10;
    const int y = kHeight * 3 / 4;
    frame();
    frame();
    ASSERT_TRUE(Near(WindowColor(x, y), kRed)) << Show(WindowColor(x, y));
    glBindFramebuffer(GL_FRAMEBUFFER, b.front->mFrameBuffer->mFbo);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x - 2, y - 2, 4, 4);
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    frame();
    EXPECT_TRUE(Near(WindowColor(x, y), kWhite)) << "the kept picture was drawn again: " << Show(WindowColor(x, y));
    Move(b.red, 1, 0);
    frame();
    EXPECT_TRUE(Near(WindowColor(x, y), kRed)) << "a changed space kept its old picture: " << Show(WindowColor(x, y));
}

} // namespace
} // namespace ZEL
