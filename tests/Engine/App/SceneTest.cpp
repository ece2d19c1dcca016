/*
 * Tests how the scene passes from one file to the next, with its menu history, temporary save and
 * reports about bad files. A request through SetNextScene notes the file and the history,
 * ChangeScene starts the fades, and the load runs inside the fade-out report that completes the
 * pair from graphics and audio. Most tests send these reports by hand through the dispatcher, so
 * no frames have to pass; one steps both systems frame by frame instead. The fixture works in a
 * temporary current directory, because scene paths are relative. Tests of the history rules and of
 * the menu flags need neither files nor the fixture.
 */
#include "Engine/App/Editor.h"
#include "Engine/App/Scene.h"
#include "Engine/Audio/AudioSystem.h"
#include "Engine/Core/MessageDispatcher.h"
#include "Engine/Core/Space.h"
#include "Engine/Graphics/FadeMessages.h"
#include "Engine/Graphics/Graphics.h"
#include "Engine/Core/ObjectProbes.h"
#include "Support/TestSupport.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace ZEL {
namespace {

using TestKit::EventsOf;

// Written without the leading "./" of scene paths because the tests join it to the temporary
// directory. A successful load writes this file, a failed one leaves it alone.
constexpr const char* kTempSave = "data/jsons/TarnEngine_tempSave_.json";

// A scene file in the written form: a "Main" space holding one object with a probe, and a
// "PauseMenu" space.
std::string SceneText(const std::string& name, const std::string& object) {
    // Both arguments are pasted in unescaped, so they must not hold quotes or backslashes. Other
    // tests rely on the fixed values: the probe's 4 shows that a reload read the file, and the
    // draw orders 3 and 1 put Main before PauseMenu.
    return R"({
    "name": ")" + name + R"(",
    "spaces": [
        {
            "Children": [
                {
                    "Children": null,
                    "Components": [
                        {
                            "Value": 4,
                            "_type": "ProbeComp"
                        }
                    ],
                    "Enabled": true,
                    "Name": ")" + object + R"(",
                    "Tag": "Player",
                    "Uid": 7
                }
            ],
            "Components": null,
            "DrawOrder": 3,
            "Enabled": true,
            "Name": "Main",
            "Tag": "",
            "Uid": 1
        },
        {
            "Children": null,
            "Components": null,
            "DrawOrder": 1,
            "Enabled": true,
            "Name": "PauseMenu",
            "Tag": "",
            "Uid": 2
        }
    ]
})";
}

class SceneTest : public TestKit::ObjectModelTest {
protected:
    void SetUp() override {
        ObjectModelTest::SetUp();
        // Switches write a temporary save and a resource list below this folder, so it has to
        // exist before the first one.
        std::filesystem::create_directories(mDir.Path() / "data/jsons/resources");
        mScene = GetSingleton<Scene>();
        // As the main engine does at start-up.
        ZELMessageDispatcher* dispatcher = Dispatcher();
        dispatcher->Subscribe<Scene, endOfFadingOut>(GetSingleton<Graphics>(), mScene, &Scene::OnEndOfFadingOut);
        dispatcher->Subscribe<Scene, endOfFadingIn>(GetSingleton<Graphics>(), mScene, &Scene::OnEndOfFadingIn);
        // Only the fade-out is subscribed for audio, since the audio system sends no message when
        // a fade-in ends.
        dispatcher->Subscribe<Scene, endOfFadingOut>(GetSingleton<ZELAudioSystem>(), mScene, &Scene::OnEndOfFadingOut);
        // This gives the first switch an old space to replace.
        AddSpace("Main");
    }

    void WriteScene(const std::string& file, const std::string& text) { mDir.Write("data/jsons/" + file, text); }

    // A fade-out report as the graphics system (1) or the audio system (2) sends it.
    void ReportFadeOut(int which) {
        endOfFadingOut done(which);
        // Subscriptions are made per sender, so a report reaches the scene only when it comes from
        // the singleton subscribed in SetUp. The number in the message has to match that sender.
        const void* sender = which == 1 ? static_cast<const void*>(GetSingleton<Graphics>())
                                        : static_cast<const void*>(GetSingleton<ZELAudioSystem>());
        Dispatcher()->SendMessage(sender, &done);
    }

