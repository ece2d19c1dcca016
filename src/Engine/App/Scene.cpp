/*
 * Holds the list of spaces that make up the current scene and carries out the change from one
 * scene file to the next. SetNextScene records the path and ChangeScene starts the picture and
 * sound fading out. When both have ended, OnEndOfFadingOut loads the file, saves a temporary copy,
 * starts the spaces and begins the fade-in. The spaces stay paused until OnEndOfFadingIn releases
 * them. The scene owns its spaces, and RemoveSpaces deletes them before each load.
 */
#include "Engine/App/Scene.h"

#include "Engine/App/Editor.h"
#include "Engine/App/GameServices.h"
#include "Engine/Audio/AudioSystem.h"
#include "Engine/Core/DataFile.h"
#include "Engine/Core/Diagnostics.h"
#include "Engine/Core/Factory.h"
#include "Engine/Core/JsonRead.h"
#include "Engine/Core/Space.h"
#include "Engine/Graphics/FadeMessages.h"
#include "Engine/Graphics/FrameBuffer.h"
#include "Engine/Graphics/Graphics.h"
#include "Engine/Physics/Collisions.h"
#include "Engine/Resources/ResourceManager.h"

#include <cstring>
#include <optional>

namespace ZEL {

namespace {

constexpr const char* kTempSave = "./data/jsons/TarnEngine_tempSave_.json";

bool Contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

SceneSpaces* SceneSingleton() {
    return GetSingleton<Scene>();
}

// Installed while the program loads, before anything can ask: a system that asked for the scene
// before the scene singleton existed would otherwise listen under a stand-in for good.
[[maybe_unused]] const bool kSceneInstalled = (InstallSceneSpaces(&SceneSingleton), true);

} // namespace

void Scene::SetSpacesPaused(bool paused) {
    for (Space* space : mSpaces) {
        // The limit of 100 exceeds both names, so this is a whole-name match: "PauseMenu" is left
        // alone, but "PauseMenu2" is paused.
        if (std::strncmp(space->mName.c_str(), "PauseMenu", 100) == 0 ||
            std::strncmp(space->mName.c_str(), "Destructive action", 100) == 0)
            continue;
        space->mPaused = paused;
    }
}

// The history takes the scene being left, not the one requested. A path containing "NIVEL" empties
// it, and leaving such a scene adds nothing, so going back cannot lead into one. Asking for the
// scene already requested changes nothing.
void Scene::SetNextScene(const std::string& path, bool noHistory) {
    if (path == mNextScene)
        return;
    if (Contains(path, "NIVEL"))
        mHistory.clear();
    else if (!noHistory && !Contains(mNextScene, "NIVEL"))
        mHistory.push_back(mNextScene);
    mNextScene = path;
}

void Scene::ChangeScene() {
    Graphics* graphics = GetSingleton<Graphics>();
    graphics->mFadeTarget = 0.0f;
    graphics->mFading = true;
    GetSingleton<ZELAudioSystem>()->StartFadeOut();
    GetGameServices().ClearMouseOverButton();
    GetSingleton<Editor>()->mFileName = mNextScene;
}

void Scene::OnEndOfFadingOut(endOfFadingOut* message) {
    // Each report adds its bits, and 3 is reached only when both low bits are set; the same fade
    // ending twice does not trigger the load.
    mFadesDone |= message->mWhich;
    if (mFadesDone != 3)
        return;
    GetSingleton<Collisions>()->Reset();
    // A failed load does not stop the change: it goes on with an empty list of spaces, and
    // SaveTemp then declines to write.
    LoadFile(mNextScene);
    if (Contains(mNextScene, "MainMenu"))
        mHistory.clear();
    mPreviousScene = mCurrentScene;
    mCurrentScene = mNextScene;
    // Saved before Start runs, so the copy holds the scene as loaded and not what its objects do
    // when they start.
    SaveTemp();
    GetGameServices().UpdateTexts();
    for (size_t i = 0; i < mSpaces.size(); ++i)
        mSpaces[i]->Start();
    Graphics* graphics = GetSingleton<Graphics>();
    graphics->mFadeTarget = 1.0f;
    graphics->mFading = true;
    GetSingleton<ZELAudioSystem>()->StartFadeIn();
    mFadesDone = 0;
    SetSpacesPaused(true);
    mWaitingFadeIn = true;
    menuChange change(mPreviousScene, mCurrentScene);
    Dispatcher()->SendMessage(this, &change);
}

void Scene::OnEndOfFadingIn(endOfFadingIn*) {
    // Other fade-ins can end as well; without this flag they would unpause spaces that something
    // else had paused.
    if (!mWaitingFadeIn)
        return;
    SetSpacesPaused(false);
    mWaitingFadeIn = false;
}

bool Scene::LoadFile(const std::string& path) {
    RemoveSpaces();
    // Until the file has given its own name, the scene's name is the previous scene's: its
    // resource list must not be rewritten from this scene's objects.
    mNameFromFile = false;
    mLoadFailed = true;
    std::optional<json> scene = ReadJsonFile(path, "the scene has no spaces");
    if (!scene)
        return false;
    if (!scene->is_object()) {
        DebugPrint("%s: scene file is not a JSON object; nothing loaded from it\n", path.c_str());
        return false;
    }
    mLoadFailed = false;
    JsonFileScope scope(path);
    ReadJson(*scene);
    return true;
}

void Scene::ReadJson(const json& value) {
    GetSingleton<Collisions>()->Reset();
    std::string name;
    bool named = ReadKey(value, "name", name, "scene");
    if (named && !IsSafeSceneName(name)) {
        ReportJsonKey("scene", "name",
                      ("\"" + name + "\" refused: its resource list would lie outside ./data/jsons/resources/").c_str());
        // A refused name is treated like an absent one: mName keeps its old value, no resource
        // list is loaded, and WriteJson will not save one.
        named = false;
    }
    mNameFromFile = named;
    if (named) {
        mName = name;
        GetSingleton<ResourceManager>()->LoadSceneResources(mName);
    }

    Factory* factory = GetSingleton<Factory>();
    if (const json* spaces = ReadArrayKey(value, "spaces", "scene")) {
        for (const json& entry : *spaces) {
            Space* space = factory->Create<Space>();
            if (!space)
                continue;
            // Set before the entry is read, so a space whose entry gives no name keeps "default".
            space->mName = "default";
            mSpaces.push_back(space);
            space->ReadJson(entry);
            space->Initialize();
        }
    }
    Graphics* graphics = GetSingleton<Graphics>();
    graphics->mFadeTarget = 1.0f;
    graphics->mFading = true;
}

void Scene::WriteJson(json& value) {
    value["name"] = mName;
    // The first push_back turns null into an array; a scene without spaces is written as null.
    json spaces = nullptr;
    for (Space* space : mSpaces) {
        json entry;
        space->WriteJson(entry);
        spaces.push_back(std::move(entry));
    }
    value["spaces"] = std::move(spaces);
    // Writing has a second effect: the scene's resource list is saved too, but only under a name
    // that came from the loaded file.
    if (mNameFromFile)
        GetSingleton<ResourceManager>()->SaveSceneResources(mName);
}

void Scene::SaveTemp() {
    // A file that could not be loaded leaves no objects: writing now would replace good saves.
    if (mLoadFailed) {
        DebugPrint("%s: not written, the scene file %s could not be loaded\n", kTempSave, mCurrentScene.c_str());
        return;
    }
    json value;
    WriteJson(value);
    WriteJsonFile(kTempSave, value, 4, "the temporary save keeps what it held");
}

void Scene::RemoveSpaces() {
    while (!mSpaces.empty()) {
        Space* space = mSpaces.front();
        // Shutdown runs while the space is still listed and whole; the delete comes last because
        // graphics still needs the pointer to drop the space.
        space->Shutdown();
        mSpaces.erase(mSpaces.begin());
        GetSingleton<Graphics>()->RemoveSpace(space);
        delete space;
    }
}

void Scene::Resize(int width, int height) {
    Graphics* graphics = GetSingleton<Graphics>();
    for (Space* space : mSpaces) {
        // A space may have no frame buffer of its own; its targets in graphics are resized all the
        // same.
        if (space->mFrameBuffer)
            space->mFrameBuffer->Resize(static_cast<unsigned>(width), static_cast<unsigned>(height));
        graphics->ResizeSpaceTargets(space, width, height);
    }
    graphics->ResizeRenderTargets(width, height);
}

} // namespace ZEL
