/*
 * Runs the pick-up challenge from loading to finish. A PickUpComp turns a player's touch into a
 * PickUpCollected message under its own object, and the PickUpCh that filed a handler there
 * removes the pick-up and decides whether the challenge is done. For a shared challenge Update
 * also places pick-ups: one is shown, and the next follows only after it has been counted. The
 * challenge's list of pick-ups is the shared state; SetOwner fills it, RemovePickUp shrinks it,
 * and it must be filled before the handlers are filed.
 */
#include "Game/Flow/PickUpCh.h"

#include "Engine/Animation/SkeletonRenderable.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/JsonRead.h"
#include "Engine/Core/Space.h"
#include "Engine/Core/TransformComp.h"
#include "Engine/Math/MathUtils.h"
#include "Engine/Physics/Collisions.h"
#include "Engine/Physics/Physics.h"
#include "Game/GameKit.h"
#include "Game/Player/Player.h"

#include <algorithm>
#include <cmath>

namespace ZEL {
namespace {

const char* const kChallengeReader = "PickUpCh";
const char* const kPickUpReader = "PickUpComp";
// The index of a challenge read without "My_Idx", replaced from the running counter.
constexpr int32_t kUnsetIndex = 99;
// The owner index that makes a pick-up look for a challenge of that same index.
constexpr int32_t kSeekingIndex = 999;

// Gives "Posible_0" for 0. Reading and saving both build their keys here, so a changed spelling
// would no longer match the files already saved.
std::string PlaceKey(size_t i) {
    return "Posible_" + std::to_string(i);
}

void SetLookEnabled(GameObject* object, bool enabled) {
    if (SkeletonRenderable* look = object ? object->GetComp<SkeletonRenderable>() : nullptr)
        look->SetEnabled(enabled);
}

// One element of "All PU Info" into the places of its order.
void ReadPlaces(const json& entry, std::map<int32_t, std::vector<ZEVec3>>& places) {
    if (!entry.is_object()) {
        ReportJsonKey(kChallengeReader, "All PU Info", "holds an element that is not an object; it is skipped");
        return;
    }
    int32_t order = 0;
    int32_t count = 0;
    // An entry lacking its order or its count is dropped before a list is made for it.
    if (!ReadKey(entry, "Order:", order, kChallengeReader) ||
        !ReadKey(entry, "Number Posible Vectors", count, kChallengeReader))
        return;
    // Two entries with the same order add to one list.
    std::vector<ZEVec3>& list = places[order];
    for (int32_t i = 0; i < count; ++i) {
        const std::string key = PlaceKey(static_cast<size_t>(i));
        const json* place = ReadObjectKey(entry, key.c_str(), kChallengeReader);
        // A place that is missing is passed over, so the list can end up shorter than the count in
        // the file.
        if (!place)
            continue;
        ZEVec3 point(0.0f, 0.0f, 0.0f);
        ReadKey(*place, "x:", point.x, kChallengeReader);
        ReadKey(*place, "y:", point.y, kChallengeReader);
        ReadKey(*place, "z:", point.z, kChallengeReader);
        list.push_back(point);
    }
}

} // namespace

int32_t PickUpCh::sNextIndex = 0;

void PickUpCh::Initialize() {
    // The first challenge without an index gets 0 if none was read before it. A file that holds 99
    // itself counts as unset and is renumbered too.
    if (mIndex == kUnsetIndex)
        mIndex = sNextIndex++;
    AddToSystem();
}

void PickUpCh::Start() {
    Space* space = mOwner ? mOwner->mSpace : nullptr;
    // Only an empty list is filled, so a second start does not enter the pick-ups twice.
    if (mPickUps.empty() && space && mOwner->GetComp<ChallengesComp>()) {
        // The loop walks a copy of the children, so a change to the space's own list meanwhile
        // cannot upset it.
        for (GameObject* object : std::vector<GameObject*>(space->mChildren)) {
            PickUpComp* pickUp = object->GetComp<PickUpComp>();
            // A pick-up that already has an owner object stays with it, even when its index
            // matches.
            if (pickUp && !pickUp->mOwnerObject && pickUp->mOwnerIdx == mIndex)
                pickUp->SetOwner(this);
        }
    }
    if (mOwner && !mOwner->GetComp<Player>()) {
        // A challenge on a level object is shared by both players.
        mGlobal = true;
        mLogic = true;
    }
    if (mLogic) {
        for (GameObject* pickUp : mPickUps)
            SetLookEnabled(pickUp, false);
        mPlacing = true;
    }
    // Comes after the adoption, because handlers are filed only for the pick-ups listed at this
    // moment.
    Subscribe();
    // Whole division: 4 pick-ups give a target of 2, and 7 give 3 with one to spare. OnGetPlayer
    // hands this number to players announced from now on; those announced earlier keep what they
    // had.
    mPerPlayerTarget = static_cast<int32_t>(mPickUps.size() / 2);
}

void PickUpCh::Subscribe() {
    if (mSubscribed)
        return;
    ZELMessageDispatcher* dispatcher = Dispatcher();
    // A separate copy of the list, since RemovePickUp and SetOwner take entries out of mPickUps
    // while the handlers stay filed under the old keys.
    mHeard.assign(mPickUps.begin(), mPickUps.end());
    for (const void* pickUp : mHeard)
        dispatcher->Subscribe(pickUp, this, &PickUpCh::OnPickUpCollected);
    mSpaceListened = mOwner ? mOwner->mSpace : nullptr;
    dispatcher->Subscribe(mSpaceListened, this, &PickUpCh::OnGetPlayer);
    mSubscribed = true;
}

void PickUpCh::Unsubscribe() {
    if (!mSubscribed)
        return;
    ZELMessageDispatcher* dispatcher = Dispatcher();
    // Uses the space stored when the handler was filed, so the key matches even if the owner or
    // its space has changed since.
    dispatcher->Unsubscribe(mSpaceListened, this, &PickUpCh::OnGetPlayer);
    // Every pick-up heard, listed or not: one that joined another challenge since would otherwise
    // keep calling this one after it is gone.
    for (const void* pickUp : mHeard)
        dispatcher->Unsubscribe(pickUp, this, &PickUpCh::OnPickUpCollected);
    mHeard.clear();
    mSubscribed = false;
}

void PickUpCh::Shutdown() {
    mPossiblePositions.clear();
    Unsubscribe();
    Dispatcher()->RemoveSender(this);
    RemoveFromSystem();
}

void PickUpCh::Update() {
    if (mPlacing)
        PlaceNext();
}

void PickUpCh::PlaceNext() {
    // A shown count other than 0 means the last pick-up placed is still waiting, so this can be
    // called in every frame.
    if (!mOneAtATime || mShown != 0 || mPickUps.empty())
        return;
    mShown = 1;
    GameObject* pickUp = mPickUps.front();
    TransformComp* transform = pickUp->GetComp<TransformComp>();
    // The index operator makes the list of order 0 when there is none. An empty list then gets the
    // pick-up's present world place, so n is at least 1 and n - 1 below cannot wrap round.
    std::vector<ZEVec3>& places = mPossiblePositions[0];
    if (places.empty())
        places.push_back(WorldPlace(transform));
    const size_t n = places.size();
    // Scales the draw to 0..1 and then to a position in the list. With 4 places a draw of 16384
    // gives about 2.0001 and so place 2, while 32767 gives 4, which is brought back to 3.
    const float draw = static_cast<float>(Rand15()) / 32767.0f;
    size_t at = static_cast<size_t>(std::floor(draw * static_cast<float>(n)));
    // The top draw (32767) lands one past the last place; it takes the last one.
    at = std::min(at, n - 1);
    PlaceAt(transform, places[at]);
    // Under the global rule OnPickUpCollected accepts this pick-up alone, so it has to be set
    // together with showing it.
    mCurrentPickUp = pickUp;
    SetLookEnabled(pickUp, true);
}

void PickUpCh::RemovePickUp(GameObject* pickUp) {
    auto listed = std::find(mPickUps.begin(), mPickUps.end(), pickUp);
    if (listed != mPickUps.end()) {
        // Taken off the list before the object is destroyed, so the list does not keep a pointer
        // to it.
        mPickUps.erase(listed);
        mCurrentPickUp = nullptr;
        if (mOwner && mOwner->mSpace)
            mOwner->mSpace->DestroyObject(pickUp);
        // The map is sorted by order, so its first entry is the lowest one left.
        if (!mPossiblePositions.empty())
            mPossiblePositions.erase(mPossiblePositions.begin());
    }
    // Brought into line even when the pick-up was not listed.
    mNumberOfPickUps = static_cast<int32_t>(mPickUps.size());
}

void PickUpCh::OnPickUpCollected(PickUpCollected* message) {
    if (!message)
        return;
    GameObject* pickUp = message->mPickUp;
    if (!mGlobal) {
        // Whoever touched it, the pick-up counts for the challenge's own player.
        RemovePickUp(pickUp);
        if (mPickUps.empty())
            SendFinish(mOwner ? mOwner->GetComp<Player>() : nullptr);
        return;
    }
    Player* player = message->mPlayer;
    // RemovePickUp clears the current pick-up, so further messages from the same contact stop here
    // and one touch is not counted twice.
    if (!pickUp || pickUp != mCurrentPickUp || !player)
        return;
    // Lowered before the test. With a target of 2 the first pick-up leaves 1 and the second leaves
    // 0, which finishes the challenge; after that the value is negative, and the pick-up stays in
    // place for the other player. A player who was never announced starts from 0 and so goes
    // straight to -1.
    const int32_t left = --mRemaining[player->mPlayerIndex];
    if (left >= 0) {
        RemovePickUp(pickUp);
        // Back to 0, which lets PlaceNext show another pick-up in a later update.
        --mShown;
        if (left == 0)
            SendFinish(player);
    }
    if (mPickUps.empty())
        mPlacing = false;
}

void PickUpCh::OnGetPlayer(getPlayer* message) {
    Player* player = message && message->mPlayerObject ? message->mPlayerObject->GetComp<Player>() : nullptr;
    // An announcement sets the full target, so a player announced again starts the count afresh.
    if (player)
        mRemaining[player->mPlayerIndex] = mPerPlayerTarget;
}

void PickUpCh::FromJson(const json& value) {
    ReadKey(value, "Number of PickUps", mNumberOfPickUps, kChallengeReader);
    ReadKey(value, "Global Challenge", mGlobal, kChallengeReader);
    ReadKey(value, "Logic", mLogic, kChallengeReader);
    ReadKey(value, "OneAATLogic", mOneAtATime, kChallengeReader);
    // The counter goes up by one and not to the index read: reading index 7 as the first challenge
    // leaves it at 1.
    if (value.is_object() && value.contains("My_Idx") && ReadKey(value, "My_Idx", mIndex, kChallengeReader))
        ++sNextIndex;
    // The places matter only to one-at-a-time placing, so this test relies on "OneAATLogic" having
    // been read above.
    if (!mOneAtATime)
        return;
    if (const json* all = ReadArrayKey(value, "All PU Info", kChallengeReader))
        for (const json& entry : *all)
            ReadPlaces(entry, mPossiblePositions);
}

void PickUpCh::ToJson(json& value) {
    value["Number of PickUps"] = mNumberOfPickUps;
    value["Global Challenge"] = mGlobal;
    value["Logic"] = mLogic;
    value["OneAATLogic"] = mOneAtATime;
    value["My_Idx"] = mIndex;
    if (!mOneAtATime)
        return;
    json all = json::array();
    // With a count of 3, two listed pick-ups and no places, orders 0 and 1 are written with one
    // place each and order 2 with none.
    for (int32_t order = 0; order < mNumberOfPickUps; ++order) {
        auto found = mPossiblePositions.find(order);
        const bool empty = found == mPossiblePositions.end() || found->second.empty();
        if (empty && static_cast<size_t>(order) < mPickUps.size()) {
            const TransformComp* transform = mPickUps[static_cast<size_t>(order)]->GetComp<TransformComp>();
            // Works for a missing list as well as an empty one. The place goes into the live map
            // too, so after saving, the challenge holds it as a candidate.
            found = mPossiblePositions.try_emplace(order).first;
            found->second.push_back(WorldPlace(transform));
        }
        json entry;
        entry["Order:"] = order;
        const size_t count = found == mPossiblePositions.end() ? 0 : found->second.size();
        entry["Number Posible Vectors"] = count;
        for (size_t i = 0; i < count; ++i) {
            const ZEVec3& point = found->second[i];
            entry[PlaceKey(i)] = {{"x:", point.x}, {"y:", point.y}, {"z:", point.z}};
        }
        all.push_back(entry);
    }
    value["All PU Info"] = all;
}

void PickUpComp::Start() {
    Space* space = mOwner ? mOwner->mSpace : nullptr;
    if (mOwnerIdx == kSeekingIndex && space) {
        PickUpCh* found = nullptr;
        for (GameObject* object : space->mChildren) {
            for (IComp* comp : object->mComponents) {
                auto* challenge = dynamic_cast<PickUpCh*>(comp);
                // Index 999 on both sides is the meeting sign; the search ends at the first
                // challenge that has it.
                if (challenge && challenge->mIndex == kSeekingIndex) {
                    found = challenge;
                    break;
                }
            }
            if (found)
                break;
        }
        // The index taken over is again 999, so a repeated start searches once more; SetOwner then
        // moves the pick-up within the list and does not add it twice.
        if (found)
            SetOwner(found);
    }

    ZELMessageDispatcher* dispatcher = Dispatcher();
    // The handler of an earlier start comes off under its old key first, so a restart does not
    // report each touch twice.
    dispatcher->Unsubscribe(mListenedTo, this, &PickUpComp::OnCollisionEnter);
    mListenedTo = mOwner;
    dispatcher->Subscribe(mListenedTo, this, &PickUpComp::OnCollisionEnter);

    if (ZELBoxCollider2D* box = mOwner ? mOwner->GetComp<ZELBoxCollider2D>() : nullptr) {
        box->mIsStatic = true;
        box->mIsGhost = true;
        if (rigidbody* body = mOwner->GetComp<rigidbody>())
            body->mDynamic = false;
    }
}

void PickUpComp::Shutdown() {
    Dispatcher()->Unsubscribe(mListenedTo, this, &PickUpComp::OnCollisionEnter);
    mListenedTo = nullptr;
    Dispatcher()->RemoveSender(this);
    RemoveFromSystem();
}

void PickUpComp::SetOwner(PickUpCh* challenge) {
    if (!challenge)
        return;
    // The old list is left before the new one is entered. Joining the same challenge again
    // therefore moves the pick-up to the end of the list, which matters because PlaceNext takes
    // the first.
    if (PickUpCh* previous = mOwnerObject ? mOwnerObject->GetComp<PickUpCh>() : nullptr) {
        auto listed = std::find(previous->mPickUps.begin(), previous->mPickUps.end(), mOwner);
        if (listed != previous->mPickUps.end()) {
            previous->mPickUps.erase(listed);
            previous->mNumberOfPickUps = static_cast<int32_t>(previous->mPickUps.size());
        }
    }
    mOwnerIdx = challenge->mIndex;
    mOwnerObject = challenge->mOwner;
    mOwnerName = mOwnerObject ? mOwnerObject->mName : std::string();
    challenge->mPickUps.push_back(mOwner);
    challenge->mNumberOfPickUps = static_cast<int32_t>(challenge->mPickUps.size());
}

void PickUpComp::OnCollisionEnter(collisionEnter* message) {
    Player* player = message && message->otherObject ? message->otherObject->GetComp<Player>() : nullptr;
    if (!player)
        return;
    PickUpCollected collected;
    collected.mPickUp = mOwner;
    collected.mPlayer = player;
    // Sent under the pick-up's own object, the key PickUpCh::Subscribe uses. The message is a
    // local, so a handler must not keep its address.
    Dispatcher()->SendMessage(mOwner, &collected);
}

void PickUpComp::FromJson(const json& value) {
    // PickUpCh::Start matches this index against its own; the name plays no part in finding the
    // challenge.
    ReadKey(value, "My OwnerIdx", mOwnerIdx, kPickUpReader);
    ReadKey(value, "My OwnerName", mOwnerName, kPickUpReader);
}

void PickUpComp::ToJson(json& value) {
    value["My OwnerIdx"] = mOwnerIdx;
    value["My OwnerName"] = mOwnerName;
}

} // namespace ZEL
