// The classes of this folder that the factory knows from start-up.
#include "Game/Flow/Checkpoints.h"
#include "Game/Flow/FinishLine.h"
#include "Game/GameTypes.h"

namespace ZEL {

void ListFlowTypes(GameTypeTable& table) {
    AddGameType<checkpointComp>(table);
    AddGameType<FinishLine>(table);
}

} // namespace ZEL
