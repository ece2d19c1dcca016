#pragma once
// The whole-program potion test's own level: the two players on a floor of the platforms' group
// and a block (thrown potions land on them), a potion of each type lying in player 1's way, a floor
// button in that way too and the potion spawner it sets off, and the levels' "HUD" space with each
// player's book, indicator and gauge, drawn over the level (a lower draw order). Built from the
// generator's level kit and prefabs in the engine's written form.
#include "../../tools/SceneClasses.h"
#include "../../tools/Scenes/DoorKit.h"
#include "../../tools/Scenes/LevelKit.h"
#include "../../tools/Scenes/LevelScene.h"
#include "../../tools/Scenes/Prefabs.h"

namespace PotionLevel {

using namespace LevelKit;

constexpr float kFloorTop = -1.0f;
constexpr float kPlayer1X = 0.0f;
constexpr float kPlayer2X = -2.0f;
// Where the potions lie, in player 1's way to the right, far enough apart that a player who stops
// at one does not slide on into the next.
constexpr float kSpeedX = 3.0f;
constexpr float kDoubleJumpX = 6.5f;
constexpr float kSlowX = 10.5f;
// The spawner's button, between player 1 and the first potion, out of reach of player 1's block,
// which widens the player's box to about 1.2 units right of its centre.
constexpr float kButtonX = 1.9f;
inline const char* const kButtonName = "Button1";
// A potion spawner behind player 2, at the left edge of the view; its potion appears one unit above
// it, clear of player 2.
constexpr float kSpawnerX = -3.5f;
constexpr float kSpawnerY = kFloorTop + 0.5f;
// The face of a block of the platforms' group past the last potion, higher than the view and deep:
// the slow potion thrown from there lands on it however fast the frame rate makes the throw (its
// velocity is divided by the frame rate, and a slow frame moves it far in one step).
constexpr float kWallX = 13.0f;
constexpr float kWallDepth = 20.0f;
// Both cameras of "Main" look here, 24 units wide (53.3 pixels a unit on a 1280 by 720 window),
// far enough to see where the slow potion thrown from the last one lands.
constexpr float kCameraX = 8.0f;
constexpr float kCameraY = 0.75f;
constexpr float kViewWidth = 24.0f;
// Where the levels' HUD space shows the players' HUDs.
using Scenes::kGaugeX;
using Scenes::kHud1Y;
using Scenes::kHud2Y;
using Scenes::kHudHeight;
using Scenes::kHudWidth;
constexpr float kHud1X = Scenes::kHudX;

inline const char* const kName = "NIVEL_Potions";

// A potion prefab lying at x, its foot on the floor.
inline Json Lying(Json prefab, float x) {
    Json& transform = prefab["Components"][0];
    transform["Postion"] = Vec3(x, kFloorTop + 0.25f, 0);
    return prefab;
}

// A floor of the platforms' group.
inline Json PlatformFloor(float x0, float x1) {
    Json floor = Floor("Floor", x0, x1, kFloorTop);
    floor["Components"][1]["My Colision Group"] = "Platform";
    return floor;
}

inline Json Wall() {
    return Object("Wall",
                  {Transform(kWallX + kWallDepth / 2, kFloorTop + 4, 0, kWallDepth, 8), Sprite("Tile_Ground.png"),
                   OpenComp("ZELBoxCollider2D", {{"scale", Vec2(kWallDepth, 8)},
                                                 {"isBoxCollider", true},
                                                 {"isStatic", true},
                                                 {"resFac", 0.0f},
                                                 {"My Colision Group", "Platform"},
                                                 {"Iside My ColGroup", nullptr},
                                                 {"Ghost collide with group", "None"}})});
}

// The players' cameras, fixed where they look (nothing here tests following): player 1's over the
// top half, player 2's over the bottom half, then the editor camera.
inline std::vector<Json> FixedCameras() {
    const float viewHeight = kViewWidth * 360.0f / 1280.0f;
    return {
        Object("Camera", {Transform(kCameraX, kCameraY, 20), CameraComp(kViewWidth, viewHeight, 0, 0.5f, 1, 1, true)}),
        Object("Camera", {Transform(kCameraX, kCameraY, 20), CameraComp(kViewWidth, viewHeight, 0, 0, 1, 0.5f, true)}),
        Object("Editor Camera", {Transform(kCameraX, kCameraY, 20),
                                 CameraComp(kViewWidth, kViewWidth * 720.0f / 1280.0f, 0, 0, 1, 1, true, true)})};
}

inline Json Level() {
    SceneKit::RegisterSceneClasses();
    std::vector<Json> main = {Sky(kCameraX, kCameraY, 40, 12), PlatformFloor(-8, 24)};
    main.push_back(Wall());
    main.push_back(Lying(Scenes::Prefab::SpeedPotion(), kSpeedX));
    main.push_back(Lying(Scenes::Prefab::DoubleJump(), kDoubleJumpX));
    main.push_back(Lying(Scenes::Prefab::SlowPotion(), kSlowX));
    main.push_back(DoorKit::FloorButton(kButtonName, kButtonX, kFloorTop));
    main.push_back(Object("Spawner", {Transform(kSpawnerX, kSpawnerY, 0),
                                      Comp("PotionSpawner", {{"ButtonName", kButtonName}, {"PotionType", 0}})}));
    main.push_back(PlayerObject(0, 6, kPlayer1X, kFloorTop));
    main.push_back(PlayerObject(1, 7, kPlayer2X, kFloorTop));
    Append(main, FixedCameras());
    return SceneFile(kName, {Space("Main", 10, main), Scenes::HudSpace()});
}

} // namespace PotionLevel
