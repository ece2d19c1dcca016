// The finish line: the first player's touch wins and stops that player with the "Level Win"
// sound; two seconds of updates later the win screen is asked for and the winner file written.
#include "Engine/App/Scene.h"
#include "Engine/Audio/AudioSystem.h"
#include "Engine/Audio/Emitter.h"
#include "Engine/Core/FRC.h"
#include "Engine/Core/Factory.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/MessageDispatcher.h"
#include "Engine/Core/Space.h"
#include "Engine/Core/TransformComp.h"
#include "Engine/Graphics/Graphics.h"
#include "Engine/Physics/Collisions.h"
#include "Engine/Resources/ResourceManager.h"
#include "Game/Flow/FinishLine.h"
#include "Game/Player/Player.h"
#include "Platform/Audio/Channel.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace ZEL {
namespace {

// These tests drive the finish line by hand: a touch is a collision message sent to the line's
// object, and time passes only through direct calls of its update. SetUp builds one space with the
// sounds loaded and a fixed frame time, AddLine starts a line in it, and the tests then count
// updates until the line is finished and look at the next scene and the winner file. The
// singletons and the file on disk are shared state, so the file is removed before a test and the
// singletons are deleted after it.
constexpr const char* kWinnerFile = "data/jsons/winScreenData.json";

class FinishLineTest : public testing::Test {
protected:
    void SetUp() override {
        // Removing a path that does not exist is no error, so the later checks that no file is
        // there start out true either way.
        std::filesystem::remove(kWinnerFile);
        ResourceManager* manager = GetSingleton<ResourceManager>();
        // What loading prints is collected and dropped, so it does not mix with the output a test
        // examines.
        TestKit::Printed([manager] {
            manager->Initialize();
            manager->LoadFolder("./data/Music_Sounds/");
            GetSingleton<ZELAudioSystem>()->Initialize();
        });
        GetSingleton<Factory>()->Register<TransformComp>();
        // A 64th of a second is exact in binary: two seconds are exactly 128 updates.
        GetSingleton<FRC>()->mFrameTime = 1.0 / 64.0;
        mScene = GetSingleton<Scene>();
        // A level stands as the next scene at first, so a change to the win screen can only come
        // from the line.
        mScene->mNextScene = "./data/jsons/NIVEL_1.json";
        mSpace = GetSingleton<Factory>()->Create<Space>();
        mSpace->mName = "Main";
        mSpace->mSpace = mSpace;
        mScene->mSpaces.push_back(mSpace);
    }
    void TearDown() override {
        // The order matters: the space with its objects goes first, then the resources, and the
        // singletons last, because the two calls before still reach their targets through them.
        mScene->RemoveSpaces();
        GetSingleton<ResourceManager>()->Shutdown();
        DeleteSingletons();
    }

    GameObject* AddObject(const std::string& name) {
        GameObject* object = GetSingleton<Factory>()->Create<GameObject>();
        object->mName = name;
        object->AddComp<TransformComp>();
        mSpace->AddChild(object, true);
        return object;
    }
    // An object with a Player component, neither initialised nor started: the line reads only
    // its name and move force.
    Player* AddPlayer(const std::string& name) { return AddObject(name)->AddComp<Player>(); }

    FinishLine* AddLine(GameObject* object = nullptr) {
        // A caller can hand in an object that already has components, such as an emitter with a
        // sound; otherwise the line gets a fresh object with only a transform.
        if (!object)
            object = AddObject("Finish Line");
        FinishLine* line = object->AddComp<FinishLine>();
        object->Initialize();
        object->Start();
        return line;
    }

    static void Touch(FinishLine* line, GameObject* other) {
        // The message lives on the stack and the tests read the result right after the call, so
        // the handlers have to run inside SendMessage.
        collisionEnter touch;
        touch.otherObject = other;
        Dispatcher()->SendMessage(line->mOwner, &touch);
    }

    static bool Playing(const Audio& audio) {
        // The start values make a failed query count as silence: if getPaused writes nothing,
        // paused stays true and the answer is false.
        bool playing = false, paused = true;
        if (!audio.mChannel)
            return false;
        audio.mChannel->isPlaying(&playing);
        audio.mChannel->getPaused(&paused);
        return playing && !paused;
    }