    void ReportFadeIn() {
        endOfFadingIn progress;
        Dispatcher()->SendMessage(GetSingleton<Graphics>(), &progress);
    }

    // A whole switch, both fades reported; returns what was printed meanwhile.
    std::string SwitchTo(const std::string& path, bool noHistory = false) {
        // The load happens inside the second report, so the capture has to span the reports for
        // the loader's messages to be in the result.
        return TestKit::Printed([&] {
            mScene->SetNextScene(path, noHistory);
            mScene->ChangeScene();
            ReportFadeOut(1);
            ReportFadeOut(2);
        });
    }

    // The menus' back action, as they use the history.
    void Back() {
        // An empty history and an empty last entry both mean that there is nothing to go back to.
        if (mScene->mHistory.empty() || mScene->mHistory.back().empty())
            return;
        // Passing true keeps the scene being left out of the history. The path is read from the
        // entry before the entry is dropped.
        mScene->SetNextScene(mScene->mHistory.back(), true);
        // The pop has to come before the reports: loading the main menu empties the history, and
        // pop_back on an empty deque is undefined.
        mScene->mHistory.pop_back();
        mScene->ChangeScene();
        ReportFadeOut(1);
        ReportFadeOut(2);
    }

    TestKit::TempDir mDir;
    // Declared after the directory because it is built from its path. Members are destroyed in
    // reverse order, so the old current directory is back before the temporary one goes.
    TestKit::ScopedCwd mCwd{mDir.Path()};
    Scene* mScene = nullptr;
};

using History = std::deque<std::string>;

// The history is the one expected right after this step, not at the end of the case.
struct HistoryStep {
    const char* path;
    bool noHistory;
    History history;
};

struct HistoryCase {
    const char* what;
    std::vector<HistoryStep> steps;
};

// Nothing is loaded here, so the entry pushed is the file that was pending before the request. On
// a new scene that is the empty string: requesting the menu gives {""}, and requesting the map
// next gives {"", menu}. A level clears the list when requested and is skipped when it is the one
// being replaced, which is why level, win, menu ends with {win}.
TEST(SceneHistory, FollowsTheLevelMenuAndNoHistoryRules) {
    const std::string menu = "./data/jsons/MainMenu.json", map = "./data/jsons/MapSelect.json",
                      chars = "./data/jsons/CharacterSelect.json", level = "./data/jsons/NIVEL_1.json",
                      win = "./data/jsons/WinScreen.json";
    const HistoryCase cases[] = {
        {"the first request pushes an empty entry", {{menu.c_str(), false, {""}}}},
        {"a menu after a menu pushes the first", {{menu.c_str(), false, {""}}, {map.c_str(), false, {"", menu}}}},
        {"the file already pending changes nothing",
         {{menu.c_str(), false, {""}}, {map.c_str(), false, {"", menu}}, {map.c_str(), false, {"", menu}}}},
        {"a level empties the history",
         {{menu.c_str(), false, {""}}, {map.c_str(), false, {"", menu}}, {level.c_str(), false, {}}}},
        {"a level is never pushed", {{level.c_str(), false, {}}, {win.c_str(), false, {}}, {menu.c_str(), false, {win}}}},
        {"no-history pushes nothing", {{menu.c_str(), false, {""}}, {chars.c_str(), true, {""}}}},
        {"a no-history level still empties the history",
         {{menu.c_str(), false, {""}}, {map.c_str(), false, {"", menu}}, {level.c_str(), true, {}}}},
    };
    for (const HistoryCase& c : cases) {
        Scene scene;
        for (const HistoryStep& step : c.steps) {
            scene.SetNextScene(step.path, step.noHistory);
            EXPECT_EQ(scene.mNextScene, step.path) << c.what;
            EXPECT_EQ(scene.mHistory, step.history) << c.what << " at " << step.path;
        }
    }
}

