/*
 * Builds the main menu's scene as JSON through MenuKit's helpers. One id counter runs through the
 * whole scene: the five menu buttons take the first numbers, and the settings spaces get the same
 * counter afterwards. The buttons refer to each other by these numbers to form a single up and
 * down chain.
 */
#pragma once
// The main menu: the title over its buttons (play, the tutorial, settings, close the game), the
// credits in the corner, with the settings spaces over it.
#include "MenuKit.h"

namespace Scenes {

inline Json MainMenu() {
    ButtonIds ids;
    // The numbers are fixed before any button is built because a button names neighbours that come
    // after it, as Play does with the tutorial. No button is handed its own number, so keep the
    // list below in this same order.
    const int play = ids.mNext, tutorial = play + 1, settings = play + 2, close = play + 3, credits = play + 4;
    ids.mNext = credits + 1;
    // Rows share x 0 and a height of 54; their y values lie 60 apart, which leaves a gap of 6.
    auto entry = [&](const char* name, int action, float y, const char* label, float labelWidth, int up, int down) {
        return Button(ButtonSpec(name, action, 0, y, 240, 54, label).LabelWidth(labelWidth).Nav(up, down, -1, -1));
    };
    std::vector<Json> main = {
        MenuMusic(),
        MenuSwitch(),
        Object("Background", {Transform(0, 0, -10, 1280, 720), Sprite("Background_Sky.png")}),
        Object("Menu Panel", {Transform(0, -10, 0, 512, 360), Sprite("Menu_Panel.png")},
               {Object("Title", {Transform(0, 0, 0),
                                 Text("MAINMENU_TITLE", {{"ModColor", Rgba(0.25f, 0.125f, 0.0625f)},
                                                         {"autoCenter", true},
                                                         {"large text", true},
                                                         {"ofsetPosX", -200.0f},
                                                         {"ofsetPosY", 100.0f},
                                                         {"ofsetScaX", 112.0f},
                                                         {"ofsetScaY", 298.0f}})})}),
        entry("Play", 7, 45, "MAINMENU_PLAY", 110, -1, tutorial),
        entry("Tutorial", 13, -15, "MAINMENU_TUTORIAL", 150, play, settings),
        entry("Settings", 2, -75, "MAINMENU_SETTINGS", 150, tutorial, close),
        entry("Close game", 4, -135, "MAINMENU_CLOSE", 180, settings, credits),
        Button(ButtonSpec("Credits", 32, 500, -300, 200, 52, "MAINMENU_CREDITS").LabelWidth(120).Nav(close, -1, -1, -1)),
    };
    Append(main, MenuCameras());
    std::vector<Json> spaces = {Space("Main", 10, main)};
    // Needs the counter already moved past credits, so that numbers used here do not repeat the
    // menu's.
    Append(spaces, SettingsSpaces(ids));
    return SceneFile("MainMenu", spaces);
}

} // namespace Scenes
