#pragma once
// The level hazards as levels place them: turrets, spikes, bouncing, breakable and one-way
// platforms, pressing machines, water currents, spawners and pop-out triggers. Each stands on the
// point given as its level's header says: (x, y) is its centre unless a builder says otherwise.
// Their skeletons are about 100 units to a game unit (see tools/SkeletonProps.h).
#include "LevelKit.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace HazardKit {

using namespace LevelKit;

// A static box of the given size, a ghost when the object answers contacts itself.
inline Json StaticBox(float width, float height, bool ghost = false, float offsetX = 0.0f, float offsetY = 0.0f) {
    return Comp("ZELBoxCollider2D", {{"scale", Vec2(width, height)},
                                         {"isBoxCollider", true},
                                         {"isStatic", true},
                                         {"isGhost", ghost},
                                         {"ofset", Vec2(offsetX, offsetY)},
                                         {"resFac", 0.0f}});
}

// A skeleton that the game drives itself (it plays its first animation once when loaded), or
// that loops the named animation.
inline std::vector<Json> Skeleton(const std::string& list, const std::string& looping = "") {
    Json anim = {{"my_spine", list}, {"const_anim", !looping.empty()}, {"time_scale", 1.0f}};
    if (!looping.empty())
        anim["my_anim"] = looping;
    return {OpenComp("SkeletonAnimComp", anim), Comp("SkeletonRenderable", {{"ShaderProgramResource", "TextureMap.shader"},
                                                                            {"TextureResource", "Default.png"}})};
}

inline Json Brain(const char* init, std::initializer_list<std::pair<const char*, const char*>> states) {
    Json list = Json::array();
    for (const auto& [type, name] : states)
        list.push_back(State(type, name));
    return Json::array({Json{{"InitState", init}, {"States", list}}});
}

inline Object With(Object object, const std::vector<Json>& more) {
    for (const Json& component : more)
        object.Add(component);
    return object;
}

// Fires along the angle (radians, before its own rotation) every cool down; bullets fly at about
// force x 0.016 units a second.
inline Object Turret(const std::string& name, float x, float y, float angle, float force, float coolDown) {
    Object turret(name, {Transform(x, y, 0), StaticBox(0.8f, 0.44f)});
    turret = With(turret, Skeleton("turret.spine"));
    return turret.Add(Comp("Turret", {{"Shoot force", force},
                                      {"Shoot angle", angle},
                                      {"Cool down", coolDown},
                                      {"Brain", Brain("Idle", {{"State_Turret_Idle", "Idle"},
                                                               {"State_Turret_Shoot", "Shoot"}})}}));
}

// A row of spikes standing on the floor top y, width units wide.
inline Object Spikes(const std::string& name, float x, float floorTop, float width) {
    return Object(name, {Transform(x, floorTop + 0.15f, 0, width, 0.3f),
                         Sprite("Default.png", {{"ModColor", Rgba(0.55f, 0.57f, 0.62f)}}), StaticBox(width, 0.3f),
                         Comp("Spikes")});
}

// A spring pad lying on the floor top y.
inline Object BouncingPlatform(const std::string& name, float x, float floorTop, float elasticity = 2.0f) {
    Object pad(name, {Transform(x, floorTop + 0.18f, 0), StaticBox(1.0f, 0.36f)});
    pad = With(pad, Skeleton("bouncing_platform.spine"));
    return pad.Add(Comp("BouncingPlat", {{"Elasticity", elasticity},
                                         {"Brain", Brain("Idle", {{"State_BouPlat_Idle", "Idle"},
                                                                  {"State_BouPlat_Blouncing", "Bouncing"}})}}));
}

