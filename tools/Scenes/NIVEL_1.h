#pragma once
// The first level: the two players on a flat floor under the sky, a fixed marker, which stays
// where it is whatever the cameras do, and the finish line to their right; the cameras follow
// the players; the pause menu and the settings over it.
#include "LevelKit.h"
#include "MenuKit.h"

namespace Scenes {

namespace Nivel1 {

using namespace LevelKit;

// Where the players start and where the cameras look first.
constexpr float kFloorTop = -1.0f;
constexpr float kPlayer1X = 0.0f;
constexpr float kPlayer2X = 3.0f;
constexpr float kCameraX = 4.0f;
constexpr float kCameraY = 0.75f;
// Right of both players, inside the cameras' first view.
constexpr float kFinishX = 11.0f;

inline std::vector<Json> Players() {
    return {PlayerObject(0, 3, kPlayer1X, kFloorTop), PlayerObject(1, 8, kPlayer2X, kFloorTop)};
}

inline std::vector<Json> Ground() {
    return {Floor("Floor", -6, 14, kFloorTop)};
}

inline Json Marker() {
    return Object("Marker", {Transform(9, 2, -1, 0.5f, 0.5f), Sprite("Default.png", {{"ModColor", Rgba(1, 0, 1)}})});
}

// Left of the start, away from the way to the finish: a platform bobbing past the floor's end, a
// wheel of three platforms, a windmill above, and a camera trigger at the floor's end that widens
// the view of a player standing there over them, while its camera goes on following it.
inline std::vector<Json> Playground() {
    Swing bob;
    bob.mDistanceY = 1.0f;
    bob.mFrequencyY = 1.0f;
    return {MovingPlatform("Moving Platform", -9, -0.5f, 2, 0.5f, bob),
            WheelObject("Wheel", -13, 1.5f, 3, 2, 0.5f, 1.5f, 0.4f), WindmillObject("Windmill", -5, 5, 3, 0.01f),
            CameraTriggerZone(-5, 0, 2, 3, 24, false)};
}

} // namespace Nivel1

inline Json NIVEL_1() {
    using namespace Nivel1;
    std::vector<Json> main = {Sky(kCameraX, kCameraY, 48, 14)};
    Append(main, Ground());
    main.push_back(Marker());
    main.push_back(FinishLineObject(kFinishX, kFloorTop));
    Append(main, Playground());
    Append(main, Players());
    Append(main, LevelCameras(kCameraX, kCameraY));
    // The level's own objects hold no menu buttons: the pause menu's come first.
    Scenes::ButtonIds ids;
    std::vector<Json> spaces = {Space("Main", 10, main), PauseMenuSpace(ids)};
    Append(spaces, SettingsSpaces(ids));
    return SceneFile("NIVEL_1", spaces);
}

} // namespace Scenes
