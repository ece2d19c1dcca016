// The shipped splash, menu and level scenes: each loads without a diagnostic, is written back exactly as
// it is stored, and gives every space its two cameras and its editor camera.
#include "Engine/Logic/LogicSystem.h"
#include "Engine/Physics/Collisions.h"
#include "Engine/Physics/Physics.h"
#include "FrameKit.h"

namespace ZEL {
namespace {

const char* const kShippedScenes[] = {"Disclaimer_ZR", "Disclaimer_Team", "Disclaimer_Intro", "MainMenu",
                                      "CharacterSelect", "MapSelect",     "NIVEL_1",          "NIVEL_2",
                                      "NIVEL_3",       "Tutorial",        "WinScreen",        "Credits"};

// Levels are the scenes the button manager pauses with Escape.
bool IsLevel(const std::string& name) {
    return name.find("NIVEL") != std::string::npos || name.find("Tutorial") != std::string::npos;
}

// The scenes hold game components too (the intro's, the menus', the players'), and bodies, colliders and
// sounds, which the factory knows once start-up has registered them.
class SceneFilesTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        if (!mStarted)
            return;
        GetSingleton<ZELAudioSystem>()->Initialize();
        GetSingleton<Factory>()->Register<rigidbody>();
        GetSingleton<Collisions>()->Initialize();
        GetSingleton<LogicSystem>()->Initialize();
    }
};

TEST_F(SceneFilesTest, ShippedScenesLoadQuietlyAndAreWrittenBackUnchanged) {
    for (const char* name : kShippedScenes) {
        const std::string path = std::string("./data/jsons/") + name + ".json";
        bool loaded = false;
        const std::string printed = TestKit::Printed([&] { loaded = mScene->LoadFile(path); });
        ASSERT_TRUE(loaded) << path;
        EXPECT_EQ(printed, "") << path;
        EXPECT_EQ(mScene->mName, name);
        json written;
        mScene->WriteJson(written);
        EXPECT_EQ(written.dump(4), TestKit::ReadFile(path)) << path;
        EXPECT_TRUE(mBoxes.mBoxes.empty()) << path;
    }
}

// The whole-program tests' own levels are held to the same form as the shipped ones.
TEST_F(SceneFilesTest, TestLevelsLoadQuietlyAndAreWrittenBackUnchanged) {
    for (const char* name : {"NIVEL_Platforms", "NIVEL_Flow"}) {
        const std::string path = (TestKit::SourceDir() / "tests/Integration" / (std::string(name) + ".json")).string();
        bool loaded = false;
        const std::string printed = TestKit::Printed([&] { loaded = mScene->LoadFile(path); });
        ASSERT_TRUE(loaded) << path;
        EXPECT_EQ(printed, "") << path;
        EXPECT_EQ(mScene->mName, name);
        json written;
        mScene->WriteJson(written);
        EXPECT_EQ(written.dump(4), TestKit::ReadFile(path)) << path;
    }
}

// Each prefab fills an object without a diagnostic, and the object writes the prefab's entry back.
TEST_F(SceneFilesTest, ShippedPrefabsLoadQuietlyAndAreWrittenBackUnchanged) {
    const json prefabs = json::parse(TestKit::ReadFile("./data/jsons/prefabs.json"), nullptr, false);
    ASSERT_TRUE(prefabs.is_object() && prefabs.contains("Prefabs") && prefabs["Prefabs"].is_array());
    ASSERT_FALSE(prefabs["Prefabs"].empty());
    Space* main = AddSpace("Main", 10);
    for (const json& entry : prefabs["Prefabs"]) {
        const std::string name = entry.value("Name", std::string());
        GameObject* object = GetSingleton<Factory>()->Create<GameObject>();
        object->mSpace = main;
        main->AddChild(object, false);
        const std::string printed = TestKit::Printed([&] { object->LoadFromPrefab(name.c_str()); });
        EXPECT_EQ(printed, "") << name;
        json written;
        object->WriteJson(written);
        EXPECT_EQ(written.dump(4), entry.dump(4)) << name;
    }
}

