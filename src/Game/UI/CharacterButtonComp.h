#pragma once
// A character-select button for one of the nine characters: while selected its outline pulses in
// the colour of the player choosing now (the first player's red, then the second's blue), a chosen
// button keeps a steady outline in its chooser's colour, and choosing it plays its sound.
#include "Game/UI/GenericButtonComp.h"

#include "Engine/Math/Vector.h"

#include <cstdint>
#include <string>

namespace ZEL {

class CharacterSelectorComp;
class EmiterComp;
class playerSelectedButton;
class playerUnselected;

class CharacterButtonComp : public GenericButtonComp {
public:
    ZEL_TYPE(CharacterButtonComp, GenericButtonComp)

    static inline const ZEVec4 kFirstPlayerColour = ZEVec4(1.0f, 0.0f, 0.0f, 1.0f);
    static inline const ZEVec4 kSecondPlayerColour = ZEVec4(0.0f, 0.7f, 1.0f, 1.0f);
    // The outline's extra size swings between 0 and about this, at kPulseSpeed a second.
    static constexpr double kPulseTop = 0.1;
    static constexpr double kPulseSpeed = 0.2;

    // The binding, the sprite, the space's selector, the emitter and its first sound's name; the
    // two handlers are filed once, however often the button starts.
    void Start() override;
    void Shutdown() override;
    // The pulse, then the mouse test.
    void Update() override;
    // The button's keys, then "Character_type".
    void FromJson(const json& value) override;
    void ToJson(json& value) override;
    void OnSelect() override;
    void OnDeselect() override;

    // The pick counted: the first chooser stays; the sound plays at every pick.
    void OnPlayerSelected(playerSelectedButton* message);
    // The chooser's choice was undone.
    void OnPlayerUnselected(playerUnselected* message);

    int32_t mCharacterType = 0;
    // Borrowed from the object and its space.
    Renderable* mCharacterRenderable = nullptr;
    CharacterSelectorComp* mSelector = nullptr;
    bool mChosen = false;
    // 1 or 2; 0 while nobody chose the button.
    int32_t mChosenBy = 0;
    bool mPulsing = false;
    float mPulse = 0.0f;
    int32_t mPulseDirection = 1;
    EmiterComp* mEmitter = nullptr;
    std::string mSoundName = "NotFaound";

private:
    bool mSubscribed = false;
};

} // namespace ZEL
