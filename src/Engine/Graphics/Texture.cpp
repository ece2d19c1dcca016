/*
 * Turns a picture file into an OpenGL texture: the bytes are read, decoded to RGBA, flipped so the
 * bottom row comes first, and uploaded on unit 0. The pixel buffer lives just between decoding and
 * upload, while the GL name is made once and kept through later loads. Without a usable GL context
 * the GL steps are skipped, yet the size of a decoded picture is still recorded.
 */
#include "Engine/Graphics/Texture.h"

#include "Engine/Core/DataFile.h"
#include "Engine/Core/Diagnostics.h"
#include "Platform/Image.h"
#include "Platform/NativeWindow.h"

#include <GL/glew.h>

#include <cstring>
#include <optional>
#include <vector>

namespace ZEL {
namespace {

bool GLReady() {
    // glActiveTexture is a pointer that GLEW fills in; it is null until GLEW's set-up has run, and
    // calling it before then would crash.
    return Platform::HasGLContext() && glActiveTexture != nullptr;
}

} // namespace

Texture::Texture() {
    CreateGLTexture();
}

Texture::~Texture() {
    delete[] mPixels;
    if (mGLTexture && GLReady()) {
        const GLuint name = mGLTexture;
        glDeleteTextures(1, &name);
    }
}

void Texture::CreateGLTexture() {
    if (mGLTexture != 0 || !GLReady())
        return;
    GLuint name = 0;
    glGenTextures(1, &name);
    mGLTexture = name;
    glBindTexture(GL_TEXTURE_2D, name);
    ZEL_CHECK_GL();
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // No mipmaps are uploaded, and GL's default minifying filter needs them: with it the texture
    // would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    ZEL_CHECK_GL();
}

bool Texture::LoadImage(const char* path, uint8_t*& pixels, int32_t& width, int32_t& height) {
    constexpr const char* kNoPicture = "the texture has no picture";
    std::optional<std::string> bytes = ReadDataFile(path ? path : "", kNoPicture, IfMissing::Report, kMaxMediaFileBytes);
    if (!bytes)
        return false;
    std::vector<uint8_t> decoded;
    int w = 0, h = 0;
    std::string reason;
    switch (Platform::DecodeImage(*bytes, kMaxImageSide, kMaxImagePixels, decoded, w, h, reason)) {
    case Platform::ImageResult::Ok:
        break;
    case Platform::ImageResult::CannotDecode:
        DebugPrint("%s: Texture: cannot be decoded (%s); %s.\n", path, reason.c_str(), kNoPicture);
        return false;
    case Platform::ImageResult::TooLarge:
        DebugPrint("%s: Texture: is not decoded (%s); %s.\n", path, reason.c_str(), kNoPicture);
        return false;
    }
    width = w;
    height = h;
    const size_t row = static_cast<size_t>(w) * 4;
    pixels = new uint8_t[row * static_cast<size_t>(h)];
    // Output row 0 comes from decoded row h - 1: with h = 3 the rows are taken in the order 2, 1,
    // 0.
    for (int i = 0; i < h; ++i)
        std::memcpy(pixels + row * static_cast<size_t>(i), decoded.data() + row * static_cast<size_t>(h - 1 - i), row);
    return true;
}

void Texture::LoadFromFile(const char* path) {
    if (!path)
        return;
    delete[] mPixels;
    mPixels = nullptr;
    // Locals take the result, so a failed decode leaves the size members alone.
    int32_t width = mWidth, height = mHeight;
    if (!LoadImage(path, mPixels, width, height))
        return;
    mWidth = width;
    mHeight = height;
    // Gives a name to a texture that was constructed before a context existed.
    CreateGLTexture();
    if (mGLTexture != 0 && mWidth * mHeight != 0) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, mGLTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, mWidth, mHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, mPixels);
        ZEL_CHECK_GL();
        mPictureStamp = ++sPictureStamps;
    }
    delete[] mPixels;
    mPixels = nullptr;
}

} // namespace ZEL
