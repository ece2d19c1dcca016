#pragma once
// A player's checkpoints: the places it respawns at after a hazard. Passing a checkpoint beyond
// the last one passed, in list order, is worth 100 points; the player reads the list and the last
// checkpoint passed when it respawns.
#include "Engine/Logic/LogicComp.h"
#include "Engine/Math/Vector.h"

#include <vector>

namespace ZEL {

class Player;
class TransformComp;

class checkpointComp : public LogicComp {
public:
    ZEL_TYPE(checkpointComp, LogicComp)

    struct Checkpoint {
        // Passing this x counts the checkpoint.
        float mX = 0.0f;
        ZEVec3 mSpawnPoint;
    };

    // The spawn points' z.
    static constexpr float kSpawnZ = 0.15f;
    static constexpr int32_t kPoints = 100;

    // Finds the object's transform and player; without either (reported) nothing is ever paid.
    void Start() override;
    // Pays for every checkpoint that the player's x has passed beyond the last one, in list order.
    void Update() override;
    // "position_map": [{"key", "position_x", "position_y"}], appended in order.
    void FromJson(const json& value) override;
    void ToJson(json& value) override;

    // In file order.
    std::vector<Checkpoint> mCheckpoints;
    // Borrowed from the object.
    TransformComp* mTransform = nullptr;
    float mLastCheckpointX = 0.0f;

private:
    Player* mPlayer = nullptr;
};

} // namespace ZEL
