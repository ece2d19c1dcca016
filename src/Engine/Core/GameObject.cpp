#include "Engine/Core/GameObject.h"

#include "Engine/Core/DataFile.h"
#include "Engine/Core/Diagnostics.h"
#include "Engine/Core/JsonRead.h"
#include "Engine/Core/MessageDispatcher.h"
#include "Engine/Core/SceneSpaces.h"
#include "Engine/Core/Space.h"
#include "Engine/Core/TransformComp.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace ZEL {

namespace {

constexpr const char* kPrefabFile = "./data/jsons/prefabs.json";

// How many object readers (or writers) are running inside one another; the outermost is 1.
int gReadDepth = 0;
int gWriteDepth = 0;

struct DepthScope {
    explicit DepthScope(int& depth) : mDepth(depth) { ++mDepth; }
    ~DepthScope() { --mDepth; }
    DepthScope(const DepthScope&) = delete;
    DepthScope& operator=(const DepthScope&) = delete;
    int& mDepth;
};

std::string TooDeep(const char* action) {
    return "nest deeper than " + std::to_string(kMaxObjectDepth) + " generations; the deeper objects are not " + action;
}

} // namespace

GameObject::~GameObject() {
    DestroyTree();
}

void GameObject::DestroyTree() {
    // The game object's own pass even for a space: a space's shut-down would delete its children.
    GameObject::Shutdown();
    std::vector<IComp*> components;
    components.swap(mComponents);
    for (IComp* comp : components)
        delete comp;
    std::vector<GameObject*> children;
    children.swap(mChildren);
    for (GameObject* child : children)
        delete child;
}

bool GameObject::IsSpace() const {
    return typeid(*this) == typeid(Space);
}

bool GameObject::SetEnabled(bool enabled) {
    mEnabled = enabled;
    for (IComp* comp : mComponents)
        comp->SetEnabled(enabled);
    for (GameObject* child : mChildren)
        child->SetEnabled(enabled);
    return mEnabled;
}

void GameObject::Initialize() {
    for (size_t i = 0; i < mComponents.size(); ++i) {
        IComp* comp = mComponents[i];
        comp->Initialize();
        // A component may take off one listed before it (a skeleton takes off a plain sprite):
        // go on from its new place, or the one after it would never be initialised.
        if (i < mComponents.size() && mComponents[i] == comp)
            continue;
        auto it = std::find(mComponents.begin(), mComponents.end(), comp);
        i = it != mComponents.end() ? size_t(it - mComponents.begin()) : i - 1;
    }
    for (size_t i = 0; i < mChildren.size(); ++i)
        mChildren[i]->Initialize();
}

void GameObject::Start() {
    for (size_t i = 0; i < mComponents.size(); ++i)
        mComponents[i]->Start();
    // Children added while they start wait for their own start.
    std::vector<GameObject*> children = mChildren;
    for (GameObject* child : children)
        child->Start();
}

void GameObject::Shutdown() {
    for (size_t i = 0; i < mComponents.size(); ++i)
        mComponents[i]->Shutdown();
    for (size_t i = 0; i < mChildren.size(); ++i)
        mChildren[i]->Shutdown();
    Dispatcher()->RemoveSender(this);
}

IComp* GameObject::GetComp(const char* typeName) const {
    if (!typeName)
        return nullptr;
    for (IComp* comp : mComponents)
        if (comp->GetType()->mName == typeName)
            return comp;
    return nullptr;
}

void GameObject::RemoveComp(IComp* comp) {
    if (!comp)
        return;
    if (comp->mOwner != this)
        throw std::runtime_error("Tried to remove a component owned by another GO.\n");
    auto it = std::find(mComponents.begin(), mComponents.end(), comp);
    if (it == mComponents.end())
        return;
    comp->Shutdown();
    delete comp;
    mComponents.erase(it);
}

void GameObject::AddChild(GameObject* child, bool keepLocal) {
    if (!child || child->mParent == this || child == this)
        return;
    if (child->mParent)
        child->mParent->DetachChild(child);
    mChildren.push_back(child);
    if (IsSpace()) {
        child->mSpace = static_cast<Space*>(this);
    } else {
        child->mSpace = mSpace;
        if (TransformComp* transform = GetComp<TransformComp>())
            transform->AttachChild(child, keepLocal);
    }
    child->mParent = this;
}

bool GameObject::DetachChild(GameObject* child) {
    auto it = std::find(mChildren.begin(), mChildren.end(), child);
    if (it == mChildren.end())
        return false;
    mChildren.erase(it);
    child->mSpace = mSpace;
    if (!IsSpace()) {
        if (TransformComp* transform = GetComp<TransformComp>())
            transform->DetachChild(child);
        else if (TransformComp* own = child->GetComp<TransformComp>())
            own->mParentTransform = nullptr;
    }
    return true;
}

void GameObject::RemoveChild(GameObject* child) {
    if (!child || !DetachChild(child))
        return;
    // The child becomes a top-level object of the scene's main space (or its first space), and is
    // listed there so that it is shut down and deleted with that space; a child that no parent
    // lists would keep its components registered with their systems into the next scene. Taken
    // off that very space, it is listed there again, at the end.
    SceneSpaces* scene = GetSceneSpaces();
    Space* main = scene->FindSpace("Main");
    if (!main && !scene->mSpaces.empty())
        main = scene->mSpaces.front();
    child->mParent = main;
    if (main && std::find(main->mChildren.begin(), main->mChildren.end(), child) == main->mChildren.end())
        main->mChildren.push_back(child);
}

