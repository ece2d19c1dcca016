#pragma once
// What the tests of level objects and challenges share: the player tests' engine set-up, the two
// players with the groups a level gives them ("Player1", "Player2"), a floor with its top at 0,
// buttons, keys, doors, personal doors, candies and challenge objects built in code as a level
// holds them, touches delivered as the collision pass delivers them, and listeners that write
// down the unlockers' and challenges' messages.
#include "Engine/Animation/SkeletonRenderable.h"
#include "Game/Flow/Challenges.h"
#include "Game/Flow/PickUpCh.h"
#include "Game/GameKit.h"
#include "Game/Level/AbilityDoor.h"
#include "Game/Level/Door.h"
#include "Game/Level/PersonalDoor.h"
#include "Game/Level/Unlocker.h"
#include "Game/Player/PlayerKit.h"

#include <cmath>
#include <string>
#include <vector>

namespace ZEL::LevelObjectKit {

// The messages heard under a space, in order.
struct Heard {
    struct Unlock {
        std::string mName;
        bool mIsButton = false;
        float mTimeOn = 0.0f;
        int mPlayer = -1;
    };
    struct Finish {
        std::string mName;
        int mPlayer = -1;
        std::string mSender;
    };
    void OnUnlock(UnlockerActivated* m) {
        mUnlocks.push_back({m->mUnlockerName, m->mIsButton, m->mTimeOn, m->mPlayer ? m->mPlayer->mPlayerIndex : -1});
    }
    void OnFinish(ChallengeFinish* m) {
        mFinishes.push_back({m->mChallengeName, m->mPlayer ? m->mPlayer->mPlayerIndex : -1,
                             m->mSenderObject ? m->mSenderObject->mName : std::string()});
    }
    void Listen(const void* space) {
        Dispatcher()->Subscribe(space, this, &Heard::OnUnlock);
        Dispatcher()->Subscribe(space, this, &Heard::OnFinish);
    }
    std::vector<Unlock> mUnlocks;
    std::vector<Finish> mFinishes;
};

class LevelObjectTest : public PlayerKit::PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        if (!mStarted || mLoadsLevel)
            return;
        mHeard.Listen(Main());
        // As a level's file brings them, before any door starts.
        PlayerGroup(0);
        PlayerGroup(1);
    }

    // "Player1" and "Player2" as a level holds them: each meets the other and the floor.
    static CollisionGroup* PlayerGroup(int index) {
        Collisions* collisions = GetSingleton<Collisions>();
        const std::string names[] = {"Player1", "Player2"};
        for (const std::string& name : names)
            if (!collisions->FindCollisionGroup(name.c_str()))
                collisions->AddCollisionGroup(name.c_str());
        CollisionGroup* floor = collisions->FindCollisionGroup("Floor");
        if (!floor)
            floor = collisions->AddCollisionGroup("Floor");
        CollisionGroup* group = collisions->FindCollisionGroup(names[index].c_str());
        if (group->mMembers.empty()) {
            group->mMembers = {collisions->FindCollisionGroup(names[1 - index].c_str()), floor};
            group->mGhost = {0, 0};
        }
        return group;
    }

    // "player1" or "player2" standing at x on the floor, in its level group; not begun.
    GameObject* MakeLevelPlayer(int index, float x, bool withChallenges = false) {
        GameObject* object = MakePlayer(index == 0 ? "player1" : "player2", PlayerKit::PlayerJson(index, 3 + 5 * index),
                                        ZEVec2(x, 0));
        object->GetComp<ZELBoxCollider2D>()->mGroup = PlayerGroup(index);
        if (withChallenges)
            object->AddComp<ChallengesComp>();
        return object;
    }
    GameObject* AddPlayer(int index, float x) {
        GameObject* object = MakeLevelPlayer(index, x);
        Begin(object);
        return object;
    }
    Player* PlayerOn(GameObject* object) { return object->GetComp<Player>(); }

    // A static box of that size on the object, a ghost or solid.
    static ZELBoxCollider2D* AddBox(GameObject* object, ZEVec2 size, bool ghost) {
        ZELBoxCollider2D* box = object->AddComp<ZELBoxCollider2D>();
        box->mSize = size;
        box->mIsStatic = true;
        box->mIsGhost = ghost;
        box->mRestitution = 0.0f;
        return box;
    }
    static void AddSkeleton(GameObject* object, const char* list) {
        object->AddComp<SkeletonAnimComp>()->FromJson({{"my_spine", list}, {"const_anim", false}});
    }

    // A floor button: a thin static ghost box on the floor at x.
    GameObject* MakeButton(const char* name, float x, float timeOn = 5.0f, bool skeleton = true) {
        GameObject* object = AddObject(Main(), name, ZEVec3(x, 0.15f, 0), ZEVec2(1, 1));
        AddBox(object, ZEVec2(1, 0.3f), true);
        if (skeleton)
            AddSkeleton(object, "button.spine");
        object->AddComp<ZELButton>()->FromJson({{"Time on", timeOn}});
        return object;
    }
    ZELButton* AddButton(const char* name, float x, float timeOn = 5.0f, bool skeleton = true) {
        GameObject* object = MakeButton(name, x, timeOn, skeleton);
        Begin(object);
        return object->GetComp<ZELButton>();
    }
    ZELKey* AddKey(const char* name, float x) {
        GameObject* object = AddObject(Main(), name, ZEVec3(x, 0.5f, 0), ZEVec2(1, 1));
        AddBox(object, ZEVec2(0.5f, 0.5f), true);
        object->AddComp<ZELKey>();
        Begin(object);
        return object->GetComp<ZELKey>();
    }
    // A solid door 1 wide and 2 tall standing on the floor at x.
    GameObject* MakeDoor(const char* name, const json& keys, bool global, float x, bool skeleton = true) {
        GameObject* object = AddObject(Main(), name, ZEVec3(x, 1.0f, 0), ZEVec2(1, 1));
        AddBox(object, ZEVec2(1, 2), false);
        if (skeleton)
            AddSkeleton(object, "door.spine");
        object->AddComp<ZELDoor>()->FromJson({{"Global Door", global}, {"Keys Name", keys}});
        return object;
    }
    ZELDoor* AddDoor(const char* name, const json& keys, bool global, float x, bool skeleton = true) {
        GameObject* object = MakeDoor(name, keys, global, x, skeleton);
        Begin(object);
        return object->GetComp<ZELDoor>();
    }
    PersonalDoor* AddPersonalDoor(const char* name, const char* button, int index, float x) {
        GameObject* object = AddObject(Main(), name, ZEVec3(x, 1.0f, 0), ZEVec2(1, 1));
        AddBox(object, ZEVec2(1, 2), false);
        AddSkeleton(object, "personal_door.spine");
        object->AddComp<PersonalDoor>()->FromJson({{"MyButtonName", button}, {"Player Idx", index}});
        Begin(object);
        return object->GetComp<PersonalDoor>();
    }
    // A candy at (x, y) of the challenge of that index; not begun.
    GameObject* MakeCandy(const char* name, float x, float y, int ownerIndex) {
        GameObject* object = AddObject(Main(), name, ZEVec3(x, y, 0), ZEVec2(1, 1));
        AddBox(object, ZEVec2(0.5f, 0.5f), true);
        AddSkeleton(object, "candy.spine");
        object->AddComp<PickUpComp>()->FromJson({{"My OwnerIdx", ownerIndex}, {"My OwnerName", ""}});
        return object;
    }
    // A level object holding a pick-up challenge of those keys; not begun.
    GameObject* MakeChallengeObject(const char* name, const json& keys) {
        GameObject* object = AddObject(Main(), name, ZEVec3(0, 5, 0), ZEVec2(1, 1));
        object->AddComp<PickUpCh>()->FromJson(keys);
        return object;
    }
    static json ChallengeKeys(int index, bool oneAtATime = true, int count = 0) {
        return {{"Number of PickUps", count}, {"Global Challenge", false}, {"Logic", false},
                {"OneAATLogic", oneAtATime},  {"My_Idx", index},           {"All PU Info", json::array()}};
    }

    // The collision pass's touch: collisionEnter under the object, from the other.
    static void Touch(GameObject* object, GameObject* by) {
        collisionEnter contact;
        contact.otherObject = by;
        Dispatcher()->SendMessage(object, &contact);
    }
    // getPlayer under the player's space, as its first frame sends it.
    static void Announce(GameObject* player) {
        getPlayer announcement;
        announcement.mPlayerObject = player;
        Dispatcher()->SendMessage(player->mSpace, &announcement);
    }
    void Unlock(const char* name, bool isButton, float timeOn, GameObject* player) {
        UnlockerActivated message;
        message.mUnlockerName = name;
        message.mIsButton = isButton;
        message.mTimeOn = timeOn;
        message.mPlayer = player ? PlayerOn(player) : nullptr;
        Dispatcher()->SendMessage(Main(), &message);
    }
    void Finish(GameObject* sender, const char* name, GameObject* player) {
        ChallengeFinish message;
        message.mChallengeName = name;
        message.mSenderObject = sender;
        message.mPlayer = player ? PlayerOn(player) : nullptr;
        Dispatcher()->SendMessage(Main(), &message);
    }

    // Puts the player's feet at (x, y) and stops it.
    static void Teleport(GameObject* player, float x, float y = 0.0f) {
        PlaceAt(player->GetComp<TransformComp>(), ZEVec3(x, y, 0));
        if (rigidbody* body = player->GetComp<rigidbody>()) {
            body->mVelocity = ZEVec2(0, 0);
            body->mPrevPosition = ZEVec2(x, y);
        }
    }
    static float X(GameObject* object) { return object->GetComp<TransformComp>()->mLocal.mPosition.x; }

    static std::string StateOf(const LogicComp* comp) {
        const Logic::State* state = comp->mBrain.empty() ? nullptr : comp->mBrain.front().mCurrentState;
        return state ? state->mName : std::string();
    }
    // The ghost flag of the member group of that name in the door's group (-1 when not a member).
    static int GhostFor(const GameObject* door, const char* member) {
        const ZELGenericCollider2D* box = FirstOfKind<ZELGenericCollider2D>(door);
        const CollisionGroup* group = box ? box->mGroup : nullptr;
        for (size_t i = 0; group && i < group->mMembers.size(); ++i)
            if (group->mMembers[i]->mName == member)
                return group->mGhost[i];
        return -1;
    }
    // The skeleton's colour (r, g, b, a); empty without a skeleton.
    static std::vector<float> ColourOf(const GameObject* object) {
        const SkeletonRenderable* look = FirstOfKind<SkeletonRenderable>(object);
        if (!look)
            return {};
        const ZEVec4& c = look->mModColor;
        return {c.x, c.y, c.z, c.w};
    }

    Heard mHeard;
    // Set by tests of a shipped level, which brings its own space and groups.
    bool mLoadsLevel = false;
};

} // namespace ZEL::LevelObjectKit
