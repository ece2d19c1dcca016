// The classes of this folder that the factory knows from start-up.
#include "Game/GameTypes.h"
#include "Game/UI/AnimatedButtonComp.h"
#include "Game/UI/CharacterButtonComp.h"
#include "Game/UI/CharacterSelectorComp.h"
#include "Game/UI/GenericButtonComp.h"
#include "Game/UI/HUD.h"
#include "Game/UI/Intro.h"
#include "Game/UI/MainMenuController.h"
#include "Game/UI/MapButtonComp.h"
#include "Game/UI/MapSelector.h"
#include "Game/UI/OutlineButtonComp.h"
#include "Game/UI/SceneManager.h"
#include "Game/UI/TextButtonComp.h"

namespace ZEL {

void ListUITypes(GameTypeTable& table) {
    AddGameType<CharacterButtonComp>(table);
    AddGameType<CharacterSelectorComp>(table);
    AddGameType<MainMenuController>(table);
    AddGameType<GenericButtonComp>(table);
    AddGameType<SceneManager>(table);
    AddGameType<AnimatedButtonComp>(table);
    AddGameType<MapSelector>(table);
    AddGameType<MapButtonComp>(table);
    AddGameType<TextButtonComp>(table);
    AddGameType<OutlineButtonComp>(table);
    AddGameType<TextSpaceButtonComp>(table);
    AddGameType<Intro>(table);
    AddGameType<HUDController>(table);
}

} // namespace ZEL
