/*
 * Builds the whole scene as one JSON value: a flat list of objects gathers the backdrop, the
 * controller, nine book buttons made in a loop and the continue button, then the cameras, and is
 * wrapped in a single space. The buttons refer to each other by number, so the grid's layout and
 * the numbering must change together.
 */
#pragma once
// The character-select screen: the nine characters' books in a grid, each pick previewed on the
// right, and the button that goes on to the map screen once both players have chosen.
#include "MenuKit.h"

namespace Scenes {

inline Json CharacterSelect() {
    // The books in the order of the character numbers.
    static const char* const kBooks[9] = {"mermaid",     "hanselgretel", "captainhook", "peterpan", "seawitch",
                                          "whiterabbit", "caperucita",   "madhatter",   "wolf"};
    // Overlay replaces an array whole, so this entry gets no defaults and a misspelt key in it
    // goes unreported; it must carry each key it needs.
    const Json pick = {{"Audio", {{"FullPath", ".\\data\\Music_Sounds\\SOUND FX\\Juego\\Jump.mp3"}}},
                       {"Component name:", "Emiter Component"},
                       {"EmitingDist", 100.0f},
                       {"Looping", false},
                       {"MyGroupId", "SFX"},
                       {"Paused", true},
                       {"Volume", 1.0f},
                       {"VolumePer", 100}};
    ButtonIds ids;
    // Book t has number first + t, and the continue button takes the number after the ninth book.
    const int first = ids.mNext, maps = first + 9;
    ids.mNext = maps + 1;

    std::vector<Json> characters = {
        MenuMusic(),
        MenuSwitch(),
        Object("Background", {Transform(0, 0, -10, 1280, 720), Sprite("Background_Sky.png")}),
        TextBox("CHARACTERS_TITLE", 0, 300, 640, 64),
        Object("SelectionController", {Transform(0, 0, 0), Comp("CharacterSelectorComp")}),
        Panel("Books Panel", -380, -20, 460, 600),
        TextBox("CHARACTERS_HINT", -380, 235, 380, 34),
    };
    for (int t = 0; t < 9; ++t) {
        const int row = t / 3, column = t % 3;
        ButtonSpec spec("Character " + std::to_string(t), 8, -510.0f + 130.0f * column, 145.0f - 135.0f * row, 96, 120);
        // Neighbours go up, down, left, right, with -1 at an edge. Book 4 (row 1, column 1, at
        // -380, 10) gets first + 1, first + 7, first + 3 and first + 5; the bottom row leads down
        // to the continue button.
        spec.Nav(row > 0 ? first + t - 3 : -1, row < 2 ? first + t + 3 : maps, column > 0 ? first + t - 1 : -1,
                 column < 2 ? first + t + 1 : -1)
            .Class("CharacterButtonComp", {{"Character_type", t}})
            .Look(AtlasSprite("common_assets.atlas", std::string("background_asset_hud_books_") + kBooks[t] + "_red"))
            .With(Comp("EmiterComp", {{"All Audios", Json::array({pick})}}));
        characters.push_back(Button(spec));
    }
    // Up leads to book 7, the middle of the bottom row, which shares this button's x of -380.
    characters.push_back(Button(ButtonSpec("Change to map screen", 9, -380, -265, 260, 60, "CHARACTERS_CONTINUE")
                                    .LabelWidth(170)
                                    .Nav(first + 7, -1, -1, -1)));
    Append(characters, MenuCameras());
    return SceneFile("CharacterSelect", {Space("Characters", 10, characters)});
}

} // namespace Scenes
