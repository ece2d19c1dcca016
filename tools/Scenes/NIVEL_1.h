#pragma once
// The first level: the two players on a flat floor under the sky, and a fixed marker, which
// stays where it is whatever the cameras do.
#include "LevelKit.h"

namespace Scenes {

namespace Nivel1 {

using namespace LevelKit;

// Where the players start and where the cameras look first.
constexpr float kFloorTop = -1.0f;
constexpr float kPlayer1X = 0.0f;
constexpr float kPlayer2X = 3.0f;
constexpr float kCameraX = 4.0f;
constexpr float kCameraY = 0.75f;

inline std::vector<Json> Players() {
    return {PlayerObject(0, 3, kPlayer1X, kFloorTop), PlayerObject(1, 8, kPlayer2X, kFloorTop)};
}

inline std::vector<Json> Ground() {
    return {Floor("Floor", -6, 14, kFloorTop)};
}

inline Json Marker() {
    return Object("Marker", {Transform(9, 2, -1, 0.5f, 0.5f), Sprite("Default.png", {{"ModColor", Rgba(1, 0, 1)}})});
}

} // namespace Nivel1

inline Json NIVEL_1() {
    using namespace Nivel1;
    std::vector<Json> main = {Sky(kCameraX, kCameraY, 40, 12)};
    Append(main, Ground());
    main.push_back(Marker());
    Append(main, Players());
    Append(main, LevelCameras(kCameraX, kCameraY));
    return SceneFile("NIVEL_1", {Space("Main", 10, main)});
}

} // namespace Scenes
