#pragma once
// The point path: a challenge that pays the players for staying near its points, every frame, for
// each point in reach. It never finishes.
#include "Engine/Math/Vector.h"
#include "Game/Flow/Challenges.h"

#include <cstdint>
#include <vector>

namespace ZEL {

class TransformComp;
class getPlayer;

class PointPathCh : public B_Challenge {
public:
    ZEL_TYPE(PointPathCh, LogicComp)

    // Listens, under the object's space, for the players' announcements.
    void Start() override;
    // Stops listening, drops what is filed under the challenge, leaves the logic system.
    void Shutdown() override;
    // Each announced player earns the points per hit for every path point within its radius.
    void Update() override;
    // "Point Gives to player" (optional), "NumOfPaths" (read, unused) and "Paths" [{"X:", "Y:",
    // "Radius:"}], appended in order.
    void FromJson(const json& value) override;
    // "Point Gives to player: " (so a written file loads back with the default), "NumOfPaths" and
    // "Paths".
    void ToJson(json& value) override;

    // An announcing object with a Player joins the players.
    void OnGetPlayer(getPlayer* message);

    // One per announced player, in announcement order; borrowed.
    std::vector<TransformComp*> mPlayers;
    std::vector<ZEVec2> mPoints;
    // One per point, in the same order.
    std::vector<float> mRadii;
    int32_t mPointsPerHit = 5;

private:
    // The space the handler was filed under.
    const void* mListenedTo = nullptr;
};

} // namespace ZEL
