#pragma once
// What the menu scenes share: labelled buttons, the menu music, the cameras of a space drawn over
// others, and the pause menu and settings spaces that the main menu and every level carry.
//
// A button's id is its place in the order the scene's buttons register: spaces in file order,
// within a space its objects in order. Builders take the scene's ButtonIds, number their own
// buttons from its next id on, and leave it after their last, so neighbours can name ids.
#include "../SceneKit.h"

#include <string>
#include <utility>
#include <vector>

namespace Scenes {

using namespace SceneKit;

struct ButtonIds {
    int mNext = 0;
};

// The draw orders of the spaces drawn over a scene (lower draws later, on top).
constexpr int kPauseMenuOrder = 5;
constexpr int kSettingsMenuOrder = 4;
constexpr int kSettingsPageOrder = 3;

// Labels on the blue buttons.
inline const Json kButtonText = Rgba(1.0f, 0.96f, 0.86f);

// A text that fills a box of the given size centred on its parent, shown by its key.
inline Json FittedText(const std::string& identifier, float parentWidth, float parentHeight, float width, float height,
                       float dy = 0.0f, const Json& colour = Rgba(0.25f, 0.125f, 0.0625f)) {
    return Text(identifier, {{"ModColor", colour},
                             {"autoCenter", true},
                             {"large text", false},
                             {"ofsetPosX", -width / 2.0f},
                             {"ofsetPosY", dy - height / 3.0f},
                             {"ofsetScaX", parentWidth - width},
                             {"ofsetScaY", parentHeight - height}});
}

// A text child filling a box of the given size centred on its parent, shown by its key.
inline Json Label(const std::string& identifier, float parentWidth, float parentHeight, float width, float height,
                  float dy = 0.0f, const Json& colour = Rgba(0.25f, 0.125f, 0.0625f)) {
    return Object(identifier,
                  {Transform(0, 0, 1), FittedText(identifier, parentWidth, parentHeight, width, height, dy, colour)});
}

// A text on its own object, centred on (x, y) in a box of the given size.
inline Json TextBox(const std::string& identifier, float x, float y, float width, float height,
                    const Json& colour = Rgba(0.25f, 0.125f, 0.0625f)) {
    return Object(identifier + " box", {Transform(x, y, 0, width, height)},
                  {Label(identifier, width, height, width, height, 0.0f, colour)});
}

// A text that a display component writes (it has no key), fitted to a box centred on (x, y).
inline Json DisplayBox(const std::string& name, float x, float y, float width, float height, Json display) {
    return Object(name + " box", {Transform(x, y, 0, width, height)},
                  {Object(name, {Transform(0, 0, 1), FittedText("", width, height, width, height), std::move(display)})});
}

struct ButtonSpec {
    ButtonSpec(std::string name, int action, float x, float y, float width, float height, std::string label = "")
        : mName(std::move(name)), mAction(action), mX(x), mY(y), mWidth(width), mHeight(height),
          mLabel(std::move(label)) {}
    // The neighbours' ids; -1 for none.
    ButtonSpec& Nav(int up, int down, int left, int right) {
        mUp = up;
        mDown = down;
        mLeft = left;
        mRight = right;
        return *this;
    }
    ButtonSpec& LabelWidth(float width) {
        mLabelWidth = width;
        return *this;
    }
    ButtonSpec& LabelColour(Json colour) {
        mLabelColour = std::move(colour);
        return *this;
    }
    // The button class with its own keys ("space", "map", "difficulty", "Character_type").
    ButtonSpec& Class(const char* type, Json keys = Json::object()) {
        mClass = type;
        mKeys = std::move(keys);
        return *this;
    }
    ButtonSpec& Look(Json sprite) {
        mSprite = std::move(sprite);
        return *this;
    }
    ButtonSpec& With(Json component) {
        mMore.push_back(std::move(component));
        return *this;
    }

