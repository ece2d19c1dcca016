#pragma once
// What the frame tests share: the graphics system started on a hidden window over a copy of the
// data tree, spaces with cameras made as the scene reader makes them, a sprite that draws one
// colour as the sprite code will, and the window's pixels read back after a frame.
#include "Engine/App/Scene.h"
#include "Engine/Audio/AudioSystem.h"
#include "Engine/Core/FRC.h"
#include "Engine/Core/Factory.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Input.h"
#include "Engine/Core/MessageDispatcher.h"
#include "Engine/Core/Space.h"
#include "Engine/Core/TransformComp.h"
#include "Engine/Core/Window.h"
#include "Engine/Graphics/Components/Camera.h"
#include "Engine/Graphics/Components/Renderable.h"
#include "Engine/Graphics/FadeMessages.h"
#include "Engine/Graphics/Graphics.h"
#include "Engine/Graphics/Model.h"
#include "Engine/Graphics/Shader.h"
#include "Engine/Resources/ResourceManager.h"
#include "Platform/Clock.h"
#include "GLTree.h"
#include "Support/TestSupport.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ZEL {

inline const ZEVec4 kRed(1, 0, 0, 1);
inline const ZEVec4 kGreen(0, 1, 0, 1);
inline const ZEVec4 kBlue(0, 0, 1, 1);
inline const ZEVec4 kWhite(1, 1, 1, 1);

// The unit quad through the object's transform in one colour, with the uniforms the sprite code
// sets; with a blur edge its outline pass goes first, half as large again, in the outline colour.
class TestSprite : public Renderable {
public:
    void Update() override { ++mUpdates; }
    void Render() override {
        ++mRenders;
        mCamerasSeen.push_back(GetSingleton<Graphics>()->mCurrentCamera);
        ShaderProgram* program = mShaderProgram ? mShaderProgram->mData : nullptr;
        TResource<Model>* quad = GetResource<Model>("Quad.model");
        if (!program || !quad || !quad->mData)
            return;
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, sWhite);
        glUniform1i(program->GetUniformLocation("ts_diffuse"), 0);
        program->SetTexTransform(ZEMtx33::Identity());
        program->SetUniform("modulationColor", mModColor);
        const ZEMtx44 model = mTransform ? mTransform->mWorld.GetMatrix44() : ZEMtx44::Identity();
        if (mBlurEdge) {
            ZEMtx44 outline = model;
            outline.ScaleThis(1.5f, 1.5f, 1.0f);
            program->SetUniform("mtxModel", outline);
            glUniform1i(program->GetUniformLocation("blur"), 1);
            program->SetUniform("mOutline", mOutlineColor);
            quad->mData->Draw();
            glUniform1i(program->GetUniformLocation("blur"), 0);
        }
        program->SetUniform("mtxModel", model);
        quad->mData->Draw();
        glBindTexture(GL_TEXTURE_2D, 0);
    }

    static inline GLuint sWhite = 0;
    int mUpdates = 0;
    int mRenders = 0;
    std::vector<Camera*> mCamerasSeen;
};

// Records the fade reports the graphics system sends, by frame.
struct FadeListener {
    void OnOut(endOfFadingOut* message) { mOut.push_back({mFrame, message->mWhich}); }
    void OnIn(endOfFadingIn*) { mIn.push_back(mFrame); }
    int mFrame = 0;
    std::vector<std::pair<int, int>> mOut;
    std::vector<int> mIn;
};

class FrameTest : public testing::Test {
protected:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 240;

    void SetUp() override {
        if (!mWindow.Available())
            GTEST_SKIP() << "no OpenGL 3.3 context here";
        Window* window = GetSingleton<Window>();
        window->mClientWidth = kWidth;
        window->mClientHeight = kHeight;
        ResourceManager* manager = GetSingleton<ResourceManager>();
        manager->Initialize();
        mGraphics = GetSingleton<Graphics>();
        ASSERT_TRUE(mGraphics->Initialize());
        GetSingleton<Factory>()->Register<TransformComp>();
        TestKit::Printed([manager] { manager->LoadFolder("./data/"); });
        mScene = GetSingleton<Scene>();
        TestSprite::sWhite = MakeTexture(1, 1, {255, 255, 255, 255});
        mStarted = true;
    }

    void TearDown() override {
        if (!mStarted)
            return;
        mScene->RemoveSpaces();
        for (TestSprite* sprite : mLooseSprites) {
            mGraphics->RemoveRenderable(sprite->mOwner ? sprite->mOwner->mSpace : mLooseSpace, sprite);
            delete sprite;
        }
        glDeleteTextures(1, &TestSprite::sWhite);
        GetSingleton<ResourceManager>()->Shutdown();
        DeleteSingletons();
    }

