#pragma once
// The players' score table: points by player index, kept for as long as the program runs.
// Checkpoints and point paths add to it and a stun takes from it; nothing shows it.
#include "Engine/Core/Base.h"

#include <cstdint>
#include <unordered_map>

namespace ZEL {

class Player;

class Puntuations : public IBase {
public:
    ZEL_TYPE(Puntuations, IBase)

    virtual bool Initialize() { return true; }
    virtual void Update() {}

    // Adds n (which may be negative) to the player's entry, made at 0 when missing.
    void AddPoints(const Player* player, int32_t n);

    // Player index -> points.
    std::unordered_map<int32_t, int32_t> mScores;
};

} // namespace ZEL
