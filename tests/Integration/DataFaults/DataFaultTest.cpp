// Damaged data files under the whole program. Each case damages one file of a fresh copy of the
// shipped data tree (emptied, cut short, garbage, nested too deep, replaced by a folder, a FIFO
// or a link to an endless device, grown past its limit, or given wrong types and huge or
// negative numbers), then runs the program in this process: its own start-up, the scenes of the
// route with a few frames each, whatever else reads the file, and the end of the frame loop.
// Every case must leave the program running with the damaged file named where a reader met
// the damage, within a few hundred megabytes; under the sanitizers, any report ends the run.
//
// A new kind of data file joins the table below with the file it damages, what reads it when
// the start-up and the route do not, and its own wrong-typed and out-of-range edits.
#include "Engine/Animation/SpineData.h"
#include "Engine/Core/DataFile.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/TransformComp.h"
#include "Engine/Resources/ResourceManager.h"
#include "FaultRun.h"
#include "Game/GameKit.h"
#include "Game/Player/Player.h"
#include "Game/UI/PlayerWinLose.h"
#include "Platform/Audio/Decode.h"
#include "Platform/Messages.h"
#include "Platform/NativeWindow.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cctype>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ZEL {
namespace {

namespace fs = std::filesystem;
using FaultKit::RunOutcome;
using FaultKit::RunSteps;

// A run's memory may rise by this much at most, under the sanitizers too; the first run of a
// process, which brings the GL driver up as well, takes about a fifth of it.
constexpr long kMaxGrowthKiB = 256 * 1024;

void WriteText(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// ---- Damages that fit any file --------------------------------------------------------------

struct Damage {
    const char* name;
    void (*apply)(const fs::path& file, size_t limit);
    bool jsonOnly;
};

void Emptied(const fs::path& file, size_t) {
    WriteText(file, "");
}

void CutShort(const fs::path& file, size_t) {
    const std::string text = TestKit::ReadFile(file);
    WriteText(file, text.substr(0, text.size() / 2));
}

void Garbage(const fs::path& file, size_t) {
    std::string bytes(4096, '\0');
    uint32_t state = 2463534242u;
    for (char& c : bytes) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        c = static_cast<char>(state & 0xFF);
    }
    WriteText(file, bytes);
}

// 100,000 arrays inside one another under a key that no reader asks for.
void NestedDeep(const fs::path& file, size_t) {
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    std::string text = TestKit::ReadFile(file);
    const size_t open = text.find('{');
    if (open == std::string::npos)
        text = deep;
    else
        text.insert(open + 1, "\"unused\": " + deep + ",");
    WriteText(file, text);
}

void FolderInstead(const fs::path& file, size_t) {
    fs::remove(file);
    fs::create_directory(file);
}

void FifoInstead(const fs::path& file, size_t) {
    fs::remove(file);
    ASSERT_EQ(mkfifo(file.c_str(), 0644), 0);
}

void EndlessDeviceInstead(const fs::path& file, size_t) {
    fs::remove(file);
    fs::create_symlink("/dev/zero", file);
}

// One byte past the file's limit, without writing it: a sparse file.
void PastItsLimit(const fs::path& file, size_t limit) {
    fs::resize_file(file, limit + 1);
}

const Damage kDamages[] = {
    {"emptied", &Emptied, false},
    {"cut short", &CutShort, false},
    {"binary garbage", &Garbage, false},
    {"nested 100000 deep", &NestedDeep, true},
    {"a folder in its place", &FolderInstead, false},
    {"a FIFO in its place", &FifoInstead, false},
    {"a link to an endless device", &EndlessDeviceInstead, false},
    {"past its size limit", &PastItsLimit, false},
};

// ---- Edits of one kind: wrong types, huge and negative numbers ------------------------------

struct Edit {
    const char* name;
    std::function<void(const fs::path& file)> apply;
    // The damage is one a reader can see and must name; a harmless one must merely not hurt.
    bool named = true;
};

// An edit of the file's JSON value.
Edit JsonEdit(const char* name, std::function<void(json&)> change, bool named = true) {
    return {name,
            [change](const fs::path& file) {
                json value = json::parse(TestKit::ReadFile(file));
                change(value);
                WriteText(file, value.dump(4));
            },
            named};
}

Edit TextEdit(const char* name, std::string text, bool named = true) {
    return {name, [text](const fs::path& file) { WriteText(file, text); }, named};
}

// A game object of the logo scene's first space holding the component.
Edit SceneObjectEdit(const char* name, json component, bool named = true) {
    return JsonEdit(
        name,
        [component](json& scene) {
            json object = {{"Name", "probe"},        {"Tag", ""},           {"Uid", 7},
                           {"Enabled", true},        {"Children", nullptr}, {"Components", json::array({component})}};
            scene["spaces"][0]["Children"].push_back(object);
        },
        named);
}

// The logo scene's first space given a chain of children that many generations deep.
Edit DeepChildrenEdit(const char* name, int generations) {
    return {name, [generations](const fs::path& file) {
                std::string text = TestKit::ReadFile(file);
                json scene = json::parse(text);
                scene["spaces"][0]["Children"].push_back("CHAIN");
                std::string chain;
                for (int i = 0; i < generations; ++i)
                    chain += R"({"Name": "link", "Tag": "", "Uid": 1, "Enabled": true, "Components": null, "Children": [)";
                chain += R"({"Name": "leaf", "Tag": "", "Uid": 1, "Enabled": true, "Components": null, "Children": null})";
                for (int i = 0; i < generations; ++i)
                    chain += "]}";
                text = scene.dump(4);
                text.replace(text.find("\"CHAIN\""), 7, chain);
                WriteText(file, text);
            }};
}

json TileMapComponent(json rows, json cols) {
    return {{"_type", "TileMap"}, {"mRows", rows}, {"mCols", cols}, {"Tile Palete", {{"mIDs", 1}, {"mSize", 0}}}};
}

// A PNG whose header claims a picture far past the picture limit.
Edit HugePictureHeader() {
    return {"a header claiming 100000 x 100000 pixels", [](const fs::path& file) {
                std::string bytes = TestKit::ReadFile(file);
                // Width and height are the first eight bytes of the IHDR chunk's data, big-endian.
                const size_t at = bytes.find("IHDR") + 4;
                for (int side = 0; side < 2; ++side)
                    for (int i = 0; i < 4; ++i)
                        bytes[at + side * 4 + i] = static_cast<char>((100000u >> (24 - 8 * i)) & 0xFF);
                WriteText(file, bytes);
            }};
}

std::string ScaleTableOf(int entries) {
    json table = json::array();
    for (int i = 0; i < entries; ++i)
        table.push_back({{"Animation", ".\\data\\Animations\\x" + std::to_string(i) + ".spine"}, {"Scale", 0.01}});
    return table.dump(4);
}

// ---- The kinds of data file -----------------------------------------------------------------

struct FileKind {
    const char* name;
    const char* path;
    bool json;
    size_t limit;
    // The content when the shipped tree has no such file; null for a shipped file.
    const char* seed;
    // Reads the file when neither the start-up nor the route does; null when they do.
    std::function<void()> alsoRead;
    // Damages that leave a reader nothing to see (a sound cut short still plays its start).
    std::set<std::string> quiet;
    std::vector<Edit> edits;
    // The scenes that use the file; the logo screen alone for a file that every scene uses.
    std::vector<std::string> route = {FaultKit::kLogoScene};
};

void ReloadResource(const char* path) {
    GetSingleton<ResourceManager>()->LoadResource(path, true, false);
}

const char* const kPrefabs = R"({"Prefabs": [{"Name": "Bullet", "Tag": "", "Uid": 1, "Enabled": true,
    "Components": null, "Children": null}]})";

