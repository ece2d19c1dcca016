/*
 * Poses small skeletons and compares world positions, region offsets and shown attachments with
 * fixed expected values. Except for the test that builds an atlas region by hand, the tests read
 * JSON through ReadSkeleton, build a Skeleton on the data and reach attachments through its slots.
 * Tests that look at world positions set the pose first and then call updateWorldTransform; the
 * skin and setup pose tests look at local values and skip that call.
 */
#include "SkeletonTestKit.h"

#include <gtest/gtest.h>

#include <sstream>

namespace ZEL::TestKit {
namespace {

// One row of the pose table. The corner names hold in the region's own frame, so a turn carries
// them along: in "arm turned, root moved" the arm lands at (15, 5), and its quarter turn takes the
// bottom-left offset (-1, -1) to (1, -1), which gives (16, 4).
struct PoseCase {
    const char* name;
    float rootX, rootY, rootRotation, rootScaleX;
    float armRotation;
    float skeletonScaleX;
    float regionX, regionRotation;
    float corners[8]; // bottom-left, top-left, top-right, bottom-right
};

// The arm sits 10 along the root's x axis; its region is 2 x 2.
const PoseCase kPoses[] = {
    {"setup", 0, 0, 0, 1, 0, 1, 0, 0, {9, -1, 9, 1, 11, 1, 11, -1}},
    {"root turned", 0, 0, 90, 1, 0, 1, 0, 0, {1, 9, -1, 9, -1, 11, 1, 11}},
    {"root stretched", 0, 0, 0, 2, 0, 1, 0, 0, {18, -1, 18, 1, 22, 1, 22, -1}},
    {"arm turned, root moved", 5, 5, 0, 1, 90, 1, 0, 0, {16, 4, 14, 4, 14, 6, 16, 6}},
    {"mirrored skeleton", 0, 0, 0, 1, 0, -1, 0, 0, {-9, -1, -9, 1, -11, 1, -11, -1}},
    {"region placed and turned", 0, 0, 0, 1, 0, 1, 1, 90, {12, -1, 10, -1, 10, 1, 12, 1}},
};

// Writes the row's bone and region numbers into the JSON text. The skeleton's own scale is not
// part of it; the test sets that on the Skeleton.
std::string PoseJson(const PoseCase& c) {
    std::ostringstream json;
    json << R"({"bones": [{"name": "root", "x": )" << c.rootX << R"(, "y": )" << c.rootY << R"(, "rotation": )"
         << c.rootRotation << R"(, "scaleX": )" << c.rootScaleX << R"(},
        {"name": "arm", "parent": "root", "x": 10, "rotation": )"
         << c.armRotation << R"(}],
        "slots": [{"name": "hand", "bone": "arm", "attachment": "box"}],
        "skins": [{"name": "default", "attachments": {"hand": {"box": {"width": 2, "height": 2, "x": )"
         << c.regionX << R"(, "rotation": )" << c.regionRotation << "}}}}]}";
    return json.str();
}

TEST(Skeleton, RegionWorldVerticesOfATwoBoneSkeleton) {
    for (const PoseCase& c : kPoses) {
        auto data = ReadSkeleton(PoseJson(c));
        // A failed ASSERT leaves the whole test, so the rows after a broken one are not tried.
        ASSERT_NE(data, nullptr) << c.name;
        Sk::Skeleton skeleton(data.get());
        skeleton.setScaleX(c.skeletonScaleX);
        skeleton.updateWorldTransform();
        Sk::Slot& hand = *skeleton.findSlot("hand");
        auto* region = static_cast<Sk::RegionAttachment*>(hand.getAttachment());
        ASSERT_NE(region, nullptr) << c.name;
        // Spread out as a renderer's vertex list would hold them: 8 floats per vertex.
        float out[32] = {};
        region->computeWorldVertices(hand, out, 0, 8);
        for (int k = 0; k < 4; ++k) {
            EXPECT_NEAR(out[8 * k], c.corners[2 * k], 1e-4f) << c.name << " corner " << k;
            EXPECT_NEAR(out[8 * k + 1], c.corners[2 * k + 1], 1e-4f) << c.name << " corner " << k;
            // The buffer starts zeroed, so a value here shows that the stride was not kept: packed
            // output would put the second corner's x into out[2].
            EXPECT_EQ(out[8 * k + 2], 0.0f) << "wrote between vertices";
        }
    }
}

TEST(Skeleton, SkeletonPositionMovesEveryBone) {
    auto data = ReadSkeleton(PoseJson(kPoses[0]));
    ASSERT_NE(data, nullptr);
    Sk::Skeleton skeleton(data.get());
    skeleton.setPosition(100, -50);
    skeleton.updateWorldTransform();
    EXPECT_FLOAT_EQ(skeleton.findBone("arm")->getWorldX(), 110.0f);
    EXPECT_FLOAT_EQ(skeleton.findBone("arm")->getWorldY(), -50.0f);
}

TEST(Skeleton, RegionCutFreeOfBordersSitsWhereItsOffsetSays) {
    // The original is 10 x 10 pixels; only its right half, 5 x 10, was stored.
    Sk::AtlasRegion region;
    region.mWidth = 5;
    region.mHeight = 10;
    region.mOriginalWidth = 10;
    region.mOriginalHeight = 10;
    // Sizes and offset have to be set before updateRegion works out the corners. The 10 pixel
    // original is drawn 20 wide, 2 units per pixel, so the left edge lies at -10 + 5 * 2 = 0 and
    // the right edge at 0 + 5 * 2 = 10.
    region.mOffsetX = 5;
    Sk::RegionAttachment attachment("half");
    attachment.setRegion(&region);
    attachment.setWidth(20);
    attachment.setHeight(20);
    attachment.updateRegion();
    const float expected[8] = {0, -10, 0, 10, 10, 10, 10, -10};
    for (int i = 0; i < 8; ++i)
        EXPECT_FLOAT_EQ(attachment.getOffsets()[i], expected[i]) << i;
}

// Each weight entry is a bone, a position in that bone's frame and a share. The tail sits at (10,
// 0) turned by 90, so its (4, 0) lands at (10, 4). The third vertex mixes half of the root's (14,
// 0) with half of that point: (7, 0) + (5, 2) = (12, 2).
TEST(Skeleton, WeightedMeshVerticesBlendTheirBones) {
    auto data = ReadSkeleton(R"({
        "bones": [{"name": "root"}, {"name": "tail", "parent": "root", "x": 10, "rotation": 90}],
        "slots": [{"name": "s", "bone": "root", "attachment": "m"}],
        "skins": [{"name": "default", "attachments": {"s": {"m": {"type": "mesh",
            "weights": [[["root", 0, 0, 1]], [["tail", 4, 0, 1]], [["root", 14, 0, 0.5], ["tail", 4, 0, 0.5]]],
            "uvs": [0, 0, 1, 0, 1, 1], "triangles": [0, 1, 2]}}}}]})");
    ASSERT_NE(data, nullptr);
    Sk::Skeleton skeleton(data.get());
    skeleton.updateWorldTransform();
    Sk::Slot& slot = *skeleton.findSlot("s");
    auto* mesh = static_cast<Sk::MeshAttachment*>(slot.getAttachment());
    // The length counts floats of output, two for each of the three vertices, and not the four
    // bone influences.
    ASSERT_EQ(mesh->getWorldVerticesLength(), 6u);
    float out[6];
    mesh->computeWorldVertices(slot, out);
    const float expected[6] = {0, 0, 10, 4, 12, 2};
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(out[i], expected[i], 1e-4f) << i;
}

// The root's half turn and position map a vertex (x, y) to (1 - x, 2 - y).
TEST(Skeleton, UnweightedMeshFollowsTheSlotBone) {
    auto data = ReadSkeleton(R"({
        "bones": [{"name": "root", "x": 1, "y": 2, "rotation": 180}],
        "slots": [{"name": "s", "bone": "root", "attachment": "m"}],
        "skins": [{"name": "default", "attachments": {"s": {"m": {"type": "mesh",
            "vertices": [1, 0, 0, 1, 0, 0, 3, 3], "uvs": [0, 0, 1, 0, 1, 1, 0, 1], "triangles": [0, 1, 2, 2, 3, 0]}}}}]})");
    ASSERT_NE(data, nullptr);
    Sk::Skeleton skeleton(data.get());
    skeleton.updateWorldTransform();
    Sk::Slot& slot = *skeleton.findSlot("s");
    auto* mesh = static_cast<Sk::MeshAttachment*>(slot.getAttachment());
    float out[8];
    // Start and count are in floats, so 2 and 4 pick (0, 1) and (0, 0), which land at (1, 1) and
    // (1, 2).
    mesh->computeWorldVertices(slot, 2, 4, out, 0, 2); // vertices 1 and 2 only
    EXPECT_NEAR(out[0], 1.0f, 1e-5f);
    EXPECT_NEAR(out[1], 1.0f, 1e-5f);
    EXPECT_NEAR(out[2], 1.0f, 1e-5f);
    EXPECT_NEAR(out[3], 2.0f, 1e-5f);
}

// "gold" redefines the body's shape alone, so the hat has to come from the default skin. The
// widths 1 and 5 tell which skin an attachment came from.
const char* const kSkins = R"({
    "bones": [{"name": "root"}],
    "slots": [{"name": "body", "bone": "root", "attachment": "shape"}, {"name": "hat", "bone": "root", "attachment": "cap"}],
    "skins": [
        {"name": "default", "attachments": {"body": {"shape": {"width": 1, "height": 1}},
                                            "hat": {"cap": {"width": 1, "height": 1}}}},
        {"name": "gold", "attachments": {"body": {"shape": {"width": 5, "height": 5}}}}]})";

// Gives -1 for a slot that shows nothing, a width no attachment here has. The slot itself must
// exist.
float ShownWidth(const Sk::Skeleton& skeleton, const char* slot) {
    auto* region = static_cast<Sk::RegionAttachment*>(skeleton.findSlot(slot)->getAttachment());
    return region ? region->getWidth() : -1.0f;
}

TEST(Skeleton, SkinsReplaceAttachmentsByNameAndFallBackToTheDefault) {
    auto data = ReadSkeleton(kSkins);
    ASSERT_NE(data, nullptr);
    Sk::Skeleton skeleton(data.get());
    EXPECT_EQ(skeleton.getSkin(), nullptr);
    EXPECT_EQ(ShownWidth(skeleton, "body"), 1.0f);

    EXPECT_TRUE(skeleton.setSkin("gold"));
    EXPECT_EQ(ShownWidth(skeleton, "body"), 5.0f);
    EXPECT_EQ(ShownWidth(skeleton, "hat"), 1.0f);
    // Going back to the setup pose looks the attachments up through the current skin, so the gold
    // shape stays.
    skeleton.setSlotsToSetupPose();
    EXPECT_EQ(ShownWidth(skeleton, "body"), 5.0f);

    // An unknown skin name is refused and leaves the current skin in place.
    EXPECT_FALSE(skeleton.setSkin("silver"));
    EXPECT_EQ(skeleton.getSkin(), data->findSkin("gold"));
    skeleton.setSkin(data->getDefaultSkin());
    EXPECT_EQ(ShownWidth(skeleton, "body"), 1.0f);
    skeleton.setSkin(nullptr);
    EXPECT_EQ(ShownWidth(skeleton, "body"), 1.0f);
}

// Disturbs the bone, the slot colour, the hat's attachment and the draw order, then expects one
// call to undo them all.
TEST(Skeleton, SetupPoseRestoresBonesSlotsAndDrawOrder) {
    auto data = ReadSkeleton(kSkins);
    ASSERT_NE(data, nullptr);
    Sk::Skeleton skeleton(data.get());
    skeleton.getRootBone()->setRotation(40);
    skeleton.findSlot("body")->getColor().set(0, 0, 0, 0);
    EXPECT_TRUE(skeleton.setAttachment("hat", ""));
    // An unknown attachment and an unknown slot are both reported by false.
    EXPECT_FALSE(skeleton.setAttachment("hat", "crown"));
    EXPECT_FALSE(skeleton.setAttachment("cloak", "cap"));
    std::swap(skeleton.getDrawOrder()[0], skeleton.getDrawOrder()[1]);

    skeleton.setToSetupPose();
    EXPECT_EQ(skeleton.getRootBone()->getRotation(), 0.0f);
    EXPECT_EQ(skeleton.findSlot("body")->getColor(), Sk::Color(1, 1, 1, 1));
    EXPECT_EQ(ShownWidth(skeleton, "hat"), 1.0f);
    EXPECT_EQ(skeleton.getDrawOrder(), skeleton.getSlots());
}

} // namespace
} // namespace ZEL::TestKit
