#pragma once
// The messages the menu actions send: the character pick to the selection screen and to the
// pressed button, and the settings requests to the displays of the settings pages. Each is built
// on the sender's stack and handled inside the send.
#include "Engine/Core/MessageDispatcher.h"

#include <cstdint>

namespace ZEL {

// Sent under the scene: a character button was confirmed.
class CharacterSelectedZELMessage : public ZELMessage {
public:
    ZEL_TYPE(CharacterSelectedZELMessage, ZELMessage)
    explicit CharacterSelectedZELMessage(int32_t characterType = 0) : mCharacterType(characterType) {}
    // 0 to 8, the character numbering shared by selection, players, HUD and win screen.
    int32_t mCharacterType;
};

// Sent under the pressed character button once the selection has counted the pick.
class playerSelectedButton : public ZELMessage {
public:
    ZEL_TYPE(playerSelectedButton, ZELMessage)
    explicit playerSelectedButton(int32_t player = 0) : mPlayer(player) {}
    // 1 when the first player has just chosen, 2 for the second; 0 without a selection screen.
    int32_t mPlayer;
};

// Sent under the button manager.
class updateVolume : public ZELMessage {
public:
    ZEL_TYPE(updateVolume, ZELMessage)
    updateVolume(int32_t direction = 0, int32_t channel = 0) : mDirection(direction), mChannel(channel) {}
    // 0 up, 1 down.
    int32_t mDirection;
    // 0 "General", 1 "Music", 2 "SFX".
    int32_t mChannel;
};

class muteVolume : public ZELMessage {
public:
    ZEL_TYPE(muteVolume, ZELMessage)
};

class changeResolution : public ZELMessage {
public:
    ZEL_TYPE(changeResolution, ZELMessage)
    explicit changeResolution(int32_t direction = 0) : mDirection(direction) {}
    // 0 next, 1 previous.
    int32_t mDirection;
};

class fullscreenSet : public ZELMessage {
public:
    ZEL_TYPE(fullscreenSet, ZELMessage)
};

class vsyncSet : public ZELMessage {
public:
    ZEL_TYPE(vsyncSet, ZELMessage)
};

// The graphics page has just been shown.
class GraphicsSettingsAppear : public ZELMessage {
public:
    ZEL_TYPE(GraphicsSettingsAppear, ZELMessage)
};

} // namespace ZEL
