// What the player sees must not change when the drawing code is made cheaper: the window's picture
// of a frame, read back and hashed, against the hash recorded beside this file. The frames are
// those of the whole program run in this process on fixed time steps from a seeded random
// sequence: each shipped scene (every scene file of data/jsons, so scenes added later are checked
// too), a space of many atlas sprites and a split-screen level of the test's own, each switched to
// from a dark screen as the frame loop switches scenes, and taken in the first frame after its
// fade-in ended.
//
// Recording: ZEL_RECORD_FRAME_HASHES=1 makes the test write the hashes it draws into
// FrameHashes.json beside this file instead of comparing them; do it only on a drawing path whose
// pictures are the reference, and look at the pictures first: every run leaves each frame as a
// PPM picture in <build>/frame-pixels/.
#include "Engine/App/AppWindowEvents.h"
#include "Engine/App/Editor.h"
#include "Engine/App/MainEngine.h"
#include "Engine/App/Scene.h"
#include "Engine/Audio/AudioSystem.h"
#include "Engine/Core/FRC.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/MessageDispatcher.h"
#include "Engine/Core/Singleton.h"
#include "Engine/Core/Space.h"
#include "Engine/Graphics/Components/Renderable.h"
#include "Engine/Graphics/FadeMessages.h"
#include "Engine/Graphics/Graphics.h"
#include "Engine/Graphics/TextureAtlas.h"
#include "Engine/Math/MathUtils.h"
#include "Engine/Resources/ResourceManager.h"
#include "PixelScenes.h"
#include "Platform/Boxes.h"
#include "Platform/Clock.h"
#include "Platform/Messages.h"
#include "Platform/NativeWindow.h"
#include "Support/ProgramRunner.h"
#include "Support/TestSupport.h"

#include <GL/glew.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/file.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace ZEL {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
// A fade-in takes about 110 frames; a scene that never ends its fade is a fault of its own.
constexpr int kFadeFrameLimit = 400;

fs::path HashFile() {
    return TestKit::SourceDir() / "tests/Integration/FramePixels/FrameHashes.json";
}

bool Recording() {
    const char* value = std::getenv("ZEL_RECORD_FRAME_HASHES");
    return value && *value && std::string(value) != "0";
}

// A frame to check: the scene file under ./data/jsons/ and what the test does before it switches
// (writing a scene of its own) and once the scene is loaded.
struct PixelCase {
    std::string name;
    std::string file;
    std::function<void()> write;
    std::function<void()> loaded;
};

// The region names of the common atlas, in its name order.
std::vector<std::string> AtlasRegions() {
    std::vector<std::string> regions;
    if (TextureAtlas* atlas = GetResource<TextureAtlas>(PixelScenes::kAtlas)->mData)
        for (const auto& [name, frame] : atlas->mFramesByName)
            regions.push_back(name);
    if (regions.empty())
        regions.push_back("Fase1");
    return regions;
}

void WriteScene(const std::string& file, const json& scene) {
    std::ofstream("./data/jsons/" + file) << scene.dump(4);
}

std::vector<PixelCase> Cases() {
    std::vector<PixelCase> cases;
    cases.push_back({"sprites", "PixelSprites.json",
                     [] { WriteScene("PixelSprites.json", PixelScenes::SpriteScene(3000, AtlasRegions())); }, nullptr});
    cases.push_back({"split_level", "PixelSplitLevel.json",
                     [] { WriteScene("PixelSplitLevel.json", PixelScenes::SplitLevel(AtlasRegions())); },
                     [] {
                         // The outline and glow of a selected menu button, which only game code switches on.
                         for (Space* space : GetSingleton<Scene>()->mSpaces)
                             for (GameObject* object : space->mChildren)
                                 if (object->mName == PixelScenes::kGlowingSprite)
                                     if (Renderable* sprite = object->GetComp<Renderable>()) {
                                         sprite->mBlurEdge = true;
                                         sprite->mBlurExtraSize = 0.2f;
                                         sprite->mOutlineColor = ZEVec4(1.0f, 0.9f, 0.2f, 1.0f);
                                     }
                     }});
    // Every shipped scene: a scene file is an object with a "spaces" list. The temporary save is the
    // editor's own copy of whatever ran last in this tree, not a scene we ship.
    std::vector<std::string> shipped;
    for (const fs::directory_entry& entry : fs::directory_iterator(TestKit::SourceDir() / "data/jsons")) {
        if (entry.path().extension() != ".json" || entry.path().filename() == "TarnEngine_tempSave_.json")
            continue;
        std::ifstream stream(entry.path());
        const json document = json::parse(stream, nullptr, false);
        if (document.is_object() && document.contains("spaces") && document["spaces"].is_array())
            shipped.push_back(entry.path().filename().string());
    }
    std::sort(shipped.begin(), shipped.end());
    for (const std::string& file : shipped)
        cases.push_back({file.substr(0, file.size() - 5), file, nullptr, nullptr});
    return cases;
}

