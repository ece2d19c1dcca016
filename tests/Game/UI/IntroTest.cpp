// The intro: its seven scenes on one skeletal-animation component, one after another, the screen
// fade-out after the last, and the end of the splash sequence; first through the splash runner
// on the shipped scenes, frame by frame on a fake clock, then the component's steps one by one.
#include "Engine/Animation/SkeletonAnimComp.h"
#include "Engine/App/Disclaimer.h"
#include "Engine/Core/FRC.h"
#include "Engine/Core/Input.h"
#include "Engine/Graphics/FrameKit.h"
#include "Engine/Logic/LogicSystem.h"
#include "Game/UI/Intro.h"
#include "Platform/Clock.h"

#include <filesystem>
#include <string>
#include <vector>

namespace ZEL {
namespace {

const std::string kIntroScene = "./data/jsons/Disclaimer_Intro.json";
const char* const kSceneLists[] = {"SCENE 1.spine", "SCENE 2.spine", "SCENE 3 AND 4.spine", "SCENE 5.spine",
                                   "SCENE 6.spine", "SCENE 7.spine", "SCENE 8.spine"};

// Hears what the intro and the graphics system report, by frame.
struct Reports {
    void OnEndOfIntro(endOfIntro*) { mEndOfIntro.push_back(mFrame); }
    void OnFadeOut(endOfFadingOut* message) {
        if (message->mWhich == 1)
            mFadeOutEnds.push_back(mFrame);
    }
    int mFrame = 0;
    std::vector<int> mEndOfIntro;
    std::vector<int> mFadeOutEnds;
};

class IntroTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        if (!mStarted)
            return;
        GetSingleton<LogicSystem>()->Initialize();
        StartFramesAsTheEngineDoes(mTicks);
        ZELMessageDispatcher* dispatcher = Dispatcher();
        dispatcher->Subscribe(mScene, &mReports, &Reports::OnEndOfIntro);
        dispatcher->Subscribe(mGraphics, &mReports, &Reports::OnFadeOut);
    }
    void TearDown() override {
        Platform::SetFakeClock(nullptr, 0);
        FrameTest::TearDown();
    }

    // An object as the intro scene holds it, in a space of its own, initialised and started.
    Intro* AddIntro(bool withSkeleton = true) {
        if (!mSpace) {
            mSpace = AddSpace("Main", 10);
            AddCamera(mSpace);
        }
        GameObject* object = AddObject(mSpace, "Intro", ZEVec3(0, 0, 0), ZEVec2(80, 80));
        if (withSkeleton)
            object->AddComp<SkeletonAnimComp>();
        Intro* intro = object->AddComp<Intro>();
        object->Initialize();
        object->Start();
        return intro;
    }
    static std::string Showing(const Intro* intro) {
        const SkeletonAnimComp* skeleton = intro->mSkeleton;
        return skeleton && skeleton->my_spine ? skeleton->my_spine->mName : std::string();
    }
    // The playing scene's animation ends, as its animation state reports it.
    static void EndScene(Intro* intro, spine::EventType type = spine::EventType_Complete) {
        intro->OnAnimationEvent(intro->mSkeleton ? intro->mSkeleton->animation_state : nullptr, type, nullptr, nullptr);
    }
    static double SceneSeconds(const std::string& list) {
        const SpineData* data = GetResource<SpineData>(list.c_str())->mData;
        return data->mSkeletonData->getAnimations().front()->getDuration() / Intro::kTimeScale;
    }

    uint64_t mTicks = 1000;
    Reports mReports;
    Space* mSpace = nullptr;
};

TEST_F(IntroTest, IntroPlaysItsSevenScenesInOrderThenFadesOutAndEndsTheSplash) {
    std::vector<std::pair<int, std::string>> shown;
    int frame = 0;
    int introLoaded = -1;
    int fadeStart = -1;
    Disclaimer splash;
    splash.mBeforeFrame = [&] {
        // What is seen here the frame before this one did.
        Space* main = mScene->mCurrentScene == kIntroScene ? mScene->FindSpace("Main") : nullptr;
        for (GameObject* object : main ? main->mChildren : std::vector<GameObject*>()) {
            Intro* intro = object->GetComp<Intro>();
            if (!intro)
                continue;
            if (introLoaded < 0)
                introLoaded = frame;
            const std::string name = Showing(intro);
            if (shown.empty() || shown.back().second != name)
                shown.push_back({frame, name});
            if (fadeStart < 0 && intro->mFinished && mGraphics->mFading && mGraphics->mFadeTarget == 0.0f)
                fadeStart = frame;
        }
        mReports.mFrame = ++frame;
        ASSERT_LT(frame, 20000) << "the splash screens did not end";
    };
    const std::string printed = TestKit::Printed([&] { splash.Run(); });

    ASSERT_EQ(shown.size(), std::size(kSceneLists)) << printed;
    for (size_t i = 0; i < shown.size(); ++i)
        EXPECT_EQ(shown[i].second, kSceneLists[i]);
    // Each scene stays for its animation at the intro's time scale, then the next one follows.
    for (size_t i = 0; i + 1 < shown.size(); ++i) {
        const double frames = (shown[i + 1].first - shown[i].first);
        EXPECT_NEAR(frames, SceneSeconds(shown[i].second) * 60, 2.0) << shown[i].second;
    }
    // The fade-out starts as the last animation ends; the intro's end comes with its report.
    ASSERT_GT(fadeStart, 0);
    EXPECT_NEAR(fadeStart - shown.back().first, SceneSeconds(shown.back().second) * 60, 2.0);
    ASSERT_EQ(mReports.mEndOfIntro.size(), 1u);
    ASSERT_FALSE(mReports.mFadeOutEnds.empty());
    EXPECT_GT(mReports.mEndOfIntro[0], fadeStart);
    EXPECT_EQ(mReports.mEndOfIntro[0], mReports.mFadeOutEnds.back());
    EXPECT_EQ(frame, mReports.mEndOfIntro[0]) << "the runner ends in the frame the intro reports its end";
    EXPECT_TRUE(splash.mIntroEnded);
    EXPECT_LT(frame - introLoaded, splash.mIntroTimeLimit * 60);
    // Nor did the runner give up on the intro, nor did any scene fail to load.
    EXPECT_EQ(printed, "");
}

