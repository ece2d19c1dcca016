#pragma once
// The collision system: once per frame, three passes that find the contacts of the enabled
// colliders of unpaused spaces, push the touching objects apart and change their velocities;
// the first pass also tells the objects about their contacts.
#include "Engine/Core/Base.h"
#include "Engine/Core/MessageDispatcher.h"
#include "Engine/Math/Vector.h"
#include "Engine/Physics/BroadPhase.h"
#include "Engine/Physics/Colliders.h"

#include <array>
#include <memory>
#include <utility>
#include <vector>

namespace ZEL {

class GameObject;
class TransformComp;
class rigidbody;

// A is the dynamic collider of the outer detection loop; B a static one or a later dynamic one.
struct Contact {
    // World coordinates when the box is not turned; see Collisions::TestCircleBox.
    ZEVec2 point;
    // Unit length, from A to B.
    ZEVec2 normal;
    // The overlap along the normal; a contact with 0 is no contact.
    float penetration = 0.0f;
    ZELGenericCollider2D* colliderA = nullptr;
    ZELGenericCollider2D* colliderB = nullptr;
};

// Sent under each side's game object in every frame of a contact.
class collisionEnter : public ZELMessage {
public:
    ZEL_TYPE(collisionEnter, ZELMessage)

    // The same in both messages of a contact: a receiver finds its own collider as A or as B.
    Contact contact;
    GameObject* otherObject = nullptr;
};

// Sent once under each side's game object when a pair of the previous frame touches no more.
class collisionExit : public ZELMessage {
public:
    ZEL_TYPE(collisionExit, ZELMessage)

    // From the receiver's side.
    ZELGenericCollider2D* collider = nullptr;
    ZELGenericCollider2D* otherCollider = nullptr;
    GameObject* otherObject = nullptr;
};

class Collisions : public IBase {
public:
    ZEL_TYPE(Collisions, IBase)
    Collisions() = default;
    ~Collisions() override;
    Collisions(const Collisions&) = delete;
    Collisions& operator=(const Collisions&) = delete;

    // Starts the colliders already listed and registers the two shapes with the factory.
    virtual bool Initialize();
    // The frame's three passes; the messages go out from the first.
    void Update();
    // Empties every list, the groups' member lists and the group list (the scene calls it before
    // it deletes the old objects and before it reads a file).
    void Reset();

    // Appends to mColliders and to the static or dynamic list by mIsStatic; no duplicate test.
    void AddCollider(ZELGenericCollider2D* collider);
    // Removes every entry of the collider from every list, whatever its static flag says now, and
    // drops its pairs and contacts without messages.
    void RemoveCollider(ZELGenericCollider2D* collider);
    // Clears every listed collider's link to a rigid body that is being deleted.
    void ForgetBody(const rigidbody* body);
    // A new group, appended; it does not look for one of the same name.
    CollisionGroup* AddCollisionGroup(const char* name);
    // The first group of exactly that name, or null.
    CollisionGroup* FindCollisionGroup(const char* name) const;

    // The shape tests: a result with penetration 0 is no contact; its colliders are left null.
    static Contact TestBoxBox(const ZELBoxCollider2D& a, const ZELBoxCollider2D& b);
    // For two boxes whose total rotations are both exactly 0.
    static Contact TestAabb(const ZELBoxCollider2D& a, const ZELBoxCollider2D& b);
    static Contact TestCircleCircle(const ZELCircleCollider2D& a, const ZELCircleCollider2D& b);
    // The normal points from the circle to the box.
    static Contact TestCircleBox(const ZELCircleCollider2D& circle, const ZELBoxCollider2D& box);
    // Circle centre c against the box of centre b and half extents h, all in the box's axes; the
    // normal points from the box to the circle.
    static Contact TestCircleAlignedBox(ZEVec2 c, ZEVec2 b, ZEVec2 h, float radius);
    // The shape test the pair's shapes choose, with the normal from a to b.
    static Contact TestPair(const ZELGenericCollider2D& a, const ZELGenericCollider2D& b);
    // Changes the two bodies' velocities along the normal (from a to b) when they approach. A side
    // without a rigid body counts as immovable; with no inverse mass on either side nothing happens.
    static void ResolveImpulse(ZELGenericCollider2D* a, ZELGenericCollider2D* b, ZEVec2 normal);

