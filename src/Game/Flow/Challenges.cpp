/*
 * A finished challenge is taken off in two stages. SendFinish announces it by type name, and the
 * owner's ChallengesComp notes that name during the send and queues RemoveFinished for when
 * sending is over. Once the list is empty, Update makes the closing announcement through the same
 * message type.
 */
#include "Game/Flow/Challenges.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Space.h"
#include "Game/Player/Player.h"

#include <algorithm>

namespace ZEL {

void B_Challenge::SendFinish(Player* player) {
    GameObject* object = mOwner;
    ChallengeFinish finish;
    finish.mChallengeName = GetType()->mName;
    finish.mPlayer = player;
    finish.mSenderObject = object;
    Dispatcher()->SendMessage(object ? object->mSpace : nullptr, &finish);
}

void ChallengesComp::Start() {
    if (mChallenges.empty() && mOwner)
        for (IComp* comp : mOwner->mComponents)
            if (auto* challenge = dynamic_cast<B_Challenge*>(comp))
                mChallenges.push_back(challenge);

    // A challenge sends its finish under its object's space, where the doors hear it too; the
    // handler keeps its own object's by the sender object.
    ZELMessageDispatcher* dispatcher = Dispatcher();
    // Must come before mListenedTo changes: a second Start would otherwise leave the earlier
    // handlers filed under the old space.
    dispatcher->Unsubscribe(mListenedTo, this, &ChallengesComp::OnChallengeFinish);
    mListenedTo = mOwner ? mOwner->mSpace : nullptr;
    for (size_t i = 0; i < mChallenges.size(); ++i)
        dispatcher->Subscribe(mListenedTo, this, &ChallengesComp::OnChallengeFinish);
}

void ChallengesComp::Shutdown() {
    ZELMessageDispatcher* dispatcher = Dispatcher();
    dispatcher->Unsubscribe(mListenedTo, this, &ChallengesComp::OnChallengeFinish);
    mListenedTo = nullptr;
    dispatcher->RemoveSender(this);
    // The queued removal captures this component, so it must not run after the shutdown.
    dispatcher->CancelAfterSends(this);
    mFinished.clear();
    RemoveFromSystem();
}

void ChallengesComp::Update() {
    // An object that had no challenges to begin with also passes, and announces in its first
    // update.
    if (!mChallenges.empty() || mAllDoneSent)
        return;
    ChallengeFinish finish;
    finish.mChallengeName = "All Challenges";
    finish.mPlayer = mOwner ? mOwner->GetComp<Player>() : nullptr;
    finish.mSenderObject = mOwner;
    Dispatcher()->SendMessage(mOwner ? mOwner->mSpace : nullptr, &finish);
    mAllDoneSent = true;
}

void ChallengesComp::ToJson(json& value) {
    value["Number of Challenges"] = static_cast<uint32_t>(mChallenges.size());
}

void ChallengesComp::OnChallengeFinish(ChallengeFinish* message) {
    if (!message || !mOwner || message->mSenderObject != mOwner)
        return;
    // One finish reaches every handler filed (one per challenge); its name is kept once.
    if (std::find(mFinished.begin(), mFinished.end(), message->mChallengeName) != mFinished.end())
        return;
    // Only the first name queues a removal. If two challenges finish within one send, the second
    // name joins the list and a single RemoveFinished handles both.
    const bool queued = !mFinished.empty();
    mFinished.push_back(message->mChallengeName);
    if (!queued)
        Dispatcher()->AfterSends(this, [this] { RemoveFinished(); });
}

void ChallengesComp::RemoveFinished() {
    std::vector<std::string> finished;
    // Emptied before any component is removed, so a finish that arrives during the removal finds
    // an empty list and queues a new one.
    finished.swap(mFinished);
    if (!mOwner)
        return;
    // A challenge taken off the object by other code is no longer asked its name.
    std::erase_if(mChallenges, [this](const B_Challenge* challenge) {
        // Compares addresses only, so a challenge that is already gone is not touched.
        return std::find(mOwner->mComponents.begin(), mOwner->mComponents.end(), challenge) == mOwner->mComponents.end();
    });
    for (const std::string& name : finished) {
        // The index moves on only when nothing was erased, as erasing shifts the next challenge
        // into its place.
        for (size_t i = 0; i < mChallenges.size();) {
            B_Challenge* challenge = mChallenges[i];
            if (challenge->GetType()->mName != name) {
                ++i;
                continue;
            }
            // Off the list before it leaves the object, so the list does not keep a pointer to a
            // removed component.
            mChallenges.erase(mChallenges.begin() + static_cast<std::ptrdiff_t>(i));
            mOwner->RemoveComp(challenge);
        }
    }
}

} // namespace ZEL
