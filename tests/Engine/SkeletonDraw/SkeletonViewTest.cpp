// Skeletons at and beyond the edges of the camera drawing them: a camera that sees any part of a
// skeleton shows that part, one that sees none of it leaves its pixels as they were, and with two
// cameras each shows only what lies in its own view. A skeleton that lights nothing between
// sprites of one picture changes nothing of their order, nor of what is drawn after them.
#include "SkeletonKit.h"

namespace ZEL {
namespace {

const ZEVec2 kUnit(1, 1);
const Rgba kWhite = {255, 255, 255, 255};
const Rgba kRed = {255, 0, 0, 255};
const Rgba kGreen = {0, 255, 0, 255};

class SkeletonViewTest : public SkeletonDrawTest {
protected:
    // A white square 40 units wide, one slot, its centre on the object.
    TResource<SpineData>* Square() {
        return OwnSkeleton("square40", SkeletonJson({SlotOf("square", "square")}, {{"square", {{"square", ZEL::Square(0, 0, 40, 40)}}}}));
    }

    int LitPixels() const {
        int lit = 0;
        for (const Rgba& pixel : WindowPicture())
            lit += Near(pixel, kClear) ? 0 : 1;
        return lit;
    }
};

TEST_F(SkeletonViewTest, SkeletonPartlyInViewShowsThatPartAndOneWhollyBeyondAnEdgeLightsNothing) {
    const float halfW = kWidth / 2.0f;
    const float halfH = kHeight / 2.0f;
    struct EdgeCase {
        const char* label;
        ZEVec3 at;
        // A window pixel the square covers, or -1 when no pixel may be lit.
        int x, y;
    };
    // Fifteen units beyond an edge the square still reaches five units into the view; twenty-five
    // units beyond it ends five units short of the edge.
    const EdgeCase cases[] = {
        {"over the left edge", ZEVec3(-halfW - 15, 0, 0), 2, kHeight / 2},
        {"over the right edge", ZEVec3(halfW + 15, 0, 0), kWidth - 3, kHeight / 2},
        {"over the bottom edge", ZEVec3(0, -halfH - 15, 0), kWidth / 2, 2},
        {"over the top edge", ZEVec3(0, halfH + 15, 0), kWidth / 2, kHeight - 3},
        {"over a corner", ZEVec3(halfW + 15, halfH + 15, 0), kWidth - 3, kHeight - 3},
        {"beyond the left edge", ZEVec3(-halfW - 25, 0, 0), -1, -1},
        {"beyond the right edge", ZEVec3(halfW + 25, 0, 0), -1, -1},
        {"beyond the bottom edge", ZEVec3(0, -halfH - 25, 0), -1, -1},
        {"beyond the top edge", ZEVec3(0, halfH + 25, 0), -1, -1},
        {"far away", ZEVec3(5000, -3000, 0), -1, -1},
    };
    for (const EdgeCase& c : cases) {
        mScene->RemoveSpaces();
        mSpace = AddSpace("Main", 10);
        AddCamera(mSpace);
        AddSkeleton(Square(), c.at, kUnit);
        UpdatedFrame();
        if (c.x < 0) {
            EXPECT_EQ(LitPixels(), 0) << c.label;
            continue;
        }
        EXPECT_TRUE(Near(WindowColor(c.x, c.y), kWhite)) << c.label << ": " << Show(WindowColor(c.x, c.y));
    }
}

TEST_F(SkeletonViewTest, EachOfTwoCamerasShowsOnlyTheSkeletonInItsOwnView) {
    mScene->RemoveSpaces();
    mSpace = AddSpace("Main", 10);
    AddCamera(mSpace, ZEVec4(0, 0.5f, 1, 1));
    Camera* bottom = AddCamera(mSpace, ZEVec4(0, 0, 1, 0.5f));
    TransformComp* eye = bottom->mOwner->GetComp<TransformComp>();
    eye->mLocal.mPosition.x = 3000;
    eye->Update();
    // One skeleton before each camera, the other camera far from it.
    AddSkeleton(Square(), ZEVec3(0, 0, 0), kUnit);
    AddSkeleton(Square(), ZEVec3(3000, 0, 0), kUnit);
    UpdatedFrame();
    const Rgba topCentre = WindowColor(kWidth / 2, kHeight * 3 / 4);
    const Rgba bottomCentre = WindowColor(kWidth / 2, kHeight / 4);
    EXPECT_TRUE(Near(topCentre, kWhite)) << Show(topCentre);
    EXPECT_TRUE(Near(bottomCentre, kWhite)) << Show(bottomCentre);
    // Each square shows once: twice the pixels of one square, squeezed to half its height.
    const int lit = LitPixels();
    EXPECT_GE(lit, 2 * 38 * 18);
    EXPECT_LE(lit, 2 * 42 * 22);
}

TEST_F(SkeletonViewTest, SpritesAroundASkeletonOutOfViewKeepTheirOrderUnderTheSkeletonsDrawnAfterThem) {
    // At one depth, so drawn in the order added: a red sprite, a skeleton, a green sprite of the
    // same picture over the red one's right half, and a skeleton over the green one's right half.
    // The sprites may share one draw only while the first skeleton is out of view; the last
    // skeleton must still cover them.
    struct OrderCase {
        const char* label;
        float between;
    };
    const OrderCase cases[] = {{"skeleton between them out of view", 5000.0f},
                               {"skeleton between them in view", -120.0f}};
    for (const OrderCase& c : cases) {
        mScene->RemoveSpaces();
        mSpace = AddSpace("Main", 10);
        AddCamera(mSpace);
        WritePicture("Blank.png", 1, 1, {255, 255, 255, 255});
        AddPicture("Blank.png", {0, 0, 0}, {100, 100})->mModColor = ZEVec4(1, 0, 0, 1);
        AddSkeleton(Square(), ZEVec3(c.between, 0, 0), kUnit);
        AddPicture("Blank.png", {50, 0, 0}, {100, 100})->mModColor = ZEVec4(0, 1, 0, 1);
        AddSkeleton(Square(), ZEVec3(100, 0, 0), kUnit);
        UpdatedFrame();
        const struct {
            float x;
            Rgba expected;
        } points[] = {{-30, kRed}, {15, kGreen}, {70, kGreen}, {90, kWhite}, {c.between, kWhite}};
        for (const auto& point : points) {
            if (point.x > kWidth / 2.0f - 20)
                continue;
            const Rgba seen = At(point.x, 0);
            EXPECT_TRUE(Near(seen, point.expected)) << c.label << " at x " << point.x << ": " << Show(seen);
        }
    }
}

} // namespace
} // namespace ZEL
