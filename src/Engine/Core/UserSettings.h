#pragma once
// The user settings file "./data/jsons/UserInfo.json": read key by key by each system at start-up,
// written whole once at exit. A missing, empty or broken file, or a key that is missing, of
// another type or out of range, never stops a reader: it takes the default and prints one line
// naming the file and the key.
#include "Engine/Core/Base.h"

#include <optional>
#include <string>

namespace ZEL::UserSettings {

inline constexpr const char* kPath = "./data/jsons/UserInfo.json";

// Larger sides cannot be a window: the window system's sizes are 16-bit signed.
inline constexpr int kMaxSide = 32767;

// What the window reads: the wanted full-screen form and the client size.
struct WindowSettings {
    bool fullscreen = true;
    int width = 1920;
    int height = 1080;
};

// The three volume groups, 0 to 1.
struct Volumes {
    float general = 1.0f;
    float music = 1.0f;
    float sfx = 1.0f;
};

// The readers, one per system; each opens and parses the file on its own.
// "Window"."Full screen" and "Window"."Size" ("Width", "Height": whole numbers 1 to kMaxSide).
WindowSettings ReadWindow();
// "Window"."VSync".
bool ReadVSync();
// "Volume"."SFX", "Music" and "General", each 0 to 1.
Volumes ReadVolumes();
// "Language", or nothing when the file or the key gives no name (the caller has the default).
std::optional<std::string> ReadLanguage();

// Writes the document as the file holds it (four-space indent, sorted keys, no final line end),
// whole or not at all: a temporary file beside it is renamed over the old one.
// False, told in one line with the file and the reason, when nothing could be written (the old
// file is then as it was).
bool Save(const json& document, const char* path = kPath);

} // namespace ZEL::UserSettings
