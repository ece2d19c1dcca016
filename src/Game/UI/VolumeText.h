#pragma once
// The settings display of one volume group ("Type": 0 "General", 1 "Music", 2 "SFX"): the group's
// volume in percent on its own object's text, stepped by the menus' up and down buttons, and the
// mute switch that silences every sound playing and brings it back.
#include "Engine/Logic/LogicComp.h"

#include <cstdint>

namespace ZEL {

class TextRenderable;
class changeLanguage;
class muteVolume;
class updateVolume;

class VolumeText : public LogicComp {
public:
    ZEL_TYPE(VolumeText, LogicComp)

    // Takes the object's text (nothing more without one), shows the group's volume and listens to
    // the menus and the language system.
    void Start() override;
    // Stops listening, then leaves the logic system.
    void Shutdown() override;
    void Update() override {}
    // "Type".
    void FromJson(const json& value) override;
    void ToJson(json& value) override;

    // A step up (direction 0) or down for this group, kept within 0 to 100; any step ends a mute
    // in every display, which then counts from 0.
    void OnUpdateVolume(updateVolume* message);
    // Mutes every sound playing (each sound's volume 0) or unmutes them (1.0, and the group's
    // volume from the value shown).
    void OnMuteVolume(muteVolume* message);
    // Shows the value again and gives the group that volume.
    void OnChangeLanguage(changeLanguage* message);

    // The group's name of a type; null outside 0 to 2.
    static const char* GroupName(int32_t channel);

    bool mMuted = false;
    // Percent.
    int32_t mValue = 100;
    // Borrowed from the object.
    TextRenderable* mText = nullptr;
    int32_t mChannel = 0;

private:
    void Show(int32_t value);
    // The group's volume := the value shown / 100; nothing outside 0 to 2.
    void StoreVolume();

    bool mSubscribed = false;
};

} // namespace ZEL