    TestKit::DataTreeCopy mTree;
    Scene* mScene = nullptr;
    Space* mSpace = nullptr;
};

TEST_F(FinishLineTest, TheFirstTouchWinsAndTheWinScreenFollowsTwoSecondsOfUpdatesLater) {
    FinishLine* line = AddLine();
    Player* first = AddPlayer("player1");
    Player* second = AddPlayer("player2");
    ASSERT_NE(line->mEmitter, nullptr);
    // The object came with a transform and the line only, so the emitter and its single entry were
    // added by the line itself.
    ASSERT_EQ(line->mEmitter->mAudios.size(), 1u);
    EXPECT_EQ(SoundNameOf(line->mEmitter->mAudios[0]), "Level Win");
    EXPECT_EQ(line->mEmitter->mAudios[0].mGroupId, "SFX");

    Touch(line, second->mOwner);
    EXPECT_EQ(line->mWinner, 2);
    EXPECT_EQ(second->mMoveForce.x, 0.0f);
    EXPECT_TRUE(Playing(line->mEmitter->mAudios[0]));
    // Stopped by hand, so that if the sound plays after the touches below, one of them must have
    // started it again.
    line->mEmitter->mAudios[0].mChannel->stop();

    // The other player, in the same frame or during the delay: neither stopped nor greeted.
    for (int i = 0; i < 3; ++i) {
        Touch(line, first->mOwner);
        Touch(line, second->mOwner);
    }
    EXPECT_EQ(line->mWinner, 2);
    // 50 is the force a Player made here has before anything changes it, so the three touches left
    // the first player alone.
    EXPECT_EQ(first->mMoveForce.x, 50.0f);
    EXPECT_FALSE(Playing(line->mEmitter->mAudios[0]));

    // The count-down starts with the first update after the touch.
    for (int update = 1; update < 128; ++update) {
        // 127 updates make 127/64 = 1.984375 seconds, still short of two. The 128th, after the
        // loop, brings the sum to exactly 2.0, so reaching the delay is enough and it need not be
        // exceeded.
        line->FrameUpdate();
        ASSERT_FALSE(line->mFinished) << "after " << update << " updates";
    }
    EXPECT_FALSE(std::filesystem::exists(kWinnerFile));
    line->FrameUpdate();
    EXPECT_TRUE(line->mFinished);
    EXPECT_EQ(mScene->mNextScene, "./data/jsons/WinScreen.json");
    EXPECT_TRUE(GetSingleton<Graphics>()->mFading);
    EXPECT_EQ(TestKit::ReadFile(kWinnerFile), "{\"won\":2}");

    // Finished for good: the file is written once.
    std::filesystem::remove(kWinnerFile);
    // 200 updates are longer than another whole delay of 128, so a count that began anew would
    // have written the file again by then.
    for (int update = 0; update < 200; ++update)
        line->FrameUpdate();
    EXPECT_FALSE(std::filesystem::exists(kWinnerFile));
}

TEST_F(FinishLineTest, TheFirstPlayerCrossingFirstWritesOne) {
    FinishLine* line = AddLine();
    Player* first = AddPlayer("player1");
    for (int update = 0; update < 30; ++update)
        line->FrameUpdate();
    EXPECT_FALSE(line->mFinished) << "nobody crossed: no count-down";
    Touch(line, first->mOwner);
    for (int update = 0; update < 128; ++update)
        line->FrameUpdate();
    EXPECT_EQ(TestKit::ReadFile(kWinnerFile), "{\"won\":1}");
}

TEST_F(FinishLineTest, OnlyPlayersCountAndOnlyTheTwoNamedOnesWin) {
    FinishLine* line = AddLine();
    // The name begins like a player's, but the object has no Player component, so the touch is
    // ignored. A touch with a null object is ignored too.
    GameObject* crate = AddObject("player1 crate");
    Player* stranger = AddPlayer("player3");
    Player* first = AddPlayer("player1");
    Touch(line, crate);
    Touch(line, nullptr);
    EXPECT_EQ(line->mWinner, 0);
    EXPECT_FALSE(Playing(line->mEmitter->mAudios[0]));

    // A Player with another name is stopped and sets off the sound, but the winner stays 0. As 0
    // also means that nobody has won yet, the line remains open for the next touch.
    Touch(line, stranger->mOwner);
    EXPECT_EQ(line->mWinner, 0);
    EXPECT_EQ(stranger->mMoveForce.x, 0.0f) << "another Player is stopped all the same";
    EXPECT_TRUE(Playing(line->mEmitter->mAudios[0]));
    Touch(line, first->mOwner);
    EXPECT_EQ(line->mWinner, 1) << "and a later touch still records a winner";
}

TEST_F(FinishLineTest, AnEmitterThatHasTheSoundGetsNoSecondEntry) {
    GameObject* object = AddObject("Finish Line");
    auto* emitter = object->AddComp<EmiterComp>();
    emitter->mAudios.emplace_back();
    // The path uses backslashes, unlike the folder loaded in SetUp, and the line must still
    // recognise the sound as the one it needs.
    emitter->mAudios.back().SetSound(".\\data\\Music_Sounds\\SOUND FX\\Juego\\Level Win.mp3");
    FinishLine* line = AddLine(object);
    EXPECT_EQ(line->mEmitter, emitter);
    EXPECT_EQ(emitter->mAudios.size(), 1u);
    // Nor when its space starts again.
    object->Start();
    EXPECT_EQ(emitter->mAudios.size(), 1u);
}

TEST_F(FinishLineTest, AWinnerFileThatCannotBeWrittenIsReportedAndTheWinScreenStillFollows) {
    // A directory in the file's place makes opening it for writing fail, while the path itself
    // stays valid.
    std::filesystem::create_directories(kWinnerFile);
    FinishLine* line = AddLine();
    Touch(line, AddPlayer("player1")->mOwner);
    const std::string printed = TestKit::Printed([&] {
        for (int update = 0; update < 128; ++update)
            line->FrameUpdate();
    });
    EXPECT_TRUE(line->mFinished);
    EXPECT_EQ(mScene->mNextScene, "./data/jsons/WinScreen.json");
    // One line for all 128 updates: the failed write is reported once and not tried again each
    // frame.
    EXPECT_EQ(TestKit::CountLines(printed), 1) << printed;
    EXPECT_NE(printed.find("winScreenData.json"), std::string::npos) << printed;
}

TEST_F(FinishLineTest, AfterShutdownTouchesReachNothing) {
    FinishLine* line = AddLine();
    line->mOwner->Start(); // a second start files no second handler
    // The object was started twice, so this single Shutdown has to leave no handler at all; a
    // leftover one would record player 1 as the winner.
    line->Shutdown();
    Touch(line, AddPlayer("player1")->mOwner);
    EXPECT_EQ(line->mWinner, 0);
}

} // namespace
} // namespace ZEL