    std::string mName;
    int mAction;
    float mX, mY, mWidth, mHeight;
    // The label's key; none when empty.
    std::string mLabel;
    float mLabelWidth = 0;
    // The label's colour; the blue buttons' when null.
    Json mLabelColour = nullptr;
    int mUp = -1, mDown = -1, mLeft = -1, mRight = -1;
    const char* mClass = "GenericButtonComp";
    Json mKeys = Json::object();
    // The sprite; the unselected look of the plain buttons when null.
    Json mSprite = nullptr;
    std::vector<Json> mMore;
};

inline Json Button(const ButtonSpec& spec) {
    Json keys = {{"type", spec.mAction}, {"up", spec.mUp}, {"down", spec.mDown}, {"left", spec.mLeft},
                 {"right", spec.mRight}};
    for (auto it = spec.mKeys.begin(); it != spec.mKeys.end(); ++it)
        keys[it.key()] = it.value();
    Object button(spec.mName, {Transform(spec.mX, spec.mY, 1, spec.mWidth, spec.mHeight),
                               spec.mSprite.is_null() ? AtlasSprite("common_assets.atlas", "Fase1") : spec.mSprite});
    for (const Json& more : spec.mMore)
        button.Add(more);
    button.Add(Comp(spec.mClass, keys));
    if (!spec.mLabel.empty()) {
        const float width = spec.mLabelWidth > 0 ? spec.mLabelWidth : spec.mWidth - 60.0f;
        button.Child(Label(spec.mLabel, spec.mWidth, spec.mHeight, width, spec.mHeight * 0.5f, 0.0f,
                           spec.mLabelColour.is_null() ? kButtonText : spec.mLabelColour));
    }
    return button;
}

// A music object: one looping sound in the "Music" group, at full volume.
inline Json MusicObject(const std::string& name, const std::string& file) {
    Json audio = {{"Audio", {{"FullPath", ".\\data\\Music_Sounds\\Music\\" + file}}},
                  {"Component name:", "Emiter Component"},
                  {"EmitingDist", 100.0f},
                  {"Looping", true},
                  {"MyGroupId", "Music"},
                  {"Paused", false},
                  {"Volume", 1.0f},
                  {"VolumePer", 100}};
    return Object(name, {Transform(0, 0, 0), Comp("EmiterComp", {{"All Audios", Json::array({audio})}})});
}

// The menu music, looping in its group: the first emitter of every menu scene, so the audio system
// keeps its place from one menu screen to the next.
inline Json MenuMusic() {
    return MusicObject("Menu Music", "Menu Music.mp3");
}

// Switches the menus on when the scene starts.
inline Json MenuSwitch() {
    return Object("Scene Manager", {Comp("SceneManager")});
}

// The three cameras of a space drawn over others: none clears, so what lies below shows through.
inline std::vector<Json> OverlayCameras(float width = 1280.0f, float height = 720.0f) {
    return {Object("Camera", {Transform(0, 0, 20), CameraComp(width, height, 0, 0, 1, 1, false)}),
            Object("Camera 2", {Transform(0, 0, 20), CameraComp(width, height, 0, 0, 0, 0, false)}),
            Object("Editor Camera", {Transform(0, 0, 20), CameraComp(width, height, 0, 0, 1, 1, false, true)})};
}

inline Json Panel(const std::string& name, float x, float y, float width, float height) {
    return Object(name, {Transform(x, y, -1, width, height), Sprite("Menu_Panel.png")});
}

// A hidden space drawn over the scene, its objects then its cameras.
inline Json OverlaySpace(const std::string& name, int drawOrder, std::vector<Json> objects) {
    Append(objects, OverlayCameras());
    return Space(name, drawOrder, objects, false);
}

// A volume group's percentage (type 0 "General", 1 "Music", 2 "SFX") centred near (x, y). Its
// display draws it as it stands, not fitted to a box, so a short number stays small.
inline Json VolumeValue(const std::string& name, int type, float x, float y) {
    return Object(name, {Transform(x - 22, y - 9, 1, 0.6f, 0.6f),
                         Text("", {{"ModColor", Rgba(0.25f, 0.125f, 0.0625f)}, {"autoCenter", false}, {"large text", false}}),
                         Comp("VolumeText", {{"Type", type}})});
}

// The object the resolution display finds in "Graphics settings": its first child shows while VSync
// is on, its second while it is off.
inline Json VSyncMarks(float x, float y) {
    return Object("VSyncActive text", {Transform(x, y, 0, 90, 30)},
                  {Label("GRAPHICS_VSYNC_ON", 90, 30, 90, 30), Label("GRAPHICS_VSYNC_OFF", 90, 30, 90, 30)});
}

// The two players' control hints, keyboard wording first; the display switches each key's
// ending between "KEY" and "GAM" as the first gamepad comes and goes.
inline Json ControlHints(float x, float y) {
    return Object("Control hints", {Transform(x, y, 0, 240, 150), Comp("ControlsDisplay")},
                  {Label("CONTROLS_P1_KEY", 240, 150, 240, 30, 55.0f), Label("CONTROLS_P2_KEY", 240, 150, 240, 30, -55.0f)});
}

// "Settings menu" on the left, with a button for each of the four pages and one that closes the
// settings; the pages on the right: volumes, graphics, controls, language.
inline std::vector<Json> SettingsSpaces(ButtonIds& ids) {
    const int base = ids.mNext;
    // Ids: the menu's five buttons, then each page's buttons in order.
    const int audio = base, graphics = base + 1, controls = base + 2, language = base + 3, back = base + 4;
    const int generalLess = base + 5, generalMore = base + 6, musicLess = base + 7, musicMore = base + 8,
              sfxLess = base + 9, sfxMore = base + 10, mute = base + 11;
    const int resolutionLess = base + 12, resolutionMore = base + 13, fullScreen = base + 14, vsync = base + 15,
              graphicsBack = base + 16;
    const int previousLanguage = base + 17, nextLanguage = base + 18;
    ids.mNext = base + 19;

    const float menuX = -440.0f, pageX = 440.0f;
    auto menuButton = [&](const char* name, int action, float y, const char* label, int up, int down, int right) {
        return Button(ButtonSpec(name, action, menuX, y, 230, 56, label).Nav(up, down, -1, right));
    };
    Json menu = OverlaySpace("Settings menu", kSettingsMenuOrder,
                             {Panel("Settings Panel", menuX, -30, 300, 480), TextBox("SETTINGS_TITLE", menuX, 160, 220, 50),
                              menuButton("Audio", 5, 90, "SETTINGS_AUDIO", -1, graphics, generalLess),
                              menuButton("Graphics", 6, 25, "SETTINGS_GRAPHICS", audio, controls, resolutionLess),
                              menuButton("Controls", 31, -40, "SETTINGS_CONTROLS", graphics, language, -1),
                              menuButton("Language", 22, -105, "SETTINGS_LANGUAGE", controls, back, nextLanguage),
                              menuButton("Back", 3, -190, "SETTINGS_BACK", language, -1, -1)});

    auto small = [&](const char* name, int action, float x, float y, const char* label, int up, int down, int left,
                     int right) {
        return Button(ButtonSpec(name, action, x, y, 64, 48, label).LabelWidth(24).Nav(up, down, left, right));
    };
    Json audioPage = OverlaySpace(
        "Audio settings", kSettingsPageOrder,
        {Panel("Audio Panel", pageX, -30, 300, 480), TextBox("SETTINGS_AUDIO", pageX, 160, 200, 50),
         TextBox("AUDIO_GENERAL", pageX, 100, 160, 34),
         small("General down", 18, pageX - 70, 55, "SETTINGS_PREVIOUS", -1, musicLess, audio, generalMore),
         small("General up", 17, pageX + 70, 55, "SETTINGS_NEXT", -1, musicMore, generalLess, -1),
         VolumeValue("General volume", 0, pageX, 55),
         TextBox("AUDIO_MUSIC", pageX, 10, 160, 34),
         small("Music down", 24, pageX - 70, -35, "SETTINGS_PREVIOUS", generalLess, sfxLess, audio, musicMore),
         small("Music up", 23, pageX + 70, -35, "SETTINGS_NEXT", generalMore, sfxMore, musicLess, -1),
         VolumeValue("Music volume", 1, pageX, -35),
         TextBox("AUDIO_SFX", pageX, -80, 160, 34),
         small("Sfx down", 26, pageX - 70, -125, "SETTINGS_PREVIOUS", musicLess, mute, audio, sfxMore),
         small("Sfx up", 25, pageX + 70, -125, "SETTINGS_NEXT", musicMore, mute, sfxLess, -1),
         VolumeValue("Sfx volume", 2, pageX, -125),
         Button(ButtonSpec("Mute", 19, pageX, -200, 200, 48, "AUDIO_MUTE").Nav(sfxLess, -1, audio, -1))});

    Json graphicsPage = OverlaySpace(
        "Graphics settings", kSettingsPageOrder,
        {Panel("Graphics Panel", pageX, -30, 300, 480), TextBox("SETTINGS_GRAPHICS", pageX, 160, 200, 50),
         TextBox("GRAPHICS_RESOLUTION", pageX, 110, 180, 36),
         small("Resolution down", 28, pageX - 105, 60, "SETTINGS_PREVIOUS", -1, fullScreen, graphics, resolutionMore),
         small("Resolution up", 27, pageX + 105, 60, "SETTINGS_NEXT", -1, fullScreen, resolutionLess, -1),
         DisplayBox("Resolution", pageX, 60, 130, 30, Comp("ResolutionDisplay")),
         Button(ButtonSpec("Full screen", 29, pageX, -20, 220, 52, "GRAPHICS_FULLSCREEN").Nav(resolutionLess, vsync, graphics, -1)),
         Button(ButtonSpec("VSync", 30, pageX, -95, 220, 52, "GRAPHICS_VSYNC").Nav(fullScreen, graphicsBack, graphics, -1)),
         VSyncMarks(pageX, -155),
         // Its selection shows on its text, as the object's name asks.
         Button(ButtonSpec("BackButton", 3, pageX, -200, 160, 40, "SETTINGS_BACK")
                    .LabelWidth(100)
                    .Nav(vsync, -1, graphics, -1)
                    .Class("OutlineButtonComp"))});

    Json controlsPage = OverlaySpace("Controls settings", kSettingsPageOrder,
                                     {Panel("Controls Panel", pageX, -30, 300, 480),
                                      TextBox("SETTINGS_CONTROLS", pageX, 160, 200, 50),
                                      TextBox("CONTROLS_PLAYER1", pageX, 90, 220, 36),
                                      TextBox("CONTROLS_PLAYER2", pageX, -20, 220, 36),
                                      ControlHints(pageX, -10)});

    Json languagePage = OverlaySpace(
        "Language settings", kSettingsPageOrder,
        {Panel("Language Panel", pageX, -30, 300, 480), TextBox("SETTINGS_LANGUAGE", pageX, 160, 200, 50),
         DisplayBox("Language name", pageX, 60, 200, 44, Comp("LanguageDisplay")),
         small("Previous language", 21, pageX - 70, -30, "SETTINGS_PREVIOUS", -1, -1, language, nextLanguage),
         small("Next language", 20, pageX + 70, -30, "SETTINGS_NEXT", -1, -1, previousLanguage, -1)});

    return {menu, audioPage, graphicsPage, controlsPage, languagePage};
}

// The hidden pause menu of a level: resume first, then settings, restart, the main menu and
// closing the game.
inline Json PauseMenuSpace(ButtonIds& ids) {
    const int base = ids.mNext;
    ids.mNext = base + 5;
    auto entry = [&](const char* name, int action, int index, const char* label) {
        return Button(ButtonSpec(name, action, 0, 100.0f - 70.0f * static_cast<float>(index), 240, 56, label)
                          .Nav(index > 0 ? base + index - 1 : -1, index < 4 ? base + index + 1 : -1, -1, -1));
    };
    return OverlaySpace("PauseMenu", kPauseMenuOrder,
                        {Panel("Pause Panel", 0, -30, 340, 480), TextBox("PAUSE_TITLE", 0, 158, 200, 48),
                         entry("Resume", 1, 0, "PAUSE_RESUME"), entry("Settings", 2, 1, "PAUSE_SETTINGS"),
                         entry("Restart", 14, 2, "PAUSE_RESTART"), entry("Main menu", 12, 3, "PAUSE_MAINMENU"),
                         entry("Close game", 4, 4, "PAUSE_CLOSE")});
}

} // namespace Scenes
