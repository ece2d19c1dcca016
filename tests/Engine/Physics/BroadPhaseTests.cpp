// The grids over the colliders must change nothing: on random scenes, every contact, every
// message and its order, every list and every position and velocity after a few frames are the
// same as when every pair is tested.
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

constexpr int kScenes = 300;
constexpr int kFrames = 3;

uint32_t Bits(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

class BroadPhaseTest : public PhysicsTest {
protected:
    // Everything a run shows, with objects and colliders named by their creation index.
    struct Record {
        std::vector<std::vector<uint32_t>> lines;
        bool operator==(const Record&) const = default;
    };

    void Fresh() {
        GetSingleton<Scene>()->RemoveSpaces();
        DeleteSingletons();
        mMain = AddSpace("Main");
        System()->Initialize();
        mObjects.clear();
        mColliders.clear();
    }

    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(mRandom); }
    bool Chance(double p) { return std::bernoulli_distribution(p)(mRandom); }

    ZELGenericCollider2D* AddShape(GameObject* object, bool isStatic, CollisionGroup* const* groups) {
        ZELGenericCollider2D* collider = nullptr;
        if (Chance(0.75)) {
            ZEVec2 size(Uniform(0.3f, 3.0f), Uniform(0.3f, 3.0f));
            if (Chance(0.05))
                size = ZEVec2(0, Uniform(0.0f, 1.0f));
            if (Chance(0.03))
                size = ZEVec2(-size.x, size.y);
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
        if (Chance(0.3))
            collider->mGroup = groups[std::uniform_int_distribution<int>(0, 2)(mRandom)];
        mColliders.push_back(collider);
        return collider;
    }

    void Build(uint32_t seed) {
        mRandom.seed(seed);
        CollisionGroup* groups[3] = {System()->AddCollisionGroup("G0"), System()->AddCollisionGroup("G1"),
                                     System()->AddCollisionGroup("G2")};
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
            if (isStatic && body->mDynamic)
                body->mInvMass = 1.0f;
            const int shapes = Chance(0.15) ? 3 : 1;
            for (int s = 0; s < shapes; ++s)
                AddShape(object, isStatic, groups);
            Begin(object);
            mObjects.push_back(object);
        }
    }

    template <class T>
    static uint32_t IndexIn(const std::map<const void*, uint32_t>& index, const T* item) {
        auto it = index.find(item);
        return it == index.end() ? 0xFFFFFFFFu : it->second;
    }
    uint32_t ObjectIndex(const GameObject* object) const { return IndexIn(mObjectIndex, object); }
    uint32_t ColliderIndex(const ZELGenericCollider2D* collider) const { return IndexIn(mColliderIndex, collider); }

    Record Run(uint32_t seed, bool broadPhase) {
        Fresh();
        System()->mBroadPhase = broadPhase;
        Build(seed);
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
        ears.mHook = [&](const Heard& h) {
            record.lines.push_back({h.kind == "enter" ? 1u : 2u, ObjectIndex(h.receiver), ObjectIndex(h.otherObject),
                                    ColliderIndex(h.contact.colliderA), ColliderIndex(h.contact.colliderB),
                                    Bits(h.contact.normal.x), Bits(h.contact.normal.y), Bits(h.contact.point.x),
                                    Bits(h.contact.point.y), Bits(h.contact.penetration), ColliderIndex(h.collider),
                                    ColliderIndex(h.otherCollider)});
        };
        for (int frame = 0; frame < kFrames; ++frame) {
            auto& bodies = GetSingleton<Physics>()->mBodies;
            for (size_t i = 0; i < bodies.size(); ++i)
                if (bodies[i]->mEnabled && !bodies[i]->mOwner->mSpace->mPaused)
                    bodies[i]->Update();
            UpdateTransforms();
            System()->Update();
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
            lists.push_back(0xFFFFFFFEu);
        }
        record.lines.push_back(lists);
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
        ears.mHook = nullptr;
        Fresh();
        return record;
    }

    std::mt19937 mRandom;
    std::vector<GameObject*> mObjects;
    std::vector<ZELGenericCollider2D*> mColliders;
    std::map<const void*, uint32_t> mObjectIndex;
    std::map<const void*, uint32_t> mColliderIndex;
};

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

} // namespace
} // namespace ZEL
