/*
 * Builds the map-select scene: a "Main" space with the books and two plain buttons, then one
 * overlay space for each group. A group's name ties three things together: the book that opens it,
 * the overlay space and the entries of the level table. Button ids are fixed for "Main" and
 * counted on from there, group by group, so the order of the calls decides the numbers.
 */
#pragma once
// The map-select screen: a book for each story opens that story's group of levels, which offers a
// button for each of its levels, the selected level's difficulty and a button that closes the
// group again.
#include "MenuKit.h"

namespace Scenes {

// One row of the level table. mGroup has to match the name of a group's space exactly, or the
// level is offered nowhere; mLabel serves as both the button's object name and its text key.
struct LevelEntry {
    const char* mGroup;
    const char* mFile;
    const char* mLabel;
    int mDifficulty;
};

// The levels that exist, by the group that offers them.
inline const std::vector<LevelEntry>& Levels() {
    // Static, so the table is built once and the pointers that the groups take to its entries stay
    // valid.
    static const std::vector<LevelEntry> levels = {
        {"mermaid_levels", "./data/jsons/NIVEL_1.json", "MAPS_LEVEL1", 1},
        {"peter_levels", "./data/jsons/NIVEL_2.json", "MAPS_LEVEL2", 2},
        {"hansel_levels", "./data/jsons/NIVEL_3.json", "MAPS_LEVEL3", 1},
    };
    return levels;
}

// The difficulty of the selected level: icon 0 for difficulty 0, up to all three for 2.
inline Json DifficultyIcons(float x, float y) {
    Object display("Difficulty", {Transform(x, y, 0), Comp("DifficultyDisplayComp")});
    // The icons sit at -40, 0 and 40 about the display and are numbered 0 to 2 in their names.
    for (int i = 0; i < 3; ++i)
        display.Child(Object("Difficulty " + std::to_string(i),
                             {Transform(-40.0f + 40.0f * static_cast<float>(i), 0, 1, 28, 28),
                              Sprite("Default.png", {{"ModColor", Rgba(0.9f, 0.45f, 0.1f)}})}));
    return display;
}

inline Json MapSelect() {
    ButtonIds ids;
    // Ids 0, 2 and 4 open the groups; 3 is what closing a group selects when it was no group's.
    const int mermaid = 0, back = 1, peter = 2, mainMenu = 3, hansel = 4;
    // Starts the groups' numbers right after the five fixed ones. A new button in "Main" needs its
    // own id above and a higher start here.
    ids.mNext = 5;
    // A book has no neighbour above. Going down leads to one of the two plain buttons, whose way
    // up is fixed: down from Peter reaches back, and up from there lands on Mermaid.
    auto book = [&](const char* name, const char* group, const char* picture, float x, const char* label, int left,
                    int right, int down) {
        ButtonSpec spec(name, 15, x, 60, 150, 190);
        spec.Nav(-1, down, left, right)
            .Class("OutlineButtonComp", {{"space", group}})
            .Look(AtlasSprite("common_assets.atlas", std::string("background_asset_hud_books_") + picture + "_blue"));
        Json button = Button(spec);
        // The spec carries no label, so the caption is added as the button's child here; the
        // assignment sets the whole child list.
        button["Children"] = Json::array({Label(label, 150, 190, 300, 36, -130.0f)});
        return button;
    };
    // The buttons stand in the order of their ids, not from left to right: Mermaid 0, Characters
    // 1, Peter 2, Main menu 3, Hansel 4.
    std::vector<Json> main = {
        MenuMusic(),
        MenuSwitch(),
        Object("Map Selector", {Comp("MapSelector")}),
        Object("Background", {Transform(0, 0, -10, 1280, 720), Sprite("Background_Sky.png")}),
        TextBox("MAPS_TITLE", 0, 290, 560, 64),
        book("Mermaid", "mermaid_levels", "mermaid", -360, "MAPS_MERMAID", -1, peter, back),
        // An animated cream plate, three times as wide as its box (the part the pointer hovers).
        Button(ButtonSpec("Characters", 7, -200, -260, 80, 60, "MAPS_BACK")
                   .LabelWidth(170)
                   .LabelColour(Rgba(0.25f, 0.125f, 0.0625f))
                   .Nav(mermaid, -1, -1, mainMenu)
                   .Class("AnimatedButtonComp")
                   .Look(OpenComp("SkeletonAnimComp",
                                  {{"my_spine", "menu_button.spine"}, {"const_anim", false}, {"time_scale", 1.0f}}))
                   .With(Comp("SkeletonRenderable",
                              {{"ShaderProgramResource", "TextureMap.shader"}, {"TextureResource", "Default.png"}}))),
        book("Peter", "peter_levels", "peterpan", 0, "MAPS_PETER", mermaid, hansel, back),
        Button(ButtonSpec("Main menu", 12, 200, -260, 240, 60, "MAPS_MAINMENU").LabelWidth(190).Nav(hansel, -1, back, -1)),
        book("Hansel", "hansel_levels", "hanselgretel", 360, "MAPS_HANSEL", peter, -1, mainMenu),
    };
    Append(main, MenuCameras());
    std::vector<Json> spaces = {Space("Main", 10, main)};

    // Appends one group's overlay to spaces and moves the id counter on, so it can only run once
    // spaces exists and the fixed ids are set.
    auto group = [&](const char* name, const char* title) {
        std::vector<Json> objects = {Panel("Group Panel", 0, 0, 520, 420), TextBox(title, 0, 150, 360, 50)};
        std::vector<const LevelEntry*> levels;
        for (const LevelEntry& level : Levels())
            if (std::string(level.mGroup) == name)
                levels.push_back(&level);
        // Levels take consecutive ids and the close button the next one. With one level in each
        // group, Mermaid gets 5 and 6, Peter 7 and 8, Hansel 9 and 10. An empty group uses a
        // single id, for its close button.
        const int firstLevel = ids.mNext, close = firstLevel + static_cast<int>(levels.size());
        ids.mNext = close + 1;
        if (levels.empty())
            objects.push_back(TextBox("MAPS_SOON", 0, 40, 260, 44));
        for (size_t i = 0; i < levels.size(); ++i) {
            const int id = firstLevel + static_cast<int>(i);
            // Rows go down by 75: the first at 70, the second at -5. The last level's id + 1 is
            // the close button's id, so going down needs no special case there.
            objects.push_back(Button(ButtonSpec(levels[i]->mLabel, 10, 0,
                                                70.0f - 75.0f * static_cast<float>(i), 240, 60, levels[i]->mLabel)
                                         .LabelWidth(130)
                                         .Nav(id > firstLevel ? id - 1 : -1, id + 1, -1, -1)
                                         .Class("MapButtonComp",
                                                {{"map", levels[i]->mFile}, {"difficulty", levels[i]->mDifficulty}})));
        }
        // The difficulty display belongs to a selected level, so a group without levels leaves it
        // out.
        if (!levels.empty()) {
            objects.push_back(TextBox("MAPS_DIFFICULTY", 0, -30, 180, 30));
            objects.push_back(DifficultyIcons(0, -75));
        }
        // Going up reaches the last level, close - 1; in an empty group that id would belong to
        // another space's button, hence -1.
        objects.push_back(Button(ButtonSpec("Close", 16, 0, -140, 200, 56, "MAPS_CLOSE")
                                     .LabelWidth(110)
                                     .Nav(levels.empty() ? -1 : close - 1, -1, -1, -1)));
        spaces.push_back(OverlaySpace(name, kPauseMenuOrder, objects));
    };
    group("mermaid_levels", "MAPS_MERMAID");
    group("peter_levels", "MAPS_PETER");
    group("hansel_levels", "MAPS_HANSEL");
    return SceneFile("MapSelect", spaces);
}

} // namespace Scenes
