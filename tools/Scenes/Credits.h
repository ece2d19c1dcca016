#pragma once
// The credits: the menu music, and the credits' lines hanging under one object that rises
// through a view sixteen units wide until the main menu follows.
#include "MenuKit.h"

namespace Scenes {

namespace CreditsScene {

// Where the rising object starts: below the height at which the main menu follows (64), by the
// distance it rises, a unit a second (eight holding S).
constexpr float kStartY = 34.0f;
// The first line shows at once, near the bottom of the view (its half height is 4.5).
constexpr float kFirstLine = -37.0f;
constexpr float kLineGap = 3.5f;

// A line of the credits, hung under the rising object.
inline Json Line(const char* identifier, int index, float width, float height) {
    return TextBox(identifier, 0, kFirstLine - kLineGap * static_cast<float>(index), width, height);
}

} // namespace CreditsScene

inline Json Credits() {
    using namespace CreditsScene;
    Object rising("Credits", {Transform(0, kStartY, 0),
                              Comp("rigidbody", {{"Gravity", Vec2(0, 0)},
                                                 {"Inverse Mass", 1.0f},
                                                 {"Drag", 0.0f},
                                                 {"Dynamic", true}}),
                              Comp("Credits")});
    const char* const lines[] = {"CREDITS_TITLE", "CREDITS_GAME",       "CREDITS_CODE", "CREDITS_CODE_NAMES",
                                 "CREDITS_ART",   "CREDITS_ART_NAMES", "CREDITS_THANKS"};
    for (int i = 0; i < 7; ++i)
        rising.Child(Line(lines[i], i, i == 0 ? 8.0f : 9.0f, i == 0 ? 1.6f : 0.8f));
    std::vector<Json> main = {
        MenuMusic(),
        MenuSwitch(),
        Object("Background", {Transform(0, 0, -10, 16, 9), Sprite("Background_Sky.png")}),
        rising,
    };
    Append(main, MenuCameras(16.0f, 9.0f));
    return SceneFile("Credits", {Space("Main", 10, main)});
}

} // namespace Scenes
