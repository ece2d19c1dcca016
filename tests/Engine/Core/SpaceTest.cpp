/*
 * Follows objects of a Space from start to deletion, and checks its JSON form and the transform
 * pass in Update. DestroyObject shuts an object down, takes it off its parent and puts it in
 * mPendingDestroy; a later Update flushes that queue and deletes it. ProbeComp writes each step
 * into a shared log, and EventsOf picks out the entries of one object by name. The log outlives
 * the objects, so tests read it instead of the pointers once a flush has run.
 */
#include "Engine/Core/Space.h"
#include "Engine/Core/TransformComp.h"
#include "ObjectProbes.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

namespace ZEL {
namespace {

using TestKit::EventsOf;
using TestKit::MakeObject;
using TestKit::ProbeComp;

using Events = std::vector<std::string>;

class SpaceTest : public TestKit::ObjectModelTest {
protected:
    void SetUp() override {
        ObjectModelTest::SetUp();
        mSpace = AddSpace("Main");
    }

    // A started object at the top of the space.
    GameObject* AddStarted(const std::string& name, GameObject* parent = nullptr) {
        GameObject* object = MakeObject(name);
        (parent ? parent : mSpace)->AddChild(object, true);
        object->Initialize();
        object->Start();
        // Empties the log for every object, not just this one, so add all objects before the step
        // whose events are to be checked.
        TestKit::ProbeLog().clear();
        return object;
    }

