#pragma once
// The prefabs game code makes objects from ("data/jsons/prefabs.json"): one builder each, each
// listed once in Prefabs().
#include "HazardKit.h"
#include "LevelKit.h"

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

// The platform a wheel puts out: the wheel gives it its motion, place, scale and look.
inline Json MovPlat() {
    return LevelKit::MovingPlatform("MovPlat", 0, 0, 1, 1);
}

} // namespace Prefab

inline Json Prefabs() {
    return Json{{"Prefabs", Json::array({Prefab::Bullet(), Prefab::MovPlat()})}};
}

} // namespace Scenes
