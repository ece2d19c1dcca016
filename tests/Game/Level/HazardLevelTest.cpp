// The hazard level of the whole-program test, in-process: built from the level builders, it loads
// without a word, is written back as it was built, and ten seconds of play with both players keep
// it quiet while every hazard does its part.
#include "../../Integration/HazardLevel.h"
#include "Game/GameKit.h"
#include "Game/Level/BreakablePlatform.h"
#include "Game/Level/ForceField.h"
#include "Game/Level/PressingMachine.h"
#include "HazardTestKit.h"

#include <fstream>
#include <set>

namespace ZEL {
namespace {

using namespace HazardTestKit;
using TestKit::Printed;

class HazardLevelTest : public HazardTest {
protected:
    // The level written into the data copy and loaded as a scene switch loads it.
    void LoadHazardLevel(bool start = true) {
        // An ASSERT that fails in this helper returns from the helper only, so the calling test
        // still goes on to its next line.
        const json level = HazardLevel::Level();
        ASSERT_FALSE(SceneKit::Failed());
        // The text is kept with an indent of 4, the same one the write-back check uses, so the two
        // can be compared as plain strings.
        mFile = level.dump(4);
        // The unnamed stream closes at the end of this statement, so the whole file is on disk
        // before LoadFile opens it.
        std::ofstream("data/jsons/NIVEL_HAZARDS.json") << mFile;
        bool loaded = false;
        mLoadPrinted = Printed([&] { loaded = mScene->LoadFile("./data/jsons/NIVEL_HAZARDS.json"); });
        ASSERT_TRUE(loaded);
        // A caller passing false starts the spaces itself and can catch what starting prints apart
        // from what loading printed.
        if (!start)
            return;
        for (Space* space : mScene->mSpaces)
            space->Start();
        TransformPass();
    }
    template <class T>
    T* Find(const char* name) const {
        // Gives null both for a missing object and for an object without a T, so callers check the
        // result before using it.
        GameObject* object = LevelObject(name);
        return object ? object->GetComp<T>() : nullptr;
    }

    std::string mFile;
    std::string mLoadPrinted;
};

TEST_F(HazardLevelTest, TheLevelLoadsQuietlyAndIsWrittenBackAsBuilt) {
    LoadHazardLevel(false);
    EXPECT_EQ(mLoadPrinted, "");
    json written;
    mScene->WriteJson(written);
    EXPECT_EQ(written.dump(4), mFile);
    for (const char* name : {"Spikes", "Spring", "Current", "Fountain", "Press", "Ledge", "Crumbling", "Turret", "Wall", "Secret",
                             "Spawner", "player1", "player2"})
        EXPECT_NE(LevelObject(name), nullptr) << name;
    EXPECT_NE(Find<OutOfBounds>("player1"), nullptr);
    EXPECT_TRUE(mBoxes.mBoxes.empty());
    // Starting is captured on its own, after the write-back, so the comparison above sees the
    // level as loaded and not as changed by Start.
    const std::string started = Printed([&] {
        for (Space* space : mScene->mSpaces)
            space->Start();
    });
    EXPECT_EQ(started, "");
}

TEST_F(HazardLevelTest, TheBulletPrefabLoadsQuietly) {
    GameObject* object = GetSingleton<Factory>()->Create<GameObject>();
    Main()->AddChild(object, false);
    const std::string printed = Printed([&] {
        object->LoadFromPrefab("Bullet");
        Begin(object);
    });
    EXPECT_EQ(printed, "");
    EXPECT_NE(object->GetComp<Bullet>(), nullptr);
    EXPECT_NE(object->GetComp<SkeletonRenderable>(), nullptr);
    ASSERT_NE(object->GetComp<SkeletonAnimComp>(), nullptr);
    EXPECT_EQ(TrackZeroName(object->GetComp<SkeletonAnimComp>()), "animation");
}

TEST_F(HazardLevelTest, TenSecondsOfPlayKeepItQuietAndEveryHazardMoves) {
    LoadHazardLevel();
    Space* main = mScene->FindSpace("Main");
    auto* press = Find<PressingMachine>("Press");
    auto* current = Find<ForceField>("Fountain");
    ASSERT_NE(press, nullptr);
    ASSERT_NE(current, nullptr);
    std::set<std::string> pressStates;
    std::set<std::string> currentStates;
    size_t mostBullets = 0;
    size_t mostBoxes = 0;
    const std::string printed = Printed([&] {
        for (int f = 0; f < 600; ++f) {
            Step();
            // The sets keep each state name once, however many frames it lasts, so their sizes
            // count the distinct states visited. A machine without a state would add the empty
            // name.
            pressStates.insert(CurrentState(press));
            currentStates.insert(CurrentState(current));
            size_t bullets = 0, boxes = 0;
            for (GameObject* object : main->mChildren) {
                // Each comparison adds 0 or 1. An object marked destroyed is left out even while
                // it is still in the list.
                bullets += object->mName == "Bullet" && !object->mDestroyed;
                boxes += object->mName == "ephemeral" && !object->mDestroyed;
            }
            // This is the peak of one frame, not the total ever made, so the upper limits below
            // fail if old bullets or boxes pile up.
            mostBullets = std::max(mostBullets, bullets);
            mostBoxes = std::max(mostBoxes, boxes);
        }
    });
    EXPECT_EQ(printed, "");
    EXPECT_EQ(pressStates.size(), 5u) << "the press went round its cycle";
    EXPECT_EQ(currentStates.size(), 4u) << "the current sank and rose";
    EXPECT_GE(mostBullets, 1u);
    EXPECT_LE(mostBullets, 2u) << "each bullet ends on the wall";
    EXPECT_GE(mostBoxes, 4u);
    EXPECT_LE(mostBoxes, 5u);
}

} // namespace
} // namespace ZEL
