#pragma once
// Components and fixtures shared by the object-model tests: a component that writes what is done
// to it into one log, so the order and the number of passes can be read back.
#include "Engine/App/Scene.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/Factory.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/JsonRead.h"
#include "Engine/Core/Singleton.h"
#include "Engine/Core/Space.h"
#include "Engine/Core/TransformComp.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace ZEL::TestKit {

// Every probe's events, "<owner name>:<event>", in the order they happened.
inline std::vector<std::string>& ProbeLog() {
    static std::vector<std::string> log;
    return log;
}

class ProbeComp : public IComp {
public:
    ZEL_TYPE(ProbeComp, IComp)
    ~ProbeComp() override { Note("Deleted"); }

    void AddToSystem() override { Note("AddToSystem"); }
    void RemoveFromSystem() override {}
    void Initialize() override { Note("Initialize"); }
    void Start() override { Note("Start"); }
    void Shutdown() override {
        Note("Shutdown");
        if (mOnShutdown) {
            auto action = std::move(mOnShutdown);
            mOnShutdown = nullptr;
            action();
        }
    }
    void FromJson(const json& value) override {
        mOwnerWhileRead = mOwner;
        ReadKey(value, "Value", mValue, "ProbeComp");
    }
    void ToJson(json& value) override { value["Value"] = mValue; }

    int mValue = 0;
    GameObject* mOwnerWhileRead = reinterpret_cast<GameObject*>(1);
    // Run once, at the first shut-down.
    std::function<void()> mOnShutdown;

private:
    void Note(const char* event) { ProbeLog().push_back((mOwner ? mOwner->mName : std::string("?")) + ":" + event); }
};

// A subclass, to show that component lookups match the exact class only.
class ProbeCompChild : public ProbeComp {
public:
    ZEL_TYPE(ProbeCompChild, ProbeComp)
};

// The log entries of one owner, without the owner's name.
inline std::vector<std::string> EventsOf(const std::string& owner) {
    std::vector<std::string> events;
    for (const std::string& entry : ProbeLog())
        if (entry.rfind(owner + ":", 0) == 0)
            events.push_back(entry.substr(owner.size() + 1));
    return events;
}

// A new object of that name holding a transform and a probe, placed nowhere yet.
inline GameObject* MakeObject(const std::string& name) {
    GameObject* object = GetSingleton<Factory>()->Create<GameObject>();
    object->mName = name;
    object->AddComp<TransformComp>();
    object->AddComp<ProbeComp>();
    return object;
}

// Registers the engine's transform and the probes; leaves no system behind.
class ObjectModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ProbeLog().clear();
        Factory* factory = GetSingleton<Factory>();
        factory->Register<TransformComp>();
        factory->Register<ProbeComp>();
        factory->Register<ProbeCompChild>();
    }
    void TearDown() override {
        GetSingleton<Scene>()->RemoveSpaces();
        DeleteSingletons();
    }

    // A space of that name, owned by the scene, read from nothing.
    Space* AddSpace(const std::string& name) {
        Space* space = GetSingleton<Factory>()->Create<Space>();
        space->mName = name;
        space->mSpace = space;
        GetSingleton<Scene>()->mSpaces.push_back(space);
        return space;
    }
};

} // namespace ZEL::TestKit
