#pragma once
// The prefabs game code makes objects from ("data/jsons/prefabs.json"): one builder each, each
// listed once in Prefabs().
#include "HazardKit.h"
#include "LevelKit.h"

#include <cstdint>
#include <string>

namespace Scenes {

namespace Prefab {

using namespace HazardKit;

// A turret's shot: it flies straight (no gravity; the turret sets its velocity), its ghost box
// only reports what it touches, and the bullet component decides.
inline Json Bullet() {
    Object bullet("Bullet", {Transform(0, 0, 0),
                             Comp("rigidbody", {{"Gravity", Vec2(0, 0)}, {"Inverse Mass", 1.0f}, {"Drag", 0.0f},
                                                {"Dynamic", true}}),
                             Comp("ZELBoxCollider2D", {{"scale", Vec2(0.125f, 0.125f)},
                                                           {"isBoxCollider", true},
                                                           {"isGhost", true},
                                                           {"resFac", 0.0f}})});
    bullet = With(bullet, Skeleton("bullet.spine", "animation"));
    return bullet.Add(Comp("Bullet"));
}

// The players' collision groups, which a potion must list to be touched by them.
inline Json PotionCollider() {
    return OpenComp("ZELBoxCollider2D", {{"scale", Vec2(0.5f, 0.5f)},
                                         {"isBoxCollider", true},
                                         {"isGhost", true},
                                         {"isStatic", true},
                                         {"resFac", 0.0f},
                                         {"My Colision Group", "Interactable"},
                                         {"Iside My ColGroup", Json::array({Json{{"ColGroup Name", "Player1"}},
                                                                            Json{{"ColGroup Name", "Player2"}}})},
                                         {"Ghost collide with group", Json::array({0, 0})}});
}

// A potion controller that keeps its type: it writes "MyType" in place of the changing period.
inline Json FixedPotion(int32_t type) {
    Json controller = OpenComp("potionController", {{"Random", false}, {"MyType", type}});
    controller.erase("ChangingPeriod");
    return controller;
}

// A potion of a fixed type (0 speed, 1 double jump, 2 slow) that lies still where it is put, half a
// unit wide, showing the type's sprite of the common atlas. The slow one is also what a player
// throws.
inline Json Potion(const std::string& name, int32_t type, const std::string& region) {
    return Object(name, {Transform(0, 0, 0, 0.5f, 0.5f),
                         Comp("rigidbody", {{"Gravity", Vec2(0, -1)}, {"Inverse Mass", 10.0f}, {"Dynamic", false}}),
                         PotionCollider(), AtlasSprite("common_assets.atlas", region), FixedPotion(type)});
}

inline Json SpeedPotion() {
    return Potion("SpeedPotion", 0, "background_asset_powerup_blue");
}

inline Json DoubleJump() {
    return Potion("DoubleJump", 1, "background_asset_powerup_yellow");
}

inline Json SlowPotion() {
    return Potion("SlowPotion", 2, "background_asset_powerup_purple");
}

// The platform a wheel puts out: the wheel gives it its motion, place, scale and look.
inline Json MovPlat() {
    return LevelKit::MovingPlatform("MovPlat", 0, 0, 1, 1);
}

} // namespace Prefab

inline SceneKit::Json Prefabs() {
    return SceneKit::Json{{"Prefabs", SceneKit::Json::array({Prefab::Bullet(), Prefab::MovPlat(),
                                                             Prefab::SpeedPotion(), Prefab::DoubleJump(),
                                                             Prefab::SlowPotion()})}};
}

} // namespace Scenes