void GameObject::ReadJson(const json& value) {
    DepthScope depth(gReadDepth);
    // Over a copy: a child taken off the "Main" space is listed in it again.
    std::vector<GameObject*> previous = mChildren;
    for (GameObject* child : previous)
        RemoveChild(child);
    while (!mComponents.empty())
        RemoveComp(mComponents.back());
    if (value.is_null())
        return;
    if (!value.is_object()) {
        ReportJsonKey(mName.c_str(), "(object)", "is not a JSON object; nothing read");
        return;
    }

    std::string name = mName;
    std::string tag = mTag;
    uint32_t uid = mUid;
    ReadKey(value, "Name", name, mName.c_str());
    ReadKey(value, "Tag", tag, name.c_str());
    ReadKey(value, "Uid", uid, name.c_str());
    mUid = uid;
    mTag = tag;
    mName = name;

    Factory* factory = GetSingleton<Factory>();
    if (const json* components = ReadArrayKey(value, "Components", mName.c_str())) {
        for (const json& entry : *components) {
            std::string type;
            if (!entry.is_object() || !entry.contains("_type") || !entry["_type"].is_string()) {
                ReportJsonKey(mName.c_str(), "_type", "is missing from a component or not a string; component skipped");
                continue;
            }
            type = entry["_type"].get<std::string>();
            IBase* made = factory->Create(type.c_str());
            IComp* comp = dynamic_cast<IComp*>(made);
            if (!comp) {
                delete made;
                DebugPrint("ERROR: %s is not registered\n", type.c_str());
                continue;
            }
            // The component's own reports name the object too, as its owner is not set yet. A
            // reader that asks the library for a key of the wrong type must not end the program:
            // the component keeps what it had read and the object goes on.
            try {
                JsonFileScope objectScope(CurrentJsonFile() + ": " + (mName.empty() ? "(unnamed)" : mName));
                comp->FromJson(entry);
            } catch (const json::exception& error) {
                ReportJsonKey(mName.c_str(), type.c_str(), (std::string("component not fully read: ") + error.what()).c_str());
            }
            mComponents.push_back(comp);
            comp->mOwner = this;
        }
    }

    const json* children = ReadArrayKey(value, "Children", mName.c_str());
    if (children && !children->empty() && gReadDepth > kMaxObjectDepth) {
        ReportJsonKey(mName.c_str(), "Children", TooDeep("read").c_str());
        children = nullptr;
    }
    if (children) {
        for (const json& entry : *children) {
            GameObject* child = factory->Create<GameObject>();
            child->mSpace = IsSpace() ? static_cast<Space*>(this) : mSpace;
            child->ReadJson(entry);
            AddChild(child, true);
        }
    }

    bool enabled = mEnabled;
    ReadKey(value, "Enabled", enabled, mName.c_str());
    SetEnabled(enabled);
}

void GameObject::WriteJson(json& value) {
    DepthScope depth(gWriteDepth);
    value["Name"] = mName;
    value["Tag"] = mTag;
    value["Uid"] = mUid;
    value["Enabled"] = mEnabled;
    json components = nullptr;
    for (IComp* comp : mComponents) {
        json entry;
        entry["_type"] = comp->GetType()->mName;
        comp->ToJson(entry);
        components.push_back(std::move(entry));
    }
    value["Components"] = std::move(components);
    json children = nullptr;
    // A tree made in code may go deeper than a reader takes; what is written must read back.
    const bool tooDeep = !mChildren.empty() && gWriteDepth > kMaxObjectDepth;
    if (tooDeep)
        DebugPrint("%s: %s: \"Children\" %s\n", CurrentJsonFile().c_str(), mName.empty() ? "(unnamed)" : mName.c_str(),
                   TooDeep("written").c_str());
    for (size_t i = 0; i < mChildren.size() && !tooDeep; ++i) {
        json entry;
        mChildren[i]->WriteJson(entry);
        children.push_back(std::move(entry));
    }
    value["Children"] = std::move(children);
}

void GameObject::LoadFromPrefab(const char* name) {
    if (!name)
        return;
    // A game without prefabs has no file: nothing to say then.
    std::optional<json> file =
        ReadJsonFile(kPrefabFile, std::string("prefab \"") + name + "\" not loaded", IfMissing::Silent);
    if (!file)
        return;
    JsonFileScope scope(kPrefabFile);
    const json& prefabs = *file;
    auto list = prefabs.is_object() ? prefabs.find("Prefabs") : prefabs.end();
    if (list == prefabs.end() || !list->is_array()) {
        ReportJsonKey("prefabs", "Prefabs", "is missing or not an array");
        return;
    }
    for (const json& prefab : *list) {
        if (prefab.is_object() && prefab.contains("Name") && prefab["Name"].is_string() &&
            prefab["Name"].get<std::string>() == name)
            ReadJson(prefab);
    }
}

} // namespace ZEL
