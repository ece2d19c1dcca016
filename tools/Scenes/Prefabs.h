#pragma once
// The prefab file, "prefabs.json": the objects game code builds at run time, one builder each,
// written as {"Prefabs": [...]}, every entry in the form GameObject::WriteJson gives it.
#include "../SceneKit.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Scenes {

namespace Prefab {

using namespace SceneKit;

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

} // namespace Prefab

inline SceneKit::Json Prefabs() {
    using namespace Prefab;
    std::vector<SceneKit::Json> prefabs = {SpeedPotion(), DoubleJump(), SlowPotion()};
    return SceneKit::Json{{"Prefabs", prefabs}};
}

} // namespace Scenes
