#pragma once
// The sound system over the mixer: it owns the mixer system, keeps the registered emitters and
// listeners, sets every emitter channel's volume from the volume groups each frame, runs the music
// fades around scene changes, pauses and resumes all sounds, and carries the menu music's play
// position from one menu scene to the next.
#include "Engine/Core/Base.h"
#include "Platform/Audio/AudioTypes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace ZEL {

namespace Platform::Audio {
class System;
}

class Audio;
class EmiterComp;
class ListenerComp;
class menuChange;

class ZELAudioSystem : public IBase {
public:
    ZEL_TYPE(ZELAudioSystem, IBase)
    // Releases the mixer, so its device stops calling back; the handles it gave out stay safe.
    ~ZELAudioSystem() override;

    // Creates the mixer with 100 channels (without one when that fails: the game runs silent),
    // reads the volume groups from the settings file (1.0 for what it lacks), registers the
    // emitter and listener creators and subscribes OnMenuChange under the scene. Always true.
    bool Initialize();
    // One frame: a fade step while a music fade runs (sending endOfFadingOut 2 under this system
    // when a fade-out ends), otherwise the group volumes on every channel and the mixer's update.
    void Update();
    // Pauses every emitter channel; ResumeAll unpauses them but for sounds marked paused.
    void PauseAll();
    void ResumeAll();
    // "Volume" with "General", "Music" and "SFX" into the settings document.
    void SaveVolumes(json& document);
    // Start a fade of -0.03 or +0.03 per frame; the count is set only when no fade is running.
    void StartFadeOut();
    void StartFadeIn();
    // Between two menu scenes, the new menu music goes on from the saved position.
    void OnMenuChange(menuChange* message);

    std::vector<EmiterComp*> mEmitters;
    std::vector<ListenerComp*> mListeners;
    // Group name -> volume, 0 to 1. Looking up a name that is missing adds it at 0, as game code
    // relies on: a sound in an unknown group plays silent.
    std::unordered_map<std::string, float> mVolumes;
    // Null when the mixer could not be initialised.
    Platform::Audio::System* mSystem = nullptr;
    bool mFading = false;
    float mFadeStep = 0.0f;
    int32_t mFadeCount = 0;
    // Milliseconds.
    uint32_t mMenuMusicPosition = 0;

    // What Initialize passes to the mixer's init; tests set INIT_NO_DEVICE first and pump it.
    Platform::Audio::InitFlags mMixerFlags = Platform::Audio::INIT_NORMAL;

private:
    void StartFade(float step);
    void FadeStep(float step);
    // The first sound of the first emitter, which the menu scenes' music is; null when there is
    // no emitter or it holds no sound.
    Audio* MenuMusic() const;
    // The menu music's play position in milliseconds (0 when it has no live channel); nothing
    // without a menu music.
    std::optional<uint32_t> MenuMusicPosition() const;
    // Keeps the position when the scene's current file is a menu scene.
    void SaveMenuMusicPosition(std::optional<uint32_t> position);

    bool mOwnsDiagnosticSink = false;
};

} // namespace ZEL
