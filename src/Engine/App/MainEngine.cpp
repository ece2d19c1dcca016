/*
 * Runs the whole life of the program: lock, start-up, splash screens, main loop, settings save and
 * teardown. RunProgram calls Initialize and enters GameLoop only if every step succeeded, then
 * deletes the singletons in either case. GameLoop hands control to the splash runner first and
 * then repeats Frame while KeepRunning holds. The systems are singletons fetched where they are
 * needed, so the order of the calls here is what makes one ready before another uses it.
 */
#include "Engine/App/MainEngine.h"

#include "Engine/App/AppWindowEvents.h"
#include "Engine/App/Disclaimer.h"
#include "Engine/App/Editor.h"
#include "Engine/App/GameServices.h"
#include "Engine/App/Scene.h"
#include "Engine/Audio/AudioSystem.h"
#include "Engine/Core/Diagnostics.h"
#include "Engine/Core/FRC.h"
#include "Engine/Core/Factory.h"
#include "Engine/Core/Input.h"
#include "Engine/Core/MessageDispatcher.h"
#include "Engine/Core/Space.h"
#include "Engine/Core/TransformComp.h"
#include "Engine/Core/UserSettings.h"
#include "Engine/Core/Window.h"
#include "Engine/Graphics/FadeMessages.h"
#include "Engine/Graphics/Graphics.h"
#include "Engine/Logic/LogicSystem.h"
#include "Engine/Physics/Collisions.h"
#include "Engine/Physics/Physics.h"
#include "Engine/Resources/ResourceManager.h"
#include "Platform/Boxes.h"
#include "Platform/Messages.h"
#include "Platform/NativeWindow.h"
#include "Platform/Process.h"

#include <cstdio>
#include <string>

