// A scene switch frame by frame, with the music of the scenes' emitters playing: the scene waits
// for the screen fade and the music fade, then the new menu's music goes on where the old one was.
#include "AudioRig.h"

#include "Engine/Core/Space.h"
#include "Engine/Graphics/Graphics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace ZEL::TestKit {
namespace {

// A scene file in the written form: a "Main" space with one object holding a transform and an
// emitter whose one sound is the looping, playing music.
std::string MenuScene(const std::string& name, const std::string& music) {
    const json transform = {{"_type", "TransformComp"},
                            {"Postion", {{"x", 0.0}, {"y", 0.0}, {"z", 0.0}}},
                            {"Scale", {{"x", 1.0}, {"y", 1.0}}},
                            {"Rotation", 0.0}};
    const json emitter = {{"_type", "EmiterComp"},
                          {"All Audios", json::array({{{"Audio", {{"FullPath", music}}},
                                                       {"Component name:", "Emiter Component"},
                                                       {"EmitingDist", 100.0},
                                                       {"Looping", true},
                                                       {"MyGroupId", "Music"},
                                                       {"Paused", false},
                                                       {"Volume", 1.0},
                                                       {"VolumePer", 100}}})}};
    const json object = {{"Children", nullptr}, {"Components", json::array({transform, emitter})},
                         {"Enabled", true},     {"Name", "Music"},
                         {"Tag", ""},           {"Uid", 7}};
    const json space = {{"Children", json::array({object})}, {"Components", nullptr}, {"DrawOrder", 3},
                        {"Enabled", true}, {"Name", "Main"}, {"Tag", ""}, {"Uid", 1}};
    return json({{"name", name}, {"spaces", json::array({space})}}).dump(4);
}

class SceneSwitchTest : public AudioTest {
protected:
    void SetUp() override {
        AudioTest::SetUp();
        mScene = GetSingleton<Scene>();
        mGraphics = GetSingleton<Graphics>();
        // As the main engine subscribes the scene at start-up.
        ZELMessageDispatcher* dispatcher = Dispatcher();
        dispatcher->Subscribe<Scene, endOfFadingOut>(mGraphics, mScene, &Scene::OnEndOfFadingOut);
        dispatcher->Subscribe<Scene, endOfFadingIn>(mGraphics, mScene, &Scene::OnEndOfFadingIn);
        dispatcher->Subscribe<Scene, endOfFadingOut>(mAudio, mScene, &Scene::OnEndOfFadingOut);
        dispatcher->Subscribe(mGraphics, &mScreenReports, &FadeReports::On);
        const std::string music = WriteSound("Menu Music");
        mDir.Write("data/jsons/MainMenu.json", MenuScene("MainMenu", music));
        mDir.Write("data/jsons/MapSelect.json", MenuScene("MapSelect", music));
    }

    // The main loop's order: the audio system's update, then the screen fade of the rendering.
    void GameFrame() {
        Frame();
        std::vector<Space*> drawn;
        mGraphics->UpdateFade(drawn);
    }

    // Starts a switch and steps frames until the scene has switched; the frames taken (0: never).
    int SwitchTo(const std::string& path) {
        mScene->SetNextScene(path, false);
        mScene->ChangeScene();
        for (int frame = 1; frame <= 1000; ++frame) {
            GameFrame();
            if (mScene->mCurrentScene == path)
                return frame;
        }
        return 0;
    }

    Audio& SceneMusic() {
        Space* main = mScene->FindSpace("Main");
        EXPECT_NE(main, nullptr);
        EXPECT_EQ(main->mChildren.size(), 1u);
        return main->mChildren.at(0)->GetComp<EmiterComp>()->mAudios.at(0);
    }

    Scene* mScene = nullptr;
    Graphics* mGraphics = nullptr;
    FadeReports mScreenReports;
};

TEST_F(SceneSwitchTest, SwitchWaitsForTheMusicFadeOutAndTheMenuMusicGoesOn) {
    struct Case {
        const char* label;
        float screenLevel;  // the screen's brightness when the switch starts
        bool musicLast;
    };
    const Case cases[] = {
        {"the screen fades out last", 1.0f, false},
        {"the music fades out last", 0.0001f, true},
    };
    for (const Case& c : cases) {
        ASSERT_GT(SwitchTo("./data/jsons/MainMenu.json"), 0) << c.label;
        Frame(150);  // both fade-ins are over; the music plays
        Audio& old = SceneMusic();
        ASSERT_TRUE(Playing(old)) << c.label;
        ASSERT_FALSE(Paused(old)) << c.label;
        EXPECT_EQ(mAudio->mEmitters.size(), 1u) << c.label;
        Platform::Audio::Channel* oldChannel = old.mChannel;
        const unsigned position = PositionMs(old);
        ASSERT_GT(position, 0u) << c.label;

        mGraphics->mGeneralModCol.w = c.screenLevel;
        mReports.mWhich.clear();
        mScreenReports.mWhich.clear();
        mScene->SetNextScene("./data/jsons/MapSelect.json", false);
        mScene->ChangeScene();
        int musicFrame = 0;
        int screenFrame = 0;
        int switchFrame = 0;
        for (int frame = 1; frame <= 1000 && !switchFrame; ++frame) {
            GameFrame();
            if (!musicFrame && !mReports.mWhich.empty())
                musicFrame = frame;
            if (!screenFrame && !mScreenReports.mWhich.empty())
                screenFrame = frame;
            if (mScene->mCurrentScene == "./data/jsons/MapSelect.json")
                switchFrame = frame;
            else
                EXPECT_TRUE(!musicFrame || !screenFrame) << c.label << ": both fades ended, no switch";
        }
        // The music at full volume loses 0.03 per frame: below silence in frame 35.
        EXPECT_EQ(musicFrame, 35) << c.label;
        EXPECT_EQ(musicFrame > screenFrame, c.musicLast) << c.label;
        EXPECT_EQ(switchFrame, std::max(musicFrame, screenFrame)) << c.label;
        EXPECT_EQ(mReports.mWhich, std::vector<int32_t>{2}) << c.label;

        bool oldPlaying = true;
        oldChannel->isPlaying(&oldPlaying);
        EXPECT_FALSE(oldPlaying) << c.label;
        Audio& fresh = SceneMusic();
        EXPECT_EQ(mAudio->mEmitters.size(), 1u) << c.label;
        EXPECT_TRUE(Playing(fresh)) << c.label;
        EXPECT_FALSE(Paused(fresh)) << c.label;
        EXPECT_EQ(LoopCount(fresh), -1) << c.label;
        EXPECT_EQ(PositionMs(fresh), position) << c.label;
        EXPECT_TRUE(mAudio->mFading) << c.label;
        EXPECT_GT(mAudio->mFadeStep, 0.0f) << c.label;
    }
}

} // namespace
} // namespace ZEL::TestKit
