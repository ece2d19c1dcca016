#pragma once
// The game's part of the factory's start-up registration, which the program's entry installs
// with InstallGameLogicTypes (Engine/Logic/LogicTypes.h).
#include "Engine/Logic/LogicTypes.h"

namespace ZEL {

// Files the game's classes (and SkeletonAnimComp at its place among them) in the order of
// LogicTypeNames(), after LogicComp.
void RegisterGameLogicTypes(LogicTypeRegistrar& registrar);

} // namespace ZEL
