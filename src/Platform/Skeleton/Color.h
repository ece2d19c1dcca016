#pragma once
// An RGBA colour of 32-bit floats, 0 to 1, as slots, attachments and colour keys carry it.
#include <string_view>

namespace ZEL::Platform::Skeleton {

struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    Color() = default;
    Color(float red, float green, float blue, float alpha) : r(red), g(green), b(blue), a(alpha) {}

    Color& set(float red, float green, float blue, float alpha) {
        r = red;
        g = green;
        b = blue;
        a = alpha;
        return *this;
    }
    bool operator==(const Color& other) const = default;
};

// Reads "RRGGBBAA" or "RRGGBB" (alpha 1), hexadecimal digits of either case; false and
// `out` untouched for anything else.
bool ParseHexColor(std::string_view text, Color& out);

} // namespace ZEL::Platform::Skeleton
