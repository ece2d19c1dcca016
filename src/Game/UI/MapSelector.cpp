#include "Game/UI/MapSelector.h"

#include "Engine/Core/Scene.h"
#include "Engine/Core/Singleton.h"

namespace ZEL {

void MapSelector::Start() {
    Dispatcher()->Unsubscribe(GetSingleton<Scene>(), &MapSelector::OnChangeMap);
    Dispatcher()->Subscribe(GetSingleton<Scene>(), this, &MapSelector::OnChangeMap);
}

void MapSelector::Shutdown() {
    Dispatcher()->Unsubscribe(GetSingleton<Scene>(), &MapSelector::OnChangeMap);
    RemoveFromSystem();
}

void MapSelector::OnChangeMap(changeMap*) {
    GetSingleton<Scene>()->ChangeScene();
}

} // namespace ZEL
