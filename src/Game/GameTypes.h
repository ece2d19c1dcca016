#pragma once
// Each folder of the game lists its logic and state classes by type name; the start-up
// registration then files them in the one order the factory must see, whichever folder holds them.
#include "Engine/Logic/LogicTypes.h"

#include <map>
#include <string>

namespace ZEL {

using GameTypeAdder = void (*)(LogicTypeRegistrar&);
// Type name -> the call that files the class.
using GameTypeTable = std::map<std::string, GameTypeAdder>;

template <class T>
void AddGameType(GameTypeTable& table) {
    table[TypeName<T>()] = [](LogicTypeRegistrar& registrar) { registrar.Add<T>(); };
}

// One per folder, each in its folder's Types.cpp.
void ListPlayerTypes(GameTypeTable& table);
void ListLevelTypes(GameTypeTable& table);
void ListFlowTypes(GameTypeTable& table);
void ListUITypes(GameTypeTable& table);

} // namespace ZEL