TEST_F(IntroTest, EndOrCompleteShowsTheNextSceneOnceAtTheNextUpdate) {
    struct EventCase {
        spine::EventType type;
        bool advances;
    };
    const EventCase cases[] = {
        {spine::EventType_Start, false},   {spine::EventType_Interrupt, false}, {spine::EventType_End, true},
        {spine::EventType_Complete, true}, {spine::EventType_Dispose, false},   {spine::EventType_Event, false},
    };
    for (const EventCase& c : cases) {
        Intro* intro = AddIntro();
        ASSERT_EQ(Showing(intro), kSceneLists[0]);
        EXPECT_EQ(intro->mSkeleton->time_scale, Intro::kTimeScale);
        EXPECT_FALSE(intro->mSkeleton->const_anim);
        // Several reports before the next step give one switch.
        EndScene(intro, c.type);
        EndScene(intro, c.type);
        EXPECT_EQ(Showing(intro), kSceneLists[0]) << "nothing loads inside the callback";
        intro->Update();
        intro->Update();
        EXPECT_EQ(Showing(intro), kSceneLists[c.advances ? 1 : 0]) << c.type;
        EXPECT_EQ(intro->mNext, c.advances ? 2 : 1) << c.type;
        EXPECT_FALSE(intro->mFinished) << c.type;
    }
}

TEST_F(IntroTest, LastSceneEndFinishesAndFadesTheScreenOut) {
    Intro* intro = AddIntro();
    for (size_t scene = 1; scene < std::size(kSceneLists); ++scene) {
        EndScene(intro);
        intro->Update();
        ASSERT_EQ(Showing(intro), kSceneLists[scene]);
    }
    mGraphics->mFading = false;
    mGraphics->mFadeTarget = 1.0f;
    EndScene(intro, spine::EventType_End);
    EXPECT_TRUE(intro->mFinished);
    EXPECT_FALSE(intro->mAdvance) << "seven files give six switches";
    intro->Update();
    EXPECT_TRUE(mGraphics->mFading);
    EXPECT_EQ(mGraphics->mFadeTarget, 0.0f);
    EXPECT_EQ(Showing(intro), kSceneLists[6]);
    EXPECT_EQ(intro->mNext, 7);
    EXPECT_TRUE(mReports.mEndOfIntro.empty()) << "only the fade-out's end ends the intro";
    // Every step keeps the fade-out going.
    mGraphics->mFading = false;
    intro->Update();
    EXPECT_TRUE(mGraphics->mFading);
}

TEST_F(IntroTest, GraphicsFadeOutEndSendsEndOfIntroUnderTheScene) {
    Intro* intro = AddIntro();
    EXPECT_TRUE(mReports.mEndOfIntro.empty());
    endOfFadingOut screen(1);
    Dispatcher()->SendMessage(mGraphics, &screen);
    EXPECT_EQ(mReports.mEndOfIntro.size(), 1u);
    intro->Shutdown();
    Dispatcher()->SendMessage(mGraphics, &screen);
    EXPECT_EQ(mReports.mEndOfIntro.size(), 1u) << "a shut-down intro no longer listens";
}

TEST_F(IntroTest, SceneThatCannotBeLoadedIsPassedOver) {
    std::filesystem::remove("./data/Spine/SCENE 3 AND 4/SCENE 3 AND 4.json");
    Intro* intro = AddIntro();
    EndScene(intro);
    intro->Update();
    ASSERT_EQ(Showing(intro), kSceneLists[1]);
    EndScene(intro);
    const std::string printed = TestKit::Printed([&] {
        intro->Update();
        intro->Update();
    });
    EXPECT_EQ(Showing(intro), kSceneLists[3]) << "the fourth scene follows the second";
    EXPECT_EQ(TestKit::CountLines(printed), 1) << printed;
    EXPECT_NE(printed.find("SCENE 3 AND 4"), std::string::npos) << printed;
    EXPECT_NE(intro->mSkeleton->animation_state, nullptr);
}

TEST_F(IntroTest, IntroWithoutSkeletonComponentClosesAtOnce) {
    Intro* intro = nullptr;
    const std::string printed = TestKit::Printed([&] { intro = AddIntro(false); });
    EXPECT_NE(printed.find("no SkeletonAnimComp"), std::string::npos) << printed;
    mGraphics->mFading = false;
    intro->Update();
    EXPECT_TRUE(mGraphics->mFading);
    EXPECT_EQ(mGraphics->mFadeTarget, 0.0f);
}

TEST_F(IntroTest, IntroRemovedBeforeItsSkeletonLeavesNoListenerBehind) {
    Intro* intro = AddIntro();
    SkeletonAnimComp* skeleton = intro->mSkeleton;
    intro->mOwner->RemoveComp(intro);
    // Playing the scene to its end reports to whoever listens; nobody must.
    GetSingleton<FRC>()->mFrameTime = 10.0;
    skeleton->Update();
    ASSERT_NE(skeleton->animation_state->getCurrent(0), nullptr);
    EXPECT_TRUE(skeleton->animation_state->getCurrent(0)->isComplete());
}

} // namespace
} // namespace ZEL
