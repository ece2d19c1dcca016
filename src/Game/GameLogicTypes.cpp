// The game's classes join the factory's start-up registration here, in the order of
// LogicTypeNames(); the folders only say which classes they hold.
#include "Engine/Animation/SkeletonAnimComp.h"
#include "Engine/Core/Diagnostics.h"
#include "Game/GameLogicTypes.h"
#include "Game/GameTypes.h"

namespace ZEL {

void RegisterGameLogicTypes(LogicTypeRegistrar& registrar) {
    GameTypeTable table;
    // The engine's skeletal-animation component takes its place among the game's classes.
    AddGameType<SkeletonAnimComp>(table);
    ListPlayerTypes(table);
    ListLevelTypes(table);
    ListFlowTypes(table);
    ListUITypes(table);
    for (const LogicTypeName& entry : LogicTypeNames()) {
        auto it = table.find(entry.mName);
        if (it == table.end())
            continue;
        it->second(registrar);
        table.erase(it);
    }
    // A class outside the start-up order is made by its first Factory::Create<T> instead.
    for (const auto& [name, adder] : table)
        DebugPrint("%s: listed by the game but not in the start-up registration order; not registered\n",
                   name.c_str());
}

} // namespace ZEL
