// Spawners, their short-lived boxes and pop-out triggers: what a spawned box is made of and where,
// when spawners spawn and boxes go, and who reveals a trigger's children.
#include "Engine/Graphics/Components/Renderable.h"
#include "Game/Level/PopOutTrigger.h"
#include "Game/Level/Spawner.h"
#include "HazardTestKit.h"

namespace ZEL {
namespace {

using namespace HazardTestKit;

class SpawnerTest : public HazardTest {
protected:
    // The depth of 0.5 given here is found again in the first test, in the spawned box's position.
    // The spawner is added before Begin, so it begins together with its object.
    Spawner* MakeSpawner(ZEVec2 at) {
        GameObject* object = AddObject(Main(), "Spawner", ZEVec3(at, 0.5f), ZEVec2(3, 3));
        auto* spawner = object->AddComp<Spawner>();
        Begin(object);
        return spawner;
    }
};

TEST_F(SpawnerTest, ASpawnedBoxIsARenderableFallingBoxAtTheSpawnerThatLivesFiveSeconds) {
    Spawner* spawner = MakeSpawner(ZEVec2(4, 7));
    GameObject* box = spawner->Spawn();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->mName, "ephemeral");
    EXPECT_EQ(box->mSpace, Main());
    std::vector<std::string> kinds;
    // The kinds are gathered in the order of the object's component list and compared as a whole,
    // so an extra, missing or reordered component fails the test.
    for (IComp* comp : box->mComponents)
        kinds.push_back(comp->GetType()->mName);
    EXPECT_EQ(kinds, (std::vector<std::string>{"Renderable", "TransformComp", "rigidbody", "ZELBoxCollider2D", "Ephemeral"}));
    const TransformComp* transform = box->GetComp<TransformComp>();
    EXPECT_EQ(transform->mLocal.mPosition.x, 4.0f);
    EXPECT_EQ(transform->mLocal.mPosition.y, 7.0f);
    EXPECT_EQ(transform->mLocal.mPosition.z, 0.5f);
    EXPECT_EQ(transform->mLocal.mScale.x, 150.0f);
    const rigidbody* body = box->GetComp<rigidbody>();
    EXPECT_EQ(body->mInvMass, 10.0f);
    EXPECT_EQ(body->mGravity.y, -40.0f);
    EXPECT_EQ(box->GetComp<ZELBoxCollider2D>()->mSize.Get().x, 150.0f) << "the collider took the scale at its start";
    EXPECT_EQ(box->GetComp<Ephemeral>()->mElapsed, 0.0f);
    EXPECT_EQ(box->GetComp<Ephemeral>()->mLifetime, 5.0f);
    // Registered: it falls in the physics step.
    Step();
    EXPECT_LT(box->GetComp<TransformComp>()->mLocal.mPosition.y, 7.0f);
}

TEST_F(SpawnerTest, ASixtiethOfASecondAFrameDestroysTheBoxInItsThreeHundredthUpdate) {
    Spawner* spawner = MakeSpawner(ZEVec2(0, 0));
    GameObject* box = spawner->Spawn();
    auto* life = box->GetComp<Ephemeral>();
    // At a sixtieth of a second each, 299 updates make about 4.98 of the 5 seconds. Only the
    // Ephemeral is updated, with no Step, so the box can still be asked for mDestroyed after the
    // last one.
    for (int f = 0; f < 299; ++f)
        life->Update();
    EXPECT_FALSE(box->mDestroyed);
    life->Update();
    EXPECT_TRUE(box->mDestroyed);
}

TEST_F(SpawnerTest, ItSpawnsEverySecondAndALongFrameSpawnsOnlyOnce) {
    Spawner* spawner = MakeSpawner(ZEVec2(0, 1000));
    for (int f = 0; f < 59; ++f)
        spawner->Update();
    EXPECT_TRUE(Named("ephemeral").empty());
    // Sixty additions of a rounded sixtieth may land just short of one second, so a 61st update
    // follows. Whether the box came on the 60th or the 61st, there is one box, and the time kept
    // since is at most one frame, 0.0167.
    spawner->Update();
    spawner->Update();
    EXPECT_EQ(Named("ephemeral").size(), 1u);
    EXPECT_LT(spawner->mElapsed, 0.02f);

    SetFrameTime(2.5);
    spawner->Update();
    EXPECT_EQ(Named("ephemeral").size(), 2u);
    EXPECT_EQ(spawner->mElapsed, 0.0f) << "the time beyond the period is dropped";
}

TEST_F(SpawnerTest, AtMostAboutFiveBoxesOfASpawnerLiveAtOnce) {
    MakeSpawner(ZEVec2(0, 1000));
    size_t most = 0;
    // Twelve seconds is more than twice a box's life, so old boxes go while new ones come. One a
    // second, each living five seconds, makes about five.
    for (int f = 0; f < 12 * 60; ++f) {
        Step();
        most = std::max(most, Named("ephemeral").size());
    }
    EXPECT_GE(most, 4u);
    EXPECT_LE(most, 5u);
}

TEST_F(SpawnerTest, AnyToucherRevealsATriggersChildrenForGood) {
    for (const char* toucher : {"player1", "ephemeral", "Bullet"}) {
        SCOPED_TRACE(toucher);
        GameObject* trigger = AddBoxObject("Secret", ZEVec2(0, 0), ZEVec2(1, 1));
        GameObject* child = AddObject(Main(), "Hidden", ZEVec3(0, 0, 0), ZEVec2(1, 1));
        ZELBoxCollider2D* childBox = child->AddComp<ZELBoxCollider2D>();
        // The child must hang under the trigger before Begin, because that is when the trigger
        // switches its children off, and with them their components.
        trigger->AddChild(child, false);
        trigger->AddComp<popOutTrigger>();
        Begin(trigger);
        EXPECT_FALSE(child->mEnabled);
        EXPECT_FALSE(childBox->mEnabled) << "switched off with its components";
        EXPECT_TRUE(trigger->mEnabled);

        GameObject* other = AddObject(Main(), toucher, ZEVec3(0, 0, 0), ZEVec2(1, 1));
        Touch(trigger, other);
        EXPECT_TRUE(child->mEnabled);
        EXPECT_TRUE(childBox->mEnabled);
        // A contact without another object, coming after the reveal, must leave the child as it
        // is.
        Touch(trigger, nullptr);
        Step(3);
        EXPECT_TRUE(child->mEnabled) << "nothing hides them again";
        Main()->DestroyObject(other);
        Main()->DestroyObject(trigger);
    }
}

} // namespace
} // namespace ZEL
