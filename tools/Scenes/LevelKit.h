#pragma once
// What every level is built from: the two players, floors, the sky, the players' cameras.
// A level's own header lays these out and adds what is its own.
//
// Placement: a player object stands where its feet are. Its 1 x 1 collider sits half a unit up
// ("ofset" (0, 0.5)), so the skeleton (feet on its origin) fills it, and a grab's hit box, which
// spans 0.75 to 1.25 above its player's position, reaches the upper part of a player standing
// beside it on the same floor.
#include "../SceneKit.h"

#include <cstdint>
#include <string>
#include <vector>

namespace LevelKit {

using namespace SceneKit;

// The skeleton lists of the nine characters, by character type.
inline const char* CharacterSkeleton(int32_t characterType) {
    static const char* const lists[] = {"mermaid.spine", "hanselgretel.spine", "cpnhook.spine",
                                        "peterpan.spine", "seawitch.spine",    "whiterabbit.spine",
                                        "redhood.spine",  "madhat.spine",      "wolf.spine"};
    return characterType >= 0 && characterType < 9 ? lists[characterType] : lists[0];
}

// The tunables every player of a level shares.
struct PlayerTuning {
    float mMoveForce = 0.5f;
    float mJumpForce = 10.0f;
    // Falls, runs and stops with these: about 6 units a second on foot, 12 falling.
    float mInverseMass = 50.0f;
    float mDrag = 0.0625f;
};

// An entry of a player's emitter: a sound of the game's folder, waiting paused until played.
inline Json GameSound(const std::string& name) {
    return Json{{"Audio", {{"FullPath", ".\\data\\Music_Sounds\\SOUND FX\\Juego\\" + name + ".mp3"}}},
                {"Component name:", "Emiter Component"},
                {"EmitingDist", 100.0f},
                {"Looping", false},
                {"MyGroupId", "SFX"},
                {"Paused", true},
                {"Volume", 1.0f},
                {"VolumePer", 100}};
}

inline Json State(const char* type, const char* name) {
    return Json{{"_type", type}, {"name", name}};
}

// The player's two machines: movement, then riding moving platforms.
inline Json PlayerBrain() {
    Json movement = {{"InitState", "Idle"},
                     {"States",
                      {State("State_Idle", "Idle"), State("State_Move", "Move"), State("State_Jump", "Jump"),
                       State("State_Fall", "Fall"), State("State_Dash", "Dash"), State("State_Stun", "Stun"),
                       State("State_Block", "Block"), State("State_Grab", "Grab")}}};
    Json attachment = {{"InitState", "Detached"},
                       {"States",
                        {State("State_Attached", "Attached"), State("State_Intermediate", "Intermediate"),
                         State("State_Detached", "Detached")}}};
    return Json::array({movement, attachment});
}

// The collision group of player index i: "Player1" or "Player2". It meets the floors and the
// moving platforms (the third member, which a player riding a platform passes through), and hears
// the other player without being held by it: a runner is never stopped, nor a standing player
// shoved over the finish line, by the other.
inline std::string PlayerGroup(int32_t index) {
    return "Player" + std::to_string(index + 1);
}

inline Json PlayerCollider(int32_t index) {
    Json members = Json::array({Json{{"ColGroup Name", PlayerGroup(1 - index)}}, Json{{"ColGroup Name", "Floor"}},
                                Json{{"ColGroup Name", "Platform"}}});
    // A grouped collider writes its group's members, which a fresh one does not have.
    return OpenComp("ZELBoxCollider2D", {{"scale", Vec2(1, 1)},
                                         {"isBoxCollider", true},
                                         {"ofset", Vec2(0, 0.5f)},
                                         {"resFac", 0.0f},
                                         {"My Colision Group", PlayerGroup(index)},
                                         {"Iside My ColGroup", members},
                                         {"Ghost collide with group", Json::array({1, 0, 0})}});
}

// "player1" or "player2", of the given character (until a choice replaces it), standing at (x, y).
inline Object PlayerObject(int32_t index, int32_t characterType, float x, float y,
                           const PlayerTuning& tuning = PlayerTuning()) {
    Object player("player" + std::to_string(index + 1),
                  {Transform(x, y, 0),
                   Comp("rigidbody", {{"Gravity", Vec2(0, -1)},
                                      {"Inverse Mass", tuning.mInverseMass},
                                      {"Drag", tuning.mDrag},
                                      {"Dynamic", true}}),
                   PlayerCollider(index),
                   OpenComp("SkeletonAnimComp",
                            {{"my_spine", CharacterSkeleton(characterType)}, {"const_anim", false}, {"time_scale", 1.0f}}),
                   Comp("SkeletonRenderable", {{"ShaderProgramResource", "TextureMap.shader"},
                                               {"TextureResource", "Default.png"}}),
                   Comp("EmiterComp", {{"All Audios",
                                        Json::array({GameSound("Jump"), GameSound("cuando coges una pocion u objeto"),
                                                     GameSound("Character Grabber (Slap)"),
                                                     GameSound("Character Dash")})}}),
                   Comp("checkpointComp"),
                   Comp("inputController"),
                   Comp("OutOfBounds"),
                   Comp("Player", {{"Player index", index},
                                   {"Move Force", tuning.mMoveForce},
                                   {"Jump Force", tuning.mJumpForce},
                                   {"Character Type", characterType},
                                   {"Brain", PlayerBrain()}})});
    player.Tag("Player");
    return player;
}

// A static floor tagged "Floor" from x0 to x1 (whole units apart) with its top at y, drawn as a
// row of ground tiles.
inline Object Floor(const std::string& name, float x0, float x1, float top) {
    const float width = x1 - x0;
    Object floor(name, {Transform((x0 + x1) / 2, top - 0.5f, 0),
                        OpenComp("ZELBoxCollider2D", {{"scale", Vec2(width, 1)},
                                                      {"isBoxCollider", true},
                                                      {"isStatic", true},
                                                      {"resFac", 0.0f},
                                                      {"My Colision Group", "Floor"},
                                                      {"Iside My ColGroup", nullptr},
                                                      {"Ghost collide with group", "None"}})});
    floor.Tag("Floor");
    for (int i = 0; i < static_cast<int>(width); ++i)
        floor.Child(Object("Ground", {Transform(i + 0.5f - width / 2, 0, 0), Sprite("Tile_Ground.png")}));
    return floor;
}

// The finish line: a pole standing on the floor at (x, top). Its collider is a static ghost in a
// group of its own that meets both players' groups, so a touch is reported to its FinishLine and
// nobody is held back.
inline Object FinishLineObject(float x, float top, float height = 4.0f) {
    const Json members = Json::array({Json{{"ColGroup Name", PlayerGroup(0)}}, Json{{"ColGroup Name", PlayerGroup(1)}}});
    return Object("Finish Line", {Transform(x, top + height / 2, -1, 0.25f, height),
                                  Sprite("Default.png", {{"ModColor", Rgba(1, 1, 1, 0.85f)}}),
                                  OpenComp("ZELBoxCollider2D", {{"scale", Vec2(0.25f, height)},
                                                                {"isBoxCollider", true},
                                                                {"isGhost", true},
                                                                {"isStatic", true},
                                                                {"resFac", 0.0f},
                                                                {"My Colision Group", "FinishLine"},
                                                                {"Iside My ColGroup", members},
                                                                {"Ghost collide with group", Json::array({1, 1})}}),
                                  Comp("FinishLine")});
}

// The sky behind everything, centred on the point.
inline Object Sky(float x, float y, float width, float height) {
    return Object("Sky", {Transform(x, y, -10, width, height), Sprite("Background_Sky.png")});
}

// Where a player's camera looks from its player: the camera eases towards the player's feet plus
// this offset plus the controller's own 2.5 units up. (4, -0.75) keeps a player standing on a
// floor a quarter of the view from its left edge and shows the floor's top below it.
struct CameraFollow {
    float mOffsetX = 4.0f;
    float mOffsetY = -0.75f;
};

// The controller of player index's camera; an editor controller only announces its camera.
inline Json CameraController(int32_t index, bool editor, const CameraFollow& follow = CameraFollow()) {
    if (editor)
        return Comp("cameraController", {{"editor?", true}});
    return Comp("cameraController", {{"Index", index},
                                     {"editor?", false},
                                     {"invSpeed", 10.0f},
                                     {"ofsetMaxX", 3.0f},
                                     {"ofsetMaxY", 1.0f},
                                     {"ofsetX", follow.mOffsetX},
                                     {"ofsetY", follow.mOffsetY}});
}

// The two players' cameras, both named "Camera", player 1's over the top half of the window and
// player 2's over the bottom half, each starting at (x, y) with a view of the given width (the
// height follows the half window's shape) and following its player; then the editor camera,
// over the whole window.
// A level drawn over a background space of its own does not clear, so that the background shows.
inline std::vector<Json> LevelCameras(float x, float y, float viewWidth = 16.0f,
                                      const CameraFollow& follow = CameraFollow(), bool clear = true) {
    const float viewHeight = viewWidth * 360.0f / 1280.0f;
    return {Object("Camera", {Transform(x, y, 20), CameraComp(viewWidth, viewHeight, 0, 0.5f, 1, 1, clear),
                              CameraController(0, false, follow)}),
            Object("Camera", {Transform(x, y, 20), CameraComp(viewWidth, viewHeight, 0, 0, 1, 0.5f, clear),
                              CameraController(1, false, follow)}),
            Object("Editor Camera", {Transform(x, y, 20),
                                     CameraComp(viewWidth, viewWidth * 720.0f / 1280.0f, 0, 0, 1, 1, true, true),
                                     CameraController(0, true)})};
}

// How a moving platform swings about where it stands (see MovablePlatform): amplitudes in units,
// frequencies in radians a second, the phase in seconds; move type 0 on sine paths, 1 round.
struct Swing {
    float mDistanceX = 0.0f;
    float mDistanceY = 0.0f;
    float mFrequencyX = 0.0f;
    float mFrequencyY = 0.0f;
    int32_t mMoveType = 0;
    float mStart = 0.0f;
};

// A moving platform tagged "Floor", sx by sy units about (x, y), of the platforms' collision
// group (which the players' groups list third); its box takes the object's scale when it starts.
inline Object MovingPlatform(const std::string& name, float x, float y, float sx, float sy,
                             const Swing& swing = Swing()) {
    Object platform(name, {Transform(x, y, 0, sx, sy), Sprite("Tile_Ground.png"),
                           Comp("MovablePlatform", {{"disX", swing.mDistanceX},
                                                    {"disY", swing.mDistanceY},
                                                    {"frX", swing.mFrequencyX},
                                                    {"frY", swing.mFrequencyY},
                                                    {"moveType", swing.mMoveType},
                                                    {"start", swing.mStart}}),
                           OpenComp("ZELBoxCollider2D", {{"scale", Vec2(0, 0)},
                                                         {"isBoxCollider", true},
                                                         {"isStatic", true},
                                                         {"resFac", 0.0f},
                                                         {"My Colision Group", "Platform"},
                                                         {"Iside My ColGroup", nullptr},
                                                         {"Ghost collide with group", "None"}})});
    platform.Tag("Floor");
    return platform;
}

// A wheel at (x, y): count platforms of sx by sy units circling it at the radius, speed radians
// a second; they are built from the "MovPlat" prefab when the level starts and look like the
// wheel's own sprite, which is not drawn.
inline Object WheelObject(const std::string& name, float x, float y, int32_t count, float radius, float speed,
                          float sx, float sy) {
    return Object(name, {Transform(x, y, 0), Sprite("Tile_Ground.png"),
                         Comp("Wheel", {{"Platforms number", count},
                                        {"Distance from center", radius},
                                        {"Rotation speed", speed},
                                        {"Scales", {{"X", sx}, {"Y", sy}}}})});
}

// A windmill at (x, y) turning speed radians a frame: a hub with two crossed sails of the given
// length, all turning with it.
inline Object WindmillObject(const std::string& name, float x, float y, float length, float speed) {
    const Json wood = {{"ModColor", Rgba(0.55f, 0.35f, 0.2f)}};
    return Object(name,
                  {Transform(x, y, -1), Sprite("Default.png", wood), Comp("Windmill", {{"Rotation Speed", speed}})},
                  {Object("Sail", {Transform(0, 0, 0, length, 0.3f), Sprite("Default.png", wood)}),
                   Object("Sail", {Transform(0, 0, 0, 0.3f, length), Sprite("Default.png", wood)})});
}

// A camera trigger: a zone w by h about (x, y), passed through, in which a player's camera fades
// to a view viewWidth wide (and its half window's height). A fixed trigger holds the camera at the
// zone's centre, also after the player leaves, until another trigger lets it follow again.
inline Object CameraTriggerZone(float x, float y, float w, float h, float viewWidth, bool fixed,
                                float fadeVelocity = 6.0f) {
    return Object("CameraTrigger",
                  {Transform(x, y, 0, viewWidth, viewWidth * 360.0f / 1280.0f),
                   Comp("ZELBoxCollider2D",
                        {{"scale", Vec2(w, h)}, {"isBoxCollider", true}, {"isStatic", true}, {"isGhost", true}}),
                   Comp("CameraTrigger", {{"mFixed", fixed}, {"FadeVel", fadeVelocity}})});
}

} // namespace LevelKit
