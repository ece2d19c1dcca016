/*
 * Runs the game's sound once a frame over the emitters that register themselves in mEmitters,
 * which this system reads but does not own. Outside a fade, Update sets each channel's volume and
 * lets the mixer work; during one, FadeStep alone moves the volumes. StartFade sets the count of
 * sounds still fading, FadeStep lowers it, and at zero the fade ends, which for a fade-out is then
 * sent as a message. The menu music's position is saved when a fade ends and given to the next
 * menu scene in OnMenuChange.
 */
#include "Engine/Audio/AudioSystem.h"

#include "Engine/Audio/Emitter.h"
#include "Engine/Audio/Listener.h"
#include "Engine/Core/Diagnostics.h"
#include "Engine/Core/Factory.h"
#include "Engine/Core/MessageDispatcher.h"
#include "Engine/Core/SceneSpaces.h"
#include "Engine/Core/UserSettings.h"
#include "Engine/Graphics/FadeMessages.h"
#include "Platform/Audio/System.h"

namespace ZEL {

namespace {

constexpr int kChannels = 100;
constexpr float kFadeStep = 0.03f;

} // namespace

ZELAudioSystem::~ZELAudioSystem() {
    if (mSystem)
        mSystem->release();
    // Set only by Initialize, so an instance that never ran it leaves a sink installed by another
    // alone.
    if (mOwnsDiagnosticSink)
        Platform::Audio::SetDiagnosticSink(nullptr);
}

bool ZELAudioSystem::Initialize() {
    using namespace Platform::Audio;
    // The mixer's lines join the engine's own, so a missing or broken sound shows where the rest do.
    SetDiagnosticSink([](const std::string& line) { DebugPrint("%s\n", line.c_str()); });
    mOwnsDiagnosticSink = true;
    if (System_Create(&mSystem) == Result::OK) {
        Result result = mSystem->init(kChannels, mMixerFlags, nullptr);
        if (result != Result::OK) {
            DebugPrint("ZELAudioSystem: the sound mixer could not start (%s); the game runs without sound.\n",
                       ResultText(result));
            // Null is what the later steps test, here and in the emitters, so a mixer that was
            // created but did not start must not stay in mSystem.
            mSystem->release();
            mSystem = nullptr;
        }
    }

    UserSettings::Volumes volumes = UserSettings::ReadVolumes();
    mVolumes["SFX"] = volumes.sfx;
    mVolumes["Music"] = volumes.music;
    mVolumes["General"] = volumes.general;

    Factory* factory = GetSingleton<Factory>();
    factory->Register<EmiterComp>();
    factory->Register<ListenerComp>();
    Dispatcher()->Subscribe(GetSceneSpaces(), this, &ZELAudioSystem::OnMenuChange);
    return true;
}

void ZELAudioSystem::Update() {
    if (mFading) {
        FadeStep(mFadeStep);
        // FadeStep has already cleared mFading here, so a handler may start the next fade inside
        // this delivery. With no sounds at all the count starts at 0, and the fade-out still
        // reports on its first frame.
        if (mFadeStep < 0.0f && mFadeCount <= 0) {
            endOfFadingOut done(2);
            Dispatcher()->SendMessage(this, &done);
        }
        // The group volumes must wait for the end of the fade: setting them now would overwrite
        // the step just taken.
        return;
    }
    const float general = mVolumes["General"];
    // By index, reading the count each time: an emitter's update may add or remove emitters.
    for (size_t i = 0; i < mEmitters.size(); ++i) {
        EmiterComp* emitter = mEmitters[i];
        emitter->Update();
        // An entry at 0.8 in a group at 0.5, with "General" at 0.5, plays at 0.2.
        for (Audio& audio : emitter->mAudios)
            if (audio.mChannel)
                audio.mChannel->setVolume(mVolumes[audio.mGroupId] * audio.mVolume * general);
    }
    if (mSystem)
        mSystem->update();
}

void ZELAudioSystem::FadeStep(float step) {
    // Read before this step may stop the menu music's channel: a fade-out whose last frame
    // silences the music must still keep where the music was.
    const std::optional<uint32_t> musicAt = MenuMusicPosition();
    for (size_t i = 0; i < mEmitters.size(); ++i) {
        for (Audio& audio : mEmitters[i]->mAudios) {
            Platform::Audio::Channel* channel = audio.mChannel;
            bool playing = false;
            if (channel)
                channel->isPlaying(&playing);
            // An entry with nothing playing has nothing to fade and counts as done. Each one takes
            // its share off, so the count can pass below zero within a frame; the test after the
            // loop is therefore <= 0.
            if (!playing) {
                if (channel)
                    channel->stop();
                --mFadeCount;
                continue;
            }
            float volume = 0.0f;
            channel->getVolume(&volume);
            // A channel already at its full volume begins a fade-in from silence. The goal is the
            // entry's own volume, so one at 1.0 gets there in 34 steps of 0.03; the group volumes
            // return with the first normal Update.
            if (step > 0.0f && volume >= audio.mVolume)
                volume = 0.0f;
            if ((step < 0.0f && volume >= 0.0f) || (step > 0.0f && volume <= audio.mVolume)) {
                channel->setVolume(volume + step);
                volume += step;
            } else {
                channel->stop();
                --mFadeCount;
            }
            if (step > 0.0f && volume >= audio.mVolume) {
                --mFadeCount;
                if (mFadeCount == 0) {
                    // The save after the loop stores the same value again, since musicAt was read
                    // before any channel was touched.
                    SaveMenuMusicPosition(musicAt);
                    mFading = false;
                }
            }
        }
    }
    if (mFadeCount <= 0) {
        SaveMenuMusicPosition(musicAt);
        mFading = false;
    }
}

// The pointer leads into the emitter's vector, so use it at once: an entry added to that emitter
// may move it.
Audio* ZELAudioSystem::MenuMusic() const {
    if (mEmitters.empty() || mEmitters.front()->mAudios.empty())
        return nullptr;
    return &mEmitters.front()->mAudios.front();
}

std::optional<uint32_t> ZELAudioSystem::MenuMusicPosition() const {
    const Audio* music = MenuMusic();
    if (!music)
        return std::nullopt;
    unsigned position = 0;
    if (music->mChannel)
        music->mChannel->getPosition(&position, Platform::Audio::TimeUnit::MS);
    return position;
}

// A position of 0 is stored like any other; without a value, or outside a menu scene, the earlier
// one stays.
void ZELAudioSystem::SaveMenuMusicPosition(std::optional<uint32_t> position) {
    if (position && menuChange::IsMenuScene(GetSceneSpaces()->mCurrentScene))
        mMenuMusicPosition = *position;
}

void ZELAudioSystem::PauseAll() {
    for (EmiterComp* emitter : mEmitters)
        for (Audio& audio : emitter->mAudios)
            if (audio.mChannel)
                audio.mChannel->setPaused(true);
}

// PauseAll leaves mPaused as it is, which is how this tells sounds paused with the game from those
// paused on their own.
void ZELAudioSystem::ResumeAll() {
    for (EmiterComp* emitter : mEmitters)
        for (Audio& audio : emitter->mAudios)
            if (audio.mChannel && !audio.mPaused)
                audio.mChannel->setPaused(false);
}

// The document must be an object or null, as indexing any other JSON type by key throws. Its other
// keys are kept.
void ZELAudioSystem::SaveVolumes(json& document) {
    document["Volume"]["General"] = mVolumes["General"];
    document["Volume"]["Music"] = mVolumes["Music"];
    document["Volume"]["SFX"] = mVolumes["SFX"];
}

void ZELAudioSystem::StartFade(float step) {
    // A fade started during another only changes the direction and goes on with the count that is
    // left.
    if (!mFading) {
        mFadeCount = 0;
        for (EmiterComp* emitter : mEmitters)
            if (!emitter->mAudios.empty())
                ++mFadeCount;
    }
    mFading = true;
    mFadeStep = step;
}

void ZELAudioSystem::StartFadeOut() {
    StartFade(-kFadeStep);
}

void ZELAudioSystem::StartFadeIn() {
    StartFade(kFadeStep);
}

void ZELAudioSystem::OnMenuChange(menuChange* message) {
    if (message->mPreviousNotMenu != 0 || message->mCurrentNotMenu != 0)
        return;
    Audio* music = MenuMusic();
    if (!music)
        return;
    if (music->mChannel)
        music->mChannel->setPosition(mMenuMusicPosition, Platform::Audio::TimeUnit::MS);
    // Cleared even when no channel took it, so a saved position serves one change between menus at
    // most.
    mMenuMusicPosition = 0;
}

} // namespace ZEL