TEST_F(SceneTest, BackActionReturnsWithoutPushingAndStopsAtTheFirstEntry) {
    for (const char* file : {"Credits.json", "CharacterSelect.json", "MapSelect.json"})
        WriteScene(file, SceneText(file, "Button"));
    SwitchTo("./data/jsons/Credits.json");
    SwitchTo("./data/jsons/CharacterSelect.json");
    SwitchTo("./data/jsons/MapSelect.json");
    // The scene now showing is not in the list; it would be pushed only by the next ordinary
    // request. Going back requests without history, so it is dropped for good.
    EXPECT_EQ(mScene->mHistory, (History{"", "./data/jsons/Credits.json", "./data/jsons/CharacterSelect.json"}));

    Back();
    EXPECT_EQ(mScene->mCurrentScene, "./data/jsons/CharacterSelect.json");
    EXPECT_EQ(mScene->mHistory, (History{"", "./data/jsons/Credits.json"}));
    Back();
    EXPECT_EQ(mScene->mCurrentScene, "./data/jsons/Credits.json");
    // The first scene's entry is the empty one: the back action leaves the scene where it is.
    Back();
    EXPECT_EQ(mScene->mCurrentScene, "./data/jsons/Credits.json");
    EXPECT_EQ(mScene->mHistory, History{""});
}

TEST_F(SceneTest, LoadingTheMainMenuEmptiesTheHistory) {
    WriteScene("Credits.json", SceneText("Credits", "Button"));
    WriteScene("MainMenu.json", SceneText("MainMenu", "Button"));
    SwitchTo("./data/jsons/Credits.json");
    mScene->SetNextScene("./data/jsons/MainMenu.json", false);
    // The request alone only pushes Credits after the empty entry, making two. The list is emptied
    // by the load, which is why the second request for the same pending file is followed by whole
    // fades.
    EXPECT_EQ(mScene->mHistory.size(), 2u);
    SwitchTo("./data/jsons/MainMenu.json");
    EXPECT_TRUE(mScene->mHistory.empty());
}

struct FadeCase {
    std::vector<int> reports;
    size_t switchingReport; // index of the report that carries out the switch
};

// A report repeated by one system must not stand in for the other's. With {1, 1, 2} the second 1
// changes nothing and the switch comes at index 2; with {2, 2, 2, 1} it waits until index 3.
TEST_F(SceneTest, SwitchHappensInsideTheReportThatCompletesBothFades) {
    WriteScene("Level.json", SceneText("Level", "Hero"));
    const FadeCase cases[] = {{{1, 2}, 1}, {{2, 1}, 1}, {{1, 1, 2}, 2}, {{2, 2, 2, 1}, 3}};
    for (const FadeCase& c : cases) {
        std::string label = "reports";
        for (int r : c.reports)
            label.append(" ").append(std::to_string(r));
        // This path is a marker to tell whether the switch has happened. The file is not loaded,
        // so it need not exist.
        mScene->mCurrentScene = "./data/jsons/Before.json";
        mScene->SetNextScene("./data/jsons/Level.json", false);
        mScene->ChangeScene();
        // Cleared after the switch was asked for, so the count of starts below covers the reports
        // alone and shows that the file was loaded once.
        TestKit::ProbeLog().clear();
        for (size_t i = 0; i < c.reports.size(); ++i) {
            ReportFadeOut(c.reports[i]);
            const bool switched = i >= c.switchingReport;
            EXPECT_EQ(mScene->mCurrentScene, switched ? "./data/jsons/Level.json" : "./data/jsons/Before.json")
                << label << ", after report " << i;
        }
        EXPECT_EQ(std::count(TestKit::ProbeLog().begin(), TestKit::ProbeLog().end(), "Hero:Start"), 1) << label;
        EXPECT_EQ(mScene->mFadesDone, 0) << label;
        // Left in place, the file would still be pending and the next case's request for it would
        // not count as a new one.
        mScene->mNextScene.clear();
    }
}

