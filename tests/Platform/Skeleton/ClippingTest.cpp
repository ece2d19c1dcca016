/*
 * Tests how a clipping attachment cuts triangles down to the part inside its polygon. Each test
 * reads a small skeleton from JSON, starts clipping on the "clip" slot and, in three of the four
 * tests, clips the same square and checks the area of the resulting triangles. The order is
 * clipStart, then clipTriangles, and the getters give the clipped vertices, coordinates and
 * indices. The remaining test leaves the triangles out and follows only the clipping state through
 * clipStart and clipEnd.
 */
#include "SkeletonTestKit.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ZEL::TestKit {
namespace {

// A 4 x 4 square of two triangles, with texture coordinates equal to its positions / 4, and a
// clipping attachment of the given polygon that ends at slot "last".
std::unique_ptr<Sk::SkeletonData> ClipSkeleton(const std::string& polygon) {
    // The polygon text is pasted in unquoted as the "vertices" value, so it must be a complete
    // JSON array of x, y pairs, brackets included. Slot "after" is there as a slot that does not
    // end the clipping.
    return ReadSkeleton(R"({
        "bones": [{"name": "root"}],
        "slots": [{"name": "clip", "bone": "root", "attachment": "c"}, {"name": "last", "bone": "root"},
                  {"name": "after", "bone": "root"}],
        "skins": [{"name": "default", "attachments": {"clip": {"c": {"type": "clipping", "end": "last",
            "vertices": )" + polygon + "}}}}]}");
}

const float kSquare[] = {0, 0, 4, 0, 4, 4, 0, 4};
const float kSquareUVs[] = {0, 0, 1, 0, 1, 1, 0, 1};
// Both triangles share the diagonal from corner 0 to corner 2, so together they cover the square
// once.
const unsigned short kSquareTriangles[] = {0, 1, 2, 0, 2, 3};

// Sums half the absolute cross product of two edges of each triangle. The absolute value keeps
// triangles of opposite winding from cancelling, and pieces that overlapped would be counted
// twice. Example: (1,1), (3,1), (3,3) gives |2 * 2 - 0 * 2| / 2 = 2.
float ClippedArea(const Sk::SkeletonClipping& clipping) {
    const auto& v = clipping.getClippedVertices();
    const auto& t = clipping.getClippedTriangles();
    float area = 0.0f;
    for (size_t i = 0; i < t.size(); i += 3) {
        float ax = v[2 * t[i]], ay = v[2 * t[i] + 1];
        float bx = v[2 * t[i + 1]], by = v[2 * t[i + 1] + 1];
        float cx = v[2 * t[i + 2]], cy = v[2 * t[i + 2] + 1];
        area += std::fabs((bx - ax) * (cy - ay) - (by - ay) * (cx - ax)) / 2.0f;
    }
    return area;
}

struct ClipCase {
    const char* name;
    const char* polygon;
    // Area that the polygon and the 4 x 4 square have in common.
    float area;
};

// The long side of the "triangle over half" runs along x + y = 4, the square's diagonal, which
// leaves 16 / 2 = 8. The L shape is concave and lacks only the 2 x 2 upper right corner, so 16 - 4
// = 12.
const ClipCase kClips[] = {
    {"inner square", "[1, 1, 3, 1, 3, 3, 1, 3]", 4.0f},
    {"clockwise inner square", "[1, 1, 1, 3, 3, 3, 3, 1]", 4.0f},
    {"triangle over half", "[-4, -4, 8, -4, -4, 8]", 8.0f},
    {"square around everything", "[-10, -10, 10, -10, 10, 10, -10, 10]", 16.0f},
    {"L shape", "[0, 0, 4, 0, 4, 2, 2, 2, 2, 4, 0, 4]", 12.0f},
    {"outside", "[10, 10, 11, 10, 11, 11]", 0.0f},
};

