/*
 * Fills the editor's state from its settings file at start-up, and returns true on every path, so
 * a bad settings file does not stop the program.
 */
#include "Engine/App/Editor.h"

#include "Engine/Core/DataFile.h"
#include "Engine/Core/Diagnostics.h"
#include "Engine/Core/JsonRead.h"

#include <optional>

namespace ZEL {

namespace {
constexpr const char* kSettingsFile = "./data/jsons/editorSettingFile.json";
constexpr const char* kDefaultsKept = "editor settings left at their defaults";
} // namespace

bool Editor::Initialize() {
    // A missing file is neither created nor told; one that cannot be read counts as missing.
    std::optional<std::string> text = ReadDataFile(kSettingsFile, kDefaultsKept, IfMissing::Silent);
    // Missing and empty files both put the defaults into mSettings alone; mFileName and mSpaceName
    // keep their values.
    if (!text || text->empty()) {
        mSettings["fileName"] = "data/jsons/Scene1.json";
        mSettings["spaceName"] = "main";
        if (text)
            WriteJsonFile(kSettingsFile, mSettings, -1, "it stays empty");
        return true;
    }
    JsonFileScope scope(kSettingsFile);
    std::string why;
    std::optional<json> settings = ParseJson(*text, &why);
    if (!settings || !settings->is_object()) {
        // The parser's reason is added only when parsing failed; text that parses as an array, for
        // example, has none to give.
        DebugPrint("%s: not a JSON object%s; %s\n", kSettingsFile, settings ? "" : (" (" + why + ")").c_str(),
                   kDefaultsKept);
        return true;
    }
    mSettings = *settings;
    ReadKey(*settings, "fileName", mFileName, "editor settings");
    ReadKey(*settings, "spaceName", mSpaceName, "editor settings");
    return true;
}

} // namespace ZEL
