// The glyph mesh of a text: where each glyph's quad lies, what line feeds and kerning do, and
// what characters the font cannot draw leave in the mesh.
#include "Engine/Core/Singleton.h"
#include "Engine/Graphics/Components/TextRenderable.h"
#include "Engine/Graphics/FontInfo.h"
#include "Engine/Graphics/Model.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace ZEL {
namespace {

// Glyphs "A", "B" and "C"; kerning A then B -3, B then A +2, B then C -5; lines 30 apart.
FontInfo MakeFont() {
    FontInfo font;
    font.mLineGap = 30.0f;
    // The character code less this one is the index into the glyph table: 'A' is 0, 'C' is 2.
    font.mFirstCharacterCode = 'A';
    font.mCharacterCount = 3;
    auto glyph = [](float x0, float x1, float y0, float y1, float advance) {
        FontGlyph g;
        g.mX0 = x0;
        g.mX1 = x1;
        g.mY0 = y0;
        g.mY1 = y1;
        // The four texture values differ, so a swapped corner or a U taken for a V shows in the
        // comparison.
        g.mU0 = 0.125f;
        g.mV0 = 0.25f;
        g.mU1 = 0.5f;
        g.mV1 = 0.75f;
        g.mAdvance = advance;
        return g;
    };
    // The first pair (X0, X1) is the lower left corner of the box and the second (Y0, Y1) the
    // upper right, both measured from the pen. B therefore runs from (2, -5) to (8, 5), below the
    // baseline as well as above it.
    font.mGlyphs = {glyph(0, 0, 10, 20, 15), glyph(2, -5, 8, 5, 10), glyph(0, -2, 10, 12, 7)};
    // Three rows of three, the left glyph choosing the row and the right one the column: index
    // left * 3 + right. A then B is 0 * 3 + 1, B then A is 1 * 3 + 0 and B then C is 1 * 3 + 2.
    font.mKerning = {0, -3, 0, 2, 0, -5, 0, 0, 0};
    return font;
}

struct Corner {
    float x, y, u, v;
};

// Stops at the end of the mesh, so a mesh that is too short gives fewer corners and fails the size
// check in ExpectCorners instead of being read past its end.
std::vector<Corner> Corners(const Model& model, size_t firstVertex, size_t count = 6) {
    std::vector<Corner> corners;
    for (size_t i = firstVertex; i < firstVertex + count && i < model.mVertices.size(); ++i) {
        const Vertex& v = model.mVertices[i];
        corners.push_back({v.mPosition[0], v.mPosition[1], v.mUV[0], v.mUV[1]});
    }
    return corners;
}

void ExpectCorners(const std::vector<Corner>& got, const std::vector<Corner>& expected) {
    // The loop indexes both lists by the length of the first, so the sizes must agree. A failure
    // here leaves this helper, not the test that called it.
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_FLOAT_EQ(got[i].x, expected[i].x) << "vertex " << i;
        EXPECT_FLOAT_EQ(got[i].y, expected[i].y) << "vertex " << i;
        EXPECT_FLOAT_EQ(got[i].u, expected[i].u) << "vertex " << i;
        EXPECT_FLOAT_EQ(got[i].v, expected[i].v) << "vertex " << i;
    }
}

TEST(TextMesh, GlyphBoxValuesPairUpAsOppositeCornersAtThePen) {
    const FontInfo font = MakeFont();
    Model model;
    // B advances 10 and kerns -5 before C: C's pen is at (5, 0). Its box X0 0, X1 -2, Y0 10,
    // Y1 12 spans x 5 to 15 and y -2 to 12.
    ComputeTextMesh(u"BC", &font, &model);
    ASSERT_EQ(model.mVertices.size(), 12u);
    // The corners go round the box from the upper left: a upper left, b lower left, c lower right,
    // d upper right. V1 belongs to the upper edge and V0 to the lower.
    const Corner a{5, 12, 0.125f, 0.75f};
    const Corner b{5, -2, 0.125f, 0.25f};
    const Corner c{15, -2, 0.5f, 0.25f};
    const Corner d{15, 12, 0.5f, 0.75f};
    // C is the second glyph, so its six vertices start at 6. They form the triangles a, b, c and
    // a, c, d, which share the diagonal from a to c.
    ExpectCorners(Corners(model, 6), {a, b, c, a, c, d});
    for (const Vertex& v : model.mVertices)
        EXPECT_TRUE(v.mColor[0] == 1 && v.mColor[1] == 1 && v.mColor[2] == 1 && v.mColor[3] == 1);
}

TEST(TextMesh, PenMovesByAdvanceAndKerningAndLineFeedsStartALineGapLower) {
    struct PenCase {
        const char16_t* text;
        // Counts glyphs drawn, not characters: in "A\nB" the B is glyph 1 although it is character
        // 2.
        size_t glyph;
        char16_t which;
        // The pen before the glyph's own box offset is added. For "AAB" it is 15 + 15 - 3 = 27,
        // since A after A has no kerning, and B's first corner then lies at 27 + 2 = 29.
        float penX, penY;
    };
    const PenCase cases[] = {
        {u"AB", 1, u'B', 15 - 3, 0},
        {u"BA", 1, u'A', 10 + 2, 0},
        {u"AAB", 2, u'B', 15 + 15 - 3, 0},
        // No kerning across the line feed, and the line feed draws nothing.
        {u"A\nB", 1, u'B', 0, -30},
        {u"AB\n\nA", 2, u'A', 0, -60},
    };
    const FontInfo font = MakeFont();
    for (const PenCase& c : cases) {
        Model model;
        ComputeTextMesh(c.text, &font, &model);
        // Guards the read of the glyph's first vertex below; more vertices are allowed, as a case
        // may look at a glyph that is not the last.
        ASSERT_GE(model.mVertices.size(), (c.glyph + 1) * 6);
        // A glyph's first corner is (pen.x + X0, pen.y + Y1).
        const FontGlyph& g = font.mGlyphs[static_cast<size_t>(c.which - u'A')];
        const Vertex& first = model.mVertices[c.glyph * 6];
        EXPECT_FLOAT_EQ(first.mPosition[0], c.penX + g.mX0) << c.glyph;
        EXPECT_FLOAT_EQ(first.mPosition[1], c.penY + g.mY1) << c.glyph;
    }
}

