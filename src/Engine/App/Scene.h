#pragma once
// The spaces of the scene file being played, the switch to another file behind a screen and music
// fade, the back-history of scene files, and the temporary save of every scene switched to.
// The systems below see it through its SceneSpaces part (its spaces, its current file, menuChange).
#include "Engine/Core/SceneSpaces.h"

#include <cstdint>
#include <deque>
#include <string>

namespace ZEL {

class endOfFadingOut;
class endOfFadingIn;

class Scene : public SceneSpaces {
public:
    // Its record stays "Scene" under "IBase": the systems' view adds no record of its own.
    ZEL_TYPE(Scene, IBase)

    void ReadJson(const json& value) override;
    void WriteJson(json& value) override;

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
    // The framebuffer of every space, the tile maps' masks and the graphics system's render targets.
    void Resize(int width, int height);

    std::deque<std::string> mHistory;
    std::string mPreviousScene;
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