    using Pair = std::pair<ZELGenericCollider2D*, ZELGenericCollider2D*>;

    std::vector<ZELGenericCollider2D*> mColliders;
    std::vector<ZELGenericCollider2D*> mDynamic;
    std::vector<ZELGenericCollider2D*> mStatic;
    // This pass's contacts; a contact whose collider left the system has both colliders null.
    std::vector<Contact> mContacts;
    // The pairs of the previous frame's first-pass contacts, in contact order.
    std::vector<Pair> mPrevPairs;
    // Every group, in creation order; game code walks it by name.
    std::vector<CollisionGroup*> mGroups;
    // Off: every pair is tested, as the reference the grids must match. Both give the same result.
    bool mBroadPhase = true;

private:
    // What the static grid was built from: the static list itself, per static the bits of its
    // own offset, rotation, size and shape, and per run of statics on one transform that
    // transform and the bits of its world position and rotation. The grid stays while these
    // stay. The statics' own inputs are read only when some collider's shape was written since
    // they were last found as kept; the runs' transforms are read in every check.
    struct OwnInputs {
        // Each a pair of floats as one 64-bit pattern, so that one test compares both.
        uint64_t offset = 0;
        uint64_t size = 0;
        uint32_t rotation = 0;
        uint32_t isBox = 0;
    };
    struct TransformRun {
        const TransformComp* transform = nullptr;
        std::array<uint32_t, 3> world = {};
        // One past the run's last static.
        size_t end = 0;
    };
    static std::array<uint32_t, 3> WorldBits(const TransformComp& transform);
    static OwnInputs OwnOf(const ZELGenericCollider2D& collider);
    // Zero when the collider still has the kept values; its bits are the ones that differ.
    static uint64_t OwnDifference(const ZELGenericCollider2D& collider, const OwnInputs& kept);
    // Whether every static is as the grid was built, listing the statics' lineage on the way.
    bool StaticsAsBuilt();
    void AddLineage(const TransformComp* transform);

    void Detect(int pass);
    void DetectWithGrids(int pass);
    // Drops dead statics and rebuilds the static grid unless every static is as it was built.
    void RefreshStaticGrid(int pass);
    // The grid, what it was built from, and the statics' lineage.
    void RebuildStaticGrid();
    void TestAgainst(ZELGenericCollider2D* a, ZELGenericCollider2D* b);
    void Respond();
    void SendMessages();
    void UpdateSpaceTransforms();

    // The groups live as long as the system: colliders of a scene being left still point at them.
    std::vector<std::unique_ptr<CollisionGroup>> mGroupStore;
    // The previous pairs while their exit messages go out.
    std::vector<Pair> mExitScan;
    ColliderGrid mStaticGrid;
    ColliderGrid mDynamicGrid;
    std::vector<uint32_t> mCandidates;
    std::vector<ZELGenericCollider2D*> mKeptStatics;
    std::vector<OwnInputs> mKeptOwn;
    std::vector<TransformRun> mKeptRuns;
    // The count of shape edits at which every static last had its kept inputs.
    uint64_t mKeptShapeEdits = 0;
    bool mStaticGridBuilt = false;
    // The transforms of the static colliders and all their ancestors, sorted: the response moves
    // only dynamic colliders, so between the last two passes, when no handler runs, a static can
    // have changed only when the response moved one of these.
    std::vector<const TransformComp*> mStaticLineage;
    bool mStaticLineageMoved = false;
    // A handler ran while the first pass's messages went out.
    bool mHandlersRan = true;
};

} // namespace ZEL
