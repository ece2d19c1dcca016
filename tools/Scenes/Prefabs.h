#pragma once
// The prefabs game code makes objects from ("data/jsons/prefabs.json"): one builder each, and the
// file that lists them all.
#include "HazardKit.h"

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

} // namespace Prefab

inline Json Prefabs() {
    return Json{{"Prefabs", Json::array({Prefab::Bullet()})}};
}

} // namespace Scenes
