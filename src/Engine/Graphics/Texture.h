#pragma once
// One OpenGL 2D texture made from a picture file. Rows are stored bottom row first, so texture
// coordinate v = 0 is the bottom edge of the picture and v = 1 its top edge.
#include "Engine/Core/Base.h"

#include <cstdint>

namespace ZEL {

class Texture : public IBase {
public:
    ZEL_TYPE(Texture, IBase)

    // Makes the GL name at once (when a GL context is current), so every texture can be bound.
    Texture();
    // Frees the pixels and the GL texture.
    ~Texture() override;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Decodes the picture and uploads it on unit 0, then drops the pixels. A null path does
    // nothing; a picture that cannot be read is reported and leaves size and GL image as they were.
    void LoadFromFile(const char* path);
    // Generates and binds the GL name with clamp-to-edge wrapping and nearest filtering; nothing
    // when a name exists or no GL context is current.
    void CreateGLTexture();
    // Decodes the file into a new RGBA buffer (owned by the caller, delete[]) of width x height x 4
    // bytes, bottom row first. False, with one line naming the path, when it cannot be decoded.
    static bool LoadImage(const char* path, uint8_t*& pixels, int32_t& width, int32_t& height);

    // In pixels; 0 until a picture is loaded.
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    // RGBA, 4 bytes a pixel, held only between decoding and upload; null otherwise.
    uint8_t* mPixels = nullptr;
    // 0 only when no GL context was current when the texture was made.
    uint32_t mGLTexture = 0;
    // Taken anew, from a count over every texture, by each upload of a picture: a texture name
    // or object used again for another picture does not show the same stamp.
    uint64_t mPictureStamp = 0;
    // A render texture's: drawn into by passes, so its picture changes with no upload.
    bool mDrawnInto = false;

private:
    static inline uint64_t sPictureStamps = 0;
};

} // namespace ZEL
