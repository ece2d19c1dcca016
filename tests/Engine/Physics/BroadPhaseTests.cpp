// The grids over the colliders must change nothing: on random scenes, every contact, every
// message and its order, every list and every position and velocity after a few frames are the
// same as when every pair is tested; also when statics move, change shape, appear, go and are
// carried by dynamic objects, between frames and between the passes of a frame (from the first
// pass's message handlers and through the pushes of the dynamic objects that carry them).
#include "PhysicsTestKit.h"

#include <cmath>
#include <cstring>
#include <map>
#include <random>

namespace ZEL {
namespace {

using PhysicsKit::Ears;
using PhysicsKit::Heard;
using PhysicsKit::PhysicsTest;
using PhysicsKit::System;

// The floor on messages at the end of each test scales with this number: 300 scenes call for more
// than 3000 messages.
constexpr int kScenes = 300;
constexpr int kFrames = 3;
// Changes between frames start before the second frame, so six frames give five such rounds, and a
// later frame can meet what an earlier change left behind.
constexpr int kChangingFrames = 6;

// Gives the exact bit pattern, so the runs are compared without tolerance: 0 and -0 count as
// different, and a NaN equals a NaN of the same bits, which a comparison of floats would deny.
uint32_t Bits(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

class BroadPhaseTest : public PhysicsTest {
protected:
    // Everything a run shows, with objects and colliders named by their creation index.
    struct Record {
        // The first number of a line tells its kind: 1 an enter message, 2 any other message, 3
        // the contacts after a frame, 4 the two collider lists, 5 the final state of one object.
        // The lines stand in the order things happened, so a swapped pair of messages is a
        // difference too.
        std::vector<std::vector<uint32_t>> lines;
        bool operator==(const Record&) const = default;
    };

    // Starts over with an empty main space and a newly initialised system. It empties the object
    // and collider lists but not mStatics or the index maps, which Run clears itself; until then
    // those may hold pointers from the scene before.
    void Fresh() {
        GetSingleton<Scene>()->RemoveSpaces();
        DeleteSingletons();
        mMain = AddSpace("Main");
        System()->Initialize();
        mObjects.clear();
        mColliders.clear();
    }

    // Draws from the scene sequence. Each draw moves the sequence on, so adding, dropping or
    // reordering one draw gives every later part of a scene other values.
    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(mRandom); }
    bool Chance(double p) { return std::bernoulli_distribution(p)(mRandom); }

    // Adds one random collider and notes it in mColliders, whose order later gives the collider
    // numbers. It draws from mRandom alone, and the same state of that sequence gives the same
    // shape. The caller puts the result into mStatics if it may be changed later.
    ZELGenericCollider2D* AddShape(GameObject* object, bool isStatic, CollisionGroup* const* groups) {
        ZELGenericCollider2D* collider = nullptr;
        if (Chance(0.75)) {
            ZEVec2 size(Uniform(0.3f, 3.0f), Uniform(0.3f, 3.0f));
            // The odd sizes are drawn one after another and may meet in one box: a zero width can
            // be negated to -0, and the last case replaces whatever was drawn before.
            if (Chance(0.05))
                size = ZEVec2(0, Uniform(0.0f, 1.0f));
            if (Chance(0.03))
                size = ZEVec2(-size.x, size.y);
            // Objects are placed between -10 and 10, so a box 40 wide reaches across the whole
            // scene from wherever it stands, unless it is turned.
            if (Chance(0.02))
                size = ZEVec2(40, 1);
            collider = AddBox(object, size, isStatic);
            if (Chance(0.15))
                collider->mRotOffset = Uniform(-1.0f, 1.0f);
        } else {
            collider = AddCircle(object, Chance(0.03) ? -1.0f : Uniform(0.2f, 1.5f), isStatic);
        }
        if (Chance(0.3))
            collider->mOffset = ZEVec2(Uniform(-1.0f, 1.0f), Uniform(-1.0f, 1.0f));
        collider->mIsGhost = Chance(0.1);
        collider->mEnabled = !Chance(0.05);
        collider->mRestitution = Uniform(0.0f, 1.0f);
        // The bounds 0 and 2 are both included, so the array handed in must hold three groups.
        if (Chance(0.3))
            collider->mGroup = groups[std::uniform_int_distribution<int>(0, 2)(mRandom)];
        mColliders.push_back(collider);
        return collider;
    }

    // Builds the scene of one seed. Both runs of a seed must reach this with the same mChanging,
    // because that flag decides whether the extra draws for carried statics are made.
    void Build(uint32_t seed) {
        mRandom.seed(seed);
        CollisionGroup* groups[3] = {System()->AddCollisionGroup("G0"), System()->AddCollisionGroup("G1"),
                                     System()->AddCollisionGroup("G2")};
        // Each ordered pair is drawn by itself, a group with itself included, so G0 may list G1
        // while G1 does not list G0. Member and ghost flag are pushed together, since the two
        // lists are matched by position.
        for (CollisionGroup* group : groups)
            for (CollisionGroup* other : groups)
                if (Chance(0.5)) {
                    group->mMembers.push_back(other);
                    group->mGhost.push_back(Chance(0.3) ? 1 : 0);
                }
        Space* paused = Chance(0.3) ? AddSpace("Paused") : nullptr;
        if (paused)
            paused->mPaused = true;

        const int statics = std::uniform_int_distribution<int>(0, 150)(mRandom);
        const int dynamics = std::uniform_int_distribution<int>(1, 12)(mRandom);
        // Statics and dynamics interleaved in creation, so both lists come out in mixed order.
        for (int made = 0; made < statics + dynamics; ++made) {
            // With 9 statics and 2 dynamics drawn, 0 and 3 come out dynamic, 1, 2 and 4 to 8
            // static, and 9 and 10 dynamic again. From 3 * dynamics on, the rule of every third no
            // longer applies.
            const bool isStatic = made < statics && (made % 3 != 0 || made >= 3 * dynamics);
            Space* space = paused && Chance(0.1) ? paused : mMain;
            if (Chance(0.02)) {
                // No transform: dropped from its list by the first pass.
                GameObject* bare = GetSingleton<Factory>()->Create<GameObject>();
                mMain->AddChild(bare, true);
                AddShape(bare, isStatic, groups);
                Begin(bare);
                mObjects.push_back(bare);
                continue;
            }
            const float rotation = Chance(0.2) ? Uniform(-3.2f, 3.2f) : 0.0f;
            GameObject* object = AddObject({Uniform(-10, 10), Uniform(-10, 10)}, rotation, space);
            rigidbody* body = AddBody(object, isStatic ? 0.0f : Uniform(0.0f, 2.0f), !isStatic || Chance(0.1));
            body->mVelocity = ZEVec2(Uniform(-20, 20), Uniform(-20, 20));
            body->mGravity = ZEVec2(0, -10);
            // One in ten of the objects with static colliders has a dynamic body. It was passed 0
            // above like the other statics, so it gets its inverse mass here.
            if (isStatic && body->mDynamic)
                body->mInvMass = 1.0f;
            const int shapes = Chance(0.15) ? 3 : 1;
            for (int s = 0; s < shapes; ++s)
                AddShape(object, isStatic, groups);
            // A static collider on a dynamic object, pushed along with it.
            if (mChanging && !isStatic && Chance(0.2))
                mStatics.push_back(AddShape(object, true, groups));
            Begin(object);
            mObjects.push_back(object);
            // Gathers all shapes of the object, one or three, as candidates for later changes.
            // Objects without a transform have left the loop by now, so their colliders never
            // become candidates.
            if (isStatic)
                for (ZELGenericCollider2D* collider : mColliders)
                    if (collider->mOwner == object)
                        mStatics.push_back(collider);
            // A static object carried by a dynamic one.
            if (mChanging && !isStatic && Chance(0.25)) {
                GameObject* child = GetSingleton<Factory>()->Create<GameObject>();
                auto* transform = child->AddComp<TransformComp>();
                // The position is relative to the carrier, so the child starts at most 2 units
                // from it along each axis and has to follow its pushes.
                transform->mLocal.mPosition = ZEVec3(Uniform(-2, 2), Uniform(-2, 2), 0.0f);
                object->AddChild(child, true);
                AddBody(child, 0.0f, false);
                mStatics.push_back(AddShape(child, true, groups));
                Begin(child);
                mObjects.push_back(child);
            }
        }
        // Kept beyond the build because a static made later by ChangeAStatic draws its group from
        // the same three.
        mGroups.assign(groups, groups + 3);
    }

    // One change to a static, drawn from the change sequence: both runs of a scene make the same
    // changes at the same moments as long as they hear the same messages.
    void ChangeAStatic() {
        // Kinds 0 to 7 are equally likely, and 6 is the one that reaches the default branch. The
        // kind is drawn before the check for an empty list, so a call with nothing to change still
        // uses up a draw.
        std::uniform_int_distribution<int> kind(0, 7);
        const int k = kind(mChanges);
        if (k == 5) {
            // A new static object.
            GameObject* object = AddObject({ChangeUniform(-10, 10), ChangeUniform(-10, 10)});
            AddBody(object, 0.0f, false);
            // AddShape draws from the scene sequence, so that is seeded anew from the change
            // sequence, and the new shape follows from the changes alone.
            mRandom.seed(mChanges());
            ZELGenericCollider2D* collider = AddShape(object, true, mGroups.data());
            Begin(object);
            // Numbers go on from those of the build: with 40 objects indexed, the new one becomes
            // 40. The ears were attached before the frames began, so messages to this object are
            // not recorded, but its contacts and final state are.
            Index(object);
            Index(collider);
            mObjects.push_back(object);
            mStatics.push_back(collider);
            return;
        }
        if (mStatics.empty())
            return;
        const size_t pick = std::uniform_int_distribution<size_t>(0, mStatics.size() - 1)(mChanges);
        ZELGenericCollider2D* collider = mStatics[pick];
        TransformComp* transform = collider->mOwner ? collider->mOwner->GetComp<TransformComp>() : nullptr;
        switch (k) {
        case 0:
            if (transform) {
                transform->mLocal.mPosition.x += ChangeUniform(-1.5f, 1.5f);
                transform->mLocal.mPosition.y += ChangeUniform(-1.5f, 1.5f);
                if (ChangeUniform(0, 1) < 0.3f)
                    transform->mLocal.mRotation += ChangeUniform(-0.5f, 0.5f);
            }
            break;
        case 1:
            // Written into the world placement, as some game code places objects.
            if (transform)
                transform->mWorld.mPosition = ZEVec3(ChangeUniform(-10, 10), ChangeUniform(-10, 10), 0.0f);
            break;
        case 2:
            if (collider->mIsBox) {
                // Both sides, or one of them alone: each must be seen by itself.
                auto& size = static_cast<ZELBoxCollider2D*>(collider)->mSize;
                // The change is made on a copy and assigned as a whole. A draw of 0 changes both
                // sides, 1 only x and 2 only y.
                ZEVec2 changed = size;
                const int sides = std::uniform_int_distribution<int>(0, 2)(mChanges);
                if (sides != 2)
                    changed.x = ChangeUniform(0.3f, 3.0f);
                if (sides != 1)
                    changed.y = ChangeUniform(0.3f, 3.0f);
                size = changed;
            } else
                static_cast<ZELCircleCollider2D*>(collider)->mRadius = ChangeUniform(0.2f, 1.5f);
            break;
        case 3:
            collider->mOffset = ZEVec2(ChangeUniform(-1, 1), ChangeUniform(-1, 1));
            collider->mRotOffset = ChangeUniform(0, 1) < 0.5f ? 0.0f : ChangeUniform(-1, 1);
            break;
        case 7:
            // Onto a dynamic object, so that the next pass must find the new contact.
            if (transform && !transform->mParentTransform) {
                // Takes the first dynamic object of the main space that passes a 30 percent draw,
                // and may take none. A world position is written into a local one, which means the
                // same place only without a parent transform, hence the check above.
                for (GameObject* object : mObjects) {
                    auto* body = object->GetComp<rigidbody>();
                    auto* at = object->GetComp<TransformComp>();
                    if (body && body->mDynamic && at && object->mSpace == mMain && ChangeUniform(0, 1) < 0.3f) {
                        transform->mLocal.mPosition = at->mWorld.mPosition;
                        break;
                    }
                }
            }
            break;
        case 4:
            // Gone from the system.
            collider->Shutdown();
            // Taken off the candidates so that no later change picks it again. It stays in
            // mColliders and the index map, so the numbers of the others do not shift.
            mStatics.erase(mStatics.begin() + static_cast<std::ptrdiff_t>(pick));
            break;
        default:
            // Carried from now on by a dynamic object.
            if (transform && collider->mOwner->mParent == mMain) {
                for (GameObject* object : mObjects) {
                    auto* body = object->GetComp<rigidbody>();
                    if (object != collider->mOwner && body && body->mDynamic && object->GetComp<TransformComp>() &&
                        object->mSpace == mMain) {
                        object->AddChild(collider->mOwner, false);
                        break;
                    }
                }
            }
            break;
        }
    }
    // The counterpart of Uniform on the change sequence, which keeps the changes apart from the
    // draws that build the scene.
    float ChangeUniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(mChanges); }
    void Index(const GameObject* object) { mObjectIndex.emplace(object, static_cast<uint32_t>(mObjectIndex.size())); }
    void Index(const ZELGenericCollider2D* collider) {
        mColliderIndex.emplace(collider, static_cast<uint32_t>(mColliderIndex.size()));
    }

