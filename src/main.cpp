#include "Engine/Core/MainEngine.h"

int main() {
    return ZEL::RunProgram();
}