TEST_F(SceneTest, FrameByFrameSwitchKeepsTheNewSpacesPausedUntilTheFadeIn) {
    WriteScene("Level.json", SceneText("Level", "Hero"));
    Graphics* graphics = GetSingleton<Graphics>();
    ZELAudioSystem* audio = GetSingleton<ZELAudioSystem>();
    mScene->SetNextScene("./data/jsons/Level.json", false);
    mScene->ChangeScene();
    // The editor's file name follows as soon as the change is asked for, long before the fades
    // end.
    EXPECT_EQ(GetSingleton<Editor>()->mFileName, "./data/jsons/Level.json");

    int frames = 0;
    std::vector<Space*> drawn;
    // No scene has been loaded yet, so a non-empty current path marks the switch. The limit turns
    // a fade that does not end into a failed check instead of a hang.
    while (mScene->mCurrentScene.empty() && frames < 1000) {
        ++frames;
        audio->Update();
        graphics->UpdateFade(drawn);
    }
    // The screen fades out from full level in 110 frames; the music report came first.
    EXPECT_EQ(frames, 110);
    ASSERT_EQ(mScene->mSpaces.size(), 2u);
    EXPECT_TRUE(mScene->FindSpace("Main")->mPaused);
    // The pause menu's space is exempt from pausing, so only Main has to wait for the fade-in.
    EXPECT_FALSE(mScene->FindSpace("PauseMenu")->mPaused);
    // The frame that switched already draws the new spaces, highest draw order first.
    EXPECT_EQ(drawn, (std::vector<Space*>{mScene->FindSpace("Main"), mScene->FindSpace("PauseMenu")}));
    EXPECT_EQ(EventsOf("Hero"), (std::vector<std::string>{"Initialize", "Start"}));

    // One frame of the fade-in is enough to lift the pause; the new scene does not wait for full
    // brightness.
    audio->Update();
    graphics->UpdateFade(drawn);
    EXPECT_FALSE(mScene->FindSpace("Main")->mPaused);
    EXPECT_FALSE(mScene->mWaitingFadeIn);
}

TEST_F(SceneTest, ChangeSceneWithoutANewFileReloadsItFromDisk) {
    WriteScene("Level.json", SceneText("Level", "Hero"));
    SwitchTo("./data/jsons/Level.json");
    GameObject* hero = mScene->FindSpace("Main")->mChildren.at(0);
    // The change exists only in memory. Finding 4 again after the reload shows that the object
    // came from the file.
    hero->GetComp<TestKit::ProbeComp>()->mValue = 99;
    TestKit::ProbeLog().clear();

    mScene->ChangeScene();
    ReportFadeOut(2);
    ReportFadeOut(1);
    // The old object logs its shutdown twice and is deleted before the new one is initialised, so
    // the two do not live side by side.
    EXPECT_EQ(EventsOf("Hero"), (std::vector<std::string>{"Shutdown", "Shutdown", "Deleted", "Initialize", "Start"}));
    // The earlier pointer refers to a deleted object by now, so it has to be fetched again.
    hero = mScene->FindSpace("Main")->mChildren.at(0);
    EXPECT_EQ(hero->GetComp<TestKit::ProbeComp>()->mValue, 4);
}

struct MenuCase {
    const char* previous;
    const char* current;
    int previousNotMenu;
    int currentNotMenu;
};

TEST(SceneMenuChange, TellsWhetherEachFileIsAMenuScene) {
    // A flag of 1 means that the path is not a menu scene, which includes the empty path of a
    // program just started. The folder counts and the extension does not: "./data/MainMenu.json"
    // gives 1, while "./data/jsons/MainMenu" gives 0.
    const MenuCase cases[] = {
        {"./data/jsons/MainMenu.json", "./data/jsons/MapSelect.json", 0, 0},
        {"./data/jsons/MainMenu.json", "./data/jsons/NIVEL_1.json", 0, 1},
        {"", "./data/jsons/MainMenu.json", 1, 0},
        {"./data/jsons/Credits.json", "./data/jsons/CharacterSelect.json", 0, 0},
        {"./data/MainMenu.json", "./data/jsons/MainMenu", 1, 0},
        {"MainMenu.json", "./data/jsons/Tutorial.json", 1, 1},
    };
    for (const MenuCase& c : cases) {
        menuChange change(c.previous, c.current);
        EXPECT_EQ(change.mPreviousNotMenu, c.previousNotMenu) << c.previous;
        EXPECT_EQ(change.mCurrentNotMenu, c.currentNotMenu) << c.current;
    }
}

struct MenuChangeRecorder {
    std::vector<std::pair<int, int>> mFlags;
    std::vector<size_t> mSpacesStarted;
    void OnMenuChange(menuChange* change) {
        mFlags.emplace_back(change->mPreviousNotMenu, change->mCurrentNotMenu);
        // Stores how many Hero events were logged when the message arrived. On a switch from one
        // Hero to another that is five: two shutdowns, the deletion, Initialize and Start. A
        // message sent too early would find fewer.
        mSpacesStarted.push_back(EventsOf("Hero").size());
    }
};

