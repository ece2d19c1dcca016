// The classes of this folder that the factory knows from start-up.
#include "Game/GameTypes.h"
#include "Game/UI/AnimatedButtonComp.h"
#include "Game/UI/CharacterButtonComp.h"
#include "Game/UI/CharacterSelectorComp.h"
#include "Game/UI/ControlsDisplay.h"
#include "Game/UI/Credits.h"
#include "Game/UI/DifficultyDisplayComp.h"
#include "Game/UI/GenericButtonComp.h"
#include "Game/UI/HUD.h"
#include "Game/UI/Intro.h"
#include "Game/UI/LanguageDisplay.h"
#include "Game/UI/MainMenuController.h"
#include "Game/UI/MapButtonComp.h"
#include "Game/UI/MapSelector.h"
#include "Game/UI/OutlineButtonComp.h"
#include "Game/UI/PlayerWinLose.h"
#include "Game/UI/ResolutionDisplay.h"
#include "Game/UI/SceneManager.h"
#include "Game/UI/TextButtonComp.h"
#include "Game/UI/VolumeText.h"

namespace ZEL {

// Fills the caller's table with one AddGameType call per class and keeps nothing itself. The
// template takes the class as its argument, so a new UI component needs both its header included
// above and its own line here; with the include alone it never enters the table.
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
    // Some class names differ from their header's name: this one has no header of its own name
    // among the includes, HUDController goes with HUD.h and playerWinLose starts in lower case.
    AddGameType<TextSpaceButtonComp>(table);
    AddGameType<Intro>(table);
    AddGameType<HUDController>(table);
    AddGameType<DifficultyDisplayComp>(table);
    AddGameType<playerWinLose>(table);
    AddGameType<VolumeText>(table);
    AddGameType<LanguageDisplay>(table);
    AddGameType<ResolutionDisplay>(table);
    AddGameType<ControlsDisplay>(table);
    AddGameType<Credits>(table);
}

} // namespace ZEL