    // The scene's fade subscriptions as the main engine makes them at start-up, and a fake clock on
    // which every reading of the counter is a sixtieth of a second later: each frame lasts that long.
    void StartFramesAsTheEngineDoes(uint64_t& ticks) {
        ZELMessageDispatcher* dispatcher = Dispatcher();
        dispatcher->Subscribe<Scene, endOfFadingOut>(mGraphics, mScene, &Scene::OnEndOfFadingOut);
        dispatcher->Subscribe<Scene, endOfFadingIn>(mGraphics, mScene, &Scene::OnEndOfFadingIn);
        dispatcher->Subscribe<Scene, endOfFadingOut>(GetSingleton<ZELAudioSystem>(), mScene, &Scene::OnEndOfFadingOut);
        Platform::SetFakeClock([&ticks] { return ++ticks; }, 60);
        FRC* frc = GetSingleton<FRC>();
        frc->Initialize();
        frc->mLimiter = false;
        GetSingleton<Input>()->Initialize();
    }

    Space* AddSpace(const char* name, int drawOrder) {
        Space* space = GetSingleton<Factory>()->Create<Space>();
        space->mName = name;
        space->mSpace = space;
        space->mDrawOrder = drawOrder;
        mScene->mSpaces.push_back(space);
        return space;
    }

    GameObject* AddObject(Space* space, const char* name, const ZEVec3& position, const ZEVec2& scale) {
        GameObject* object = GetSingleton<Factory>()->Create<GameObject>();
        object->mName = name;
        space->AddChild(object, true);
        TransformComp* transform = object->AddComp<TransformComp>();
        transform->mLocal.mPosition = position;
        transform->mLocal.mScale = scale;
        return object;
    }

    // A camera on its own object at the origin, seeing the window one pixel a unit; registered.
    Camera* AddCamera(Space* space, const ZEVec4& viewport = ZEVec4(0, 0, 1, 1), bool clear = true,
                      const ZEVec4& clearColor = ZEVec4(0, 0, 0, 1)) {
        GameObject* object = AddObject(space, "Camera", ZEVec3(0, 0, 20), ZEVec2(1, 1));
        Camera* camera = object->AddComp<Camera>();
        object->Initialize();
        object->GetComp<TransformComp>()->Update();
        camera->mViewport = viewport;
        camera->mClear = clear;
        camera->mClearColor = clearColor;
        return camera;
    }

    // A sprite of the given size centred on (x, y) at depth z; registered in its table.
    TestSprite* AddSprite(Space* space, float x, float y, float z, float w, float h, const ZEVec4& color,
                          bool alpha = false) {
        GameObject* object = AddObject(space, "Sprite", ZEVec3(x, y, z), ZEVec2(w, h));
        object->GetComp<TransformComp>()->Initialize();
        object->GetComp<TransformComp>()->Update();
        auto* sprite = new TestSprite();
        sprite->mOwner = object;
        sprite->mModColor = color;
        sprite->mAlphaRender = alpha;
        object->mComponents.push_back(sprite);
        sprite->Initialize();
        return sprite;
    }

    // One frame as the main loop draws it: the camera switch is left out so tests choose.
    void Frame() {
        mGraphics->Render();
        mGraphics->ClearDebugLines();
    }

    Rgba WindowPixel(int x, int y) const {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glReadBuffer(GL_BACK);
        unsigned rgba = mWindow.ReadPixel(x, y);
        return {static_cast<int>(rgba >> 24), static_cast<int>((rgba >> 16) & 0xFF),
                static_cast<int>((rgba >> 8) & 0xFF), static_cast<int>(rgba & 0xFF)};
    }
    // The colour alone: the window's alpha is whatever the last blend left there.
    Rgba WindowColor(int x, int y) const {
        Rgba c = WindowPixel(x, y);
        c[3] = 255;
        return c;
    }

    TestKit::GLWindow mWindow{kWidth, kHeight};
    TestKit::DataTreeCopy mTree;
    TestKit::BoxRecorder mBoxes{1};
    Graphics* mGraphics = nullptr;
    Scene* mScene = nullptr;
    bool mStarted = false;
    std::vector<TestSprite*> mLooseSprites;
    Space* mLooseSpace = nullptr;
};

inline Rgba Colour(const ZEVec4& c) {
    return {static_cast<int>(c.x * 255 + 0.5f), static_cast<int>(c.y * 255 + 0.5f), static_cast<int>(c.z * 255 + 0.5f),
            255};
}

} // namespace ZEL
