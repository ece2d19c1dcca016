// The classes of this folder that the factory knows from start-up.
#include "Game/GameTypes.h"
#include "Game/UI/HUD.h"
#include "Game/UI/Intro.h"

namespace ZEL {

void ListUITypes(GameTypeTable& table) {
    AddGameType<Intro>(table);
    AddGameType<HUDController>(table);
}

} // namespace ZEL
