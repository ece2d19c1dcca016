/*
 * Opens a door once its keys are spent or matched by running button timers, and closes it again.
 * Messages heard under the space change mKeys, mTimers and mPlayerGroups, and both unlocking paths
 * end in Open. A global door then turns its box into a ghost for everybody, while a per-player
 * door marks only that player's group in the door's own collision group. The state machine drives
 * the animation and the delay before the closing look. Start must set up the group and the
 * skeleton before any opening can use them.
 */
#include "Game/Level/Door.h"

#include "Engine/Animation/SkeletonAnimComp.h"
#include "Engine/Animation/SkeletonRenderable.h"
#include "Engine/Core/FRC.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/JsonRead.h"
#include "Engine/Core/Space.h"
#include "Engine/Graphics/Components/Renderable.h"
#include "Engine/Physics/Collisions.h"
#include "Game/Flow/Challenges.h"
#include "Game/Flow/PickUpCh.h"
#include "Game/GameKit.h"
#include "Game/Level/Unlocker.h"
#include "Game/Player/Player.h"

#include <algorithm>
#include <cstdint>

namespace ZEL {
namespace {

const char* const kReader = "ZELDoor";
// A button time at or below this has run out.
constexpr float kTimerEnd = 1e-5f;
// Seconds the look stays open after the last passer has passed.
constexpr float kCloseDelay = 2.0f;

bool IsPlayerGroupName(const std::string& name) {
    return name.size() >= 6 && name.compare(0, 6, "Player") == 0;
}

// Keys are added to those the vector already holds. Null quietly means no keys, a single string is
// one key, and a list such as ["A", 3, "B"] gives A and B with one report.
void ReadKeys(const json& value, std::vector<std::string>& keys) {
    auto it = value.is_object() ? value.find("Keys Name") : value.end();
    if (!value.is_object() || it == value.end()) {
        ReportJsonKey(kReader, "Keys Name", "is missing; the door has no keys");
        return;
    }
    if (it->is_null())
        return;
    if (it->is_string()) {
        keys.push_back(it->get<std::string>());
        return;
    }
    if (!it->is_array()) {
        ReportJsonKey(kReader, "Keys Name", "is neither a list of strings, a string nor null; the door has no keys");
        return;
    }
    for (const json& key : *it) {
        if (key.is_string())
            keys.push_back(key.get<std::string>());
        else
            ReportJsonKey(kReader, "Keys Name", "holds an element that is not a string; it is skipped");
    }
}

} // namespace

std::string DoorGroupName(const GameObject* object) {
    if (!object)
        return std::string();
    // The id keeps doors of the same name apart: "Door" with ids 12 and 13 gives the groups
    // "Door12" and "Door13", so a ghost flag on one leaves the other solid.
    return object->mName + std::to_string(static_cast<uint32_t>(object->mUid));
}

CollisionGroup* SetupDoorGroup(const GameObject* object, ZELGenericCollider2D* collider) {
    if (!collider)
        return nullptr;
    const std::string name = DoorGroupName(object);
    // A door started again keeps its group, with its members and the ghost flags already set.
    if (collider->mGroup && collider->mGroup->mName == name)
        return collider->mGroup;
    Collisions* collisions = GetSingleton<Collisions>();
    CollisionGroup* group = collisions->AddCollisionGroup(name.c_str());
    collider->mGroup = group;
    // By index: the walk looks groups up, it adds none.
    for (size_t i = 0; i < collisions->mGroups.size(); ++i) {
        const std::string& member = collisions->mGroups[i]->mName;
        if (!IsPlayerGroupName(member))
            continue;
        // mMembers and mGhost run in parallel, so both must grow together; Open finds a player's
        // flag by the member's index. Player groups created after this walk are not included.
        group->mMembers.push_back(collisions->FindCollisionGroup(member.c_str()));
        group->mGhost.push_back(0);
    }
    return group;
}

// The result must equal a "Keys Name" entry exactly. A sender "Chest" finishing "PickUpCh" with
// index 2 gives "ChestPickUpCh2", and finishing "Race" gives "ChestRace".
std::string ChallengeKey(const ChallengeFinish& finish) {
    std::string key = (finish.mSenderObject ? finish.mSenderObject->mName : std::string()) + finish.mChallengeName;
    if (finish.mChallengeName == "PickUpCh")
        if (const PickUpCh* challenge = finish.mSenderObject ? finish.mSenderObject->GetComp<PickUpCh>() : nullptr)
            key += std::to_string(challenge->mIndex);
    return key;
}

ZELDoor::ZELDoor() {
    AddOwnMachine(this);
}

void ZELDoor::Initialize() {
    // Null means the three states are already there, so a second Initialize adds no duplicates.
    // The machine takes over the states made here; MachineToBuild deletes them on a rebuild.
    if (Logic::StateMachine* machine = MachineToBuild(this, 3)) {
        machine->AddState(new State_Init(), "Init");
        machine->AddState(new State_Open(), "Open");
        machine->AddState(new State_Close(), "Close");
        machine->SetInitState("Init");
    }
    AddToSystem();
}

void ZELDoor::Start() {
    mClosed = true;
    ZELMessageDispatcher* dispatcher = Dispatcher();
    // Both are null before the first Start and after Shutdown, so a repeated Start does not
    // subscribe twice.
    if (!mSpaceListened && !mObjectListened) {
        mSpaceListened = mOwner ? mOwner->mSpace : nullptr;
        mObjectListened = mOwner;
        dispatcher->Subscribe(mSpaceListened, this, &ZELDoor::OnUnlockerActivated);
        dispatcher->Subscribe(mSpaceListened, this, &ZELDoor::OnChallengeFinish);
        dispatcher->Subscribe(mSpaceListened, this, &ZELDoor::OnGetPlayer);
        dispatcher->Subscribe(mObjectListened, this, &ZELDoor::OnCollisionEnter);
    }
    ZELGenericCollider2D* collider = FirstOfKind<ZELGenericCollider2D>(mOwner);
    mSkeletonRenderable = FirstOfKind<SkeletonRenderable>(mOwner);
    SetupDoorGroup(mOwner, collider);
    mSkeletonAnim = mOwner ? mOwner->GetComp<SkeletonAnimComp>() : nullptr;
    StartAnimation(mSkeletonAnim, "animation", false);
    // The machine starts after the skeleton is found and its animation set, because the Init state
    // rewinds and freezes that track.
    if (!mBrain.empty())
        mBrain.front().Start();
}

void ZELDoor::Update() {
    LogicComp::Update();
    if (!mTimers.empty())
        UpdateTimers();
}

void ZELDoor::Shutdown() {
    ZELMessageDispatcher* dispatcher = Dispatcher();
    dispatcher->Unsubscribe(mSpaceListened, this, &ZELDoor::OnUnlockerActivated);
    dispatcher->Unsubscribe(mSpaceListened, this, &ZELDoor::OnChallengeFinish);
    dispatcher->Unsubscribe(mSpaceListened, this, &ZELDoor::OnGetPlayer);
    dispatcher->Unsubscribe(mObjectListened, this, &ZELDoor::OnCollisionEnter);
    mSpaceListened = mObjectListened = nullptr;
    dispatcher->RemoveSender(this);
    RemoveFromSystem();
}

void ZELDoor::FromJson(const json& value) {
    ReadKey(value, "Global Door", mGlobal, kReader);
    ReadKeys(value, mKeys);
}

void ZELDoor::ToJson(json& value) {
    value["Global Door"] = mGlobal;
    // A null JSON value turns into an array at the first push_back. A door without keys therefore
    // writes null, which ReadKeys accepts as no keys.
    json keys = nullptr;
    for (const std::string& key : mKeys)
        keys.push_back(key);
    value["Keys Name"] = keys;
}

void ZELDoor::RemoveKey(const std::string& name) {
    // Only one occurrence goes, so a key listed twice has to be removed twice.
    auto it = std::find(mKeys.begin(), mKeys.end(), name);
    if (it != mKeys.end())
        mKeys.erase(it);
}

bool ZELDoor::CountsAsOpenable() const {
    // Keys still listed must be matched by as many running timers: two remaining keys need two
    // timers, and no keys need none.
    return mKeys.size() == mTimers.size();
}

void ZELDoor::OnUnlockerActivated(UnlockerActivated* message) {
    if (!message || std::find(mKeys.begin(), mKeys.end(), message->mUnlockerName) == mKeys.end())
        return;
    // A button keeps its key because its timer stands in for it only while it runs; any other
    // unlocker spends its key for good. This comes before TryOpen, which counts the keys left.
    if (!message->mIsButton)
        RemoveKey(message->mUnlockerName);
    TryOpen(message->mPlayer, message->mIsButton, message->mTimeOn);
}

void ZELDoor::TryOpen(Player* player, bool isButton, float timeOn) {
    if (!player)
        return;
    // A per-player door, or one with no keys left, opens at once. A global door with a lever key
    // and a button key stays shut after the lever (one key, no timers) and opens on the button
    // message (one key, one timer).
    if (!mKeys.empty() && mGlobal) {
        // Every button message counts, so a player standing on one counts once a frame.
        if (isButton)
            mTimers.push_back(timeOn);
        if (!CountsAsOpenable())
            return;
    }
    Open(player);
}

void ZELDoor::OnChallengeFinish(ChallengeFinish* message) {
    if (!message)
        return;
    const std::string key = ChallengeKey(*message);
    if (std::find(mKeys.begin(), mKeys.end(), key) == mKeys.end())
        return;
    // A per-player door keeps the key, to open again for every later finisher.
    if (mGlobal)
        RemoveKey(key);
    // A per-player door opens on any one matching challenge, whatever other keys it lists. A
    // finish without a player still spends a global door's key but opens nothing.
    if (message->mPlayer && (mKeys.empty() || !mGlobal || CountsAsOpenable()))
        Open(message->mPlayer);
}

void ZELDoor::OnGetPlayer(getPlayer* message) {
    GameObject* object = message ? message->mPlayerObject : nullptr;
    const Player* player = object ? object->GetComp<Player>() : nullptr;
    const ZELBoxCollider2D* box = object ? object->GetComp<ZELBoxCollider2D>() : nullptr;
    if (!player || !box || !box->mGroup)
        return;
    // Open looks the group up by player index, so this message has to arrive before the door opens
    // for that player.
    mPlayerGroups[player->mPlayerIndex] = box->mGroup->mName;
}

void ZELDoor::OnCollisionEnter(collisionEnter* message) {
    const Player* player = message && message->otherObject ? message->otherObject->GetComp<Player>() : nullptr;
    if (!player)
        return;
    // A contact removes one entry only, so a player for whom the door opened twice needs two
    // contacts before the list can empty.
    auto passed = std::find(mPassers.begin(), mPassers.end(), player->mPlayerIndex);
    if (passed != mPassers.end())
        mPassers.erase(passed);
    if (mPassers.empty())
        mAllPassed = true;
}

void ZELDoor::Open(Player* player) {
    if (!player)
        return;
    // UpdateTimers closes the door only while this is false.
    mClosed = false;
    if (!mBrain.empty())
        mBrain.front().ChangeState("Open");
    if (mGlobal) {
        // No passers are recorded for a global door, since the whole box lets everybody through.
        if (ZELBoxCollider2D* box = FirstOfKind<ZELBoxCollider2D>(mOwner))
            box->mIsGhost = true;
        return;
    }
    const int index = player->mPlayerIndex;
    mPassers.push_back(index);
    mAllPassed = false;

    if (mSkeletonRenderable) {
        // Tinted from white to the player's colour; every further opening drifts it on.
        ZEVec4& c = mSkeletonRenderable->mModColor;
        // From white, index 0 gives (1, 0, 0) and index 1 gives (0, 0.7, 1); any other index
        // leaves black. The exact comparison with 1 picks out a colour not yet tinted.
        if (c.x == 1.0f && c.y == 1.0f && c.z == 1.0f) {
            c.x = c.y = c.z = 0.0f;
        } else {
            c.x = static_cast<float>(c.x - 0.4 - 0.1);
            c.y = static_cast<float>(c.y - 0.8);
        }
        if (index == 0) {
            c.x += 1.0f;
        } else if (index == 1) {
            c.y += 0.7f;
            c.z += 1.0f;
        }
    }

    const ZELGenericCollider2D* collider = FirstOfKind<ZELGenericCollider2D>(mOwner);
    CollisionGroup* group = collider ? collider->mGroup : nullptr;
    if (!group)
        return;
    const std::string& playerGroup = mPlayerGroups[index];
    // Both sizes are checked because the flag is written at the index found in the other list.
    for (size_t i = 0; i < group->mMembers.size() && i < group->mGhost.size(); ++i)
        if (group->mMembers[i] && group->mMembers[i]->mName == playerGroup)
            group->mGhost[i] = 1;
}

void ZELDoor::UpdateTimers() {
    const double frame = GetSingleton<FRC>()->mFrameTime;
    for (float& timer : mTimers)
        timer = static_cast<float>(timer - frame);
    // Erasing moves the next timer into position i, so i advances only past timers that are kept.
    // With 0.02 s left and frames of 0.016 s, a timer stays at 0.004 and goes in the following
    // frame.
    for (size_t i = 0; i < mTimers.size();) {
        if (mTimers[i] > kTimerEnd) {
            ++i;
            continue;
        }
        mTimers.erase(mTimers.begin() + static_cast<std::ptrdiff_t>(i));
        // The first timer to run out closes an open door, since its button no longer counts.
        // Others ending later, or while the door never opened, are just removed.
        if (mClosed)
            continue;
        mClosed = true;
        if (!mBrain.empty())
            mBrain.front().ChangeState("Close");
        if (mOwner) {
            for (IComp* comp : mOwner->mComponents)
                if (auto* collider = dynamic_cast<ZELGenericCollider2D*>(comp))
                    collider->mIsGhost = false;
            if (Renderable* sprite = mOwner->GetComp<Renderable>())
                sprite->SetEnabled(true);
        }
    }
}

void ZELDoor::State_Init::Enter() {
    mDoor = dynamic_cast<ZELDoor*>(mOwner);
    if (mDoor)
        SetTrackZeroLook(mDoor->mSkeletonAnim, 0.0f, 0.0f);
}

void ZELDoor::State_Open::Enter() {
    mDoor = dynamic_cast<ZELDoor*>(mOwner);
    if (mDoor)
        SetTrackZeroLook(mDoor->mSkeletonAnim, TrackZeroDuration(mDoor->mSkeletonAnim), 0.5f);
}

void ZELDoor::State_Open::Update() {
    mDoor = dynamic_cast<ZELDoor*>(mOwner);
    // Without a skeleton the close delay does not run either, so this state does not ask for
    // "Close" by itself.
    if (!mDoor || !mDoor->mSkeletonAnim)
        return;
    // Time in the state decides this, not the track time: a 1.5 s animation is frozen from 1.49 s
    // after entry.
    HoldLastPose(mDoor->mSkeletonAnim, mTimeInState);
    if (!mDoor->mAllPassed)
        return;
    // The delay grows only once the last passer is through; at 0.5 s a frame the fourth such
    // update reaches 2 s. Both values are then reset so that the next opening waits anew.
    mDoor->mCloseDelay = static_cast<float>(mDoor->mCloseDelay + GetSingleton<FRC>()->mFrameTime);
    if (mDoor->mCloseDelay >= kCloseDelay) {
        mDoor->mCloseDelay = 0.0f;
        mDoor->mAllPassed = false;
        if (mMachine)
            mMachine->ChangeState("Close");
    }
}

void ZELDoor::State_Close::Enter() {
    mDoor = dynamic_cast<ZELDoor*>(mOwner);
    // Starting just short of the end with a negative scale plays the opening in reverse at half
    // speed.
    if (mDoor)
        SetTrackZeroLook(mDoor->mSkeletonAnim, static_cast<float>(TrackZeroDuration(mDoor->mSkeletonAnim) - 0.01),
                         -0.5f);
}

void ZELDoor::State_Close::Update() {
    mDoor = dynamic_cast<ZELDoor*>(mOwner);
    // The wait is measured in state time, after which Init puts the track at 0 and freezes it.
    // Without a skeleton the test is false and the machine stays in Close.
    if (mDoor && LastPoseReached(mDoor->mSkeletonAnim, mTimeInState) && mMachine)
        mMachine->ChangeState("Init");
}

} // namespace ZEL
