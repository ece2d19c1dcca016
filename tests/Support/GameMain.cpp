// The entry of the test programs that link the game: the game is installed into the engine as
// the program's own entry installs it, then the tests run.
#include "Engine/App/GameServices.h"
#include "Engine/Logic/LogicTypes.h"
#include "Game/GameLogicTypes.h"
#include "Game/UI/MenuServices.h"
#include "Support/TestSupport.h"

int main(int argc, char** argv) {
    ZEL::InstallGameLogicTypes(&ZEL::RegisterGameLogicTypes);
    ZEL::InstallGameServices(ZEL::GameMenuServices());
    return ZEL::TestKit::RunTests(argc, argv);
}
