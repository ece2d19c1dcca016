#pragma once
// A player's checkpoints: the places it respawns at after a hazard. For now only the list and
// the last checkpoint passed, which the player reads; the rest of the component (its file keys
// and the passing of checkpoints) arrives with the checkpoints.
#include "Engine/Logic/LogicComp.h"
#include "Engine/Math/Vector.h"

#include <vector>

namespace ZEL {

class checkpointComp : public LogicComp {
public:
    ZEL_TYPE(checkpointComp, LogicComp)

    struct Checkpoint {
        // Passing this x counts the checkpoint.
        float mX = 0.0f;
        ZEVec3 mSpawnPoint;
    };

    // In file order.
    std::vector<Checkpoint> mCheckpoints;
    float mLastCheckpointX = 0.0f;
};

} // namespace ZEL
