// The per-scene resource lists: what a scene's objects used the last time it was loaded, loaded up
// front at the next visit while the files only the previous list held are released.
#include "Engine/Animation/SkeletonAnimComp.h"
#include "Engine/Audio/Emitter.h"
#include "Engine/Core/DataFile.h"
#include "Engine/Core/Diagnostics.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/JsonRead.h"
#include "Engine/Core/SceneSpaces.h"
#include "Engine/Core/Space.h"
#include "Engine/Graphics/Components/Renderable.h"
#include "Engine/Resources/Importers.h"
#include "Engine/Resources/ResourceManager.h"

#include <optional>
#include <unordered_set>

namespace ZEL {
namespace {

constexpr const char* kListFolder = ".\\data\\jsons\\resources\\";

std::string ListPath(const std::string& sceneName) {
    return kListFolder + sceneName + ".resources.json";
}

// The scene refuses such names before it calls here; the list is a file path of its own, so
// this side does not rely on that.
bool RefusedSceneName(const std::string& sceneName, const char* action) {
    if (SceneSpaces::IsSafeSceneName(sceneName))
        return false;
    DebugPrint("ResourceManager: the resource list of the scene \"%s\" is not %s: it would lie outside %s\n",
               sceneName.c_str(), action, kListFolder);
    return true;
}

// An entry gives a bare resource key, or a path below ./data/ ending in one.
bool NamesFileInDataTree(const std::string& name) {
    return name.find_first_of("/\\") == std::string::npos || LiesInDataTree(name);
}

// Keys in the order they came, each once; looked up in a set, so a long list costs no more
// than its length.
struct KeyList {
    bool Add(const std::string& key) {
        if (!mSeen.insert(key).second)
            return false;
        mKeys.push_back(key);
        return true;
    }
    std::vector<std::string> mKeys;
    std::unordered_set<std::string> mSeen;
};

void AddOnce(KeyList& keys, const IResource* handle) {
    if (handle && !handle->mName.empty())
        keys.Add(handle->mName);
}

void Report(const std::string& owner, const std::string& problem) {
    ReportJsonKey(owner.c_str(), "_filename", problem.c_str());
}

// One entry of a list being read: kept when the previous list held it, else imported anew.
// `taken` holds the keys of the new list so far, `previous` those of the old list not yet kept.
void TakeListedFile(ResourceManager& manager, const std::string& name, const std::string& owner, KeyList& taken,
                    std::unordered_set<std::string>& previous) {
    if (name.empty()) {
        Report(owner, "is empty; nothing is loaded");
        return;
    }
    if (!NamesFileInDataTree(name)) {
        Report(owner, "names \"" + name + "\", a file outside ./data/; refused");
        return;
    }
    FilePath file(name.c_str());
    const std::string key = ResourceKey(file);
    // A key listed twice is taken once; a second pass would import again what the first kept.
    if (taken.mSeen.count(key))
        return;
    if (previous.erase(key)) {
        taken.Add(key);
        return;
    }
    auto importer = manager.mImporters.find(file.mExtension);
    if (importer == manager.mImporters.end()) {
        Report(owner, "names \"" + key + "\", whose extension has no importer; not loaded");
        return;
    }
    auto& filed = manager.mResources[importer->second->GetResourceTypeName()];
    auto handle = filed.find(key);
    if (handle == filed.end() || handle->second->mPath.mFullPath.empty()) {
        Report(owner, "names \"" + key + "\", a file that was never registered; not loaded");
        return;
    }
    // A copy: the load rewrites the handle's path.
    const std::string path = handle->second->mPath.mFullPath;
    if (!LiesInDataTree(path)) {
        Report(owner, "names \"" + key + "\", whose file " + path + " lies outside ./data/; refused");
        return;
    }
    // Importing a vanished file would replace the handle's object with an empty one.
    if (!FileExists(path)) {
        Report(owner, "names \"" + key + "\", whose file " + path + " no longer exists; not loaded");
        return;
    }
    taken.Add(key);
    manager.LoadResource(path.c_str(), true, false);
}

// What one top-level object of a space contributes; its children are not visited.
void ListObject(const GameObject& object, KeyList& images, KeyList& animations, KeyList& sounds) {
    if (const Renderable* sprite = object.GetComp<Renderable>()) {
        const IResource* image = sprite->mTexture;
        AddOnce(images, image ? image : sprite->mAtlas);
    }
    if (const SkeletonAnimComp* skeleton = object.GetComp<SkeletonAnimComp>())
        AddOnce(animations, skeleton->my_spine);
    if (const EmiterComp* emitter = object.GetComp<EmiterComp>())
        for (const Audio& audio : emitter->mAudios)
            if (audio.mChannel)
                AddOnce(sounds, audio.mSound);
}

json ListValue(const std::vector<std::string>& keys) {
    json list = json::array();
    for (const std::string& key : keys)
        list.push_back({{"_filename", key}});
    return list;
}

} // namespace

void ResourceManager::LoadSceneResources(const std::string& sceneName) {
    if (RefusedSceneName(sceneName, "read"))
        return;
    const std::string path = ListPath(sceneName);
    constexpr const char* kNothingDone = "nothing is loaded or released";
    // A scene seen for the first time has no list: its objects load their files on request.
    std::optional<json> read = ReadJsonFile(path, kNothingDone, IfMissing::Silent);
    if (!read)
        return;
    const json& list = *read;
    if (!(list.is_object() || list.is_null())) {
        DebugPrint("%s: the resource list is not a JSON object or null; %s\n", path.c_str(), kNothingDone);
        return;
    }
    JsonFileScope scope(path);
    std::unordered_set<std::string> previous(mSceneResources.begin(), mSceneResources.end());
    std::vector<std::string> previousOrder = std::move(mSceneResources);
    KeyList taken;
    if (list.is_object()) {
        for (auto member = list.begin(); member != list.end(); ++member) {
            if (member->is_null())
                continue;
            if (!member->is_array()) {
                ReportJsonKey("resource list", member.key().c_str(), "is not an array; its entries are not loaded");
                continue;
            }
            for (size_t i = 0; i < member->size(); ++i) {
                const std::string owner = "resource list " + member.key() + "[" + std::to_string(i) + "]";
                std::string name;
                if (ReadKey((*member)[i], "_filename", name, owner.c_str()))
                    TakeListedFile(*this, name, owner, taken, previous);
            }
        }
    }
    mSceneResources = std::move(taken.mKeys);
    if (mSceneResources.capacity() < 50)
        mSceneResources.reserve(50);
    for (const std::string& key : previousOrder)
        if (previous.count(key))
            UnloadResource(key.c_str());
}

void ResourceManager::SaveSceneResources(const std::string& sceneName) {
    if (RefusedSceneName(sceneName, "written"))
        return;
    KeyList images;
    KeyList animations;
    KeyList sounds;
    for (const Space* space : GetSceneSpaces()->mSpaces)
        for (const GameObject* object : space->mChildren)
            ListObject(*object, images, animations, sounds);

    json value = nullptr;
    if (!animations.mKeys.empty())
        value["Animations"] = ListValue(animations.mKeys);
    if (!images.mKeys.empty())
        value["Images"] = ListValue(images.mKeys);
    if (!sounds.mKeys.empty())
        value["Sounds"] = ListValue(sounds.mKeys);
    // Without the folder nothing is written and nothing said: the next visit loads on request.
    // Any other failure is told: the list on disk is then the one of the visit before.
    WriteJsonFile(ListPath(sceneName), value, 4, "the list keeps what it held", IfMissing::Silent);
}

} // namespace ZEL
