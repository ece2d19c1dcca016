#pragma once
// The win screen: the menu music, both players' characters, which dress and place themselves from
// the choices and the winner file (until then the scene's own mermaid and wolf stand there), and
// the way back to the main menu.
#include "LevelKit.h"
#include "MenuKit.h"

namespace Scenes {

namespace Win {

// A character of the win screen, standing where the winner or the loser stands.
inline Json Character(const char* name, int characterType, float x, float y, float z, float scale) {
    return Object(name, {Transform(x, y, z, scale, scale),
                         OpenComp("SkeletonAnimComp", {{"my_spine", LevelKit::CharacterSkeleton(characterType)},
                                                       {"const_anim", false},
                                                       {"time_scale", 1.0f}}),
                         Comp("SkeletonRenderable", {{"ShaderProgramResource", "TextureMap.shader"},
                                                     {"TextureResource", "Default.png"}}),
                         Comp("playerWinLose")});
}

} // namespace Win

inline Json WinScreen() {
    std::vector<Json> main = {
        MenuMusic(),
        MenuSwitch(),
        Object("Background", {Transform(0, 0, -10, 1280, 720), Sprite("Background_Sky.png")}),
        Panel("Win Panel", 0, 230, 640, 150),
        TextBox("WIN_TITLE", 0, 235, 520, 70),
        Win::Character("player1", 0, -336.1f, -188.625f, 0.2f, 225.658f),
        Win::Character("player2", 8, 461.393f, -361.01f, 0.0f, 186.187f),
        Button(ButtonSpec("Main menu", 12, 0, -280, 260, 60, "WIN_MAINMENU").LabelWidth(190)),
    };
    Append(main, MenuCameras());
    return SceneFile("WinScreen", {Space("Main", 10, main)});
}

} // namespace Scenes
