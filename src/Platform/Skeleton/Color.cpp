/*
 * Parses hexadecimal colour text two digits at a time into float channels.
 */
#include "Platform/Skeleton/Color.h"

namespace ZEL::Platform::Skeleton {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

bool ParseHexColor(std::string_view text, Color& out) {
    if (text.size() != 6 && text.size() != 8)
        return false;
    // Alpha starts at 1 and keeps that value when the text has only six digits.
    float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (size_t i = 0; i < text.size(); i += 2) {
        int high = HexDigit(text[i]);
        int low = HexDigit(text[i + 1]);
        if (high < 0 || low < 0)
            return false;
        // Maps 0 to 255 onto 0 to 1: "80" gives 8 * 16 + 0 = 128, about 0.502.
        channels[i / 2] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    out.set(channels[0], channels[1], channels[2], channels[3]);
    return true;
}

} // namespace ZEL::Platform::Skeleton
