#pragma once
// The players' heads-up display: one HUDController per player shows the book of the player's
// character in the player's colour, an indicator of the potion the player carries and the ability
// gauge, and turns the player's item key into powerUpUse, with which the Player uses the potion.
#include "Engine/Core/MessageDispatcher.h"
#include "Engine/Logic/LogicComp.h"

#include <cstdint>
#include <string>

namespace ZEL {

class GameObject;
class Player;
class SkeletonAnimComp;
class inputController;
class getPlayer;
class powerUpPicked;
class ItemUseZELMessage;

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

class HUDController : public LogicComp {
public:
    ZEL_TYPE(HUDController, LogicComp)

    // Where the indicator stands from the HUD object, for both players.
    static constexpr float kIndicatorX = 0.25f;
    static constexpr float kIndicatorY = 0.2f;
    static constexpr float kIndicatorZ = 0.1f;
    static constexpr float kIndicatorScale = 0.3f;

    // Hears getPlayer under "Main" and the pick-ups under its own space, and takes the first
    // child's skeleton as the gauge. A part the HUD lacks (its Renderable, a first child, the
    // child's SkeletonAnimComp) is said once here, and what needs it is skipped.
    void Start() override;
    // Files off its handlers, drops what is filed under the HUD, leaves the logic system.
    void Shutdown() override;
    // Once its player is known: the gauge stands at the part of the cooldown that has passed.
    void Update() override;
    void FromJson(const json& value) override;
    void ToJson(json& value) override;

    // The player of this HUD's index: its book, and its item key is heard from then on.
    void OnGetPlayer(getPlayer* message);
    // A pick-up by this HUD's player: the indicator shows the potion, replacing one held before.
    void OnPowerUpPicked(powerUpPicked* message);
    // The item key of this HUD's player with a potion held: powerUpUse, then the indicator goes.
    void OnItemUse(ItemUseZELMessage* message);
    // powerUpUse for the held potion, as the indicator shows it, under the player object's space.
    void SendPowerUpUse();

    // The book region of the character for the player index (0 "_red", others "_blue"); empty
    // for a character type outside 0 to 8.
    static std::string BookRegion(int32_t characterType, int32_t playerIndex);

    int32_t mPlayerIndex = 0;
    bool mItemHeld = false;
    // Learnt from getPlayer; borrowed.
    GameObject* mPlayerObject = nullptr;
    Player* mPlayer = nullptr;
    // "HUDIndicator1" while an item is held; the space's, destroyed through it.
    GameObject* mIndicator = nullptr;
    int32_t mPotionType = 0;
    // The first child's skeleton; borrowed.
    SkeletonAnimComp* mGauge = nullptr;
    // The player's, the sender of its item key; borrowed.
    inputController* mInputController = nullptr;

private:
    // The indicator, when there is one, destroyed through the HUD's space.
    void DropIndicator();

    // The keys the handlers were filed under.
    const void* mMainSender = nullptr;
    const void* mSpaceSender = nullptr;
    bool mSubscribed = false;
};

} // namespace ZEL
