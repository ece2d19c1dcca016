#include "Engine/Physics/Collisions.h"

#include "Engine/Core/Factory.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/SceneSpaces.h"
#include "Engine/Core/Singleton.h"
#include "Engine/Core/Space.h"
#include "Engine/Core/TransformComp.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace ZEL {

namespace {

constexpr int kPasses = 3;
// How many statics ahead the check asks for a collider's cache lines.
constexpr size_t kAhead = 16;

bool Dead(const ZELGenericCollider2D* collider) {
    return !collider || !collider->mTransform;
}

// The shape's size as one bit pattern: a box's width and height, or a circle's radius.
uint64_t SizeBits(const ZELGenericCollider2D& collider) {
    if (collider.mIsBox)
        return std::bit_cast<uint64_t>(static_cast<const ZELBoxCollider2D&>(collider).mSize.Get());
    return std::bit_cast<uint32_t>(static_cast<const ZELCircleCollider2D&>(collider).mRadius.Get());
}

template <class T>
void EraseAll(std::vector<T*>& list, const T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

// The local position must follow the world one, or the next transform pass would undo the push.
void MoveBy(ZELGenericCollider2D* collider, ZEVec2 delta) {
    TransformComp* transform = collider->mTransform;
    transform->mWorld.mPosition.x += delta.x;
    transform->mWorld.mPosition.y += delta.y;
    transform->mLocal.mPosition = transform->mParentTransform
                                      ? transform->mParentTransform->mWorld.InvMultVec(transform->mWorld.mPosition)
                                      : transform->mWorld.mPosition;
}

} // namespace

Collisions::~Collisions() = default;

bool Collisions::Initialize() {
    const std::vector<ZELGenericCollider2D*> listed = mColliders;
    for (ZELGenericCollider2D* collider : listed)
        collider->Start();
    Factory* factory = GetSingleton<Factory>();
    factory->Register<ZELBoxCollider2D>();
    factory->Register<ZELCircleCollider2D>();
    return true;
}

void Collisions::Update() {
    for (int pass = 0; pass < kPasses; ++pass) {
        Detect(pass);
        Respond();
        if (pass == 0) {
            const uint64_t deliveries = Dispatcher()->mDeliveries;
            SendMessages();
            mHandlersRan = Dispatcher()->mDeliveries != deliveries;
        }
        UpdateSpaceTransforms();
    }
}

void Collisions::Reset() {
    mStaticGridBuilt = false;
    mColliders.clear();
    mDynamic.clear();
    mStatic.clear();
    mContacts.clear();
    mPrevPairs.clear();
    mExitScan.clear();
    for (CollisionGroup* group : mGroups) {
        group->mMembers.clear();
        group->mGhost.clear();
    }
    mGroups.clear();
}

void Collisions::AddCollider(ZELGenericCollider2D* collider) {
    if (collider->mIsStatic)
        mStaticGridBuilt = false;
    mColliders.push_back(collider);
    (collider->mIsStatic ? mStatic : mDynamic).push_back(collider);
}

void Collisions::RemoveCollider(ZELGenericCollider2D* collider) {
    EraseAll(mColliders, collider);
    // Game code flips the static flag of listed colliders, so the flag no longer tells the list.
    const size_t statics = mStatic.size();
    EraseAll(mStatic, collider);
    if (mStatic.size() != statics)
        mStaticGridBuilt = false;
    EraseAll(mDynamic, collider);
    mPrevPairs.erase(std::remove_if(mPrevPairs.begin(), mPrevPairs.end(),
                                    [collider](const Pair& pair) { return pair.first == collider || pair.second == collider; }),
                     mPrevPairs.end());
    // Handlers of this frame's messages may remove colliders while the lists below are walked.
    for (Contact& contact : mContacts)
        if (contact.colliderA == collider || contact.colliderB == collider)
            contact.colliderA = contact.colliderB = nullptr;
    for (Pair& pair : mExitScan)
        if (pair.first == collider || pair.second == collider)
            pair = Pair(nullptr, nullptr);
}

void Collisions::ForgetBody(const rigidbody* body) {
    for (ZELGenericCollider2D* collider : mColliders)
        if (collider->mRigidbody == body)
            collider->mRigidbody = nullptr;
}

CollisionGroup* Collisions::AddCollisionGroup(const char* name) {
    mGroupStore.push_back(std::make_unique<CollisionGroup>());
    CollisionGroup* group = mGroupStore.back().get();
    group->mName = name ? name : "";
    mGroups.push_back(group);
    return group;
}

CollisionGroup* Collisions::FindCollisionGroup(const char* name) const {
    if (!name)
        return nullptr;
    const size_t length = std::strlen(name);
    for (CollisionGroup* group : mGroups)
        if (group->mName.size() == length && std::memcmp(group->mName.data(), name, length) == 0)
            return group;
    return nullptr;
}

void Collisions::Detect(int pass) {
    mContacts.clear();
    if (mBroadPhase) {
        DetectWithGrids(pass);
        return;
    }
    for (size_t i = 0; i < mDynamic.size();) {
        ZELGenericCollider2D* a = mDynamic[i];
        if (Dead(a)) {
            mDynamic.erase(mDynamic.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (!Steppable(a)) {
            ++i;
            continue;
        }
        for (size_t j = 0; j < mStatic.size();) {
            if (Dead(mStatic[j])) {
                mStatic.erase(mStatic.begin() + static_cast<std::ptrdiff_t>(j));
                continue;
            }
            TestAgainst(a, mStatic[j]);
            ++j;
        }
        for (size_t j = i + 1; j < mDynamic.size();) {
            if (Dead(mDynamic[j])) {
                mDynamic.erase(mDynamic.begin() + static_cast<std::ptrdiff_t>(j));
                continue;
            }
            TestAgainst(a, mDynamic[j]);
            ++j;
        }
        ++i;
    }
}

std::array<uint32_t, 3> Collisions::WorldBits(const TransformComp& transform) {
    const Transform& world = transform.mWorld;
    return {std::bit_cast<uint32_t>(world.mPosition.x), std::bit_cast<uint32_t>(world.mPosition.y),
            std::bit_cast<uint32_t>(world.mRotation)};
}

Collisions::OwnInputs Collisions::OwnOf(const ZELGenericCollider2D& collider) {
    OwnInputs own;
    own.offset = std::bit_cast<uint64_t>(collider.mOffset.Get());
    own.size = SizeBits(collider);
    own.rotation = std::bit_cast<uint32_t>(collider.mRotOffset.Get());
    own.isBox = collider.mIsBox ? 1u : 0u;
    return own;
}

uint64_t Collisions::OwnDifference(const ZELGenericCollider2D& collider, const OwnInputs& kept) {
    // The differences are gathered without a branch between them: the check runs over every
    // static in every frame, and one test per static keeps it short.
    return (std::bit_cast<uint64_t>(collider.mOffset.Get()) ^ kept.offset) | (SizeBits(collider) ^ kept.size) |
           (std::bit_cast<uint32_t>(collider.mRotOffset.Get()) ^ kept.rotation) |
           ((collider.mIsBox ? 1u : 0u) ^ kept.isBox);
}

void Collisions::RebuildStaticGrid() {
    mStaticGrid.Build(mStatic);
    mKeptStatics = mStatic;
    mKeptOwn.resize(mStatic.size());
    mKeptRuns.clear();
    for (size_t i = 0; i < mStatic.size(); ++i) {
        const ZELGenericCollider2D& collider = *mStatic[i];
        mKeptOwn[i] = OwnOf(collider);
        if (mKeptRuns.empty() || mKeptRuns.back().transform != collider.mTransform)
            mKeptRuns.push_back({collider.mTransform, WorldBits(*collider.mTransform), i});
        mKeptRuns.back().end = i + 1;
    }
    mStaticLineage.clear();
    for (const TransformRun& run : mKeptRuns)
        AddLineage(run.transform);
    mKeptShapeEdits = ShapeEdits::Count();
    mStaticGridBuilt = true;
}

bool Collisions::StaticsAsBuilt() {
    mStaticLineage.clear();
    // Dead statics were dropped before the last build, so a list equal to the kept one has none
    // that lost its collider; one that lost its transform shows in its run's test below.
    if (!mStaticGridBuilt || mStatic != mKeptStatics)
        return false;
    // With no shape written since, each static still holds its transform and its own inputs,
    // and only the transforms' worlds can have moved.
    const bool shapesWritten = ShapeEdits::Count() != mKeptShapeEdits;
    // The inputs are all taken at one time, so the statics of one transform were kept with one
    // world: its world is compared once for a run of them (a tile map's boxes share one).
    size_t i = 0;
    for (const TransformRun& run : mKeptRuns) {
        // The run's transform is read only once its first static still holds it: a transform
        // that no static holds any more may have been deleted.
        if (mStatic[i]->mTransform != run.transform || WorldBits(*run.transform) != run.world)
            return false;
        AddLineage(run.transform);
        if (!shapesWritten) {
            i = run.end;
            continue;
        }
        for (; i < run.end; ++i) {
            // The colliders' lines are asked for a few statics ahead: the walk reads little of
            // each, and would otherwise wait for every collider's lines in turn. The shape's size
            // follows the generic part.
            if (i + kAhead < mStatic.size()) {
                const ZELGenericCollider2D* ahead = mStatic[i + kAhead];
                __builtin_prefetch(&ahead->mIsBox);
                __builtin_prefetch(reinterpret_cast<const char*>(ahead) + sizeof(ZELGenericCollider2D));
            }
            const ZELGenericCollider2D& collider = *mStatic[i];
            if ((collider.mTransform != run.transform) | (OwnDifference(collider, mKeptOwn[i]) != 0))
                return false;
        }
    }
    // Written again with the same values: the next check need not read them.
    mKeptShapeEdits = ShapeEdits::Count();
    return true;
}

void Collisions::AddLineage(const TransformComp* transform) {
    for (const TransformComp* t = transform; t; t = t->mParentTransform)
        mStaticLineage.push_back(t);
}

void Collisions::RefreshStaticGrid(int pass) {
    // Anything may have changed since the last frame's passes. Between two passes only the
    // message handlers of the first pass run, and the response, which pushes dynamic colliders
    // only: a static can then have changed only through a transform that a pushed collider
    // shares or descends from.
    const bool mayHaveChanged = pass == 0 || (pass == 1 && mHandlersRan) || mStaticLineageMoved;
    mStaticLineageMoved = false;
    if (mStaticGridBuilt && !mayHaveChanged)
        return;
    if (!StaticsAsBuilt()) {
        mStatic.erase(std::remove_if(mStatic.begin(), mStatic.end(), Dead), mStatic.end());
        RebuildStaticGrid();
    }
    // From the hierarchy as it stands: handlers may have given a static transform another parent.
    std::sort(mStaticLineage.begin(), mStaticLineage.end());
    mStaticLineage.erase(std::unique(mStaticLineage.begin(), mStaticLineage.end()), mStaticLineage.end());
}

void Collisions::DetectWithGrids(int pass) {
    // The walk above drops every dead dynamic entry, and every dead static one as soon as one
    // dynamic collider is active; dropping them first changes no test.
    mDynamic.erase(std::remove_if(mDynamic.begin(), mDynamic.end(), Dead), mDynamic.end());
    bool anyActive = false;
    for (ZELGenericCollider2D* a : mDynamic)
        anyActive = anyActive || Steppable(a);
    if (!anyActive)
        return;
    // The static grid is kept between passes and frames, so its candidates, and the tests and
    // messages that follow from them, are those of a grid built anew.
    RefreshStaticGrid(pass);
    mDynamicGrid.Build(mDynamic);
    for (size_t i = 0; i < mDynamic.size(); ++i) {
        ZELGenericCollider2D* a = mDynamic[i];
        if (!Steppable(a))
            continue;
        const Reach reach = ReachOf(*a);
        mStaticGrid.Query(reach, mCandidates);
        for (uint32_t k : mCandidates)
            TestAgainst(a, mStatic[k]);
        mDynamicGrid.Query(reach, mCandidates);
        for (uint32_t k : mCandidates)
            if (k > i)
                TestAgainst(a, mDynamic[k]);
    }
}

void Collisions::TestAgainst(ZELGenericCollider2D* a, ZELGenericCollider2D* b) {
    if (b == a || !Steppable(b) || !GroupsMeet(a->mGroup, b->mGroup))
        return;
    Contact contact = TestPair(*a, *b);
    if (contact.penetration == 0.0f)
        return;
    contact.colliderA = a;
    contact.colliderB = b;
    mContacts.push_back(contact);
}

void Collisions::Respond() {
    for (const Contact& contact : mContacts) {
        ZELGenericCollider2D* a = contact.colliderA;
        ZELGenericCollider2D* b = contact.colliderB;
        if (!a)
            continue;
        if (a->mIsGhost || b->mIsGhost || GroupsGhost(a->mGroup, b->mGroup))
            continue;
        // Each side that moves takes the whole overlap.
        for (ZELGenericCollider2D* moved : {a, b})
            if (!moved->mIsStatic && !mStaticLineageMoved)
                mStaticLineageMoved = std::binary_search(mStaticLineage.begin(), mStaticLineage.end(),
                                                         static_cast<const TransformComp*>(moved->mTransform));
        if (!a->mIsStatic)
            MoveBy(a, contact.normal * -contact.penetration);
        if (!b->mIsStatic)
            MoveBy(b, contact.normal * contact.penetration);
        ResolveImpulse(a, b, contact.normal);
    }
}

void Collisions::SendMessages() {
    ZELMessageDispatcher* dispatcher = Dispatcher();
    // Handlers may destroy objects: every step looks again whether its colliders are still listed.
    for (size_t i = 0; i < mContacts.size(); ++i) {
        const Contact contact = mContacts[i];
        if (!contact.colliderA)
            continue;
        GameObject* ownerA = contact.colliderA->mOwner;
        GameObject* ownerB = contact.colliderB->mOwner;
        collisionEnter toA;
        toA.contact = contact;
        toA.otherObject = ownerB;
        dispatcher->SendMessage(ownerA, &toA);
        if (i >= mContacts.size() || !mContacts[i].colliderA)
            continue;
        collisionEnter toB;
        toB.contact = contact;
        toB.otherObject = ownerA;
        dispatcher->SendMessage(ownerB, &toB);
    }

    mExitScan.swap(mPrevPairs);
    mPrevPairs.clear();
    for (size_t p = 0; p < mExitScan.size(); ++p) {
        const Pair pair = mExitScan[p];
        if (!pair.first)
            continue;
        const bool touching = std::any_of(mContacts.begin(), mContacts.end(), [&pair](const Contact& contact) {
            return contact.colliderA == pair.first && contact.colliderB == pair.second;
        });
        if (touching)
            continue;
        GameObject* ownerA = pair.first->mOwner;
        GameObject* ownerB = pair.second->mOwner;
        collisionExit toA;
        toA.collider = pair.first;
        toA.otherCollider = pair.second;
        toA.otherObject = ownerB;
        dispatcher->SendMessage(ownerA, &toA);
        if (p >= mExitScan.size() || !mExitScan[p].first)
            continue;
        collisionExit toB;
        toB.collider = pair.second;
        toB.otherCollider = pair.first;
        toB.otherObject = ownerA;
        dispatcher->SendMessage(ownerB, &toB);
    }
    mExitScan.clear();

    for (const Contact& contact : mContacts)
        if (contact.colliderA)
            mPrevPairs.emplace_back(contact.colliderA, contact.colliderB);
}

void Collisions::UpdateSpaceTransforms() {
    SceneSpaces* scene = GetSceneSpaces();
    for (size_t i = 0; i < scene->mSpaces.size(); ++i)
        scene->mSpaces[i]->UpdateRootTransforms();
}

} // namespace ZEL
