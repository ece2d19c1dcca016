#pragma once
// The scenes of the frame-picture test that the game does not ship: a space of many atlas sprites
// seen through the shipped cameras, and a split-screen level of the test's own that reaches every
// table and pass of the frame (tile map with its background objects, particles, see-through
// sprites, a glowing sprite, texts, three spaces composed over each other).
#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <vector>

namespace ZEL::PixelScenes {

using json = nlohmann::json;

inline json Vec2(double x, double y) {
    return {{"x", x}, {"y", y}};
}

inline json Transform(double x, double y, double z, double width = 1.0, double height = 1.0, double rotation = 0.0) {
    return {{"_type", "TransformComp"},
            {"Postion", {{"x", x}, {"y", y}, {"z", z}}},
            {"Rotation", rotation},
            {"Scale", Vec2(width, height)}};
}

inline json Object(const std::string& name, json components) {
    return {{"Name", name}, {"Tag", ""}, {"Uid", 4294967295u}, {"Enabled", true},
            {"Components", std::move(components)}, {"Children", nullptr}};
}

inline json Camera(bool clear, bool editor, double x0, double y0, double x1, double y1, json view) {
    return {{"_type", "Camera"},
            {"Clear?", clear},
            {"Editor Camera", editor},
            {"Viewport", {{"x", x0}, {"y", y0}, {"z", x1}, {"w", y1}}},
            {"Viewrect", std::move(view)}};
}

// The three cameras of the shipped menu scenes: the whole window at one unit a pixel, the
// second with an empty viewport, the editor camera last.
inline json ShippedCameras(json children, bool clear) {
    children.push_back(Object("Camera", {Transform(0, 0, 20), Camera(clear, false, 0, 0, 1, 1, Vec2(1280, 720))}));
    children.push_back(Object("Camera 2", {Transform(0, 0, 20), Camera(false, false, 0, 0, 0, 0, Vec2(1280, 720))}));
    children.push_back(Object("Editor Camera", {Transform(0, 0, 20), Camera(clear, true, 0, 0, 1, 1, Vec2(1280, 720))}));
    return children;
}

inline json Space(const std::string& name, int drawOrder, json children) {
    json space = Object(name, nullptr);
    space["DrawOrder"] = drawOrder;
    space["Children"] = std::move(children);
    return space;
}

inline json Scene(const std::string& name, json spaces) {
    return {{"name", name}, {"spaces", std::move(spaces)}};
}

struct Picture {
    std::string atlas;
    std::string region;
    std::string texture;
};

inline json Sprite(const Picture& picture, bool seeThrough = false, bool background = false,
                   json color = {{"r", 1.0}, {"g", 1.0}, {"b", 1.0}, {"a", 1.0}}) {
    return {{"_type", "Renderable"},
            {"ModelResource", "Quad.model"},
            {"ShaderProgramResource", "TextureMap.shader"},
            {"AtlasResource", {{"Atlas", picture.atlas}, {"Region", picture.region}}},
            {"TextureResource", picture.texture},
            {"Repeat Texture", seeThrough},
            {"mTilemapBackground", background},
            {"ModColor", std::move(color)}};
}

inline json Text(const std::string& identifier, double x, double y) {
    return {{"_type", "TextRenderable"},
            {"AtlasResource", {{"Atlas", ""}, {"Region", ""}}},
            {"Font", "HennyPenny-Regular"},
            {"Identifier", identifier},
            {"ModColor", {{"r", 1.0}, {"g", 0.96}, {"b", 0.86}, {"a", 1.0}}},
            {"ModelResource", ""},
            {"OutLineColor", {{"r", 1.0}, {"g", 1.0}, {"b", 1.0}, {"a", 1.0}}},
            {"Repeat Texture", false},
            {"ShaderProgramResource", "text.shader"},
            {"TextureResource", "HennyPenny-Regular.png"},
            {"autoCenter", true},
            {"large text", false},
            {"mTilemapBackground", false},
            {"ofsetPosX", x},
            {"ofsetPosY", y},
            {"ofsetScaX", 130.0},
            {"ofsetScaY", 30.0}};
}

// The regions of the common atlas, in the atlas's name order, as the sprite scene cycles them.
constexpr const char* kAtlas = "common_assets.atlas";

// Count sprites spread over the window at eleven depths, each a region of the atlas in turn.
inline json SpriteScene(int count, const std::vector<std::string>& regions) {
    json children = json::array();
    for (int i = 0; i < count; ++i) {
        const double x = (i * 37) % 1240 - 620;
        const double y = (i * 53) % 680 - 340;
        const double z = i % 11 - 5;
        const std::string& region = regions[static_cast<size_t>(i) % regions.size()];
        children.push_back(Object("Sprite", {Transform(x, y, z, 48, 48), Sprite({kAtlas, region, ""})}));
    }
    return Scene("PixelSprites", json::array({Space("Main", 10, ShippedCameras(children, true))}));
}

inline json Range(double startMin, double startMax, double endMin, double endMax) {
    return {{"start_val", {{"min_val", startMin}, {"max_val", startMax}}},
            {"end_val", {{"min_val", endMin}, {"max_val", endMax}}}};
}

inline json Range2(double startMin, double startMax, double endMin, double endMax) {
    return {{"start_val", {{"min_val", Vec2(startMin, startMin)}, {"max_val", Vec2(startMax, startMax)}}},
            {"end_val", {{"min_val", Vec2(endMin, endMin)}, {"max_val", Vec2(endMax, endMax)}}}};
}

inline json Emitter(int particles) {
    return {{"_type", "ParticleEmitter"},
            {"mParticleCount", particles},
            {"mMaxActiveCount", -1},
            {"mEmitRate", -1},
            {"mLifeTimeRange", {{"start", 1.0}, {"end", 3.0}}},
            {"color", {{"r", 1.0}, {"g", 0.8}, {"b", 0.6}, {"a", 1.0}}},
            {"mbUsePhysics", true},
            {"mbAnimateProperties", true},
            {"mbAnimatePhxProperties", true},
            {"mbLockedRotation", true},
            {"mVelRange", Range2(-4.0, 4.0, -1.0, 1.0)},
            {"mScaleRange", Range2(0.2, 0.6, 1.0, 1.5)},
            {"mAngVelRange", Range(0.0, 0.0, 0.0, 0.0)},
            {"mDragRange", Range(1.0, 1.0, 0.5, 0.5)},
            {"mAngDragRange", Range(0.0, 0.0, 0.0, 0.0)},
            {"mRotRange", Range(0.0, 0.0, 0.0, 0.0)},
            {"mParticleTexture", ""}};
}

// Ground, platforms in bands, background cells behind them and open air above.
inline json TileMap(int rows, int cols, const std::vector<std::string>& regions) {
    constexpr int32_t kEmpty = -1;
    constexpr int32_t kBackground = -21846;
    json grid = json::array();
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            int32_t cell = kEmpty;
            const bool platform = (r == 8 || r == 14) && (c + r) % 11 < 5;
            if (r < 4 || platform)
                cell = (r + c) % 4;
            else if (r < 22)
                cell = kBackground;
            grid.push_back({{"id", static_cast<uint32_t>(cell)}});
        }
    json palette = {{"mIDs", 1}, {"mSize", 4}};
    for (int id = 0; id < 4; ++id)
        palette[std::to_string(id)] = {
            {"AtlasResource", {{"Region", regions[static_cast<size_t>(id) % regions.size()]}, {"Atlas", kAtlas}}}};
    return {{"_type", "TileMap"},
            {"mRows", rows},
            {"mCols", cols},
            {"Cell size", Vec2(2.0, 2.0)},
            {"offset", Vec2(0.0, 0.0)},
            {"Background Color", {{"r", 0.8}, {"g", 0.9}, {"b", 1.0}}},
            {"mGrid", grid},
            {"Tile Palete", palette}};
}

