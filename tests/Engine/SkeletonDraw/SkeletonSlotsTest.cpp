// Skeletons of the test's own, one plain square a slot, drawn through whole frames and read back:
// colours, draw order, clipping ranges, the alpha kept, depth testing, and slots larger than the
// renderable's model.
#include "SkeletonKit.h"

namespace ZEL {
namespace {

using TestKit::CountLines;
using TestKit::Printed;

const ZEVec3 kAt(0, 0, 0);
const ZEVec2 kUnit(1, 1);

Rgba Scaled(float r, float g, float b) {
    return {static_cast<int>(r * 255 + 0.5f), static_cast<int>(g * 255 + 0.5f), static_cast<int>(b * 255 + 0.5f), 255};
}

TEST_F(SkeletonDrawTest, SlotAttachmentAndRenderableColoursMultiplyThePicture) {
    struct TintCase {
        const char* label;
        const char* slotColour;
        const char* attachmentColour;
        ZEVec4 modColour;
        Rgba expected;
    };
    const TintCase cases[] = {
        {"white", "ffffffff", "ffffffff", ZEVec4(1, 1, 1, 1), Scaled(1, 1, 1)},
        {"slot colour", "ff8000ff", "ffffffff", ZEVec4(1, 1, 1, 1), Scaled(1, 0x80 / 255.0f, 0)},
        {"attachment colour", "ffffffff", "00ff80ff", ZEVec4(1, 1, 1, 1), Scaled(0, 1, 0x80 / 255.0f)},
        {"renderable colour", "ffffffff", "ffffffff", ZEVec4(0.5f, 1, 0.25f, 1), Scaled(0.5f, 1, 0.25f)},
        {"all three", "80ffffff", "ffff00ff", ZEVec4(1, 0.5f, 1, 1), Scaled(0x80 / 255.0f, 0.5f, 0)},
        // Over the black of the cleared window a slot faded to half shows half its colour.
        {"slot faded to half", "ffffff80", "ffffffff", ZEVec4(1, 1, 1, 1), Scaled(0x80 / 255.0f, 0x80 / 255.0f, 0x80 / 255.0f)},
    };
    for (const TintCase& c : cases) {
        mScene->RemoveSpaces();
        mSpace = AddSpace("Main", 10);
        AddCamera(mSpace);
        json square = Square(0, 0, 60, 60);
        square["color"] = c.attachmentColour;
        TResource<SpineData>* data = OwnSkeleton(
            "tint", SkeletonJson({SlotOf("square", "square", c.slotColour)}, {{"square", {{"square", square}}}}));
        SkeletonAnimComp* comp = AddSkeleton(data, kAt, kUnit);
        RenderableOf(comp)->mModColor = c.modColour;
        UpdatedFrame();
        EXPECT_TRUE(Near(At(0, 0), c.expected)) << c.label << ": " << Show(At(0, 0));
        EXPECT_TRUE(Near(At(20, -20), c.expected)) << c.label << ": " << Show(At(20, -20));
        EXPECT_TRUE(Near(At(40, 0), kClear)) << c.label << ": " << Show(At(40, 0));
    }
}

TEST_F(SkeletonDrawTest, LaterSlotsOfTheDrawOrderCoverEarlierOnes) {
    // Red on the left, green overlapping it on the right; the overlap shows the later slot.
    const json attachments = {{"red", {{"red", Square(-15, 0, 40, 40)}}}, {"green", {{"green", Square(15, 0, 40, 40)}}}};
    TResource<SpineData>* data = OwnSkeleton(
        "order", SkeletonJson({SlotOf("red", "red", "ff0000ff"), SlotOf("green", "green", "00ff00ff")}, attachments));
    SkeletonAnimComp* comp = AddSkeleton(data, kAt, kUnit);
    UpdatedFrame();
    EXPECT_TRUE(Near(At(-25, 0), Colour(kRed))) << Show(At(-25, 0));
    EXPECT_TRUE(Near(At(0, 0), Colour(kGreen))) << Show(At(0, 0));
    EXPECT_TRUE(Near(At(25, 0), Colour(kGreen))) << Show(At(25, 0));

    std::vector<spine::Slot*>& order = comp->skeleton->getDrawOrder();
    std::swap(order[0], order[1]);
    UpdatedFrame();
    EXPECT_TRUE(Near(At(0, 0), Colour(kRed))) << "drawn in the changed order: " << Show(At(0, 0));
}

TEST_F(SkeletonDrawTest, ClippingAttachmentClipsTheSlotsUpToItsEndSlot) {
    // Three wide bars one above the other, each 100 units wide; a clipping rectangle over the
    // middle (x from -20 to 20) cuts the bars it covers to 40 units.
    struct ClipCase {
        const char* label;
        std::vector<json> slots;
        json attachments;
        bool clipped[3]; // bars "low", "mid", "high"
    };
    auto bars = [](json more) {
        json attachments = {{"low", {{"bar", Square(0, -30, 100, 16)}}},
                            {"mid", {{"bar", Square(0, 0, 100, 16)}}},
                            {"high", {{"bar", Square(0, 30, 100, 16)}}}};
        for (auto& [slot, entries] : more.items())
            attachments[slot] = entries;
        return attachments;
    };
    const ClipCase cases[] = {
        {"clip ending at the middle bar",
         {SlotOf("clip", "clip"), SlotOf("low", "bar"), SlotOf("mid", "bar"), SlotOf("high", "bar")},
         bars({{"clip", {{"clip", ClipRect(-20, -100, 20, 100, "mid")}}}}),
         {true, true, false}},
        {"slots before the clip are not clipped",
         {SlotOf("low", "bar"), SlotOf("clip", "clip"), SlotOf("mid", "bar"), SlotOf("high", "bar")},
         bars({{"clip", {{"clip", ClipRect(-20, -100, 20, 100, "high")}}}}),
         {false, true, true}},
        // The second clip, met while the first is active, neither narrows nor ends anything.
        {"a second clip while one is active is ignored",
         {SlotOf("clip", "clip"), SlotOf("low", "bar"), SlotOf("clip2", "clip2"), SlotOf("mid", "bar"),
          SlotOf("high", "bar")},
         bars({{"clip", {{"clip", ClipRect(-20, -100, 20, 100, "mid")}}},
               {"clip2", {{"clip2", ClipRect(-5, -100, 5, 100, "low")}}}}),
         {true, true, false}},
        // The end slot shows nothing, so the range goes on to the end of the draw order, and no
        // further: the next frame's slots before the clip are not clipped.
        {"an end slot without attachment does not end the clip",
         {SlotOf("low", "bar"), SlotOf("clip", "clip"), SlotOf("mid", "bar"), SlotOf("gap", nullptr),
          SlotOf("high", "bar")},
         bars({{"clip", {{"clip", ClipRect(-20, -100, 20, 100, "gap")}}}}),
         {false, true, true}},
    };
    for (const ClipCase& c : cases) {
        mScene->RemoveSpaces();
        mSpace = AddSpace("Main", 10);
        AddCamera(mSpace);
        AddSkeleton(OwnSkeleton("clip", SkeletonJson(c.slots, c.attachments)), kAt, kUnit);
        // Two frames: a range left open at the end of one frame must not reach into the next.
        UpdatedFrame();
        UpdatedFrame();
        const float ys[3] = {-30, 0, 30};
        for (int bar = 0; bar < 3; ++bar) {
            const float y = ys[bar];
            EXPECT_TRUE(Near(At(0, y), Colour(kWhite))) << c.label << " bar " << bar << " centre";
            EXPECT_EQ(Near(At(40, y), kClear), c.clipped[bar]) << c.label << " bar " << bar << ": " << Show(At(40, y));
            EXPECT_EQ(Near(At(-40, y), kClear), c.clipped[bar]) << c.label << " bar " << bar << ": " << Show(At(-40, y));
        }
    }
}

TEST_F(SkeletonDrawTest, AlphaWrittenIsTheLargerOfTheSpacesAndTheSlots) {
    // The space is cleared to alpha 0.25; a square of alpha 0.5 and one of alpha 0.125.
    mScene->RemoveSpaces();
    mSpace = AddSpace("Main", 10);
    AddCamera(mSpace, ZEVec4(0, 0, 1, 1), true, ZEVec4(0, 0, 0, 0.25f));
    const json attachments = {{"more", {{"more", Square(-30, 0, 40, 40)}}}, {"less", {{"less", Square(30, 0, 40, 40)}}}};
    AddSkeleton(OwnSkeleton("alpha", SkeletonJson({SlotOf("more", "more", "ff000080"), SlotOf("less", "less", "00ff0020")},
                                                   attachments)),
                kAt, kUnit);
    UpdatedFrame();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, mSpace->mFrameBuffer->mFbo);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    auto spaceAt = [&](int x, int y) {
        unsigned char rgba[4] = {0, 0, 0, 0};
        glReadPixels(kWidth / 2 + x, kHeight / 2 + y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return Rgba{rgba[0], rgba[1], rgba[2], rgba[3]};
    };
    // The colours blend as usual: half the red over black, an eighth of the green.
    const Rgba more = spaceAt(-30, 0);
    const Rgba less = spaceAt(30, 0);
    const Rgba clear = spaceAt(100, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    EXPECT_TRUE(Near(more, {0x80, 0, 0, 0x80})) << "the slot's alpha is larger: " << Show(more);
    EXPECT_TRUE(Near(less, {0, 0x20, 0, 64})) << "the space's alpha is larger: " << Show(less);
    EXPECT_TRUE(Near(clear, {0, 0, 0, 64})) << Show(clear);
}

TEST_F(SkeletonDrawTest, SkeletonDrawsWithoutDepthTestAndPutsTheStateBack) {
    // A sprite filed before the skeleton, then moved in front of it: a depth-tested skeleton
    // would be hidden behind it.
    WritePicture("Blue.png", 1, 1, {0, 0, 255, 255});
    Renderable* sprite = AddPicture("Blue.png", ZEVec3(0, 0, -1), ZEVec2(60, 60));
    SkeletonAnimComp* comp =
        AddSkeleton(OwnSkeleton("depth", SkeletonJson({SlotOf("square", "square", "ff0000ff")},
                                                       {{"square", {{"square", Square(0, 0, 30, 30)}}}})),
                    kAt, kUnit);
    sprite->mTransform->mLocal.mPosition.z = 5;
    UpdatedFrame();
    EXPECT_TRUE(Near(At(0, 0), Colour(kRed))) << Show(At(0, 0));
    EXPECT_TRUE(Near(At(25, 0), Colour(kBlue))) << Show(At(25, 0));

    SkeletonRenderable* renderable = RenderableOf(comp);
    for (bool depthOn : {true, false}) {
        if (depthOn)
            glEnable(GL_DEPTH_TEST);
        else
            glDisable(GL_DEPTH_TEST);
        renderable->Render();
        EXPECT_EQ(glIsEnabled(GL_DEPTH_TEST) == GL_TRUE, depthOn);
        GLint colour = 0;
        GLint alpha = 0;
        glGetIntegerv(GL_BLEND_EQUATION_RGB, &colour);
        glGetIntegerv(GL_BLEND_EQUATION_ALPHA, &alpha);
        EXPECT_EQ(colour, GL_FUNC_ADD);
        EXPECT_EQ(alpha, GL_FUNC_ADD);
    }
}

// A strip of `quads` quads, 200 by 40 units around the origin, as one mesh of the white region.
json Strip(int quads, int extraTriangles) {
    json vertices = json::array();
    json uvs = json::array();
    json triangles = json::array();
    for (int i = 0; i <= quads; ++i) {
        const float x = -100.0f + 200.0f * static_cast<float>(i) / static_cast<float>(quads);
        for (float y : {-20.0f, 20.0f}) {
            vertices.push_back(x);
            vertices.push_back(y);
            uvs.push_back(0.5f);
            uvs.push_back(0.5f);
        }
    }
    for (int i = 0; i < quads; ++i) {
        const int a = 2 * i;
        for (int v : {a, a + 1, a + 3, a, a + 3, a + 2})
            triangles.push_back(v);
    }
    for (int i = 0; i < extraTriangles; ++i)
        for (int v : {0, 1, 3})
            triangles.push_back(v);
    return {{"type", "mesh"}, {"path", "white"}, {"vertices", vertices}, {"uvs", uvs}, {"triangles", triangles}};
}

TEST_F(SkeletonDrawTest, MeshWithMoreIndicesThanTheModelHoldsIsLeftOutWithOneAssertion) {
    // 682 quads and two triangles: 4098 indices. The square after it still draws.
    const json attachments = {{"strip", {{"strip", Strip(682, 2)}}}, {"square", {{"square", Square(0, 60, 20, 20)}}}};
    AddSkeleton(OwnSkeleton("large", SkeletonJson({SlotOf("strip", "strip"), SlotOf("square", "square")}, attachments)),
                kAt, kUnit);
    UpdatedFrame();
    UpdatedFrame();
    ASSERT_EQ(mBoxes.mBoxes.size(), 1u) << "once, not every frame";
    EXPECT_NE(mBoxes.mBoxes[0].text.find("not enough vertex data"), std::string::npos) << mBoxes.mBoxes[0].text;
    EXPECT_TRUE(Near(At(0, 0), kClear)) << Show(At(0, 0));
    EXPECT_TRUE(Near(At(0, 60), Colour(kWhite))) << Show(At(0, 60));
}

TEST_F(SkeletonDrawTest, ClippedSlotBeyondTheModelDrawsWhatFitsAndIsReportedOnce) {
    // 682 quads and one triangle: 4095 indices, which fit; cut by the clipping rectangle over the
    // lower half each quad becomes a triangle and a quad, 9 indices, more than the model holds.
    const json attachments = {{"clip", {{"clip", ClipRect(-120, -30, 120, 0, "strip")}}},
                              {"strip", {{"strip", Strip(682, 1)}}}};
    AddSkeleton(OwnSkeleton("clipped", SkeletonJson({SlotOf("clip", "clip"), SlotOf("strip", "strip")}, attachments)),
                kAt, kUnit);
    const std::string printed = Printed([&] {
        UpdatedFrame();
        UpdatedFrame();
    });
    EXPECT_EQ(CountLines(printed), 1) << printed;
    EXPECT_NE(printed.find("only those are drawn"), std::string::npos) << printed;
    EXPECT_TRUE(mBoxes.mBoxes.empty());
    // The strip's first triangles fit: its left end shows, its right end does not, and nothing
    // shows above the clip.
    EXPECT_TRUE(Near(At(-90, -10), Colour(kWhite))) << Show(At(-90, -10));
    EXPECT_TRUE(Near(At(90, -10), kClear)) << Show(At(90, -10));
    EXPECT_TRUE(Near(At(-90, 10), kClear)) << Show(At(-90, 10));
}

} // namespace
} // namespace ZEL
