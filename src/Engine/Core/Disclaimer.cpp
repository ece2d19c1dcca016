/*
 * Plays a list of scene files in turn as splash screens, with the intro in the last place. Run
 * requests the current scene, then calls Frame until that returns false or the window stops
 * running. The message handlers only set flags, which Frame reads: an ended fade-in starts a
 * two-second hold before the next scene, and the end of the intro stops the loop.
 */
#include "Engine/Core/Disclaimer.h"

#include "Engine/Audio/AudioSystem.h"
#include "Engine/Core/Diagnostics.h"
#include "Engine/Core/FRC.h"
#include "Engine/Core/Input.h"
#include "Engine/Core/MainEngine.h"
#include "Engine/Core/MessageDispatcher.h"
#include "Engine/Core/Scene.h"
#include "Engine/Core/Space.h"
#include "Engine/Core/Window.h"
#include "Engine/Graphics/FadeMessages.h"
#include "Engine/Graphics/Graphics.h"
#include "Engine/Logic/LogicSystem.h"
#include "Game/UI/Intro.h"
#include "Platform/NativeWindow.h"

namespace ZEL {

Disclaimer::Disclaimer() {
    Dispatcher()->Subscribe(GetSingleton<Graphics>(), this, &Disclaimer::OnEndOfFadingIn);
    Dispatcher()->Subscribe(GetSingleton<Scene>(), this, &Disclaimer::OnEndOfIntro);
}

Disclaimer::~Disclaimer() {
    Dispatcher()->Unsubscribe(GetSingleton<Graphics>(), &Disclaimer::OnEndOfFadingIn);
    Dispatcher()->Unsubscribe(GetSingleton<Scene>(), &Disclaimer::OnEndOfIntro);
}

void Disclaimer::OnEndOfFadingIn(endOfFadingIn*) {
    // The last scene is left out: there the flag would start the fade-out as soon as the intro had
    // faded in.
    if (mIndex + 1 < static_cast<int>(mFiles.size()))
        mFadeInDone = true;
}

void Disclaimer::OnEndOfIntro(endOfIntro*) {
    mIntroEnded = true;
}

void Disclaimer::RequestCurrent() {
    Scene* scene = GetSingleton<Scene>();
    // The list must hold an entry at the index, so it has to be filled before Run.
    scene->SetNextScene(mFiles[static_cast<size_t>(mIndex)], false);
    scene->ChangeScene();
}

void Disclaimer::Run() {
    RequestCurrent();
    Window* window = GetSingleton<Window>();
    while (window->mRunning) {
        if (!Frame())
            break;
    }
}

bool Disclaimer::Frame() {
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
        for (unsigned button : {0x1000u, 0x2000u, 0x4000u, 0x8000u})
            skip = skip || input->GamepadTriggered(0, button);
    }
    if (skip) {
        mFadeInDone = true;
        // Adding the frame time below lifts the timer past 2.0 in this same frame, so a skip
        // changes the scene at once, even during a fade-in. On the last scene it starts the
        // fade-out instead.
        mTimer = 2.0f;
    }

    // Taken before the index moves, so the frame that requests the last scene does not yet count
    // towards the intro's time.
    bool last = mIndex + 1 >= static_cast<int>(mFiles.size());
    if (mFadeInDone) {
        if (!last) {
            mTimer += static_cast<float>(frc->mFrameTime);
            if (mTimer > 2.0f) {
                ++mIndex;
                RequestCurrent();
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
    graphics->FlushDebugLines();
    Platform::SwapBuffers();
    frc->EndFrame();

    if (mIntroEnded)
        return false;
    // The sequence must end even when the intro scene is missing or never reports its end.
    if (last) {
        mIntroTime += frc->mFrameTime;
        if (mFadeInDone)
            mFadeOutTime += frc->mFrameTime;
        // The first limit covers the whole stay on the last scene, the second only the time since
        // a skip began its fade-out.
        if (mIntroTime > kIntroTimeLimit || mFadeOutTime > kIntroEndGrace) {
            DebugPrint("%s: the intro did not report its end; the splash screens end here\n",
                       mFiles.back().c_str());
            return false;
        }
    }
    return true;
}

} // namespace ZEL
