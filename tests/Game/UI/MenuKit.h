#pragma once
// What the menu tests share: a scene of named spaces built in code the way the scene reader
// builds one (objects in order, every space initialised in order, then every space started), the
// button manager set up as start-up sets it up, and frames of the logic pass followed by the
// manager's update, with the keys, pads and pointer the test sets.
#include "Engine/Core/FRC.h"
#include "Engine/Core/Factory.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Input.h"
#include "Engine/Core/MessageDispatcher.h"
#include "Engine/App/Scene.h"
#include "Engine/Core/Singleton.h"
#include "Engine/Core/Space.h"
#include "Engine/Core/TransformComp.h"
#include "Engine/Core/Window.h"
#include "Engine/Graphics/Components/Camera.h"
#include "Engine/Graphics/Components/Renderable.h"
#include "Engine/Graphics/Components/TextRenderable.h"
#include "Engine/Graphics/Graphics.h"
#include "Engine/Logic/LogicSystem.h"
#include "Engine/Resources/ResourceManager.h"
#include "Game/UI/ButtonManager.h"
#include "Game/UI/GenericButtonComp.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ZEL::TestKit {

class MenuTest : public testing::Test {
protected:
    // Powers of two, so pointer positions map to world points without rounding.
    static constexpr int kWidth = 1024;
    static constexpr int kHeight = 512;

    void SetUp() override {
        Window* window = GetSingleton<Window>();
        window->mClientWidth = kWidth;
        window->mClientHeight = kHeight;
        Factory* factory = GetSingleton<Factory>();
        factory->Register<TransformComp>();
        factory->Register<Renderable>();
        factory->Register<TextRenderable>();
        factory->Register<Camera>();
        GetSingleton<LogicSystem>()->Initialize();
        mScene = GetSingleton<Scene>();
        mInput = GetSingleton<Input>();
        mManager = GetSingleton<ButtonManager>();
        mManager->Initialize();
        GetSingleton<FRC>()->mFrameTime = 1.0 / 60.0;
        // Far from every button unless a test moves it.
        mInput->mMousePos = ZEVec2(100000.0f, 100000.0f);
    }

    void TearDown() override {
        mScene->RemoveSpaces();
        if (mWindow)
            GetSingleton<ResourceManager>()->Shutdown();
        DeleteSingletons();
        mWindow.reset();
    }

    // For tests that need the shipped skeletons: a GL context for their atlas pages, and the
    // skeleton folders registered as start-up registers them. False when there is no context.
    bool LoadSkeletons() {
        mWindow = std::make_unique<GLWindow>();
        if (!mWindow->Available())
            return false;
        ResourceManager* manager = GetSingleton<ResourceManager>();
        Printed([manager] {
            manager->Initialize();
            manager->LoadFolder("./data/Animations/");
            manager->LoadFolder("./data/Spine/");
        });
        return true;
    }

    Space* AddSpace(const std::string& name, bool enabled = true) {
        Space* space = GetSingleton<Factory>()->Create<Space>();
        space->mName = name;
        space->mSpace = space;
        space->mEnabled = enabled;
        mScene->mSpaces.push_back(space);
        mPendingEnabled.push_back({space, enabled});
        return space;
    }

    GameObject* AddObject(Space* space, const std::string& name, const ZEVec3& position = ZEVec3(),
                          const ZEVec2& scale = ZEVec2(1.0f, 1.0f), GameObject* parent = nullptr) {
        GameObject* object = GetSingleton<Factory>()->Create<GameObject>();
        object->mName = name;
        object->mSpace = space;
        TransformComp* transform = object->AddComp<TransformComp>();
        transform->mLocal.mPosition = position;
        transform->mLocal.mScale = scale;
        if (parent)
            parent->AddChild(object, true);
        else
            space->AddChild(object, true);
        return object;
    }

