#pragma once
// A listening position and distance registered with the audio system, which stores them; there
// is no positional sound, so nothing reads them.
#include "Engine/Core/Component.h"
#include "Engine/Math/Vector.h"

namespace ZEL {

class ListenerComp : public IComp {
public:
    ZEL_TYPE(ListenerComp, IComp)
    ListenerComp();

    void AddToSystem() override;
    void RemoveFromSystem() override;
    // Points mPosition at the owner's local position.
    void Start() override;
    void Update() override {}
    void FromJson(const json& value) override;
    void ToJson(json& value) override;

    ZEVec3* mPosition = nullptr;
    float mListenDist = 1.0f;
};

} // namespace ZEL
