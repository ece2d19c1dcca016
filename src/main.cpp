/*
 * Registers the game's logic types and menu services first, because RunProgram then runs the
 * engine and supplies the exit code.
 */
#include "Engine/App/GameServices.h"
#include "Engine/App/MainEngine.h"
#include "Engine/Logic/LogicTypes.h"
#include "Game/GameLogicTypes.h"
#include "Game/UI/MenuServices.h"

int main() {
    ZEL::InstallGameLogicTypes(&ZEL::RegisterGameLogicTypes);
    ZEL::InstallGameServices(ZEL::GameMenuServices());
    return ZEL::RunProgram();
}
