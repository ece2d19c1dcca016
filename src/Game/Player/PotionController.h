#pragma once
// Potions: pick-ups that give a player one use of a power-up. A potion shows the sprite of its
// type, may draw its type anew every changing period, and when a player touches it, it tells the
// scene's "HUD" space with powerUpPicked and is gone. Also the potion types every user shares.
#include "Engine/Core/MessageDispatcher.h"
#include "Engine/Logic/LogicComp.h"

#include <cstdint>
#include <string>

namespace ZEL {

class GameObject;
class collisionEnter;

// The atlas every potion, indicator and book sprite comes from.
inline constexpr const char* kCommonAtlas = "data/Atlases/Common/common_assets.atlas";

// Potion types: 0 speed, 1 double jump, 2 the thrown slowing potion.
inline constexpr int32_t kSpeedPotion = 0;
inline constexpr int32_t kDoubleJumpPotion = 1;
inline constexpr int32_t kSlowPotion = 2;

// The region of the type in the common atlas; empty for a type outside 0 to 2.
const char* PotionRegion(int32_t type);
// The prefab of the type: "SpeedPotion", "DoubleJump" or "SlowPotion"; empty outside 0 to 2.
const char* PotionPrefab(int32_t type);

// Sent under the scene's "HUD" space when a player picks a potion up.
class powerUpPicked : public ZELMessage {
public:
    ZEL_TYPE(powerUpPicked, ZELMessage)

    // The object that touched the potion; borrowed.
    GameObject* mPicker = nullptr;
    // The potion's atlas region, or "potion" for a potion drawn by nothing.
    std::string mSpriteName;
    int32_t mPotionType = 0;
};

class potionController : public LogicComp {
public:
    ZEL_TYPE(potionController, LogicComp)

    // Listens for the contacts of its own object; a potion that is not random shows its type.
    void Start() override;
    // Stops listening, drops what is filed under the component, leaves the logic system.
    void Shutdown() override;
    // Counts the time and, when random, draws the type again once the changing period is past.
    void Update() override;
    // "Random" first: without it nothing else is read. "MyType" only for a potion that is not random.
    void FromJson(const json& value) override;
    // "Random", then "ChangingPeriod" when random, "MyType" otherwise.
    void ToJson(json& value) override;

    // Draws the object's Renderable from the common atlas with the type's region; a type outside
    // 0 to 2, or no Renderable, leaves the look alone.
    void SetSprite();
    // A touch by an object with a Player: its pick-up sound, powerUpPicked, and the potion is gone.
    void OnCollisionEnter(collisionEnter* message);

    int32_t mPotionType = 0;
    bool mRandom = true;
    // Seconds since the last draw.
    float mElapsed = 0.0f;
    // Seconds between draws.
    float mChangingPeriod = 0.5f;

private:
    // The object the handler was filed under.
    const void* mListenedTo = nullptr;
};

} // namespace ZEL
