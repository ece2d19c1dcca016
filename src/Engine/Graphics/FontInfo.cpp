/*
 * Turns the JSON of a font into a glyph table and a square kerning table, and answers the layout's
 * questions from them. LoadFontInfo empties both tables, reads the header numbers, then the
 * glyphs, and the kerning last, because its size follows from the glyph count. Every lookup goes
 * from character code to table position, falling back to the position of the fallback character,
 * and only then to a glyph or a kerning cell. Unusable tables are reported and left empty, which
 * the lookups answer with null or 0.
 */
#include "Engine/Graphics/FontInfo.h"

#include "Engine/Core/Diagnostics.h"
#include "Engine/Core/JsonRead.h"

namespace ZEL {
namespace {

constexpr const char* kOwner = "FontInfo";

void ReadGlyph(const json& entry, const std::string& owner, FontGlyph& glyph) {
    ReadKey(entry, "CharacterCode", glyph.mCharacterCode, owner.c_str());
    if (const json* box = ReadObjectKey(entry, "Bounding_box", owner.c_str())) {
        // The longer owner name lets a report point at the nested object, such as "FontInfo
        // Glyph[3].Bounding_box".
        const std::string inner = owner + ".Bounding_box";
        ReadKey(*box, "X0", glyph.mX0, inner.c_str());
        ReadKey(*box, "X1", glyph.mX1, inner.c_str());
        ReadKey(*box, "Y0", glyph.mY0, inner.c_str());
        ReadKey(*box, "Y1", glyph.mY1, inner.c_str());
    }
    if (const json* uv = ReadObjectKey(entry, "Texture_coordinate", owner.c_str())) {
        const std::string inner = owner + ".Texture_coordinate";
        ReadKey(*uv, "U0", glyph.mU0, inner.c_str());
        ReadKey(*uv, "V0", glyph.mV0, inner.c_str());
        ReadKey(*uv, "U1", glyph.mU1, inner.c_str());
        ReadKey(*uv, "V1", glyph.mV1, inner.c_str());
    }
    ReadKey(entry, "Advance_width", glyph.mAdvance, owner.c_str());
}

// The table is taken only when it holds n rows of n entries, so that it never costs more
// memory than the file itself holds.
void ReadKerning(const json& value, size_t n, std::vector<float>& kerning) {
    auto it = value.find("kernelTable");
    if (it == value.end()) {
        ReportJsonKey(kOwner, "kernelTable", "is missing; the font has no kerning");
        return;
    }
    const json& table = *it;
    // Larger tables pass and their surplus rows and columns are ignored. The loop stops at the
    // first row that is too short or no array.
    bool complete = table.is_array() && table.size() >= n;
    for (size_t j = 0; complete && j < n; ++j)
        complete = table[j].is_array() && table[j].size() >= n;
    if (!complete) {
        const std::string problem = "is not " + std::to_string(n) + " arrays of " + std::to_string(n) +
                                    " numbers; the font has no kerning";
        ReportJsonKey(kOwner, "kernelTable", problem.c_str());
        return;
    }
    kerning.assign(n * n, 0.0f);
    // Only the first bad value is reported, so a broken table of n * n entries does not flood the
    // log; the others stay 0 from the assign above.
    bool reported = false;
    for (size_t j = 0; j < n; ++j)
        for (size_t k = 0; k < n; ++k) {
            const json& entry = table[j][k];
            float value = 0.0f;
            if (Detail::ReadNumberValue(entry, value)) {
                // The row is the left glyph: with n = 3, entry [1][2] lands at element 5.
                kerning[j * n + k] = value;
            } else if (!reported) {
                reported = true;
                const std::string problem = "holds a value that is not a number at [" + std::to_string(j) + "][" +
                                            std::to_string(k) + "]; such values count as 0";
                ReportJsonKey(kOwner, "kernelTable", problem.c_str());
            }
        }
}

} // namespace

int32_t FontInfo::GlyphIndex(int32_t code) const {
    // Widened to 64 bits so that an extreme code minus the first code cannot overflow. With a
    // first code of 32, code 65 gives position 33.
    const int64_t index = static_cast<int64_t>(code) - mFirstCharacterCode;
    return index >= 0 && index < static_cast<int64_t>(mGlyphs.size()) ? static_cast<int32_t>(index) : -1;
}

int32_t FontInfo::DrawnGlyphIndex(int32_t code) const {
    const int32_t index = GlyphIndex(code);
    return index >= 0 ? index : GlyphIndex(kFallbackCharacter);
}

const FontGlyph* FontInfo::GetGlyph(int32_t code) const {
    const int32_t index = DrawnGlyphIndex(code);
    return index >= 0 ? &mGlyphs[static_cast<size_t>(index)] : nullptr;
}

float FontInfo::GetKerning(int32_t leftCode, int32_t rightCode) const {
    const size_t n = mGlyphs.size();
    // An empty kerning table fails this test and ends here, before anything is indexed. A font
    // without glyphs passes it, as 0 equals 0, and is stopped by the negative positions below.
    if (mKerning.size() != n * n)
        return 0.0f;
    // Kerning follows the glyphs really drawn, so a character the font lacks is kerned as the
    // fallback character.
    const int32_t left = DrawnGlyphIndex(leftCode);
    const int32_t right = DrawnGlyphIndex(rightCode);
    if (left < 0 || right < 0)
        return 0.0f;
    return mKerning[static_cast<size_t>(left) * n + static_cast<size_t>(right)];
}

float FontInfo::GetPenAdvance(int32_t code, int32_t nextCode) const {
    const FontGlyph* glyph = GetGlyph(code);
    if (!glyph)
        return 0.0f;
    // The sign test keeps the end of a text out of GetKerning, which would otherwise take a
    // negative code for a missing character and kern against the fallback.
    return glyph->mAdvance + (nextCode >= 0 ? GetKerning(code, nextCode) : 0.0f);
}

void LoadFontInfo(FontInfo& font, const json& value) {
    // Cleared before any return, so a font loaded again from bad data does not keep its old
    // tables.
    font.mGlyphs.clear();
    font.mKerning.clear();
    if (value.is_null())
        return;
    if (!value.is_object()) {
        DebugPrint("%s: FontInfo: not a JSON object; the font has no glyphs.\n", CurrentJsonFile().c_str());
        return;
    }
    ReadKey(value, "FontSize", font.mFontSize, kOwner);
    ReadKey(value, "LineGap", font.mLineGap, kOwner);
    ReadKey(value, "FirstCharacterCode", font.mFirstCharacterCode, kOwner);
    ReadKey(value, "LastCharacterCode", font.mLastCharacterCode, kOwner);
    ReadKey(value, "CharachterCount", font.mCharacterCount, kOwner);
    if (font.mCharacterCount < 0) {
        ReportJsonKey(kOwner, "CharachterCount", "is negative; the font has no glyphs");
        // Keeps the count equal to the size of the empty mGlyphs; the cast to size_t further down
        // also relies on negatives having been turned away here.
        font.mCharacterCount = 0;
        return;
    }
    const size_t n = static_cast<size_t>(font.mCharacterCount);

    auto glyphs = value.find("Glyph");
    // The missing key is tested first because the iterator may not be dereferenced at the end.
    // Entries beyond the count are accepted and ignored.
    if (glyphs == value.end() || !glyphs->is_array() || glyphs->size() < n) {
        const std::string problem = glyphs == value.end() ? std::string("is missing")
                                    : !glyphs->is_array() ? std::string("is not an array")
                                                          : "holds " + std::to_string(glyphs->size()) + " entries, fewer than the " +
                                                                std::to_string(n) + " of \"CharachterCount\"";
        ReportJsonKey(kOwner, "Glyph", (problem + "; the font has no glyphs").c_str());
        font.mCharacterCount = 0;
        return;
    }
    // Every glyph starts zeroed. An entry that is no object keeps its place as an empty glyph, so
    // the codes after it still find their own positions.
    font.mGlyphs.resize(n);
    for (size_t j = 0; j < n; ++j) {
        const std::string owner = "FontInfo Glyph[" + std::to_string(j) + "]";
        const json& entry = (*glyphs)[j];
        if (!entry.is_object()) {
            DebugPrint("%s: %s: not an object; the glyph is left empty.\n", CurrentJsonFile().c_str(), owner.c_str());
            continue;
        }
        ReadGlyph(entry, owner, font.mGlyphs[j]);
    }
    ReadKerning(value, n, font.mKerning);
}

std::string FontPagePath(const std::string& fontPath) {
    const size_t slash = fontPath.find_last_of("/\\");
    const size_t dot = fontPath.rfind('.');
    // A dot counts as an extension only after the last slash of either kind: "fonts/title.font"
    // gives "fonts/title.png", while "fonts.v2/title" keeps its folder name and gives
    // "fonts.v2/title.png".
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExtension ? fontPath.substr(0, dot) : fontPath) + ".png";
}

} // namespace ZEL
