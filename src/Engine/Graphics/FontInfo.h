#pragma once
// A bitmap font: glyph boxes, their texture coordinates in the page image, advances and kerning.
// For now the class holds its scalar fields only: the glyph and kerning tables and their reading
// from the ".font" file arrive with the text code, and until then every font is empty.
#include "Engine/Core/Base.h"

#include <cstdint>

namespace ZEL {

class FontInfo : public IBase {
public:
    ZEL_TYPE(FontInfo, IBase)

    float mFontSize = 0.0f;
    float mLineGap = 0.0f;
    int32_t mFirstCharacterCode = 0;
    int32_t mLastCharacterCode = 0;
    int32_t mCharacterCount = 0;
};

} // namespace ZEL
