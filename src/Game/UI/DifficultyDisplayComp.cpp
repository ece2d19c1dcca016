#include "Game/UI/DifficultyDisplayComp.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/MessageDispatcher.h"
#include "Game/UI/MapButtonComp.h"

namespace ZEL {

void DifficultyDisplayComp::Start() {
    // The menus may start a scene's spaces again; one handler is enough.
    if (mListenedTo || !mOwner || !mOwner->mSpace)
        return;
    mListenedTo = mOwner->mSpace;
    Dispatcher()->Subscribe(mListenedTo, this, &DifficultyDisplayComp::OnShowDifficulty);
}

void DifficultyDisplayComp::Shutdown() {
    if (mListenedTo)
        Dispatcher()->Unsubscribe(mListenedTo, &DifficultyDisplayComp::OnShowDifficulty);
    mListenedTo = nullptr;
    RemoveFromSystem();
}

void DifficultyDisplayComp::Update() {
    if (!mFirstUpdate || !mOwner)
        return;
    mFirstUpdate = false;
    const std::vector<GameObject*> icons = mOwner->mChildren;
    for (size_t i = 1; i < icons.size(); ++i)
        icons[i]->SetEnabled(false);
}

void DifficultyDisplayComp::OnShowDifficulty(showDifficulty* message) {
    if (!mOwner || !message)
        return;
    // A display shown together with its map buttons hears their difficulty before its first
    // update, which would otherwise hide it again.
    mFirstUpdate = false;
    const std::vector<GameObject*> icons = mOwner->mChildren;
    for (GameObject* icon : icons)
        icon->SetEnabled(false);
    for (size_t i = 0; i < icons.size() && static_cast<int64_t>(i) <= message->mDifficulty; ++i)
        icons[i]->SetEnabled(true);
}

} // namespace ZEL
