#pragma once
// The scene as the layers below the frame loop see it: the spaces being played and the file they
// came from. The frame loop's scene (Engine/App/Scene.h) is this object and installs itself as the
// one GetSceneSpaces() answers; the systems walk its spaces, send and listen under it, and never
// change scene themselves.
#include "Engine/Core/Base.h"
#include "Engine/Core/MessageDispatcher.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ZEL {

class Space;

// Sent under the scene after every switch: whether the previous and the current file are not menus.
class menuChange : public ZELMessage {
public:
    ZEL_TYPE(menuChange, ZELMessage)
    menuChange(const std::string& previous, const std::string& current);

    // A menu scene's path holds "Credits", "MainMenu", "MapSelect" or "CharacterSelect" after "./data/jsons/".
    static bool IsMenuScene(const std::string& path);

    int32_t mPreviousNotMenu = 1;
    int32_t mCurrentNotMenu = 1;
};

class SceneSpaces : public IBase {
public:
    // The first space of that name (compared over at most 1000 characters), or null.
    Space* FindSpace(const char* name) const;

    // True when the scene name can name a resource-list file inside "./data/jsons/resources/":
    // it holds no slash, no backslash and no "..".
    static bool IsSafeSceneName(const std::string& name);

    // Owned by the scene, in file order.
    std::vector<Space*> mSpaces;
    // The scene file loaded by the last switch.
    std::string mCurrentScene;
};

// The scene: the installed one, or, while none is installed, an empty stand-in of the registry.
SceneSpaces* GetSceneSpaces();

// The scene answers through this from then on; null goes back to the stand-in.
void InstallSceneSpaces(SceneSpaces* (*scene)());

} // namespace ZEL
