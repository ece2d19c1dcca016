#pragma once
// The prefabs game code builds objects from ("data/jsons/prefabs.json"). One builder per prefab,
// each listed once in Prefabs().
#include "LevelKit.h"

namespace Scenes {

namespace Prefab {

// The platform a wheel puts out: the wheel gives it its motion, place, scale and look.
inline Json MovPlat() {
    return LevelKit::MovingPlatform("MovPlat", 0, 0, 1, 1);
}

} // namespace Prefab

inline Json Prefabs() {
    return Json{{"Prefabs", Json::array({Prefab::MovPlat()})}};
}

} // namespace Scenes
