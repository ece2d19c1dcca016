#pragma once
// Decoding of picture files (PNG, JPEG and whatever else stb_image reads) into 8-bit RGBA.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ZEL::Platform {

enum class ImageResult { Ok, CannotOpen, CannotDecode };

// Decodes the file into 4 bytes a pixel whatever its channel count, rows in the file's order
// (top row first). On failure the outputs are left as they were and reason says why.
ImageResult DecodeImageFile(std::string_view path, std::vector<uint8_t>& rgba, int& width, int& height,
                            std::string& reason);

} // namespace ZEL::Platform
