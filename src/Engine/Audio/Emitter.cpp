/*
 * Holds the sounds of a game object and starts them on mixer channels. FromJson fills mAudios,
 * where SetSound starts each sound paused; Start then applies the pause and loop flags, and
 * Shutdown stops the channels and leaves the audio system. While registered, the emitter is
 * reached through the system's mEmitters list, which sets its volumes, fades it and pauses it.
 * Game components use PlaySound and SetupLevelSound, which find entries by the sound's file name.
 */
#include "Engine/Audio/Emitter.h"

#include "Engine/Audio/AudioSystem.h"
#include "Engine/Core/FilePath.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/JsonRead.h"
#include "Engine/Core/TransformComp.h"
#include "Engine/Resources/ResourceManager.h"
#include "Platform/Audio/System.h"

#include <algorithm>

namespace ZEL {

namespace {

constexpr const char* kLevelSoundFolder = ".\\data\\Music_Sounds\\SOUND FX\\Juego\\";

// The mixer's sound of a handle, when both the mixer and the sound exist.
Platform::Audio::Sound* PlayableSound(const TResource<Sound>* handle) {
    // A non-null result also proves that the mixer exists, which is why SetSound and Play use
    // mSystem without testing it again.
    if (!handle || !handle->mData || !GetSingleton<ZELAudioSystem>()->mSystem)
        return nullptr;
    return handle->mData->mSound;
}

// The address points into the owner's transform, so it follows the object's movement but must not
// be used once that component is gone.
ZEVec3* OwnerPosition(const GameObject* owner) {
    TransformComp* transform = owner ? owner->GetComp<TransformComp>() : nullptr;
    return transform ? &transform->mLocal.mPosition : nullptr;
}

} // namespace

Audio::Audio() {
    mName = "Emiter Component";
}

void Audio::SetSound(const char* path) {
    mSound = GetResource<Sound>(path);
    Platform::Audio::Sound* sound = PlayableSound(mSound);
    if (!sound)
        return;
    // Started paused rather than paused just after: with a device running, not a sample plays.
    mChannel = nullptr;
    GetSingleton<ZELAudioSystem>()->mSystem->playSound(sound, nullptr, true, &mChannel);
    if (!mChannel)
        return;
    mPaused = true;
    mChannel->setPaused(true);
    mLooping = false;
    mChannel->setLoopCount(0);
    // The clamped value goes back into the entry: a volume of 1.5 from the file becomes 1.0 and is
    // saved as 1.0. Without a channel this is not reached and the 1.5 is kept.
    mVolume = std::clamp(mVolume, 0.0f, 1.0f);
    mChannel->setVolume(mVolume);
}

// Whatever volume is passed lasts only until the audio system's next Update outside a fade, which
// sets the channel from the entry's and the groups' volumes again. With 2.0, an entry at 0.5 in a
// group at 0.8 starts at 0.4.
void Audio::Play(float volume) {
    ZELAudioSystem* system = GetSingleton<ZELAudioSystem>();
    // "General" is left to the next frame's update, which sets the whole product.
    if (volume == 2.0f)
        volume = mVolume * system->mVolumes[mGroupId];
    // The entry holds a single channel, so the old start has to end before its handle is replaced;
    // otherwise it would play on with nothing left to stop it.
    if (mChannel)
        mChannel->stop();
    Platform::Audio::Sound* sound = PlayableSound(mSound);
    if (!sound)
        return;
    mChannel = nullptr;
    // Started paused and released last, so that the loop count and volume are in place before the
    // first sample is heard.
    system->mSystem->playSound(sound, nullptr, true, &mChannel);
    if (!mChannel)
        return;
    mLooping = false;
    mChannel->setLoopCount(0);
    mChannel->setVolume(volume);
    mChannel->setPaused(false);
}

void Audio::FromJson(const json& value) {
    const char* owner = "Audio";
    if (!value.is_object()) {
        ReportJsonKey(owner, "All Audios", "holds an element that is not an object; that sound stays empty");
        return;
    }
    std::string fullPath;
    if (const json* sound = ReadObjectKey(value, "Audio", owner))
        ReadKey(*sound, "FullPath", fullPath, owner);
    ReadKey(value, "Volume", mVolume, owner);
    ReadKey(value, "VolumePer", mVolumePer, owner);
    ReadKey(value, "Looping", mLooping, owner);
    ReadKey(value, "Paused", mPaused, owner);
    ReadKey(value, "MyGroupId", mGroupId, owner);
    ReadKey(value, "EmitingDist", mEmitingDist, owner);
    ReadKey(value, "Component name:", mName, owner);
    // SetSound returns early when the sound cannot be played and leaves mChannel alone, so an
    // entry read a second time would keep the channel of its former sound.
    mChannel = nullptr;
    // SetSound marks the entry paused and not looping; the file's flags are what Start applies.
    const bool paused = mPaused;
    const bool looping = mLooping;
    SetSound(fullPath.c_str());
    // Once per sound file, however many entries name it.
    if (mSound)
        mSound->ReportIfAbsent((CurrentJsonFile() + ": Audio: key \"FullPath\"").c_str());
    mPaused = paused;
    mLooping = looping;
}

void Audio::ToJson(json& value) const {
    // A sound that never loaded writes back what names it, so the file keeps its entry.
    std::string fullPath;
    if (mSound && mSound->mData)
        fullPath = mSound->mData->mPath.mFullPath;
    else if (mSound)
        fullPath = mSound->mPath.mFullPath.empty() ? mSound->mName : mSound->mPath.mFullPath;
    // Paths are saved with back slashes, whichever way they were held: "./data/a.wav" is written
    // as ".\data\a.wav".
    std::replace(fullPath.begin(), fullPath.end(), '/', '\\');
    value["Audio"] = {{"FullPath", fullPath}};
    value["Volume"] = mVolume;
    value["VolumePer"] = mVolumePer;
    value["Looping"] = mLooping;
    value["Paused"] = mPaused;
    value["MyGroupId"] = mGroupId;
    value["EmitingDist"] = mEmitingDist;
    value["Component name:"] = mName;
}

// The order of this list matters: the audio system takes the first emitter's first sound as the
// menu music. Additions go to the end, and removal keeps the order of the rest.
void EmiterComp::AddToSystem() {
    GetSingleton<ZELAudioSystem>()->mEmitters.push_back(this);
}

void EmiterComp::RemoveFromSystem() {
    auto& emitters = GetSingleton<ZELAudioSystem>()->mEmitters;
    auto it = std::find(emitters.begin(), emitters.end(), this);
    if (it != emitters.end())
        emitters.erase(it);
}

void EmiterComp::Start() {
    ZEVec3* position = OwnerPosition(mOwner);
    for (Audio& audio : mAudios) {
        audio.mPosition = position;
        // An entry whose sound could not be started still gets its position but has no channel to
        // set.
        if (!audio.mChannel)
            continue;
        audio.mChannel->setPaused(audio.mPaused);
        // -1 repeats without end, 0 plays once. An entry added after this point stays paused, as
        // SetSound left it, until Play is called.
        audio.mChannel->setLoopCount(audio.mLooping ? -1 : 0);
    }
}

// The channels belong to the mixer and would play on after the object is gone, so they are stopped
// while the emitter still has them.
void EmiterComp::Shutdown() {
    for (Audio& audio : mAudios)
        if (audio.mChannel)
            audio.mChannel->stop();
    RemoveFromSystem();
}

// Entries are appended, so reading twice into one emitter doubles them. A missing or null list
// passes without a report, since ToJson writes null for an emitter without sounds.
void EmiterComp::FromJson(const json& value) {
    if (!value.is_object())
        return;
    auto list = value.find("All Audios");
    if (list == value.end() || list->is_null())
        return;
    if (!list->is_array()) {
        ReportJsonKey("EmiterComp", "All Audios", "is not an array; no sounds are read");
        return;
    }
    for (const json& element : *list) {
        // Added before it is read, so a malformed element still takes its place as an empty sound
        // and the later entries keep their index.
        mAudios.emplace_back();
        mAudios.back().FromJson(element);
    }
}

void EmiterComp::ToJson(json& value) {
    if (mAudios.empty()) {
        value["All Audios"] = nullptr;
        return;
    }
    json list = json::array();
    for (const Audio& audio : mAudios) {
        json element;
        audio.ToJson(element);
        list.push_back(std::move(element));
    }
    value["All Audios"] = std::move(list);
}

std::string SoundNameOf(const Audio& audio) {
    if (!audio.mSound || !audio.mSound->mData)
        return "Not Defined";
    return audio.mSound->mData->mPath.mFileName;
}

void PlaySound(EmiterComp* emitter, const std::string& name, float volume) {
    if (!emitter)
        return;
    // The names carry no folder or extension, so entries for "hit.wav" and "hit.ogg" both play for
    // "hit".
    for (size_t i = 0; i < emitter->mAudios.size(); ++i)
        if (SoundNameOf(emitter->mAudios[i]) == name)
            emitter->mAudios[i].Play(volume);
}

// The extension brings its own dot: "Door" and ".wav" give a path ending in "Juego\Door.wav".
std::string LevelSoundPath(const std::string& name, const std::string& extension) {
    return kLevelSoundFolder + name + extension;
}

EmiterComp* SetupLevelSound(GameObject* owner, const std::string& name, const std::string& extension) {
    if (!owner)
        return nullptr;
    EmiterComp* emitter = owner->GetComp<EmiterComp>();
    if (!emitter)
        emitter = owner->AddComp<EmiterComp>();
    if (!emitter)
        return nullptr;
    // Once the sound has loaded under this name, a further call finds it here and adds nothing.
    for (const Audio& audio : emitter->mAudios)
        if (SoundNameOf(audio) == name)
            return emitter;
    emitter->mAudios.emplace_back();
    const std::string path = LevelSoundPath(name, extension);
    if (FileExists(path)) {
        Audio& audio = emitter->mAudios.back();
        audio.SetSound(path.c_str());
        // A new entry starts in "General", whose volume the audio system's update multiplies in
        // for every sound anyway; left there, a setting of 0.5 would count twice and give 0.25.
        audio.mGroupId = "SFX";
        if (audio.mSound)
            audio.mSound->ReportIfAbsent("SetupLevelSound");
    }
    return emitter;
}

} // namespace ZEL
