#include "Engine/Physics/Physics.h"

#include "Engine/Core/Singleton.h"

#include <algorithm>

namespace ZEL {

void rigidbody::AddToSystem() {
    auto& bodies = GetSingleton<Physics>()->mBodies;
    if (std::find(bodies.begin(), bodies.end(), this) == bodies.end())
        bodies.push_back(this);
}

void rigidbody::RemoveFromSystem() {
    auto& bodies = GetSingleton<Physics>()->mBodies;
    bodies.erase(std::remove(bodies.begin(), bodies.end(), this), bodies.end());
}

void rigidbody::Update() {}

} // namespace ZEL
