#pragma once
// The collision system: detection and response between the colliders of unpaused spaces.
#include "Engine/Core/Base.h"

namespace ZEL {

class Collisions : public IBase {
public:
    ZEL_TYPE(Collisions, IBase)

    virtual bool Initialize();
    // Detects and answers this frame's contacts and sends the collision messages.
    virtual void Update();
    // Empties every collider and contact list, so that none keeps a collider of a deleted object.
    void Reset();
};

} // namespace ZEL
