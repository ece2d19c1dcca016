// The shipped data tree holds together: every class a scene or prefab names is one the game
// registers, every file, atlas region, skeleton animation and sound it names is there, every
// registered class is used somewhere, every menu action has a button, and the map screen leads to
// levels that exist.
#include "Engine/Core/Factory.h"
#include "Engine/Logic/LogicSystem.h"
#include "Engine/Logic/LogicTypes.h"
#include "Support/TestSupport.h"
#include "../../tools/SceneClasses.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace ZEL {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// Loads the shipped JSON files and checks the names in them against the class factory, the data
// tree, the atlases and the skeletons. Each test runs a small visitor over each parsed file
// through Walk, which either checks a value on the spot or collects names to compare afterwards.
// The helpers turn files into sets of names, so most checks come down to a lookup. The fixture
// registers the classes and loads the files before each test and deletes the singletons after it.
fs::path Data() {
    return TestKit::SourceDir() / "data";
}

// The last argument turns exceptions off, so malformed text gives a discarded value for which
// is_object() is false. ShippedFiles and SkeletonAnimations test for that before looking inside.
json Parse(const fs::path& path) {
    return json::parse(TestKit::ReadFile(path), nullptr, false);
}

// The shipped scenes (every file of data/jsons with spaces) and the prefab file, by file name.
std::map<std::string, json> ShippedFiles() {
    std::map<std::string, json> files;
    // Only the folder itself is read, not folders below it.
    for (const auto& entry : fs::directory_iterator(Data() / "jsons")) {
        if (entry.path().extension() != ".json")
            continue;
        json value = Parse(entry.path());
        // A file that does not parse, or has neither key, is left out without a failure, so the
        // tests below never look at it.
        if (value.is_object() && (value.contains("spaces") || value.contains("Prefabs")))
            files[entry.path().filename().string()] = value;
    }
    return files;
}

// Calls visit(key, value, the object holding it) for every key of every object below value.
template <class Visit>
void Walk(const json& value, Visit& visit) {
    // For {"a": [{"b": 1}]} the visitor gets "a" with the outer object, then "b" with the inner
    // one. It takes the visitor by non-const reference, so callers must name their lambda first,
    // and anything it collects lasts for the whole walk.
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it) {
            visit(it.key(), it.value(), value);
            Walk(it.value(), visit);
        }
    } else if (value.is_array()) {
        // Elements have no key, so the visitor is not called for them. Only the keys of objects
        // found inside are reported.
        for (const json& element : value)
            Walk(element, visit);
    }
}

// A data file's path as the files spell it (".\data\..." with either slash) from the repository.
fs::path FromRoot(std::string path) {
    // A backslash separates folders only on Windows. Turned round, ".\data\x.json" becomes
    // "./data/x.json", which works on other systems too.
    for (char& c : path)
        if (c == '\\')
            c = '/';
    return TestKit::SourceDir() / path;
}

// Every file of the data tree outside data/jsons, by file name, as the resource manager registers them.
std::set<std::string> DataFileNames() {
    std::set<std::string> names;
    // Only files directly inside data/jsons are skipped. Names are kept without their folder, so
    // two files of the same name in different folders count as one.
    for (const auto& entry : fs::recursive_directory_iterator(Data()))
        if (entry.is_regular_file() && entry.path().parent_path() != Data() / "jsons")
            names.insert(entry.path().filename().string());
    return names;
}

// The animations of the skeleton a list names (its skeleton JSON), by list file name.
std::set<std::string> SkeletonAnimations(const std::string& list) {
    std::set<std::string> names;
    const std::string lines = TestKit::ReadFile(Data() / "Animations" / list);
    size_t at = 0;
    while (at < lines.size()) {
        size_t end = lines.find('\n', at);
        // The last line may have no newline. For "a\nb" the second search finds none, end becomes
        // 3, "b" is still read, and at becomes 4, which ends the loop.
        if (end == std::string::npos)
            end = lines.size();
        std::string line = lines.substr(at, end - at);
        // Lists saved with Windows line ends leave a carriage return here, and the ".json" test
        // below would fail on it.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // The length test comes first because the substr start would wrap below zero on a shorter
        // line. Lines with another ending are passed over.
        if (line.size() > 5 && line.substr(line.size() - 5) == ".json") {
            const json skeleton = Parse(FromRoot(line));
            // The key is tested first because indexing a const JSON object with a missing key is
            // undefined.
            if (skeleton.is_object() && skeleton.contains("animations"))
                for (auto it = skeleton["animations"].begin(); it != skeleton["animations"].end(); ++it)
                    names.insert(it.key());
        }
        at = end + 1;
    }
    return names;
}

