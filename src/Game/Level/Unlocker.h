#pragma once
// Level buttons and keys. For now only the message with which they announce a player's touch; the
// unlocker components arrive with the doors.
#include "Engine/Core/MessageDispatcher.h"

#include <string>

namespace ZEL {

class Player;

// Sent under the unlocker's space; doors, personal doors and potion spawners match it by name.
class UnlockerActivated : public ZELMessage {
public:
    ZEL_TYPE(UnlockerActivated, ZELMessage)

    // The name of the unlocker's game object.
    std::string mUnlockerName;
    // From a button; clear from a key.
    bool mIsButton = false;
    // Seconds the button's effect lasts; 0 from a key.
    float mTimeOn = 0.0f;
    // The touching object's Player; borrowed.
    Player* mPlayer = nullptr;
};

} // namespace ZEL
