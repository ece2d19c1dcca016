#pragma once
// What the player tests share: the engine's systems started as the game starts them (graphics on
// a hidden window, audio on the dummy device, physics, collisions and every registered class),
// the frame-time fixed at a sixtieth of a second, frames stepped in the frame loop's order without
// drawing, the shipped first level loaded and started as a scene switch does, players built in
// code, and a state that writes down the messages it is given.
#include "Engine/Animation/SkeletonAnimComp.h"
#include "Engine/Audio/AudioSystem.h"
#include "Engine/Audio/Emitter.h"
#include "Engine/Core/FRC.h"
#include "Engine/Core/Input.h"
#include "Engine/Core/Window.h"
#include "Engine/Graphics/FrameKit.h"
#include "Engine/Logic/LogicSystem.h"
#include "Engine/Physics/Collisions.h"
#include "Engine/Physics/Physics.h"
#include "Game/Flow/Checkpoints.h"
#include "Game/Flow/Puntuations.h"
#include "Game/Player/AttachmentStates.h"
#include "Game/Player/Characters.h"
#include "Game/Player/Hitbox.h"
#include "Game/Player/InputController.h"
#include "Game/Player/Player.h"
#include "Game/Player/PlayerStates.h"
#include "Platform/Audio/Channel.h"
#include "Platform/Messages.h"

#include <fstream>
#include <string>
#include <vector>

namespace ZEL::PlayerKit {

// A movement state that keeps the run-time class of every message it is given.
struct State_Probe : public Logic::State {
    ZEL_TYPE(State_Probe, Logic::State)
    void HandleMessage(ZELMessage* message) override { mSeen.push_back(message->GetType()->mName); }
    std::vector<std::string> mSeen;
};

// The movement machine of the level's players, as "Brain" entry 0.
inline json MovementBrain(const char* init = "Idle") {
    json states = json::array();
    for (const char* name : {"Idle", "Move", "Jump", "Fall", "Dash", "Stun", "Block", "Grab"})
        states.push_back({{"_type", std::string("State_") + name}, {"name", name}});
    return {{"InitState", init}, {"States", states}};
}

inline json AttachmentBrain() {
    json states = json::array();
    for (const char* name : {"Attached", "Intermediate", "Detached"})
        states.push_back({{"_type", std::string("State_") + name}, {"name", name}});
    return {{"InitState", "Detached"}, {"States", states}};
}

// A Player's keys as a level gives them.
inline json PlayerJson(int index, int characterType, json brain = json::array({MovementBrain(), AttachmentBrain()})) {
    return {{"Player index", index}, {"Move Force", 0.5},       {"Jump Force", 10.0},
            {"Character Type", characterType}, {"Brain", brain}};
}

// Whether an entry of the player's emitter with that sound is playing.
inline bool Playing(const Player* player, const std::string& name) {
    for (Audio& audio : player->mEmitter->mAudios) {
        bool playing = false;
        bool paused = true;
        if (SoundNameOf(audio) == name && audio.mChannel && audio.mChannel->isPlaying(&playing) == Platform::Audio::Result::OK &&
            audio.mChannel->getPaused(&paused) == Platform::Audio::Result::OK && playing && !paused)
            return true;
    }
    return false;
}

class PlayerTest : public FrameTest {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    void SetUp() override {
        FrameTest::SetUp();
        if (!mStarted)
            return;
        GetSingleton<ZELAudioSystem>()->Initialize();
        Factory* factory = GetSingleton<Factory>();
        factory->Register<rigidbody>();
        GetSingleton<Collisions>()->Initialize();
        GetSingleton<LogicSystem>()->Initialize();
        factory->Register<State_Probe>();
        GetSingleton<Input>()->Initialize();
        FRC* frc = GetSingleton<FRC>();
        frc->mFrameTime = kFrame;
        frc->mFrameRate = 60.0;
    }

