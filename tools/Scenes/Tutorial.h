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
constexpr float kFinishX = 36.0f;
// The hints hang over the road, inside a player's view when it stands below them, each in a line
// a third of a unit high (about eight units long), eight units apart.
constexpr float kHintY = 2.2f;

inline Json Hint(const char* identifier, float x) {
    return TextBox(identifier, x, kHintY, 7.5f, 0.32f);
}

} // namespace TutorialLevel

inline Json Tutorial() {
    using namespace TutorialLevel;
    std::vector<Json> course = {Floor("Floor", -6, 40, kFloorTop),
                                Hint("TUTORIAL_MOVE", 3),
                                Hint("TUTORIAL_JUMP", 11),
                                HazardKit::Wall("Low Wall", 13, kFloorTop, 0.5f, 0.8f),
                                Hint("TUTORIAL_BUTTON", 19),
                                FloorButton("Gate Button", 20.5f, kFloorTop, 8.0f),
                                Door("Gate", 22, kFloorTop, {"Gate Button"}),
                                Hint("TUTORIAL_SKILL", 27),
                                AbilityDoor("Skill Wall", 29, kFloorTop),
                                Hint("TUTORIAL_FINISH", 34),
                                FinishLineObject(kFinishX, kFloorTop)};
    LevelStart start;
    start.mCheckpoints = {{14, 14}, {23, 23}, {30, 30}};
    return LevelScene("Tutorial", course, start);
}

} // namespace Scenes
