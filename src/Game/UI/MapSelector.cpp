#include "Game/UI/MapSelector.h"

#include "Engine/App/Scene.h"
#include "Engine/Core/Singleton.h"

namespace ZEL {

void MapSelector::Start() {
    // The menus start every space again; a second handler would change scene twice.
    if (mSubscribed)
        return;
    Dispatcher()->Subscribe(GetSingleton<Scene>(), this, &MapSelector::OnChangeMap);
    mSubscribed = true;
}

void MapSelector::Shutdown() {
    Dispatcher()->Unsubscribe(GetSingleton<Scene>(), &MapSelector::OnChangeMap);
    mSubscribed = false;
    RemoveFromSystem();
}

void MapSelector::OnChangeMap(changeMap*) {
    GetSingleton<Scene>()->ChangeScene();
}

} // namespace ZEL
