#include "Engine/Core/Editor.h"

#include "Engine/Core/Diagnostics.h"
#include "Platform/Files.h"

#include <fstream>

namespace ZEL {

namespace {
constexpr const char* kSettingsFile = "./data/jsons/editorSettingFile.json";
}

bool Editor::Initialize() {
    // Opened for reading and writing, so a missing file is neither created nor reported.
    std::fstream file(Platform::NativePath(kSettingsFile), std::ios::in | std::ios::out | std::ios::binary);
    if (!file.is_open())
        return true;
    if (file.peek() == std::char_traits<char>::eof()) {
        mSettings["fileName"] = "data/jsons/Scene1.json";
        mSettings["spaceName"] = "main";
        // The peek at the end left the stream failed; clear it so the defaults are written.
        file.clear();
        file.seekp(0);
        file << mSettings.dump();
        return true;
    }
    json settings = json::parse(file, nullptr, false);
    if (settings.is_discarded() || !settings.is_object()) {
        DebugPrint("%s: not a JSON object; editor settings left at their defaults\n", kSettingsFile);
        return true;
    }
    mSettings = settings;
    if (auto it = settings.find("fileName"); it != settings.end() && it->is_string())
        mFileName = it->get<std::string>();
    else
        DebugPrint("%s: key \"fileName\" is missing or not a string\n", kSettingsFile);
    if (auto it = settings.find("spaceName"); it != settings.end() && it->is_string())
        mSpaceName = it->get<std::string>();
    else
        DebugPrint("%s: key \"spaceName\" is missing or not a string\n", kSettingsFile);
    return true;
}

} // namespace ZEL
