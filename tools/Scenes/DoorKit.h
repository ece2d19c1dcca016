#pragma once
// What levels open and collect, as they place it: floor buttons, keys, doors (global or per player),
// personal doors tied to a button, ability doors, candies and the pick-up challenge that shares
// them. Doors, buttons and candies stand on the floor top given; (x, y) is a key's or a candy's
// centre. Their skeletons are about 100 units to a game unit (see tools/SkeletonProps.h).
#include "LevelKit.h"

#include <string>
#include <vector>

namespace DoorKit {

using namespace LevelKit;

// Doors are taller than a jump rises (2.3 units) from another player's head, so that nobody hops
// over a closed one.
constexpr float kDoorHeight = 4.0f;

// A static box of the given size, a ghost when the object only hears its contacts.
inline Json StaticBox(float width, float height, bool ghost) {
    // In no group: it meets every collider.
    return Comp("ZELBoxCollider2D", {{"scale", Vec2(width, height)},
                                     {"isBoxCollider", true},
                                     {"isStatic", true},
                                     {"isGhost", ghost},
                                     {"resFac", 0.0f}});
}

// A skeleton the game drives itself: it starts "animation" once and sets its time and speed.
inline std::vector<Json> Look(const std::string& list) {
    return {OpenComp("SkeletonAnimComp", {{"my_spine", list}, {"const_anim", false}, {"time_scale", 1.0f}}),
            Comp("SkeletonRenderable", {{"ShaderProgramResource", "TextureMap.shader"}, {"TextureResource", "Default.png"}})};
}

inline Object With(Object object, const std::vector<Json>& more) {
    for (const Json& component : more)
        object.Add(component);
    return object;
}

// A button lying on the floor: a thin ghost box under the players' feet, its press sound ready.
inline Object FloorButton(const std::string& name, float x, float floorTop, float timeOn = 5.0f) {
    Object button(name, {Transform(x, floorTop + 0.2f, 0), StaticBox(1.0f, 0.3f, true)});
    button = With(button, Look("button.spine"));
    button.Add(Comp("EmiterComp", {{"All Audios", Json::array({GameSound("Botones que abren puertas")})}}));
    return button.Add(Comp("ZELButton", {{"Time on", timeOn}}));
}

inline Object Key(const std::string& name, float x, float y) {
    Object key(name, {Transform(x, y, 0), StaticBox(0.6f, 0.4f, true)});
    key = With(key, Look("key.spine"));
    return key.Add(Comp("ZELKey"));
}

// A door standing on the floor, opened by the names given: for everybody (global) or for the
// player each message names.
inline Object Door(const std::string& name, float x, float floorTop, const std::vector<std::string>& keys,
                   bool global = true) {
    Object door(name, {Transform(x, floorTop + kDoorHeight / 2, 0, 1, kDoorHeight / 2), StaticBox(1.0f, kDoorHeight, false)});
    door = With(door, Look("door.spine"));
    return door.Add(Comp("ZELDoor", {{"Global Door", global}, {"Keys Name", keys}}));
}

// The door of player index `player` (0 or 1), opened for good by the button of that name, which
// then serves that player alone; both take the player's colour.
inline Object PersonalDoorObject(const std::string& name, float x, float floorTop, const std::string& button,
                                 int32_t player) {
    Object door(name, {Transform(x, floorTop + kDoorHeight / 2, 0, 1, kDoorHeight / 2), StaticBox(1.0f, kDoorHeight, false)});
    door = With(door, Look("personal_door.spine"));
    return door.Add(Comp("PersonalDoor", {{"MyButtonName", button}, {"Player Idx", player}}));
}

// A wall that goes at the first skill either player uses.
inline Object AbilityDoor(const std::string& name, float x, float floorTop) {
    return Object(name, {Transform(x, floorTop + kDoorHeight / 2, 0, 1, kDoorHeight),
                         Sprite("Default.png", {{"ModColor", Rgba(0.45f, 0.8f, 0.9f)}}), StaticBox(1.0f, kDoorHeight, false),
                         Comp("abilityDoor")});
}

// A pick-up of the challenge whose "My_Idx" is `owner`; a static ghost, as the pick-up makes it.
inline Object Candy(const std::string& name, float x, float y, int32_t owner, const std::string& ownerName) {
    Object candy(name, {Transform(x, y, 0), StaticBox(0.5f, 0.5f, true)});
    candy = With(candy, Look("candy.spine"));
    return candy.Add(Comp("PickUpComp", {{"My OwnerIdx", owner}, {"My OwnerName", ownerName}}));
}

// The places each candy may show at, one list per order of showing.
using Places = std::vector<std::vector<Json>>;

inline Json Place(float x, float y) {
    return Json{{"x:", x}, {"y:", y}, {"z:", 0.0f}};
}

// A challenge on a level object, shared by both players: its candies show one at a time at one of
// their order's places, and each player who takes half of them finishes it. Candies of index 999
// find the first challenge of index 999, so a level holds one such challenge and lists its candies
// before it.
inline Object SharedPickUps(const std::string& name, float x, float y, int32_t index, const Places& places) {
    Json all = Json::array();
    for (size_t order = 0; order < places.size(); ++order) {
        Json entry = {{"Order:", order}, {"Number Posible Vectors", places[order].size()}};
        for (size_t i = 0; i < places[order].size(); ++i)
            entry["Posible_" + std::to_string(i)] = places[order][i];
        all.push_back(entry);
    }
    return Object(name, {Transform(x, y, 0), OpenComp("PickUpCh", {{"Number of PickUps", places.size()},
                                                                   {"Global Challenge", true},
                                                                   {"Logic", true},
                                                                   {"OneAATLogic", true},
                                                                   {"My_Idx", index},
                                                                   {"All PU Info", all}})});
}

// The key a door waits for to open when the pick-up challenge on that object is finished.
inline std::string PickUpKey(const std::string& challengeObject, int32_t index) {
    return challengeObject + "PickUpCh" + std::to_string(index);
}

} // namespace DoorKit