std::vector<FileKind> Kinds() {
    return {
        {"the user settings",
         "data/jsons/UserInfo.json",
         true,
         kMaxDataFileBytes,
         nullptr,
         nullptr,
         {},
         {JsonEdit("a window of 32767 x 1", [](json& v) { v["Window"]["Size"] = {{"Width", 32767}, {"Height", 1}}; }),
          JsonEdit("a window of 16384 x 16384",
                   [](json& v) { v["Window"]["Size"] = {{"Width", 16384}, {"Height", 16384}}; }),
          JsonEdit("negative and huge sizes",
                   [](json& v) { v["Window"]["Size"] = {{"Width", -5}, {"Height", 1e300}}; }),
          JsonEdit("wrong types", [](json& v) {
              v["Volume"] = "loud";
              v["Window"]["Full screen"] = "yes";
              v["Language"] = 5;
          }),
          TextEdit("an array", "[1280, 720]")}},
        {"the language table",
         "data/jsons/Languages.json",
         true,
         kMaxDataFileBytes,
         nullptr,
         nullptr,
         {},
         {JsonEdit("a language that is a number", [](json& v) { v["English"] = 5; }),
          JsonEdit("a text that is a number", [](json& v) { v["English"]["MAINMENU_TITLE"] = -1e300; }),
          TextEdit("an array", "[\"English\"]")},
         {FaultKit::kMenuScene}},
        {"a scene",
         "data/jsons/Disclaimer_ZR.json",
         true,
         kMaxDataFileBytes,
         nullptr,
         nullptr,
         {},
         {JsonEdit("spaces that are a number", [](json& v) { v["spaces"] = 5; }),
          JsonEdit("a draw order of 1e300", [](json& v) { v["spaces"][0]["DrawOrder"] = 1e300; }, false),
          JsonEdit("a component type that is a number",
                   [](json& v) { v["spaces"][0]["Children"][0]["Components"][0]["_type"] = 7; }),
          DeepChildrenEdit("children 3000 generations deep", 3000),
          DeepChildrenEdit("children 100 generations deep", 100),
          SceneObjectEdit("a tile map of -1 rows", TileMapComponent(-1, 5)),
          SceneObjectEdit("a tile map of -5 columns", TileMapComponent(5, -5)),
          SceneObjectEdit("a tile map of 100000 x 100000", TileMapComponent(100000, 100000)),
          SceneObjectEdit("a tile map of 2147483647 rows", TileMapComponent(2147483647, 1)),
          SceneObjectEdit("a tile map of 1.5e10 rows", TileMapComponent(1.5e10, 1)),
          SceneObjectEdit("a tile map of 3000 x 3000", TileMapComponent(3000, 3000)),
          SceneObjectEdit("a particle emitter without limits",
                          {{"_type", "ParticleEmitter"},
                           {"mParticleCount", 4294967295u},
                           {"mEmitRate", -1},
                           {"mMaxActiveCount", -1}},
                          false)}},
        {"the main menu", "data/jsons/MainMenu.json", true, kMaxDataFileBytes, nullptr, nullptr, {}, {},
         {FaultKit::kMenuScene}},
        {"a scene's resource list",
         "data/jsons/resources/MainMenu.resources.json",
         true,
         kMaxDataFileBytes,
         R"({"Images": [{"_filename": "Menu_Panel.png"}]})",
         nullptr,
         {},
         {TextEdit("an entry outside the data tree", R"({"Images": [{"_filename": "../../../../etc/passwd.png"}]})"),
          TextEdit("a list that is a number", R"({"Images": 5})"),
          {"one entry 100000 times",
           [](const fs::path& file) {
               json list = json::array();
               for (int i = 0; i < 100000; ++i)
                   list.push_back({{"_filename", "Menu_Panel.png"}});
               WriteText(file, json{{"Images", list}}.dump(4));
           },
           false}},
         {FaultKit::kMenuScene}},
        {"a shader program",
         "data/Shaders/2nd/TextureMap.shader",
         true,
         kMaxDataFileBytes,
         nullptr,
         nullptr,
         {},
         {JsonEdit("a shader name that is a number", [](json& v) { v["VertexShader"] = 5; }),
          JsonEdit("a shader outside the data tree", [](json& v) { v["VertexShader"] = "../../../../etc/x.vert"; }),
          JsonEdit("a program naming itself", [](json& v) { v["PixelShader"] = "TextureMap.shader"; })}},
        {"a shader source", "data/Shaders/1st/TextureMap.frag", false, kMaxDataFileBytes, nullptr, nullptr, {}, {}},
        {"a picture",
         "data/Images/Splash_ZR.png",
         false,
         kMaxMediaFileBytes,
         nullptr,
         nullptr,
         {},
         {HugePictureHeader()}},
        {"a font",
         "data/Fonts/HennyPenny-Regular.font",
         true,
         kMaxDataFileBytes,
         nullptr,
         nullptr,
         {},
         {JsonEdit("a glyph count of 2147483647", [](json& v) { v["CharachterCount"] = 2147483647; }),
          JsonEdit("a first character of -2147483648", [](json& v) { v["FirstCharacterCode"] = -2147483648ll; },
                   false),
          JsonEdit("a kerning of 1e300", [](json& v) { v["kernelTable"][0][0] = 1e300; }),
          JsonEdit("glyphs that are a number", [](json& v) { v["Glyph"] = 5; })},
         {FaultKit::kMenuScene}},
        // The lists of existing skeleton folders are written anew at every start; that of a
        // folder that is gone is kept, registered and read on request.
        {"a skeleton list",
         "data/Animations/gone.spine",
         false,
         kMaxDataFileBytes,
         ".\\data\\Spine\\SCENE 1\\SCENE 1.atlas\n.\\data\\Spine\\SCENE 1\\SCENE 1.json\n",
         [] { GetResource<SpineData>("gone.spine"); },
         // A folder of that name is walked as a folder: no list is registered, none is read.
         {"a folder in its place"},
         {TextEdit("files outside the data tree", "/etc/passwd\n/etc/hosts\n"),
          TextEdit("files that climb out", ".\\data\\..\\..\\x.atlas\n.\\data\\..\\..\\x.json\n")}},
        {"a skeleton atlas",
         "data/Spine/SCENE 1/SCENE 1.atlas",
         false,
         kMaxDataFileBytes,
         nullptr,
         nullptr,
         {},
         {{"a page outside its folder",
           [](const fs::path& file) {
               std::string text = TestKit::ReadFile(file);
               text.replace(text.find("SCENE 1.png"), 11, "..\\..\\..\\outside.png");
               WriteText(file, text);
           }},
          {"a page of -5 x 99999999 pixels", [](const fs::path& file) {
               std::string text = TestKit::ReadFile(file);
               text.replace(text.find("size: 512, 512"), 14, "size: -5, 99999999");
               WriteText(file, text);
           }}},
         {FaultKit::kIntroScene}},
        {"a skeleton",
         "data/Spine/SCENE 1/SCENE 1.json",
         true,
         kMaxDataFileBytes,
         nullptr,
         nullptr,
         {},
         {JsonEdit("bones that are a number", [](json& v) { v["bones"] = 5; }),
          JsonEdit("a bone length of 1e300", [](json& v) { v["bones"][0]["length"] = 1e300; })},
         {FaultKit::kIntroScene}},
        {"the animation scales",
         "data/Animations/AnimationsScales.json",
         true,
         kMaxDataFileBytes,
         nullptr,
         nullptr,
         {},
         {TextEdit("100000 entries", ScaleTableOf(100000), false),
          TextEdit("a scale of 1e300", R"([{"Animation": ".\\data\\Animations\\SCENE 1.spine", "Scale": 1e300}])"),
          TextEdit("an object", R"({"Animation": 5})")}},
        {"a texture atlas",
         "data/Atlases/Common/common_assets.atlas",
         true,
         kMaxDataFileBytes,
         nullptr,
         [] { ReloadResource("./data/Atlases/Common/common_assets.atlas"); },
         {},
         {JsonEdit("a picture outside the data tree", [](json& v) { v["meta"]["image"] = "../../../outside.png"; }),
          JsonEdit("a frame width of 1e300", [](json& v) { v["frames"][0]["frame"]["w"] = 1e300; }),
          JsonEdit("frames that are a number", [](json& v) { v["frames"] = 5; })}},
        {"a sound",
         "data/Music_Sounds/Music/Menu Music.mp3",
         false,
         Platform::Audio::kMaxSoundFileBytes,
         nullptr,
         [] { ReloadResource("./data/Music_Sounds/Music/Menu Music.mp3"); },
         {"cut short"},
         {}},
        {"the prefabs",
         "data/jsons/prefabs.json",
         true,
         kMaxDataFileBytes,
         kPrefabs,
         [] {
             GameObject object;
             object.LoadFromPrefab("Bullet");
             // The game's own reader, which potion spawners and throws go through.
             GameObject potion;
             ReadPrefab(&potion, "SlowPotion");
         },
         {},
         {TextEdit("a list that is a number", R"({"Prefabs": 5})"),
          TextEdit("a potion whose components are a number",
                   R"({"Prefabs": [{"Name": "SlowPotion", "Tag": "", "Uid": 1, "Enabled": true,
                       "Components": 5, "Children": null}]})")}},
        // The game's readers join here, each with what reads its file.
        {"the character choices",
         "data/jsons/Selections.json",
         true,
         kMaxDataFileBytes,
         R"({"player1": {"Type": 5}, "player2": {"Type": 2}})",
         [] {
             int32_t type = 0;
             ReadCharacterChoice("player1", type);
         },
         {},
         {JsonEdit("a type of 1e300", [](json& v) { v["player1"]["Type"] = 1e300; }),
          JsonEdit("a type of -4294967296", [](json& v) { v["player1"]["Type"] = -4294967296ll; }),
          TextEdit("an array", "[5, 2]")}},
        {"the winner record",
         "data/jsons/winScreenData.json",
         true,
         kMaxDataFileBytes,
         R"({"won": 1})",
         // The route's win screen finds no choices; here both files are there, as after a level.
         [] {
             WriteText("data/jsons/Selections.json", R"({"player1": {"Type": 0}, "player2": {"Type": 8}})");
             GameObject object;
             object.mName = "player2";
             object.AddComp<TransformComp>();
             object.AddComp<playerWinLose>()->Start();
         },
         {},
         {JsonEdit("a winner of 1e300", [](json& v) { v["won"] = 1e300; }, false),
          JsonEdit("a winner that is a string", [](json& v) { v["won"] = "1"; }, false),
          TextEdit("an array", "[1, 2]", false)},
         {FaultKit::kLogoScene, "./data/jsons/WinScreen.json"}},
        {"the editor settings",
         "data/jsons/editorSettingFile.json",
         true,
         kMaxDataFileBytes,
         R"({"fileName":"data/jsons/Scene1.json","spaceName":"main"})",
         nullptr,
         {"emptied"},
         {TextEdit("a file name that is a number", R"({"fileName": 5, "spaceName": []})")}},
    };
}

