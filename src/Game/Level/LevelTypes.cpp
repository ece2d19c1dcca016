// The classes of this folder that the factory knows from start-up.
#include "Game/GameTypes.h"
#include "Game/Level/MovablePlatform.h"
#include "Game/Level/Wheel.h"
#include "Game/Level/Windmill.h"

namespace ZEL {

void ListLevelTypes(GameTypeTable& table) {
    AddGameType<Windmill>(table);
    AddGameType<MovablePlatform>(table);
    AddGameType<Wheel>(table);
}

} // namespace ZEL
