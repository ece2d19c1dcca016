// Writes the data tree's scene files and prefabs from code, in the form the engine writes them,
// through the same component classes the game reads them with (see SceneKit.h). Every run writes
// the same bytes, and the output is checked in.
//
//   tool_gen_scenes [output folder]      (default: ./data, run from the repository root)
#include "Platform/AtomicFile.h"
#include "SceneClasses.h"
#include "SceneKit.h"
#include "Scenes/CharacterSelect.h"
#include "Scenes/MainMenu.h"
#include "Scenes/MapSelect.h"
#include "Scenes/NIVEL_1.h"
#include "Scenes/Prefabs.h"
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
    SceneKit::RegisterSceneClasses();
    const SceneEntry scenes[] = {
        {"MainMenu.json", Scenes::MainMenu},
        {"CharacterSelect.json", Scenes::CharacterSelect},
        {"MapSelect.json", Scenes::MapSelect},
        {"NIVEL_1.json", Scenes::NIVEL_1},
        {"WinScreen.json", Scenes::WinScreen},
        {"prefabs.json", Scenes::Prefabs},
    };
    std::error_code made;
    fs::create_directories(root / "jsons", made);
    bool ok = true;
    for (const SceneEntry& scene : scenes) {
        const Json value = scene.mMake();
        ok = WriteJsonFile(root / "jsons" / scene.mFile, value) && ok;
    }
    ZEL::DeleteSingletons();
    return ok && !SceneKit::Failed() ? 0 : 1;
}