TEST(SkeletonClipping, ClippedTrianglesCoverTheOverlap) {
    for (const ClipCase& c : kClips) {
        auto data = ClipSkeleton(c.polygon);
        ASSERT_NE(data, nullptr) << c.name;
        Sk::Skeleton skeleton(data.get());
        Sk::Slot& clipSlot = *skeleton.findSlot("clip");
        Sk::SkeletonClipping clipping;
        EXPECT_GT(clipping.clipStart(clipSlot, static_cast<Sk::ClippingAttachment*>(clipSlot.getAttachment())), 0u);
        // 6 is the number of indices, and 2 the floats from one vertex to the next.
        clipping.clipTriangles(kSquare, kSquareTriangles, 6, kSquareUVs, 2);
        EXPECT_NEAR(ClippedArea(clipping), c.area, 1e-4f) << c.name;
        const auto& v = clipping.getClippedVertices();
        const auto& uv = clipping.getClippedUVs();
        // Both lists hold two floats per vertex, so they can be compared index by index: a corner
        // cut at (3, 1) must carry the coordinates (0.75, 0.25).
        ASSERT_EQ(v.size(), uv.size());
        for (size_t i = 0; i < v.size(); ++i)
            EXPECT_NEAR(uv[i], v[i] / 4.0f, 1e-5f) << c.name << " texture coordinate " << i;
    }
}

TEST(SkeletonClipping, ReadsVerticesAndCoordinatesWithAStride) {
    auto data = ClipSkeleton("[1, 1, 3, 1, 3, 3, 1, 3]");
    ASSERT_NE(data, nullptr);
    Sk::Skeleton skeleton(data.get());
    Sk::Slot& clipSlot = *skeleton.findSlot("clip");
    Sk::SkeletonClipping clipping;
    clipping.clipStart(clipSlot, static_cast<Sk::ClippingAttachment*>(clipSlot.getAttachment()));
    // Position, uv, colour: 8 floats per vertex, as a renderer's vertex list holds them.
    float vertices[32] = {};
    for (int k = 0; k < 4; ++k) {
        vertices[8 * k] = kSquare[2 * k];
        vertices[8 * k + 1] = kSquare[2 * k + 1];
        vertices[8 * k + 2] = kSquareUVs[2 * k];
        vertices[8 * k + 3] = kSquareUVs[2 * k + 1];
    }
    // The coordinates start two floats into the same array and share its stride of 8. Reading with
    // the wrong stride would take coordinates or colours for positions and change the area.
    clipping.clipTriangles(vertices, kSquareTriangles, 6, vertices + 2, 8);
    EXPECT_NEAR(ClippedArea(clipping), 4.0f, 1e-4f);
    for (size_t i = 0; i < clipping.getClippedUVs().size(); ++i)
        EXPECT_NEAR(clipping.getClippedUVs()[i], clipping.getClippedVertices()[i] / 4.0f, 1e-5f);
}

TEST(SkeletonClipping, SecondStartIsIgnoredAndOnlyTheEndSlotEnds) {
    auto data = ClipSkeleton("[1, 1, 3, 1, 3, 3, 1, 3]");
    ASSERT_NE(data, nullptr);
    Sk::Skeleton skeleton(data.get());
    Sk::Slot& clipSlot = *skeleton.findSlot("clip");
    auto* clip = static_cast<Sk::ClippingAttachment*>(clipSlot.getAttachment());
    Sk::SkeletonClipping clipping;
    EXPECT_FALSE(clipping.isClipping());
    EXPECT_EQ(clipping.clipStart(clipSlot, clip), 1u);
    // While a clip is active a further start returns 0 and leaves the first one running, as the
    // checks below confirm.
    EXPECT_EQ(clipping.clipStart(clipSlot, clip), 0u);
    clipping.clipEnd(*skeleton.findSlot("after"));
    EXPECT_TRUE(clipping.isClipping());
    clipping.clipEnd(*skeleton.findSlot("last"));
    EXPECT_FALSE(clipping.isClipping());
}

TEST(SkeletonClipping, PolygonFollowsItsBoneWhenClippingStarts) {
    auto data = ClipSkeleton("[-1, -1, 1, -1, 1, 1, -1, 1]");
    ASSERT_NE(data, nullptr);
    Sk::Skeleton skeleton(data.get());
    skeleton.setPosition(4, 4); // the clip square now covers only the square's corner (3..4, 3..4)
    skeleton.updateWorldTransform();
    Sk::Slot& clipSlot = *skeleton.findSlot("clip");
    Sk::SkeletonClipping clipping;
    // Starting comes after the move and the transform update, since the polygon is expected where
    // the bone stands at that moment: -1..1 moved by 4 is 3..5.
    clipping.clipStart(clipSlot, static_cast<Sk::ClippingAttachment*>(clipSlot.getAttachment()));
    clipping.clipTriangles(kSquare, kSquareTriangles, 6, kSquareUVs, 2);
    EXPECT_NEAR(ClippedArea(clipping), 1.0f, 1e-4f);
}

} // namespace
} // namespace ZEL::TestKit
