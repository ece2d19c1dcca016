#include "Engine/App/Editor.h"

#include "Engine/Core/Diagnostics.h"
#include "Engine/Core/JsonRead.h"
#include "Platform/Files.h"

#include <fstream>

namespace ZEL {

namespace {
constexpr const char* kSettingsFile = "./data/jsons/editorSettingFile.json";
}

bool Editor::Initialize() {
    // Opened for reading and writing, so a missing file is neither created nor reported.
    std::fstream file(Platform::NativePath(kSettingsFile), std::ios::in | std::ios::out | std::ios::binary);
    if (!file.is_open() || file.peek() == std::char_traits<char>::eof()) {
        mSettings["fileName"] = "data/jsons/Scene1.json";
        mSettings["spaceName"] = "main";
        if (!file.is_open())
            return true;
        // The peek at the end left the stream failed; clear it so the defaults are written.
        file.clear();
        file.seekp(0);
        file << mSettings.dump();
        return true;
    }
    JsonFileScope scope(kSettingsFile);
    json settings = json::parse(file, nullptr, false);
    if (settings.is_discarded() || !settings.is_object()) {
        DebugPrint("%s: not a JSON object; editor settings left at their defaults\n", kSettingsFile);
        return true;
    }
    mSettings = settings;
    ReadKey(settings, "fileName", mFileName, "editor settings");
    ReadKey(settings, "spaceName", mSpaceName, "editor settings");
    return true;
}

} // namespace ZEL