    // A button object of class T with a sprite of the atlas region "Fase1", read from the keys.
    template <class T>
    T* AddButton(Space* space, const std::string& name, const json& keys, const ZEVec3& position = ZEVec3(),
                 const ZEVec2& scale = ZEVec2(100.0f, 50.0f)) {
        GameObject* object = AddObject(space, name, position, scale);
        Renderable* sprite = object->AddComp<Renderable>();
        sprite->mRegion = "Fase1";
        T* button = object->AddComp<T>();
        json full = {{"type", 0}, {"up", -1}, {"down", -1}, {"left", -1}, {"right", -1}};
        for (auto it = keys.begin(); it != keys.end(); ++it)
            full[it.key()] = it.value();
        button->FromJson(full);
        return button;
    }

    // A text child of the object, as a text button's label.
    TextRenderable* AddLabel(GameObject* parent) {
        GameObject* label = AddObject(parent->mSpace, parent->mName + " label", ZEVec3(), ZEVec2(1.0f, 1.0f), parent);
        return label->AddComp<TextRenderable>();
    }

    // The camera every menu space has: the whole window at one world unit a pixel.
    void AddCamera(Space* space) {
        GameObject* object = AddObject(space, "Camera", ZEVec3(0.0f, 0.0f, 20.0f));
        Camera* camera = object->AddComp<Camera>();
        camera->FromJson({{"Clear?", true},
                          {"Viewport", {{"x", 0.0}, {"y", 0.0}, {"z", 1.0}, {"w", 1.0}}},
                          {"Viewrect", {{"x", kWidth}, {"y", kHeight}}}});
    }

    // As the scene reader and the switch do: every space initialised in order, then started.
    void StartScene() {
        for (auto& [space, enabled] : mPendingEnabled) {
            space->Initialize();
            space->SetEnabled(enabled);
        }
        mPendingEnabled.clear();
        for (Space* space : std::vector<Space*>(mScene->mSpaces))
            space->Start();
        for (Space* space : mScene->mSpaces)
            space->UpdateRootTransforms();
    }

    // One frame as the main loop runs the menus: the logic pass, then the manager.
    void Frame() {
        GetSingleton<LogicSystem>()->FrameUpdatePass();
        mManager->Update();
        AgeInput();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            Frame();
    }
    // Frames until the repeat timer lets the next move through.
    void WaitForRepeat() {
        for (int i = 0; i < 100 && mManager->mRepeatTimer < 0.2f; ++i)
            Frame();
    }

    // Keys and buttons as the input update leaves them: pressed this frame (2), then held (1).
    void PressKey(int key) { mInput->mKeys[key] = 2; }
    void ReleaseKey(int key) { mInput->mKeys[key] = 0; }
    void TapKey(int key) {
        PressKey(key);
        Frame();
        ReleaseKey(key);
    }
    void PressPad(int pad, unsigned button) {
        mInput->mPads[pad].mConnected = true;
        mInput->mPrevPads[pad].mConnected = true;
        mInput->mPads[pad].mButtons |= static_cast<uint16_t>(button);
        mInput->mPrevPads[pad].mButtons &= static_cast<uint16_t>(~button);
    }
    void ReleasePad(int pad, unsigned button) { mInput->mPads[pad].mButtons &= static_cast<uint16_t>(~button); }
    void SetStick(int pad, float x, float y) {
        mInput->mPads[pad].mConnected = true;
        mInput->mPads[pad].mLeftStick = ZEVec2(x, y);
    }
    // The pointer over a world point (the menu camera maps one pixel to one unit).
    void PointAt(float x, float y) { mInput->mMousePos = ZEVec2(x, y); }
    void SetMouseButton(uint8_t state) { mInput->mMouse[0] = state; }

    Scene* mScene = nullptr;
    Input* mInput = nullptr;
    ButtonManager* mManager = nullptr;
    DataTreeCopy mTree;
    BoxRecorder mBoxes{3};
    std::unique_ptr<GLWindow> mWindow;

private:
    // What the input update does between frames: a key or button down last frame is held now.
    void AgeInput() {
        for (uint8_t& key : mInput->mKeys)
            if (key == 2)
                key = 1;
        for (uint8_t& button : mInput->mMouse)
            if (button == 2)
                button = 1;
        for (int pad = 0; pad < Input::kPadCount; ++pad)
            mInput->mPrevPads[pad].mButtons = mInput->mPads[pad].mButtons;
    }

    std::vector<std::pair<Space*, bool>> mPendingEnabled;
};

} // namespace ZEL::TestKit
