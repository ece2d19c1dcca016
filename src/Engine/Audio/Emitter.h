#pragma once
// A game object's sounds: the emitter component and its entries, one per sound, each with the
// channel of its last start, its own volume, its loop and pause flags and its volume group; and
// the two steps game components share, playing an emitter's sounds by file name and giving a
// level object its sound.
#include "Engine/Audio/Sound.h"
#include "Engine/Core/Component.h"
#include "Engine/Math/Vector.h"
#include "Engine/Resources/Resource.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ZEL {

namespace Platform::Audio {
class Channel;
}

class GameObject;

// One sound of an emitter, kept by value in its list. Not a component.
class Audio : public IBase {
public:
    ZEL_TYPE(Audio, IBase)
    Audio();

    // Takes the file's sound resource and starts it, paused, on a new channel with the entry's
    // volume clamped to 0..1; the entry is then marked paused and not looping. Without a usable
    // sound (missing file, no mixer) the channel stays null.
    void SetSound(const char* path);
    // Stops the last start and starts the sound again from its beginning, once, unpaused. The
    // volume 2.0 stands for the entry's own volume times its group's.
    void Play(float volume);
    // One element of "All Audios".
    void FromJson(const json& value);
    void ToJson(json& value) const;

    Platform::Audio::Channel* mChannel = nullptr;
    TResource<Sound>* mSound = nullptr;
    float mVolume = 1.0f;
    int32_t mVolumePer = 100;
    bool mLooping = false;
    bool mPaused = false;
    std::string mGroupId = "General";
    // The owner's local position, set when the emitter starts; playback does not read it.
    ZEVec3* mPosition = nullptr;
    float mEmitingDist = 100.0f;
};

class EmiterComp : public IComp {
public:
    ZEL_TYPE(EmiterComp, IComp)

    void AddToSystem() override;
    void RemoveFromSystem() override;
    // Applies each entry's pause and loop flags to its channel.
    void Start() override;
    // Stops every channel and leaves the audio system.
    void Shutdown() override;
    void Update() override {}
    void FromJson(const json& value) override;
    void ToJson(json& value) override;

    std::vector<Audio> mAudios;
};

// The file name of the entry's sound without folder and extension; "Not Defined" without a sound.
std::string SoundNameOf(const Audio& audio);

// Plays every entry of the emitter whose sound name equals the name, in order, with that volume
// (2.0: each entry's own volume in its group). A null emitter or an unknown name plays nothing.
void PlaySound(EmiterComp* emitter, const std::string& name, float volume = 2.0f);

// ".\data\Music_Sounds\SOUND FX\Juego\" + name + extension: where a level object's sound lies.
std::string LevelSoundPath(const std::string& name, const std::string& extension);

// The level objects' set-up at Start: the owner's emitter, added when it has none; unless one of
// its entries already has the sound of that name, a new entry for the file
// ".\data\Music_Sounds\SOUND FX\Juego\" + name + extension, given that sound in the group "SFX"
// when the file exists and left without one otherwise. Returns the emitter (null without one).
EmiterComp* SetupLevelSound(GameObject* owner, const std::string& name, const std::string& extension);

} // namespace ZEL
