#pragma once
// The logic component and state types that the factory knows by name from start-up, and the
// one registration that files each of them.
#include "Engine/Core/Factory.h"

#include <span>
#include <string>
#include <vector>

namespace ZEL {

// A registered name and the parent name that its class's type record carries.
struct LogicTypeName {
    const char* mName;
    const char* mParent;
};

// Every type known from start-up, in registration order. Not among them: whiteRabbitComp,
// seaWitchComp and ThrowAbleController (known from their first Factory::Create<T>), the abstract
// bases, and the states that components build in code.
std::span<const LogicTypeName> LogicTypeNames();

// Files classes with the factory and keeps their names in the order filed.
class LogicTypeRegistrar {
public:
    explicit LogicTypeRegistrar(Factory& factory) : mFactory(factory) {}

    // Makes the class's type record, and its parent's, through the class's own GetType, then files
    // a creator under the record's name; a name filed already keeps its first creator.
    template <class T>
    void Add() {
        TypeRecord* record = T().GetType();
        mFactory.Register(record->mName.c_str(), new TCreator<T>());
        mNames.push_back(record->mName);
    }

    const std::vector<std::string>& Names() const { return mNames; }

private:
    Factory& mFactory;
    std::vector<std::string> mNames;
};

// The whole start-up registration, in the order of LogicTypeNames(): LogicComp, then the
// installed game part.
void RegisterLogicTypes(LogicTypeRegistrar& registrar);

// The game's part of that order, everything after LogicComp. The program's entry installs the
// game's before start-up; without one only LogicComp is filed.
using GameLogicTypes = void (*)(LogicTypeRegistrar& registrar);
void InstallGameLogicTypes(GameLogicTypes registration);

} // namespace ZEL
