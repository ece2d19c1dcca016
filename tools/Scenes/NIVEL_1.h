#pragma once
// The first level: the two players on a flat floor under the sky, a fixed marker, which stays
// where it is whatever the cameras do, and on the way right a floor button's gate, a spring under
// a one-way ledge and the finish line, with potions on the way; left of the start, a potion spawner
// and its button, a pit under moving platforms, a wheel, a windmill and a camera trigger; further
// west, beyond the pit, a room of keys, candies, spikes and doors. A player holding right alone
// reaches the finish line.
#include "DoorKit.h"
#include "HazardKit.h"
#include "LevelScene.h"
#include "Prefabs.h"
namespace Scenes {

namespace Nivel1 {

using namespace LevelKit;

// Where the players start and where the cameras look first.
constexpr float kFloorTop = -1.0f;
constexpr float kPlayer1X = 0.0f;
constexpr float kPlayer2X = 3.0f;
constexpr float kCameraX = 4.0f;
constexpr float kCameraY = 0.75f;
constexpr float kFinishX = 17.0f;
// The pit between the start's floor and the west room, a unit below them: a player walks down
// into it and hops out at either end.
constexpr float kPitTop = kFloorTop - 1.0f;

inline std::vector<Json> Ground() {
    return {Floor("Floor", -6, 21, kFloorTop), Floor("Pit Floor", -17, -6, kPitTop)};
}

inline Json Marker() {
    return Object("Marker", {Transform(9, 2, -1, 0.5f, 0.5f), Sprite("Default.png", {{"ModColor", Rgba(1, 0, 1)}})});
}

// Left of the start, away from the way to the finish: a platform bobbing over the pit (never lower
// than a head's height above its floor), a wheel of three platforms, a windmill above, and a camera trigger at the floor's end that widens the view of a player
// standing there over them, while its camera goes on following it.
inline std::vector<Json> Playground() {
    Swing bob;
    bob.mDistanceY = 1.0f;
    bob.mFrequencyY = 1.0f;
    return {MovingPlatform("Moving Platform", -9, 0.5f, 2, 0.5f, bob),
            WheelObject("Wheel", -13, 1.5f, 3, 2, 0.5f, 1.5f, 0.4f), WindmillObject("Windmill", -5, 2.5f, 3, 0.01f),
            CameraTriggerZone(-5, 0, 2, 3, 24, false)};
}

// Past the gate: a spring on the floor throws a runner up past a ledge that holds from above
// only, which a runner holding right passes under.
inline std::vector<Json> Ledges() {
    return {HazardKit::BouncingPlatform("Spring", 10, kFloorTop), HazardKit::OneWayPlatform("Ledge", 13.5f, 2, 3)};
}

// On the way to the finish line: the gate stays shut until a player crosses its floor button, and
// then lets everybody through for the button's time.
inline std::vector<Json> Gate() {
    return {DoorKit::FloorButton("Gate Button", 5.5f, kFloorTop), DoorKit::Door("Gate", 7.5f, kFloorTop, {"Gate Button"})};
}

// West of the start, off the straight way: a key opens the room; four candies show there one at a
// time, and the door behind them opens for each player who takes two; at the far end each player's
// own door, opened by its own button, and a wall that goes at the first skill.
inline std::vector<Json> KeyRoom() {
    constexpr int32_t kCandies = 999;
    const std::string chest = "Candy Chest";
    std::vector<Json> room = {Floor("West Floor", -37, -17, kFloorTop),
                              DoorKit::Key("Key", -18.5f, kFloorTop + 0.5f), DoorKit::Door("Key Door", -20, kFloorTop, {"Key"})};
    DoorKit::Places places;
    for (int i = 0; i < 4; ++i) {
        const float x = -22.0f - 1.5f * static_cast<float>(i);
        places.push_back({DoorKit::Place(x, kFloorTop + 0.5f), DoorKit::Place(x, kFloorTop + 1.8f)});
        room.push_back(DoorKit::Candy("Candy " + std::to_string(i), x, kFloorTop + 0.5f, kCandies, chest));
    }
    // After its candies, which find it as they start, so that it hears them.
    room.push_back(DoorKit::SharedPickUps(chest, -24, kFloorTop + 4, kCandies, places));
    // Spikes to hop over on the way to the candies' door.
    room.push_back(HazardKit::Spikes("Spikes", -27.6f, kFloorTop, 0.8f));
    room.push_back(DoorKit::Door("Candy Door", -29, kFloorTop, {DoorKit::PickUpKey(chest, kCandies)}, false));
    Append(room, {DoorKit::FloorButton("Button P1", -30.5f, kFloorTop), DoorKit::FloorButton("Button P2", -31.5f, kFloorTop),
                  DoorKit::PersonalDoorObject("Door P1", -33, kFloorTop, "Button P1", 0),
                  DoorKit::PersonalDoorObject("Door P2", -34.5f, kFloorTop, "Button P2", 1),
                  DoorKit::AbilityDoor("Skill Wall", -36, kFloorTop)});
    return room;
}

// A potion prefab lying on the floor at x.
inline Json LyingPotion(Json prefab, float x) {
    prefab["Components"][0]["Postion"] = Vec3(x, kFloorTop + 0.25f, 0);
    return prefab;
}

// On the way right, a double jump before the gate and, past the ledge, a potion that changes its
// type as it lies (by the calendar's seconds, so it stays out of the cameras' first views); left
// of the start a button whose spawner puts out a speed potion above it.
inline std::vector<Json> Potions() {
    Json changing = LyingPotion(Scenes::Prefab::SpeedPotion(), 15.8f);
    changing["Name"] = "Changing Potion";
    for (Json& component : changing["Components"])
        if (component["_type"] == "potionController")
            component = Comp("potionController", {{"Random", true}});
    return {LyingPotion(Scenes::Prefab::DoubleJump(), 4.5f), changing,
            DoorKit::FloorButton("Potion Button", -1.5f, kFloorTop),
            Object("Potion Spawner", {Transform(-1.5f, kFloorTop + 0.5f, 0),
                                      Comp("PotionSpawner", {{"ButtonName", "Potion Button"}, {"PotionType", 0}})})};
}

} // namespace Nivel1

inline Json NIVEL_1() {
    using namespace Nivel1;
    std::vector<Json> course = Ground();
    course.push_back(Marker());
    course.push_back(FinishLineObject(kFinishX, kFloorTop));
    Append(course, Playground());
    Append(course, Gate());
    Append(course, Ledges());
    Append(course, Potions());
    Append(course, KeyRoom());
    LevelStart start;
    start.mFloorTop = kFloorTop;
    start.mPlayer1X = kPlayer1X;
    start.mPlayer2X = kPlayer2X;
    start.mCameraX = kCameraX;
    start.mCameraY = kCameraY;
    start.mCheckpoints = {{8.5f, 8.5f}};
    return LevelScene("NIVEL_1", course, start);
}

} // namespace Scenes
