// The program started as the README starts it runs its splash screens into the main menu; each
// scene switched to leaves its name in the temporary save.
#include "Support/ProgramRunner.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <thread>

namespace ZEL {
namespace {

using namespace std::chrono_literals;

// The "name" of the temporary save, or "" while it is missing or half written.
std::string SavedSceneName(const std::filesystem::path& save) {
    auto value = nlohmann::json::parse(TestKit::ReadFile(save), nullptr, false);
    if (!value.is_object() || !value.contains("name") || !value["name"].is_string())
        return "";
    return value["name"].get<std::string>();
}

TEST(SplashToMenu, SplashScreensRunInOrderIntoTheMainMenu) {
    if (!TestKit::HaveDisplay())
        GTEST_SKIP() << "no X display";
    TestKit::DataTreeCopy tree;
    const std::filesystem::path save = tree.Root() / "data/jsons/TarnEngine_tempSave_.json";
    std::filesystem::remove(save);

    TestKit::ProgramRunner program(tree.Root());
    ASSERT_TRUE(program.Start());
    unsigned long window = TestKit::FindGameWindow(30s, program.Pid());
    ASSERT_NE(window, 0u) << "no window titled Brambleway appeared";

    std::vector<std::string> seen;
    const auto deadline = std::chrono::steady_clock::now() + 100s;
    while (std::chrono::steady_clock::now() < deadline && program.Running()) {
        const std::string name = SavedSceneName(save);
        if (!name.empty() && (seen.empty() || seen.back() != name))
            seen.push_back(name);
        if (name == "MainMenu")
            break;
        // The logo screens leave by themselves; the intro has nothing to end it but a key.
        if (name == "Disclaimer_Intro") {
            TestKit::FocusGameWindow(window);
            TestKit::SendKey("Return", true);
            std::this_thread::sleep_for(50ms);
            TestKit::SendKey("Return", false);
        }
        std::this_thread::sleep_for(200ms);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Disclaimer_ZR", "Disclaimer_Team", "Disclaimer_Intro", "MainMenu"}));

    TestKit::CloseGameWindow(window);
    EXPECT_EQ(program.WaitForExit(30s), std::optional<int>(0));
}

} // namespace
} // namespace ZEL
