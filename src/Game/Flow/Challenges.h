#pragma once
// A player's challenges: the base of the challenge components, the list of an object's
// challenges that announces when none is left, and the message that announces a finish.
#include "Engine/Core/MessageDispatcher.h"
#include "Engine/Logic/LogicComp.h"

#include <string>
#include <vector>

namespace ZEL {

class GameObject;
class Player;

// Sent under the space of the sender object; doors open for the player it names, and the sender
// object's ChallengesComp takes the finished challenge off.
class ChallengeFinish : public ZELMessage {
public:
    ZEL_TYPE(ChallengeFinish, ZELMessage)

    // The finished challenge's type name, or "All Challenges".
    std::string mChallengeName;
    // The player the finish counts for; borrowed, may be null.
    Player* mPlayer = nullptr;
    // The object that holds the sending component; borrowed.
    GameObject* mSenderObject = nullptr;
};

// The base of the challenges. A bare one may stand in a scene file: it does nothing and never
// finishes. A challenge is known by its type name ("PickUpCh", "PointPathCh", "B_Challenge").
class B_Challenge : public LogicComp {
public:
    ZEL_TYPE(B_Challenge, LogicComp)

    // No machine is stepped.
    void Update() override {}
    // The challenge's yes/no query: true here, false for a pick-up challenge; nothing asks it.
    virtual bool IsPlain() const { return true; }

protected:
    // Announces this challenge finished for the player (may be null), under the object's space.
    // The object's ChallengesComp takes the challenge off once the outermost send has returned.
    void SendFinish(Player* player);
};

// Keeps the challenges of its own object and, once none is left, announces "All Challenges" for
// the object's player, once.
class ChallengesComp : public LogicComp {
public:
    ZEL_TYPE(ChallengesComp, LogicComp)

    // Gathers the object's challenges when the list is empty and files the finish handler once
    // for each, afresh when started again.
    void Start() override;
    // Files the handlers off, drops what is filed under the component and any removal still
    // waiting, leaves the logic system.
    void Shutdown() override;
    // Announces "All Challenges" in the first update that finds the list empty.
    void Update() override;
    // "Number of Challenges", written only.
    void ToJson(json& value) override;

    // A finish of one of the own object's challenges: every listed challenge of that type name is
    // taken off the object once the send that brought the finish has returned, since the
    // challenge is still sending it and the doors still read it. Finishes of other objects'
    // challenges are not for this list.
    void OnChallengeFinish(ChallengeFinish* message);
    // Takes the challenges of the finished type names off the list and the object.
    void RemoveFinished();

    // The own object's, in component order; owned by the object.
    std::vector<B_Challenge*> mChallenges;
    bool mAllDoneSent = false;
    // Type names finished and not yet taken off.
    std::vector<std::string> mFinished;

private:
    // The space the handlers were filed under.
    const void* mListenedTo = nullptr;
};

} // namespace ZEL
