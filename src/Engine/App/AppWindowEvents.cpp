/*
 * Window callbacks become calls on the scene, the audio system and the game's services, which are
 * looked up afresh on each call, so the handler object has no state of its own.
 */
#include "Engine/App/AppWindowEvents.h"

#include "Engine/App/Editor.h"
#include "Engine/App/GameServices.h"
#include "Engine/App/Scene.h"
#include "Engine/Audio/AudioSystem.h"
#include "Engine/Core/Singleton.h"
#include "Engine/Core/Space.h"

namespace ZEL {

namespace {

bool EditorMode() {
    return GetSingleton<Editor>()->mEditorMode;
}

} // namespace

void AppWindowEvents::OnResize(int width, int height) {
    GetSingleton<Scene>()->Resize(width, height);
}

void AppWindowEvents::OnMinimise() {
    if (EditorMode())
        return;
    GetGameServices().Pause();
    GetSingleton<ZELAudioSystem>()->PauseAll();
}

void AppWindowEvents::OnFocusGained() {
    if (EditorMode())
        return;
    Scene* scene = GetSingleton<Scene>();
    Space* pause = scene->FindSpace("PauseMenu");
    // An enabled pause menu keeps the spaces paused when focus returns; the sounds resume either
    // way.
    if (!(pause && pause->mEnabled))
        scene->SetSpacesPaused(false);
    GetSingleton<ZELAudioSystem>()->ResumeAll();
}

void AppWindowEvents::OnFocusLost() {
    if (EditorMode())
        return;
    GetSingleton<Scene>()->SetSpacesPaused(true);
    GetSingleton<ZELAudioSystem>()->PauseAll();
}

void AppWindowEvents::OnMoveOrSize() {
    Space* main = GetSingleton<Scene>()->FindSpace("Main");
    // Editor mode alone does not stop the pause here: Main must also exist and be paused already.
    if (EditorMode() && main && main->mPaused)
        return;
    GetGameServices().Pause();
}

void InstallAppWindowEvents() {
    static AppWindowEvents events;
    InstallWindowEvents(&events);
}

} // namespace ZEL
