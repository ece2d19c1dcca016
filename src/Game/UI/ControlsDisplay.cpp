/*
 * Keeps the on-screen control hints in step with the first gamepad. Update compares the pad's
 * connected flag with mGamepadMode and, when the two differ, has ApplyControlMode rewrite the key
 * endings and refresh the texts. Start has to run first, because it records the hints a later
 * switch goes through.
 */
#include "Game/UI/ControlsDisplay.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Input.h"
#include "Engine/Core/Singleton.h"
#include "Engine/Graphics/Components/TextRenderable.h"
#include "Game/GameKit.h"
#include "Game/UI/Languages.h"

#include <algorithm>
#include <string>

namespace ZEL {
namespace {

constexpr size_t kKindLength = 3;

} // namespace

void ControlsDisplay::Start() {
    mTexts = mOwner ? mOwner->mChildren : std::vector<GameObject*>();
    // With keyboard mode assumed here, a pad that is already connected makes the first Update
    // switch the hints.
    mGamepadMode = false;
}

void ControlsDisplay::Update() {
    Input* input = GetSingleton<Input>();
    input->PollGamepads();
    const bool connected = input->mPads[0].mConnected;
    if (!mGamepadMode && connected) {
        ApplyControlMode(controlMode(1));
        mGamepadMode = true;
    } else if (mGamepadMode && !connected) {
        ApplyControlMode(controlMode(0));
        mGamepadMode = false;
    }
}

void ControlsDisplay::ApplyControlMode(const controlMode& message) {
    const char* kind = message.mMode != 0 ? "GAM" : "KEY";
    const std::vector<GameObject*> children = mOwner ? mOwner->mChildren : std::vector<GameObject*>();
    for (GameObject* object : mTexts) {
        // A hint taken off the object since Start may be gone.
        if (std::find(children.begin(), children.end(), object) == children.end())
            continue;
        TextRenderable* text = object->GetComp<TextRenderable>();
        if (!text)
            continue;
        std::string& key = text->mIdentifier;
        // Keeps the unsigned subtraction below from wrapping: with a key of two letters, 2 - 3
        // would become a huge length and the suffix would be added instead of replaced.
        if (key.size() < kKindLength) {
            ReportComponent(this, "the hint \"" + object->mName + "\" has the key \"" + key +
                                      "\", too short to end in KEY or GAM; it is left as it is");
            continue;
        }
        // "JUMP_KEY" has 8 characters, so the first 5 stay and the result is "JUMP_GAM".
        key = key.substr(0, key.size() - kKindLength) + kind;
    }
    GetSingleton<ZELLanguages>()->UpdateTexts();
}

} // namespace ZEL
