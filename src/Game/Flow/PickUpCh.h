#pragma once
// The pick-up challenge and its pick-ups. A challenge on a player's object is done when all its
// pick-ups are gone; one on a level object is shared: its pick-ups show one at a time at a random
// place, and each player who collects half of them finishes it. Pick-ups find their challenge by
// its index ("My_Idx"), which also ends the key names of the doors it opens.
#include "Engine/Core/MessageDispatcher.h"
#include "Engine/Logic/LogicComp.h"
#include "Engine/Math/Vector.h"
#include "Game/Flow/Challenges.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace ZEL {

class GameObject;
class Player;
class collisionEnter;
class getPlayer;

// Sent by a pick-up under its own object in every frame a player touches it.
class PickUpCollected : public ZELMessage {
public:
    ZEL_TYPE(PickUpCollected, ZELMessage)

    // Both borrowed.
    GameObject* mPickUp = nullptr;
    Player* mPlayer = nullptr;
};

class PickUpCh : public B_Challenge {
public:
    ZEL_TYPE(PickUpCh, LogicComp)

    // A challenge read without "My_Idx" takes the next value of the running counter.
    void Initialize() override;
    // Adopts the pick-ups (through the object's ChallengesComp) when it has none, makes a challenge
    // on a level object global, hides the pick-ups when it places them, files its handlers and
    // sets each player's target to half the pick-ups.
    void Start() override;
    // Forgets the places, files its handlers off, drops what is filed under it, leaves the system.
    void Shutdown() override;
    // Places the next pick-up while placing is on.
    void Update() override;
    void FromJson(const json& value) override;
    // "All PU Info" has one entry per pick-up; an order without places gets the place of the
    // pick-up listed at that position, or stays empty when there is none.
    void ToJson(json& value) override;
    bool IsPlain() const override { return false; }

    void OnPickUpCollected(PickUpCollected* message);
    void OnGetPlayer(getPlayer* message);

    // Destroys a listed pick-up and drops the places of the lowest order; the count follows the list.
    void RemovePickUp(GameObject* pickUp);
    // Shows the first listed pick-up at one of the places of order 0, drawn from Rand15.
    void PlaceNext();

    // Borrowed; the pick-ups belong to their space.
    std::vector<GameObject*> mPickUps;
    int32_t mNumberOfPickUps = 0;
    bool mGlobal = false;
    // Player index -> pick-ups that player still needs (the global rule).
    std::map<int32_t, int32_t> mRemaining;
    int32_t mPerPlayerTarget = 2;
    bool mLogic = false;
    bool mPlacing = false;
    bool mOneAtATime = false;
    // Order -> candidate places; placing uses order 0.
    std::map<int32_t, std::vector<ZEVec3>> mPossiblePositions;
    // 1 while a placed pick-up waits to be collected.
    int32_t mShown = 0;
    // The one the global rule counts; borrowed.
    GameObject* mCurrentPickUp = nullptr;
    int32_t mIndex = 99;

    // The running index: starts at 0 with the program, grows with every index read or given.
    static int32_t sNextIndex;

private:
    void Subscribe();
    void Unsubscribe();

    // The keys the handlers were filed under.
    std::vector<const void*> mHeard;
    const void* mSpaceListened = nullptr;
    bool mSubscribed = false;
};

// Marks its object as a pick-up of the challenge whose index it holds.
class PickUpComp : public LogicComp {
public:
    ZEL_TYPE(PickUpComp, LogicComp)

    // With owner index 999, joins the first challenge of index 999 among the space's top-level
    // objects; listens for touches; makes its box a static ghost and its body still.
    void Start() override;
    void Shutdown() override;
    // Nothing to step.
    void Update() override {}
    void FromJson(const json& value) override;
    void ToJson(json& value) override;

    // Joins the challenge: leaves the list of the previous owner's challenge, takes the new one's
    // index and object and enters its list.
    void SetOwner(PickUpCh* challenge);
    // A touching player collects the pick-up, in every frame of the contact.
    void OnCollisionEnter(collisionEnter* message);

    int32_t mOwnerIdx = 999;
    // The owning challenge's object; borrowed.
    GameObject* mOwnerObject = nullptr;
    // Its name, kept for saving.
    std::string mOwnerName;

private:
    const void* mListenedTo = nullptr;
};

} // namespace ZEL
