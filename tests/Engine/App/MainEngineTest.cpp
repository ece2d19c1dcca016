// The main engine's loop test and one frame of its main loop, each step watched by a small probe
// that writes down when it is reached.
#include "Engine/App/Editor.h"
#include "Engine/App/GameServices.h"
#include "Engine/App/MainEngine.h"
#include "Engine/Audio/AudioSystem.h"
#include "Engine/Core/WindowEvents.h"
#include "Engine/Graphics/FrameKit.h"
#include "Engine/Logic/LogicComp.h"
#include "Engine/Physics/Colliders.h"
#include "Engine/Physics/Collisions.h"
#include "Engine/Physics/Physics.h"
#include "Platform/Messages.h"
#include "Platform/NativeWindow.h"

#include <string>
#include <vector>

namespace ZEL {
namespace {

using namespace Platform;

class MainEngineTest : public testing::Test {
protected:
    // The window's running flag and the key array live in singletons, so without this a test that
    // ended the loop or pressed a key would hand that state to the next one.
    void TearDown() override { DeleteSingletons(); }
};

TEST_F(MainEngineTest, QuitMessageEndsTheLoop) {
    Window* window = GetSingleton<Window>();
    ASSERT_TRUE(window->mRunning);
    // The message goes straight to the window procedure instead of through the queue. The flag is
    // read only after the pump has run, so the test covers both together.
    Window::WndProc(WM_DESTROY, 0, 0);
    MainEngine::PumpMessages();
    EXPECT_FALSE(window->mRunning);
}

TEST_F(MainEngineTest, LoopTestEndsOnAltF4Only) {
    MainEngine engine;
    Input* input = GetSingleton<Input>();
    // In the key array 2 marks a key that went down in this update and 1 a key still held from
    // before. The loop ends only when F4 is at 2 while the Alt slot is set.
    input->mKeys[VK_F4] = 2;
    EXPECT_TRUE(engine.KeepRunning()) << "F4 without Alt";
    input->mKeys[Input::kAltSlot] = 1;
    input->mKeys[VK_F4] = 1;
    EXPECT_TRUE(engine.KeepRunning()) << "F4 held from an earlier update";
    input->mKeys[VK_F4] = 2;
    EXPECT_FALSE(engine.KeepRunning());
}

// What the probes write down, one entry per step: a probe reached again right after itself (the
// collision passes update the transforms three times) adds nothing. A step reached outside the
// frame's timing (before the frame's start was marked, or after its end) is written down as such.
std::vector<std::string> gSteps;
// The test writes this value into both frame marks before the frame, so a mark that still holds it
// has not been measured yet.
constexpr double kUnmarked = -1.0;

// A start mark still unset means the step came too early, an end mark already set means it came
// too late. The whole entry is compared with the last one, so the same step inside and outside the
// timing gives two entries.
void Reached(const char* step) {
    const FRC* frc = GetSingleton<FRC>();
    const std::string entry = frc->mFrameStart == kUnmarked || frc->mFrameEnd != kUnmarked
                                  ? std::string(step) + " (outside the frame's timing)"
                                  : std::string(step);
    if (gSteps.empty() || gSteps.back() != entry)
        gSteps.push_back(entry);
}

class InputProbe : public Input {
public:
    void Update() override {
        Reached("input");
        Input::Update();
    }
};

class MessageProbe : public WindowEvents {
public:
    void OnMoveOrSize() override { Reached("messages"); }
};

class SpaceProbe : public Space {
public:
    void Update() override {
        Reached("spaces");
        Space::Update();
    }
};

class LogicProbe : public LogicComp {
public:
    void FrameUpdate() override { Reached("logic"); }
    void LateUpdate() override { Reached("late logic"); }
};

class MenuProbe : public GameServices {
public:
    void UpdateMenus() override { Reached("menus"); }
};

class TransformProbe : public TransformComp {
public:
    void Update() override {
        Reached("transforms");
        TransformComp::Update();
    }
};

class BodyProbe : public rigidbody {
public:
    // The base update is left out on purpose of the list: only the moment of the call counts, and
    // the probe object is not moved by its body.
    void Update() override { Reached("physics"); }
};

// The collision step has no component method to override here, so it is seen through the enter
// event that two overlapping boxes cause.
struct CollisionProbe {
    void OnEnter(collisionEnter*) { Reached("collisions"); }
};

struct AudioProbe {
    void OnFadeOutEnd(endOfFadingOut*) { Reached("audio"); }
};

class CameraProbe : public Camera {
public:
    // The camera step shows itself by switching cameras on or off. The call is passed on, so the
    // switch still takes effect for the drawing that follows.
    bool SetEnabled(bool enabled) override {
        Reached("cameras");
        return Camera::SetEnabled(enabled);
    }
};

class RenderProbe : public TestSprite {
public:
    void Update() override {
        Reached("rendering");
        // The test's last check reads the inherited render count, so the base update has to run as
        // well.
        TestSprite::Update();
    }
};

class FrameStepsTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        // When the base fixture could not start, nothing below is installed. TearDown tests the
        // same flag, so it undoes only what was done here.
        if (!mStarted)
            return;
        // Each reading moves the clock one tick on, so no two readings in a frame are equal and
        // the times do not depend on the machine.
        Platform::SetFakeClock([this] { return ++mTicks; }, 60);
        // The window's messages go through the engine's window procedure, as the program's do.
        ASSERT_TRUE(RegisterWindowClass("ZEL Window", &Window::WndProc));
        InstallWindowEvents(&mMessages);
        mGame = &GetGameServices();
        InstallGameServices(&mMenus);

