// The engine without the game: this program links the engine library alone and installs nothing,
// so it would not even link if the engine still called into the game.
#include "Engine/App/GameServices.h"
#include "Engine/App/MainEngine.h"
#include "Engine/App/Scene.h"
#include "Engine/Core/FRC.h"
#include "Engine/Core/Factory.h"
#include "Engine/Core/Space.h"
#include "Engine/Core/UserSettings.h"
#include "Engine/Core/Window.h"
#include "Engine/Resources/ResourceManager.h"
#include "Platform/NativeWindow.h"
#include "Support/ProgramRunner.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <typeinfo>

namespace ZEL {
namespace {

class EngineAloneTest : public testing::Test {
protected:
    void TearDown() override {
        // The resources are shut down before the window goes, and both before the singletons,
        // through which the resource manager is reached. The members, among them the data tree
        // copy, outlive this function.
        if (mWindowMade) {
            GetSingleton<ResourceManager>()->Shutdown();
            Platform::DestroyMainWindow();
        }
        DeleteSingletons();
    }

    TestKit::DataTreeCopy mTree;
    TestKit::BoxRecorder mBoxes{1};
    bool mWindowMade = false;
};

TEST_F(EngineAloneTest, StartsAndRunsFramesOfAnEmptySceneWithNothingInstalled) {
    if (!TestKit::HaveDisplay())
        GTEST_SKIP() << "no display";
    // Fails as soon as a class derived from GameServices is installed in place of the engine's
    // own.
    EXPECT_EQ(typeid(GetGameServices()), typeid(GameServices));
    MainEngine* engine = GetSingleton<MainEngine>();
    // Set before Initialize, so that TearDown also cleans up when the assertion on the next line
    // ends the test early.
    mWindowMade = true;
    ASSERT_TRUE(engine->Initialize());
    FRC* frc = GetSingleton<FRC>();
    // With the limiter off the five frames below do not wait for a frame rate.
    frc->mLimiter = false;

    Scene* scene = GetSingleton<Scene>();
    ASSERT_EQ(scene->mSpaces.size(), 1u);
    EXPECT_EQ(scene->mSpaces.front()->mName, "Main");
    // Initialize may already have counted frames, so the loop is measured against this value.
    const int frames = frc->mFrameCount;
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(engine->KeepRunning());
        engine->Frame();
    }
    EXPECT_EQ(frc->mFrameCount, frames + 5);
    ASSERT_EQ(scene->mSpaces.size(), 1u);
    EXPECT_TRUE(scene->mSpaces.front()->mChildren.empty());
    EXPECT_TRUE(mBoxes.mBoxes.empty());

    // Without the game's registration the factory knows the logic base alone.
    std::unique_ptr<IBase> logic(GetSingleton<Factory>()->Create("LogicComp"));
    EXPECT_NE(logic, nullptr);
    // A name that was never registered gives null instead of an object.
    std::unique_ptr<IBase> intro(GetSingleton<Factory>()->Create("Intro"));
    EXPECT_EQ(intro, nullptr);
}

TEST_F(EngineAloneTest, SettingsSavedWithoutTheGameKeepTheUsersLanguage) {
    // The engine is not initialized here, so no window is made and mWindowMade stays false. The
    // language is then read back from the saved settings, not from the engine.
    TestKit::Printed([] { GetSingleton<MainEngine>()->SaveUserSettings(); });
    EXPECT_EQ(UserSettings::ReadLanguage(), std::optional<std::string>("English"));
}

// Every symbol of the given kinds in the archive, by its mangled name.
std::set<std::string> Symbols(const char* archive, bool defined) {
    std::set<std::string> names;
    const std::string command = std::string("nm -P '") + archive + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    // A failed start gives an empty set, which the test below refuses for the sets of defined
    // symbols.
    if (!pipe)
        return names;
    char line[4096];
    while (std::fgets(line, sizeof line, pipe)) {
        std::istringstream fields(line);
        std::string name, type;
        // With -P each symbol is a line of name, type and further fields. The header line of an
        // archive member ends in a colon and is passed over.
        if (!(fields >> name >> type) || type.size() != 1 || name.back() == ':')
            continue;
        // U is undefined, and lower-case w and v are weak symbols without a definition. Capital W
        // and V do have one and count as defined.
        const bool undefined = type == "U" || type == "w" || type == "v";
        if (undefined != defined)
            names.insert(name);
    }
    pclose(pipe);
    return names;
}

TEST(EngineLibraryTest, NeedsNoSymbolThatOnlyTheGameDefines) {
    if (std::system("command -v nm >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "nm is not installed";
    const std::set<std::string> engineDefined = Symbols(ZEL_ENGINE_LIBRARY, true);
    const std::set<std::string> engineNeeds = Symbols(ZEL_ENGINE_LIBRARY, false);
    const std::set<std::string> gameDefined = Symbols(ZEL_GAME_LIBRARY, true);
    // An empty set from a failed nm would let the comparison below pass without having compared
    // anything.
    ASSERT_FALSE(engineDefined.empty()) << ZEL_ENGINE_LIBRARY;
    ASSERT_FALSE(gameDefined.empty()) << ZEL_GAME_LIBRARY;
    std::string onlyInTheGame;
    // A symbol that both libraries define, such as an inline function, is no dependency on the
    // game, and one that neither defines comes from elsewhere, such as the C library. Collecting
    // the names makes a failure list them together.
    for (const std::string& name : engineNeeds)
        if (!engineDefined.count(name) && gameDefined.count(name))
            onlyInTheGame += name + "\n";
    EXPECT_EQ(onlyInTheGame, "");
}

} // namespace
} // namespace ZEL
