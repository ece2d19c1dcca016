#pragma once
// The map-select scene's component: on changeMap under the scene it carries out the pending
// scene change.
#include "Engine/Core/MessageDispatcher.h"
#include "Engine/Logic/LogicComp.h"

namespace ZEL {

// Sent under the scene; nothing in the game sends it yet.
class changeMap : public ZELMessage {
public:
    ZEL_TYPE(changeMap, ZELMessage)
};

class MapSelector : public LogicComp {
public:
    ZEL_TYPE(MapSelector, LogicComp)

    // Files its handler once, however often it starts.
    void Start() override;
    void Shutdown() override;

    void OnChangeMap(changeMap* message);

private:
    bool mSubscribed = false;
};

} // namespace ZEL
