/*
 * Holds a fixed table of type names with their parents' names, and runs the registration that
 * files the creators with the factory. The two are separate: the table is handed out for reading,
 * while the registration goes through real classes, LogicComp first and then a function the game
 * has installed. A type added to or moved in one must be changed likewise in the other to keep
 * their orders equal. The game's function has to be installed before LogicSystem::Initialize,
 * which calls RegisterLogicTypes.
 */
#include "Engine/Logic/LogicTypes.h"

#include "Engine/Logic/LogicComp.h"

namespace ZEL {
namespace {

// Scene, prefab and state machine files spell these names exactly so, misspellings included.
const LogicTypeName kLogicTypeNames[] = {
    {"LogicComp", "IComp"},
    {"Player", "LogicComp"},
    {"potionController", "LogicComp"},
    {"HUDController", "LogicComp"},
    {"cameraController", "LogicComp"},
    {"CameraTrigger", "LogicComp"},
    {"FinishLine", "LogicComp"},
    {"Windmill", "LogicComp"},
    {"Spawner", "LogicComp"},
    {"Ephemeral", "LogicComp"},
    {"Spikes", "LogicComp"},
    {"ZELUnlocker", "LogicComp"},
    {"ZELDoor", "LogicComp"},
    // ZELKey and ZELButton derive from ZELUnlocker, yet their records hang under LogicComp.
    {"ZELKey", "LogicComp"},
    {"ZELButton", "LogicComp"},
    {"mermaidComp", "dasherComp"},
    {"hanselComp", "characterComp"},
    {"cpnHookComp", "characterComp"},
    {"inputController", "LogicComp"},
    {"SkeletonAnimComp", "LogicComp"},
    {"hitboxComp", "LogicComp"},
    {"CharacterButtonComp", "GenericButtonComp"},
    {"CharacterSelectorComp", "LogicComp"},
    {"MovablePlatform", "LogicComp"},
    {"BreakablePlatform", "LogicComp"},
    {"floorComp", "LogicComp"},
    {"parallaxComponent", "LogicComp"},
    {"Bullet", "LogicComp"},
    {"Turret", "LogicComp"},
    {"MainMenuController", "LogicComp"},
    {"checkpointComp", "LogicComp"},
    {"OutOfBounds", "LogicComp"},
    {"PersonalDoor", "LogicComp"},
    {"ChallengesComp", "LogicComp"},
    {"B_Challenge", "LogicComp"},
    // PickUpCh and PointPathCh derive from B_Challenge, yet their records hang under LogicComp.
    {"PickUpCh", "LogicComp"},
    {"PickUpComp", "LogicComp"},
    {"PointPathCh", "LogicComp"},
    {"PotionSpawner", "LogicComp"},
    {"ForceField", "LogicComp"},
    {"GenericButtonComp", "LogicComp"},
    {"CameraSender", "LogicComp"},
    {"Wheel", "LogicComp"},
    {"BouncingPlat", "LogicComp"},
    {"topColPlat", "LogicComp"},
    {"PressingMachine", "LogicComp"},
    {"peterPanComp", "dasherComp"},
    {"wolfComp", "characterComp"},
    {"redHoodComp", "characterComp"},
    {"madHatComp", "characterComp"},
    {"SceneManager", "LogicComp"},
    {"AnimatedButtonComp", "GenericButtonComp"},
    {"MapSelector", "LogicComp"},
    {"MapButtonComp", "GenericButtonComp"},
    {"TextButtonComp", "GenericButtonComp"},
    {"OutlineButtonComp", "GenericButtonComp"},
    {"DifficultyDisplayComp", "LogicComp"},
    {"TextSpaceButtonComp", "OutlineButtonComp"},
    // Player:: states; "State_Idle" is also the name of ForceField::State_Idle, which is never filed.
    {"State_Idle", "State"},
    {"State_Move", "State"},
    {"State_Jump", "State"},
    {"State_Fall", "State"},
    {"State_Dash", "State"},
    {"State_Stun", "State"},
    {"State_Block", "State"},
    {"State_Grab", "State"},
    {"State_Attached", "State"},
    {"State_Intermediate", "State"},
    {"State_Detached", "State"},
    // BreakablePlatform:: states.
    {"State_IdleBPlatform", "State"},
    {"State_Breaking", "State"},
    {"State_Broken", "State"},
    // BouncingPlat:: states.
    {"State_BouPlat_Idle", "State"},
    {"State_BouPlat_Blouncing", "State"},
    // Turret:: states.
    {"State_Turret_Idle", "State"},
    {"State_Turret_Shoot", "State"},
    // PressingMachine:: states.
    {"State_Press_Idle", "State"},
    {"State_Press_Anticipation", "State"},
    {"State_Press_Falling", "State"},
    {"State_Press_OnTheGound", "State"},
    {"State_Press_GoingUp", "State"},
    {"popOutTrigger", "LogicComp"},
    {"playerWinLose", "LogicComp"},
    {"abilityDoor", "LogicComp"},
    {"VolumeText", "LogicComp"},
    {"LanguageDisplay", "LogicComp"},
    {"ResolutionDisplay", "LogicComp"},
    {"ControlsDisplay", "LogicComp"},
    {"countDown", "LogicComp"},
    {"Intro", "LogicComp"},
    {"Credits", "LogicComp"},
};

// Null until a game part is installed. Being a constant, the null is in place before any code
// runs, so an install made early in start-up is not overwritten.
GameLogicTypes gGameLogicTypes = nullptr;

} // namespace

std::span<const LogicTypeName> LogicTypeNames() {
    // The span views the static table without copying it, so it stays valid for the whole run. A
    // parent may come after its child, as GenericButtonComp does after CharacterButtonComp, or
    // have no entry of its own, as characterComp.
    return kLogicTypeNames;
}

void RegisterLogicTypes(LogicTypeRegistrar& registrar) {
    // Comes first to match the first entry of the table; the game's types follow in the order its
    // function adds them.
    registrar.Add<LogicComp>();
    if (gGameLogicTypes)
        gGameLogicTypes(registrar);
}

void InstallGameLogicTypes(GameLogicTypes registration) {
    // Holds one function: a second install replaces the first, and null takes the game part away.
    // Nothing is filed here, so an install after RegisterLogicTypes has run has no effect until
    // that is called again.
    gGameLogicTypes = registration;
}

} // namespace ZEL
