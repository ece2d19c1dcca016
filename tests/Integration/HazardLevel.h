#pragma once
// The hazard tests' own level: one of each hazard on a floor the cameras see whole from the start.
// Player 1 starts on the left and, walking right, meets the spring pad, then the steady water
// current, then the press; player 2 stands behind it. A second current, beyond, sinks and rises.
// The turret fires at a wall above the floor's right end, the one-way and breakable platforms float
// beyond the press, the spikes lie behind player 2, the spawner drops its boxes far away, out of
// sight. A fixed marker gives positions on screen.
#include "../../tools/Scenes/HazardKit.h"

namespace HazardLevel {

using namespace HazardKit;

constexpr float kFloorTop = -1.0f;
constexpr float kPlayer1X = 0.0f;
constexpr float kPlayer2X = -4.0f;
constexpr float kSpringX = 3.0f;
constexpr float kCurrentX = 7.0f;
constexpr float kPressX = 12.0f;
constexpr float kMarkerX = 6.0f;
constexpr float kMarkerY = 3.2f;
// The view: 28 units wide around (8, 1.9), from x -6 to 22.
constexpr float kCameraX = 8.0f;
constexpr float kCameraY = 1.9f;
constexpr float kViewWidth = 28.0f;

inline Json Level() {
    std::vector<Json> main = {Sky(kCameraX, kCameraY, 40, 12), Floor("Floor", -6, 22, kFloorTop)};
    main.push_back(Object("Marker", {Transform(kMarkerX, kMarkerY, -1, 0.5f, 0.5f),
                                     Sprite("Default.png", {{"ModColor", Rgba(1, 0, 1)}})}));
    main.push_back(Spikes("Spikes", -5.5f, kFloorTop, 1.0f));
    main.push_back(BouncingPlatform("Spring", kSpringX, kFloorTop));
    main.push_back(WaterCurrent("Current", kCurrentX, kFloorTop, 2.0f, 3.0f, 2.0f, true));
    main.push_back(WaterCurrent("Fountain", 20.0f, kFloorTop, 1.0f, 2.5f, 2.0f, false));
    main.push_back(PressingMachine("Press", kPressX, 2.0f, 2.0f, 1.0f, 0.5f));
    main.push_back(OneWayPlatform("Ledge", 14.5f, 1.0f, 2.0f));
    main.push_back(BreakablePlatform("Crumbling", 17.5f, 1.0f, 1.0f, 2.0f));
    main.push_back(Turret("Turret", 14.0f, 4.0f, 0.0f, 300.0f, 1.5f));
    main.push_back(Wall("Wall", 21.75f, 2.0f, 0.5f, 4.0f));
    main.push_back(PopOutTrigger("Secret", -2.0f, 3.5f, 1.0f, 1.0f,
                                 {Object("Hidden", {Transform(0, 0, 0, 0.5f, 0.5f), Sprite("Default.png")})}));
    main.push_back(Spawner("Spawner", 300.0f, 0.0f));
    main.push_back(PlayerObject(0, 6, kPlayer1X, kFloorTop));
    main.push_back(PlayerObject(1, 7, kPlayer2X, kFloorTop));
    Append(main, LevelCameras(kCameraX, kCameraY, kViewWidth));
    return SceneFile("NIVEL_HAZARDS", {Space("Main", 10, main)});
}

} // namespace HazardLevel
