// The game's classes join the factory's start-up registration here.
#include "Engine/Animation/SkeletonAnimComp.h"
#include "Engine/Logic/LogicTypes.h"
#include "Game/UI/Intro.h"

namespace ZEL {

// Each game class is added with registrar.Add<Class>() at its own place in the order of
// LogicTypeNames(), which begins here with Player; SkeletonAnimComp, the engine's skeletal-animation
// component, also takes its place here, between inputController and hitboxComp.
void RegisterGameLogicTypes(LogicTypeRegistrar& registrar) {
    registrar.Add<SkeletonAnimComp>();
    registrar.Add<Intro>();
}

} // namespace ZEL
