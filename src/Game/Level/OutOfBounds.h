#pragma once
// The check that punishes a player left outside the camera's view. It sits on a player's object
// and, once that player has been outside the watched camera's view for two seconds, sends the
// message below to whichever player is further left. It watches the other player's camera: a
// player's own camera follows it, so the player is never outside that one's view.
#include "Engine/Core/MessageDispatcher.h"
#include "Engine/Logic/LogicComp.h"

#include <string>

namespace ZEL {

class GameObject;
class Player;
class TransformComp;
class playerCameraCreated;

// Sent under the trailing player's object: that player is stunned and put where the leader is.
class outOfBounds : public ZELMessage {
public:
    ZEL_TYPE(outOfBounds, ZELMessage)

    // Both borrowed.
    GameObject* mTrailing = nullptr;
    GameObject* mLeading = nullptr;
};

class OutOfBounds : public LogicComp {
public:
    ZEL_TYPE(OutOfBounds, LogicComp)

    // Listens for the players' cameras under the Scene and finds its transform and Player; a
    // missing one is reported here, once.
    void Start() override;
    void Shutdown() override;
    // Counts the time outside the view (left, below or above it; never right of it) and sends
    // outOfBounds each time it reaches the limit.
    void Update() override;
    // The camera announced last is the one watched, except that the own player's camera never
    // replaces the other player's.
    void OnPlayerCameraCreated(playerCameraCreated* message);

    // The announced camera's object; borrowed.
    GameObject* mCameraObject = nullptr;
    // The object's; borrowed.
    TransformComp* mTransform = nullptr;
    // Seconds outside without a break.
    float mTimeOutside = 0.0f;
    float mTimeLimit = 2.0f;

private:
    // Says it once for the component.
    void ReportOnce(bool& said, const std::string& text);

    // The object's; borrowed.
    Player* mPlayer = nullptr;
    const void* mScene = nullptr;
    bool mSubscribed = false;
    // Whether the watched camera follows the other player.
    bool mWatchesOther = false;
    bool mCameraReported = false;
    bool mOtherReported = false;
};

} // namespace ZEL
