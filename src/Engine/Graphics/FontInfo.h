#pragma once
// A bitmap font read from a ".font" file: glyph boxes, their texture coordinates in the page
// picture (the ".png" of the same name beside the file), advances and a kerning table.
#include "Engine/Core/Base.h"
#include "Engine/Math/Vector.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ZEL {

// One glyph, in font units (pixels of the font). The four box values pair up as two opposite
// corners of the quad, not as two ranges: (X0, X1) carries (U0, V0) and (Y0, Y1) carries (U1, V1).
struct FontGlyph {
    // Kept as read; lookup goes by position in the table.
    int32_t mCharacterCode = 0;
    float mX0 = 0.0f;
    float mX1 = 0.0f;
    float mY0 = 0.0f;
    float mY1 = 0.0f;
    float mU0 = 0.0f;
    float mV0 = 0.0f;
    float mU1 = 0.0f;
    float mV1 = 0.0f;
    float mAdvance = 0.0f;

    // The quad's corner with texture coordinate UV0, and the opposite one with UV1.
    ZEVec2 Corner0() const { return ZEVec2(mX0, mX1); }
    ZEVec2 Corner1() const { return ZEVec2(mY0, mY1); }
    ZEVec2 UV0() const { return ZEVec2(mU0, mV0); }
    ZEVec2 UV1() const { return ZEVec2(mU1, mV1); }
};

class FontInfo : public IBase {
public:
    ZEL_TYPE(FontInfo, IBase)

    // The character drawn in place of one the table lacks, when the font has it.
    static constexpr int32_t kFallbackCharacter = '?';

    // The position of the code's own glyph in mGlyphs; -1 outside the table.
    int32_t GlyphIndex(int32_t code) const;
    // The position of the glyph drawn for the code: its own, else the fallback's, else -1.
    int32_t DrawnGlyphIndex(int32_t code) const;
    // The glyph drawn for the code, or null when nothing is to be drawn for it.
    const FontGlyph* GetGlyph(int32_t code) const;
    // Added to the pen after the left character's glyph when the right one follows, between the
    // glyphs drawn for them; 0 when either draws nothing or the font has no kerning table.
    float GetKerning(int32_t leftCode, int32_t rightCode) const;
    // The pen's move after the code's glyph: its advance plus the kerning with the next code.
    // A negative next means no next character; the caller leaves out line feeds.
    float GetPenAdvance(int32_t code, int32_t nextCode) const;

    // "FontSize": kept, not used by the layout.
    float mFontSize = 0.0f;
    // "LineGap": how far a line break moves the pen down.
    float mLineGap = 0.0f;
    // "FirstCharacterCode": the code of glyph 0.
    int32_t mFirstCharacterCode = 0;
    // "LastCharacterCode": kept, not used.
    int32_t mLastCharacterCode = 0;
    // "CharachterCount": the size of mGlyphs; 0 when the file's glyph table was unusable.
    int32_t mCharacterCount = 0;
    // The glyph of code c at c - mFirstCharacterCode.
    std::vector<FontGlyph> mGlyphs;
    // "kernelTable", row by row: kerning[left][right] at left * mCharacterCount + right; empty
    // when the file has no usable table.
    std::vector<float> mKerning;
};

// Fills the font from a parsed ".font" file, reporting each bad key in the current JsonFileScope.
// The null value (a file that could not be read, already reported by its reader) gives an empty
// font; a glyph table shorter than "CharachterCount" gives a font without glyphs.
void LoadFontInfo(FontInfo& font, const json& value);

// The page picture of a font file: the same path with the extension ".png".
std::string FontPagePath(const std::string& fontPath);

} // namespace ZEL
