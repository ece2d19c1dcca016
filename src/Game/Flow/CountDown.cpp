/*
 * Holds two players still while a count is shown. Start finds both, takes away their gravity and
 * move force and keeps the forces; Update adds up frame time, refreshes the text and, once kLength
 * has passed, calls Release and disables the component. Start holds both players or neither, and
 * the pointers it leaves set tell Update whether there is anything to do.
 */
#include "Game/Flow/CountDown.h"

#include "Engine/App/Scene.h"
#include "Engine/Core/FRC.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Singleton.h"
#include "Engine/Core/Space.h"
#include "Engine/Graphics/Components/TextRenderable.h"
#include "Engine/Physics/Physics.h"
#include "Game/GameKit.h"
#include "Game/Player/Player.h"

#include <string>

namespace ZEL {
namespace {

// Looks at the space's direct children only and takes the first of that name; null when there is
// none.
GameObject* TopLevelObject(const Space* space, const char* name) {
    for (GameObject* object : space->mChildren)
        if (object->mName == name)
            return object;
    return nullptr;
}

// Widens char by char without decoding, which is right for ASCII only.
std::u16string Wide(const std::string& ascii) {
    return std::u16string(ascii.begin(), ascii.end());
}

} // namespace

Space* countDown::PlayersSpace() {
    const std::vector<Space*>& spaces = GetSingleton<Scene>()->mSpaces;
    for (Space* space : spaces)
        if (space->mName == "Main")
            return space;
    // Without a space named "Main" the first one serves; null when the scene has none.
    return spaces.empty() ? nullptr : spaces.front();
}

void countDown::Start() {
    // A second Start while counting would save the held forces, (0, 0), as the ones to give back.
    if (mOne && mTwo)
        return;
    mElapsed = 0.0f;
    Space* space = PlayersSpace();
    mPlayerOne = space ? TopLevelObject(space, "player1") : nullptr;
    mPlayerTwo = space ? TopLevelObject(space, "player2") : nullptr;
    if (!mPlayerOne || !mPlayerTwo) {
        mPlayerOne = mPlayerTwo = nullptr;
        return;
    }
    mBodyOne = mPlayerOne->GetComp<rigidbody>();
    mBodyTwo = mPlayerTwo->GetComp<rigidbody>();
    mOne = mPlayerOne->GetComp<Player>();
    mTwo = mPlayerTwo->GetComp<Player>();
    // Goes through both players before giving up, so every missing part is reported at once.
    for (GameObject* player : {mPlayerOne, mPlayerTwo})
        for (const char* part : {"rigidbody", "Player"})
            if (!player->GetComp(part))
                ReportComponent(this, "\"" + player->mName + "\" has no " + part + "; nobody is held");
    if (!mBodyOne || !mBodyTwo || !mOne || !mTwo) {
        // All six pointers are cleared together: Update then does nothing, and a later Start is
        // free to try again.
        mPlayerOne = mPlayerTwo = nullptr;
        mBodyOne = mBodyTwo = nullptr;
        mOne = mTwo = nullptr;
        return;
    }

    mBodyOne->mGravity = ZEVec2(0.0f, 0.0f);
    mBodyTwo->mGravity = ZEVec2(0.0f, 0.0f);
    // The forces must be read before they are zeroed below, since Release gives back these copies.
    mSavedForceOne = mOne->mMoveForce;
    mSavedForceTwo = mTwo->mMoveForce;
    mOne->mMoveForce = ZEVec2(0.0f, 0.0f);
    mTwo->mMoveForce = ZEVec2(0.0f, 0.0f);

    mText = mOwner ? mOwner->GetComp<TextRenderable>() : nullptr;
    if (mText) {
        mText->SetText(u"3", false);
        mText->UpdateAutoCenter();
        mText->mOffsetScale = ZEVec2(0.13f, 0.13f);
        mText->mModColor = ZEVec4(0.0f, 0.0f, 0.0f, 1.0f);
    }
}

void countDown::Update() {
    if (!mPlayerOne || !mPlayerTwo)
        return;
    mElapsed = static_cast<float>(mElapsed + GetSingleton<FRC>()->mFrameTime);
    if (mElapsed > kLength) {
        Release();
        // Released once, text or not: a count-down stepped on would take back every later change
        // of gravity and move force, each frame.
        if (mText)
            mText->SetEnabled(false);
        SetEnabled(false);
        if (!mText)
            return;
    } else if (!mText) {
        return;
    }
    ShowCount();
}

// Needs no null checks: Update calls it only with both players set, and Start leaves them set only
// when both bodies and Players were found. Gravity becomes a fixed (0, -1) and not a saved value,
// unlike the forces.
void countDown::Release() {
    mBodyOne->mGravity = ZEVec2(0.0f, -1.0f);
    mBodyTwo->mGravity = ZEVec2(0.0f, -1.0f);
    mOne->mMoveForce = mSavedForceOne;
    mTwo->mMoveForce = mSavedForceTwo;
}

void countDown::ShowCount() {
    // Adding a half before cutting off the fraction rounds to the nearest number: 2.6 seconds left
    // show 3, 2.4 show 2, and from just under half a second the count is 0 and turns into the
    // word.
    const int n = static_cast<int>(kLength - mElapsed + 0.5f);
    std::string text = std::to_string(n);
    if (n == 0) {
        text = "RUN!";
        mText->mOffsetScale = ZEVec2(-0.75f, -0.55f);
    }
    mText->SetText(Wide(text), false);
    mText->UpdateAutoCenter();
}

} // namespace ZEL
