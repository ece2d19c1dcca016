/*
 * Checks how a rigidbody steps, how it is read from and written to JSON, and how it is tied to the
 * Physics list, to its collider and to the type records. The step tests set the fields and the
 * frame time by hand, call Update on the body once and compare velocity, force and position, so
 * neither the Physics system nor a collision pass takes part. Under a parent they also run the
 * transform pass, to see whether the local and world positions still agree.
 */
#include "PhysicsTestKit.h"

#include "Engine/Core/FRC.h"
#include "Engine/Core/JsonRead.h"

#include <cmath>

namespace ZEL {
namespace {

using PhysicsKit::PhysicsTest;

void ExpectVec(ZEVec2 actual, ZEVec2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
}

// The expected move is relative to the start at (2, 3), and the expected force is what remains on
// the body after the step.
struct StepCase {
    const char* name;
    bool dynamic;
    float invMass;
    float drag;
    ZEVec2 gravity;
    ZEVec2 force;
    ZEVec2 velocity;
    bool withTransform;
    double frameTime;
    ZEVec2 expectedVelocity;
    ZEVec2 expectedMove;
    ZEVec2 expectedForce;
};

// Gravity adds gravity * inverse mass * 0.016 to the velocity: -10 * 2 * 0.016 = -0.32. Force uses
// the frame time: 10 * 0.5 * 0.1 = 0.5. Drag then scales the result by 1 - drag, so 4 becomes 3 at
// 0.25, and the body moves by the new velocity times the frame time, 3 * 0.5 = 1.5. A completed
// step clears the force; one that stops early leaves it for later.
const StepCase kStepCases[] = {
    {"not dynamic: nothing changes", false, 1.0f, 0.0f, {0, -10}, {100, 0}, {1, 0}, true, 0.5, {1, 0}, {0, 0}, {100, 0}},
    {"no inverse mass: nothing moves, the force waits", true, 0.0f, 0.0f, {0, -10}, {5, 0}, {1, 0}, true, 0.5, {1, 0}, {0, 0}, {5, 0}},
    {"gravity steps by 0.016 however long the frame", true, 2.0f, 0.0f, {0, -10}, {0, 0}, {0, 0}, true, 0.1, {0, -0.32f}, {0, -0.032f}, {0, 0}},
    {"force and movement use the frame time", true, 0.5f, 0.0f, {0, 0}, {10, 0}, {0, 0}, true, 0.1, {0.5f, 0}, {0.05f, 0}, {0, 0}},
    {"drag 1 leaves no velocity after gravity and force", true, 1.0f, 1.0f, {0, -10}, {4, 4}, {3, 3}, true, 0.5, {0, 0}, {0, 0}, {0, 0}},
    {"drag is taken per step, not per second", true, 1.0f, 0.25f, {0, 0}, {0, 0}, {4, 0}, true, 0.5, {3, 0}, {1.5f, 0}, {0, 0}},
    {"no transform: gravity only, the force stays", true, 1.0f, 0.0f, {0, -10}, {1, 1}, {0, 0}, false, 0.5, {0, -0.16f}, {0, 0}, {1, 1}},
};

TEST_F(PhysicsTest, RigidBody_StepTable) {
    for (const StepCase& c : kStepCases) {
        // AddObject would attach a transform, so the row without one creates its object directly
        // and adds it to the space itself.
        GameObject* object = c.withTransform ? AddObject({2, 3}) : GetSingleton<Factory>()->Create<GameObject>();
        if (!c.withTransform)
            mMain->AddChild(object, true);
        rigidbody* body = AddBody(object, c.invMass, c.dynamic);
        body->mDrag = c.drag;
        body->mGravity = c.gravity;
        body->mForce = c.force;
        body->mVelocity = c.velocity;
        Begin(object);
        GetSingleton<FRC>()->mFrameTime = c.frameTime;

        body->Update();

        ExpectVec(body->mVelocity, c.expectedVelocity, c.name);
        ExpectVec(body->mForce, c.expectedForce, c.name);
        if (c.withTransform) {
            // PositionOf reads the world position, and no transform pass has run since the step,
            // so Update itself must have written both the world and the local position.
            ExpectVec(PositionOf(object) - ZEVec2(2, 3), c.expectedMove, c.name);
            ExpectVec(ZEVec2(object->GetComp<TransformComp>()->mLocal.mPosition), ZEVec2(2, 3) + c.expectedMove, c.name);
        }
    }
}

// The velocity is in world units here, whatever the turn and scale of the parent.
TEST_F(PhysicsTest, RigidBody_UnderAParentKeepsItsWorldPositionExact) {
    GameObject* parent = AddObject({10, 0}, static_cast<float>(M_PI / 2));
    // The scale is set before Begin, whose transform pass carries it into the world transform that
    // the child is placed by.
    parent->GetComp<TransformComp>()->mLocal.mScale = ZEVec2(2, 2);
    Begin(parent);
    GameObject* child = GetSingleton<Factory>()->Create<GameObject>();
    parent->AddChild(child, true);
    child->AddComp<TransformComp>()->mLocal.mPosition = ZEVec3(1, 0, 0);
    rigidbody* body = AddBody(child, 1.0f);
    Begin(child);
    // The local (1, 0) is scaled to (2, 0), turned by 90 degrees to (0, 2) and moved by the parent
    // to (10, 2).
    ExpectVec(PositionOf(child), {10, 2}, "world before the step");
    body->mVelocity = ZEVec2(3, 0);
    GetSingleton<FRC>()->mFrameTime = 0.5;

    body->Update();
    ExpectVec(PositionOf(child), {11.5f, 2}, "world after the step");
    // The pass rebuilds the world position from the local one, so this fails unless the step was
    // also converted back into the parent's frame. The world offset (1.5, 2) corresponds to the
    // local position (1, -0.75).
    UpdateTransforms();
    ExpectVec(PositionOf(child), {11.5f, 2}, "world recomputed from the parent");
}

// With mLocalSpace the step goes into the local position alone: 1 + 1 * 0.5 = 1.5. The world
// position stays at 10 + 2 * 1 = 12 until the transform pass makes it 10 + 2 * 1.5 = 13.
TEST_F(PhysicsTest, RigidBody_InLocalSpaceMovesInTheParentsUnits) {
    GameObject* parent = AddObject({10, 0});
    parent->GetComp<TransformComp>()->mLocal.mScale = ZEVec2(2, 2);
    Begin(parent);
    GameObject* child = GetSingleton<Factory>()->Create<GameObject>();
    parent->AddChild(child, true);
    child->AddComp<TransformComp>()->mLocal.mPosition = ZEVec3(1, 0, 0);
    rigidbody* body = AddBody(child, 1.0f);
    Begin(child);
    body->mLocalSpace = true;
    body->mVelocity = ZEVec2(1, 0);
    GetSingleton<FRC>()->mFrameTime = 0.5;

    body->Update();
    ExpectVec(ZEVec2(child->GetComp<TransformComp>()->mLocal.mPosition), {1.5f, 0}, "local");
    ExpectVec(PositionOf(child), {12, 0}, "world waits for the transform pass");
    UpdateTransforms();
    ExpectVec(PositionOf(child), {13, 0}, "world after the pass");
}

// Reading sets both the current and the initial gravity, but writing takes the current one, so a
// change made at run time ends up in the file.
TEST_F(PhysicsTest, RigidBody_JsonRoundTripWritesTheCurrentGravity) {
    const json file = json::parse(R"({"Gravity": {"x": 0.5, "y": -9}, "Inverse Mass": 2.5, "Drag": 0.1, "Dynamic": false})");
    rigidbody body;
    body.FromJson(file);
    ExpectVec(body.mGravity, {0.5f, -9}, "gravity");
    ExpectVec(body.mInitialGravity, {0.5f, -9}, "initial gravity");
    EXPECT_FLOAT_EQ(body.mInvMass, 2.5f);
    EXPECT_FLOAT_EQ(body.mDrag, 0.1f);
    EXPECT_FALSE(body.mDynamic);

    body.mGravity = ZEVec2(0, -1);
    json written;
    body.ToJson(written);
    EXPECT_EQ(written["Gravity"], json::parse(R"({"x": 0.0, "y": -1.0})"));
    // The numbers must be stored as floating point. A float widened to double and narrowed again
    // keeps its value, which is why the values read back below are compared exactly.
    EXPECT_TRUE(written["Inverse Mass"].is_number_float());
    EXPECT_TRUE(written["Drag"].is_number_float());
    EXPECT_EQ(written["Dynamic"], false);

    rigidbody again;
    again.FromJson(written);
    ExpectVec(again.mGravity, {0, -1}, "gravity read back");
    EXPECT_EQ(again.mInvMass, body.mInvMass);
    EXPECT_EQ(again.mDrag, body.mDrag);
    EXPECT_EQ(again.mDynamic, body.mDynamic);
}

// Two keys are missing and two have the wrong type; the number 1 does not pass for a boolean. Each
// of the four gets one line of output, and its field keeps the value from the constructor.
TEST_F(PhysicsTest, RigidBody_BadKeysAreReportedAndKeepTheConstructorValues) {
    // Supplies the file name that the messages begin with, since the JSON itself comes from a
    // string.
    JsonFileScope scope("./data/jsons/level.json");
    rigidbody body;
    const std::string out = TestKit::Printed([&] { body.FromJson(json::parse(R"({"Drag": "much", "Dynamic": 1})")); });
    for (const char* key : {"\"Gravity\"", "\"Inverse Mass\"", "\"Drag\"", "\"Dynamic\""})
        EXPECT_NE(out.find(std::string("./data/jsons/level.json: rigidbody: key ") + key), std::string::npos) << out;
    EXPECT_EQ(TestKit::CountLines(out), 4) << out;
    ExpectVec(body.mGravity, {0, 0}, "gravity");
    EXPECT_EQ(body.mInvMass, 0.0f);
    EXPECT_EQ(body.mDrag, 0.0f);
    EXPECT_TRUE(body.mDynamic);
}

// The list does not filter duplicates: two adds give two entries, and a removal takes out one of
// them.
TEST_F(PhysicsTest, RigidBody_ListedOncePerAddAndGoneWhenDeleted) {
    auto& bodies = GetSingleton<Physics>()->mBodies;
    auto* body = new rigidbody();
    body->AddToSystem();
    body->AddToSystem();
    EXPECT_EQ(std::count(bodies.begin(), bodies.end(), body), 2);
    body->RemoveFromSystem();
    EXPECT_EQ(std::count(bodies.begin(), bodies.end(), body), 1);
    // One entry is still listed, so the destructor has to take it out, or the list would keep a
    // pointer to freed memory.
    delete body;
    EXPECT_TRUE(bodies.empty());
}

// The collider keeps a pointer to the body beside it, which must be cleared when that body is
// removed, because the next collision pass still handles the collider.
TEST_F(PhysicsTest, RigidBody_RemovedBodyIsNotReachedThroughItsCollider) {
    GameObject* mover = AddObject({0, 0.9f});
    rigidbody* body = AddBody(mover, 1.0f);
    ZELBoxCollider2D* box = AddBox(mover, {1, 1});
    Begin(mover);
    BoxBody({0, 0}, {1, 1}, true);
    ASSERT_EQ(box->mRigidbody, body);

    mover->RemoveComp(body);
    EXPECT_EQ(box->mRigidbody, nullptr);
    GetSingleton<Collisions>()->Update();
    // The unit boxes are 0.9 apart and so overlap by 0.1. The pass lifts the mover to 1.0 even
    // though it has no body any more.
    EXPECT_NEAR(PositionOf(mover).y, 1.0f, 1e-5f);
}

// The parent is the name of the record directly above, not of the root of the chain.
struct RecordCase {
    TypeRecord* record;
    const char* name;
    const char* parent;
};

TEST(PhysicsTypes, RecordsHangUnderTheirParents) {
    {
    // The inner block destroys these objects before DeleteSingletons runs. A rigidbody takes
    // itself out of the Physics list when it is deleted, so the singletons have to outlive it.
    rigidbody body;
    Physics physics;
    Collisions collisions;
    ZELGenericCollider2D generic;
    ZELBoxCollider2D box;
    ZELCircleCollider2D circle;
    collisionEnter enter;
    collisionExit exit;
    const RecordCase cases[] = {
        {body.GetType(), "rigidbody", "IComp"},
        {physics.GetType(), "Physics", "IBase"},
        {collisions.GetType(), "Collisions", "IBase"},
        {generic.GetType(), "ZELGenericCollider2D", "IBase"},
        {box.GetType(), "ZELBoxCollider2D", "ZELGenericCollider2D"},
        {circle.GetType(), "ZELCircleCollider2D", "ZELGenericCollider2D"},
        {enter.GetType(), "collisionEnter", "ZELMessage"},
        {exit.GetType(), "collisionExit", "ZELMessage"},
    };
    for (const RecordCase& c : cases) {
        EXPECT_EQ(c.record->mName, c.name);
        ASSERT_NE(c.record->mParent, nullptr) << c.name;
        EXPECT_EQ(c.record->mParent->mName, c.parent) << c.name;
    }
    }
    // This is a plain TEST without the fixture, so no TearDown clears the singletons that were
    // made on the way.
    DeleteSingletons();
}

} // namespace
} // namespace ZEL
