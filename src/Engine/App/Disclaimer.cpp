/*
 * Plays a list of scene files one after another in its own frame loop, using the scene's ordinary
 * fade-out and load for each change. A finished fade-in starts a two-second wait, after which the
 * next file is requested. The last file is left differently: it waits for the scene's end-of-intro
 * message, with a time limit and a frame limit behind it. Input shortens the wait on the earlier
 * screens and asks for a closing fade-out on the last.
 */
#include "Engine/App/Disclaimer.h"

#include "Engine/App/MainEngine.h"
#include "Engine/App/Scene.h"
#include "Engine/App/SplashMessages.h"
#include "Engine/Audio/AudioSystem.h"
#include "Engine/Core/Diagnostics.h"
#include "Engine/Core/FRC.h"
#include "Engine/Core/FilePath.h"
#include "Engine/Core/Input.h"
#include "Engine/Core/MessageDispatcher.h"
#include "Engine/Core/Space.h"
#include "Engine/Graphics/FadeMessages.h"
#include "Engine/Graphics/Graphics.h"
#include "Engine/Logic/LogicSystem.h"
#include "Platform/NativeWindow.h"

namespace ZEL {

namespace {

// Pad buttons A, B, X and Y.
constexpr unsigned kSkipButtons[] = {0x1000u, 0x2000u, 0x4000u, 0x8000u};

} // namespace

Disclaimer::Disclaimer() {
    Dispatcher()->Subscribe(GetSingleton<Graphics>(), this, &Disclaimer::OnEndOfFadingIn);
    Dispatcher()->Subscribe(GetSingleton<Scene>(), this, &Disclaimer::OnEndOfIntro);
}

Disclaimer::~Disclaimer() {
    Dispatcher()->Unsubscribe(GetSingleton<Graphics>(), &Disclaimer::OnEndOfFadingIn);
    Dispatcher()->Unsubscribe(GetSingleton<Scene>(), &Disclaimer::OnEndOfIntro);
}

void Disclaimer::OnEndOfFadingIn(endOfFadingIn*) {
    // On the last screen the flag means that a closing fade-out is wanted, so the end of that
    // screen's own fade-in must not set it.
    if (!OnLastScreen())
        mFadeInDone = true;
}

void Disclaimer::OnEndOfIntro(endOfIntro*) {
    mIntroEnded = true;
}

bool Disclaimer::OnLastScreen() const {
    // With three files, index 2 is the last, since 2 + 1 >= 3.
    return mIndex + 1 >= static_cast<int>(mFiles.size());
}

void Disclaimer::RequestCurrent() {
    Scene* scene = GetSingleton<Scene>();
    scene->SetNextScene(mFiles[static_cast<size_t>(mIndex)], false);
    scene->ChangeScene();
}

void Disclaimer::Run() {
    if (mFiles.empty())
        return;
    RequestCurrent();
    // The main loop's own test: Alt+F4 closes the game during the splash screens too.
    while (MainEngine::KeepRunning()) {
        if (!Frame())
            break;
    }
}

bool Disclaimer::Frame() {
    if (mBeforeFrame)
        mBeforeFrame();
    FRC* frc = GetSingleton<FRC>();
    Input* input = GetSingleton<Input>();
    Graphics* graphics = GetSingleton<Graphics>();
    Scene* scene = GetSingleton<Scene>();

    frc->StartFrame();
    MainEngine::PumpMessages();
    input->Update();

    bool skip = input->AnyKeyTriggered() || input->MouseTriggered(0) || input->MouseTriggered(1) ||
                input->MouseTriggered(2);
    if (input->GamepadConnected(0)) {
        for (unsigned button : kSkipButtons)
            skip = skip || input->GamepadTriggered(0, button);
    }
    if (skip) {
        mFadeInDone = true;
        // The wait below must exceed 2.0, so adding this frame's time to exactly 2.0 leaves the
        // screen in the same frame, provided that time is above zero.
        mTimer = 2.0f;
    }

    if (mFadeInDone) {
        if (!OnLastScreen()) {
            mTimer += static_cast<float>(frc->mFrameTime);
            if (mTimer > 2.0f) {
                ++mIndex;
                // Nothing could ever report the end of an intro that is not there.
                if (OnLastScreen() && !FileExists(mFiles[static_cast<size_t>(mIndex)])) {
                    DebugPrint("%s: the intro scene cannot be found; the splash screens end here\n",
                               mFiles[static_cast<size_t>(mIndex)].c_str());
                    return false;
                }
                RequestCurrent();
                // Cleared so that the next screen waits for its own fade-in, and so that one key
                // press does not also fade out the intro.
                mFadeInDone = false;
                mTimer = 0.0f;
            }
        } else {
            graphics->mFading = true;
            graphics->mFadeTarget = 0.0f;
        }
    }

    for (size_t i = 0; i < scene->mSpaces.size(); ++i)
        scene->mSpaces[i]->Update();
    GetSingleton<LogicSystem>()->UpdatePass();
    GetSingleton<ZELAudioSystem>()->Update();
    graphics->Render();
    graphics->ClearDebugLines();
    Platform::SwapBuffers();
    frc->EndFrame();

    // Tested after the whole frame has run, so an end reported during this frame's updates stops
    // the loop without another frame.
    if (mIntroEnded)
        return false;
    // The sequence must end even when the intro never reports its end.
    if (OnLastScreen()) {
        mIntroTime += frc->mFrameTime;
        if (mFadeInDone)
            ++mFadeOutFrames;
        if (mIntroTime > mIntroTimeLimit || mFadeOutFrames > kIntroEndGraceFrames) {
            DebugPrint("%s: the intro did not report its end; the splash screens end here\n",
                       mFiles.back().c_str());
            return false;
        }
    }
    return true;
}

} // namespace ZEL
