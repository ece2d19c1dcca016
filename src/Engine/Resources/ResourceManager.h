#pragma once
// The one owner of every file the program loads from ./data. Files are known by their file name
// with extension (the folder does not count, letter case does), registered without loading at
// start-up and loaded on their first request through the importer of their extension.
#include "Engine/Core/Base.h"
#include "Engine/Core/FilePath.h"
#include "Engine/Core/Singleton.h"
#include "Engine/Resources/Resource.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace ZEL {

class IResourceImporter;

// The key a file is filed under: its file name with its extension.
inline std::string ResourceKey(const FilePath& file) {
    return file.mFileName + file.mExtension;
}

class ResourceManager : public IBase {
public:
    ZEL_TYPE(ResourceManager, IBase)

    ResourceManager();

    // Files the importer of every extension; always true.
    bool Initialize();
    // Deletes every handle with its object, and every importer.
    void Shutdown();

    // Files the importer (taking it over) under the extension, deleting the one filed before.
    void RegisterImporter(const char* extension, IResourceImporter* importer);
    // Registers (createEmpty) and/or imports one file; see the table in the source. A path
    // whose extension has no importer gives the handle of "Default.png" and files nothing.
    IResource* LoadResource(const char* path, bool reload, bool createEmpty);
    // The handle of a file for class T, loading it when it is registered and on disk. A key that
    // no file was registered under gets an empty placeholder handle; an empty path gives null.
    template <class T>
    TResource<T>* GetResource(const char* path);
    // Deletes the object of one handle; the handle stays, so the next request loads the file again.
    void UnloadResource(const char* path);
    // Registers every file below the folder without loading it: nothing below .\data\jsons\,
    // no ".ttf" below a "Fonts" folder, no ".atlas" or ".json" below a "Spine" folder. A folder
    // reached twice (a link back into the tree) or nested deeper than kMaxFolderDepth is told and
    // left out. The animation-scale table is written once, when the outermost call ends.
    void LoadFolder(const char* folder);

    // The listing {"Resources": [{"_filename", "_full_path"}]}; reading registers bare names.
    void ReadJson(const json& value) override;
    void WriteJson(json& value) override;

    // Writes .\data\Animations\<folder>.spine, the folder's listing one entry a line, for every
    // skeleton folder below the given one; rootLength is the length of the path before the name.
    void GenerateSpineDescriptors(FilePath folder, unsigned rootLength);
    // Reads .\data\jsons\resources\<sceneName>.resources.json: imports anew what it lists
    // and the previous list did not, keeps what both list, and unloads what only the previous
    // held. Without a readable list (a first visit, a broken file) the previous list stays current.
    void LoadSceneResources(const std::string& sceneName);
    // Writes that list from the components of the scene's spaces' top-level objects: sprite
    // textures (else atlases), skeletons, and sounds that were found. Unwritable: nothing, silently.
    void SaveSceneResources(const std::string& sceneName);

    // Resource type name -> key -> handle, all owned.
    std::map<std::string, std::map<std::string, IResource*>> mResources;
    // The keys of the current scene list, in the order they were read.
    std::vector<std::string> mSceneResources;
    // Extension with its dot -> importer, owned.
    std::map<std::string, IResourceImporter*> mImporters;
    // Set for every load that reaches an importer; nothing reads them.
    std::map<std::string, std::pair<bool, bool>> mLoadFlags;
    FilePath mRootPath;

    // Folders nest no deeper than this in a walk of the data tree; a deeper one is told and left out.
    static constexpr int kMaxFolderDepth = 32;

private:
    // One walk over a folder tree: how deep it is and the folders it has been in.
    struct FolderWalk {
        int depth = 0;
        std::set<std::pair<uint64_t, uint64_t>> seen;
    };

    IResource* LoadDefaultTexture();
    void LoadFolderEntries(const FilePath& path);
    void WriteSpineList(const FilePath& folder, unsigned rootLength);
    // True the first time a walk comes to the folder, within kMaxFolderDepth; told otherwise.
    static bool FirstVisit(FolderWalk& walk, const std::string& folder);

    FolderWalk mFolderWalk;
    FolderWalk mSpineWalk;
};

// The resource manager's handle of a file for class T (see ResourceManager::GetResource).
template <class T>
TResource<T>* GetResource(const char* path) {
    return GetSingleton<ResourceManager>()->GetResource<T>(path);
}

template <class T>
TResource<T>* ResourceManager::GetResource(const char* path) {
    auto& filed = mResources[TypeName<T>()];
    const std::string key = ResourceKey(FilePath(path));
    auto it = filed.find(key);
    if (it == filed.end()) {
        if (key.empty())
            return nullptr;
        auto* placeholder = new TResource<T>();
        placeholder->mName = key;
        filed.emplace(key, placeholder);
        return placeholder;
    }
    auto* handle = dynamic_cast<TResource<T>*>(it->second);
    if (handle && !handle->mData && !handle->mPath.mFullPath.empty() && FileExists(handle->mPath.mFullPath))
        LoadResource(handle->mPath.mFullPath.c_str(), true, false);
    return handle;
}

} // namespace ZEL