        auto& registry = SingletonRegistry();
        TypeRecord* input = GetTypeRecord(TypeName<Input>().c_str(), "IBase");
        // The registry hands out whatever object stands under the type's record. Replacing it
        // makes every later GetSingleton<Input>() answer the probe, which is a new object and so
        // needs its own Initialize.
        delete registry[input];
        registry[input] = new InputProbe();
        GetSingleton<Input>()->Initialize();
        FRC* frc = GetSingleton<FRC>();
        frc->Initialize();
        frc->mLimiter = false;
        GetSingleton<Editor>()->mEditorMode = false;
    }
    void TearDown() override {
        if (mStarted) {
            // The clock's lambda captures the fixture, and the message and menu probes are its
            // members, so all three are taken out before the fixture is destroyed.
            Platform::SetFakeClock(nullptr, 0);
            InstallWindowEvents(nullptr);
            InstallGameServices(mGame);
        }
        gSteps.clear();
        FrameTest::TearDown();
    }

    // Each box has the same place and size, so two of them in one space overlap completely.
    GameObject* AddGhostBox(Space* space, const char* name) {
        GameObject* object = AddObject(space, name, ZEVec3(0, 0, 0), ZEVec2(10, 10));
        auto* box = object->AddComp<ZELBoxCollider2D>();
        box->mIsGhost = true;
        object->Initialize();
        object->Start();
        return object;
    }

    uint64_t mTicks = 1000;
    MessageProbe mMessages;
    MenuProbe mMenus;
    GameServices* mGame = nullptr;
};

TEST_F(FrameStepsTest, OneFrameRunsItsStepsInTheirOrder) {
    auto* space = new SpaceProbe();
    space->mName = "Main";
    space->mSpace = space;
    space->mDrawOrder = 10;
    mScene->mSpaces.push_back(space);

    // The first camera shows the space; the last is the editor camera that the switch turns off.
    GameObject* eye = AddObject(space, "Camera", ZEVec3(0, 0, 20), ZEVec2(1, 1));
    eye->AddComp<CameraProbe>();
    eye->AddComp<Camera>();
    eye->Initialize();

    GameObject* probe = GetSingleton<Factory>()->Create<GameObject>();
    probe->mName = "Probe";
    space->AddChild(probe, true);
    probe->AddComp<TransformProbe>();
    probe->AddComp<LogicProbe>();
    probe->AddComp<BodyProbe>();
    probe->Initialize();
    probe->Start();

    CollisionProbe collisions;
    // Only A's event is listened to; B is there to give A something to touch.
    Dispatcher()->Subscribe(AddGhostBox(space, "A"), &collisions, &CollisionProbe::OnEnter);
    AddGhostBox(space, "B");

    // A music fade-out with no emitters ends in the audio system's very next update.
    AudioProbe audio;
    ZELAudioSystem* sounds = GetSingleton<ZELAudioSystem>();
    Dispatcher()->Subscribe(sounds, &audio, &AudioProbe::OnFadeOutEnd);
    sounds->StartFadeOut();

    GameObject* sprite = AddObject(space, "Sprite", ZEVec3(0, 0, 1), ZEVec2(40, 40));
    // The sprite object is not initialised as a whole, so its transform is brought up to date by
    // hand before the renderable is added.
    sprite->GetComp<TransformComp>()->Initialize();
    sprite->GetComp<TransformComp>()->Update();
    auto* renderable = new RenderProbe();
    renderable->mOwner = sprite;
    sprite->mComponents.push_back(renderable);
    renderable->Initialize();

    // Emptying the queue first leaves the posted move as the one message the frame itself has to
    // deliver.
    MainEngine::PumpMessages();
    PostMessage(WM_MOVING, 0, 0);
    FRC* frc = GetSingleton<FRC>();
    frc->mFrameStart = kUnmarked;
    frc->mFrameEnd = kUnmarked;
    // Building the objects may already have reached some probes; the list must hold this frame's
    // steps alone.
    gSteps.clear();
    const int frames = frc->mFrameCount;

    GetSingleton<MainEngine>()->Frame();

    // Transforms appear four times because other steps lie between those updates, while updates
    // that directly follow each other fold into one entry. A step outside the timing would carry
    // its suffix and so fail the comparison too.
    const std::vector<std::string> expected = {
        "messages", "input", "spaces", "transforms", "logic", "menus", "transforms", "physics", "transforms",
        "collisions", "transforms", "audio", "late logic", "cameras", "rendering"};
    EXPECT_EQ(gSteps, expected);
    EXPECT_NE(frc->mFrameEnd, kUnmarked) << "the frame's end is measured after its last step";
    EXPECT_EQ(frc->mFrameCount, frames + 1);
    EXPECT_EQ(renderable->mRenders, 1) << "drawn through the first camera only";
}

} // namespace
} // namespace ZEL