    // One frame in the frame loop's order, from input to the late update, without drawing.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            GetSingleton<Input>()->Update();
            for (size_t s = 0; s < mScene->mSpaces.size(); ++s)
                mScene->mSpaces[s]->Update();
            GetSingleton<LogicSystem>()->FrameUpdatePass();
            TransformPass();
            auto& bodies = GetSingleton<Physics>()->mBodies;
            for (size_t b = 0; b < bodies.size(); ++b)
                if (Steppable(bodies[b]))
                    bodies[b]->Update();
            TransformPass();
            GetSingleton<Collisions>()->Update();
            GetSingleton<LogicSystem>()->LateUpdatePass();
        }
    }
    void TransformPass() {
        for (size_t s = 0; s < mScene->mSpaces.size(); ++s)
            mScene->mSpaces[s]->UpdateRootTransforms();
    }

    // A shipped level (the first unless named), loaded and started as a scene switch does.
    void LoadLevel(const std::string& path = "./data/jsons/NIVEL_1.json") {
        ASSERT_TRUE(mScene->LoadFile(path));
        for (Space* space : mScene->mSpaces)
            space->Start();
        TransformPass();
    }
    GameObject* LevelObject(const char* name) const {
        Space* main = mScene->FindSpace("Main");
        for (GameObject* object : main ? main->mChildren : std::vector<GameObject*>())
            if (object->mName == name)
                return object;
        return nullptr;
    }
    Player* LevelPlayer(int index) const {
        GameObject* object = LevelObject(index == 0 ? "player1" : "player2");
        return object ? object->GetComp<Player>() : nullptr;
    }

    // "Main", with a camera, made once.
    Space* Main() {
        if (!mMain) {
            mMain = AddSpace("Main", 10);
            AddCamera(mMain);
        }
        return mMain;
    }

    // "HUD", with a camera, made once: pick-ups are sent under it.
    Space* Hud() {
        if (!mHud) {
            mHud = AddSpace("HUD", 20);
            AddCamera(mHud);
        }
        return mHud;
    }

    // A player object as a level holds one, built in code: at (x, y) with its feet on the point, a
    // body that falls as the level's do, the level's collider, a skeleton, an emitter with the four
    // player sounds, a controller and a Player read from the keys given. Not yet initialised.
    GameObject* MakePlayer(const char* name, const json& player, ZEVec2 at = ZEVec2(0, 0), bool withController = true) {
        GameObject* object = AddObject(Main(), name, ZEVec3(at, 0), ZEVec2(1, 1));
        object->mTag = "Player";
        rigidbody* body = object->AddComp<rigidbody>();
        body->mInvMass = 50.0f;
        body->mDrag = 0.0625f;
        body->mGravity = body->mInitialGravity = ZEVec2(0, -1);
        ZELBoxCollider2D* box = object->AddComp<ZELBoxCollider2D>();
        box->mSize = ZEVec2(1, 1);
        box->mOffset = ZEVec2(0, 0.5f);
        box->mRestitution = 0.0f;
        box->mGroup = PlayersGroup();
        object->AddComp<SkeletonAnimComp>();
        EmiterComp* emitter = object->AddComp<EmiterComp>();
        for (const char* sound : {"Jump", "cuando coges una pocion u objeto", "Character Grabber (Slap)", "Character Dash"}) {
            emitter->mAudios.emplace_back();
            emitter->mAudios.back().SetSound((std::string(".\\data\\Music_Sounds\\SOUND FX\\Juego\\") + sound + ".mp3").c_str());
        }
        object->AddComp<checkpointComp>();
        if (withController)
            object->AddComp<inputController>();
        Player* comp = object->AddComp<Player>();
        comp->FromJson(player);
        return object;
    }
    // Initialise and start, as a scene load does, then the transforms.
    void Begin(GameObject* object) {
        object->Initialize();
        object->Start();
        TransformPass();
    }
    Player* Begun(const char* name, const json& player, ZEVec2 at = ZEVec2(0, 0)) {
        GameObject* object = MakePlayer(name, player, at);
        Begin(object);
        return object->GetComp<Player>();
    }

    // One group for every player built here: it meets itself, so players touch each other.
    static CollisionGroup* PlayersGroup() {
        Collisions* collisions = GetSingleton<Collisions>();
        if (CollisionGroup* found = collisions->FindCollisionGroup("Players"))
            return found;
        CollisionGroup* group = collisions->AddCollisionGroup("Players");
        for (const char* member : {"Players", "Floor", "Platform"}) {
            CollisionGroup* other = collisions->FindCollisionGroup(member);
            group->mMembers.push_back(other ? other : collisions->AddCollisionGroup(member));
            group->mGhost.push_back(0);
        }
        return group;
    }

    // A static floor with its top at y.
    GameObject* AddFloor(float top, float x0 = -20.0f, float x1 = 20.0f) {
        GameObject* floor = AddObject(Main(), "Floor", ZEVec3((x0 + x1) / 2, top - 0.5f, 0), ZEVec2(1, 1));
        floor->mTag = "Floor";
        ZELBoxCollider2D* box = floor->AddComp<ZELBoxCollider2D>();
        box->mSize = ZEVec2(x1 - x0, 1);
        box->mIsStatic = true;
        box->mRestitution = 0.0f;
        Begin(floor);
        return floor;
    }

    static std::string StateOf(const Player* player) {
        const Logic::State* state = player->MovementState();
        return state ? state->mName : std::string();
    }
    template <class S>
    static S* StateNamed(Player* player, const char* name) {
        Logic::StateMachine* machine = player->Machine(Player::kMovement);
        return machine ? dynamic_cast<S*>(machine->FindState(name)) : nullptr;
    }
    // The change asked for, carried out at the next step.
    static void Force(Player* player, const char* name) {
        Logic::StateMachine* machine = player->Machine(Player::kMovement);
        machine->mChangePending = false;
        machine->ChangeState(name);
        machine->Update();
    }
    static TransformComp* TransformOf(const Player* player) { return player->mOwner->GetComp<TransformComp>(); }

    // Writes the selections file of the data tree copy.
    static void WriteSelections(const std::string& content) { std::ofstream("data/jsons/Selections.json") << content; }

    // Key messages as the window procedure gets them.
    static void Key(int vk, bool down) {
        Window::WndProc(down ? Platform::WM_KEYDOWN : Platform::WM_KEYUP, static_cast<uint64_t>(vk), 0);
    }

    Space* mMain = nullptr;
    Space* mHud = nullptr;
};

} // namespace ZEL::PlayerKit
