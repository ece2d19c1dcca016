#pragma once
// The tutorial: a short road, each step under its hint. Run, hop over a low wall, cross a floor
// button to open its gate, use a skill to take a wall down, and touch the finish line.
#include "DoorKit.h"
#include "HazardKit.h"
#include "LevelScene.h"

namespace Scenes {

namespace TutorialLevel {

using namespace DoorKit;

constexpr float kFloorTop = -1.0f;
constexpr float kFinishX = 27.0f;
// The hints hang over the road, inside both players' views when they stand below them.
constexpr float kHintY = 3.0f;

inline Json Hint(const char* identifier, float x) {
    return TextBox(identifier, x, kHintY, 6.0f, 0.7f);
}

} // namespace TutorialLevel

inline Json Tutorial() {
    using namespace TutorialLevel;
    std::vector<Json> course = {Sky(12, 2, 48, 18), Floor("Floor", -6, 32, kFloorTop),
                                Hint("TUTORIAL_MOVE", 3),
                                Hint("TUTORIAL_JUMP", 8.5f),
                                HazardKit::Wall("Low Wall", 10, kFloorTop, 0.5f, 0.8f),
                                Hint("TUTORIAL_BUTTON", 14.5f),
                                FloorButton("Gate Button", 15, kFloorTop, 8.0f),
                                Door("Gate", 16.5f, kFloorTop, {"Gate Button"}),
                                Hint("TUTORIAL_SKILL", 20),
                                AbilityDoor("Skill Wall", 21.5f, kFloorTop),
                                Hint("TUTORIAL_FINISH", 25.5f),
                                FinishLineObject(kFinishX, kFloorTop)};
    return LevelScene("Tutorial", course);
}

} // namespace Scenes
