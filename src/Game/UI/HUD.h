#pragma once
// The players' heads-up display. For now only the message with which it has a player use the
// potion it holds; the HUD component arrives with the HUD.
#include "Engine/Core/MessageDispatcher.h"

#include <cstdint>
#include <string>

namespace ZEL {

// Sent under the player object's space when a player uses its item.
class powerUpUse : public ZELMessage {
public:
    ZEL_TYPE(powerUpUse, ZELMessage)

    int32_t mPlayerIndex = 0;
    // Set for the speed and double-jump potions, clear for the slow one.
    bool mActive = false;
    // 0 speed, 1 double jump, 2 slow.
    int32_t mPotionType = 0;
    // The atlas region the HUD's indicator shows.
    std::string mSpriteName;
    // The speed potion's factor on the move force.
    float mFactor = 0.0f;
};

} // namespace ZEL
