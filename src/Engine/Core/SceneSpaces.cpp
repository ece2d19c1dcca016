/*
 * Answers which scene the lower layers see, finds its spaces by name and tells menu files from the
 * others. GetSceneSpaces() calls the installed function afresh on each request, so nothing of its
 * answer is cached here.
 */
#include "Engine/Core/SceneSpaces.h"

#include "Engine/Core/Space.h"

#include <cstring>

namespace ZEL {

namespace {

SceneSpaces* (*gScene)() = nullptr;

} // namespace

menuChange::menuChange(const std::string& previous, const std::string& current)
    : mPreviousNotMenu(IsMenuScene(previous) ? 0 : 1), mCurrentNotMenu(IsMenuScene(current) ? 0 : 1) {}

bool menuChange::IsMenuScene(const std::string& path) {
    // The search starts at 13, the length of "./data/jsons/", so in "./data/jsons/MainMenu.json"
    // the name is found right there; a path with nothing after that prefix is no menu.
    if (path.size() <= 13)
        return false;
    for (const char* menu : {"Credits", "MainMenu", "MapSelect", "CharacterSelect"})
        if (path.find(menu, 13) != std::string::npos)
            return true;
    return false;
}

Space* SceneSpaces::FindSpace(const char* name) const {
    if (!name)
        return nullptr;
    for (Space* space : mSpaces)
        if (std::strncmp(space->mName.c_str(), name, 1000) == 0)
            return space;
    return nullptr;
}

bool SceneSpaces::IsSafeSceneName(const std::string& name) {
    return name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find("..") == std::string::npos;
}

SceneSpaces* GetSceneSpaces() {
    return gScene ? gScene() : GetSingleton<SceneSpaces>();
}

void InstallSceneSpaces(SceneSpaces* (*scene)()) {
    gScene = scene;
}

} // namespace ZEL
