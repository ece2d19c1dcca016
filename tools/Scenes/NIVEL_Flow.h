#pragma once
// A test level for the level flow, played through the whole program: the two players on a floor,
// held by the count-down whose black digits stand above them, with the pause menu and the
// settings pages over it. Written into tests/Integration, not shipped.
#include "LevelKit.h"
#include "MenuKit.h"

namespace Scenes {

namespace NivelFlow {

using namespace LevelKit;

constexpr float kFloorTop = -1.0f;
constexpr float kCameraX = 4.0f;
constexpr float kCameraY = 0.75f;
// The count-down's box, right of both players inside both cameras' view.
constexpr float kCountX = 6.5f;
constexpr float kCountY = 1.6f;
constexpr float kCountSize = 1.2f;

// The count-down on a text fitted to its box; after both players, so that it holds them.
inline Json CountDown() {
    return Object("Count box", {Transform(kCountX, kCountY, 1, kCountSize, kCountSize)},
                  {Object("Count", {Transform(0, 0, 1), Scenes::FittedText("", kCountSize, kCountSize, kCountSize, kCountSize),
                                    Comp("countDown")})});
}

} // namespace NivelFlow

inline Json NIVEL_Flow() {
    using namespace NivelFlow;
    std::vector<Json> main = {Sky(kCameraX, kCameraY, 40, 12), Floor("Floor", -6, 30, kFloorTop),
                              PlayerObject(0, 3, 0, kFloorTop), PlayerObject(1, 8, 3, kFloorTop), CountDown()};
    Append(main, LevelCameras(kCameraX, kCameraY));
    Scenes::ButtonIds ids;
    std::vector<Json> spaces = {Space("Main", 10, main), PauseMenuSpace(ids)};
    Append(spaces, SettingsSpaces(ids));
    return SceneFile("NIVEL_Flow", spaces);
}

} // namespace Scenes