TEST_F(SceneTest, SendsMenuChangeAfterTheNewFileHasStarted) {
    WriteScene("MainMenu.json", SceneText("MainMenu", "Hero"));
    WriteScene("NIVEL_1.json", SceneText("NIVEL_1", "Hero"));
    MenuChangeRecorder recorder;
    Dispatcher()->Subscribe(mScene, &recorder, &MenuChangeRecorder::OnMenuChange);
    SwitchTo("./data/jsons/MainMenu.json");
    // Without this the events of the first load would be added to the second count.
    TestKit::ProbeLog().clear();
    SwitchTo("./data/jsons/NIVEL_1.json");
    // The first switch starts from the empty path, which is not a menu, and ends in one; the
    // second goes from that menu to a level.
    EXPECT_EQ(recorder.mFlags, (std::vector<std::pair<int, int>>{{1, 0}, {0, 1}}));
    // Each time, the new object had been initialised and started (and the old one gone).
    EXPECT_EQ(recorder.mSpacesStarted.back(), 5u);
}

TEST_F(SceneTest, TempSaveHoldsTheNewSceneInTheWrittenForm) {
    const std::string text = SceneText("Level", "Hero");
    WriteScene("Level.json", text);
    SwitchTo("./data/jsons/Level.json");
    // The comparison is byte for byte, so key order, indentation and the missing final newline are
    // part of the written form. A change to the writer has to be matched in SceneText.
    EXPECT_EQ(TestKit::ReadFile(mDir.Path() / kTempSave), text);
}

struct BrokenFileCase {
    const char* what;
    const char* content; // nullptr: the file does not exist
};

TEST_F(SceneTest, BrokenSceneFileIsReportedAndOverwritesNothing) {
    WriteScene("Good.json", SceneText("Good", "Hero"));
    SwitchTo("./data/jsons/Good.json");
    const std::string goodSave = TestKit::ReadFile(mDir.Path() / kTempSave);
    // With an empty text the later comparisons would pass even if no save had been written at all.
    ASSERT_FALSE(goodSave.empty());
    const auto list = mDir.Path() / "data/jsons/resources/Good.resources.json";

    const BrokenFileCase cases[] = {
        {"missing", nullptr},
        {"not JSON", R"({"name": "Bad", "spaces": [)"},
        {"not an object", "[1, 2]"},
        {"empty", ""},
    };
    for (const BrokenFileCase& c : cases) {
        // Removing the previous case's file keeps the cases independent of their order. A file
        // that is not there is no error for this call.
        std::filesystem::remove(mDir.Path() / "data/jsons/Bad.json");
        // Written anew each time: every switch to Good rewrites Good's list.
        mDir.Write("data/jsons/resources/Good.resources.json", R"({"Textures": ["Hero.png"]})");
        // An empty string still creates a file; only a null pointer leaves it out.
        if (c.content)
            WriteScene("Bad.json", c.content);
        std::string printed = SwitchTo("./data/jsons/Bad.json");
        EXPECT_NE(printed.find("./data/jsons/Bad.json: "), std::string::npos) << c.what << ": " << printed;
        EXPECT_TRUE(mScene->mSpaces.empty()) << c.what;
        EXPECT_EQ(mScene->mCurrentScene, "./data/jsons/Bad.json") << c.what;
        // The current path moves on to the bad file while the name stays that of the last good
        // scene. Saving now would put an empty scene under Good's name, which is what the next two
        // checks rule out.
        EXPECT_EQ(mScene->mName, "Good") << c.what;
        EXPECT_EQ(TestKit::ReadFile(mDir.Path() / kTempSave), goodSave) << c.what;
        EXPECT_EQ(TestKit::ReadFile(list), R"({"Textures": ["Hero.png"]})") << c.what;

        // The program goes on: the next good file loads as usual.
        SwitchTo("./data/jsons/Good.json");
        EXPECT_EQ(mScene->mSpaces.size(), 2u) << c.what;
    }
}

struct NameCase {
    const char* what;
    json name; // null: the key is left out
};

