/*
 * Turns menu messages into one group's percentage, its text and the audio system's stored volume.
 * Start reads the stored fraction into mValue and subscribes; a volume step then changes mValue,
 * shows it and writes it back as a fraction. Muting works on the channels of sounds instead and
 * leaves mValue alone, so a second mute message can show and store the old number again.
 */
#include "Game/UI/VolumeText.h"

#include "Engine/Audio/AudioSystem.h"
#include "Engine/Audio/Emitter.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/JsonRead.h"
#include "Engine/Core/MessageDispatcher.h"
#include "Engine/Core/Singleton.h"
#include "Engine/Graphics/Components/TextRenderable.h"
#include "Game/UI/ButtonManager.h"
#include "Game/UI/Languages.h"
#include "Game/UI/MenuMessages.h"
#include "Platform/Audio/Channel.h"

#include <cmath>
#include <limits>
#include <string>

namespace ZEL {
namespace {

// Percent of a stored volume, truncated; a stored value far outside 0 to 1 still gives a number.
int32_t Percent(float volume) {
    // Widened to double before scaling, so the limits below compare exactly: 0.755 gives 75.
    const double percent = std::trunc(static_cast<double>(volume) * 100.0);
    // Only NaN differs from itself; it would pass both range checks below and reach the cast,
    // which is undefined for it.
    if (!(percent == percent))
        return 0;
    if (percent >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (percent <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(percent);
}

// Every sound that has a channel at this moment, at the given volume.
void SetEverySoundVolume(float volume) {
    for (EmiterComp* emitter : GetSingleton<ZELAudioSystem>()->mEmitters)
        for (Audio& audio : emitter->mAudios)
            if (audio.mChannel) {
                // The volume is kept in the Audio as well as sent to its channel, so the two
                // agree. Sounds without a channel keep their old volume.
                audio.mVolume = volume;
                audio.mChannel->setVolume(volume);
            }
}

} // namespace

const char* VolumeText::GroupName(int32_t channel) {
    switch (channel) {
    case 0: return "General";
    case 1: return "Music";
    case 2: return "SFX";
    default: return nullptr;
    }
}

void VolumeText::Start() {
    mText = mOwner ? mOwner->GetComp<TextRenderable>() : nullptr;
    // Leaving here also skips the subscriptions, and mSubscribed stays false, so Shutdown has
    // nothing to undo.
    if (!mText)
        return;
    mText->mAutoCenter = false;
    // A group the audio system does not hold reads as 0, without becoming one it holds.
    if (const char* group = GroupName(mChannel)) {
        const auto& volumes = GetSingleton<ZELAudioSystem>()->mVolumes;
        // Looked up with find because operator[] would insert the missing group.
        const auto found = volumes.find(group);
        mValue = found == volumes.end() ? 0 : Percent(found->second);
    }
    Show(mValue);
    // The menus may start a scene's spaces again; one handler each is enough.
    if (mSubscribed)
        return;
    mSubscribed = true;
    ButtonManager* manager = GetSingleton<ButtonManager>();
    Dispatcher()->Subscribe(manager, this, &VolumeText::OnUpdateVolume);
    Dispatcher()->Subscribe(manager, this, &VolumeText::OnMuteVolume);
    Dispatcher()->Subscribe(GetSingleton<ZELLanguages>(), this, &VolumeText::OnChangeLanguage);
}

void VolumeText::Shutdown() {
    // The same sender and handler pairs as in Start; clearing the flag lets a later Start
    // subscribe again.
    if (mSubscribed) {
        ButtonManager* manager = GetSingleton<ButtonManager>();
        Dispatcher()->Unsubscribe(manager, &VolumeText::OnUpdateVolume);
        Dispatcher()->Unsubscribe(manager, &VolumeText::OnMuteVolume);
        Dispatcher()->Unsubscribe(GetSingleton<ZELLanguages>(), &VolumeText::OnChangeLanguage);
        mSubscribed = false;
    }
    RemoveFromSystem();
}

void VolumeText::OnUpdateVolume(updateVolume* message) {
    // Done before the channel check, so a step meant for another group also ends the mute here.
    if (mMuted) {
        mMuted = false;
        mValue = 0;
    }
    if (!message || message->mChannel != mChannel)
        return;
    // A step that would leave the range is dropped whole: at 100, up gives 101 and neither text
    // nor stored volume changes. After a mute, up gives 1, stored as 0.01.
    const int32_t value = message->mDirection == 0 ? mValue + 1 : mValue - 1;
    if (value < 0 || value > 100)
        return;
    mValue = value;
    Show(mValue);
    StoreVolume();
}

void VolumeText::OnMuteVolume(muteVolume*) {
    // The flag still holds the state before this message, so false means the sounds are to be
    // silenced now. The stored group volume is written only on unmuting.
    if (!mMuted) {
        SetEverySoundVolume(0.0f);
    } else {
        SetEverySoundVolume(1.0f);
        StoreVolume();
    }
    mMuted = !mMuted;
    Show(mMuted ? 0 : mValue);
}

void VolumeText::OnChangeLanguage(changeLanguage*) {
    Show(mValue);
    StoreVolume();
}

void VolumeText::FromJson(const json& value) {
    ReadKey(value, "Type", mChannel, "VolumeText");
}

void VolumeText::ToJson(json& value) {
    value["Type"] = mChannel;
}

void VolumeText::Show(int32_t value) {
    if (!mText)
        return;
    const std::string digits = std::to_string(value);
    // Digits and a minus sign are ASCII, so widening each char gives valid UTF-16.
    mText->SetText(std::u16string(digits.begin(), digits.end()), false);
}

void VolumeText::StoreVolume() {
    if (const char* group = GroupName(mChannel))
        GetSingleton<ZELAudioSystem>()->mVolumes[group] = static_cast<float>(mValue) / 100.0f;
}

} // namespace ZEL
