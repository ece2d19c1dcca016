#pragma once
// The main menu.
#include "../SceneKit.h"

namespace Scenes {

using namespace SceneKit;

inline Json MainMenu() {
    std::vector<Json> main = {
        Object("Background", {Transform(0, 0, -10, 1280, 720), Sprite("Background_Sky.png")}),
        Object("Menu Panel", {Transform(0, 0, 0, 512, 320), Sprite("Menu_Panel.png")},
               {Object("Title", {Transform(0, 0, 0),
                                 Text("MAINMENU_TITLE", {{"ModColor", Rgba(0.25f, 0.125f, 0.0625f)},
                                                         {"autoCenter", true},
                                                         {"large text", true},
                                                         {"ofsetPosX", -200.0f},
                                                         {"ofsetPosY", 60.0f},
                                                         {"ofsetScaX", 112.0f},
                                                         {"ofsetScaY", 258.0f}})})}),
    };
    Append(main, MenuCameras());
    return SceneFile("MainMenu", {Space("Main", 10, main)});
}

} // namespace Scenes
