#pragma once
// A player's challenges. For now only the message that announces a finished challenge (or all
// of them); the challenge components arrive with the level flow.
#include "Engine/Core/MessageDispatcher.h"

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

} // namespace ZEL
