#pragma once
// A door of one player, tied to one button by the button object's name. At its first update it
// ties the button to its player and tints both in that player's colour; the button's message
// opens it for that player for good, by marking the player's group a ghost partner of the door's
// own group. Its look is a machine built in code: "Init" (closed) and "Open"; it never closes.
#include "Engine/Logic/LogicComp.h"
#include "Engine/Logic/StateMachine.h"

#include <cstdint>
#include <string>

namespace ZEL {

class GameObject;
class SkeletonRenderable;
class SkeletonAnimComp;
class UnlockerActivated;
class getPlayer;

class PersonalDoor : public LogicComp {
public:
    ZEL_TYPE(PersonalDoor, LogicComp)

    struct State_Init;
    struct State_Open;

    // Adds the door's machine.
    PersonalDoor();

    // Builds the machine's two states unless it holds two already, then joins the system.
    void Initialize() override;
    // Listens for players and unlockers under its space, gives its collider the door group,
    // starts "animation" and the machine.
    void Start() override;
    // The link to the button at the first update, then the machine.
    void Update() override;
    void Shutdown() override;
    // "MyButtonName" and "Player Idx", each when present.
    void FromJson(const json& value) override;
    void ToJson(json& value) override;

    // Keeps the object of the player whose index is the door's.
    void OnGetPlayer(getPlayer* message);
    // The button's message opens the door for its player; before the player is known, only the
    // look opens.
    void OnUnlockerActivated(UnlockerActivated* message);
    // Finds the button (children before their parent) among the space's objects, ties it to this
    // door and tints both; runs once, found or not.
    void LinkButton();

    // 0 the first player, 1 the second; 99 none.
    int32_t mPlayerIdx = 99;
    // Borrowed; null until the player announces itself.
    GameObject* mPlayerObject = nullptr;
    SkeletonRenderable* mSkeletonRenderable = nullptr;
    SkeletonAnimComp* mSkeletonAnim = nullptr;
    std::string mMyButtonName;
    bool mLinkPending = true;

private:
    const void* mSpaceListened = nullptr;
};

struct PersonalDoor::State_Init : public Logic::State {
    ZEL_TYPE(State_Init, Logic::State)
    void Enter() override;
    PersonalDoor* mDoor = nullptr;
};

struct PersonalDoor::State_Open : public Logic::State {
    ZEL_TYPE(State_Open, Logic::State)
    void Enter() override;
    // Holds the open pose once reached.
    void Update() override;
    PersonalDoor* mDoor = nullptr;
};

} // namespace ZEL
