/*
 * Adds points to a player's running total and ignores a null player.
 */
#include "Game/Flow/Puntuations.h"

#include "Game/Player/Player.h"

namespace ZEL {

void Puntuations::AddPoints(const Player* player, int32_t n) {
    if (player)
        mScores[player->mPlayerIndex] += n;
}

} // namespace ZEL
