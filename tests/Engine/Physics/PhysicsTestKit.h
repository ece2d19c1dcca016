#pragma once
// A small scene for the physics tests: objects built the way scene files build them (components
// first, then Initialize and Start), in spaces of the scene, and an ear on each object that
// writes down the collision messages it receives, in order.
#include "Engine/App/Scene.h"
#include "Engine/Core/Factory.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/MessageDispatcher.h"
#include "Engine/Core/Singleton.h"
#include "Engine/Core/Space.h"
#include "Engine/Core/TransformComp.h"
#include "Engine/Physics/Collisions.h"
#include "Engine/Physics/Physics.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ZEL::PhysicsKit {

inline Collisions* System() {
    return GetSingleton<Collisions>();
}

struct Heard {
    std::string kind; // "enter" or "exit"
    GameObject* receiver = nullptr;
    Contact contact;                           // enter
    ZELGenericCollider2D* collider = nullptr;  // exit
    ZELGenericCollider2D* otherCollider = nullptr;
    GameObject* otherObject = nullptr;
};

class Ears {
public:
    // Subscribes both messages under the object; the hook runs after the message is written down.
    void Listen(GameObject* object) {
        mEars.push_back(std::make_unique<Ear>(Ear{this, object}));
        Ear* ear = mEars.back().get();
        Dispatcher()->Subscribe(object, ear, &Ear::OnEnter);
        Dispatcher()->Subscribe(object, ear, &Ear::OnExit);
    }
    size_t Count(const char* kind, const GameObject* receiver) const {
        size_t n = 0;
        for (const Heard& h : mHeard)
            n += h.kind == kind && h.receiver == receiver;
        return n;
    }

    std::vector<Heard> mHeard;
    std::function<void(const Heard&)> mHook;

private:
    struct Ear {
        Ears* ears;
        GameObject* object;
        void OnEnter(collisionEnter* m) {
            Heard h{"enter", object, m->contact, nullptr, nullptr, m->otherObject};
            ears->Take(h);
        }
        void OnExit(collisionExit* m) {
            Heard h{"exit", object, Contact(), m->collider, m->otherCollider, m->otherObject};
            ears->Take(h);
        }
    };
    void Take(const Heard& h) {
        mHeard.push_back(h);
        if (mHook)
            mHook(h);
    }
    std::vector<std::unique_ptr<Ear>> mEars;
};

// Every test starts from empty singletons and leaves none behind.
class PhysicsTest : public testing::Test {
protected:
    void SetUp() override {
        mMain = AddSpace("Main");
        GetSingleton<Collisions>()->Initialize();
    }
    void TearDown() override {
        GetSingleton<Scene>()->RemoveSpaces();
        DeleteSingletons();
    }

    Space* AddSpace(const char* name) {
        auto* space = new Space();
        space->mName = name;
        space->mSpace = space;
        GetSingleton<Scene>()->mSpaces.push_back(space);
        return space;
    }

    // An object with a transform at the position, not yet initialised.
    GameObject* AddObject(ZEVec2 position, float rotation = 0.0f, Space* space = nullptr) {
        GameObject* object = GetSingleton<Factory>()->Create<GameObject>();
        (space ? space : mMain)->AddChild(object, true);
        auto* transform = object->AddComp<TransformComp>();
        transform->mLocal.mPosition = ZEVec3(position, 0.0f);
        transform->mLocal.mRotation = rotation;
        transform->mWorld = transform->mLocal;
        return object;
    }
    rigidbody* AddBody(GameObject* object, float invMass, bool dynamic = true) {
        auto* body = object->AddComp<rigidbody>();
        body->mInvMass = invMass;
        body->mDynamic = dynamic;
        return body;
    }
    ZELBoxCollider2D* AddBox(GameObject* object, ZEVec2 size, bool isStatic = false) {
        auto* box = object->AddComp<ZELBoxCollider2D>();
        box->mSize = size;
        box->mIsStatic = isStatic;
        return box;
    }
    ZELCircleCollider2D* AddCircle(GameObject* object, float radius, bool isStatic = false) {
        auto* circle = object->AddComp<ZELCircleCollider2D>();
        circle->mRadius = radius;
        circle->mIsStatic = isStatic;
        return circle;
    }
    // Initialize and Start, then the world transforms, as a scene load does.
    void Begin(GameObject* object) {
        object->Initialize();
        object->Start();
        UpdateTransforms();
    }
    void UpdateTransforms() {
        for (Space* space : GetSingleton<Scene>()->mSpaces)
            for (TransformComp* root : space->mRootTransforms)
                root->Update();
    }
    // A body with one box, begun: the usual dynamic or static object of these tests.
    GameObject* BoxBody(ZEVec2 position, ZEVec2 size, bool isStatic, float invMass = 1.0f) {
        GameObject* object = AddObject(position);
        AddBody(object, invMass, !isStatic);
        AddBox(object, size, isStatic);
        Begin(object);
        return object;
    }
    static ZEVec2 PositionOf(GameObject* object) {
        const ZEVec3& p = object->GetComp<TransformComp>()->mWorld.mPosition;
        return ZEVec2(p.x, p.y);
    }

    Space* mMain = nullptr;
};

} // namespace ZEL::PhysicsKit
