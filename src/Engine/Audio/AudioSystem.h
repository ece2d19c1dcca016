#pragma once
// The sound system: the volume groups of the user settings, the emitters' channels set from them
// every frame, the music fades around scene changes, and pause and resume of all sounds.
#include "Engine/Core/Base.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace ZEL {

class menuChange;

class ZELAudioSystem : public IBase {
public:
    ZEL_TYPE(ZELAudioSystem, IBase)

    bool Initialize();
    void Update();
    void PauseAll();
    void ResumeAll();
    // "Volume" with "General", "Music" and "SFX" into the settings document.
    void SaveVolumes(json& document);
    void StartFadeOut();
    void StartFadeIn();
    void OnMenuChange(menuChange* message);

    std::unordered_map<std::string, float> mVolumes;
    bool mFading = false;
    float mFadeStep = 0.0f;
    int mFadeCount = 0;
    unsigned mMenuMusicPosition = 0;

private:
    void FadeStep(float step);
    void StartFade(float step);
};

} // namespace ZEL