// 64-bit FNV-1a over the red, green and blue of every pixel, bottom row first: the window's alpha
// is whatever the last blend left there, which no player sees.
std::string HashPixels(const std::vector<unsigned char>& rgba) {
    uint64_t hash = 1469598103934665603ull;
    for (size_t i = 0; i < rgba.size(); i += 4)
        for (size_t c = 0; c < 3; ++c) {
            hash ^= rgba[i + c];
            hash *= 1099511628211ull;
        }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

void SavePicture(const std::string& name, const std::vector<unsigned char>& rgba) {
    const fs::path folder = TestKit::BinaryDir() / "frame-pixels";
    fs::create_directories(folder);
    std::ofstream out(folder / (name + ".ppm"), std::ios::binary);
    out << "P6\n" << kWidth << " " << kHeight << "\n255\n";
    for (int y = kHeight - 1; y >= 0; --y)
        for (int x = 0; x < kWidth; ++x) {
            const unsigned char* p = &rgba[(static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 4];
            out.write(reinterpret_cast<const char*>(p), 3);
        }
}

// The recorded hashes, read and written under a lock: recording test processes may run at once.
class HashTable {
public:
    HashTable() : mFd(open(HashFile().c_str(), O_RDWR | O_CREAT, 0644)) {
        if (mFd >= 0)
            flock(mFd, LOCK_EX);
        std::ifstream stream(HashFile());
        mHashes = json::parse(stream, nullptr, false);
        if (!mHashes.is_object())
            mHashes = json::object();
    }
    ~HashTable() {
        if (mFd >= 0) {
            flock(mFd, LOCK_UN);
            close(mFd);
        }
    }
    std::string Find(const std::string& name) const {
        return mHashes.contains(name) && mHashes[name].is_string() ? mHashes[name].get<std::string>() : std::string();
    }
    void Record(const std::string& name, const std::string& hash) {
        mHashes[name] = hash;
        std::ofstream(HashFile()) << mHashes.dump(4) << "\n";
    }

private:
    int mFd;
    json mHashes;
};

// The frame loop's window answers, but the window's focus, place and size stay out of the
// picture: other test programs' windows come and go on the same display.
class SteadyWindowEvents : public AppWindowEvents {
public:
    void OnMinimise() override {}
    void OnFocusGained() override {}
    void OnFocusLost() override {}
    void OnMoveOrSize() override {}
};

class FramePixelsTest : public testing::TestWithParam<PixelCase> {
protected:
    void SetUp() override {
        if (!TestKit::HaveDisplay())
            GTEST_SKIP() << "no X display";
        // The pointer in the far corner of the screen, off the window, so that no button lights up.
        TestKit::MovePointer(100000, 100000);
        // Files the game writes while playing would make the frames depend on earlier runs.
        for (const char* file : {"Selections.json", "winScreenData.json", "TarnEngine_tempSave_.json"})
            fs::remove(fs::path("./data/jsons") / file);
        // A window of the benchmarks' size, whatever the copied settings say.
        json settings = json::parse(TestKit::ReadFile("./data/jsons/UserInfo.json"), nullptr, false);
        if (!settings.is_object())
            settings = json::object();
        settings["Window"] = {{"Full screen", false}, {"Size", {{"Width", kWidth}, {"Height", kHeight}}}, {"VSync", false}};
        std::ofstream("./data/jsons/UserInfo.json") << settings.dump(4);
    }

    void TearDown() override {
        InstallWindowEvents(nullptr);
        if (mStarted)
            GetSingleton<ResourceManager>()->Shutdown();
        Platform::DestroyMainWindow();
        DeleteSingletons();
        Platform::SetFakeClock(nullptr, 0);
    }

    // The engine's own start-up on a clock whose every reading is a sixtieth of a second on.
    bool Start() {
        SeedRand15(1);
        Platform::SetFakeClock([this] { return ++mTicks; }, 60);
        mStarted = GetSingleton<MainEngine>()->Initialize();
        if (!mStarted)
            return false;
        InstallWindowEvents(&mEvents);
        GetSingleton<FRC>()->Reset();
        GetSingleton<Editor>()->mEditorMode = false;
        return true;
    }

    // The switch the frame loop makes once the screen is dark and the music silent.
    static void SwitchFromDark(const std::string& file) {
        Graphics* graphics = GetSingleton<Graphics>();
        graphics->mGeneralModCol.w = 0.0f;
        Scene* scene = GetSingleton<Scene>();
        scene->SetNextScene("./data/jsons/" + file, false);
        scene->ChangeScene();
        endOfFadingOut screen(1);
        Dispatcher()->SendMessage(graphics, &screen);
        endOfFadingOut music(2);
        Dispatcher()->SendMessage(GetSingleton<ZELAudioSystem>(), &music);
    }

    // One frame of the main loop lasting a sixtieth of a second.
    static void Frame() {
        GetSingleton<MainEngine>()->Frame();
        GetSingleton<FRC>()->mFrameTime = 1.0 / 60.0;
    }

    static std::vector<unsigned char> WindowPixels() { return TestKit::ReadWindowPixels(kWidth, kHeight); }

    TestKit::DataTreeCopy mTree;
    SteadyWindowEvents mEvents;
    TestKit::BoxRecorder mBoxes{Platform::IDIGNORE};
    uint64_t mTicks = 1000;
    bool mStarted = false;
};

TEST_P(FramePixelsTest, FirstFrameAfterTheFadeInLooksAsRecorded) {
    const PixelCase& c = GetParam();
    ASSERT_TRUE(Start()) << "the program did not start";
    if (c.write)
        c.write();
    SwitchFromDark(c.file);
    if (c.loaded)
        c.loaded();

    Graphics* graphics = GetSingleton<Graphics>();
    int frames = 0;
    do {
        Frame();
    } while (graphics->mFading && ++frames < kFadeFrameLimit);
    ASSERT_FALSE(graphics->mFading) << c.file << ": the fade-in did not end";
    // The buffer the frame drew is read once the swap has shown it; the software renderer
    // keeps it as it was.
    Frame();
    const std::vector<unsigned char> pixels = WindowPixels();
    SavePicture(c.name, pixels);
    const std::string hash = HashPixels(pixels);

    // A frame left dark would match a dark frame recorded for the wrong reason.
    size_t lit = 0;
    for (size_t i = 0; i < pixels.size(); i += 4)
        lit += pixels[i] + pixels[i + 1] + pixels[i + 2] > 30;
    EXPECT_GT(lit, pixels.size() / 4 / 50) << c.file << ": the frame is almost all dark";

    HashTable table;
    if (Recording()) {
        table.Record(c.name, hash);
        return;
    }
    const std::string recorded = table.Find(c.name);
    ASSERT_FALSE(recorded.empty()) << c.name << " has no recorded frame: record it on the reference drawing path "
                                   << "with ZEL_RECORD_FRAME_HASHES=1";
    EXPECT_EQ(hash, recorded) << c.name << ": the frame differs from the recorded one; it is in "
                              << (TestKit::BinaryDir() / "frame-pixels" / (c.name + ".ppm")).string();
}

INSTANTIATE_TEST_SUITE_P(Scenes, FramePixelsTest, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<PixelCase>& info) {
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

} // namespace
} // namespace ZEL
