#include "Game/UI/ButtonManager.h"

#include "Engine/Core/Singleton.h"
#include "Engine/Core/Window.h"

namespace ZEL {

bool ButtonManager::Initialize() {
    mEnabled = false;
    return true;
}

void ButtonManager::Update() {}

void ButtonManager::Pause() {}

void ButtonManager::CloseGame() {
    GetSingleton<Window>()->mRunning = false;
}

} // namespace ZEL
