#pragma once
// What the hazard tests share: the player tests' engine (systems, fixed frame time, frames in the
// frame loop's order, players built in code), a frame time that can be set to a value that sums
// exactly, level objects built in code, contacts delivered as the collision pass delivers them,
// and recorders of the hazard messages.
#include "Engine/Animation/SkeletonRenderable.h"
#include "Engine/Math/MathUtils.h"
#include "Game/Level/BouncingPlat.h"
#include "Game/Level/OutOfBounds.h"
#include "Game/Level/Spikes.h"
#include "Game/Level/Turret.h"
#include "Game/Player/PlayerKit.h"

#include <string>
#include <vector>

namespace ZEL::HazardTestKit {

using PlayerKit::PlayerJson;
using PlayerKit::MovementBrain;

// Writes down every message of class M sent under the objects it listens to.
template <class M>
struct Recorder {
    void Listen(const void* sender) {
        Dispatcher()->Subscribe(sender, this, &Recorder::On);
        mSenders.push_back(sender);
    }
    ~Recorder() {
        for (const void* sender : mSenders)
            Dispatcher()->Unsubscribe(sender, &Recorder::On);
    }
    void On(M* message) { mSeen.push_back(*message); }
    std::vector<M> mSeen;
    std::vector<const void*> mSenders;
};

// A "Brain" of one machine of (type, name) states starting in the first.
inline json OneMachine(std::initializer_list<std::pair<const char*, const char*>> states) {
    json list = json::array();
    for (const auto& [type, name] : states)
        list.push_back({{"_type", type}, {"name", name}});
    return json::array({{{"InitState", states.begin()->second}, {"States", list}}});
}

class HazardTest : public PlayerKit::PlayerTest {
protected:
    // Every reading of the frame time; 0.25 s sums exactly, so strict and loose limits show.
    static void SetFrameTime(double seconds) {
        FRC* frc = GetSingleton<FRC>();
        frc->mFrameTime = seconds;
        frc->mFrameRate = 1.0 / seconds;
    }

    // An object of Main at (x, y) with a box collider of that size; not yet initialised.
    GameObject* AddBoxObject(const char* name, ZEVec2 at, ZEVec2 size, bool isStatic = true) {
        GameObject* object = AddObject(Main(), name, ZEVec3(at, 0), ZEVec2(1, 1));
        ZELBoxCollider2D* box = object->AddComp<ZELBoxCollider2D>();
        box->mSize = size;
        box->mIsStatic = isStatic;
        return object;
    }

    // A skeleton of the data tree's list, loaded as a scene file gives it.
    static SkeletonAnimComp* AddSkeleton(GameObject* object, const char* list) {
        auto* skeleton = object->AddComp<SkeletonAnimComp>();
        skeleton->FromJson({{"my_spine", list}, {"const_anim", false}, {"time_scale", 1.0f}});
        return skeleton;
    }

    // A contact as the collision pass sends it to one side: other object, normal, penetration.
    static void Touch(GameObject* receiver, GameObject* other, ZEVec2 normal = ZEVec2(0, -1), float penetration = 0.1f,
                      ZELGenericCollider2D* a = nullptr, ZELGenericCollider2D* b = nullptr) {
        collisionEnter contact;
        contact.otherObject = other;
        contact.contact.normal = normal;
        contact.contact.penetration = penetration;
        contact.contact.colliderA = a;
        contact.contact.colliderB = b;
        Dispatcher()->SendMessage(receiver, &contact);
    }

    // The objects of Main with that name, not destroyed.
    std::vector<GameObject*> Named(const char* name) {
        std::vector<GameObject*> found;
        for (GameObject* object : Main()->mChildren)
            if (object->mName == name && !object->mDestroyed)
                found.push_back(object);
        return found;
    }

    static std::string CurrentState(LogicComp* comp) {
        if (comp->mBrain.empty() || !comp->mBrain.front().mCurrentState)
            return "";
        return comp->mBrain.front().mCurrentState->mName;
    }
};

} // namespace ZEL::HazardTestKit
