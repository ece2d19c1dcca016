#pragma once
// A character of the win screen, on the object "player1" or "player2": at Start it reads the
// player's character choice and the winner, dresses the object's skeleton as that character,
// plays the winner's transformation or the loser's losing animation, and places and scales the
// object, the winner large on the left and the loser small on the right.
#include "Engine/Logic/LogicComp.h"

#include <cstdint>

namespace ZEL {

class playerWinLose : public LogicComp {
public:
    ZEL_TYPE(playerWinLose, LogicComp)

    static constexpr const char* kSelectionsFile = "data/jsons/Selections.json";
    static constexpr const char* kWinnerFile = "data/jsons/winScreenData.json";

    // The whole work. A file that is missing, or (reported) cannot be read or is not JSON, leaves
    // the object as the scene gave it; a choice that is not an integer 0 to 8 (reported when it is not an
    // integer) leaves the skeleton alone and places the object unscaled.
    void Start() override;
};

} // namespace ZEL
