/*
 * Ties box and circle colliders to their object's transform, to the collision system and to their
 * JSON form. Initialize finds the transform and registers the collider, Start looks up the parts
 * again and fills in a size left at zero, Update draws the outline, and the destructor takes the
 * collider out of the system. Collision groups are shared by name: colliders naming the same group
 * point to one CollisionGroup, so what is read for one of them affects the others.
 */
#include "Engine/Physics/Colliders.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/JsonRead.h"
#include "Engine/Core/Singleton.h"
#include "Engine/Core/TransformComp.h"
#include "Engine/Graphics/Graphics.h"
#include "Engine/Physics/Collisions.h"
#include "Engine/Physics/Physics.h"

#include <algorithm>

namespace ZEL {

namespace {

bool Lists(const CollisionGroup* group, const CollisionGroup* other) {
    return std::find(group->mMembers.begin(), group->mMembers.end(), other) != group->mMembers.end();
}

// The first listing decides; a flag list shorter than the member list reads as "not a ghost".
bool ListsAsGhost(const CollisionGroup* group, const CollisionGroup* other) {
    auto it = std::find(group->mMembers.begin(), group->mMembers.end(), other);
    if (it == group->mMembers.end())
        return false;
    const size_t index = static_cast<size_t>(it - group->mMembers.begin());
    return index < group->mGhost.size() && group->mGhost[index] != 0;
}

// Through a copy, so that a missing or wrong key leaves the input as it was.
template <class T>
void ReadInput(const json& value, const char* key, ShapeInput<T>& input, const char* owner) {
    T read = input;
    ReadKey(value, key, read, owner);
    input = read;
}

// A name met first in another group's member list creates an empty group here; a collider read
// later under that name can still fill in its members.
CollisionGroup* FindOrAddGroup(const std::string& name) {
    Collisions* collisions = GetSingleton<Collisions>();
    CollisionGroup* group = collisions->FindCollisionGroup(name.c_str());
    return group ? group : collisions->AddCollisionGroup(name.c_str());
}

void ReadMembers(const json& value, CollisionGroup* group, const char* owner) {
    auto members = value.find("Iside My ColGroup");
    if (members == value.end()) {
        ReportJsonKey(owner, "Iside My ColGroup", "is missing; the group keeps no members");
        return;
    }
    // WriteCommon writes null for a group without members, so this is a normal value and is not
    // reported.
    if (members->is_null())
        return;
    if (!members->is_array()) {
        ReportJsonKey(owner, "Iside My ColGroup", "is not an array or null; the group keeps no members");
        return;
    }
    for (const json& entry : *members) {
        std::string name;
        if (!ReadKey(entry, "ColGroup Name", name, owner))
            continue;
        // Both lists grow together, so that flag i belongs to member i. An entry without a name
        // adds to neither.
        group->mMembers.push_back(FindOrAddGroup(name));
        group->mGhost.push_back(0);
    }
}

void ReadGhostFlags(const json& value, CollisionGroup* group, const char* owner) {
    auto flags = value.find("Ghost collide with group");
    if (flags == value.end())
        return;
    // What the writer gives for a group without flags.
    if (flags->is_string() && flags->get<std::string>() == "None")
        return;
    if (!flags->is_array()) {
        ReportJsonKey(owner, "Ghost collide with group", "is not an array of integers; the flags stay as they are");
        return;
    }
    // Surplus flags are ignored and members without one keep theirs: three new members with the
    // flags [1] end up as 1, 0, 0.
    const size_t count = std::min(flags->size(), group->mGhost.size());
    for (size_t i = 0; i < count; ++i) {
        const json& flag = (*flags)[i];
        if (flag.is_boolean()) {
            group->mGhost[i] = flag.get<bool>() ? 1 : 0;
        } else if (flag.is_number()) {
            long long number = 0;
            Detail::ReadNumberValue(flag, number);
            group->mGhost[i] = number != 0 ? 1 : 0;
        } else {
            ReportJsonKey(owner, "Ghost collide with group", "has an element that is not an integer; that flag stays as it is");
        }
    }
}

} // namespace

// A collider without a group meets everything. Otherwise a listing on one side is enough, and two
// colliders of the same group meet only if that group lists itself.
bool GroupsMeet(const CollisionGroup* a, const CollisionGroup* b) {
    if (!a || !b)
        return true;
    return Lists(a, b) || Lists(b, a);
}

// A ghost flag on either side is enough, even if the other group lists the pair as solid. Without
// two groups there is no flag to consult.
bool GroupsGhost(const CollisionGroup* a, const CollisionGroup* b) {
    if (!a || !b)
        return false;
    return ListsAsGhost(a, b) || ListsAsGhost(b, a);
}

// Collisions holds raw pointers to colliders, so one that stayed listed after its destruction
// would leave a dangling pointer.
ZELGenericCollider2D::~ZELGenericCollider2D() {
    GetSingleton<Collisions>()->RemoveCollider(this);
}

void ZELGenericCollider2D::AddToSystem() {
    GetSingleton<Collisions>()->AddCollider(this);
}

void ZELGenericCollider2D::RemoveFromSystem() {
    GetSingleton<Collisions>()->RemoveCollider(this);
}

// Files the collider by mIsStatic as it is now, so the flag must be set beforehand. The box and
// circle have their own Start and register through AddToSystem in Initialize instead.
void ZELGenericCollider2D::Start() {
    Collisions* collisions = GetSingleton<Collisions>();
    (mIsStatic ? collisions->mStatic : collisions->mDynamic).push_back(this);
}

// mWorld and mLocal point into the TransformComp, so they are valid only as long as that component
// lives. Without an owner all four pointers become null.
void ZELGenericCollider2D::FindParts() {
    mTransform = mOwner ? mOwner->GetComp<TransformComp>() : nullptr;
    mWorld = mTransform ? &mTransform->mWorld : nullptr;
    mLocal = mTransform ? &mTransform->mLocal : nullptr;
    mRigidbody = mOwner ? mOwner->GetComp<rigidbody>() : nullptr;
}

void ZELGenericCollider2D::ReadCommon(const json& value, const char* owner) {
    ReadInput(value, "ofset", mOffset, owner);
    // Whatever the file says, Initialize and Start of the box and the circle set this flag again
    // to their own kind.
    ReadInput(value, "isBoxCollider", mIsBox, owner);
    ReadKey(value, "isGhost", mIsGhost, owner);
    ReadInput(value, "ofRot", mRotOffset, owner);
    ReadKey(value, "resFac", mRestitution, owner);
    ReadKey(value, "isStatic", mIsStatic, owner);
    mGroup = nullptr;

    // The same word WriteCommon uses for a collider without a group, so a missing key and a
    // written "None" both leave mGroup null.
    std::string name = "None";
    ReadKey(value, "My Colision Group", name, owner);
    if (name == "None")
        return;
    mGroup = FindOrAddGroup(name);
    // The first collider of a group that is read names its members; later ones keep them.
    if (mGroup->mMembers.empty())
        ReadMembers(value, mGroup, owner);
    // Unlike the members, the flags are read again for each collider of the group, so a later list
    // overwrites an earlier one.
    if (!mGroup->mGhost.empty())
        ReadGhostFlags(value, mGroup, owner);
}

void ZELGenericCollider2D::WriteCommon(json& value) const {
    value["ofset"] = ZEL::ToJson(mOffset);
    value["isBoxCollider"] = mIsBox.Get();
    value["isGhost"] = mIsGhost;
    value["ofRot"] = static_cast<double>(mRotOffset);
    value["resFac"] = static_cast<double>(mRestitution);
    value["isStatic"] = mIsStatic;
    if (!mGroup) {
        value["My Colision Group"] = "None";
        return;
    }
    value["My Colision Group"] = mGroup->mName;
    // A null json value turns into an array at the first push_back, so a group without members
    // stays null, which ReadMembers accepts quietly.
    json members = nullptr;
    for (const CollisionGroup* member : mGroup->mMembers)
        members.push_back(json{{"ColGroup Name", member->mName}});
    value["Iside My ColGroup"] = std::move(members);
    if (mGroup->mGhost.empty()) {
        value["Ghost collide with group"] = "None";
        return;
    }
    json flags = json::array();
    for (uint8_t flag : mGroup->mGhost)
        flags.push_back(flag != 0 ? 1 : 0);
    value["Ghost collide with group"] = std::move(flags);
}

void ZELGenericCollider2D::DrawOutline(float width, float height) const {
    // Until Start has found the transform there is no place to draw at.
    if (!mLocal)
        return;
    const ZEVec2 offset = mOffset;
    GetSingleton<Graphics>()->DrawOrientedRect(mLocal->mPosition.x + offset.x, mLocal->mPosition.y + offset.y, width,
                                               height, mLocal->mRotation + mRotOffset);
}

// The transform and the box flag are set before registering because ReachOf relies on both. mLocal
// is found only in Start, so DrawOutline draws nothing until then.
void ZELBoxCollider2D::Initialize() {
    mTransform = mOwner ? mOwner->GetComp<TransformComp>() : nullptr;
    mIsBox = true;
    mWorld = mTransform ? &mTransform->mWorld : nullptr;
    AddToSystem();
}

void ZELBoxCollider2D::Start() {
    FindParts();
    // Only a size of zero on both axes counts as unset; (0, 3) is kept. Testing mWorld also covers
    // mLocal, since FindParts sets or clears the two together.
    if (mWorld && mSize.Get().x == 0.0f && mSize.Get().y == 0.0f)
        mSize = mLocal->mScale;
    mIsBox = true;
}

void ZELBoxCollider2D::Update() {
    DrawOutline(mSize.Get().x, mSize.Get().y);
}

void ZELBoxCollider2D::FromJson(const json& value) {
    const char* owner = "ZELBoxCollider2D";
    ReadInput(value, "scale", mSize, owner);
    ReadCommon(value, owner);
}

void ZELBoxCollider2D::ToJson(json& value) {
    value["scale"] = ZEL::ToJson(mSize);
    WriteCommon(value);
}

// A radius of 0 counts as unset and takes the x of the world scale: a scale of (3, 5) gives a
// radius of 3.
void ZELCircleCollider2D::Prepare() {
    FindParts();
    if (mWorld && mRadius == 0.0f)
        mRadius = mWorld->mScale.x;
    mIsBox = false;
}

void ZELCircleCollider2D::Initialize() {
    Prepare();
    AddToSystem();
}

// Looks the parts up again but does not register, which Initialize has already done.
void ZELCircleCollider2D::Start() {
    Prepare();
}

void ZELCircleCollider2D::Update() {
    DrawOutline(mRadius, mRadius);
}

void ZELCircleCollider2D::FromJson(const json& value) {
    const char* owner = "ZELCircleCollider2D";
    ReadInput(value, "radius", mRadius, owner);
    ReadCommon(value, owner);
}

// Once Prepare has replaced a radius of 0, the number written is the one taken from the scale;
// read back, it is no longer 0 and Prepare leaves it alone.
void ZELCircleCollider2D::ToJson(json& value) {
    value["radius"] = static_cast<double>(mRadius);
    WriteCommon(value);
}

} // namespace ZEL
