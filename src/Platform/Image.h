#pragma once
// Decoding of picture files (PNG, JPEG and whatever else stb_image reads) into 8-bit RGBA.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ZEL::Platform {

enum class ImageResult { Ok, CannotDecode, TooLarge };

// Decodes a picture file's bytes into 4 bytes a pixel whatever its channel count, rows in the
// file's order (top row first). A picture whose header gives a side past maxSide or more than
// maxPixels pixels is refused before anything is decoded. On failure the outputs are left as
// they were and reason says why.
ImageResult DecodeImage(std::string_view bytes, int maxSide, size_t maxPixels, std::vector<uint8_t>& rgba,
                        int& width, int& height, std::string& reason);

} // namespace ZEL::Platform
