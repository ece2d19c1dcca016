// The colliders' debug outline: a collider's Update queues its rectangle in the graphics system's
// debug lines, which the frame draws over the "Main" space in black; read back from the window.
#include "Engine/Graphics/FrameKit.h"
#include "Engine/Physics/Colliders.h"

#include <functional>

namespace ZEL {
namespace {

// One pixel a unit, the world's origin at the window's centre: world x is pixel x - 160 + 0.5 at
// a pixel's middle, world y likewise with 120.
constexpr int kCentreX = 160;
constexpr int kCentreY = 120;
constexpr float kHalfPi = 1.5707964f;

// The outline expected, in window pixels.
struct Outline {
    int left, right, bottom, top;
};

class ColliderOutlineTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        if (mStarted)
            AddCamera(AddSpace("Main", 10), ZEVec4(0, 0, 1, 1), true, kWhite);
    }

    // A started collider on its own object, at a position and local rotation.
    template <class Collider>
    Collider* AddCollider(const ZEVec3& position, float rotation, const std::function<void(Collider&)>& shape) {
        GameObject* object = AddObject(mScene->mSpaces.front(), "Collider", position, ZEVec2(1, 1));
        object->GetComp<TransformComp>()->mLocal.mRotation = rotation;
        auto* collider = object->AddComp<Collider>();
        shape(*collider);
        object->Initialize();
        object->Start();
        object->GetComp<TransformComp>()->Update();
        return collider;
    }

    // Whether the pixel, or one beside it across the line, is the outline's black.
    bool OnOutline(int x, int y, bool horizontalLine) const {
        for (int d = -1; d <= 1; ++d) {
            const Rgba c = WindowColor(horizontalLine ? x : x + d, horizontalLine ? y + d : y);
            if (c[0] < 60 && c[1] < 60 && c[2] < 60)
                return true;
        }
        return false;
    }
    bool Clear(int x, int y) const { return Near(WindowColor(x, y), {255, 255, 255, 255}); }

    void ExpectOutline(const Outline& o) const {
        const int midX = (o.left + o.right) / 2;
        const int midY = (o.bottom + o.top) / 2;
        EXPECT_TRUE(OnOutline(midX, o.top, true)) << "top edge " << Show(WindowColor(midX, o.top));
        EXPECT_TRUE(OnOutline(midX, o.bottom, true)) << "bottom edge " << Show(WindowColor(midX, o.bottom));
        EXPECT_TRUE(OnOutline(o.left, midY, false)) << "left edge " << Show(WindowColor(o.left, midY));
        EXPECT_TRUE(OnOutline(o.right, midY, false)) << "right edge " << Show(WindowColor(o.right, midY));
        EXPECT_TRUE(Clear(midX, midY)) << "inside " << Show(WindowColor(midX, midY));
        EXPECT_TRUE(Clear(o.right + 6, midY)) << "outside, right " << Show(WindowColor(o.right + 6, midY));
        EXPECT_TRUE(Clear(midX, o.top + 6)) << "outside, above " << Show(WindowColor(midX, o.top + 6));
    }
};

// The box: its size around the local position plus the offset. Centre (30.5 + 10, 20.5), size
// 100 by 60: edges at world x -9.5 and 90.5, y -9.5 and 50.5.
TEST_F(ColliderOutlineTest, BoxOutlinesItsSizeAroundItsPositionAndOffset) {
    ZELBoxCollider2D* box = AddCollider<ZELBoxCollider2D>(ZEVec3(30.5f, 20.5f, 0), 0.0f, [](ZELBoxCollider2D& b) {
        b.mSize = ZEVec2(100, 60);
        b.mOffset = ZEVec2(10, 0);
    });
    box->Update();
    Frame();
    ExpectOutline({kCentreX - 10, kCentreX + 90, kCentreY - 10, kCentreY + 50});

    // The batch is emptied with the frame: without another Update the next frame shows nothing.
    Frame();
    EXPECT_TRUE(Clear(kCentreX + 40, kCentreY + 50)) << Show(WindowColor(kCentreX + 40, kCentreY + 50));
}

// The local rotation and the rotation offset add up: a quarter turn in all stands the box upright.
TEST_F(ColliderOutlineTest, BoxOutlineTurnsByTheLocalRotationPlusItsOffset) {
    ZELBoxCollider2D* box = AddCollider<ZELBoxCollider2D>(ZEVec3(0.5f, 0.5f, 0), kHalfPi / 2, [](ZELBoxCollider2D& b) {
        b.mSize = ZEVec2(100, 40);
        b.mRotOffset = kHalfPi / 2;
    });
    box->Update();
    Frame();
    ExpectOutline({kCentreX - 20, kCentreX + 20, kCentreY - 50, kCentreY + 50});
    EXPECT_TRUE(Clear(kCentreX - 50, kCentreY)) << "where the unturned box's side would be";
}

// The circle's outline is a square whose sides are its radius, at its position plus its offset.
TEST_F(ColliderOutlineTest, CircleOutlinesASquareWithItsRadiusForBothSides) {
    ZELCircleCollider2D* circle =
        AddCollider<ZELCircleCollider2D>(ZEVec3(-60.5f, 0.5f, 0), 0.0f, [](ZELCircleCollider2D& c) {
            c.mRadius = 40;
            c.mOffset = ZEVec2(0, 10);
        });
    circle->Update();
    Frame();
    ExpectOutline({kCentreX - 81, kCentreX - 41, kCentreY - 10, kCentreY + 30});
}

} // namespace
} // namespace ZEL
