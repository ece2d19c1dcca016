/*
 * Sets up small scenes of boxes and circles through the PhysicsTestKit fixture, runs the collision
 * system's pass, and checks what it did to positions, velocities, messages and lists. Most scenes
 * put a 2 by 2 box at height 1.9 over another at 0, an overlap of 0.1, so a resolved contact
 * leaves the upper one at 2.0 and a contact that is only reported leaves it at 1.9. Ears records
 * the enter and exit messages in the order they arrive, and several tests mark colliders as ghosts
 * so that a contact outlives the pass. The system and its lists are shared state reached through
 * System(), so tests that run several cases in one body must keep their cases apart.
 */
#include "PhysicsTestKit.h"

#include <cmath>
#include <string>

namespace ZEL {
namespace {

using PhysicsKit::Ears;
using PhysicsKit::Heard;
using PhysicsKit::PhysicsTest;
using PhysicsKit::System;

// Compares addresses only and never looks at the object behind the pointer, so it can also be
// asked about a collider that is already gone.
template <class T>
bool Holds(const std::vector<T*>& list, const void* item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// True while the system still refers to the collider in its main list, its static or dynamic list,
// or the pairs remembered from the last pass. The pointer is compared and not dereferenced, which
// lets a test call this right after destroying the collider's object.
bool Listed(const ZELGenericCollider2D* collider) {
    Collisions* c = System();
    if (Holds(c->mColliders, collider) || Holds(c->mStatic, collider) || Holds(c->mDynamic, collider))
        return true;
    // A pair remembers its two colliders in order, so both sides have to be looked at.
    for (const auto& pair : c->mPrevPairs)
        if (pair.first == collider || pair.second == collider)
            return true;
    return false;
}

// Two separate scenes share one pass, ten units apart. The left pair overlaps by 2 - 1.5 = 0.5, so
// the sides go from 0 to -0.5 and from 1.5 to 2.0. On the right the overlap is 2 - 1.9 = 0.1, and
// the dynamic box alone takes it, ending at 2.0.
TEST_F(PhysicsTest, Pass_PushesDynamicSidesApartAndLeavesStaticOnes) {
    GameObject* left = BoxBody({0, 0}, {2, 2}, false, 0.0f);
    GameObject* right = BoxBody({1.5f, 0}, {2, 2}, false, 0.0f);
    GameObject* floor = BoxBody({10, 0}, {2, 2}, true);
    GameObject* onFloor = BoxBody({10, 1.9f}, {2, 2}, false, 0.0f);

    System()->Update();

    // Each dynamic side takes the whole overlap, so the two end apart by twice the overlap.
    EXPECT_NEAR(PositionOf(left).x, -0.5f, 1e-5f);
    EXPECT_NEAR(PositionOf(right).x, 2.0f, 1e-5f);
    EXPECT_NEAR(PositionOf(onFloor).y, 2.0f, 1e-5f);
    EXPECT_EQ(PositionOf(floor).y, 0.0f);
}

TEST_F(PhysicsTest, Pass_MovesAChildsLocalPositionThroughItsParent) {
    GameObject* parent = AddObject({10, 0});
    parent->GetComp<TransformComp>()->mLocal.mScale = ZEVec2(2, 2);
    Begin(parent);
    GameObject* child = GetSingleton<Factory>()->Create<GameObject>();
    parent->AddChild(child, true);
    child->AddComp<TransformComp>()->mLocal.mPosition = ZEVec3(0, 0.95f, 0);
    AddBody(child, 0.0f);
    AddBox(child, {2, 2});
    Begin(child);
    BoxBody({10, 0}, {2, 2}, true);
    // Confirms the starting overlap, since the expected values below mean nothing if the parent's
    // scale was not applied.
    ASSERT_NEAR(PositionOf(child).y, 1.9f, 1e-5f);

    System()->Update();
    EXPECT_NEAR(PositionOf(child).y, 2.0f, 1e-5f);
    EXPECT_NEAR(child->GetComp<TransformComp>()->mLocal.mPosition.y, 1.0f, 1e-5f);
}

// One call of ResolveImpulse: what each side has before it and the velocity it should have after
// it. The inverse mass, dynamic flag and velocity of a side matter only if that side has a body.
struct ImpulseCase {
    const char* name;
    bool bodyA, bodyB;
    float invA, invB;
    bool dynamicA, dynamicB;
    float restA, restB;
    ZEVec2 velA, velB;
    ZEVec2 expectedA, expectedB;
};

// With the normal (1, 0), each side changes by (1 + mean restitution) * closing speed * share
// squared, where a share is the side's inverse mass over the sum of both. In the third row that is
// 1.4 * 2 = 2.8 with shares 1/4 and 3/4: A loses 2.8 / 16 = 0.175 and B gains 2.8 * 9 / 16 =
// 1.575. In the fourth row B stays put, yet its inverse mass still counts in the sum, so A ends at
// 0.15 just as in the first row.
const ImpulseCase kImpulseCases[] = {
    {"equal shares: a quarter of 1.7 |c| each", true, true, 1, 1, true, true, 0.7f, 0.7f, {1, 0}, {-1, 0}, {0.15f, 0}, {-0.15f, 0}},
    {"separating pair: nothing", true, true, 1, 1, true, true, 0.7f, 0.7f, {-1, 0}, {1, 0}, {-1, 0}, {1, 0}},
    {"shares enter squared, restitution averaged", true, true, 1, 3, true, true, 0.2f, 0.6f, {2, 0}, {0, 0}, {1.825f, 0}, {1.575f, 0}},
    {"a body that is not dynamic keeps its velocity", true, true, 1, 1, true, false, 0.7f, 0.7f, {1, 0}, {-1, 0}, {0.15f, 0}, {-1, 0}},
    {"both inverse masses 0: nothing", true, true, 0, 0, true, true, 0.7f, 0.7f, {1, 0}, {-1, 0}, {1, 0}, {-1, 0}},
    {"no body on A: A is immovable", false, true, 0, 1, true, true, 0.7f, 0.7f, {0, 0}, {-1, 0}, {0, 0}, {0.7f, 0}},
    {"no body on either side: nothing", false, false, 0, 0, true, true, 0.7f, 0.7f, {0, 0}, {0, 0}, {0, 0}, {0, 0}},
};

// Calls ResolveImpulse directly with a fixed normal instead of running a pass, so overlap,
// position correction and messages play no part in the result.
TEST_F(PhysicsTest, Impulse_Table) {
    for (const ImpulseCase& c : kImpulseCases) {
        ZELGenericCollider2D* colliders[2] = {};
        rigidbody* bodies[2] = {};
        const bool hasBody[2] = {c.bodyA, c.bodyB};
        const float inv[2] = {c.invA, c.invB};
        const bool dynamic[2] = {c.dynamicA, c.dynamicB};
        const float rest[2] = {c.restA, c.restB};
        const ZEVec2 vel[2] = {c.velA, c.velB};
        for (int i = 0; i < 2; ++i) {
            GameObject* object = AddObject({100.0f * static_cast<float>(i), 0});
            if (hasBody[i]) {
                bodies[i] = AddBody(object, inv[i], dynamic[i]);
                bodies[i]->mVelocity = vel[i];
            }
            // The collider is added with or without a body, because restitution belongs to the
            // collider and is averaged even when one side is immovable.
            colliders[i] = AddBox(object, {1, 1});
            colliders[i]->mRestitution = rest[i];
            Begin(object);
        }
        Collisions::ResolveImpulse(colliders[0], colliders[1], ZEVec2(1, 0));
        const ZEVec2 expected[2] = {c.expectedA, c.expectedB};
        for (int i = 0; i < 2; ++i) {
            // A side without a body has no velocity to compare; its expected value in the table is
            // only a filler.
            if (!bodies[i])
                continue;
            EXPECT_NEAR(bodies[i]->mVelocity.x, expected[i].x, 1e-5f) << c.name << " side " << i;
            EXPECT_NEAR(bodies[i]->mVelocity.y, expected[i].y, 1e-5f) << c.name << " side " << i;
        }
    }
}

// The collider's static flag and the body's dynamic flag act separately: the first stops the
// position push, the second lets the impulse in. The closing speed is 1 and the shares are equal,
// so each side changes by 1.7 / 4 = 0.425: the floor goes from 0 to -0.425 and the mover from -1
// to -0.575.
TEST_F(PhysicsTest, Impulse_StaticColliderWithADynamicBodyChangesVelocityButDoesNotMove) {
    GameObject* mover = BoxBody({0, 1.9f}, {2, 2}, false);
    mover->GetComp<rigidbody>()->mVelocity = ZEVec2(0, -1);
    GameObject* floor = AddObject({0, 0});
    rigidbody* floorBody = AddBody(floor, 1.0f, true);
    AddBox(floor, {2, 2}, true);
    Begin(floor);

    System()->Update();
    EXPECT_EQ(PositionOf(floor).y, 0.0f);
    EXPECT_NEAR(floorBody->mVelocity.y, -0.425f, 1e-5f);
    EXPECT_NEAR(mover->GetComp<rigidbody>()->mVelocity.y, -0.575f, 1e-5f);
}

// Pins the order of contacts within a pass: a dynamic collider meets the statics in list order,
// then the dynamics listed after it, before the next dynamic has its turn. Code that listens for
// messages may depend on this order.
TEST_F(PhysicsTest, Messages_ContactOrderAndNormalsFromAToB) {
    GameObject* d1 = BoxBody({1.5f, 0}, {2, 2}, false, 0.0f);
    GameObject* s1 = BoxBody({0, 0}, {2, 2}, true);
    GameObject* s2 = BoxBody({3, 0}, {2, 2}, true);
    GameObject* d2 = BoxBody({1.5f, 1.9f}, {2, 2}, false, 0.0f);
    // As ghosts the boxes are not pushed, so a contact handled early cannot shift a box and change
    // the later ones.
    for (GameObject* o : {d1, s1, s2, d2})
        o->GetComp<ZELBoxCollider2D>()->mIsGhost = true;
    Ears ears;
    for (GameObject* o : {d1, s1, s2, d2})
        ears.Listen(o);

    System()->Update();

    struct Expected {
        GameObject* a;
        GameObject* b;
        ZEVec2 normal;
    };
    // The normal follows the axis of least overlap and points from A to B. For d2 and s1 the
    // overlap is 0.5 in x and 0.1 in y, so the normal is vertical, and it is (0, -1) because s1
    // lies below d2.
    const Expected contacts[] = {
        {d1, s1, {-1, 0}}, {d1, s2, {1, 0}}, {d1, d2, {0, 1}}, {d2, s1, {0, -1}}, {d2, s2, {0, -1}},
    };
    // Stops the test here on a wrong count, since the loop below indexes the messages by position.
    ASSERT_EQ(ears.mHeard.size(), 2 * std::size(contacts));
    for (size_t i = 0; i < std::size(contacts); ++i) {
        const Expected& e = contacts[i];
        for (int side = 0; side < 2; ++side) {
            // Each contact gives two neighbouring messages, A's first and then B's, so contact i
            // sits at 2i and 2i + 1.
            const Heard& h = ears.mHeard[2 * i + static_cast<size_t>(side)];
            EXPECT_EQ(h.kind, "enter");
            EXPECT_EQ(h.receiver, side == 0 ? e.a : e.b) << "contact " << i;
            EXPECT_EQ(h.otherObject, side == 0 ? e.b : e.a) << "contact " << i;
            EXPECT_EQ(h.contact.colliderA, e.a->GetComp<ZELBoxCollider2D>()) << "contact " << i;
            EXPECT_EQ(h.contact.colliderB, e.b->GetComp<ZELBoxCollider2D>()) << "contact " << i;
            EXPECT_FLOAT_EQ(h.contact.normal.x, e.normal.x) << "contact " << i;
            EXPECT_FLOAT_EQ(h.contact.normal.y, e.normal.y) << "contact " << i;
        }
    }
}

// Contacts are counted per pair of colliders, not per pair of objects. The box and the circle both
// reach down to 0.9, below the floor's top at 1, so each side hears two enters. The object's own
// two colliders overlap as well, but a contact between them would raise its count above two.
TEST_F(PhysicsTest, Messages_TwoCollidersOfOneObjectGiveTwoContacts) {
    GameObject* both = AddObject({0, 1.9f});
    AddBody(both, 1.0f);
    AddBox(both, {2, 2})->mIsGhost = true;
    AddCircle(both, 1.0f)->mIsGhost = true;
    Begin(both);
    GameObject* floor = BoxBody({0, 0}, {2, 2}, true);
    Ears ears;
    ears.Listen(both);
    ears.Listen(floor);

    System()->Update();
    EXPECT_EQ(ears.Count("enter", both), 2u);
    EXPECT_EQ(ears.Count("enter", floor), 2u);
}

// Enter is not limited to the first frame: it repeats in each pass while the contact lasts, so a
// listener that wants only the start has to remember the contact itself. Exit comes in the first
// pass without the contact.
TEST_F(PhysicsTest, Messages_EnterInEveryFrameOfAContactAndExitOnce) {
    GameObject* mover = BoxBody({0, 1.9f}, {2, 2}, false);
    auto* moverBox = mover->GetComp<ZELBoxCollider2D>();
    moverBox->mIsGhost = true;
    GameObject* floor = BoxBody({0, 0}, {2, 2}, true);
    auto* floorBox = floor->GetComp<ZELBoxCollider2D>();
    Ears ears;
    ears.Listen(mover);
    ears.Listen(floor);

    for (int frame = 0; frame < 3; ++frame) {
        System()->Update();
        // The messages are not cleared between passes, so the count grows by one a frame.
        EXPECT_EQ(ears.Count("enter", mover), static_cast<size_t>(frame + 1));
        EXPECT_EQ(ears.Count("enter", floor), static_cast<size_t>(frame + 1));
    }
    EXPECT_EQ(ears.Count("exit", mover), 0u);

    mover->GetComp<TransformComp>()->mLocal.mPosition.y = 10.0f;
    UpdateTransforms();
    ears.mHeard.clear();
    System()->Update();
    // In an exit message the collider is the receiver's own and the other fields describe the
    // partner, so the two messages mirror each other. The former A is told first.
    ASSERT_EQ(ears.mHeard.size(), 2u);
    EXPECT_EQ(ears.mHeard[0].kind, "exit");
    EXPECT_EQ(ears.mHeard[0].receiver, mover);
    EXPECT_EQ(ears.mHeard[0].collider, moverBox);
    EXPECT_EQ(ears.mHeard[0].otherCollider, floorBox);
    EXPECT_EQ(ears.mHeard[0].otherObject, floor);
    EXPECT_EQ(ears.mHeard[1].kind, "exit");
    EXPECT_EQ(ears.mHeard[1].receiver, floor);
    EXPECT_EQ(ears.mHeard[1].collider, floorBox);
    EXPECT_EQ(ears.mHeard[1].otherCollider, moverBox);
    EXPECT_EQ(ears.mHeard[1].otherObject, mover);

    System()->Update();
    // The pair was forgotten along with its exit, so a further pass adds nothing to the two
    // messages already recorded.
    EXPECT_EQ(ears.mHeard.size(), 2u);
}

// Remembered pairs are ordered, so (x, y) and (y, x) count as different contacts. Which collider
// is A depends on the place in the dynamic list, and leaving and joining again changes that place.
TEST_F(PhysicsTest, Messages_APairInTheOtherOrderIsANewPair) {
    GameObject* x = BoxBody({0, 0}, {2, 2}, false);
    GameObject* y = BoxBody({1, 0}, {2, 2}, false);
    auto* xBox = x->GetComp<ZELBoxCollider2D>();
    xBox->mIsGhost = true;
    Ears ears;
    ears.Listen(x);
    System()->Update();
    ASSERT_EQ(ears.mHeard.size(), 1u);
    EXPECT_EQ(ears.mHeard[0].contact.colliderA, xBox);

    // Joining again puts x after y in the dynamic list, so y becomes A.
    xBox->RemoveFromSystem();
    xBox->AddToSystem();
    ears.mHeard.clear();
    System()->Update();
    ASSERT_EQ(ears.mHeard.size(), 1u);
    EXPECT_EQ(ears.mHeard[0].kind, "enter");
    EXPECT_EQ(ears.mHeard[0].contact.colliderA, y->GetComp<ZELBoxCollider2D>());
    // The pair (x, y) was dropped when x left the lists, so no exit follows for it.
    ears.mHeard.clear();
    // Ends the current pair (y, x). The single exit shows that only this pair was still
    // remembered, as a leftover (x, y) would have added a second one.
    xBox->mEnabled = false;
    System()->Update();
    ASSERT_EQ(ears.mHeard.size(), 1u);
    EXPECT_EQ(ears.mHeard[0].kind, "exit");
    EXPECT_EQ(ears.mHeard[0].otherObject, y);
}

// The boxes overlap by 1.5 in x, so silence and an unchanged position can only come from the pair
// being skipped.
TEST_F(PhysicsTest, Messages_TwoStaticCollidersAreNeverTested) {
    GameObject* a = BoxBody({0, 0}, {2, 2}, true);
    GameObject* b = BoxBody({0.5f, 0}, {2, 2}, true);
    Ears ears;
    ears.Listen(a);
    ears.Listen(b);
    System()->Update();
    EXPECT_TRUE(ears.mHeard.empty());
    EXPECT_EQ(PositionOf(b).x, 0.5f);
}

// How the groups and the ghost flag of one pair decide its fate. A tested pair sends messages; a
// resolved pair is also pushed apart and given an impulse, so resolved implies tested.
struct GroupCase {
    const char* name;
    // Member lists by group index: 0 is A's group, 1 B's group; -1: that collider has no group.
    int groupA, groupB;
    std::vector<std::pair<int, int>> membersOfA; // (group index, ghost flag)
    std::vector<std::pair<int, int>> membersOfB;
    // Sets the ghost flag on B's collider itself, independently of the ghost flags in the group
    // lists.
    bool ghostCollider;
    bool tested;
    bool resolved;
};

// If either side has no group, the pair is tested. With two groups, one listing the other is
// enough, in either direction, and a group does not meet itself unless it lists itself. Where A
// lists B first as solid and then again as a ghost, the pair is resolved because the first entry
// counts.
const GroupCase kGroupCases[] = {
    {"no groups", -1, -1, {}, {}, false, true, true},
    {"only A grouped", 0, -1, {}, {}, false, true, true},
    {"A lists B", 0, 1, {{1, 0}}, {}, false, true, true},
    {"B lists A", 0, 1, {}, {{0, 0}}, false, true, true},
    {"neither lists the other", 0, 1, {{0, 0}}, {{1, 0}}, false, false, false},
    {"one group that lists itself", 0, 0, {{0, 0}}, {}, false, true, true},
    {"one group that does not list itself", 0, 0, {}, {}, false, false, false},
    {"A lists B as a ghost", 0, 1, {{1, 1}}, {}, false, true, false},
    {"B lists A as a ghost", 0, 1, {}, {{0, 1}}, false, true, false},
    {"the first listing decides", 0, 1, {{1, 0}, {1, 1}}, {}, false, true, true},
    {"a ghost collider", -1, -1, {}, {}, true, true, false},
};

TEST_F(PhysicsTest, Groups_DecideWhoMeetsAndWhoOnlyReports) {
    Ears ears;
    int index = 0;
    for (const GroupCase& c : kGroupCases) {
        // Places each case ten units from the last, so boxes of different cases do not touch.
        const float x = 10.0f * static_cast<float>(index++);
        // The names repeat from case to case, which creates new records each time; the cases use
        // the returned pointers and do not look groups up by name.
        CollisionGroup* groups[2] = {System()->AddCollisionGroup("G"), System()->AddCollisionGroup("H")};
        for (auto [member, ghost] : c.membersOfA) {
            // The two vectors run in parallel: entry i of mGhost belongs to entry i of mMembers,
            // so they have to grow together.
            groups[0]->mMembers.push_back(groups[member]);
            groups[0]->mGhost.push_back(static_cast<uint8_t>(ghost));
        }
        for (auto [member, ghost] : c.membersOfB) {
            groups[1]->mMembers.push_back(groups[member]);
            groups[1]->mGhost.push_back(static_cast<uint8_t>(ghost));
        }
        GameObject* mover = BoxBody({x, 1.9f}, {2, 2}, false);
        rigidbody* body = mover->GetComp<rigidbody>();
        body->mVelocity = ZEVec2(0, -1);
        GameObject* floor = BoxBody({x, 0}, {2, 2}, true);
        auto* a = mover->GetComp<ZELBoxCollider2D>();
        auto* b = floor->GetComp<ZELBoxCollider2D>();
        a->mGroup = c.groupA < 0 ? nullptr : groups[c.groupA];
        b->mGroup = c.groupB < 0 ? nullptr : groups[c.groupB];
        b->mIsGhost = c.ghostCollider;
        ears.Listen(mover);
        ears.Listen(floor);

        System()->Update();
        EXPECT_EQ(ears.Count("enter", mover), c.tested ? 1u : 0u) << c.name;
        EXPECT_EQ(ears.Count("enter", floor), c.tested ? 1u : 0u) << c.name;
        EXPECT_NEAR(PositionOf(mover).y, c.resolved ? 2.0f : 1.9f, 1e-5f) << c.name;
        // An exact comparison works here because a pair that is not resolved leaves the velocity
        // at the very value assigned above.
        EXPECT_EQ(body->mVelocity.y != -1.0f, c.resolved) << c.name;
        // Out of the way of the next case.
        mover->SetEnabled(false);
        floor->SetEnabled(false);
    }
}

// A disabled collider and a paused space have the same effect: the pair ends with one exit on each
// side, and no enter follows.
TEST_F(PhysicsTest, Pass_SwitchedOffCollidersTakeNoPartAndTheirPairsEnd) {
    for (const char* how : {"disabled", "paused"}) {
        Space* space = AddSpace(how);
        GameObject* mover = AddObject({0, 1.9f}, 0.0f, space);
        AddBody(mover, 1.0f);
        AddBox(mover, {2, 2})->mIsGhost = true;
        Begin(mover);
        GameObject* floor = AddObject({0, 0}, 0.0f, space);
        AddBox(floor, {2, 2}, true);
        Begin(floor);
        Ears ears;
        ears.Listen(mover);
        ears.Listen(floor);
        System()->Update();
        ASSERT_EQ(ears.Count("enter", mover), 1u) << how;

        if (std::string(how) == "disabled")
            mover->GetComp<ZELBoxCollider2D>()->mEnabled = false;
        else
            space->mPaused = true;
        System()->Update();
        // The second pass shows that the exit is sent once and not repeated while the collider
        // stays off.
        System()->Update();
        EXPECT_EQ(ears.Count("enter", mover), 1u) << how;
        EXPECT_EQ(ears.Count("exit", mover), 1u) << how;
        EXPECT_EQ(ears.Count("exit", floor), 1u) << how;
        // Only the mover was switched off in the first round. Pausing its space takes the floor
        // out too, because the next round uses the same positions.
        space->mPaused = true;
    }
}

// Only the local position is written, so the world position can change only if the pass itself
// updates the transform, even though the space is paused.
TEST_F(PhysicsTest, Pass_UpdatesTheTransformsOfPausedSpacesToo) {
    Space* paused = AddSpace("Paused");
    paused->mPaused = true;
    GameObject* object = AddObject({0, 0}, 0.0f, paused);
    Begin(object);
    object->GetComp<TransformComp>()->mLocal.mPosition = ZEVec3(4, 5, 0);
    System()->Update();
    EXPECT_EQ(PositionOf(object).x, 4.0f);
    EXPECT_EQ(PositionOf(object).y, 5.0f);
}

// A collider needs a transform to have a place in the world. The pass drops one without it from
// the static list but keeps it in the main list, so the lists may differ after a pass.
TEST_F(PhysicsTest, Pass_DropsCollidersWithoutATransformFromTheirListOnly) {
    // Made through the factory because the fixture's AddObject gives its objects a transform.
    GameObject* bare = GetSingleton<Factory>()->Create<GameObject>();
    mMain->AddChild(bare, true);
    auto* loose = AddBox(bare, {2, 2}, true);
    Begin(bare);
    BoxBody({0, 0}, {2, 2}, false);
    ASSERT_TRUE(Holds(System()->mStatic, loose));

    System()->Update();
    EXPECT_FALSE(Holds(System()->mStatic, loose));
    EXPECT_TRUE(Holds(System()->mColliders, loose));
}

// The flag is flipped after the collider has joined, so it names the wrong list by the time of
// removal. Removal that trusted the flag would leave a dangling pointer in the other list for the
// next pass to follow.
TEST_F(PhysicsTest, Lists_RemovedColliderLeavesBothListsWhateverItsFlagSays) {
    for (bool startsStatic : {true, false}) {
        GameObject* object = BoxBody({0, 0}, {2, 2}, startsStatic);
        auto* box = object->GetComp<ZELBoxCollider2D>();
        box->mIsStatic = !startsStatic;
        mMain->DestroyObject(object);
        EXPECT_FALSE(Listed(box)) << startsStatic;
    }
}

// The group lists itself, so the test also covers a record whose member list refers back to it.
// Both parallel vectors must be emptied together.
TEST_F(PhysicsTest, Reset_EmptiesEveryListAndTheGroupsMemberLists) {
    GameObject* mover = BoxBody({0, 1.9f}, {2, 2}, false);
    BoxBody({0, 0}, {2, 2}, true);
    CollisionGroup* group = System()->AddCollisionGroup("Player1");
    group->mMembers.push_back(group);
    group->mGhost.push_back(0);
    mover->GetComp<ZELBoxCollider2D>()->mIsGhost = true;
    System()->Update();
    // Makes sure there is a remembered pair for Reset to clear.
    ASSERT_FALSE(System()->mPrevPairs.empty());

    System()->Reset();
    Collisions* c = System();
    EXPECT_TRUE(c->mColliders.empty() && c->mDynamic.empty() && c->mStatic.empty());
    EXPECT_TRUE(c->mContacts.empty() && c->mPrevPairs.empty() && c->mGroups.empty());
    // The record itself is kept: colliders of the scene being left still point at it.
    EXPECT_EQ(group->mName, "Player1");
    EXPECT_TRUE(group->mMembers.empty());
    EXPECT_TRUE(group->mGhost.empty());
    // The lookup goes through the emptied list of groups, so the name is no longer found although
    // the record still exists.
    EXPECT_EQ(c->FindCollisionGroup("Player1"), nullptr);
}

// Names need not be unique: adding the same one twice gives two records, and the lookup returns
// the one added first. A mere beginning of a name, such as "Play", finds nothing.
TEST_F(PhysicsTest, Groups_FoundByTheExactName) {
    CollisionGroup* first = System()->AddCollisionGroup("Player");
    CollisionGroup* second = System()->AddCollisionGroup("Player");
    System()->AddCollisionGroup("Player1");
    EXPECT_NE(first, second);
    EXPECT_EQ(System()->FindCollisionGroup("Player"), first);
    EXPECT_EQ(System()->FindCollisionGroup("Play"), nullptr);
    EXPECT_EQ(System()->mGroups.size(), 3u);
}

// Scenes can create the shapes by name only if the factory knows them, so the test goes through
// the factory and then checks the defaults of a fresh collider.
TEST_F(PhysicsTest, Initialize_RegistersTheShapesAndStartsListedColliders) {
    Factory* factory = GetSingleton<Factory>();
    for (const char* name : {"ZELBoxCollider2D", "ZELCircleCollider2D"}) {
        ASSERT_TRUE(factory->IsRegistered(name)) << name;
        std::unique_ptr<IBase> made(factory->Create(name));
        auto* collider = dynamic_cast<ZELGenericCollider2D*>(made.get());
        ASSERT_NE(collider, nullptr) << name;
        EXPECT_FLOAT_EQ(collider->mRestitution, 0.7f);
        EXPECT_FALSE(collider->mIsGhost || collider->mIsStatic);
        EXPECT_EQ(collider->mGroup, nullptr);
        EXPECT_EQ(collider->mUid, 0xFFFFFFFFu);
    }
    GameObject* object = AddObject({0, 0});
    object->GetComp<TransformComp>()->mLocal.mScale = ZEVec2(3, 4);
    // The object is initialised but not started by the test. The size (0, 0) turns into the scale
    // (3, 4) only when the collider starts, which shows that the system's Initialize started it.
    auto* box = AddBox(object, {0, 0});
    object->Initialize();
    System()->Initialize();
    EXPECT_EQ(box->mSize.Get().x, 3.0f);
    EXPECT_EQ(box->mSize.Get().y, 4.0f);
}

struct DefaultSizeCase {
    const char* name;
    bool box;
    ZEVec2 size;
    float radius;
    ZEVec2 scale;
    ZEVec2 expectedSize;
    float expectedRadius;
};

// Zero means that no size was given. A box counts as unset only if both parts are zero, so (0, 2)
// stays as it is instead of having its width filled in.
TEST_F(PhysicsTest, Start_ShapesTakeTheirSizeFromTheTransformOnlyWhenZero) {
    const DefaultSizeCase cases[] = {
        {"box (0, 0) takes the local scale", true, {0, 0}, 0, {3, 4}, {3, 4}, 0},
        {"box with one zero part keeps its size", true, {0, 2}, 0, {3, 4}, {0, 2}, 0},
        {"circle 0 takes the world x scale", false, {}, 0, {3, 4}, {}, 3},
        {"circle keeps a radius of its own", false, {}, 1.5f, {3, 4}, {}, 1.5f},
    };
    for (const DefaultSizeCase& c : cases) {
        GameObject* object = AddObject({0, 0});
        auto* transform = object->GetComp<TransformComp>();
        transform->mLocal.mScale = c.scale;
        // The circle rows take their radius from the world scale, so it is set by hand next to the
        // local one that the box rows use.
        transform->mWorld.mScale = c.scale;
        ZELGenericCollider2D* collider = nullptr;
        if (c.box) {
            collider = AddBox(object, c.size);
            // Starts with the wrong shape flag, here and for the circle below, so the check after
            // Initialize shows that the shape sets it itself.
            collider->mIsBox = false;
        } else {
            collider = AddCircle(object, c.radius);
            collider->mIsBox = true;
        }
        object->Initialize();
        EXPECT_EQ(collider->mIsBox, c.box) << c.name;
        object->Start();
        if (c.box) {
            const ZEVec2 size = static_cast<ZELBoxCollider2D*>(collider)->mSize;
            EXPECT_EQ(size.x, c.expectedSize.x) << c.name;
            EXPECT_EQ(size.y, c.expectedSize.y) << c.name;
        } else {
            EXPECT_EQ(static_cast<ZELCircleCollider2D*>(collider)->mRadius, c.expectedRadius) << c.name;
        }
    }
}

// The static grid is kept from frame to frame, so each thing that places a static must by
// itself make the next pass see the static where it now is. The static moved is the first or
// the second of two boxes on one transform, as a tile map's boxes are, far from the dynamic box
// at the origin until the change brings it over.
TEST_F(PhysicsTest, Grid_FollowsEachChangeOfAStaticByItself) {
    // A case has the static's starting place, whether it is a circle, and one edit. Each edit
    // touches a single value, so no other change can hide a missed one.
    struct Case {
        const char* change;
        ZEVec2 at;
        bool circle;
        void (*apply)(ZELGenericCollider2D&, TransformComp&);
    };
    // The dynamic box reaches 0.5 from the origin. An offset of -12 moves the static onto it; a
    // width of 23.5 at x = 12 reaches back to 12 - 11.75 = 0.25, and a radius of 12 reaches 0. The
    // world rows write mWorld and leave mLocal alone.
    const Case cases[] = {
        {"offset x", {12, 0}, false, [](ZELGenericCollider2D& c, TransformComp&) { c.mOffset = ZEVec2(-12, 0); }},
        {"offset y", {0, 12}, false, [](ZELGenericCollider2D& c, TransformComp&) { c.mOffset = ZEVec2(0, -12); }},
        {"offset grown", {0, 12}, false, [](ZELGenericCollider2D& c, TransformComp&) { c.mOffset -= ZEVec2(0, 12); }},
        {"offset copied", {12, 0}, false,
         [](ZELGenericCollider2D& c, TransformComp&) {
             // Made, not written, so that only the copy can count as the edit.
             const ShapeInput<ZEVec2> far(ZEVec2(-12, 0));
             c.mOffset = far;
         }},
        {"width", {12, 0}, false,
         [](ZELGenericCollider2D& c, TransformComp&) { static_cast<ZELBoxCollider2D&>(c).mSize = ZEVec2(23.5f, 1); }},
        {"height", {0, 12}, false,
         [](ZELGenericCollider2D& c, TransformComp&) { static_cast<ZELBoxCollider2D&>(c).mSize = ZEVec2(1, 23.5f); }},
        {"size grown", {0, 12}, false,
         [](ZELGenericCollider2D& c, TransformComp&) { static_cast<ZELBoxCollider2D&>(c).mSize += ZEVec2(0, 22.5f); }},
        {"radius", {12, 0}, true,
         [](ZELGenericCollider2D& c, TransformComp&) { static_cast<ZELCircleCollider2D&>(c).mRadius = 12; }},
        {"world x", {12, 0}, false, [](ZELGenericCollider2D&, TransformComp& t) { t.mWorld.mPosition.x = 0; }},
        {"world y", {0, 12}, false, [](ZELGenericCollider2D&, TransformComp& t) { t.mWorld.mPosition.y = 0; }},
    };
    for (const Case& test : cases) {
        for (const bool movedFirst : {true, false}) {
            SCOPED_TRACE(std::string(test.change) + (movedFirst ? ", first" : ", second"));
            // Each case needs a fresh system, because statics and the grid kept from an earlier
            // case could supply or hide the contact. The extra pair of calls fits between the
            // framework's own SetUp and TearDown.
            TearDown();
            SetUp();
            // A row of small statics far below, so the grid's cells are those of small boxes.
            for (int i = 0; i < 20; ++i)
                BoxBody({static_cast<float>(i) - 10.0f, -40.0f}, {1, 1}, true);
            GameObject* dynamic = BoxBody({0, 0}, {1, 1}, false, 0.0f);
            GameObject* map = AddObject(test.at);
            AddBody(map, 0.0f, false);
            ZELGenericCollider2D* moved = nullptr;
            const auto addMoved = [&] {
                // The cast gives both branches of the conditional the common base pointer type.
                moved = test.circle ? static_cast<ZELGenericCollider2D*>(AddCircle(map, 0.5f, true))
                                    : AddBox(map, {1, 1}, true);
            };
            if (movedFirst)
                addMoved();
            // The second box shares the transform but sits 30 units higher, so it stays clear of
            // the dynamic box even when the world position changes.
            AddBox(map, {1, 1}, true)->mOffset = ZEVec2(0, 30);
            if (!movedFirst)
                addMoved();
            Begin(map);
            // A ghost is not pushed away, so its contact is reported in every pass.
            dynamic->GetComp<ZELBoxCollider2D>()->mIsGhost = true;
            Ears ears;
            ears.Listen(dynamic);
            // Looks for the moved static on either side of a contact, so a contact with another
            // collider cannot pass for it.
            const auto touches = [&] {
                for (const Heard& h : ears.mHeard)
                    if (h.kind == "enter" && (h.contact.colliderA == moved || h.contact.colliderB == moved))
                        return true;
                return false;
            };
            // The first pass sees the static in its old place, so the later one has to notice the
            // edit. The messages are not cleared in between, which is why the check that nothing
            // has touched yet must come before the edit.
            System()->Update();
            ASSERT_FALSE(touches());

            test.apply(*moved, *map->GetComp<TransformComp>());
            System()->Update();
            EXPECT_TRUE(touches());
        }
    }
}

} // namespace
} // namespace ZEL
