#pragma once
// The editor mode's state: on while the program starts, off for play; the scene file and space
// last edited, and their small settings file.
#include "Engine/Core/Base.h"

#include <string>

namespace ZEL {

class Editor : public IBase {
public:
    ZEL_TYPE(Editor, IBase)

    // Reads "./data/jsons/editorSettingFile.json"; an existing empty file is filled with defaults.
    bool Initialize();

    std::string mSpaceName;
    json mSettings;
    std::string mFileName = "./data/jsons/EngineProofDemo.json";
    bool mEditorMode = true;
};

} // namespace ZEL
