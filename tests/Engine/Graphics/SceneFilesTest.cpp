// The shipped splash and menu scenes: each loads without a diagnostic, is written back exactly as
// it is stored, and gives every space its two cameras and its editor camera.
#include "Engine/Logic/LogicSystem.h"
#include "FrameKit.h"

namespace ZEL {
namespace {

const char* const kShippedScenes[] = {"Disclaimer_ZR",   "Disclaimer_Team", "Disclaimer_Intro", "MainMenu",
                                      "CharacterSelect", "MapSelect",       "WinScreen"};

// The scenes hold game components too (the intro's, the menus'), which the factory knows once the
// logic system has registered its types.
class SceneFilesTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        if (!mStarted)
            return;
        GetSingleton<LogicSystem>()->Initialize();
        // The menu scenes' music and sounds play through the audio system, which files their class.
        GetSingleton<ZELAudioSystem>()->Initialize();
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
        // The first camera shows the whole window at one unit a pixel of the 1280 by 720 layout.
        Space* base = mScene->mSpaces.front();
        base->Update();
        Camera* first = mGraphics->mCameras[base].front();
        ZEVec2 corner(static_cast<float>(kWidth) / 2, static_cast<float>(kHeight) / 2);
        first->ScreenToWorld(corner);
        EXPECT_NEAR(corner.x, 640.0f, 1e-3) << name;
        EXPECT_NEAR(corner.y, 360.0f, 1e-3) << name;
    }
}

} // namespace
} // namespace ZEL
