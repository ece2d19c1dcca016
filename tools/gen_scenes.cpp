// Writes the data tree's scene files and prefabs from code, in the form the engine writes them,
// through the same component classes the game reads them with (see SceneKit.h). Every run writes
// the same bytes, and the output is checked in.
//
//   tool_gen_scenes [data folder [test level folder]]
//
// Defaults, run from the repository root: ./data and ./tests/Integration. The test levels (for
// whole-program tests only) are written only when the data folder is the default or the second
// folder is given, so a run into a scratch folder never touches the repository's tests.
#include "Platform/AtomicFile.h"
#include "SceneClasses.h"
#include "SceneKit.h"
#include "Scenes/CharacterSelect.h"
#include "Scenes/Credits.h"
#include "Scenes/MainMenu.h"
#include "Scenes/MapSelect.h"
#include "Scenes/NIVEL_1.h"
#include "Scenes/NIVEL_2.h"
#include "Scenes/NIVEL_3.h"
#include "Scenes/NIVEL_Flow.h"
#include "Scenes/NIVEL_Platforms.h"
#include "Scenes/Prefabs.h"
#include "Scenes/Tutorial.h"
#include "Scenes/WinScreen.h"

#include <filesystem>
#include <functional>

namespace {

namespace fs = std::filesystem;
using SceneKit::Json;

struct SceneEntry {
    const char* mFile;
    std::function<Json()> mMake;
};

bool WriteJsonFile(const fs::path& path, const Json& value) {
    if (!ZEL::Platform::WriteFileAtomically(path.string(), value.dump(4))) {
        std::fprintf(stderr, "gen_scenes: %s: cannot be written\n", path.string().c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    const fs::path root = argc > 1 ? argv[1] : "data";
    const fs::path testLevels = argc > 2 ? fs::path(argv[2]) : argc > 1 ? fs::path() : fs::path("tests/Integration");
    SceneKit::RegisterSceneClasses();
    const SceneEntry scenes[] = {
        {"MainMenu.json", Scenes::MainMenu},
        {"CharacterSelect.json", Scenes::CharacterSelect},
        {"MapSelect.json", Scenes::MapSelect},
        {"NIVEL_1.json", Scenes::NIVEL_1},
        {"NIVEL_2.json", Scenes::NIVEL_2},
        {"NIVEL_3.json", Scenes::NIVEL_3},
        {"Tutorial.json", Scenes::Tutorial},
        {"WinScreen.json", Scenes::WinScreen},
        {"Credits.json", Scenes::Credits},
        {"prefabs.json", Scenes::Prefabs},
    };
    const SceneEntry tests[] = {
        {"NIVEL_Platforms.json", Scenes::NIVEL_Platforms},
        {"NIVEL_Flow.json", Scenes::NIVEL_Flow},
    };
    std::error_code made;
    fs::create_directories(root / "jsons", made);
    bool ok = true;
    for (const SceneEntry& scene : scenes) {
        const Json value = scene.mMake();
        ok = WriteJsonFile(root / "jsons" / scene.mFile, value) && ok;
    }
    if (!testLevels.empty()) {
        fs::create_directories(testLevels, made);
        for (const SceneEntry& scene : tests)
            ok = WriteJsonFile(testLevels / scene.mFile, scene.mMake()) && ok;
    }
    ZEL::DeleteSingletons();
    return ok && !SceneKit::Failed() ? 0 : 1;
}
