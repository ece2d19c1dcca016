#include "Engine/Physics/Collisions.h"

namespace ZEL {

bool Collisions::Initialize() {
    return true;
}

void Collisions::Update() {}

void Collisions::Reset() {}

} // namespace ZEL