TEST_F(SceneFilesTest, EverySpaceOfTheShippedScenesShowsTwoCamerasAndKeepsItsEditorCameraOff) {
    for (const char* name : kShippedScenes) {
        ASSERT_TRUE(mScene->LoadFile(std::string("./data/jsons/") + name + ".json"));
        mGraphics->SwitchCameras(false);
        ASSERT_FALSE(mScene->mSpaces.empty()) << name;
        for (Space* space : mScene->mSpaces) {
            const std::vector<Camera*>& cameras = mGraphics->mCameras[space];
            ASSERT_EQ(cameras.size(), 3u) << name << " " << space->mName;
            EXPECT_TRUE(cameras[0]->mEnabled && cameras[1]->mEnabled) << name;
            EXPECT_FALSE(cameras[2]->mEnabled) << name;
            EXPECT_TRUE(cameras[2]->mEditorCamera) << name;
            EXPECT_FALSE(cameras[0]->mEditorCamera || cameras[1]->mEditorCamera) << name;
        }
        // The first space is the one under the others ("Main", or "Characters" for the selection).
        Space* main = mScene->mSpaces.front();
        main->Update();
        const std::vector<Camera*>& cameras = mGraphics->mCameras[main];
        const ZEVec2 topRight(static_cast<float>(kWidth) / 2, static_cast<float>(kHeight) / 2);
        const ZEVec2 bottomLeft(-static_cast<float>(kWidth) / 2, -static_cast<float>(kHeight) / 2);
        if (!IsLevel(name)) {
            // The first camera shows the whole window at one unit a pixel of the 1280 by 720 layout;
            // the credits rise through a view sixteen units wide, their speeds being units a second.
            const ZEVec2 expected = std::string(name) == "Credits" ? ZEVec2(8.0f, 4.5f) : ZEVec2(640.0f, 360.0f);
            ZEVec2 corner = topRight;
            cameras[0]->ScreenToWorld(corner);
            EXPECT_NEAR(corner.x, expected.x, 1e-3) << name;
            EXPECT_NEAR(corner.y, expected.y, 1e-3) << name;
            continue;
        }
        // A level's first camera shows the top half of the window, its second the bottom half,
        // each a view of the same shape as its half.
        for (size_t i = 0; i < 2; ++i) {
            const Camera* camera = cameras[i];
            const ZEVec4 half = i == 0 ? ZEVec4(0, 0.5f, 1, 1) : ZEVec4(0, 0, 1, 0.5f);
            EXPECT_EQ(camera->mViewport.x, half.x) << name << " camera " << i;
            EXPECT_EQ(camera->mViewport.y, half.y) << name << " camera " << i;
            EXPECT_EQ(camera->mViewport.z, half.z) << name << " camera " << i;
            EXPECT_EQ(camera->mViewport.w, half.w) << name << " camera " << i;
            EXPECT_NEAR(camera->mViewRect.x / camera->mViewRect.y, 1280.0f / 360.0f, 1e-3) << name;
            ZEVec2 corner = i == 0 ? topRight : bottomLeft;
            camera->ScreenToWorld(corner);
            const ZEVec3& at = camera->mTransform->mWorld.mPosition;
            const float sign = i == 0 ? 1.0f : -1.0f;
            EXPECT_NEAR(corner.x, at.x + sign * camera->mViewRect.x / 2, 1e-3) << name << " camera " << i;
            EXPECT_NEAR(corner.y, at.y + sign * camera->mViewRect.y / 2, 1e-3) << name << " camera " << i;
        }
    }
}

TEST_F(SceneFilesTest, ShippedPrefabsReadQuietlyAndAreWrittenBackUnchanged) {
    const std::string path = "./data/jsons/prefabs.json";
    const json prefabs = json::parse(TestKit::ReadFile(path), nullptr, false);
    ASSERT_TRUE(prefabs.is_object() && prefabs.contains("Prefabs") && prefabs["Prefabs"].is_array()) << path;
    EXPECT_EQ(prefabs.dump(4), TestKit::ReadFile(path)) << "in the form the generator writes";
    ASSERT_FALSE(prefabs["Prefabs"].empty());
    for (const json& entry : prefabs["Prefabs"]) {
        GameObject* object = GetSingleton<Factory>()->Create<GameObject>();
        const std::string printed = TestKit::Printed([&] { object->ReadJson(entry); });
        EXPECT_EQ(printed, "") << object->mName;
        json written;
        object->WriteJson(written);
        EXPECT_EQ(written.dump(4), entry.dump(4)) << object->mName;
        delete object;
    }
}

} // namespace
} // namespace ZEL