// ---- Running the cases ----------------------------------------------------------------------

std::set<std::string> LinesOf(const std::string& text) {
    std::set<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        lines.insert(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// What the undamaged tree says along the route (some lines name data files on every start).
const std::set<std::string>& UndamagedLines(const std::vector<std::string>& route) {
    static std::map<std::vector<std::string>, std::set<std::string>> said;
    auto found = said.find(route);
    if (found == said.end()) {
        TestKit::DataTreeCopy tree;
        RunSteps steps;
        steps.route = route;
        found = said.emplace(route, LinesOf(FaultKit::RunProgramHere("the undamaged tree", steps).said)).first;
    }
    return found->second;
}

// A fresh copy of the shipped tree, damaged, run once. The program must still run at the end,
// have said `mustSay` (when it is not empty) in a line the undamaged tree does not say, and have
// stayed within its memory.
void RunCase(const std::string& what, const std::function<void()>& damage, const std::string& mustSay,
             const RunSteps& steps = {}) {
    SCOPED_TRACE(what);
    const std::set<std::string>& usual = UndamagedLines(steps.route);
    TestKit::DataTreeCopy tree;
    if (damage)
        damage();
    const RunOutcome outcome = FaultKit::RunProgramHere(what, steps);
    EXPECT_TRUE(outcome.started) << outcome.said;
    EXPECT_TRUE(outcome.running) << outcome.said;
    if (!mustSay.empty()) {
        bool said = false;
        for (const std::string& line : LinesOf(outcome.said))
            said = said || (!usual.count(line) && line.find(mustSay) != std::string::npos);
        EXPECT_TRUE(said) << "\"" << mustSay << "\" is not said:\n" << outcome.said;
    }
    EXPECT_LE(outcome.growthKiB, kMaxGrowthKiB);
}

// The damaged file is named by its file name, whatever form its path takes in the line.
std::string NameOf(const char* path, bool named) {
    return named ? fs::path(path).filename().string() : std::string();
}

class DamagedFile : public testing::TestWithParam<FileKind> {};

TEST_P(DamagedFile, EachDamageLeavesTheProgramRunningAndNamesTheFile) {
    const FileKind& kind = GetParam();
    RunSteps steps;
    steps.alsoRead = kind.alsoRead;
    steps.route = kind.route;
    const fs::path file = kind.path;
    auto seeded = [&kind, &file](const std::function<void(const fs::path&)>& damage) {
        return [&kind, &file, damage] {
            if (kind.seed)
                WriteText(file, kind.seed);
            ASSERT_TRUE(fs::exists(file)) << file;
            damage(file);
        };
    };
    for (const Damage& damage : kDamages) {
        if (damage.jsonOnly && !kind.json)
            continue;
        const size_t limit = kind.limit;
        RunCase(std::string(kind.name) + ", " + damage.name,
                seeded([&damage, limit](const fs::path& target) { damage.apply(target, limit); }),
                NameOf(kind.path, !kind.quiet.count(damage.name)), steps);
    }
    for (const Edit& edit : kind.edits)
        RunCase(std::string(kind.name) + ", " + edit.name, seeded(edit.apply), NameOf(kind.path, edit.named), steps);
}

void PrintTo(const FileKind& kind, std::ostream* out) {
    *out << kind.name << " (" << kind.path << ")";
}

std::string KindName(const testing::TestParamInfo<FileKind>& info) {
    std::string name;
    for (char c : std::string(info.param.name))
        if (std::isalnum(static_cast<unsigned char>(c)))
            name += c;
    return name;
}

INSTANTIATE_TEST_SUITE_P(EveryKind, DamagedFile, testing::ValuesIn(Kinds()), KindName);

// ---- Faults of the tree and the machine, not of one file -------------------------------------

TEST(DataFaults, UndamagedTreeRunsWithoutAComplaint) {
    TestKit::DataTreeCopy tree;
    const RunOutcome outcome = FaultKit::RunProgramHere("the undamaged tree");
    EXPECT_TRUE(outcome.started) << outcome.said;
    EXPECT_TRUE(outcome.running) << outcome.said;
    for (const char* complaint : {"cannot be", "not valid JSON", "not read", "refused", "nest deeper"})
        EXPECT_EQ(outcome.said.find(complaint), std::string::npos) << complaint << ":\n" << outcome.said;
}

TEST(DataFaults, AFifoAnywhereInTheTreeIsPassedOver) {
    RunCase("a FIFO among the sounds",
            [] { ASSERT_EQ(mkfifo("data/Music_Sounds/Music/pipe.mp3", 0644), 0); }, "");
}

TEST(DataFaults, AFolderLinkBackIntoTheTreeIsWalkedOnce) {
    RunCase("a link from the pictures back to the data folder",
            [] { fs::create_directory_symlink("..", "data/Images/loop"); }, "loop");
}

TEST(DataFaults, AWindowResizedPastWhatCanBeDrawnKeepsDrawing) {
    RunSteps steps;
    steps.beforeFrame = [](int frame) {
        // 32767 x 32767, packed as the window system reports a size.
        if (frame == 2 || frame == 6)
            Platform::PostMessage(Platform::WM_SIZE, Platform::SIZE_RESTORED, int64_t(32767) << 16 | 32767);
    };
    RunCase("a window resized to 32767 x 32767", nullptr, "client area of 32767 x 32767", steps);
}

TEST(DataFaults, AFullDiskIsToldAndLeavesTheSettingsWhole) {
    TestKit::DataTreeCopy tree;
    const std::string settings = TestKit::ReadFile("data/jsons/UserInfo.json");
    // Writes of more than 100 bytes fail as on a full disk; the failing write answers instead of
    // ending the process.
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 100;
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    const RunOutcome outcome = FaultKit::RunProgramHere("a full disk");
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    EXPECT_TRUE(outcome.running) << outcome.said;
    for (const char* file : {"TarnEngine_tempSave_.json: cannot be written", "UserInfo.json: cannot be written"})
        EXPECT_NE(outcome.said.find(file), std::string::npos) << file << ":\n" << outcome.said;
    EXPECT_EQ(TestKit::ReadFile("data/jsons/UserInfo.json"), settings);
}

} // namespace
} // namespace ZEL
