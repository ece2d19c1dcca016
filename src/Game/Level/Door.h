#pragma once
// The levels' door. It opens for the names in its "Keys Name": unlocker objects' names and
// finished challenges' keys. A global door opens for everybody by making its box a ghost, closing
// again when its oldest button time runs out; a per-player door opens for the named player only,
// by marking that player's group a ghost partner of the door's own group. Its look is a machine
// built in code: "Init" (closed), "Open" (played forwards), "Close" (played backwards).
#include "Engine/Logic/LogicComp.h"
#include "Engine/Logic/StateMachine.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace ZEL {

class GameObject;
class Player;
class SkeletonRenderable;
class SkeletonAnimComp;
class ZELGenericCollider2D;
class UnlockerActivated;
class ChallengeFinish;
class getPlayer;
class collisionEnter;
struct CollisionGroup;

// The name of a door's own collision group: the object's name and its Uid as an unsigned number
// ("Door4294967295" for an object read without one).
std::string DoorGroupName(const GameObject* object);

// Gives the collider the door group of its object, unless it has a group of that name already: a
// new group listing, solid, every group whose name begins with "Player" at this moment. Returns
// the collider's group; null without a collider.
CollisionGroup* SetupDoorGroup(const GameObject* object, ZELGenericCollider2D* collider);

// The key a finished challenge opens: the sender object's name and the challenge name, followed
// for "PickUpCh" by the index of the sender object's pick-up challenge ("ChestPickUpCh2").
std::string ChallengeKey(const ChallengeFinish& finish);

class ZELDoor : public LogicComp {
public:
    ZEL_TYPE(ZELDoor, LogicComp)

    struct State_Init;
    struct State_Open;
    struct State_Close;

    // Adds the door's machine.
    ZELDoor();

    // Builds the machine's three states unless it holds three already, then joins the system.
    void Initialize() override;
    // Closed; listens (space: unlockers, challenges, players; object: touches), gives its collider
    // the door group, starts "animation" and the machine.
    void Start() override;
    // Steps the machine, then the button times.
    void Update() override;
    void Shutdown() override;
    // "Global Door" and "Keys Name" (a list of strings, a single string, or null for none); a
    // missing or mistyped key is reported and leaves the default.
    void FromJson(const json& value) override;
    // "Keys Name" empty is written as null.
    void ToJson(json& value) override;

    void OnUnlockerActivated(UnlockerActivated* message);
    void OnChallengeFinish(ChallengeFinish* message);
    // Learns the player's group name from its box collider; a player without one is not recorded.
    void OnGetPlayer(getPlayer* message);
    // A player touching the door (passing through it, when open) has passed.
    void OnCollisionEnter(collisionEnter* message);

    // Erases the first key of that name.
    void RemoveKey(const std::string& name);
    // Opens when every name left is matched by a running button time (a global door) or at once.
    void TryOpen(Player* player, bool isButton, float timeOn);
    void Open(Player* player);
    // Lowers every button time; the first to run out closes the door, solid again.
    void UpdateTimers();

    std::vector<std::string> mKeys;
    // Seconds left of each button message a global door has counted.
    std::vector<float> mTimers;
    bool mClosed = true;
    bool mGlobal = true;
    // The object's, borrowed.
    SkeletonRenderable* mSkeletonRenderable = nullptr;
    SkeletonAnimComp* mSkeletonAnim = nullptr;
    // Player index -> that player's collision group name.
    std::unordered_map<int, std::string> mPlayerGroups;
    // One entry per per-player opening, until that player touches the door.
    std::vector<int> mPassers;
    bool mAllPassed = false;
    // Seconds in "Open" since every passer passed.
    float mCloseDelay = 0.0f;

private:
    bool CountsAsOpenable() const;

    const void* mSpaceListened = nullptr;
    const void* mObjectListened = nullptr;
};

struct ZELDoor::State_Init : public Logic::State {
    ZEL_TYPE(State_Init, Logic::State)
    void Enter() override;
    ZELDoor* mDoor = nullptr;
};

struct ZELDoor::State_Open : public Logic::State {
    ZEL_TYPE(State_Open, Logic::State)
    void Enter() override;
    // Holds the open pose; two seconds after every passer passed, the look closes.
    void Update() override;
    ZELDoor* mDoor = nullptr;
};

struct ZELDoor::State_Close : public Logic::State {
    ZEL_TYPE(State_Close, Logic::State)
    void Enter() override;
    void Update() override;
    ZELDoor* mDoor = nullptr;
};

} // namespace ZEL
