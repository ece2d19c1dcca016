#include "Platform/Image.h"

#include "Platform/Files.h"

#include <stb_image.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace ZEL::Platform {

ImageResult DecodeImageFile(std::string_view path, std::vector<uint8_t>& rgba, int& width, int& height,
                            std::string& reason) {
    std::FILE* file = std::fopen(NativePath(path).c_str(), "rb");
    if (!file) {
        reason = std::strerror(errno);
        return ImageResult::CannotOpen;
    }
    int w = 0, h = 0, channels = 0;
    stbi_uc* pixels = stbi_load_from_file(file, &w, &h, &channels, 4);
    std::fclose(file);
    if (!pixels) {
        const char* why = stbi_failure_reason();
        reason = why ? why : "unknown format";
        return ImageResult::CannotDecode;
    }
    rgba.assign(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(pixels);
    width = w;
    height = h;
    return ImageResult::Ok;
}

} // namespace ZEL::Platform
