// A shipped character drawn through whole frames and read back from the window: its pose moves
// its limbs' pixels, and skeletons that cannot be shown leave the window as it was.
#include "SkeletonKit.h"

#include <cmath>

namespace ZEL {
namespace {

using TestKit::CountLines;
using TestKit::Printed;

const ZEVec3 kAt(0, 0, 0);
// The mermaid is about 100 units tall at the shipped scale of 0.01: one world unit, here 100 pixels.
constexpr float kSize = 100.0f;

struct Point {
    float x, y;
};

// A point well inside the front arm's picture, about halfway from the shoulder to the hand, in
// the skeleton's space (and so, at this object's placement, in window units / kSize).
Point FrontArmPoint(SkeletonAnimComp* comp) {
    spine::Slot* slot = comp->skeleton->findSlot("armF");
    auto* arm = static_cast<spine::RegionAttachment*>(slot->getAttachment());
    float corners[8];
    arm->computeWorldVertices(*slot, corners, 0, 2);
    const spine::Bone& bone = slot->getBone();
    const float cx = (corners[0] + corners[2] + corners[4] + corners[6]) / 4;
    const float cy = (corners[1] + corners[3] + corners[5] + corners[7]) / 4;
    return {bone.getWorldX() + (cx - bone.getWorldX()) * 1.3f, bone.getWorldY() + (cy - bone.getWorldY()) * 1.3f};
}

TEST_F(SkeletonDrawTest, RunFrameDiffersFromIdleWhereTheArmSwings) {
    TResource<SpineData>* mermaid = GetResource<SpineData>("mermaid.spine");
    ASSERT_TRUE(mermaid && mermaid->mData && mermaid->mData->mSkeletonData);

    SkeletonAnimComp* comp = AddSkeleton(mermaid, kAt, ZEVec2(kSize, kSize), "character_idle");
    UpdatedFrame();
    const std::vector<Rgba> idle = WindowPicture();
    const Point idleArm = FrontArmPoint(comp);
    const Rgba armInIdle = AtSkeletonPoint(idleArm.x, idleArm.y, kAt, kSize);

    comp->animation_state->setAnimation(0, "character_run", true);
    // The front arm is swung furthest forward 0.3 s into the run.
    Advance(comp, 0.3);
    UpdatedFrame();
    const std::vector<Rgba> run = WindowPicture();
    const Point runArm = FrontArmPoint(comp);

    ASSERT_GT(std::hypot(runArm.x - idleArm.x, runArm.y - idleArm.y) * kSize, 6.0f) << "the arm has moved";
    EXPECT_FALSE(Near(armInIdle, kClear, 10)) << "the arm is drawn: " << Show(armInIdle);
    // The arm's picture went with the arm, and the place it left or reached changed.
    const Rgba armInRun = AtSkeletonPoint(runArm.x, runArm.y, kAt, kSize);
    EXPECT_TRUE(Near(armInRun, armInIdle, 12)) << Show(armInRun) << " against " << Show(armInIdle);
    const int runX = kWidth / 2 + static_cast<int>(runArm.x * kSize);
    const int runY = kHeight / 2 + static_cast<int>(runArm.y * kSize);
    const Rgba beforeRun = idle[static_cast<size_t>(runY * kWidth + runX)];
    EXPECT_FALSE(Near(beforeRun, armInRun, 12)) << "idle showed " << Show(beforeRun) << " where the arm now is";

    // Far from the character both frames show the cleared window.
    for (const std::vector<Rgba>* picture : {&idle, &run}) {
        EXPECT_TRUE(Near((*picture)[static_cast<size_t>(10 * kWidth + 10)], kClear));
        EXPECT_TRUE(Near((*picture)[static_cast<size_t>((kHeight - 10) * kWidth + kWidth - 10)], kClear));
    }
}

TEST_F(SkeletonDrawTest, SkeletonThatCannotBeShownDrawsNothingAndIsReportedOnce) {
    // A list whose skeleton JSON does not read.
    WriteUnregistered("Skeletons/broken.json", "{\"bones\": 3}");
    WriteDataFile("broken.spine", "./data/Test/Skeletons/plain.atlas\n./data/Test/Skeletons/broken.json\n");
    struct MissingCase {
        const char* label;
        const char* list;
        const char* animation;
    };
    const MissingCase cases[] = {
        {"a list no file provides", "nothing.spine", nullptr},
        {"a skeleton JSON that does not read", "broken.spine", nullptr},
        {"an animation the skeleton does not have", "mermaid.spine", "character_swim"},
    };
    for (const MissingCase& c : cases) {
        mScene->RemoveSpaces();
        mSpace = AddSpace("Main", 10);
        AddCamera(mSpace);
        std::string printed = Printed([&] {
            SkeletonAnimComp* comp = AddSkeleton(GetResource<SpineData>(c.list), kAt, ZEVec2(kSize, kSize), c.animation);
            for (int frame = 0; frame < 3; ++frame) {
                Advance(comp, 1.0 / 60);
                UpdatedFrame();
            }
        });
        EXPECT_EQ(CountLines(printed), 1) << c.label << ": " << printed;
        for (const Point& p : {Point{0, 0}, Point{0, 30}, Point{0, -30}, Point{15, 10}, Point{-15, -10}})
            EXPECT_TRUE(Near(At(p.x, p.y), kClear)) << c.label << " at " << p.x << ", " << p.y << ": " << Show(At(p.x, p.y));
    }
}

} // namespace
} // namespace ZEL
