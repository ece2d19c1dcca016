// The classes of this folder that the factory knows from start-up.
#include "Game/GameTypes.h"
#include "Game/Level/AbilityDoor.h"
#include "Game/Level/BouncingPlat.h"
#include "Game/Level/BreakablePlatform.h"
#include "Game/Level/Door.h"
#include "Game/Level/ForceField.h"
#include "Game/Level/MovablePlatform.h"
#include "Game/Level/OneWayPlatform.h"
#include "Game/Level/OutOfBounds.h"
#include "Game/Level/PersonalDoor.h"
#include "Game/Level/PopOutTrigger.h"
#include "Game/Level/PressingMachine.h"
#include "Game/Level/Spawner.h"
#include "Game/Level/Spikes.h"
#include "Game/Level/Turret.h"
#include "Game/Level/Unlocker.h"
#include "Game/Level/Wheel.h"
#include "Game/Level/Windmill.h"

namespace ZEL {

// Files each listed class in the caller's table, one call per class. A new component of this
// folder needs both its header above and a line here to be known from start-up. A header can hold
// several classes, each with its own entry: topColPlat and floorComp both come from
// OneWayPlatform.h.
void ListLevelTypes(GameTypeTable& table) {
    AddGameType<Spawner>(table);
    AddGameType<Ephemeral>(table);
    AddGameType<Spikes>(table);
    AddGameType<BreakablePlatform>(table);
    // This class adds no code of its own to LogicComp; it has an entry because scene files use it
    // as a marker.
    AddGameType<floorComp>(table);
    AddGameType<Bullet>(table);
    AddGameType<Turret>(table);
    AddGameType<OutOfBounds>(table);
    // Its four states are built by the force field itself and are not filed.
    AddGameType<ForceField>(table);
    AddGameType<BouncingPlat>(table);
    AddGameType<topColPlat>(table);
    AddGameType<PressingMachine>(table);
    AddGameType<popOutTrigger>(table);
    // The states of breakable platforms, bouncing platforms, turrets and pressing machines are
    // filed one by one next to their owners' entries, unlike those of the force field. A state
    // added to one of these four machines belongs in this group too.
    AddGameType<BreakablePlatform::State_IdleBPlatform>(table);
    AddGameType<BreakablePlatform::State_Breaking>(table);
    AddGameType<BreakablePlatform::State_Broken>(table);
    AddGameType<BouncingPlat::State_BouPlat_Idle>(table);
    AddGameType<BouncingPlat::State_BouPlat_Blouncing>(table);
    AddGameType<Turret::State_Turret_Idle>(table);
    AddGameType<Turret::State_Turret_Shoot>(table);
    AddGameType<PressingMachine::State_Press_Idle>(table);
    AddGameType<PressingMachine::State_Press_Anticipation>(table);
    AddGameType<PressingMachine::State_Press_Falling>(table);
    AddGameType<PressingMachine::State_Press_OnTheGound>(table);
    AddGameType<PressingMachine::State_Press_GoingUp>(table);
    AddGameType<Windmill>(table);
    AddGameType<MovablePlatform>(table);
    AddGameType<Wheel>(table);
    // The machines of buttons and doors are built in code; their states are not filed.
    AddGameType<ZELUnlocker>(table);
    AddGameType<ZELDoor>(table);
    AddGameType<ZELKey>(table);
    AddGameType<ZELButton>(table);
    AddGameType<PersonalDoor>(table);
    AddGameType<abilityDoor>(table);
}

} // namespace ZEL