std::set<std::string> AtlasRegions(const std::string& atlas) {
    std::set<std::string> regions;
    // The atlas is looked up by bare file name in any folder below Atlases, and files that share
    // the name add to one set. A name that matches no file gives an empty set, so any region asked
    // of it fails.
    for (const auto& entry : fs::recursive_directory_iterator(Data() / "Atlases"))
        if (entry.path().filename() == atlas) {
            const json value = Parse(entry.path());
            for (const json& frame : value.value("frames", json::array())) {
                const std::string file = frame.value("filename", std::string());
                // The stem drops both the folder and the extension, so a frame stored as
                // "hud/Fase1.png" is the region "Fase1".
                regions.insert(fs::path(file).stem().string());
            }
        }
    return regions;
}

class ShippedDataTest : public testing::Test {
protected:
    void SetUp() override {
        // Registration has to come before any test asks the factory for a class, or each type
        // would look unknown.
        SceneKit::RegisterSceneClasses();
        mFiles = ShippedFiles();
    }
    // Without this, the factory and its registrations would carry over into the next test.
    void TearDown() override { DeleteSingletons(); }

    // Keyed by file name, which the tests use to say where a bad name stands.
    std::map<std::string, json> mFiles;
};

TEST_F(ShippedDataTest, EveryTypeNamedIsRegistered) {
    Factory* factory = GetSingleton<Factory>();
    for (const auto& [file, value] : mFiles) {
        auto visit = [&](const std::string& key, const json& named, const json&) {
            if (key != "_type" || !named.is_string())
                return;
            const std::string type = named.get<std::string>();
            // Creating the object is the test itself: null means the name is not registered. The
            // unique_ptr frees each instance before the next key is visited.
            std::unique_ptr<IBase> made(factory->Create(type.c_str()));
            EXPECT_NE(made, nullptr) << file << ": \"" << type << "\" is not registered";
        };
        Walk(value, visit);
    }
}

TEST_F(ShippedDataTest, EveryFileRegionAnimationAndSoundNamedExists) {
    // Gathered once for all files, since it walks the whole data tree.
    const std::set<std::string> names = DataFileNames();
    for (const auto& [file, value] : mFiles) {
        SCOPED_TRACE(file);
        auto visit = [&](const std::string& key, const json& named, const json& holder) {
            // A blank field names nothing, so it is passed over, as is a value that is not a
            // string.
            if (!named.is_string() || named.get<std::string>().empty())
                return;
            const std::string text = named.get<std::string>();
            // These keys hold bare file names, so it is enough that a file of that name is
            // somewhere in the tree. Fonts below work the same way but leave out the ".font"
            // ending.
            if (key == "TextureResource" || key == "ModelResource" || key == "ShaderProgramResource" ||
                key == "my_spine" || key == "Atlas") {
                EXPECT_TRUE(names.count(text)) << key << " \"" << text << "\"";
            } else if (key == "Font") {
                EXPECT_TRUE(names.count(text + ".font")) << "font \"" << text << "\"";
            } else if (key == "FullPath") {
                // Sounds and maps are given as full paths, so the file must be at that very place,
                // not just somewhere under the same name.
                EXPECT_TRUE(fs::is_regular_file(FromRoot(text))) << "sound \"" << text << "\"";
            } else if (key == "map") {
                EXPECT_TRUE(fs::is_regular_file(FromRoot(text))) << "map \"" << text << "\"";
            } else if (key == "Region") {
                // A region means something only together with the atlas named beside it, which is
                // why Walk also hands over the holding object.
                EXPECT_TRUE(AtlasRegions(holder.value("Atlas", std::string())).count(text)) << "region \"" << text << "\"";
            } else if (key == "my_anim" && holder.contains("my_spine")) {
                EXPECT_TRUE(SkeletonAnimations(holder["my_spine"].get<std::string>()).count(text))
                    << "animation \"" << text << "\" of " << holder["my_spine"];
            }
        };
        Walk(value, visit);
    }
}

