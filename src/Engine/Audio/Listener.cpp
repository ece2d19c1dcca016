/*
 * Keeps a listener in the audio system's list while it is registered and carries its distance and
 * name to and from JSON.
 */
#include "Engine/Audio/Listener.h"

#include "Engine/Audio/AudioSystem.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/JsonRead.h"
#include "Engine/Core/TransformComp.h"

#include <algorithm>

namespace ZEL {

ListenerComp::ListenerComp() {
    mName = "Listener Component";
}

void ListenerComp::AddToSystem() {
    GetSingleton<ZELAudioSystem>()->mListeners.push_back(this);
}

// Searching first makes a repeated removal harmless.
void ListenerComp::RemoveFromSystem() {
    auto& listeners = GetSingleton<ZELAudioSystem>()->mListeners;
    auto it = std::find(listeners.begin(), listeners.end(), this);
    if (it != listeners.end())
        listeners.erase(it);
}

// The pointer leads into the owner's transform, so it shows later movement without an Update and
// is valid only as long as that component; without one it is null.
void ListenerComp::Start() {
    TransformComp* transform = mOwner ? mOwner->GetComp<TransformComp>() : nullptr;
    mPosition = transform ? &transform->mLocal.mPosition : nullptr;
}

void ListenerComp::FromJson(const json& value) {
    ReadKey(value, "MyListenDist", mListenDist, "ListenerComp");
    ReadKey(value, "Component name:", mName, "ListenerComp");
}

void ListenerComp::ToJson(json& value) {
    value["MyListenDist"] = mListenDist;
    value["Component name:"] = mName;
}

} // namespace ZEL
