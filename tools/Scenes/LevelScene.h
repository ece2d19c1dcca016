#pragma once
// What every level scene holds besides its own course, built once here so that each level gets
// the same: the level music, the two players with their checkpoints, their cameras, the
// count-down, the sky behind the level scrolling at half its speed, each player's HUD, the pause
// menu with its confirmation of leaving, and the settings spaces. A level's header gives its course and where the players
// start; no menu button lies in "Main", so nothing is selectable while the level runs.
#include "LevelKit.h"
#include "MenuKit.h"

#include <string>
#include <utility>
#include <vector>

namespace Scenes {

// Where a level starts: the players' feet and where the cameras look first.
struct LevelStart {
    float mFloorTop = -1.0f;
    float mPlayer1X = 0.0f;
    float mPlayer2X = 3.0f;
    // The characters the file gives, until the players' choices replace them.
    int32_t mCharacter1 = 3;
    int32_t mCharacter2 = 8;
    float mCameraX = 4.0f;
    float mCameraY = 0.75f;
    float mViewWidth = 16.0f;
    // Components the level adds to player 1's object (its challenges).
    std::vector<Json> mPlayer1Extras;
    // Checkpoints past the start (whose own, at x 0, puts each player back where it started): a
    // player passing x counts it and comes back at (mSpawnX, the floor top) after a hazard.
    struct Checkpoint {
        float mX;
        float mSpawnX;
    };
    std::vector<Checkpoint> mCheckpoints;
};

// The count-down, on a text fitted to its box right of both players inside both cameras' first
// view; after both players, so that it holds them.
inline Json CountDownObject(const LevelStart& start) {
    constexpr float kSize = 1.2f;
    return Object("Count box", {Transform(start.mPlayer1X + 6.5f, start.mFloorTop + 2.6f, 1, kSize, kSize)},
                  {Object("Count", {Transform(0, 0, 1), FittedText("", kSize, kSize, kSize, kSize), Comp("countDown")})});
}

// The level's player of that index, standing at its start, with the level's checkpoints.
inline Json LevelPlayer(int32_t index, const LevelStart& start) {
    const float x = index == 0 ? start.mPlayer1X : start.mPlayer2X;
    LevelKit::Object player = LevelKit::PlayerObject(index, index == 0 ? start.mCharacter1 : start.mCharacter2, x,
                                                     start.mFloorTop);
    Json checkpoints = Json::array({Json{{"key", 0.0f}, {"position_x", x}, {"position_y", start.mFloorTop}}});
    for (const LevelStart::Checkpoint& checkpoint : start.mCheckpoints)
        checkpoints.push_back(
            {{"key", checkpoint.mX}, {"position_x", checkpoint.mSpawnX}, {"position_y", start.mFloorTop}});
    for (Json& component : player.mComponents)
        if (component["_type"] == "checkpointComp")
            component = Comp("checkpointComp", {{"position_map", checkpoints}});
    if (index == 0)
        for (const Json& extra : start.mPlayer1Extras)
            player.Add(extra);
    return player;
}

// The space behind the level: the sky, seen by cameras that copy the players' cameras and the
// editor's at half their speed; the first announces itself to its space.
inline Json BackgroundSpace(const LevelStart& start) {
    const float viewHeight = start.mViewWidth * 360.0f / 1280.0f;
    auto layer = [&](int32_t index) {
        return Comp("parallaxComponent", {{"speed", 0.5f}, {"editor?", false}, {"Index", index}});
    };
    const float x = start.mCameraX, y = start.mCameraY;
    return Space("Background", 20,
                 {LevelKit::Sky(x * 0.5f, y + 1.0f, 90, 18),
                  Object("Camera", {Transform(x, y, 20), CameraComp(start.mViewWidth, viewHeight, 0, 0.5f, 1, 1, true),
                                    layer(0), Comp("CameraSender")}),
                  Object("Camera", {Transform(x, y, 20), CameraComp(start.mViewWidth, viewHeight, 0, 0, 1, 0.5f, true),
                                    layer(1)}),
                  Object("Editor Camera", {Transform(x, y, 20),
                                           CameraComp(start.mViewWidth, start.mViewWidth * 720.0f / 1280.0f, 0, 0, 1, 1,
                                                      true, true),
                                           Comp("parallaxComponent", {{"speed", 0.5f}, {"editor?", true}})})});
}

// The level music, looping in its group: the first emitter of every level.
inline Json LevelMusic() {
    return MusicObject("Level Music", "Level Music.mp3");
}

// The hidden space that asks before a level is left: back to the main menu, close the game, or
// back to the pause menu, whose button shows its selection on its text.
inline Json DestructiveActionSpace(ButtonIds& ids) {
    const int base = ids.mNext;
    ids.mNext = base + 3;
    auto entry = [&](const char* name, int action, int index, const char* label) {
        return Button(ButtonSpec(name, action, 0, 30.0f - 70.0f * static_cast<float>(index), 240, 56, label)
                          .Nav(index > 0 ? base + index - 1 : -1, base + index + 1, -1, -1));
    };
    return OverlaySpace("Destructive action", kPauseMenuOrder - 1,
                        {Panel("Leave Panel", 0, -30, 340, 340), TextBox("LEAVE_TITLE", 0, 90, 260, 44),
                         entry("Main menu", 12, 0, "PAUSE_MAINMENU"), entry("Close game", 4, 1, "PAUSE_CLOSE"),
                         Button(ButtonSpec("Stay", 35, 0, -110, 240, 56, "LEAVE_STAY")
                                    .Nav(base + 1, -1, -1, -1)
                                    .Class("TextButtonComp"))});
}

// The hidden pause menu of a level: resume first, then settings, restart, and leaving, which asks
// first in "Destructive action".
inline Json LevelPauseMenuSpace(ButtonIds& ids) {
    const int base = ids.mNext;
    ids.mNext = base + 4;
    auto spec = [&](const char* name, int action, int index, const char* label) {
        return ButtonSpec(name, action, 0, 100.0f - 70.0f * static_cast<float>(index), 240, 56, label)
            .Nav(index > 0 ? base + index - 1 : -1, index < 3 ? base + index + 1 : -1, -1, -1);
    };
    return OverlaySpace("PauseMenu", kPauseMenuOrder,
                        {Panel("Pause Panel", 0, -30, 340, 480), TextBox("PAUSE_TITLE", 0, 158, 200, 48),
                         Button(spec("Resume", 1, 0, "PAUSE_RESUME")), Button(spec("Settings", 2, 1, "PAUSE_SETTINGS")),
                         Button(spec("Restart", 14, 2, "PAUSE_RESTART")),
                         Button(spec("Leave", 34, 3, "PAUSE_LEAVE").Class("TextSpaceButtonComp", {{"space", "Destructive action"}}))});
}

// The HUD space's view: over the whole window at 80 pixels a unit (as the players' cameras see
// their halves), centred on the origin.
constexpr float kHudWidth = 16.0f;
constexpr float kHudHeight = 9.0f;
// Each HUD stands at the top left of its player's half; its gauge right of its book.
constexpr float kHudX = -6.5f;
constexpr float kHud1Y = 3.6f;
constexpr float kHud2Y = -0.9f;
constexpr float kGaugeX = 1.6f;

// Player index's HUD: the character's book (its Renderable), the held potion's indicator, which
// the HUD makes, and the ability gauge, its first child.
inline Json HudObject(int32_t index, float y) {
    Json gauge = Object(
        "Gauge",
        {Transform(kGaugeX, 0, 0.2f),
         OpenComp("SkeletonAnimComp", {{"my_spine", "hud_gauge.spine"}, {"const_anim", false}, {"time_scale", 1.0f}}),
         Comp("SkeletonRenderable",
              {{"ShaderProgramResource", "TextureMap.shader"}, {"TextureResource", "Default.png"}})});
    return Object(index == 0 ? "HUD1" : "HUD2",
                  {Transform(kHudX, y, 0), Sprite("Default.png"), Comp("HUDController", {{"index", index}})}, {gauge});
}

// The HUD space's cameras: the first over the whole window without clearing, so the level shows
// beneath; the second with no viewport; the editor camera last.
inline std::vector<Json> HudCameras() {
    return {Object("Camera", {Transform(0, 0, 20), CameraComp(kHudWidth, kHudHeight, 0, 0, 1, 1, false)}),
            Object("Camera 2", {Transform(0, 0, 20), CameraComp(kHudWidth, kHudHeight, 0, 0, 0, 0, false)}),
            Object("Editor Camera", {Transform(0, 0, 20), CameraComp(kHudWidth, kHudHeight, 0, 0, 1, 1, true, true)})};
}

// Both players' HUDs, drawn over the level (a lower draw order).
inline Json HudSpace() {
    std::vector<Json> hud = {HudObject(0, kHud1Y), HudObject(1, kHud2Y)};
    Append(hud, HudCameras());
    return Space("HUD", 5, hud);
}

// The whole level scene: "Main" with the music, the course, the players, the count-down and the
// cameras, then the HUD, the background, the pause menu, its confirmation and the settings.
inline Json LevelScene(const std::string& name, const std::vector<Json>& course, const LevelStart& start = LevelStart()) {
    using namespace LevelKit;
    std::vector<Json> main = {LevelMusic()};
    Append(main, course);
    main.push_back(LevelPlayer(0, start));
    main.push_back(LevelPlayer(1, start));
    main.push_back(CountDownObject(start));
    Append(main, LevelCameras(start.mCameraX, start.mCameraY, start.mViewWidth, CameraFollow(), false));
    ButtonIds ids;
    std::vector<Json> spaces = {Space("Main", 10, main), HudSpace(), BackgroundSpace(start)};
    spaces.push_back(LevelPauseMenuSpace(ids));
    spaces.push_back(DestructiveActionSpace(ids));
    Append(spaces, SettingsSpaces(ids));
    return SceneFile(name, spaces);
}

} // namespace Scenes
