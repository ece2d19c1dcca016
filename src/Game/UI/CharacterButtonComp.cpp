/*
 * Combines two states into one outline: pulsing, switched by OnSelect and OnDeselect, and chosen,
 * switched by messages. Start looks up the sprite, selector and emitter and files the handlers,
 * and Update advances the pulse while the button is selected. Picks arrive under the button
 * itself, but undos arrive under the scene, so a button hears undos meant for others and must
 * compare the player number with its own chooser.
 */
#include "Game/UI/CharacterButtonComp.h"

#include "Engine/App/Scene.h"
#include "Engine/Audio/Emitter.h"
#include "Engine/Core/FRC.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/JsonRead.h"
#include "Engine/Graphics/Components/Renderable.h"
#include "Game/UI/CharacterSelectorComp.h"
#include "Game/UI/MenuMessages.h"

namespace ZEL {

void CharacterButtonComp::Start() {
    GenericButtonComp::Start();
    mCharacterRenderable = mOwner ? mOwner->GetComp<Renderable>() : nullptr;
    mSelector = LastSelectorIn(mOwner ? mOwner->mSpace : nullptr);
    // The menus start every space again; a second handler would answer each pick twice.
    if (!mSubscribed) {
        Dispatcher()->Subscribe(this, this, &CharacterButtonComp::OnPlayerSelected);
        Dispatcher()->Subscribe(GetSingleton<Scene>(), this, &CharacterButtonComp::OnPlayerUnselected);
        mSubscribed = true;
    }
    mEmitter = mOwner ? mOwner->GetComp<EmiterComp>() : nullptr;
    if (mEmitter && !mEmitter->mAudios.empty())
        mSoundName = SoundNameOf(mEmitter->mAudios.front());
}

// Both handlers are removed under the senders Start used, and clearing the flag lets a later Start
// file them again.
void CharacterButtonComp::Shutdown() {
    RemoveFromSystem();
    Dispatcher()->Unsubscribe(this, &CharacterButtonComp::OnPlayerSelected);
    Dispatcher()->Unsubscribe(GetSingleton<Scene>(), &CharacterButtonComp::OnPlayerUnselected);
    mSubscribed = false;
}

void CharacterButtonComp::Update() {
    if (mPulsing) {
        // At 60 frames a second a step is 0.2 / 60, about 0.0033, so the rise from 0 to 0.1 takes
        // about half a second. The direction is set at each bound rather than negated, so
        // overshooting on a long frame cannot make it flip back and forth outside the range.
        mPulse = static_cast<float>(mPulse + mPulseDirection * GetSingleton<FRC>()->mFrameTime * kPulseSpeed);
        if (mPulse >= kPulseTop)
            mPulseDirection = -1;
        else if (mPulse <= 0.0f)
            mPulseDirection = 1;
        if (mCharacterRenderable)
            mCharacterRenderable->mBlurExtraSize = mPulse;
    }
    GenericButtonComp::Update();
}

void CharacterButtonComp::FromJson(const json& value) {
    GenericButtonComp::FromJson(value);
    ReadKey(value, "Character_type", mCharacterType, "CharacterButtonComp");
}

void CharacterButtonComp::ToJson(json& value) {
    GenericButtonComp::ToJson(value);
    value["Character_type"] = mCharacterType;
}

void CharacterButtonComp::OnSelect() {
    mPulsing = true;
    if (!mCharacterRenderable)
        return;
    mCharacterRenderable->mBlurEdge = true;
    mCharacterRenderable->mBlurExtraSize = 0.0f;
    // Who chooses now; without a selector on the screen nobody has chosen yet.
    const bool secondChooses = mSelector && mSelector->mCount != 0;
    mCharacterRenderable->mOutlineColor = secondChooses ? kSecondPlayerColour : kFirstPlayerColour;
}

void CharacterButtonComp::OnDeselect() {
    if (mCharacterRenderable) {
        // OnSelect may have painted a chosen button in the other player's colour, so the chooser's
        // colour is put back here.
        if (mChosen)
            mCharacterRenderable->mOutlineColor = mChosenBy == 1 ? kFirstPlayerColour : kSecondPlayerColour;
        else
            mCharacterRenderable->mBlurEdge = false;
        mCharacterRenderable->mBlurExtraSize = 0.0f;
    }
    mPulsing = false;
    mPulse = 0.0f;
}

void CharacterButtonComp::OnPlayerSelected(playerSelectedButton* message) {
    // If player 2 picks a button player 1 already holds, mChosenBy stays 1, and undoing player 2
    // leaves the outline alone.
    if (!mChosen)
        mChosenBy = message->mPlayer;
    mChosen = true;
    PlaySound(mEmitter, mSoundName, 2.0f);
}

void CharacterButtonComp::OnPlayerUnselected(playerUnselected* message) {
    // The test for 0 is needed because an unchosen button also has mChosenBy 0 and would otherwise
    // match an undo sent when nobody had chosen.
    if (message->mPlayer == 0 || message->mPlayer != mChosenBy)
        return;
    mChosen = false;
    mChosenBy = 0;
    mPulsing = false;
    mPulse = 0.0f;
    if (mCharacterRenderable) {
        mCharacterRenderable->mBlurEdge = false;
        mCharacterRenderable->mBlurExtraSize = 0.0f;
    }
}

} // namespace ZEL
