#include "Engine/Audio/AudioSystem.h"

#include "Engine/Core/MessageDispatcher.h"
#include "Engine/Core/Scene.h"
#include "Engine/Core/UserSettings.h"
#include "Engine/Graphics/FadeMessages.h"

namespace ZEL {

bool ZELAudioSystem::Initialize() {
    UserSettings::Volumes volumes = UserSettings::ReadVolumes();
    mVolumes["SFX"] = volumes.sfx;
    mVolumes["Music"] = volumes.music;
    mVolumes["General"] = volumes.general;
    Dispatcher()->Subscribe(GetSingleton<Scene>(), this, &ZELAudioSystem::OnMenuChange);
    return true;
}

void ZELAudioSystem::Update() {
    if (mFading) {
        FadeStep(mFadeStep);
        if (mFadeStep < 0.0f && mFadeCount <= 0) {
            endOfFadingOut done(2);
            Dispatcher()->SendMessage(this, &done);
        }
        return;
    }
}

void ZELAudioSystem::FadeStep(float) {
    if (mFadeCount <= 0)
        mFading = false;
}

void ZELAudioSystem::PauseAll() {}

void ZELAudioSystem::ResumeAll() {}

void ZELAudioSystem::SaveVolumes(json& document) {
    document["Volume"]["General"] = mVolumes["General"];
    document["Volume"]["Music"] = mVolumes["Music"];
    document["Volume"]["SFX"] = mVolumes["SFX"];
}

void ZELAudioSystem::StartFade(float step) {
    if (!mFading)
        mFadeCount = 0;
    mFading = true;
    mFadeStep = step;
}

void ZELAudioSystem::StartFadeOut() {
    StartFade(-0.03f);
}

void ZELAudioSystem::StartFadeIn() {
    StartFade(0.03f);
}

void ZELAudioSystem::OnMenuChange(menuChange*) {}

} // namespace ZEL