TEST(TextMesh, CharactersTheFontCannotDrawAddNothingAndReadNothingOutsideIt) {
    struct UndrawnCase {
        const char* label;
        const char16_t* text;
        std::function<void(FontInfo&)> spoil;
        size_t vertices;
        // The x of the last glyph's first corner with its X0 included, unlike penX in the test
        // above. It is not looked at when the case expects no vertices.
        float lastGlyphX;
    };
    // In "A@B" the undrawn '@' also parts the pair: B stands at 15 + 2 = 17, not at the 14 that
    // kerning would give. The table cut to four entries still holds the A and B entry at index 1,
    // yet 17 is expected, so a table of the wrong size is ignored as a whole.
    const UndrawnCase cases[] = {
        // 'Z' lies past the table, '@' before it; neither moves the pen.
        {"past the table", u"ZA", [](FontInfo&) {}, 6, 0},
        {"before the table", u"A@B", [](FontInfo&) {}, 12, 15 + 2},
        {"kerning with an undrawn right side", u"AZ", [](FontInfo&) {}, 6, 0},
        {"no kerning table", u"AB", [](FontInfo& f) { f.mKerning.clear(); }, 12, 15 + 2},
        {"kerning table short of the glyphs", u"AB", [](FontInfo& f) { f.mKerning.resize(4); }, 12, 15 + 2},
        {"a font that could not be read", u"AB", [](FontInfo& f) { LoadFontInfo(f, json()); }, 0, 0},
        {"a glyph table shorter than its count", u"AB",
         [](FontInfo& f) {
             // The JSON promises three characters but brings one glyph. Nothing may be drawn
             // afterwards, neither the A it does describe nor the glyphs MakeFont had put into the
             // same object.
             TestKit::Printed([&f] {
                 LoadFontInfo(f, json::parse(R"({"FontSize": 20, "LineGap": 30, "FirstCharacterCode": 65,
                     "LastCharacterCode": 67, "CharachterCount": 3, "kernelTable": [[0, 0, 0], [0, 0, 0], [0, 0, 0]],
                     "Glyph": [{"CharacterCode": 65, "Bounding_box": {"X0": 0, "X1": 0, "Y0": 1, "Y1": 1},
                                "Texture_coordinate": {"U0": 0, "V0": 0, "U1": 1, "V1": 1}, "Advance_width": 1}]})"));
             });
         },
         0, 0},
    };
    for (const UndrawnCase& c : cases) {
        // Built anew for each case, because spoil changes the font in place.
        FontInfo font = MakeFont();
        c.spoil(font);
        Model model;
        ComputeTextMesh(c.text, &font, &model);
        ASSERT_EQ(model.mVertices.size(), c.vertices) << c.label;
        // With zero vertices the unsigned c.vertices - 6 would wrap round to a huge index.
        if (c.vertices > 0) {
            EXPECT_FLOAT_EQ(model.mVertices[c.vertices - 6].mPosition[0], c.lastGlyphX) << c.label;
        }
    }
}

TEST(TextMesh, EmptyTextBuildsNoVertices) {
    const FontInfo font = MakeFont();
    Model model;
    // An empty text is a valid pointer to a terminator, which is a different case from the null
    // text that raises a box below.
    ComputeTextMesh(u"", &font, &model);
    EXPECT_TRUE(model.mVertices.empty());
}

TEST(TextMesh, GlyphsPastWhatSixteenBitIndicesReachAreLeftOut) {
    const FontInfo font = MakeFont();
    Model model;
    const std::u16string longText(11000, u'A');
    ComputeTextMesh(longText.c_str(), &font, &model);
    // Sixteen bits number 65536 vertices. 10922 glyphs take 65532 of them and one more would need
    // 65538, so the mesh ends at the last whole glyph; the full text would have taken 66000.
    EXPECT_EQ(model.mVertices.size(), 65532u);
}

TEST(TextMesh, MissingFontTextOrModelIsAssertedAndAddsNothing) {
    struct MissingCase {
        bool font, text, model;
        const char* message;
    };
    const MissingCase cases[] = {
        {false, true, true, "ComputeTextMesh: Invalid ZEGfxFont structure"},
        {true, false, true, "ComputeTextMesh: You must provide a valid text"},
        {true, true, false, "ComputeTextMesh: You must provide a valid Model class"},
    };
    const FontInfo font = MakeFont();
    for (const MissingCase& c : cases) {
        // A recorder for each case, so the count of one box below does not include those of
        // earlier cases.
        TestKit::BoxRecorder boxes(1);
        Model model;
        // Exactly one of the three pointers is null in each case, so the message found must be the
        // one for that argument.
        ComputeTextMesh(c.text ? u"AB" : nullptr, c.font ? &font : nullptr, c.model ? &model : nullptr);
        ASSERT_EQ(boxes.mBoxes.size(), 1u) << c.message;
        EXPECT_NE(boxes.mBoxes[0].text.find(c.message), std::string::npos) << boxes.mBoxes[0].text;
        EXPECT_TRUE(model.mVertices.empty());
    }
}

} // namespace
} // namespace ZEL
