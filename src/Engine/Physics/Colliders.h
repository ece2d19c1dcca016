#pragma once
// The shapes of the collision pass: a box or a circle on a game object, static or dynamic, maybe
// a ghost, maybe in a named collision group that decides whom it meets.
#include "Engine/Core/Component.h"
#include "Engine/Math/Transform.h"
#include "Engine/Math/Vector.h"

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace ZEL {

class TransformComp;
class rigidbody;

// A named set of partner groups, owned by the collision system. Two grouped colliders meet only
// when one group lists the other; a set ghost flag makes their contacts reported but unanswered.
struct CollisionGroup {
    std::string mName;
    // One flag (0 or 1) per entry of mMembers, at the same index.
    std::vector<uint8_t> mGhost;
    std::vector<CollisionGroup*> mMembers;
};

// True when the colliders of the two groups are tested against each other (null: no group).
bool GroupsMeet(const CollisionGroup* a, const CollisionGroup* b);
// True when either group's first listing of the other carries a set ghost flag.
bool GroupsGhost(const CollisionGroup* a, const CollisionGroup* b);

// How many times any collider's shape inputs have been written.
class ShapeEdits {
public:
    static uint64_t Count() { return sCount; }

protected:
    // The engine runs its objects on one thread.
    static inline uint64_t sCount = 0;
};

// One of the inputs that the collision system's static grid is built from. Every write counts as
// an edit, the same value again included: while the count stays as it was when the grid was
// built, the grid can be kept without reading every static collider in every frame. Reads go
// through the value, so that no part of it can be written alone.
template <class T>
class ShapeInput : public ShapeEdits {
public:
    ShapeInput() = default;
    ShapeInput(const T& value) : mValue(value) {}
    ShapeInput(const ShapeInput&) = default;
    ShapeInput& operator=(const ShapeInput& other) { return *this = other.mValue; }
    ShapeInput& operator=(const T& value) {
        mValue = value;
        ++sCount;
        return *this;
    }
    ShapeInput& operator+=(const T& delta) { return *this = mValue + delta; }
    ShapeInput& operator-=(const T& delta) { return *this = mValue - delta; }

    operator const T&() const { return mValue; }
    const T& Get() const { return mValue; }
    T operator->() const
        requires std::is_pointer_v<T>
    {
        return mValue;
    }

private:
    T mValue{};
};

class ZELGenericCollider2D : public IComp {
public:
    ZEL_TYPE(ZELGenericCollider2D, IBase)
    // Leaves every list of the collision system, so no pass reaches a deleted collider.
    ~ZELGenericCollider2D() override;

    void AddToSystem() override;
    void RemoveFromSystem() override;
    // Joins the static or the dynamic list by mIsStatic; the shapes' own Start does not.
    void Start() override;

    // The shape the tests use; each shape sets it in Initialize and Start.
    ShapeInput<bool> mIsBox = false;
    rigidbody* mRigidbody = nullptr;
    ShapeInput<TransformComp*> mTransform = nullptr;
    // Inside mTransform.
    Transform* mWorld = nullptr;
    Transform* mLocal = nullptr;
    // Never pushed by the collision pass, and tested only against dynamic colliders.
    bool mIsStatic = false;
    // Contacts are reported but neither separated nor resolved.
    bool mIsGhost = false;
    // Shift of the shape's centre from the world position.
    ShapeInput<ZEVec2> mOffset;
    // Radians added to the world rotation by the box-box test only.
    ShapeInput<float> mRotOffset = 0.0f;
    // Averaged over the pair by the impulse.
    float mRestitution = 0.7f;
    CollisionGroup* mGroup = nullptr;

protected:
    // Caches the transform, its world and local parts and the owner's rigid body.
    void FindParts();
    // Everything of the file object after the shape's size, groups included.
    void ReadCommon(const json& value, const char* owner);
    void WriteCommon(json& value) const;
    // The debug outline: a rectangle of that size at the local position plus the offset, turned
    // by the local rotation plus the rotation offset, in the graphics system's debug lines.
    void DrawOutline(float width, float height) const;
};

class ZELBoxCollider2D : public ZELGenericCollider2D {
public:
    ZEL_TYPE(ZELBoxCollider2D, ZELGenericCollider2D)

    void Initialize() override;
    // A size of exactly (0, 0) becomes the local scale.
    void Start() override;
    // Queues the box's debug outline for this frame; no pass of the engine calls it.
    void Update() override;
    void FromJson(const json& value) override;
    void ToJson(json& value) override;

    // Full width and height in world units, not scaled by the transform.
    ShapeInput<ZEVec2> mSize;
};

class ZELCircleCollider2D : public ZELGenericCollider2D {
public:
    ZEL_TYPE(ZELCircleCollider2D, ZELGenericCollider2D)

    // Both: a radius of exactly 0 becomes the world x scale of that moment.
    void Initialize() override;
    void Start() override;
    // Queues the debug outline for this frame, a square whose sides are the radius; no pass of the
    // engine calls it.
    void Update() override;
    void FromJson(const json& value) override;
    void ToJson(json& value) override;

    // In world units, not scaled by the transform.
    ShapeInput<float> mRadius = 0.0f;

private:
    void Prepare();
};

} // namespace ZEL