namespace ZEL {

namespace {

constexpr const char* kClassName = "ZEL Window";
constexpr const char* kTitle = "Brambleway";
constexpr const char* kBoxCaption = "Windows Desktop Guided Tour";

void ShowStartupFailure(const char* text) {
    Platform::ShowMessageBox(text, kBoxCaption, Platform::BoxButtons::Ok);
}

// Lets RunProgram add its general line only when the failing step has not printed its own, so a
// failed start is told once.
bool gStartupFailureTold = false;

// The one line a start that fails leaves on standard error, for whoever started the program.
void TellStartupFailure(const std::string& why) {
    std::fprintf(stderr, "%s: cannot start: %s\n", kTitle, why.c_str());
    std::fflush(stderr);
    gStartupFailureTold = true;
}

} // namespace

void MainEngine::PumpMessages() {
    Window* window = GetSingleton<Window>();
    Platform::Message message;
    while (Platform::PeekMessage(message)) {
        // Quitting only clears the flag: the queue is still drained and the current frame still
        // finishes, because the loops test the flag between frames.
        if (message.message == Platform::WM_QUIT)
            window->mRunning = false;
        Platform::DispatchMessage(message);
    }
}

bool MainEngine::Initialize() {
    // Before the window exists: creating it already sends the messages that resize the scene.
    InstallAppWindowEvents();
    Window* window = GetSingleton<Window>();
    if (!Platform::RegisterWindowClass(kClassName, &Window::WndProc)) {
        TellStartupFailure(std::string("no window system can be reached (") + Platform::WindowSystemError() + ")");
        ShowStartupFailure("Call to RegisterClassEx failed!");
        return false;
    }
    window->LoadSettings();
    bool created = Platform::CreateMainWindow(kTitle, window->mStyle, 10, 10, window->mClientWidth,
                                              window->mClientHeight);
    // A saved size the window system refuses would refuse every later start as well.
    if (!created && (window->mClientWidth != Window::kFallbackWidth || window->mClientHeight != Window::kFallbackHeight)) {
        DebugPrint("%s: no window of %d x %d can be made (%s); trying %d x %d\n", UserSettings::kPath,
                   window->mClientWidth, window->mClientHeight, Platform::WindowSystemError(), Window::kFallbackWidth,
                   Window::kFallbackHeight);
        // The fields are changed as well as the call, because SetSize below reads them whichever
        // attempt made the window.
        window->mClientWidth = Window::kFallbackWidth;
        window->mClientHeight = Window::kFallbackHeight;
        created = Platform::CreateMainWindow(kTitle, window->mStyle, 10, 10, window->mClientWidth,
                                             window->mClientHeight);
    }
    window->mX = 10;
    window->mY = 10;
    window->SetSize(window->mClientWidth, window->mClientHeight);
    if (!created) {
        TellStartupFailure(std::string("no window can be made (") + Platform::WindowSystemError() + ")");
        ShowStartupFailure("Call to CreateWindow failed!");
        window->mRunning = false;
        return false;
    }
    // Both frame loops test this flag, so it must be set before the splash screens start; from
    // then on a quit message can clear it.
    window->mRunning = true;
    Platform::ShowMainWindow();

    if (!GetSingleton<Input>()->Initialize())
        return false;
    if (!GetSingleton<FRC>()->Initialize())
        return false;
    if (!GetSingleton<ResourceManager>()->Initialize())
        return false;
    if (!GetSingleton<Graphics>()->Initialize()) {
        TellStartupFailure("OpenGL 3.3 cannot be started on this display");
        return false;
    }
    if (!GetSingleton<ZELAudioSystem>()->Initialize())
        return false;
    GetSingleton<ResourceManager>()->LoadFolder("./data/");
    GetSingleton<Physics>();
    Factory* factory = GetSingleton<Factory>();
    factory->Register<rigidbody>();

    ZELMessageDispatcher* dispatcher = Dispatcher();
    Scene* scene = GetSingleton<Scene>();
    // The scene hears the end of the fade-out from graphics and from audio separately, and its
    // handler loads the next scene only when both have reported. Dropping either subscription
    // would leave a scene change waiting for good.
    dispatcher->Subscribe<Scene, endOfFadingOut>(GetSingleton<Graphics>(), scene, &Scene::OnEndOfFadingOut);
    dispatcher->Subscribe<Scene, endOfFadingIn>(GetSingleton<Graphics>(), scene, &Scene::OnEndOfFadingIn);
    dispatcher->Subscribe<Scene, endOfFadingOut>(GetSingleton<ZELAudioSystem>(), scene, &Scene::OnEndOfFadingOut);

    // A placeholder until the first scene file is loaded, since loading removes every space in the
    // list. If the factory returns null, start-up goes on without it.
    if (Space* main = factory->Create<Space>()) {
        main->mName = "Main";
        scene->mSpaces.push_back(main);
    }
    factory->Register<TransformComp>();
    if (!GetSingleton<Collisions>()->Initialize())
        return false;
    if (!GetSingleton<LogicSystem>()->Initialize())
        return false;
    if (!GetSingleton<Editor>()->Initialize())
        return false;
    GameServices& game = GetGameServices();
    if (!game.InitializeMenus())
        return false;
    game.InitializeLanguages();

    FRC* frc = GetSingleton<FRC>();
    frc->mLimiter = true;
    // The same limit in two forms, 60 frames a second and 1/60 s, about 16.7 ms a frame; change
    // them together.
    frc->mMaxFrameRate = 60.0;
    frc->mMinFrameTime = 1.0 / 60.0;

    window->SetFullscreen(window->mFullscreenWanted);

    Graphics* graphics = GetSingleton<Graphics>();
    // The swap interval is touched only when the wanted setting differs from the one in force.
    if (graphics->mVSync != graphics->mVSyncSetting) {
        graphics->mVSync = graphics->mVSyncSetting;
        Platform::SetSwapInterval(graphics->mVSync ? 1 : 0);
    }
    return true;
}

bool MainEngine::KeepRunning() {
    // Reads the key states left by the last Input update, so Alt+F4 pressed during a frame ends
    // the loop before the next one. Alt counts in any non-zero state, F4 only in state 2.
    Input* input = GetSingleton<Input>();
    if (input->mKeys[Input::kAltSlot] != 0 && input->mKeys[Platform::VK_F4] == 2)
        return false;
    return GetSingleton<Window>()->mRunning;
}

// The order carries data forward: messages are pumped before Input reads its state, logic and
// menus run before bodies move, and collisions, sound and the late logic pass come before drawing.
// Moving a step can make a later one work with the previous frame's values.
void MainEngine::Frame() {
    FRC* frc = GetSingleton<FRC>();
    Scene* scene = GetSingleton<Scene>();
    LogicSystem* logic = GetSingleton<LogicSystem>();
    Graphics* graphics = GetSingleton<Graphics>();

    frc->StartFrame();
    PumpMessages();
    GetSingleton<Input>()->Update();
    // Indexing tests the size again on each turn, so the loop does not hold an iterator that a
    // change to the list would invalidate.
    for (size_t i = 0; i < scene->mSpaces.size(); ++i)
        scene->mSpaces[i]->Update();
    logic->FrameUpdatePass();
    GetGameServices().UpdateMenus();
    auto transformPass = [scene] {
        for (size_t i = 0; i < scene->mSpaces.size(); ++i)
            scene->mSpaces[i]->UpdateRootTransforms();
    };
    // Root transforms are refreshed twice: here, so that bodies start from what logic and menus
    // changed, and again after the bodies' updates, before collisions and drawing.
    transformPass();
    auto& bodies = GetSingleton<Physics>()->mBodies;
    for (size_t i = 0; i < bodies.size(); ++i)
        if (Steppable(bodies[i]))
            bodies[i]->Update();
    transformPass();
    GetSingleton<Collisions>()->Update();
    GetSingleton<ZELAudioSystem>()->Update();
    logic->LateUpdatePass();
    graphics->SwitchCameras(GetSingleton<Editor>()->mEditorMode);
    graphics->Render();
    // Cleared only after Render, so lines added earlier in the frame are still there to be drawn.
    graphics->ClearDebugLines();
    Platform::SwapBuffers();
    frc->EndFrame();
}

void MainEngine::GameLoop() {
    FRC* frc = GetSingleton<FRC>();
    frc->Reset();
    Editor* editor = GetSingleton<Editor>();
    // Must come before the splash screens, because the focus and minimise handlers return at once
    // while editor mode is on.
    editor->mEditorMode = false;
    editor->mFileName = "./data/jsons/MainMenu.json";
    {
        // The block destroys the runner before the menu is requested, which unsubscribes its
        // handlers, so they hear none of the main loop's fades.
        Disclaimer splash;
        splash.Run();
    }
    Scene* scene = GetSingleton<Scene>();
    // This only requests the menu and starts the fade-out; the file is loaded some frames later,
    // inside the loop below. The intro's path enters the history here and is dropped again when
    // the menu has loaded.
    scene->SetNextScene("./data/jsons/MainMenu.json", false);
    scene->ChangeScene();
    GetSingleton<Graphics>()->SwitchCameras(editor->mEditorMode);

    while (KeepRunning())
        Frame();

    // The values are collected from the live systems, so this has to run before RunProgram deletes
    // the singletons.
    SaveUserSettings();
    GetSingleton<ResourceManager>()->Shutdown();
}

void MainEngine::SaveUserSettings() {
    json document;
    GetSingleton<ZELAudioSystem>()->SaveVolumes(document);
    document["Language"] = GetGameServices().CurrentLanguage();
    GetSingleton<Window>()->SaveSettings(document);
    // Graphics owns this value, but it is stored in the Window group, so it is added after the
    // window has written its own part.
    document["Window"]["VSync"] = GetSingleton<Graphics>()->mVSync;
    UserSettings::Save(document);
}

int RunProgram() {
    std::string lockProblem;
    // Another running copy is not an error: the exit code is 0. A lock that cannot be used still
    // returns true with its problem filled in, and the program goes on after a warning.
    if (!Platform::AcquireSingleInstance("brambleway", &lockProblem))
        return 0;
    if (!lockProblem.empty())
        std::fprintf(stderr, "%s: the single-instance lock cannot be used (%s); a second copy is not kept out\n", kTitle,
                     lockProblem.c_str());
    Platform::HideConsoleWindow();
    MainEngine* engine = GetSingleton<MainEngine>();
    gStartupFailureTold = false;
    const bool started = engine->Initialize();
    if (started)
        engine->GameLoop();
    else if (!gStartupFailureTold)
        TellStartupFailure("a start-up step failed");
    // Runs after a failed start too, so the systems created before the failing step are also torn
    // down.
    DeleteSingletons();
    return started ? 0 : 1;
}

} // namespace ZEL
