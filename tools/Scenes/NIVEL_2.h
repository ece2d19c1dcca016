#pragma once
// The second level, Peter Pan's story: a long run right over the hazards. Under stepping stones
// that crumble, past a turret that fires along them, through a steady water current and one that
// sinks and rises, under a pressing machine, beneath a wheel, a platform going round and a
// windmill whose sails are tunnels to land in, through a zone that shows what it hides, to the
// finish line. Nothing on the floor stops a player holding right; each hazard waits above it or
// passes over it. The spawner drops its boxes far from the course, as its boxes are huge.
#include "HazardKit.h"
#include "LevelScene.h"

namespace Scenes {

namespace Nivel2 {

using namespace HazardKit;

constexpr float kFloorTop = -1.0f;
constexpr float kFinishX = 51.0f;

// Everything keeps below the top of a camera's view (4 units over the floor), and above the head of
// a runner on the floor (1 unit over it) unless it is meant to meet it.
//
// The stepping stones over the start, which the turret at their right fires along.
inline std::vector<Json> Stones() {
    return {BreakablePlatform("Stone 1", 6, 0.8f, 1.0f, 2.0f), BreakablePlatform("Stone 2", 8, 1.6f, 1.0f, 2.0f),
            BreakablePlatform("Stone 3", 10, 2.4f, 1.0f, 2.0f), Wall("Turret Post", 14, 1.2f, 0.5f, 1.1f),
            Turret("Turret", 14, 2.55f, 3.14159265f, 300.0f, 2.0f)};
}

// Two currents on the floor: a steady one, then one that sinks and rises.
inline std::vector<Json> Currents() {
    return {WaterCurrent("Steady Current", 19, kFloorTop, 2.0f, 3.0f, 2.0f, true),
            WaterCurrent("Rising Current", 24, kFloorTop, 2.0f, 3.0f, 2.0f, false)};
}

// A press over the floor, on which it lands: it falls onto anything whose name holds "Floor".
inline std::vector<Json> Press() {
    return {PressingMachine("Press", 29, 1.2f, 2.0f, 1.0f, 0.5f)};
}

// Overhead, out of a runner's way: a wheel of three platforms, a platform going round a circle,
// and a windmill whose sails ("RotTunnel") stop a fall as a floor does.
inline std::vector<Json> Overhead() {
    using namespace LevelKit;
    Swing round;
    round.mDistanceX = 0.8f;
    round.mDistanceY = 0.8f;
    round.mFrequencyX = 1.0f;
    round.mFrequencyY = 1.0f;
    round.mMoveType = 1;
    const Json wood = {{"ModColor", Rgba(0.55f, 0.35f, 0.2f)}};
    auto sail = [&](float sx, float sy) {
        Object part("Sail", {Transform(0, 0, 0, sx, sy), Sprite("Default.png", wood), StaticBox(sx, sy)});
        return part.Tag("RotTunnel");
    };
    // Unscaled, so that its sails' sizes are their own.
    Object windmill("Windmill", {Transform(43, 2.0f, -1), Comp("Windmill", {{"Rotation Speed", 0.005f}})},
                    {sail(3, 0.3f), sail(0.3f, 3), Object("Hub", {Transform(0, 0, 0.1f, 0.4f, 0.4f), Sprite("Default.png", wood)})});
    return {WheelObject("Wheel", 34, 2.0f, 3, 1.2f, 0.5f, 1.5f, 0.3f),
            MovingPlatform("Round Platform", 38.5f, 1.8f, 1.5f, 0.3f, round), windmill};
}

} // namespace Nivel2

inline Json NIVEL_2() {
    using namespace Nivel2;
    std::vector<Json> course = {LevelKit::Floor("Floor", -6, 56, kFloorTop)};
    Append(course, Stones());
    Append(course, Currents());
    Append(course, Press());
    Append(course, Overhead());
    course.push_back(PopOutTrigger("Secret", 47, 0.5f, 2.0f, 3.0f,
                                   {Object("Hidden Star", {Transform(0, 1.0f, 0, 0.5f, 0.5f),
                                                           Sprite("Default.png", {{"ModColor", Rgba(1, 0.85f, 0.2f)}})})}));
    course.push_back(LevelKit::FinishLineObject(kFinishX, kFloorTop));
    course.push_back(Spawner("Spawner", 400.0f, 0.0f));
    LevelStart start;
    start.mCheckpoints = {{16, 16}, {27, 27}, {40, 40}};
    return LevelScene("NIVEL_2", course, start);
}

} // namespace Scenes
