// Handlers of the collision messages that destroy objects or remove colliders while the pass
// still walks its contacts and pairs. Run under the address sanitizer, a pass that reads a freed
// collider fails here.
#include "PhysicsTestKit.h"

namespace ZEL {
namespace {

using PhysicsKit::Ears;
using PhysicsKit::Heard;
using PhysicsKit::PhysicsTest;
using PhysicsKit::System;

// What the handler does, seen from the object that receives the message.
enum class Act { DestroyOther, DestroyOwn, RemoveOtherCollider };

// One handler action: which message sets it off, on which of the two objects, and what it takes
// away.
struct HandlerCase {
    const char* name;
    const char* kind; // the message whose handler acts
    int receiver;     // 0: A (the dynamic box), 1: B (the static box it touches first)
    Act act;
};

const HandlerCase kHandlerCases[] = {
    {"A's enter destroys B's object", "enter", 0, Act::DestroyOther},
    {"A's enter destroys A's own object", "enter", 0, Act::DestroyOwn},
    {"A's enter removes B's collider", "enter", 0, Act::RemoveOtherCollider},
    {"B's enter destroys A's object", "enter", 1, Act::DestroyOther},
    {"B's enter removes A's collider", "enter", 1, Act::RemoveOtherCollider},
    {"A's exit destroys B's object", "exit", 0, Act::DestroyOther},
    {"A's exit removes B's collider", "exit", 0, Act::RemoveOtherCollider},
    {"B's exit destroys its own object", "exit", 1, Act::DestroyOwn},
};

// Finds the collider on the far side of a message. An exit message carries it directly, while an
// enter message has only the contact, where either side may belong to the receiver, so the owner
// decides.
ZELGenericCollider2D* OtherCollider(const Heard& h) {
    if (h.kind == "exit")
        return h.otherCollider;
    return h.contact.colliderA->mOwner == h.receiver ? h.contact.colliderB : h.contact.colliderA;
}

// Looks in the contact and in the exit fields alike, so one check serves both kinds of message. It
// compares addresses only and never reads through the collider, which may be freed by then.
bool Names(const Heard& h, const ZELGenericCollider2D* collider) {
    return h.contact.colliderA == collider || h.contact.colliderB == collider || h.collider == collider ||
           h.otherCollider == collider;
}

TEST_F(PhysicsTest, Handlers_ThatDestroyLeaveNoColliderBehindInThePass) {
    for (const HandlerCase& c : kHandlerCases) {
        // A touches B and C; D touches B and A: later contacts name the collider that goes.
        GameObject* a = BoxBody({1.5f, 0}, {2, 2}, false);
        // With boxes of size 2, A overlaps B and C by 0.5 along x, and D at height 1.9 overlaps A
        // and B by 0.1 along y. C is 3 away from B and D along x and touches neither.
        GameObject* b = BoxBody({0, 0}, {2, 2}, true);
        GameObject* cBox = BoxBody({3, 0}, {2, 2}, true);
        GameObject* d = BoxBody({0, 1.9f}, {2, 2}, false);
        for (GameObject* o : {a, b, cBox, d})
            o->GetComp<ZELBoxCollider2D>()->mIsGhost = true;
        GameObject* trigger = c.receiver == 0 ? a : b;

        Ears ears;
        for (GameObject* o : {a, b, cBox, d})
            ears.Listen(o);
        // Serves as the result and as the mark that the handler has acted, so it acts once per
        // case.
        ZELGenericCollider2D* gone = nullptr;
        size_t heardBefore = 0;
        ears.mHook = [&](const Heard& h) {
            if (gone || h.kind != c.kind || h.receiver != trigger)
                return;
            // Ears writes a message down before it calls the hook, so this count includes the
            // message being handled. That one may still name the collider; the check below starts
            // with the next.
            heardBefore = ears.mHeard.size();
            if (c.act == Act::DestroyOwn) {
                // The address is taken before the object is destroyed, since it cannot be looked
                // up afterwards.
                gone = h.receiver->GetComp<ZELBoxCollider2D>();
                mMain->DestroyObject(h.receiver);
            } else if (c.act == Act::DestroyOther) {
                gone = OtherCollider(h);
                mMain->DestroyObject(h.otherObject);
            } else {
                gone = OtherCollider(h);
                gone->mOwner->RemoveComp(gone);
            }
        };

        System()->Update();
        if (std::string(c.kind) == "exit") {
            // An exit needs a pair from an earlier pass, so the first Update makes the pairs and
            // this jump, far from the other boxes, ends those of A in the second.
            a->GetComp<TransformComp>()->mLocal.mPosition = ZEVec3(50, 50, 0);
            UpdateTransforms();
            System()->Update();
        }
        // Without this a handler that never ran would let the checks below pass for nothing.
        ASSERT_NE(gone, nullptr) << c.name;
        for (int frame = 0; frame < 2; ++frame) {
            mMain->Update();
            System()->Update();
        }

        Collisions* system = System();
        for (const auto* list : {&system->mColliders, &system->mStatic, &system->mDynamic})
            EXPECT_EQ(std::find(list->begin(), list->end(), gone), list->end()) << c.name;
        for (const auto& pair : system->mPrevPairs)
            EXPECT_TRUE(pair.first != gone && pair.second != gone) << c.name;
        for (size_t i = heardBefore; i < ears.mHeard.size(); ++i)
            EXPECT_FALSE(Names(ears.mHeard[i], gone)) << c.name << ": message " << i << " names the collider that left";

        // The hook refers to locals of this round, so it is cleared before the spaces are torn
        // down.
        ears.mHook = nullptr;
        // The next case needs a space of its own, or its boxes would meet the ones left from this
        // case.
        GetSingleton<Scene>()->RemoveSpaces();
        mMain = AddSpace("Main");
    }
}

// Here the object goes between two passes instead of inside a handler: the floor hears the enter
// but no exit, and the stored pair is dropped all the same.
TEST_F(PhysicsTest, Handlers_ObjectDestroyedBetweenFramesEndsItsPairsSilently) {
    GameObject* mover = BoxBody({0, 1.9f}, {2, 2}, false);
    mover->GetComp<ZELBoxCollider2D>()->mIsGhost = true;
    GameObject* floor = BoxBody({0, 0}, {2, 2}, true);
    Ears ears;
    ears.Listen(floor);
    System()->Update();
    ASSERT_EQ(ears.Count("enter", floor), 1u);

    mMain->DestroyObject(mover);
    mMain->Update();
    System()->Update();
    EXPECT_EQ(ears.Count("exit", floor), 0u);
    EXPECT_TRUE(System()->mPrevPairs.empty());
}

} // namespace
} // namespace ZEL