// The name of the sprite that the test makes glow once the level is loaded.
constexpr const char* kGlowingSprite = "Glowing";

// Two player cameras side by side over a tile map, with particles, sprites of every table, a
// sky space below and a HUD space of texts and pictures above. The left camera clears its half
// to black; the right one does not, so the sky shows through where the level leaves it bare.
inline json SplitLevel(const std::vector<std::string>& regions) {
    auto region = [&regions](size_t i) { return Picture{kAtlas, regions[i % regions.size()], ""}; };
    json main = json::array();
    main.push_back(Object("Camera", {Transform(30, 22, 20), Camera(true, false, 0, 0, 0.5, 1, Vec2(40, 45))}));
    main.push_back(Object("Camera 2", {Transform(70, 26, 20, 1, 1, 0.1), Camera(false, false, 0.5, 0, 1, 1, Vec2(40, 45))}));
    main.push_back(Object("Editor Camera", {Transform(0, 0, 20), Camera(true, true, 0, 0, 1, 1, Vec2(160, 90))}));
    main.push_back(Object("Tiles", {Transform(0, 0, 0), TileMap(30, 60, regions)}));
    for (int i = 0; i < 3; ++i)
        main.push_back(Object("Behind", {Transform(20.0 + 25.0 * i, 24, -3.0 + i, 8, 6), Sprite(region(static_cast<size_t>(i) + 4), false, true)}));
    for (int i = 0; i < 40; ++i)
        main.push_back(Object("Thing", {Transform(12.0 + 1.7 * i, 10.0 + (i * 7) % 23, (i % 5) - 2.0, 2.5, 2.5, 0.05 * i),
                                        Sprite(region(static_cast<size_t>(i)))}));
    for (int i = 0; i < 6; ++i)
        main.push_back(Object("Glass", {Transform(25.0 + 9.0 * i, 18.0 + (i % 3) * 3.0, 3.0, 5, 4),
                                        Sprite(region(static_cast<size_t>(i) + 9), true, false,
                                               {{"r", 0.7}, {"g", 0.9}, {"b", 1.0}, {"a", 0.6}})}));
    main.push_back(Object(kGlowingSprite, {Transform(34, 20, 4, 4, 4), Sprite(region(2))}));
    main.push_back(Object("Sparks", {Transform(32, 16, 1), Emitter(300)}));
    main.push_back(Object("Sparks", {Transform(72, 20, 1), Emitter(300)}));

    json hud = json::array();
    hud.push_back(Object("Score", {Transform(-500, 300, 1), Text("MAINMENU_PLAY", -55, -10)}));
    hud.push_back(Object("Label", {Transform(400, 300, 1), Text("MAINMENU_SETTINGS", -75, -10)}));
    hud.push_back(Object("Badge", {Transform(-560, 300, 0, 64, 64), Sprite(region(1))}));
    hud.push_back(Object("Badge", {Transform(560, -300, 0, 96, 48), Sprite({"", "", "Menu_Panel.png"})}));

    json sky = json::array({Object("Sky", {Transform(0, 0, -5, 1280, 720), Sprite({"", "", "Background_Sky.png"})})});

    return Scene("PixelSplitLevel", json::array({Space("Sky", 30, ShippedCameras(sky, true)), Space("Main", 10, main),
                                                  Space("HUD", 5, ShippedCameras(hud, false))}));
}

} // namespace ZEL::PixelScenes