    Space* mSpace = nullptr;
};

TEST_F(SpaceTest, DestroyedObjectIsShutDownAtOnceAndAgainAtTheFlushThenDeleted) {
    GameObject* shot = AddStarted("Shot");
    mSpace->DestroyObject(shot);
    EXPECT_EQ(EventsOf("Shot"), Events{"Shutdown"});
    // The object is only queued at this point and may still be read. After the Update below the
    // pointer is dangling.
    EXPECT_TRUE(shot->mDestroyed);
    EXPECT_TRUE(mSpace->mChildren.empty());
    EXPECT_EQ(mSpace->mPendingDestroy, std::vector<GameObject*>{shot});

    // The next frame's update: the flush shuts it down again, and its deletion runs the
    // components' shut-down once more before it frees them.
    mSpace->Update();
    EXPECT_EQ(EventsOf("Shot"), (Events{"Shutdown", "Shutdown", "Shutdown", "Deleted"}));
    EXPECT_TRUE(mSpace->mPendingDestroy.empty());
}

TEST_F(SpaceTest, DestroyingTwiceQueuesOnce) {
    GameObject* shot = AddStarted("Shot");
    mSpace->DestroyObject(shot);
    // The repeated call must add neither a Shutdown event nor a queue entry, as two entries would
    // delete the object twice in the flush.
    mSpace->DestroyObject(shot);
    EXPECT_EQ(EventsOf("Shot"), Events{"Shutdown"});
    EXPECT_EQ(mSpace->mPendingDestroy.size(), 1u);
    mSpace->Update();
    EXPECT_EQ(std::count(TestKit::ProbeLog().begin(), TestKit::ProbeLog().end(), "Shot:Deleted"), 1);
}

TEST_F(SpaceTest, DestroyedChildOfAnObjectLeavesItsParentFirst) {
    GameObject* platform = AddStarted("Platform");
    GameObject* rider = AddStarted("Rider", platform);
    mSpace->DestroyObject(rider);
    EXPECT_TRUE(platform->mChildren.empty());
    // The transform link must go along with the child link: the parent's pass follows
    // mChildTransforms, and an entry left there would point to freed memory.
    EXPECT_TRUE(platform->GetComp<TransformComp>()->mChildTransforms.empty());
    mSpace->Update();
    EXPECT_EQ(EventsOf("Rider").back(), "Deleted");
    // The parent's next pass no longer reaches the freed transform.
    mSpace->Update();
    // Platform was never shut down, and its own start events went when adding Rider cleared the
    // log.
    EXPECT_TRUE(EventsOf("Platform").empty());
}

TEST_F(SpaceTest, ObjectDestroyedDuringAFlushWaitsForTheNextFlush) {
    GameObject* first = AddStarted("First");
    GameObject* second = AddStarted("Second");
    // Destroyed before the hook is set, so this first shut-down runs without it and the hook first
    // fires inside the flush.
    mSpace->DestroyObject(first);
    // Its second shut-down, in the flush, destroys another object.
    first->GetComp<ProbeComp>()->mOnShutdown = [this, second] { mSpace->DestroyObject(second); };

    mSpace->Update();
    // First is shut down by the flush and again by its deletion, so the hook may run twice. Second
    // is still logged and queued once, because destroying a queued object has no effect.
    EXPECT_EQ(EventsOf("Second"), Events{"Shutdown"});
    EXPECT_EQ(mSpace->mPendingDestroy, std::vector<GameObject*>{second});
    // Only now is Second's turn: objects queued while a flush runs are left alive until the
    // following one.
    mSpace->Update();
    EXPECT_EQ(EventsOf("Second").back(), "Deleted");
}

TEST_F(SpaceTest, ShutdownDeletesEveryChildAtOnce) {
    GameObject* first = AddStarted("First");
    AddStarted("Second");
    // Queued has left the child list before Shutdown begins, and Late is nested under Holder and
    // destroyed while First shuts down. Shutdown therefore has to empty the pending queue as well
    // as the children, including what is added to it on the way.
    GameObject* queued = AddStarted("Queued");
    mSpace->DestroyObject(queued);
    GameObject* holder = AddStarted("Holder");
    GameObject* late = AddStarted("Late", holder);
    // A shut-down pass that destroys an object that is not the space's child.
    first->GetComp<ProbeComp>()->mOnShutdown = [this, late] { mSpace->DestroyObject(late); };

    mSpace->Shutdown();
    EXPECT_TRUE(mSpace->mChildren.empty());
    EXPECT_TRUE(mSpace->mPendingDestroy.empty());
    for (const char* name : {"First", "Second", "Queued", "Holder", "Late"})
        EXPECT_EQ(EventsOf(name).back(), "Deleted") << name;
}

TEST_F(SpaceTest, SpaceComponentsAreInitialisedWithTheSpaceButNeverStarted) {
    Space space;
    space.ReadJson(json::parse(R"({"Name": "HUD", "Tag": "", "Uid": 1, "Enabled": true, "DrawOrder": 1,
        "Components": [{"_type": "ProbeComp", "Value": 1}],
        "Children": [{"Name": "Gauge", "Tag": "", "Uid": 2, "Enabled": true,
                      "Components": [{"_type": "ProbeComp", "Value": 2}], "Children": null}]})"));
    space.Initialize();
    space.Start();
    // Initialize reaches the space's own components, but Start goes to the children only, so HUD
    // logs one event and Gauge two.
    EXPECT_EQ(EventsOf("HUD"), Events{"Initialize"});
    EXPECT_EQ(EventsOf("Gauge"), (Events{"Initialize", "Start"}));
}

TEST_F(SpaceTest, EveryObjectOfTheTreeHasTheSpaceAndTheTopOnesHaveItAsParent) {
    Space space;
    space.ReadJson(json::parse(R"({"Name": "Level", "Tag": "", "Uid": 1, "Enabled": true, "DrawOrder": 0,
        "Components": null, "Children": [
        {"Name": "A", "Tag": "", "Uid": 2, "Enabled": true, "Components": null, "Children": [
            {"Name": "B", "Tag": "", "Uid": 3, "Enabled": true, "Components": null, "Children": [
                {"Name": "C", "Tag": "", "Uid": 4, "Enabled": true, "Components": null, "Children": null}]}]}]})"));
    // A space is its own mSpace, so its components find it the same way as those of the objects
    // below it.
    EXPECT_EQ(space.mSpace, &space);
    ASSERT_EQ(space.mChildren.size(), 1u);
    GameObject* a = space.mChildren[0];
    EXPECT_EQ(a->mParent, &space);
    // at() throws when a level is missing, so a wrongly read tree fails the test instead of
    // reading past the end of a list.
    GameObject* c = a->mChildren.at(0)->mChildren.at(0);
    EXPECT_EQ(c->mName, "C");
    EXPECT_EQ(a->mSpace, &space);
    EXPECT_EQ(c->mSpace, &space);
}

TEST_F(SpaceTest, DrawOrderIsTruncatedTowardZeroAndWrittenAsAnInteger) {
    // -2.7 gives -2 where rounding down would give -3. 1e12 does not fit an int and is held at
    // INT_MAX, since a plain conversion of such a value is undefined in C++.
    const std::pair<double, int> cases[] = {{2.7, 2}, {-2.7, -2}, {7.0, 7}, {1e12, INT_MAX}, {-1e12, INT_MIN}};
    for (auto [given, expected] : cases) {
        Space space;
        space.ReadJson(json{{"Name", "S"}, {"Tag", ""}, {"Uid", 1}, {"Enabled", true}, {"Components", nullptr},
                            {"Children", nullptr}, {"DrawOrder", given}});
        EXPECT_EQ(space.mDrawOrder, expected) << given;
        json written;
        space.WriteJson(written);
        // Checks the JSON number type apart from the value, because get<int>() would also accept a
        // float such as 2.0.
        EXPECT_TRUE(written["DrawOrder"].is_number_integer()) << given;
        EXPECT_EQ(written["DrawOrder"].get<int>(), expected) << given;
    }
}

TEST_F(SpaceTest, MissingOrMistypedDrawOrderIsReportedAndStaysZero) {
    // The null entry stands for a key that is left out altogether, the string for one of the wrong
    // type.
    for (const json& order : {json(), json("front")}) {
        json value = {{"Name", "HUD"}, {"Tag", ""}, {"Uid", 1}, {"Enabled", true}, {"Components", nullptr},
                      {"Children", nullptr}};
        if (!order.is_null())
            value["DrawOrder"] = order;
        Space space;
        // The value is parsed from memory, so the path at the start of the message comes from this
        // scope. HUD in the message is the name read from the same value.
        JsonFileScope file("./data/jsons/Level.json");
        std::string printed = TestKit::Printed([&] { space.ReadJson(value); });
        EXPECT_NE(printed.find("./data/jsons/Level.json: HUD: key \"DrawOrder\""), std::string::npos) << printed;
        EXPECT_EQ(TestKit::CountLines(printed), 1) << printed;
        EXPECT_EQ(space.mDrawOrder, 0);
    }
}

TEST_F(SpaceTest, UpdateComputesTheWorldOfEveryRootTree) {
    GameObject* platform = AddStarted("Platform");
    // Set after the start, so the world position follows only with the next Update.
    platform->GetComp<TransformComp>()->mLocal.mPosition = ZEVec3(5.0f, 0.0f, 0.0f);
    GameObject* rider = AddStarted("Rider", platform);
    rider->GetComp<TransformComp>()->mLocal.mPosition = ZEVec3(1.0f, 1.0f, 0.0f);
    mSpace->Update();
    // Rider hangs on Platform's transform and so is no root. Its world x is the parent's 5 plus
    // its own 1.
    EXPECT_EQ(mSpace->mRootTransforms.size(), 1u);
    EXPECT_EQ(rider->GetComp<TransformComp>()->mWorld.mPosition.x, 6.0f);
}

} // namespace
} // namespace ZEL