    // Looks an item up by address without reading through it. A null or unlisted pointer gives
    // 0xFFFFFFFF, so it can go into a line like any other number.
    template <class T>
    static uint32_t IndexIn(const std::map<const void*, uint32_t>& index, const T* item) {
        auto it = index.find(item);
        return it == index.end() ? 0xFFFFFFFFu : it->second;
    }
    uint32_t ObjectIndex(const GameObject* object) const { return IndexIn(mObjectIndex, object); }
    uint32_t ColliderIndex(const ZELGenericCollider2D* collider) const { return IndexIn(mColliderIndex, collider); }

    // Plays one scene from an empty system to its teardown and returns what it showed. The broad
    // phase flag has to be set after Fresh, which deletes the singletons and sets the system up
    // again.
    Record Run(uint32_t seed, bool broadPhase) {
        Fresh();
        mStatics.clear();
        // Both runs of a scene start the change sequence from the same value, 7936 for seed 1,
        // whichever way the pairs are found.
        mChanges.seed(seed * 7919u + 17u);
        System()->mBroadPhase = broadPhase;
        Build(seed);
        // The two runs hold their objects at different addresses, so lines carry creation numbers
        // instead of pointers. The maps can be filled only once the build is done.
        mObjectIndex.clear();
        mColliderIndex.clear();
        for (size_t i = 0; i < mObjects.size(); ++i)
            mObjectIndex[mObjects[i]] = static_cast<uint32_t>(i);
        for (size_t i = 0; i < mColliders.size(); ++i)
            mColliderIndex[mColliders[i]] = static_cast<uint32_t>(i);
        Record record;
        Ears ears;
        for (GameObject* object : mObjects)
            ears.Listen(object);
        // Writes a line of twelve numbers for each message heard, then may change a static. The
        // line comes first, so it holds the contact as it was delivered. While statics change,
        // each message also costs a draw, so one missing or extra message shifts all later
        // changes; in a failure the first differing line is the one to study.
        ears.mHook = [&](const Heard& h) {
            record.lines.push_back({h.kind == "enter" ? 1u : 2u, ObjectIndex(h.receiver), ObjectIndex(h.otherObject),
                                    ColliderIndex(h.contact.colliderA), ColliderIndex(h.contact.colliderB),
                                    Bits(h.contact.normal.x), Bits(h.contact.normal.y), Bits(h.contact.point.x),
                                    Bits(h.contact.point.y), Bits(h.contact.penetration), ColliderIndex(h.collider),
                                    ColliderIndex(h.otherCollider)});
            // A handler of the first pass changes statics before the second pass.
            if (mChanging && std::bernoulli_distribution(0.15)(mChanges))
                ChangeAStatic();
        };
        for (int frame = 0; frame < (mChanging ? kChangingFrames : kFrames); ++frame) {
            // Draws the number of changes once, 0 to 3, and counts it down. The first frame runs
            // on the scene as it was built.
            if (mChanging && frame > 0)
                for (int i = std::uniform_int_distribution<int>(0, 3)(mChanges); i > 0; --i)
                    ChangeAStatic();
            // The bodies move first, then the world placements are worked out, and only then are
            // collisions looked for, so that the system meets the positions of this frame. Bodies
            // in a paused space stand still.
            auto& bodies = GetSingleton<Physics>()->mBodies;
            for (size_t i = 0; i < bodies.size(); ++i)
                if (bodies[i]->mEnabled && !bodies[i]->mOwner->mSpace->mPaused)
                    bodies[i]->Update();
            UpdateTransforms();
            System()->Update();
            // A frame without contacts still writes a line, holding just the 3, so the frames of
            // both runs stay lined up.
            std::vector<uint32_t> contacts{3u};
            for (const Contact& c : System()->mContacts) {
                contacts.push_back(ColliderIndex(c.colliderA));
                contacts.push_back(ColliderIndex(c.colliderB));
            }
            record.lines.push_back(contacts);
        }
        std::vector<uint32_t> lists{4u};
        for (auto* list : {&System()->mStatic, &System()->mDynamic}) {
            for (ZELGenericCollider2D* c : *list)
                lists.push_back(ColliderIndex(c));
            // Ends each list with a mark that differs from the number for an unknown collider.
            // Without it, a collider moving from the end of one list to the start of the other
            // would go unseen.
            lists.push_back(0xFFFFFFFEu);
        }
        record.lines.push_back(lists);
        // Writes one line for every object, also for one with neither transform nor body, which
        // gives just the 5.
        for (GameObject* object : mObjects) {
            std::vector<uint32_t> state{5u};
            if (auto* transform = object->GetComp<TransformComp>()) {
                state.push_back(Bits(transform->mWorld.mPosition.x));
                state.push_back(Bits(transform->mWorld.mPosition.y));
            }
            if (auto* body = object->GetComp<rigidbody>()) {
                state.push_back(Bits(body->mVelocity.x));
                state.push_back(Bits(body->mVelocity.y));
            }
            record.lines.push_back(state);
        }
        // Taken off before the teardown, so that nothing heard while the scene is removed can add
        // lines or change a static.
        ears.mHook = nullptr;
        Fresh();
        return record;
    }

