#pragma once
// The thrown slowing potion: at its first contact that counts it lands and, for a slowing potion,
// spreads into an area of effect; for five seconds every player touching it is slowed, then the
// slowed players get their move force back and the area is gone. Not filed at start-up: the
// thrower registers it with its first throw.
#include "Engine/Logic/LogicComp.h"
#include "Engine/Math/Vector.h"

#include <cstdint>
#include <vector>

namespace ZEL {

class Player;
class collisionEnter;

class ThrowAbleController : public LogicComp {
public:
    ZEL_TYPE(ThrowAbleController, LogicComp)

    // The image the landed area shows.
    static constexpr const char* kAreaImage = "data/Images/AreaOfEffect.png";
    // Move forces: inside the area, and given back when it expires.
    static constexpr float kSlowedForce = 0.25f;
    static constexpr float kRestoredForce = 0.5f;

    // Five seconds to run once landed; listens for the contacts of its own object.
    void Start() override;
    // Stops listening, drops what is filed under the component, leaves the logic system.
    void Shutdown() override;
    // Once landed, counts the lifetime down; at its end the slowed players get (0.5, 0) back and
    // the object is destroyed.
    void Update() override;

    // Landed: slows a touching player. Flying: lands at a touch of anything but a player whose
    // group the thrown object's group lists as a ghost (its thrower).
    void OnCollisionEnter(collisionEnter* message);
    // Starts the five seconds; a slowing potion also grows to (2, 2), lets everything pass and
    // shows the area image at half opacity.
    void Land();

    // Seconds left once landed.
    float mLifetime = 5.0f;
    bool mLanded = false;
    // Every player slowed so far, in order of contact, as often as it touched; borrowed.
    std::vector<Player*> mSlowedPlayers;
    // Set by the thrower.
    int32_t mPotionType = 0;

private:
    // The object the handler was filed under.
    const void* mListenedTo = nullptr;
};

} // namespace ZEL
