#pragma once
// Every data file, known by its file name and extension, loaded on first request.
#include "Engine/Core/Base.h"

#include <string>

namespace ZEL {

class ResourceManager : public IBase {
public:
    ZEL_TYPE(ResourceManager, IBase)

    virtual bool Initialize();
    // Registers every file below the folder without loading it.
    void LoadFolder(const std::string& folder);
    // Releases every loaded resource and every importer.
    void Shutdown();
    // Loads what the scene's resource list names and releases what only the previous list held.
    void LoadSceneResources(const std::string& sceneName);
    // Writes the resource list of the scene's components.
    void SaveSceneResources(const std::string& sceneName);

    std::string mDataRoot = "./data/";
};

} // namespace ZEL
