#pragma once
// One OpenGL 2D texture made from an image file; rows are stored bottom row first, so v = 0 is
// the bottom of the picture.
// For now the class holds its fields only: decoding, upload and the GL name arrive with the
// texture loader, and until then every texture stays empty (size 0, GL name 0).
#include "Engine/Core/Base.h"

#include <cstdint>

namespace ZEL {

class Texture : public IBase {
public:
    ZEL_TYPE(Texture, IBase)

    ~Texture() override { delete[] mPixels; }

    int32_t mWidth = 0;
    int32_t mHeight = 0;
    // RGBA, 4 bytes a pixel, held only between decoding and upload.
    uint8_t* mPixels = nullptr;
    uint32_t mGLTexture = 0;
};

} // namespace ZEL
