/*
 * Checks that a font's JSON becomes a FontInfo with the right glyphs, kerning and pen advances,
 * both for the font shipped in the data folder and for small fonts built in memory. OwnFont builds
 * the JSON and Loaded turns it into a FontInfo, so a test can spoil one value in between.
 * ShippedFont reads the real file straight from the source tree, while the importer test goes
 * through a ManagerScope and the broken-file test calls FontImporter itself. The last test covers
 * how the page picture's path follows from the font's path.
 */
#include "Engine/Core/JsonRead.h"
#include "Engine/Graphics/FontInfo.h"
#include "Engine/Resources/Importers.h"
#include "PictureFiles.h"

#include <gtest/gtest.h>

#include <climits>
#include <fstream>

namespace ZEL {
namespace {

using TestKit::Printed;
using TestKit::TempDir;

// A font of count glyphs from the first code. Glyph j advances by its own code, so a test can
// tell which glyph it got; kerning[j][k] is 10 j + k.
json OwnFont(int first, int count) {
    json glyphs = json::array(), kerning = json::array();
    for (int j = 0; j < count; ++j) {
        glyphs.push_back({{"CharacterCode", first + j},
                          {"Bounding_box", {{"X0", j}, {"X1", -j}, {"Y0", j + 10}, {"Y1", j + 12}}},
                          {"Texture_coordinate", {{"U0", 0.1}, {"V0", 0.2}, {"U1", 0.3}, {"V1", 0.4}}},
                          {"Advance_width", first + j}});
        json row = json::array();
        for (int k = 0; k < count; ++k)
            row.push_back(10 * j + k);
        kerning.push_back(row);
    }
    // The keys must stay spelled as here, "CharachterCount" included: the reports expected for
    // broken files quote that spelling. The last code is inclusive, so first 60 and count 5 give
    // codes 60 to 64.
    return {{"FontSize", 12},
            {"LineGap", 14},
            {"FirstCharacterCode", first},
            {"LastCharacterCode", first + count - 1},
            {"CharachterCount", count},
            {"Glyph", glyphs},
            {"kernelTable", kerning}};
}

FontInfo Loaded(const json& value) {
    FontInfo font;
    LoadFontInfo(font, value);
    return font;
}

FontInfo ShippedFont() {
    const std::string path = (TestKit::SourceDir() / "data/Fonts/HennyPenny-Regular.font").string();
    std::ifstream file(path);
    JsonFileScope scope(path);
    // With exceptions turned off, text that does not parse gives a discarded value instead of a
    // throw.
    return Loaded(json::parse(file, nullptr, false));
}

TEST(FontInfo, ImporterLoadsTheShippedDefaultFont) {
    // The tree is declared before the manager, so the manager shuts down first, while the tree
    // still exists. Register then looks below "./data/" relative to the current directory.
    TestKit::DataTreeCopy tree;
    TestKit::ManagerScope manager;
    manager.Register();
    TResource<FontInfo>* handle = nullptr;
    EXPECT_EQ(Printed([&] { handle = manager->GetResource<FontInfo>("HennyPenny-Regular.font"); }), "");
    ASSERT_NE(handle, nullptr);
    ASSERT_NE(handle->mData, nullptr);
    const FontInfo& font = *handle->mData;
    EXPECT_EQ(font.mName, "HennyPenny-Regular.font");
    EXPECT_FLOAT_EQ(font.mFontSize, 48.0f);
    EXPECT_FLOAT_EQ(font.mLineGap, 48.0f);
    EXPECT_EQ(font.mFirstCharacterCode, 0);
    EXPECT_EQ(font.mLastCharacterCode, 255);
    EXPECT_EQ(font.mCharacterCount, 256);
    EXPECT_EQ(font.mGlyphs.size(), 256u);
    // Kerning is one flat table with a value for each ordered pair of glyphs: 256 rows of 256.
    EXPECT_EQ(font.mKerning.size(), 256u * 256u);
}

TEST(FontInfo, ShippedGlyphsKeepTheirBoxesUVsAndAdvances) {
    // Corners are in pixels and UVs are fractions of the 512 by 512 page. For 'A' the U values are
    // 291/512 and 327/512, a width of 36 pixels, which equals its box from -2 to 34. The space has
    // an empty box yet still advances by 14.25.
    struct GlyphCase {
        char32_t code;
        ZEVec2 corner0, corner1, uv0, uv1;
        float advance;
    };
    const GlyphCase cases[] = {
        {U'A', {-2, -1}, {34, 31}, {0.568359375f, 0.4609375f}, {0.638671875f, 0.5234375f}, 31.75f},
        {U'o', {0, -2}, {27, 23}, {0.109375f, 0.2734375f}, {0.162109375f, 0.322265625f}, 27.25f},
        {U'?', {1, -2}, {24, 32}, {0.83984375f, 0.599609375f}, {0.884765625f, 0.666015625f}, 24.0f},
        {U' ', {0, 0}, {0, 0}, {0, 0}, {0, 0}, 14.25f},
    };
    const FontInfo font = ShippedFont();
    for (const GlyphCase& c : cases) {
        const FontGlyph* g = font.GetGlyph(static_cast<int32_t>(c.code));
        const std::string label(1, static_cast<char>(c.code));
        ASSERT_NE(g, nullptr) << label;
        EXPECT_EQ(g->mCharacterCode, static_cast<int32_t>(c.code)) << label;
        // Only the first element names std::pair; the bare braces after it take the same type.
        for (auto [got, expected] : {std::pair{g->Corner0(), c.corner0}, {g->Corner1(), c.corner1},
                                     {g->UV0(), c.uv0}, {g->UV1(), c.uv1}}) {
            EXPECT_FLOAT_EQ(got.x, expected.x) << label;
            EXPECT_FLOAT_EQ(got.y, expected.y) << label;
        }
        EXPECT_FLOAT_EQ(g->mAdvance, c.advance) << label;
    }
}

TEST(FontInfo, ShippedKerningPairsMoveThePen) {
    struct PairCase {
        char left;
        int right;  // -1: no next character
        float kerning;
        float penAdvance;
    };
    // The pen advance is the left glyph's own advance plus the kerning of the pair. 'A' advances
    // by 31.75, so before 'V' it moves 31.75 - 3 = 28.75, and with no next character the full
    // 31.75.
    const PairCase cases[] = {
        {'A', 'V', -3.0f, 28.75f},
        {'V', 'A', -3.25f, 28.5f},
        {'T', 'o', -4.75f, 25.75f},
        {'A', 'A', 0.0f, 31.75f},
        {'A', -1, 0.0f, 31.75f},
    };
    const FontInfo font = ShippedFont();
    for (const PairCase& c : cases) {
        std::string label(1, c.left);
        label.append(c.right < 0 ? std::string(" alone") : std::string(1, char(c.right)));
        // Kerning needs two characters, so the case without a next one checks the pen advance
        // alone.
        if (c.right >= 0) {
            EXPECT_FLOAT_EQ(font.GetKerning(c.left, c.right), c.kerning) << label;
        }
        EXPECT_FLOAT_EQ(font.GetPenAdvance(c.left, c.right), c.penAdvance) << label;
    }
}

TEST(FontInfo, GlyphsAreFoundByPositionNotByTheirCharacterCode) {
    // Codes 32 to 34, but each glyph entry claims to be 7. Code 33 must still find entry 33 - 32 =
    // 1, whose advance of 33 was left alone.
    json file = OwnFont(32, 3);
    for (json& glyph : file["Glyph"])
        glyph["CharacterCode"] = 7;
    const FontInfo font = Loaded(file);
    ASSERT_NE(font.GetGlyph(33), nullptr);
    EXPECT_FLOAT_EQ(font.GetGlyph(33)->mAdvance, 33.0f);
    EXPECT_EQ(font.GlyphIndex(33), 1);
    // The 7 written in the entries counts for nothing: it lies below the first code 32, and this
    // font has no '?' to fall back on.
    EXPECT_EQ(font.GlyphIndex(7), -1);
}

TEST(FontInfo, CodesOutsideTheTableDrawTheFallbackGlyph) {
    struct CodeCase {
        int32_t code;
        float advance;
    };
    // 60 and 64 are the two ends of the table, 59 and 65 their nearest neighbours outside.
    // INT32_MIN is there because subtracting the first code from it does not fit in an int, so the
    // range has to be checked without that subtraction overflowing.
    const CodeCase cases[] = {
        {60, 60}, {64, 64}, {59, 63}, {65, 63}, {0x4E2D, 63}, {-1, 63}, {INT32_MIN, 63}, {INT32_MAX, 63},
    };
    // Codes 60 to 64; '?' is 63.
    const FontInfo font = Loaded(OwnFont(60, 5));
    for (const CodeCase& c : cases) {
        const FontGlyph* g = font.GetGlyph(c.code);
        ASSERT_NE(g, nullptr) << c.code;
        EXPECT_FLOAT_EQ(g->mAdvance, c.advance) << c.code;
    }
    // Kerning is that of the glyphs drawn.
    EXPECT_FLOAT_EQ(font.GetKerning(60, 61), 1.0f);
    // Code 1000 is drawn as '?', which is entry 3, so its kerning before entry 0 is 10 * 3 + 0 =
    // 30. With the two swapped, as in the next check, it is 10 * 0 + 3 = 3.
    EXPECT_FLOAT_EQ(font.GetKerning(1000, 60), 30.0f);
    EXPECT_FLOAT_EQ(font.GetKerning(60, INT32_MIN), 3.0f);
    // '?' advances by 63, and its kerning before entry 4 is 10 * 3 + 4 = 34.
    EXPECT_FLOAT_EQ(font.GetPenAdvance(1000, 64), 63.0f + 34.0f);
}

TEST(FontInfo, FontWithoutTheFallbackDrawsNothingForCodesItLacks) {
    // Codes 65 and 66 only, so '?' (63) is not in the table and a code outside it has no glyph at
    // all.
    const FontInfo font = Loaded(OwnFont(65, 2));
    EXPECT_EQ(font.GetGlyph(10), nullptr);
    EXPECT_EQ(font.GetGlyph(67), nullptr);
    EXPECT_EQ(font.GlyphIndex(64), -1);
    EXPECT_FLOAT_EQ(font.GetKerning(65, 10), 0.0f);
    EXPECT_FLOAT_EQ(font.GetKerning(10, 65), 0.0f);
    // A missing left glyph moves the pen by nothing. A missing right one only drops the kerning,
    // which leaves the 65 of the left glyph.
    EXPECT_FLOAT_EQ(font.GetPenAdvance(10, 65), 0.0f);
    EXPECT_FLOAT_EQ(font.GetPenAdvance(65, 10), 65.0f);
}

TEST(FontInfo, BrokenFontFileIsReportedOnce) {
    // Codes 63 to 65, so '?' is entry 0 and '@' entry 1, with a kerning of 1 between them.
    const json good = OwnFont(63, 3);
    const auto without = [&](const char* key) {
        json f = good;
        f.erase(key);
        return f.dump();
    };
    // Replaces the one value the JSON pointer names, working on a copy so that the cases do not
    // disturb each other.
    const auto with = [&](const json::json_pointer& at, const json& value) {
        json f = good;
        f[at] = value;
        return f.dump();
    };
    json shortGlyphs = good;
    shortGlyphs["Glyph"].erase(2);
    json noAdvance = good;
    noAdvance["Glyph"][1].erase("Advance_width");
    // Two kinds of damage are told apart. A glyph count or glyph table that cannot be used leaves
    // the font empty, kerning included. A single bad glyph or kerning value is reported while both
    // tables keep their full size of 3 and 9. A kerning table of the wrong shape costs the kerning
    // only.
    struct BrokenCase {
        const char* label;
        std::string content;  // empty: no file
        const char* reported;
        size_t glyphs;
        size_t kerning;
    };
    const BrokenCase cases[] = {
        {"no file", "", "cannot be opened", 0, 0},
        {"not JSON", "{\"FontSize\": ", "not valid JSON", 0, 0},
        {"null", "null", "null, not a JSON object", 0, 0},
        {"an array", "[1, 2]", "not a JSON object", 0, 0},
        {"glyph table short", shortGlyphs.dump(), "key \"Glyph\" holds 2 entries, fewer than the 3", 0, 0},
        {"glyph table missing", without("Glyph"), "key \"Glyph\" is missing", 0, 0},
        {"glyph count negative", with(json::json_pointer("/CharachterCount"), -3), "key \"CharachterCount\" is negative", 0, 0},
        {"glyph count a word", with(json::json_pointer("/CharachterCount"), "three"),
         "key \"CharachterCount\" is not a number", 0, 0},
        {"glyph not an object", with(json::json_pointer("/Glyph/1"), 5), "Glyph[1]: not an object", 3, 9},
        {"advance missing", noAdvance.dump(), "Glyph[1]: key \"Advance_width\" is missing", 3, 9},
        {"box value a word", with(json::json_pointer("/Glyph/0/Bounding_box/X1"), "x"),
         "Glyph[0].Bounding_box: key \"X1\" is not a number", 3, 9},
        {"kerning missing", without("kernelTable"), "key \"kernelTable\" is missing", 3, 0},
        {"kerning row short", with(json::json_pointer("/kernelTable/2"), json::array({1, 2})),
         "key \"kernelTable\" is not 3 arrays of 3 numbers", 3, 0},
        {"kerning value a word", with(json::json_pointer("/kernelTable/1/2"), "x"), "not a number at [1][2]", 3, 9},
    };
    for (const BrokenCase& c : cases) {
        TempDir dir;
        // Without content the path is made but nothing is written there, so opening it fails.
        const std::string path =
            c.content.empty() ? (dir.Path() / "Own.font").string() : dir.Write("Own.font", c.content).string();
        FontImporter importer;
        IResource* handle = nullptr;
        const std::string printed = Printed([&] { handle = importer.Import(path.c_str()); });
        ASSERT_NE(handle, nullptr) << c.label;
        auto* font = static_cast<FontInfo*>(handle->GetData());
        ASSERT_NE(font, nullptr) << c.label;
        // Import still hands back a handle with a font in it, and the single printed line has to
        // name both the file and the fault.
        EXPECT_EQ(TestKit::CountLines(printed), 1) << c.label << ": " << printed;
        EXPECT_NE(printed.find(path), std::string::npos) << c.label << ": " << printed;
        EXPECT_NE(printed.find(c.reported), std::string::npos) << c.label << ": " << printed;
        EXPECT_EQ(font->mGlyphs.size(), c.glyphs) << c.label;
        // The count must follow the glyphs really held, not the number the file claims: the short
        // table claims 3 but ends with 0.
        EXPECT_EQ(static_cast<size_t>(font->mCharacterCount), font->mGlyphs.size()) << c.label;
        EXPECT_EQ(font->mKerning.size(), c.kerning) << c.label;
        if (c.glyphs == 0) {
            EXPECT_EQ(font->GetGlyph('?'), nullptr) << c.label;
        }
        // The pair is entry 0 before entry 1. It stays 1 even in the case whose bad value is at
        // [1][2], since the rest of the table is kept.
        EXPECT_FLOAT_EQ(font->GetKerning('?', '@'), c.kerning ? 1.0f : 0.0f) << c.label;
        delete handle;
    }
    // ManagerScope does this in its destructor; this test uses the importer without one and has to
    // do it itself.
    DeleteSingletons();
}

TEST(FontInfo, PagePictureIsTheFontPathWithPng) {
    struct PageCase {
        const char* font;
        const char* page;
    };
    // Only a dot after the last separator starts an extension, and both slash and backslash
    // separate. The dot in "da.ta" therefore stays, and a name without an extension just gets
    // ".png" appended.
    const PageCase cases[] = {
        {"data/Fonts/HennyPenny-Regular.font", "data/Fonts/HennyPenny-Regular.png"},
        {".\\data\\Fonts\\Mine.font", ".\\data\\Fonts\\Mine.png"},
        {"HennyPenny-Regular", "HennyPenny-Regular.png"},
        {"./da.ta/Fonts/Plain", "./da.ta/Fonts/Plain.png"},
    };
    for (const PageCase& c : cases)
        EXPECT_EQ(FontPagePath(c.font), c.page) << c.font;
}

} // namespace
} // namespace ZEL
