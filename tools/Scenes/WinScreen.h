#pragma once
// The win screen's frame: the menu music, its cameras and the way back to the main menu.
#include "MenuKit.h"

namespace Scenes {

inline Json WinScreen() {
    std::vector<Json> main = {
        MenuMusic(),
        MenuSwitch(),
        Object("Background", {Transform(0, 0, -10, 1280, 720), Sprite("Background_Sky.png")}),
        Panel("Win Panel", 0, 230, 640, 150),
        TextBox("WIN_TITLE", 0, 235, 520, 70),
        Button(ButtonSpec("Main menu", 12, 0, -280, 260, 60, "WIN_MAINMENU").LabelWidth(190)),
    };
    Append(main, MenuCameras());
    return SceneFile("WinScreen", {Space("Main", 10, main)});
}

} // namespace Scenes