// What the game itself asks for by name: the characters' animations, the level objects' one
// animation, the water current's four, the menu button's two, the intro scenes, the atlas regions
// and pictures of the HUD and potions, and the level objects' sounds.
TEST_F(ShippedDataTest, EveryPictureAnimationAndSoundTheGameNamesExists) {
    const std::vector<std::string> moves = {"character_idle",   "character_run",    "character_jump_anticipation",
                                            "character_jump_takeoff", "character_jump_falling", "character_dash",
                                            "character_stun",   "character_block",  "character_grab",
                                            "character_transformation"};
    for (const char* character : {"mermaid", "hanselgretel", "cpnhook", "peterpan", "seawitch", "whiterabbit", "redhood",
                                  "madhat", "wolf"}) {
        SCOPED_TRACE(character);
        const std::set<std::string> animations = SkeletonAnimations(std::string(character) + ".spine");
        for (const std::string& move : moves)
            EXPECT_TRUE(animations.count(move)) << move;
        // Captain Hook's skeleton spells this animation "character_loose", so the name depends on
        // the character. Correcting the spelling here alone would make the check fail.
        EXPECT_TRUE(animations.count(std::string(character) == "cpnhook" ? "character_loose" : "character_lose"));
    }
    for (const char* object : {"button", "key", "door", "personal_door", "candy", "turret", "bullet", "bouncing_platform",
                               "breakable_platform", "pressing_machine"})
        EXPECT_TRUE(SkeletonAnimations(std::string(object) + ".spine").count("animation")) << object;
    // The phases share a long prefix in the skeleton, so "idle" is looked up as
    // "spine_animations_watercurrent_idle".
    for (const char* phase : {"stayingup", "goingdown", "idle", "goingup"})
        EXPECT_TRUE(SkeletonAnimations("watercurrent.spine").count(std::string("spine_animations_watercurrent_") + phase))
            << phase;
    for (const char* look : {"idle", "hovered"})
        EXPECT_TRUE(SkeletonAnimations("menu_button.spine").count(look)) << look;
    // The scenes' animation names are not fixed here. It is enough that each list leads to a
    // skeleton with at least one.
    for (const char* scene : {"SCENE 1", "SCENE 2", "SCENE 3 AND 4", "SCENE 5", "SCENE 6", "SCENE 7", "SCENE 8"})
        EXPECT_FALSE(SkeletonAnimations(std::string(scene) + ".spine").empty()) << scene;

    const std::set<std::string> regions = AtlasRegions("common_assets.atlas");
    std::vector<std::string> wanted = {"Fase1", "Fase2", "background_asset_powerup_blue", "background_asset_powerup_yellow",
                                       "background_asset_powerup_purple"};
    // The books do not always share the skeletons' names: "cpnhook" is "captainhook" here,
    // "redhood" is "caperucita" and "madhat" is "madhatter". Nine books in two colours give 18
    // regions on top of the five above.
    for (const char* book : {"mermaid", "hanselgretel", "captainhook", "peterpan", "seawitch", "whiterabbit", "caperucita",
                             "madhatter", "wolf"})
        for (const char* colour : {"red", "blue"})
            wanted.push_back(std::string("background_asset_hud_books_") + book + "_" + colour);
    for (const std::string& region : wanted)
        EXPECT_TRUE(regions.count(region)) << region;
    EXPECT_TRUE(fs::is_regular_file(Data() / "Images/AreaOfEffect.png"));

    for (const char* sound : {"Botones que abren puertas", "Breakable Platforms", "Pressing_Machine_Short", "Level Win", "Jump",
                              "cuando coges una pocion u objeto", "Character Grabber (Slap)", "Character Dash"})
        EXPECT_TRUE(fs::is_regular_file(Data() / "Music_Sounds/SOUND FX/Juego" / (std::string(sound) + ".mp3"))) << sound;
}

// Classes made in code, the base every component shares, the unlockers' base, and the title
// screen's controller (whose any-key rule would take every key) stand in no file.
TEST_F(ShippedDataTest, EveryRegisteredClassIsUsedByAFile) {
    // A new class that only code creates has to be added here, or the test fails for it. An entry
    // that a file does use is not reported.
    const std::set<std::string> inCode = {"LogicComp",   "ZELUnlocker", "MainMenuController", "hitboxComp",
                                          "Ephemeral",   "mermaidComp", "hanselComp",         "cpnHookComp",
                                          "peterPanComp", "wolfComp",   "redHoodComp",        "madHatComp"};
    std::set<std::string> used;
    for (const auto& [file, value] : mFiles) {
        auto visit = [&](const std::string& key, const json& named, const json&) {
            if (key == "_type" && named.is_string())
                used.insert(named.get<std::string>());
        };
        Walk(value, visit);
    }
    // A separate factory takes this second registration, so the shared one stays as SetUp left it.
    // The registrar's names then cover just the logic types, not the engine's other classes.
    Factory checked;
    LogicTypeRegistrar registrar(checked);
    RegisterLogicTypes(registrar);
    for (const std::string& name : registrar.Names()) {
        if (!inCode.count(name)) {
            EXPECT_TRUE(used.count(name)) << name << " stands in no scene, prefab or state machine";
        }
    }
}

TEST_F(ShippedDataTest, EveryMenuActionButOneAndTheCreditsTwinIsOnAButton) {
    std::set<int> actions;
    for (const auto& [file, value] : mFiles) {
        auto visit = [&](const std::string& key, const json& named, const json& holder) {
            // Matching part of the name takes in any class with "ButtonComp" in it. The integer
            // test comes before the get, so a button without a numeric type is skipped and does
            // not throw.
            if (key == "_type" && named.is_string() && named.get<std::string>().find("ButtonComp") != std::string::npos &&
                holder.contains("type") && holder["type"].is_number_integer())
                actions.insert(holder["type"].get<int>());
        };
        Walk(value, visit);
    }
    // Actions 11 and 33 are the two allowed to have no button, so 33 of the 35 are checked. An
    // action above 35 is noticed only once this limit is raised.
    for (int action = 1; action <= 35; ++action) {
        if (action != 11 && action != 33) {
            EXPECT_TRUE(actions.count(action)) << "no button runs action " << action;
        }
    }
}

} // namespace
} // namespace ZEL
