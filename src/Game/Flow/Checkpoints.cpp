/*
 * Each update compares the player's world x with every checkpoint and pays for those newly passed,
 * while mLastCheckpointX remembers how far payment has come. That mark starts at 0.
 */
#include "Game/Flow/Checkpoints.h"

#include "Engine/Core/JsonRead.h"
#include "Engine/Core/Singleton.h"
#include "Engine/Core/TransformComp.h"
#include "Game/Flow/Puntuations.h"
#include "Game/GameKit.h"
#include "Game/Player/Player.h"

namespace ZEL {
namespace {

constexpr const char* kReader = "checkpointComp";

} // namespace

void checkpointComp::Start() {
    mTransform = FindSibling<TransformComp>(this, "no checkpoint is ever passed");
    mPlayer = FindSibling<Player>(this, "no checkpoint is ever passed");
}

void checkpointComp::Update() {
    if (!mTransform || !mPlayer)
        return;
    // The world place: a player riding a platform hangs under it, and its local x is the platform's.
    const float x = mTransform->mWorld.mPosition.x;
    for (const Checkpoint& checkpoint : mCheckpoints) {
        // The test below comes down to mLastCheckpointX < mX < x. With checkpoints at 10 and 20
        // and x at 25, both pay in one update; listed as 20 then 10, only 20 does.
        const float d = x - checkpoint.mX;
        // Beyond the last checkpoint passed; checkpoints at x <= 0 therefore never count.
        if (d > 0.0f && d < x - mLastCheckpointX) {
            GetSingleton<Puntuations>()->AddPoints(mPlayer, kPoints);
            // Moved inside the loop, so later entries are measured against it and this one is not
            // paid again.
            mLastCheckpointX = checkpoint.mX;
        }
    }
}

void checkpointComp::FromJson(const json& value) {
    const json* list = ReadArrayKey(value, "position_map", kReader);
    if (!list)
        return;
    for (const json& entry : *list) {
        Checkpoint checkpoint;
        ZEVec2 spawn;
        ReadKey(entry, "key", checkpoint.mX, kReader);
        ReadKey(entry, "position_x", spawn.x, kReader);
        ReadKey(entry, "position_y", spawn.y, kReader);
        // The file gives only x and y; the depth is the same for all, so ToJson leaves it out.
        checkpoint.mSpawnPoint = ZEVec3(spawn, kSpawnZ);
        mCheckpoints.push_back(checkpoint);
    }
}

void checkpointComp::ToJson(json& value) {
    json list = json::array();
    for (const Checkpoint& checkpoint : mCheckpoints)
        list.push_back({{"key", checkpoint.mX},
                        {"position_x", checkpoint.mSpawnPoint.x},
                        {"position_y", checkpoint.mSpawnPoint.y}});
    value["position_map"] = list;
}

} // namespace ZEL
