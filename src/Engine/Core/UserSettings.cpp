/*
 * Reads the settings file for the window, graphics, audio and language systems, and writes it
 * back. Each reader parses the file anew through Load and returns its default when that yields no
 * object. Otherwise it opens a JsonFileScope on the path and looks up its keys with Find, mostly
 * through typed helpers that check type and range. A key that fails is passed to Report and
 * replaced by its fallback, so one bad key leaves the others in force.
 */
#include "Engine/Core/UserSettings.h"

#include "Engine/Core/DataFile.h"
#include "Engine/Core/Diagnostics.h"
#include "Engine/Core/JsonRead.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>

namespace ZEL::UserSettings {
namespace {

// The keys {"Window", "Size", "Width"} become "Window.Size.Width".
std::string KeyName(std::initializer_list<const char*> keys) {
    std::string name;
    for (const char* key : keys) {
        if (!name.empty())
            name += '.';
        name += key;
    }
    return name;
}

// The result points into the settings document, so it is valid only while that document lives
// unchanged. Null means that a key is absent or that a step on the way is not an object: with
// {"Window": 5}, "Window.Size.Width" counts as missing.
const json* Find(const json& settings, std::initializer_list<const char*> keys) {
    const json* at = &settings;
    for (const char* key : keys) {
        if (!at->is_object())
            return nullptr;
        auto it = at->find(key);
        if (it == at->end())
            return nullptr;
        at = &*it;
    }
    return at;
}

void Report(const char* reader, std::initializer_list<const char*> keys, const json* value, const char* expected,
            const std::string& fallback) {
    std::string problem = value ? std::string("is not ") + expected : std::string("is missing");
    problem += "; using " + fallback;
    ReportJsonKey(reader, KeyName(keys).c_str(), problem.c_str());
}

bool BoolAt(const json& settings, std::initializer_list<const char*> keys, bool fallback, const char* reader) {
    const json* value = Find(settings, keys);
    // Nothing is converted: a 1 or a quoted "true" in the file is reported and the fallback is
    // used.
    if (value && value->is_boolean())
        return value->get<bool>();
    Report(reader, keys, value, "a boolean", fallback ? "true" : "false");
    return fallback;
}

// A whole number within [low, high]; floats with a whole value count (a hand-edited "1280.0").
int IntAt(const json& settings, std::initializer_list<const char*> keys, int fallback, int low, int high,
          const char* reader) {
    const json* value = Find(settings, keys);
    if (value && value->is_number()) {
        double number = value->get<double>();
        // The range is tested on the double, before the cast, since converting a double beyond the
        // range of int is undefined. 1280.5 fails because its floor is 1280.
        if (number >= low && number <= high && std::floor(number) == number)
            return static_cast<int>(number);
    }
    std::string expected = "a whole number from " + std::to_string(low) + " to " + std::to_string(high);
    Report(reader, keys, value, expected.c_str(), std::to_string(fallback));
    return fallback;
}

float FloatAt(const json& settings, std::initializer_list<const char*> keys, float fallback, float low, float high,
              const char* reader) {
    const json* value = Find(settings, keys);
    if (value && value->is_number()) {
        double number = value->get<double>();
        // Both ends count as inside. A value outside is replaced by the fallback, not moved to the
        // nearest end: a volume of -0.2 with fallback 1 gives 1, not 0.
        if (number >= low && number <= high)
            return static_cast<float>(number);
    }
    char expected[64];
    std::snprintf(expected, sizeof expected, "a number from %g to %g", low, high);
    char shown[32];
    std::snprintf(shown, sizeof shown, "%g", fallback);
    Report(reader, keys, value, expected, shown);
    return fallback;
}

// The parsed file, or nothing when it is missing, empty or not a JSON object (with one
// diagnostic line naming the file and the reader).
std::optional<json> Load(const char* reader) {
    const std::string consequence = std::string(reader) + " uses the defaults";
    std::optional<json> settings = ReadJsonFile(kPath, consequence);
    // Valid JSON may still be an array or a plain number. Find would then report each key as
    // missing; this gives one line for the whole file instead.
    if (settings && !settings->is_object()) {
        DebugPrint("%s: not a JSON object; %s\n", kPath, consequence.c_str());
        return std::nullopt;
    }
    return settings;
}

} // namespace

WindowSettings ReadWindow() {
    constexpr const char* reader = "Window::LoadSettings";
    WindowSettings out;
    auto settings = Load(reader);
    if (!settings)
        return out;
    JsonFileScope scope(kPath);
    out.fullscreen = BoolAt(*settings, {"Window", "Full screen"}, out.fullscreen, reader);
    // The defaults already in the result serve as fallbacks, and the two sides are judged
    // separately: a width of 0 with a height of 720 gives 1920 by 720.
    out.width = IntAt(*settings, {"Window", "Size", "Width"}, out.width, 1, kMaxSide, reader);
    out.height = IntAt(*settings, {"Window", "Size", "Height"}, out.height, 1, kMaxSide, reader);
    return out;
}

bool ReadVSync() {
    constexpr const char* reader = "Graphics::Initialize";
    auto settings = Load(reader);
    if (!settings)
        return true;
    JsonFileScope scope(kPath);
    return BoolAt(*settings, {"Window", "VSync"}, true, reader);
}

Volumes ReadVolumes() {
    constexpr const char* reader = "ZELAudioSystem::Initialize";
    Volumes out;
    auto settings = Load(reader);
    if (!settings)
        return out;
    JsonFileScope scope(kPath);
    out.sfx = FloatAt(*settings, {"Volume", "SFX"}, out.sfx, 0.0f, 1.0f, reader);
    out.music = FloatAt(*settings, {"Volume", "Music"}, out.music, 0.0f, 1.0f, reader);
    out.general = FloatAt(*settings, {"Volume", "General"}, out.general, 0.0f, 1.0f, reader);
    return out;
}

std::optional<std::string> ReadLanguage() {
    constexpr const char* reader = "ZELLanguages::ReadUserLanguage";
    auto settings = Load(reader);
    if (!settings)
        return std::nullopt;
    JsonFileScope scope(kPath);
    const json* value = Find(*settings, {"Language"});
    if (value && value->is_string())
        return value->get<std::string>();
    Report(reader, {"Language"}, value, "a string", "the first language");
    return std::nullopt;
}

bool Save(const json& document, const char* path) {
    return WriteJsonFile(path, document, 4, "the settings file keeps what it held");
}

} // namespace ZEL::UserSettings
