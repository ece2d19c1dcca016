/*
 * Opens a door's look and lets one player through once the unlocker of a matching name reports
 * itself. Two messages heard under the space feed it: getPlayer supplies the player's object, and
 * UnlockerActivated switches the machine and changes the collision group. The states only drive
 * track zero of the skeleton animation; passage is decided in OnUnlockerActivated, which needs the
 * name alone and not the tie made by LinkButton. Start records the space it subscribed under, and
 * Shutdown needs that same pointer to unsubscribe.
 */
#include "Game/Level/PersonalDoor.h"

#include "Engine/Animation/SkeletonAnimComp.h"
#include "Engine/Animation/SkeletonRenderable.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/JsonRead.h"
#include "Engine/Core/Space.h"
#include "Engine/Physics/Collisions.h"
#include "Game/GameKit.h"
#include "Game/Level/Door.h"
#include "Game/Level/Unlocker.h"
#include "Game/Player/Player.h"

namespace ZEL {
namespace {

const char* const kReader = "PersonalDoor";

// The object of that name holding an unlocker in the tree: children first, in order and depth
// first, then the object itself.
GameObject* FindUnlocker(GameObject* object, const std::string& name) {
    for (GameObject* child : object->mChildren)
        if (GameObject* found = FindUnlocker(child, name))
            return found;
    // The name alone is not enough: an object of that name without an unlocker is passed over and
    // the search goes on.
    if (object->mName == name && FirstOfKind<ZELUnlocker>(object))
        return object;
    return nullptr;
}

ZEVec4 PlayerColour(int32_t index) {
    // An index other than 0 or 1, the default 99 included, gives opaque black.
    switch (index) {
    case 0: return ZEVec4(1.0f, 0.0f, 0.0f, 1.0f);
    case 1: return ZEVec4(0.0f, 0.0f, 0.5f, 1.0f);
    default: return ZEVec4(0.0f, 0.0f, 0.0f, 1.0f);
    }
}

} // namespace

PersonalDoor::PersonalDoor() {
    AddOwnMachine(this);
}

void PersonalDoor::Initialize() {
    if (Logic::StateMachine* machine = MachineToBuild(this, 2)) {
        machine->AddState(new State_Init(), "Init");
        // OnUnlockerActivated asks for this state by the same string, so the two must change
        // together.
        machine->AddState(new State_Open(), "Open");
        machine->SetInitState("Init");
    }
    AddToSystem();
}

void PersonalDoor::Start() {
    // Keeps a second Start from filing both handlers twice under the same space; Shutdown clears
    // the pointer, so a later Start subscribes again.
    if (!mSpaceListened) {
        mSpaceListened = mOwner ? mOwner->mSpace : nullptr;
        ZELMessageDispatcher* dispatcher = Dispatcher();
        dispatcher->Subscribe(mSpaceListened, this, &PersonalDoor::OnGetPlayer);
        dispatcher->Subscribe(mSpaceListened, this, &PersonalDoor::OnUnlockerActivated);
    }
    ZELGenericCollider2D* collider = FirstOfKind<ZELGenericCollider2D>(mOwner);
    mSkeletonRenderable = FirstOfKind<SkeletonRenderable>(mOwner);
    SetupDoorGroup(mOwner, collider);
    mSkeletonAnim = mOwner ? mOwner->GetComp<SkeletonAnimComp>() : nullptr;
    StartAnimation(mSkeletonAnim, "animation", false);
    // The machine comes last because the states' Enter works on mSkeletonAnim and its track zero,
    // which the lines above set up.
    if (!mBrain.empty())
        mBrain.front().Start();
}

void PersonalDoor::Update() {
    if (mLinkPending)
        LinkButton();
    LogicComp::Update();
}

void PersonalDoor::Shutdown() {
    ZELMessageDispatcher* dispatcher = Dispatcher();
    dispatcher->Unsubscribe(mSpaceListened, this, &PersonalDoor::OnGetPlayer);
    dispatcher->Unsubscribe(mSpaceListened, this, &PersonalDoor::OnUnlockerActivated);
    mSpaceListened = nullptr;
    dispatcher->RemoveSender(this);
    RemoveFromSystem();
}

void PersonalDoor::FromJson(const json& value) {
    if (value.is_object() && value.contains("MyButtonName"))
        ReadKey(value, "MyButtonName", mMyButtonName, kReader);
    if (value.is_object() && value.contains("Player Idx"))
        ReadKey(value, "Player Idx", mPlayerIdx, kReader);
}

void PersonalDoor::ToJson(json& value) {
    value["MyButtonName"] = mMyButtonName;
    value["Player Idx"] = mPlayerIdx;
}

void PersonalDoor::LinkButton() {
    mLinkPending = false;
    Space* space = mOwner ? mOwner->mSpace : nullptr;
    GameObject* found = nullptr;
    // Without a space the loop runs over an empty temporary. With one, the first child whose tree
    // holds a match ends the search.
    for (GameObject* object : space ? space->mChildren : std::vector<GameObject*>()) {
        found = FindUnlocker(object, mMyButtonName);
        if (found)
            break;
    }
    // A key of that name ends the search untied: its message still opens the door.
    ZELButton* button = found ? found->GetComp<ZELButton>() : nullptr;
    if (!button)
        return;
    button->mDoorObject = mOwner;
    // Without a skeleton on the door neither object is tinted, but the button keeps its tie to the
    // door.
    if (!mSkeletonRenderable)
        return;
    const ZEVec4 colour = PlayerColour(mPlayerIdx);
    mSkeletonRenderable->mModColor = colour;
    if (button->mSkeletonRenderable)
        button->mSkeletonRenderable->mModColor = colour;
}

void PersonalDoor::OnGetPlayer(getPlayer* message) {
    GameObject* object = message ? message->mPlayerObject : nullptr;
    const Player* player = object ? object->GetComp<Player>() : nullptr;
    // A later announcement with the same index replaces the object kept before.
    if (player && player->mPlayerIndex == mPlayerIdx)
        mPlayerObject = object;
}

void PersonalDoor::OnUnlockerActivated(UnlockerActivated* message) {
    // Unlocker messages for other doors arrive here too, so the exact name comparison picks out
    // this door's own.
    if (!message || message->mUnlockerName != mMyButtonName)
        return;
    if (!mBrain.empty())
        mBrain.front().ChangeState("Open");
    const ZELGenericCollider2D* own = FirstOfKind<ZELGenericCollider2D>(mOwner);
    const ZELGenericCollider2D* players = FirstOfKind<ZELGenericCollider2D>(mPlayerObject);
    CollisionGroup* group = own ? own->mGroup : nullptr;
    if (!group || !players)
        return;
    // The two lists run in parallel: mGhost[i] belongs to mMembers[i], and the double bound covers
    // lists of unequal length. If the player's group is member 2, only mGhost[2] becomes 1 and the
    // other members keep their setting.
    for (size_t i = 0; i < group->mMembers.size() && i < group->mGhost.size(); ++i)
        if (group->mMembers[i] == players->mGroup)
            group->mGhost[i] = 1;
}

void PersonalDoor::State_Init::Enter() {
    mDoor = dynamic_cast<PersonalDoor*>(mOwner);
    if (mDoor)
        SetTrackZeroLook(mDoor->mSkeletonAnim, 0.0f, 0.0f);
}

void PersonalDoor::State_Open::Enter() {
    mDoor = dynamic_cast<PersonalDoor*>(mOwner);
    if (mDoor)
        SetTrackZeroLook(mDoor->mSkeletonAnim, TrackZeroDuration(mDoor->mSkeletonAnim), 0.5f);
}

void PersonalDoor::State_Open::Update() {
    // Fetched again each frame, so the step does not rely on what Enter stored; an owner of
    // another type gives null and nothing happens.
    mDoor = dynamic_cast<PersonalDoor*>(mOwner);
    if (mDoor)
        HoldLastPose(mDoor->mSkeletonAnim, mTimeInState);
}

} // namespace ZEL
