/*
 * Enables the shared ButtonManager when the scene starts, through its singleton.
 */
#include "Game/UI/SceneManager.h"

#include "Engine/Core/Singleton.h"
#include "Game/UI/ButtonManager.h"

namespace ZEL {

void SceneManager::Start() {
    GetSingleton<ButtonManager>()->SetEnabled(true);
}

} // namespace ZEL
