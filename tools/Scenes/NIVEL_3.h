#pragma once
// The third level, Hansel and Gretel's story: a road of doors. West of the start each player's
// own button opens its own door for it alone. On the road right a wall goes at the first skill;
// two candies are player 1's own challenge, and the door after them opens for everybody once
// player 1's challenges are all done, whoever took the candies; four candies shared by both show one at a time, and the next
// door opens once a player has taken two; a trail of points pays a runner near them; a sign holds
// a challenge that asks nothing. Every candy lies at the foot of the door it opens.
#include "DoorKit.h"
#include "LevelScene.h"

namespace Scenes {

namespace Nivel3 {

using namespace DoorKit;

constexpr float kFloorTop = -1.0f;
constexpr float kFinishX = 44.0f;
// Player 1's own candies and their challenge's index.
constexpr int32_t kOwnCandies = 1;
// The shared candies and their challenge's index: candies of 999 find their challenge themselves.
constexpr int32_t kSharedCandies = 999;

// West of the start, off the road: both players' buttons, then both their doors, one behind the
// other, so that each player gets only as far as its own door lets it.
inline std::vector<Json> PersonalDoors() {
    return {FloorButton("Button P1", -3, kFloorTop), FloorButton("Button P2", -4.5f, kFloorTop),
            PersonalDoorObject("Door P1", -7, kFloorTop, "Button P1", 0),
            PersonalDoorObject("Door P2", -9, kFloorTop, "Button P2", 1)};
}

// Player 1's candies lie at the foot of the door that waits for all of player 1's challenges.
inline std::vector<Json> OwnCandies() {
    return {Candy("Own Candy 0", 19.8f, kFloorTop + 0.5f, kOwnCandies, "player1"),
            Candy("Own Candy 1", 20.3f, kFloorTop + 0.5f, kOwnCandies, "player1"),
            Door("Challenge Door", 21, kFloorTop, {"player1All Challenges"})};
}

// Four candies shown one at a time at the foot of their door: the first at one of two places, the
// others where they lie. Then the challenge (after its candies, which find it as they start) and
// its door.
inline std::vector<Json> SharedCandies() {
    const std::string chest = "Candy Chest";
    std::vector<Json> objects;
    Places places;
    for (int i = 0; i < 4; ++i) {
        const float x = i % 2 == 0 ? 31.7f : 32.2f;
        places.push_back({Place(x, kFloorTop + 0.5f)});
        if (i == 0)
            places.back().push_back(Place(32.2f, kFloorTop + 0.5f));
        objects.push_back(Candy("Shared Candy " + std::to_string(i), x, kFloorTop + 0.5f, kSharedCandies, chest));
    }
    objects.push_back(SharedPickUps(chest, 30, kFloorTop + 4, kSharedCandies, places));
    objects.push_back(Door("Candy Door", 33, kFloorTop, {PickUpKey(chest, kSharedCandies)}));
    return objects;
}

// A trail of points along the road after the skill wall, paying a player near them every frame.
inline Json PointTrail() {
    Json paths = Json::array();
    for (int i = 0; i < 3; ++i)
        paths.push_back({{"X:", 13.0f + 1.5f * static_cast<float>(i)}, {"Y:", kFloorTop + 0.5f}, {"Radius:", 0.75f}});
    Object trail("Point Trail", {Transform(14.5f, kFloorTop + 0.5f, 0),
                                 Comp("PointPathCh", {{"NumOfPaths", 3}, {"Paths", paths}})});
    for (int i = 0; i < 3; ++i)
        trail.Child(Object("Point", {Transform(-1.5f + 1.5f * static_cast<float>(i), 0, -1, 0.3f, 0.3f),
                                     Sprite("Default.png", {{"ModColor", Rgba(1, 0.85f, 0.2f)}})}));
    return trail;
}

// A sign by the road whose challenge asks nothing and never finishes.
inline Json Sign() {
    return Object("Sign", {Transform(38, kFloorTop + 1.5f, -1, 0.3f, 3),
                           Sprite("Default.png", {{"ModColor", Rgba(0.55f, 0.35f, 0.2f)}}), Comp("B_Challenge")});
}

} // namespace Nivel3

inline Json NIVEL_3() {
    using namespace Nivel3;
    std::vector<Json> course = {Floor("Floor", -12, 50, kFloorTop)};
    Append(course, PersonalDoors());
    course.push_back(AbilityDoor("Skill Wall", 10, kFloorTop));
    Append(course, OwnCandies());
    Append(course, SharedCandies());
    course.push_back(PointTrail());
    course.push_back(Sign());
    course.push_back(FinishLineObject(kFinishX, kFloorTop));
    LevelStart start;
    start.mCharacter1 = 1;
    start.mCharacter2 = 6;
    start.mCheckpoints = {{11, 11}, {22, 22}, {34, 34}};
    start.mPlayer1Extras = {Comp("ChallengesComp"), Comp("PickUpCh", {{"Number of PickUps", 2},
                                                                      {"Global Challenge", false},
                                                                      {"Logic", false},
                                                                      {"OneAATLogic", false},
                                                                      {"My_Idx", kOwnCandies}})};
    return LevelScene("NIVEL_3", course, start);
}

} // namespace Scenes
