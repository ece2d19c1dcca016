/*
 * Waits for a key, then requests the target scene, changes to it and starts the scene's spaces.
 */
#include "Game/UI/MainMenuController.h"

#include "Engine/App/Scene.h"
#include "Engine/Core/Input.h"
#include "Engine/Core/Singleton.h"
#include "Engine/Core/Space.h"

namespace ZEL {

void MainMenuController::Start() {
    mTargetFile = "./data/jsons/CharacterSelect.json";
}

void MainMenuController::Update() {
    if (GetSingleton<Input>()->AnyKeyPressed())
        mKeySeen = true;
    if (!mKeySeen)
        return;
    Scene* scene = GetSingleton<Scene>();
    scene->SetNextScene(mTargetFile, false);
    scene->ChangeScene();
    // A copy is walked, so a Start that alters the scene's list cannot invalidate the loop.
    std::vector<Space*> spaces = scene->mSpaces;
    for (Space* space : spaces)
        space->Start();
}

} // namespace ZEL