    // The scene sequence, seeded by Build and seeded anew when a static appears later.
    std::mt19937 mRandom;
    // Whether statics change while the scene runs, and the sequence that draws the changes.
    bool mChanging = false;
    std::mt19937 mChanges;
    // The colliders ChangeAStatic may pick from. Some sit on dynamic objects, so the owner of an
    // entry need not be static itself.
    std::vector<ZELGenericCollider2D*> mStatics;
    std::vector<CollisionGroup*> mGroups;
    std::vector<GameObject*> mObjects;
    std::vector<ZELGenericCollider2D*> mColliders;
    // Used for lookups by address only, so the order of the keys, which differs from run to run,
    // never reaches a record.
    std::map<const void*, uint32_t> mObjectIndex;
    std::map<const void*, uint32_t> mColliderIndex;
};

// Runs each seed with the broad phase off, as the reference, and then on. The line counts are
// compared first, which keeps the loop over the reference within the bounds of the other record.
TEST_F(BroadPhaseTest, GivesTheContactsMessagesAndMotionOfTestingEveryPair) {
    size_t messages = 0;
    for (uint32_t seed = 1; seed <= kScenes; ++seed) {
        const Record reference = Run(seed, false);
        const Record grid = Run(seed, true);
        ASSERT_EQ(grid.lines.size(), reference.lines.size()) << "scene " << seed;
        for (size_t i = 0; i < reference.lines.size(); ++i)
            ASSERT_EQ(grid.lines[i], reference.lines[i]) << "scene " << seed << ", line " << i;
        for (const auto& line : reference.lines)
            messages += line[0] <= 2u;
    }
    // The scenes must touch often enough to mean something.
    EXPECT_GT(messages, static_cast<size_t>(kScenes) * 10);
}

// The fixture is made anew for each test, so the flag set here does not reach the other one. It
// must be set before the first Run, since it shapes the build as well as the frames.
TEST_F(BroadPhaseTest, KeepsGivingThemWhileStaticsMoveChangeAppearAndGo) {
    mChanging = true;
    size_t messages = 0;
    for (uint32_t seed = 1; seed <= kScenes; ++seed) {
        const Record reference = Run(seed, false);
        const Record grid = Run(seed, true);
        ASSERT_EQ(grid.lines.size(), reference.lines.size()) << "scene " << seed;
        for (size_t i = 0; i < reference.lines.size(); ++i)
            ASSERT_EQ(grid.lines[i], reference.lines[i]) << "scene " << seed << ", line " << i;
        for (const auto& line : reference.lines)
            messages += line[0] <= 2u;
    }
    EXPECT_GT(messages, static_cast<size_t>(kScenes) * 10);
}

} // namespace
} // namespace ZEL
