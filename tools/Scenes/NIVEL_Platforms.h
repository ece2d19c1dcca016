#pragma once
// A test level for riding and following cameras, played through the whole program: player 2
// starts above a platform that swings sideways, player 1 on a long floor with a far marker
// (cyan) it can only reach when its camera follows it; a fixed marker (magenta) above the
// platform to measure the rider against. Written into tests/Integration, not shipped.
#include "LevelKit.h"

namespace Scenes {

namespace NivelPlatforms {

using namespace LevelKit;

constexpr float kFloorTop = -1.0f;
constexpr float kPlatformX = 6.0f;
constexpr float kPlatformY = 0.5f;

inline Json Marker(const char* name, float x, float y, const Json& colour) {
    return Object(name, {Transform(x, y, -1, 0.5f, 0.5f), Sprite("Default.png", {{"ModColor", colour}})});
}

} // namespace NivelPlatforms

inline Json NIVEL_Platforms() {
    using namespace NivelPlatforms;
    Swing sideways;
    sideways.mDistanceX = 2.0f;
    sideways.mFrequencyX = 1.0f;
    std::vector<Json> main = {Sky(22, 0.75f, 70, 16), Floor("Floor", -6, 50, kFloorTop),
                              MovingPlatform("Moving Platform", kPlatformX, kPlatformY, 3, 0.5f, sideways),
                              Marker("Marker", kPlatformX, 3.5f, Rgba(1, 0, 1)),
                              Marker("Far Marker", 30, 1.5f, Rgba(0, 1, 1)),
                              PlayerObject(0, 3, 0, kFloorTop), PlayerObject(1, 8, kPlatformX, 2)};
    Append(main, LevelCameras(4, 0.75f));
    return SceneFile("NIVEL_Platforms", {Space("Main", 10, main)});
}

} // namespace Scenes