TEST_F(SceneTest, SceneNameThatIsMissingOrWouldLeaveTheResourceFolderIsNotTaken) {
    WriteScene("Good.json", SceneText("Good", "Hero"));
    SwitchTo("./data/jsons/Good.json");
    // The name becomes part of the resource list's path. From data/jsons/resources,
    // "../../jsons/Good" would lead to data/jsons/Good.resources.json, outside the folder.
    const NameCase cases[] = {
        {"missing", nullptr},
        {"not a string", 5},
        {"parent folder", "../../jsons/Good"},
        {"slash", "sub/Level"},
        {"backslash", "sub\\Level"},
        {"dots only", ".."},
    };
    for (const NameCase& c : cases) {
        // Starting from a valid scene leaves the name as the only thing that can be reported.
        json scene = json::parse(SceneText("Level", "Hero"));
        if (c.name.is_null())
            scene.erase("name");
        else
            scene["name"] = c.name;
        WriteScene("Level.json", scene.dump(4));
        std::string printed = SwitchTo("./data/jsons/Level.json");
        EXPECT_NE(printed.find("./data/jsons/Level.json: scene: key \"name\""), std::string::npos)
            << c.what << ": " << printed;
        // A refused name does not stop the load: there is one line of output, both spaces arrive,
        // and the earlier name stays.
        EXPECT_EQ(TestKit::CountLines(printed), 1) << c.what << ": " << printed;
        EXPECT_EQ(mScene->mName, "Good") << c.what;
        EXPECT_EQ(mScene->mSpaces.size(), 2u) << c.what;
    }
}

TEST_F(SceneTest, NullSpaceEntryGivesAnEmptySpaceNamedDefault) {
    WriteScene("Level.json", R"({"name": "Level", "spaces": [null]})");
    SwitchTo("./data/jsons/Level.json");
    // An ASSERT, because the lines below index the first element and must not run on an empty
    // vector.
    ASSERT_EQ(mScene->mSpaces.size(), 1u);
    EXPECT_EQ(mScene->mSpaces[0]->mName, "default");
    EXPECT_TRUE(mScene->mSpaces[0]->mChildren.empty());
}

TEST_F(SceneTest, PausingSparesOnlyThePauseMenuAndTheConfirmationBox) {
    // The fixture's own Main goes first, so each name in the table belongs to exactly one space.
    mScene->RemoveSpaces();
    // "PauseMenu2" shows that the whole name is compared, not just its beginning.
    const std::pair<const char*, bool> spaces[] = {
        {"Main", true}, {"PauseMenu", false}, {"Destructive action", false}, {"PauseMenu2", true}, {"HUD", true}};
    for (const auto& space : spaces)
        AddSpace(space.first);
    mScene->SetSpacesPaused(true);
    for (auto [name, pauses] : spaces)
        EXPECT_EQ(mScene->FindSpace(name)->mPaused, pauses) << name;
}

TEST_F(SceneTest, FindSpaceAnswersTheFirstOfThatName) {
    Space* first = mScene->FindSpace("Main");
    // Names need not be unique. The lookup keeps answering the earlier space, and it distinguishes
    // upper and lower case.
    AddSpace("Main");
    EXPECT_EQ(mScene->FindSpace("Main"), first);
    EXPECT_EQ(mScene->FindSpace("main"), nullptr);
}

TEST_F(SceneTest, ResizeResizesTheFramebufferOfEverySpace) {
    TestKit::GLWindow window;
    ZEL_REQUIRE_GL(window);
    // The fixture made its space before this window existed, so it is replaced by spaces created
    // with a GL context at hand.
    mScene->RemoveSpaces();
    AddSpace("Main");
    AddSpace("HUD");
    mScene->Resize(200, 100);
    for (Space* space : mScene->mSpaces) {
        for (unsigned texture : {space->mFrameBuffer->mColor0, space->mFrameBuffer->mColor1}) {
            // Zero is GL's name for no texture of one's own; binding it would measure something
            // that does not belong to the space.
            ASSERT_NE(texture, 0u) << space->mName;
            GLint width = 0, height = 0;
            glBindTexture(GL_TEXTURE_2D, texture);
            glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
            glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
            EXPECT_EQ(width, 200) << space->mName;
            EXPECT_EQ(height, 100) << space->mName;
        }
    }
    // The spaces go while the window and its context are still alive, since their framebuffers
    // hold GL textures.
    mScene->RemoveSpaces();
}

} // namespace
} // namespace ZEL