inline Object BreakablePlatform(const std::string& name, float x, float y, float totalLife, float coolDown) {
    Object platform(name, {Transform(x, y, 0), StaticBox(1.0f, 0.3f)});
    platform = With(platform, Skeleton("breakable_platform.spine"));
    return platform.Add(Comp("BreakablePlatform", {{"Total Life", totalLife},
                                                   {"Respawn Cooldown", coolDown},
                                                   {"Brain", Brain("Idle", {{"State_IdleBPlatform", "Idle"},
                                                                            {"State_Breaking", "Breaking"},
                                                                            {"State_Broken", "Broken"}})}}));
}

// Holds from above only: its ghost box answers nothing but what the one-way rule resolves.
inline Object OneWayPlatform(const std::string& name, float x, float y, float width) {
    return Object(name, {Transform(x, y, 0, width, 0.3f), Sprite("Tile_Ground.png"), StaticBox(width, 0.3f, true),
                         Comp("topColPlat"), Comp("floorComp")});
}

// The press hangs with its plate's lower edge at bottom; it falls onto whatever floor lies below.
inline Object PressingMachine(const std::string& name, float x, float bottom, float upWait, float downWait,
                              float anticipation) {
    Object press(name, {Transform(x, bottom + 1.1f, 0),
                        Comp("rigidbody", {{"Gravity", Vec2(0, -1)}, {"Inverse Mass", 50.0f}, {"Drag", 0.0625f},
                                           {"Dynamic", true}}),
                        Comp("ZELBoxCollider2D", {{"scale", Vec2(0.96f, 2.1f)},
                                                      {"isBoxCollider", true},
                                                      {"ofset", Vec2(0, -0.05f)},
                                                      {"resFac", 0.0f}})});
    press = With(press, Skeleton("pressing_machine.spine"));
    return press.Add(Comp("PressingMachine", {{"Wait time", {{"Up", upWait}, {"Down", downWait}}},
                                              {"Return velocity", 0.05f},
                                              {"Anticipation", anticipation},
                                              {"Vibration", 0.08f},
                                              {"Brain", Brain("Idle", {{"State_Press_Idle", "Idle"},
                                                                       {"State_Press_Anticipation", "Anticipation"},
                                                                       {"State_Press_Falling", "Falling"},
                                                                       {"State_Press_OnTheGound", "On the ground"},
                                                                       {"State_Press_GoingUp", "Going up"}})}}));
}

// A water current standing on the floor top y, pushing up; unless constant it sinks and rises
// every few seconds.
inline Object WaterCurrent(const std::string& name, float x, float floorTop, float width, float height,
                           float pushForce, bool constant) {
    // The skeleton's column is 100 by 400 with its base at its origin's -200.
    Object current(name, {Transform(x, floorTop + height / 2, 0, width, height / 4), StaticBox(width, height, true)});
    current = With(current, Skeleton("watercurrent.spine"));
    return current.Add(OpenComp("ForceField", {{"PushForce", pushForce},
                                               {"Constant_Force", constant},
                                               {"WithMaxMin", false},
                                               {"Direction", 0},
                                               {"FadingOffset", height / 2},
                                               {"UpTime", 2.0f},
                                               {"DownTime", 1.0f}}));
}

// Drops a 150 x 150 box every second at its place: put it where nothing else is.
inline Object Spawner(const std::string& name, float x, float y) {
    return Object(name, {Transform(x, y, 0), Comp("Spawner")});
}

// A ghost zone whose children stay hidden until anything touches it.
inline Object PopOutTrigger(const std::string& name, float x, float y, float width, float height,
                            std::vector<Json> hidden) {
    return Object(name, {Transform(x, y, 0), StaticBox(width, height, true), Comp("popOutTrigger")},
                  std::move(hidden));
}

// A static wall tagged "Floor" whose lower edge is at bottom.
inline Object Wall(const std::string& name, float x, float bottom, float width, float height) {
    Object wall(name, {Transform(x, bottom + height / 2, 0, width, height), Sprite("Tile_Ground.png"),
                       StaticBox(width, height)});
    wall.Tag("Floor");
    return wall;
}

} // namespace HazardKit
