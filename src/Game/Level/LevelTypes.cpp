// The classes of this folder that the factory knows from start-up.
#include "Game/GameTypes.h"
#include "Game/Level/AbilityDoor.h"
#include "Game/Level/Door.h"
#include "Game/Level/PersonalDoor.h"
#include "Game/Level/Unlocker.h"

namespace ZEL {

void ListLevelTypes(GameTypeTable& table) {
    // The machines of buttons and doors are built in code; their states are not filed.
    AddGameType<ZELUnlocker>(table);
    AddGameType<ZELDoor>(table);
    AddGameType<ZELKey>(table);
    AddGameType<ZELButton>(table);
    AddGameType<PersonalDoor>(table);
    AddGameType<abilityDoor>(table);
}

} // namespace ZEL
