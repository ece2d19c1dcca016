#include "Engine/Resources/ResourceManager.h"

#include "Engine/Core/DataFile.h"
#include "Engine/Core/Diagnostics.h"
#include "Engine/Core/JsonRead.h"
#include "Engine/Graphics/Texture.h"
#include "Engine/Resources/Importers.h"
#include "Platform/Files.h"

#include <algorithm>

namespace ZEL {
namespace {

SpineImporter* SpineImporterOf(const std::map<std::string, IResourceImporter*>& importers) {
    auto it = importers.find(".spine");
    return it == importers.end() ? nullptr : dynamic_cast<SpineImporter*>(it->second);
}

} // namespace

ResourceManager::ResourceManager() {
    mRootPath.Parse("./data/");
}

bool ResourceManager::Initialize() {
    RegisterImporter(".png", new TextureImporter());
    RegisterImporter(".jpg", new TextureImporter());
    RegisterImporter(".atlas", new TextureAtlasImporter());
    RegisterImporter(".model", new ModelImporter());
    RegisterImporter(".frag", new ShaderImporter());
    RegisterImporter(".vert", new ShaderImporter());
    RegisterImporter(".shader", new ShaderProgramImporter());
    RegisterImporter(".mp3", new SoundImporter());
    RegisterImporter(".wav", new SoundImporter());
    RegisterImporter(".spine", new SpineImporter());
    RegisterImporter(".font", new FontImporter());
    GenerateSpineDescriptors(FilePath(".\\data\\Spine\\"), 0);
    if (SpineImporter* spine = SpineImporterOf(mImporters))
        spine->LoadScales();
    if (mSceneResources.capacity() < 50)
        mSceneResources.reserve(50);
    return true;
}

void ResourceManager::Shutdown() {
    for (auto& [type, filed] : mResources)
        for (auto& [key, handle] : filed)
            delete handle;
    mResources.clear();
    for (auto& [extension, importer] : mImporters)
        delete importer;
    mImporters.clear();
}

void ResourceManager::RegisterImporter(const char* extension, IResourceImporter* importer) {
    IResourceImporter*& slot = mImporters[extension ? extension : ""];
    delete slot;
    slot = importer;
}

IResource* ResourceManager::LoadDefaultTexture() {
    return GetResource<Texture>("Default.png");
}

// The two flags:
//   reload createEmpty | key not filed                  | key filed
//   false  true        | an empty handle is filed       | path and time refreshed
//   true   false       | imported and filed             | imported again into the same handle
//   true   true        | an empty handle is filed       | imported again into the same handle
//   false  false       | imported and filed             | path and time refreshed
IResource* ResourceManager::LoadResource(const char* path, bool reload, bool createEmpty) {
    FilePath file(path);
    const std::string key = ResourceKey(file);
    auto found = mImporters.find(file.mExtension);
    if (found == mImporters.end()) {
        DebugPrint("ResourceManager Loading Error: %s. Extension not recognized.\n", key.c_str());
        DebugPrint("Loading default texture.\n");
        return LoadDefaultTexture();
    }
    IResourceImporter* importer = found->second;
    auto& filed = mResources[importer->GetResourceTypeName()];
    IResource* handle = nullptr;
    auto it = filed.find(key);
    if (it == filed.end()) {
        if (createEmpty) {
            handle = importer->CreateEmpty();
        } else {
            handle = importer->Import(path);
            if (IBase* object = handle->GetData())
                object->mName = key;
        }
        auto [slot, inserted] = filed.try_emplace(key, handle);
        if (!inserted) {
            // The import filed this very key itself (a program that names its own file as a
            // shader): keep that handle, so holders of it see the object.
            slot->second->SetData(handle->GetData(), true);
            handle->SetData(nullptr, false);
            delete handle;
            handle = slot->second;
        }
    } else {
        handle = it->second;
        const std::string& before = handle->mPath.mFullPath;
        // One entry serves every file of one name: say so, or a data tree could hide a clash.
        if (!before.empty() && before != file.mFullPath)
            DebugPrint("ResourceManager: \"%s\" and \"%s\" share the key %s; the entry now names the second.\n",
                       before.c_str(), file.mFullPath.c_str(), key.c_str());
        if (reload) {
            IResource* fresh = importer->Import(path);
            IBase* object = fresh->GetData();
            if (object)
                object->mName = key;
            handle->SetData(object, true);
            fresh->SetData(nullptr, false);
            delete fresh;
        }
    }
    handle->mName = key;
    handle->mPath = file;
    handle->mLastWriteTime = file.LastAccessTime();
    mLoadFlags[file.mFullPath] = {true, false};
    return handle;
}

void ResourceManager::UnloadResource(const char* path) {
    FilePath file(path);
    auto found = mImporters.find(file.mExtension);
    if (found == mImporters.end())
        return;
    auto& filed = mResources[found->second->GetResourceTypeName()];
    auto it = filed.find(ResourceKey(file));
    if (it != filed.end())
        it->second->SetData(nullptr, true);
}

bool ResourceManager::FirstVisit(FolderWalk& walk, const std::string& folder) {
    if (walk.depth > kMaxFolderDepth) {
        DebugPrint("%s: folders nest deeper than %d; what lies below is left out\n", folder.c_str(), kMaxFolderDepth);
        return false;
    }
    uint64_t device = 0, inode = 0;
    if (!Platform::FolderIdentity(folder, device, inode) || walk.seen.insert({device, inode}).second)
        return true;
    // A link back into the tree would have the walk go round for ever.
    DebugPrint("%s: a folder already walked (a link back into the data tree); it is left out\n", folder.c_str());
    return false;
}

void ResourceManager::LoadFolder(const char* folder) {
    // The outermost call walks the tree; the calls it makes for sub-folders share its state.
    const bool outermost = mFolderWalk.depth == 0;
    if (outermost)
        mFolderWalk.seen.clear();
    ++mFolderWalk.depth;
    FilePath path(folder);
    if (FirstVisit(mFolderWalk, path.mDirectory))
        LoadFolderEntries(path);
    --mFolderWalk.depth;
    // Once, when the whole walk is done: the table is the same after every folder, and writing
    // it after each would make the walk as slow as folders times entries.
    if (outermost) {
        if (SpineImporter* spine = SpineImporterOf(mImporters))
            spine->SaveScales();
    }
}

void ResourceManager::LoadFolderEntries(const FilePath& path) {
    std::vector<std::string> entries;
    GetFilesInFolder(path, entries);
    for (const std::string& entry : entries) {
        FilePath item(entry.c_str());
        if (item.mFullPath == ".\\data\\jsons\\")
            continue;
        const std::string& directory = item.mDirectory;
        if (directory.find("Fonts") != std::string::npos && item.mExtension == ".ttf")
            continue;
        if (directory.find("Spine") != std::string::npos && (item.mExtension == ".atlas" || item.mExtension == ".json"))
            continue;
        if (!item.mFileName.empty() || item.mDirectory.empty())
            LoadResource(item.mFullPath.c_str(), false, true);
        else
            LoadFolder(item.mFullPath.c_str());
    }
}

void ResourceManager::ReadJson(const json& value) {
    if (value.is_null())
        return;
    JsonFileScope scope("resource listing");
    auto list = value.is_object() ? value.find("Resources") : value.end();
    if (!value.is_object() || list == value.end() || !list->is_array()) {
        ReportJsonKey("ResourceManager", "Resources", "is not an array; nothing is registered");
        return;
    }
    for (const json& element : *list) {
        std::string name;
        if (ReadKey(element, "_filename", name, "ResourceManager") && !name.empty())
            GetSingleton<ResourceManager>()->LoadResource(name.c_str(), false, true);
    }
}

void ResourceManager::WriteJson(json& value) {
    json list = json::array();
    for (const auto& [type, filed] : mResources)
        for (const auto& [key, handle] : filed)
            list.push_back({{"_filename", key}, {"_full_path", handle->mPath.mFullPath}});
    value["Resources"] = list;
}

// The list is named after the folder right below the root; the walk stops at a folder's first
// file, so only the sub-folders listed before it get lists of their own.
void ResourceManager::GenerateSpineDescriptors(FilePath folder, unsigned rootLength) {
    const bool outermost = mSpineWalk.depth == 0;
    if (outermost)
        mSpineWalk.seen.clear();
    ++mSpineWalk.depth;
    if (FirstVisit(mSpineWalk, folder.mDirectory))
        WriteSpineList(folder, rootLength);
    --mSpineWalk.depth;
}

void ResourceManager::WriteSpineList(const FilePath& folder, unsigned rootLength) {
    std::vector<std::string> entries;
    GetFilesInFolder(folder, entries);
    for (const std::string& entry : entries) {
        FilePath item(entry.c_str());
        if (item.mFileName.empty() && !item.mDirectory.empty()) {
            GenerateSpineDescriptors(item, static_cast<unsigned>(folder.mFullPath.size()));
            continue;
        }
        std::string name = FilePath(entries.front().c_str()).mDirectory;
        name.erase(0, std::min<size_t>(rootLength, name.size()));
        name = name.substr(0, name.find('\\'));
        std::string list;
        for (const std::string& line : entries)
            list += line + '\n';
        // A missing .\data\Animations\ is not reported: then no list is registered either.
        WriteDataFile(".\\data\\Animations\\" + name + ".spine", list, "the skeleton keeps its earlier list",
                      IfMissing::Silent);
        return;
    }
}

} // namespace ZEL
