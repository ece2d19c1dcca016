/*
 * Turns an encoded picture in memory into RGBA bytes through stb_image. The header is checked
 * against the caller's limits first, and the pixels are decoded only if it passes.
 */
#include "Platform/Image.h"

#include <stb_image.h>

#include <climits>

namespace ZEL::Platform {

ImageResult DecodeImage(std::string_view bytes, int maxSide, size_t maxPixels, std::vector<uint8_t>& rgba,
                        int& width, int& height, std::string& reason) {
    // stb_image takes the length as an int, so larger inputs are turned away before the cast
    // below.
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT_MAX)) {
        reason = bytes.empty() ? "empty file" : "too large to decode";
        return ImageResult::CannotDecode;
    }
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    int w = 0, h = 0, channels = 0;
    // The header alone: a few bytes can claim a picture that would take gigabytes to decode.
    if (!stbi_info_from_memory(data, length, &w, &h, &channels)) {
        const char* why = stbi_failure_reason();
        reason = why ? why : "unknown format";
        return ImageResult::CannotDecode;
    }
    // The sides are known to be positive before the product is formed, and it is formed in size_t:
    // 50000 x 50000 is 2500000000, past what a 32-bit int holds.
    if (w <= 0 || h <= 0 || w > maxSide || h > maxSide ||
        static_cast<size_t>(w) * static_cast<size_t>(h) > maxPixels) {
        reason = std::to_string(w) + " x " + std::to_string(h) + " pixels, past the " + std::to_string(maxSide) +
                 " a side and " + std::to_string(maxPixels) + " in all that a picture may have";
        return ImageResult::TooLarge;
    }
    stbi_uc* pixels = stbi_load_from_memory(data, length, &w, &h, &channels, 4);
    if (!pixels) {
        const char* why = stbi_failure_reason();
        reason = why ? why : "unknown format";
        return ImageResult::CannotDecode;
    }
    // A 100 x 50 picture takes 20000 bytes. The copy must come before the free, since stb_image
    // owns the buffer.
    rgba.assign(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(pixels);
    width = w;
    height = h;
    return ImageResult::Ok;
}

} // namespace ZEL::Platform
