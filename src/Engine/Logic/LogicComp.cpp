/*
 * Lets a component join and leave the logic system, steps its state machines in order, and reads
 * and writes them as the "Brain" array of its JSON.
 */
#include "Engine/Logic/LogicComp.h"

#include "Engine/Core/JsonRead.h"
#include "Engine/Core/Singleton.h"
#include "Engine/Logic/LogicSystem.h"

namespace ZEL {

void LogicComp::AddToSystem() {
    GetSingleton<LogicSystem>()->AddComp(this);
}

void LogicComp::RemoveFromSystem() {
    GetSingleton<LogicSystem>()->RemoveComp(this);
}

void LogicComp::Update() {
    for (Logic::StateMachine& machine : mBrain)
        machine.Update();
}

void LogicComp::FrameUpdate() {
    Update();
}

void LogicComp::LateUpdate() {}

void LogicComp::ReadBrain(const json& value) {
    const json* brain = ReadArrayKey(value, "Brain", GetType()->mName.c_str());
    if (!brain)
        return;
    for (const json& entry : *brain) {
        Logic::StateMachine& machine = mBrain.emplace_back();
        // The owner goes in before the states are read, because AddState copies the machine's
        // owner into each state it takes.
        machine.SetOwner(this);
        machine.ReadJson(entry);
    }
}

void LogicComp::WriteBrain(json& value) {
    // Turns from null into an array at the first push_back, so an empty brain is written as null.
    json brain = nullptr;
    for (Logic::StateMachine& machine : mBrain) {
        json entry = json::object();
        machine.WriteJson(entry);
        brain.push_back(std::move(entry));
    }
    value["Brain"] = std::move(brain);
}

} // namespace ZEL
