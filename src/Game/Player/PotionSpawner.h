#pragma once
// Puts out a new potion above itself when the level button (or key) of its name is pressed, one at
// a time: while its potion may still be lying in the level, further presses are ignored.
#include "Engine/Logic/LogicComp.h"
#include "Engine/Math/Vector.h"

#include <cstdint>
#include <string>

namespace ZEL {

class TransformComp;
class UnlockerActivated;
class powerUpPicked;

class PotionSpawner : public LogicComp {
public:
    ZEL_TYPE(PotionSpawner, LogicComp)

    // Hears the unlockers of its space and the pick-ups sent under the scene's "HUD" space.
    void Start() override;
    // Files off both handlers, drops what is filed under the component, leaves the logic system.
    void Shutdown() override;
    // Reads "ButtonName" and "PotionType", each when present.
    void FromJson(const json& value) override;
    void ToJson(json& value) override;

    // The unlocker of exactly the button name, with no potion out: a new potion.
    void OnUnlockerActivated(UnlockerActivated* message);
    // Any pick-up, whichever spawner's potion it was: the spawner may spawn again.
    void OnPowerUpPicked(powerUpPicked* message);
    // A potion one unit above the spawner, from the prefab of its type, or built by hand when the
    // prefab file or entry is missing, does not parse, or gives the potion no TransformComp.
    void Spawn();

    int32_t mPotionType = 0;
    bool mPotionOut = false;
    std::string mButtonName;

private:
    // The spawner's local position, or the origin without a transform.
    ZEVec3 Place() const;

    // The keys the handlers were filed under.
    const void* mSpaceSender = nullptr;
    const void* mHudSender = nullptr;
    bool mSubscribed = false;
};

} // namespace ZEL
