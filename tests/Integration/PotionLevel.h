#pragma once
// The whole-program potion test's own level: the two players on a floor of the platforms' group
// and a block (thrown potions land on them), a potion of each type lying in player 1's way, a floor
// button in that way too and the potion spawner it sets off, and a "HUD" space with each player's book, indicator and gauge, drawn over the level (a
// lower draw order). Built from the generator's level kit and prefabs in the engine's written form.
#include "../../tools/SceneClasses.h"
#include "../../tools/Scenes/DoorKit.h"
#include "../../tools/Scenes/LevelKit.h"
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
// The HUD space's view, over the whole window at the same 80 pixels a unit, centred on the origin.
constexpr float kHudWidth = 16.0f;
constexpr float kHudHeight = 9.0f;
// Player 1's HUD, top left; its gauge to the right of its book.
constexpr float kHud1X = -6.5f;
constexpr float kHud1Y = 3.6f;
constexpr float kHud2Y = -0.9f;
constexpr float kGaugeX = 1.6f;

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

inline Json HudObject(int32_t index, float y) {
    Json gauge = Object(
        "Gauge",
        {Transform(kGaugeX, 0, 0.2f),
         OpenComp("SkeletonAnimComp", {{"my_spine", "hud_gauge.spine"}, {"const_anim", false}, {"time_scale", 1.0f}}),
         Comp("SkeletonRenderable",
              {{"ShaderProgramResource", "TextureMap.shader"}, {"TextureResource", "Default.png"}})});
    return Object(index == 0 ? "HUD1" : "HUD2",
                  {Transform(kHud1X, y, 0), Sprite("Default.png"), Comp("HUDController", {{"index", index}})}, {gauge});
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

// The HUD space's cameras: the first over the whole window without clearing, so the level shows
// beneath; the second with no viewport; the editor camera last.
inline std::vector<Json> HudCameras() {
    return {Object("Camera", {Transform(0, 0, 20), CameraComp(kHudWidth, kHudHeight, 0, 0, 1, 1, false)}),
            Object("Camera 2", {Transform(0, 0, 20), CameraComp(kHudWidth, kHudHeight, 0, 0, 0, 0, false)}),
            Object("Editor Camera", {Transform(0, 0, 20), CameraComp(kHudWidth, kHudHeight, 0, 0, 1, 1, true, true)})};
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
    std::vector<Json> hud = {HudObject(0, kHud1Y), HudObject(1, kHud2Y)};
    Append(hud, HudCameras());
    return SceneFile(kName, {Space("Main", 10, main), Space("HUD", 5, hud)});
}

} // namespace PotionLevel
