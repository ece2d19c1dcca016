// Writes the data tree's scene files and prefabs from code, in the form the engine writes them,
// through the same component classes the game reads them with (see SceneKit.h). Every run writes
// the same bytes, and the output is checked in.
//
//   tool_gen_scenes [data folder [test level folder]]
//
// Defaults, run from the repository root: ./data and ./tests/Integration. The test levels (for
// whole-program tests only) are written only when the data folder is the default or the second
// folder is given, so a run into a scratch folder never touches the repository's tests.
#include "Engine/Animation/SkeletonRenderable.h"
#include "Engine/Audio/Emitter.h"
#include "Engine/Audio/Listener.h"
#include "Engine/Core/TransformComp.h"
#include "Engine/Graphics/Components/Camera.h"
#include "Engine/Graphics/Components/ParticleEmitter.h"
#include "Engine/Graphics/Components/Renderable.h"
#include "Engine/Graphics/Components/TextRenderable.h"
#include "Engine/Graphics/Components/TileMap.h"
#include "Engine/Logic/LogicTypes.h"
#include "Game/GameLogicTypes.h"
#include "Engine/Physics/Colliders.h"
#include "Engine/Physics/Physics.h"
#include "Platform/AtomicFile.h"
#include "SceneKit.h"
#include "Scenes/CharacterSelect.h"
#include "Scenes/Credits.h"
#include "Scenes/MainMenu.h"
#include "Scenes/MapSelect.h"
#include "Scenes/NIVEL_1.h"
#include "Scenes/NIVEL_Flow.h"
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

// Every component class a scene may hold, known to the factory as the running game knows them.
void RegisterClasses() {
    ZEL::Factory* factory = ZEL::GetSingleton<ZEL::Factory>();
    factory->Register<ZEL::TransformComp>();
    factory->Register<ZEL::Renderable>();
    factory->Register<ZEL::Camera>();
    factory->Register<ZEL::SkeletonRenderable>();
    factory->Register<ZEL::ParticleEmitter>();
    factory->Register<ZEL::TextRenderable>();
    factory->Register<ZEL::TileMap>();
    factory->Register<ZEL::ZELBoxCollider2D>();
    factory->Register<ZEL::ZELCircleCollider2D>();
    factory->Register<ZEL::EmiterComp>();
    factory->Register<ZEL::ListenerComp>();
    factory->Register<ZEL::rigidbody>();
    ZEL::InstallGameLogicTypes(&ZEL::RegisterGameLogicTypes);
    ZEL::LogicTypeRegistrar registrar(*factory);
    ZEL::RegisterLogicTypes(registrar);
}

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
    RegisterClasses();
    const SceneEntry scenes[] = {
        {"MainMenu.json", Scenes::MainMenu},
        {"CharacterSelect.json", Scenes::CharacterSelect},
        {"MapSelect.json", Scenes::MapSelect},
        {"NIVEL_1.json", Scenes::NIVEL_1},
        {"WinScreen.json", Scenes::WinScreen},
        {"Credits.json", Scenes::Credits},
    };
    const SceneEntry tests[] = {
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
