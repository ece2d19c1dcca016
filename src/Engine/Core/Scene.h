#pragma once
// The spaces of the scene file being played, the switch to another file behind a screen and music
// fade, the back-history of scene files, and the temporary save of every scene switched to.
#include "Engine/Core/Base.h"
#include "Engine/Core/MessageDispatcher.h"

#include <deque>
#include <string>
#include <vector>

namespace ZEL {

class Space;
class endOfFadingOut;
class endOfFadingIn;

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

class Scene : public IBase {
public:
    ZEL_TYPE(Scene, IBase)

    void ReadJson(const json& value) override;
    void WriteJson(json& value) override;

    Space* FindSpace(const char* name) const;
    // Pauses or resumes every space but "PauseMenu" and "Destructive action".
    void SetSpacesPaused(bool paused);
    // Chooses the file of the next switch and keeps the history.
    void SetNextScene(const std::string& path, bool noHistory);
    // Starts the screen and music fade-outs; the switch follows once both have ended.
    void ChangeScene();
    // Notes a fade-out report (1 screen, 2 music); the report that completes both carries out the
    // switch inside its own delivery. Repeated reports of one fade change nothing.
    void OnEndOfFadingOut(endOfFadingOut* message);
    // The first fade-in report after a switch lets the spaces run again.
    void OnEndOfFadingIn(endOfFadingIn* message);
    // Replaces the spaces with those of the file; false (reported, no spaces left) when the file
    // cannot be opened or is not a JSON object.
    bool LoadFile(const std::string& path);
    // Writes "./data/jsons/TarnEngine_tempSave_.json" (and the scene's resource list), unless the
    // last file could not be loaded.
    void SaveTemp();
    void RemoveSpaces();
    void Resize(int width, int height);

    // True when the scene name can name a resource-list file inside "./data/jsons/resources/":
    // it holds no slash, no backslash and no "..".
    static bool IsSafeSceneName(const std::string& name);

    std::deque<std::string> mHistory;
    std::vector<Space*> mSpaces;
    std::string mPreviousScene;
    std::string mCurrentScene;
    std::string mNextScene;
    int32_t mFadesDone = 0;
    bool mWaitingFadeIn = false;

private:
    // Set while the last file loaded could not be read, so nothing is saved over good files.
    bool mLoadFailed = false;
    // Set while mName is the name the loaded file gave; only then is its resource list written.
    bool mNameFromFile = false;
};

} // namespace ZEL
