#pragma once
// A player's challenges. For now the message that announces a finished challenge (or all of
// them) and the base the point path derives from; the list of an object's challenges and the
// pick-up challenge arrive with the doors.
#include "Engine/Core/MessageDispatcher.h"
#include "Engine/Logic/LogicComp.h"

#include <string>

namespace ZEL {

class GameObject;
class Player;

// Sent under the space of the sender object; doors open for the player it names.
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
};

} // namespace ZEL
