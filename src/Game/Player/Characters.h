#pragma once
// The nine characters a player can be: each component dresses the player object in its
// character's skeleton, starts the idle animation, sizes the box collider and scales the object.
// The Player adds the one of the chosen character; scene files do not list them.
#include "Engine/Logic/LogicComp.h"
#include "Engine/Math/Vector.h"

namespace ZEL {

class characterComp : public LogicComp {
public:
    ZEL_TYPE(characterComp, LogicComp)

    // Every character's box collider.
    static constexpr float kColliderSize = 1.0f;

protected:
    // Joins the logic system and dresses the owner: collider size, the skeleton of the list
    // with its idle animation, and the transform's scale. Missing parts are left out quietly.
    void Dress(const char* skeletonList, const ZEVec2& scale);
};

// The base of the characters whose skill is the dash.
class dasherComp : public characterComp {
public:
    ZEL_TYPE(dasherComp, characterComp)
};

class mermaidComp : public dasherComp {
public:
    ZEL_TYPE(mermaidComp, dasherComp)
    void Initialize() override { Dress("mermaid.spine", ZEVec2(1.0f, 1.3f)); }
};

class hanselComp : public characterComp {
public:
    ZEL_TYPE(hanselComp, characterComp)
    void Initialize() override { Dress("hanselgretel.spine", ZEVec2(1.0f, 1.0f)); }
};

class cpnHookComp : public characterComp {
public:
    ZEL_TYPE(cpnHookComp, characterComp)
    void Initialize() override { Dress("cpnhook.spine", ZEVec2(1.0f, 1.2f)); }
};

class peterPanComp : public dasherComp {
public:
    ZEL_TYPE(peterPanComp, dasherComp)
    void Initialize() override { Dress("peterpan.spine", ZEVec2(1.0f, 1.3f)); }
};

// Made by the Player the first time it is needed: start-up does not register it.
class seaWitchComp : public dasherComp {
public:
    ZEL_TYPE(seaWitchComp, dasherComp)
    void Initialize() override { Dress("seawitch.spine", ZEVec2(1.0f, 1.0f)); }
};

// Made by the Player the first time it is needed: start-up does not register it.
class whiteRabbitComp : public dasherComp {
public:
    ZEL_TYPE(whiteRabbitComp, dasherComp)
    void Initialize() override { Dress("whiterabbit.spine", ZEVec2(1.2f, 1.2f)); }
};

class redHoodComp : public characterComp {
public:
    ZEL_TYPE(redHoodComp, characterComp)
    void Initialize() override { Dress("redhood.spine", ZEVec2(1.0f, 1.0f)); }
};

class madHatComp : public characterComp {
public:
    ZEL_TYPE(madHatComp, characterComp)
    void Initialize() override { Dress("madhat.spine", ZEVec2(1.3f, 1.3f)); }
};

class wolfComp : public characterComp {
public:
    ZEL_TYPE(wolfComp, characterComp)
    void Initialize() override { Dress("wolf.spine", ZEVec2(1.0f, 1.0f)); }
};

} // namespace ZEL
