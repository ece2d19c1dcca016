// The entry of the test programs that link the engine without the game: nothing is installed.
#include "Support/TestSupport.h"

int main(int argc, char** argv) {
    return ZEL::TestKit::RunTests(argc, argv);
}
