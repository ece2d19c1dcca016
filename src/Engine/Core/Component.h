#pragma once
// The component base: one part of a game object's behaviour, registered with the system that
// drives it while its object is initialised.
#include "Engine/Core/Base.h"

namespace ZEL {

class GameObject;

class IComp : public IBase {
public:
    // Joins and leaves the driving system; both must be harmless when repeated.
    virtual void AddToSystem() = 0;
    virtual void RemoveFromSystem() = 0;
    virtual void Initialize() { AddToSystem(); }
    // After the whole tree was initialised: find sibling components, subscribe handlers.
    virtual void Start() {}
    virtual void Shutdown() { RemoveFromSystem(); }
    virtual void Update() {}
    // The inspector hook; nothing in the running program calls it.
    virtual void Edit() {}
    virtual void FromJson(const json&) {}
    virtual void ToJson(json&) {}

    GameObject* mOwner = nullptr;
};

} // namespace ZEL
