// The button manager: ids, the per-frame order of its inputs, the back input by scene kind, and
// the 36 menu actions with the spaces they show, hide and pause and the messages they send.
#include "Game/UI/CharacterSelectorComp.h"
#include "Game/UI/Languages.h"
#include "Game/UI/MainMenuController.h"
#include "Game/UI/MapButtonComp.h"
#include "Game/UI/MapSelector.h"
#include "Game/UI/MenuMessages.h"
#include "Game/UI/OutlineButtonComp.h"
#include "Game/UI/TextButtonComp.h"
#include "MenuKit.h"

#include <fstream>

namespace ZEL {
namespace {

using TestKit::MenuTest;

// The two key codes go to the same PressKey, TapKey and ReleaseKey calls that take letters such as
// 'D'. The three pad values are single-bit masks for PressPad and ReleasePad, which take the pad's
// index, 0 or 1, in front of them.
constexpr int kEscape = 27;
constexpr int kSpaceBar = 32;
constexpr unsigned kPadStart = 0x0010;
constexpr unsigned kPadA = 0x1000;
constexpr unsigned kPadB = 0x2000;

// Every menu message, as "<type> <payload...>", with the sender it came under.
struct MessageLog {
    // Subscribes this log to the eight message types under one sender. Two logs on two senders
    // therefore tell which of them a message came under. The dispatcher is handed this object's
    // address, so the subscriptions must be gone before the log is destroyed.
    void Listen(const void* sender) {
        ZELMessageDispatcher* d = Dispatcher();
        d->Subscribe(sender, this, &MessageLog::OnVolume);
        d->Subscribe(sender, this, &MessageLog::OnMute);
        d->Subscribe(sender, this, &MessageLog::OnNext);
        d->Subscribe(sender, this, &MessageLog::OnPrevious);
        d->Subscribe(sender, this, &MessageLog::OnResolution);
        d->Subscribe(sender, this, &MessageLog::OnFullscreen);
        d->Subscribe(sender, this, &MessageLog::OnVsync);
        d->Subscribe(sender, this, &MessageLog::OnGraphics);
    }
    void OnVolume(updateVolume* m) {
        // Direction comes before channel: direction 1 on channel 2 is logged as "updateVolume 1
        // 2".
        mSeen.push_back("updateVolume " + std::to_string(m->mDirection) + " " + std::to_string(m->mChannel));
    }
    void OnMute(muteVolume*) { mSeen.push_back("muteVolume"); }
    void OnNext(nextLanguage*) { mSeen.push_back("nextLanguage"); }
    void OnPrevious(previousLanguage*) { mSeen.push_back("previousLanguage"); }
    void OnResolution(changeResolution* m) { mSeen.push_back("changeResolution " + std::to_string(m->mDirection)); }
    void OnFullscreen(fullscreenSet*) { mSeen.push_back("fullscreenSet"); }
    void OnVsync(vsyncSet*) { mSeen.push_back("vsyncSet"); }
    void OnGraphics(GraphicsSettingsAppear*) {
        // The page's state is read while the message is being handled, so the entry tells whether
        // the page was already shown when the message went out. A page that is not found counts as
        // hidden.
        Space* page = GetSingleton<Scene>()->FindSpace("Graphics settings");
        mSeen.push_back(std::string("GraphicsSettingsAppear") + (page && page->mEnabled ? " shown" : " hidden"));
    }
    // Entries stay in order of arrival. The message test compares the whole vector, so an extra or
    // repeated message fails as surely as a missing one.
    std::vector<std::string> mSeen;
};

// True only for a fade towards 0. A running fade with another target does not count, nor does a
// target of 0 with no fade running.
bool Fading() {
    Graphics* graphics = GetSingleton<Graphics>();
    return graphics->mFading && graphics->mFadeTarget == 0.0f;
}

// --- Ids and the registry ----------------------------------------------------------------------

TEST_F(MenuTest, ButtonIdsFollowInitialisationOrderAcrossSpacesAndRestartWhenTheRegistryEmpties) {
    Space* main = AddSpace("Main");
    Space* pause = AddSpace("PauseMenu", false);
    auto* first = AddButton<GenericButtonComp>(main, "First", {});
    auto* parent = AddButton<GenericButtonComp>(main, "Parent", {});
    // The last argument makes "Parent" the parent, so this object is reached through it and not as
    // a top-level object of the space.
    GameObject* child = AddObject(main, "Child", ZEVec3(), ZEVec2(1, 1), parent->mOwner);
    auto* childButton = child->AddComp<GenericButtonComp>();
    // The space is hidden from the start, yet its button still gets an id, after those of "Main".
    auto* paused = AddButton<GenericButtonComp>(pause, "Paused", {});
    StartScene();
    EXPECT_EQ(first->mId, 0);
    EXPECT_EQ(parent->mId, 1);
    EXPECT_EQ(childButton->mId, 2) << "an object's components come before its children";
    EXPECT_EQ(paused->mId, 3);
    EXPECT_EQ(mManager->FindButton(3), paused);

    // SelectButton does nothing while the manager is off, so the switch has to come first. The
    // selection is made only to give the removal below something to clear.
    mManager->mEnabled = true;
    mManager->SelectButton(1);
    ASSERT_EQ(mManager->mSelectedId, 1);
    mScene->RemoveSpaces();
    EXPECT_TRUE(mManager->mButtons.empty());
    EXPECT_EQ(mManager->mSelectedId, -1);

    // With the registry empty the numbering begins at 0 again. The selection must have gone back
    // to -1 by then, or the old id 1 could come to mean a button of the new scene.
    Space* next = AddSpace("Main");
    auto* fresh = AddButton<GenericButtonComp>(next, "Fresh", {});
    StartScene();
    EXPECT_EQ(fresh->mId, 0);
    EXPECT_EQ(mManager->mSelectedId, -1);
}

TEST_F(MenuTest, AButtonRegisteredAgainLeavesNoEntryBehindThatOutlivesIt) {
    Space* main = AddSpace("Main");
    auto* button = AddButton<GenericButtonComp>(main, "Twice", {});
    StartScene();
    // StartScene has already registered the button. If this second call added an entry under a new
    // id, destroying the object would remove one entry and leave the other pointing at a dead
    // button.
    button->AddToSystem();
    EXPECT_EQ(mManager->mButtons.size(), 1u);
    main->DestroyObject(button->mOwner);
    main->FlushDestroyed();
    EXPECT_TRUE(mManager->mButtons.empty());
}

// --- Update: order and navigation -------------------------------------------------------------

TEST_F(MenuTest, TheFirstMoveSelectsTheFirstSelectableButtonAndMovesOnFromItInTheSameFrame) {
    Space* held = AddSpace("Held");
    Space* main = AddSpace("Main");
    // Ids follow the order of these calls: 0 in the paused space, 1 "Disabled", 2 "Start", 3
    // "Right". The two buttons that cannot be selected come first on purpose, and the 3 in "Start"
    // is the id of "Right".
    AddButton<GenericButtonComp>(held, "InPausedSpace", {});
    auto* off = AddButton<GenericButtonComp>(main, "Disabled", {});
    auto* start = AddButton<GenericButtonComp>(main, "Start", {{"type", 4}, {"right", 3}});
    auto* right = AddButton<GenericButtonComp>(main, "Right", {});
    StartScene();
    held->mPaused = true;
    off->SetEnabled(false);
    mManager->mEnabled = true;
    GetSingleton<Window>()->mRunning = true;
    // A move is accepted only once the repeat timer has run out, so the tests wait here before an
    // input that is meant to count.
    WaitForRepeat();

    // One tap does two things: it selects id 2, the first button that is enabled and in a running
    // space, then follows that button's "right" to id 3.
    TapKey('D');
    EXPECT_EQ(mManager->mSelectedId, right->mId);
    EXPECT_EQ(start->mRenderable->mRegion, "Fase1") << "the move gave the first button its unselected look";
    EXPECT_EQ(right->mRenderable->mRegion, "Fase2");

    // With nothing selected the confirm key selects the first and runs its action at once.
    mManager->mSelectedId = -1;
    WaitForRepeat();
    // The selection was at "Right" until the line above cleared it. The confirm therefore has to
    // find "Start" again by itself, and its type 4 action clears mRunning.
    TapKey(kSpaceBar);
    EXPECT_EQ(mManager->mSelectedId, start->mId);
    EXPECT_FALSE(GetSingleton<Window>()->mRunning) << "action 4 ran";
}

TEST_F(MenuTest, KeysMoveOnThePressOnlyWhileAStickRepeatsEveryFifthOfASecond) {
    Space* main = AddSpace("Main");
    std::vector<GenericButtonComp*> row;
    // Each button's "right" is the next id, so the selected id counts the moves made. Twelve
    // buttons are more than the test can use up: it takes two key moves and then about five with
    // the stick.
    for (int i = 0; i < 12; ++i)
        row.push_back(AddButton<GenericButtonComp>(main, "B" + std::to_string(i), {{"right", i + 1}}));
    StartScene();
    mManager->mEnabled = true;
    mManager->SelectButton(0);
    WaitForRepeat();

    PressKey('D');
    Frame();
    EXPECT_EQ(mManager->mSelectedId, 1);
    // Sixty frames are one second, five times the repeat period, so a key that repeated would show
    // here.
    Frames(60);
    EXPECT_EQ(mManager->mSelectedId, 1) << "a held key moves once";
    ReleaseKey('D');

    WaitForRepeat();
    TapKey('D');
    EXPECT_EQ(mManager->mSelectedId, 2);
    TapKey('D');
    EXPECT_EQ(mManager->mSelectedId, 2) << "a press while the repeat timer runs is lost";

    WaitForRepeat();
    SetStick(0, 1.0f, 0.0f);
    std::vector<int> moveFrames;
    // Records the frames in which the selection changed. With moves 13 frames apart from frame 0
    // they would be 0, 13, 26, 39 and 52. At least four are required, so that there are gaps to
    // measure.
    for (int frame = 0; frame < 60; ++frame) {
        const int before = mManager->mSelectedId;
        Frame();
        if (mManager->mSelectedId != before)
            moveFrames.push_back(frame);
    }
    ASSERT_GE(moveFrames.size(), 4u);
    for (size_t i = 1; i < moveFrames.size(); ++i) {
        // At 60 frames a second the 0.2 second period is 12 frames. The upper bound leaves room
        // for the timer to run out just after a frame: a gap of 13 frames is 0.217 seconds and
        // still passes.
        const double gap = (moveFrames[i] - moveFrames[i - 1]) / 60.0;
        EXPECT_GE(gap, 0.2) << "move " << i;
        EXPECT_LT(gap, 0.2 + 2.0 / 60.0) << "move " << i;
    }
}

struct NavigationCase {
    // Printed with a failed check, since all cases run inside one test.
    const char* what;
    int key;   // a key pressed this frame, or 0
    int pad;   // the pad whose stick or A is used, or -1
    // The stick's position, used only when pad is 0 or 1 and padA is false.
    float x, y;
    bool padA;
    int expected; // the selected id afterwards, or -2 for "the action ran"
};

// A 3 by 3 grid, the centre (4) selected: both players' keys, both sticks and the confirms.
const NavigationCase kNavigation[] = {
    {"A", 'A', -1, 0, 0, false, 3},        {"D", 'D', -1, 0, 0, false, 5},
    {"W", 'W', -1, 0, 0, false, 1},        {"S", 'S', -1, 0, 0, false, 7},
    {"J", 'J', -1, 0, 0, false, 3},        {"L", 'L', -1, 0, 0, false, 5},
    {"I", 'I', -1, 0, 0, false, 1},        {"K", 'K', -1, 0, 0, false, 7},
    {"first stick left", 0, 0, -0.5f, 0, false, 3},
    {"first stick up", 0, 0, 0, 0.5f, false, 1},
    {"second stick right", 0, 1, 0.5f, 0, false, 5},
    {"second stick down", 0, 1, 0, -0.5f, false, 7},
    {"stick within 0.3", 0, 0, 0.3f, 0.3f, false, 4},
    {"space bar", kSpaceBar, -1, 0, 0, false, -2},
    {"first pad A", 0, 0, 0, 0, true, -2},
    {"second pad A", 0, 1, 0, 0, true, -2},
    {"Return confirms nothing", 0x0D, -1, 0, 0, false, 4},
};

TEST_F(MenuTest, BothPlayersKeysAndPadsDriveTheOneSelection) {
    Space* main = AddSpace("Main");
    for (int i = 0; i < 9; ++i) {
        // Only the centre has action 4, which clears mRunning. Type 36 binds no action, so a
        // confirm that landed on another cell would leave the window running and fail its case.
        json keys = {{"type", i == 4 ? 4 : 36}};
        // A direction is written only where the grid has a neighbour. Cell 4 gets up 1, down 7,
        // left 3 and right 5, the ids the table expects, while corner 0 gets only down 3 and right
        // 1.
        if (i >= 3)
            keys["up"] = i - 3;
        if (i < 6)
            keys["down"] = i + 3;
        if (i % 3 > 0)
            keys["left"] = i - 1;
        if (i % 3 < 2)
            keys["right"] = i + 1;
        AddButton<GenericButtonComp>(main, "Cell" + std::to_string(i), keys);
    }
    StartScene();
    mManager->mEnabled = true;
    Window* window = GetSingleton<Window>();
    for (const NavigationCase& c : kNavigation) {
        // Each case starts from the centre with the window running. The case before may have moved
        // the selection or run the action that stops the loop.
        mManager->mSelectedId = 4;
        window->mRunning = true;
        WaitForRepeat();
        if (c.key)
            PressKey(c.key);
        if (c.pad >= 0 && c.padA)
            PressPad(c.pad, kPadA);
        if (c.pad >= 0 && !c.padA)
            SetStick(c.pad, c.x, c.y);
        Frame();
        // The inputs are let go before the next case. A stick left tilted repeats, and could move
        // the selection while another input is being tested.
        if (c.key)
            ReleaseKey(c.key);
        if (c.pad >= 0) {
            ReleasePad(c.pad, kPadA);
            SetStick(c.pad, 0, 0);
        }
        // -2 is no button's id. It stands for a confirm, which must run the centre's action and
        // leave the selection where it was.
        if (c.expected == -2) {
            EXPECT_FALSE(window->mRunning) << c.what;
            EXPECT_EQ(mManager->mSelectedId, 4) << c.what;
        } else {
            EXPECT_EQ(mManager->mSelectedId, c.expected) << c.what;
            EXPECT_TRUE(window->mRunning) << c.what;
        }
    }
}

TEST_F(MenuTest, APointerRestingOnAButtonStopsKeysAndSticksButNotStartEscapeOrB) {
    // The scene's name decides what the back input does. With a level's name Escape and B toggle
    // "PauseMenu"; with others they step back through the history.
    mScene->mName = "NIVEL_2";
    Space* main = AddSpace("Main");
    Space* pause = AddSpace("PauseMenu", false);
    AddCamera(main);
    auto* hovered = AddButton<GenericButtonComp>(main, "Hovered", {{"right", 1}});
    // This button has id 1, the target of "right" above. It stands 300 units aside, so that the
    // pointer at 0, 0 rests on "Hovered" alone.
    AddButton<GenericButtonComp>(main, "Neighbour", {}, ZEVec3(300.0f, 0.0f, 0.0f));
    StartScene();
    mManager->mEnabled = true;
    PointAt(0.0f, 0.0f);
    Frame();
    // Both are preconditions for the rest. If the pointer missed the button, the checks below
    // would say nothing about a resting pointer.
    ASSERT_TRUE(mManager->mMouseOverButton);
    ASSERT_EQ(mManager->mSelectedId, hovered->mId);
    WaitForRepeat();
    TapKey('D');
    EXPECT_EQ(mManager->mSelectedId, hovered->mId);
    SetStick(0, 1.0f, 0.0f);
    // Thirty frames are half a second, more than two repeat periods, so a stick that was listened
    // to would have moved the selection by now.
    Frames(30);
    SetStick(0, 0.0f, 0.0f);
    EXPECT_EQ(mManager->mSelectedId, hovered->mId);

    PressPad(0, kPadStart);
    Frame();
    ReleasePad(0, kPadStart);
    EXPECT_TRUE(pause->mEnabled) << "Start paused the level";
    TapKey(kEscape);
    EXPECT_FALSE(pause->mEnabled) << "Escape resumed it";
    // Resuming switched the menus off, and with them the buttons' mouse test: set the flag as a
    // pointer in another menu would.
    mManager->mMouseOverButton = true;
    PressPad(1, kPadB);
    Frame();
    ReleasePad(1, kPadB);
    EXPECT_TRUE(pause->mEnabled) << "B on the second pad paused it";
}

TEST_F(MenuTest, ASelectedButtonWhoseSpaceIsPausedLosesTheSelectionWithoutItsUnselectedLook) {
    Space* main = AddSpace("Main");
    auto* button = AddButton<GenericButtonComp>(main, "Selected", {});
    StartScene();
    mManager->mEnabled = true;
    mManager->SelectButton(button->mId);
    // Puts the timer back to the start of its period, so the next frame falls inside it and the
    // lost selection is not yet noticed. Only after the wait does a frame clear it.
    mManager->mRepeatTimer = 0.0f;
    mScene->SetSpacesPaused(true);
    Frame();
    EXPECT_EQ(mManager->mSelectedId, button->mId) << "not while the repeat timer runs";
    WaitForRepeat();
    Frame();
    EXPECT_EQ(mManager->mSelectedId, -1);
    EXPECT_EQ(button->mRenderable->mRegion, "Fase2") << "no unselected look";
}

TEST_F(MenuTest, ADisabledManagerNeitherMovesNorConfirms) {
    Space* main = AddSpace("Main");
    AddButton<GenericButtonComp>(main, "Only", {{"type", 4}});
    StartScene();
    ASSERT_FALSE(mManager->mEnabled) << "start-up leaves it disabled";
    WaitForRepeat();
    TapKey(kSpaceBar);
    // If the manager were on, either tap would select the only button, and the space bar would
    // also run action 4 and clear mRunning.
    TapKey('D');
    EXPECT_EQ(mManager->mSelectedId, -1);
    EXPECT_TRUE(GetSingleton<Window>()->mRunning);
    // The direct call is refused too, so the switch guards SelectButton itself and not just the
    // handling of input.
    mManager->SelectButton(0);
    EXPECT_EQ(mManager->mSelectedId, -1) << "nothing is selected while disabled";
}

// --- The back input by scene kind ----------------------------------------------------------------

struct BackCase {
    // Copied to the scene's mName. "NotCharacterSelect" contains "CharacterSelect" but steps back
    // even with a preview, so a name that merely contains the other must not be taken for it.
    const char* sceneName;
    const char* input; // "Escape", "B1" or "B2"
    bool pauseShown;   // the "PauseMenu" space starts shown
    bool preview;      // a selector in "Characters" shows a preview
    // Oldest first; a step back takes the last entry. From {kMenu, kChars} the scene goes to
    // kChars and {kMenu} is left.
    std::vector<std::string> history;
    // Afterwards:
    bool paused;                      // "PauseMenu" shown
    std::string next;                 // the scene's pending file
    std::vector<std::string> historyAfter;
};

const std::string kMenu = "./data/jsons/MainMenu.json";
const std::string kChars = "./data/jsons/CharacterSelect.json";
// Also the file set as pending before each case, so an expected kMaps means that the input asked
// for no other scene.
const std::string kMaps = "./data/jsons/MapSelect.json";

const BackCase kBack[] = {
    {"NIVEL_1", "Escape", false, false, {}, true, kMaps, {}},
    {"NIVEL_1", "B1", true, false, {}, false, kMaps, {}},
    {"Tutorial", "B2", false, false, {}, true, kMaps, {}},
    {"CharacterSelect", "Escape", false, true, {kMenu}, false, kMaps, {kMenu}},
    {"CharacterSelect", "Escape", false, false, {kMenu}, false, kMenu, {}},
    {"NotCharacterSelect", "Escape", false, true, {kMenu}, false, kMenu, {}},
    {"MapSelect", "B1", false, false, {kMenu, kChars}, false, kChars, {kMenu}},
    {"MapSelect", "Escape", false, false, {}, false, kMaps, {}},
    {"MapSelect", "Escape", false, false, {""}, false, kMaps, {""}},
};

// Each round builds its scene anew, gives one input and compares three things: whether "PauseMenu"
// is shown, the pending file and the history. The manager is never switched on here, and the first
// case runs with it still off, so the back input does not depend on that switch.
TEST_F(MenuTest, EscapeAndBToggleThePauseMenuInLevelsAndStepBackElsewhere) {
    for (const BackCase& c : kBack) {
        SCOPED_TRACE(std::string(c.sceneName) + " " + c.input + (c.preview ? " with preview" : ""));
        mScene->RemoveSpaces();
        mScene->mName = c.sceneName;
        mScene->mNextScene = kMaps;
        mScene->mHistory.assign(c.history.begin(), c.history.end());
        Space* main = AddSpace("Main");
        Space* pause = AddSpace("PauseMenu", c.pauseShown);
        Space* characters = AddSpace("Characters");
        GameObject* controller = AddObject(characters, "SelectionController");
        // The selector sits on "SelectionController" in the space "Characters". With a preview set
        // on it, Escape in "CharacterSelect" leaves both the pending file and the history alone.
        auto* selector = controller->AddComp<CharacterSelectorComp>();
        StartScene();
        // The test only needs the pointer to be set, so the controller object serves as the
        // preview.
        if (c.preview)
            selector->mFirstPreview = controller;
        (void)main;
        const std::string input = c.input;
        if (input == "Escape")
            PressKey(kEscape);
        else
            PressPad(input == "B1" ? 0 : 1, kPadB);
        // Update is called directly and not through Frame, so the manager's own reaction is what
        // the checks below see.
        mManager->Update();
        ReleaseKey(kEscape);
        ReleasePad(0, kPadB);
        ReleasePad(1, kPadB);
        // The pointer refers to the selector's own owner, so it is cleared before the next round
        // removes the spaces.
        selector->mFirstPreview = nullptr;
        EXPECT_EQ(pause->mEnabled, c.paused);
        EXPECT_EQ(mScene->mNextScene, c.next);
        EXPECT_EQ(std::vector<std::string>(mScene->mHistory.begin(), mScene->mHistory.end()), c.historyAfter);
    }
}

// --- The actions -------------------------------------------------------------------------------

TEST_F(MenuTest, IdsOutsideTheTableBindNothingAndThirtyThreeIsTheCreditsAction) {
    // Valid ids run from 0 to 35. -1 and 36 are the nearest on either side, and each gives null.
    EXPECT_EQ(mManager->FindAction(-1), nullptr);
    EXPECT_EQ(mManager->FindAction(36), nullptr);
    EXPECT_EQ(mManager->FindAction(1000), nullptr);
    for (int32_t id = 0; id < ButtonManager::kActionCount; ++id)
        EXPECT_NE(mManager->FindAction(id), nullptr) << id;
    // Both ids must give the very same function, not just two with the same effect.
    EXPECT_EQ(mManager->FindAction(33), mManager->FindAction(32));

    Space* main = AddSpace("Main");
    // The first id past the table, so the button is left with a null action. It can still be
    // selected, and confirming it must do nothing: no fade and no end of the loop.
    auto* unbound = AddButton<GenericButtonComp>(main, "Unbound", {{"type", 36}});
    StartScene();
    EXPECT_EQ(unbound->mAction, nullptr);
    mManager->mEnabled = true;
    mManager->SelectButton(unbound->mId);
    WaitForRepeat();
    TapKey(kSpaceBar);
    EXPECT_FALSE(Fading());
    EXPECT_TRUE(GetSingleton<Window>()->mRunning);
}

struct MessageCase {
    int32_t action;
    // The single entry expected in the manager's log, in the form MessageLog writes.
    const char* seen;
};

const MessageCase kMessages[] = {
    {6, "GraphicsSettingsAppear shown"},
    {17, "updateVolume 0 0"},
    {18, "updateVolume 1 0"},
    {19, "muteVolume"},
    {20, "nextLanguage"},
    {21, "previousLanguage"},
    {23, "updateVolume 0 1"},
    {24, "updateVolume 1 1"},
    {25, "updateVolume 0 2"},
    {26, "updateVolume 1 2"},
    {27, "changeResolution 0"},
    {28, "changeResolution 1"},
    {29, "fullscreenSet"},
    {30, "vsyncSet"},
};

TEST_F(MenuTest, MessageActionsSendTheirPayloadUnderTheManagerAndNothingElse) {
    AddSpace("Main");
    // Starts hidden, so that "GraphicsSettingsAppear shown" is logged only if action 6 shows the
    // page before it sends its message. Sending first would log "hidden".
    AddSpace("Graphics settings", false);
    StartScene();
    for (const MessageCase& c : kMessages) {
        MessageLog underManager;
        MessageLog underScene;
        underManager.Listen(mManager);
        underScene.Listen(mScene);
        // The action is called straight from the table, so it needs neither a selected button nor
        // the manager switched on.
        mManager->FindAction(c.action)();
        EXPECT_EQ(underManager.mSeen, std::vector<std::string>{c.seen}) << c.action;
        EXPECT_TRUE(underScene.mSeen.empty()) << c.action;
        // Both logs are locals of this round. Their subscriptions are dropped before they go out
        // of scope, or the next message would reach a destroyed log.
        Dispatcher()->RemoveSender(mManager);
        Dispatcher()->RemoveSender(mScene);
    }
}

TEST_F(MenuTest, NextAndPreviousLanguageReachTheLanguageSystem) {
    std::ofstream("data/jsons/Languages.json", std::ios::trunc)
        << R"({"English": {"T": "Title"}, "Espa\u00f1ol": {"T": "T\u00edtulo"}})";
    ZELLanguages* languages = GetSingleton<ZELLanguages>();
    languages->LoadLanguageList();
    languages->SetLanguage("English");
    // As start-up files them.
    Dispatcher()->Subscribe(mManager, languages, &ZELLanguages::OnNextLanguage);
    Dispatcher()->Subscribe(mManager, languages, &ZELLanguages::OnPreviousLanguage);
    mManager->FindAction(20)();
    // The language's name is compared as UTF-8, where the n with tilde is the two bytes c3 b1,
    // while the texts are UTF-16 strings.
    EXPECT_EQ(languages->mCurrentLanguage, "Espa\xc3\xb1ol");
    EXPECT_EQ(languages->mTexts["T"], u"T\u00edtulo");
    mManager->FindAction(21)();
    EXPECT_EQ(languages->mCurrentLanguage, "English");
}

struct SceneActionCase {
    int32_t action;
    // The pending file expected afterwards.
    std::string next;
    bool pushes;         // the file pending before is pushed on the history
    bool enabledAfter;   // the manager's on switch afterwards (it starts on)
};

// Actions 11 and 14 fade towards the file that is already pending, so Now.json stays and nothing
// is pushed. Action 12 is the one in this table that leaves the manager switched off.
const SceneActionCase kSceneActions[] = {
    {7, "./data/jsons/CharacterSelect.json", true, true},
    {12, "./data/jsons/MainMenu.json", true, false},
    {13, "./data/jsons/Tutorial.json", true, true},
    {32, "./data/jsons/Credits.json", true, true},
    {33, "./data/jsons/Credits.json", true, true},
    {11, "./data/jsons/Now.json", false, true},
    {14, "./data/jsons/Now.json", false, true},
};

TEST_F(MenuTest, SceneActionsAskForTheirFilesBehindAFade) {
    AddSpace("Main");
    StartScene();
    Graphics* graphics = GetSingleton<Graphics>();
    for (const SceneActionCase& c : kSceneActions) {
        // The state is set again for each action, and the fade, the graphics pause and the mouse
        // flag get the opposite of what is checked below. A value left over from the action before
        // cannot pass for the effect of this one.
        mScene->mNextScene = "./data/jsons/Now.json";
        mScene->mHistory.clear();
        graphics->mFading = false;
        graphics->mFadeTarget = 1.0f;
        graphics->mPaused = true;
        mManager->mEnabled = true;
        mManager->mMouseOverButton = true;
        mManager->FindAction(c.action)();
        EXPECT_EQ(mScene->mNextScene, c.next) << c.action;
        EXPECT_EQ(mScene->mHistory.size(), c.pushes ? 1u : 0u) << c.action;
        EXPECT_TRUE(Fading()) << c.action;
        EXPECT_FALSE(mManager->mMouseOverButton) << c.action;
        EXPECT_EQ(mManager->mEnabled, c.enabledAfter) << c.action;
        if (c.action == 12 || c.action == 14) {
            EXPECT_FALSE(graphics->mPaused) << c.action << " clears the graphics pause";
        }
    }
    // In the loop the manager was already on, so action 11 is run once more from the off state to
    // show that it switches it on itself.
    mManager->mEnabled = false;
    mManager->FindAction(11)();
    EXPECT_TRUE(mManager->mEnabled) << "Play switches the menus on";
}

TEST_F(MenuTest, CloseGameEndsTheFrameLoop) {
    GetSingleton<Window>()->mRunning = true;
    mManager->FindAction(4)();
    EXPECT_FALSE(GetSingleton<Window>()->mRunning);
}

TEST_F(MenuTest, ActionsThatStartEverySpaceAgainLeaveEachHandlerFiledOnce) {
    Space* main = AddSpace("Main");
    GameObject* controller = AddObject(main, "SelectionController");
    auto* selector = controller->AddComp<CharacterSelectorComp>();
    GameObject* maps = AddObject(main, "Maps");
    maps->AddComp<MapSelector>();
    StartScene();
    // Added after StartScene, so the object has to be initialised and started by hand, in that
    // order.
    GameObject* title = AddObject(main, "Title");
    title->AddComp<MainMenuController>();
    title->Initialize();
    title->Start();
    // Each of these starts every space again, which gives the components another chance to
    // subscribe. The fade they begin is still on when the messages are sent below.
    for (int32_t action : {7, 32, 33})
        mManager->FindAction(action)();
    // The title screen's controller starts every space again in each frame once a key was seen.
    mInput->mAnyKeyHeld = true;
    Frames(3);
    // During the fade-out the old scene still hears its messages: each once.
    CharacterSelectedZELMessage pick(2);
    Dispatcher()->SendMessage(mScene, &pick);
    // A handler filed twice would have counted this one message as 2.
    EXPECT_EQ(selector->mCount, 1);
    changeMap change;
    // The actions above left a fade running. It is cleared first, so that only the map selector's
    // answer to changeMap can set it again.
    GetSingleton<Graphics>()->mFading = false;
    Dispatcher()->SendMessage(mScene, &change);
    EXPECT_TRUE(GetSingleton<Graphics>()->mFading) << "the map selector still hears its message";
}

TEST_F(MenuTest, PauseShowsThePauseMenuOverThePausedRestAndResumeUndoesIt) {
    Space* main = AddSpace("Main");
    Space* pause = AddSpace("PauseMenu", false);
    Space* settings = AddSpace("Settings menu");
    Space* destructive = AddSpace("Destructive action");
    auto* selected = AddButton<GenericButtonComp>(main, "Selected", {});
    StartScene();
    mManager->mEnabled = true;
    mManager->SelectButton(selected->mId);
    destructive->mPaused = true;
    // The manager had to be on for SelectButton to work. It is switched off again so that the
    // pause action can be seen to switch it on.
    mManager->mEnabled = false;

    mManager->FindAction(0)();
    EXPECT_TRUE(mManager->mEnabled);
    EXPECT_TRUE(pause->mEnabled);
    EXPECT_FALSE(pause->mPaused);
    EXPECT_TRUE(main->mPaused);
    EXPECT_FALSE(settings->mEnabled) << "settings spaces are hidden";
    EXPECT_TRUE(destructive->mPaused) << "\"Destructive action\" keeps its pause";
    EXPECT_EQ(selected->mRenderable->mRegion, "Fase1") << "the deselect look";
    EXPECT_EQ(mManager->mSelectedId, selected->mId) << "the selection itself stays";
    EXPECT_TRUE(GetSingleton<Graphics>()->mPaused);

    // Set by hand, so that resuming has a flag to clear. The buttons of a menu that has just been
    // hidden cannot be relied on to do it.
    mManager->mMouseOverButton = true;
    mManager->FindAction(1)();
    EXPECT_FALSE(mManager->mEnabled);
    EXPECT_FALSE(pause->mEnabled);
    EXPECT_FALSE(main->mPaused);
    EXPECT_FALSE(mManager->mMouseOverButton);
    EXPECT_FALSE(GetSingleton<Graphics>()->mPaused);
}

TEST_F(MenuTest, PauseWithoutAPauseMenuOnlySwitchesTheMenusOn) {
    Space* main = AddSpace("Main");
    StartScene();
    // No space here is named "PauseMenu". The action then stops after switching the manager on,
    // and neither "Main" nor the graphics is paused.
    mManager->FindAction(0)();
    EXPECT_TRUE(mManager->mEnabled);
    EXPECT_FALSE(main->mPaused);
    EXPECT_FALSE(GetSingleton<Graphics>()->mPaused);
}

// The settings spaces of both menus; a "PauseMenu" only in the level.
class SettingsTest : public MenuTest {
protected:
    // Builds either menu and switches the manager on. The button that opens the settings lies in
    // "PauseMenu" for a level and in "Main" otherwise, where mPause stays null. The order of the
    // page names matters, since a test picks mPages[2] for "Graphics settings".
    void Build(bool level) {
        mMain = AddSpace("Main");
        if (level)
            mPause = AddSpace("PauseMenu", false);
        mMenu = AddSpace("Settings menu", false);
        for (const char* page : {"Audio settings", "Controls settings", "Graphics settings", "Language settings"})
            mPages.push_back(AddSpace(page, false));
        mOther = AddSpace("HUD");
        mOpener = AddButton<GenericButtonComp>(level ? mPause : mMain, "Settings", {{"type", 2}});
        StartScene();
        mManager->mEnabled = true;
    }
    Space* mMain = nullptr;
    Space* mPause = nullptr;
    Space* mMenu = nullptr;
    Space* mOther = nullptr;
    std::vector<Space*> mPages;
    GenericButtonComp* mOpener = nullptr;
};

TEST_F(SettingsTest, InTheMainMenuSettingsOpenOverThePausedMenuAndCloseToEverySpaceRunning) {
    Build(false);
    mManager->SelectButton(mOpener->mId);
    // One page is left showing on purpose, so that opening the settings has a page to hide.
    mPages[2]->SetEnabled(true);
    mManager->FindAction(2)();
    EXPECT_TRUE(mMenu->mEnabled);
    EXPECT_FALSE(mMenu->mPaused);
    for (Space* page : mPages) {
        EXPECT_FALSE(page->mEnabled) << page->mName;
        EXPECT_FALSE(page->mPaused) << page->mName;
    }
    EXPECT_TRUE(mMain->mPaused);
    EXPECT_TRUE(mOther->mPaused);
    EXPECT_EQ(mOpener->mRenderable->mRegion, "Fase1");

    mManager->FindAction(3)();
    EXPECT_FALSE(mMenu->mEnabled);
    // Closing runs every space again, the hidden ones included, so the check goes through the
    // scene's whole list.
    for (Space* space : mScene->mSpaces)
        EXPECT_FALSE(space->mPaused) << space->mName;
}

TEST_F(SettingsTest, InThePauseMenuSettingsCloseBackToThePauseMenuAlone) {
    Build(true);
    mManager->FindAction(0)();
    // Opening the settings from a paused level pauses the pause menu as well but leaves it shown
    // beneath them.
    mManager->FindAction(2)();
    EXPECT_TRUE(mMenu->mEnabled);
    EXPECT_TRUE(mPause->mPaused);
    EXPECT_TRUE(mPause->mEnabled);
    mManager->mMouseOverButton = true;
    mManager->FindAction(3)();
    EXPECT_FALSE(mMenu->mEnabled);
    // Only the pause menu runs again. "Main" and "HUD" stay paused, because leaving the settings
    // does not resume the level.
    EXPECT_FALSE(mPause->mPaused);
    EXPECT_TRUE(mMain->mPaused);
    EXPECT_TRUE(mOther->mPaused);
    EXPECT_FALSE(mManager->mMouseOverButton);
}

struct PageCase {
    int32_t action;
    const char* page;
};

const PageCase kPages[] = {
    {5, "Audio settings"},
    {31, "Controls settings"},
    {6, "Graphics settings"},
    {22, "Language settings"},
};

TEST_F(SettingsTest, EachPageActionShowsItsPageAloneAndRunsAllFour) {
    Build(false);
    mManager->FindAction(2)();
    for (const PageCase& c : kPages) {
        // All four pages and "Main" are paused before each action. The pages must come out
        // running, even the three that end up hidden, while "Main" must stay as it was.
        for (Space* page : mPages)
            page->mPaused = true;
        mMain->mPaused = true;
        mManager->FindAction(c.action)();
        for (Space* page : mPages) {
            EXPECT_EQ(page->mEnabled, page->mName == c.page) << c.action << " " << page->mName;
            EXPECT_FALSE(page->mPaused) << c.action << " " << page->mName;
        }
        EXPECT_TRUE(mMenu->mEnabled) << c.action;
        EXPECT_TRUE(mMain->mPaused) << c.action << ": other spaces are not touched";
    }
}

TEST_F(MenuTest, OpenSpaceShowsTheGroupAndEndsOnItsLastMapButton) {
    Space* main = AddSpace("Main");
    Space* peter = AddSpace("peter_levels");
    Space* mermaid = AddSpace("mermaid_levels", false);
    auto* opener = AddButton<TextSpaceButtonComp>(main, "Opener", {{"type", 15}, {"space", "mermaid_levels"}});
    auto* first = AddButton<MapButtonComp>(mermaid, "Level 1", {{"type", 10}, {"map", "a.json"}, {"difficulty", 2}});
    // Ids are 0 for the opener, 1 for "Level 1", 2 for this button and 3 for "Level 2". It stands
    // between the two map buttons and must not take part in the walk over them.
    AddButton<TextButtonComp>(mermaid, "Close", {{"type", 16}});
    auto* second = AddButton<MapButtonComp>(mermaid, "Level 2", {{"type", 10}, {"map", "b.json"}, {"difficulty", 3}});
    StartScene();
    // Paused by hand, to show that the action changes which spaces are shown and leaves the paused
    // flags alone.
    mermaid->mPaused = true;
    std::vector<int> shown;
    struct Shown {
        std::vector<int>* out;
        void On(showDifficulty* m) { out->push_back(m->mDifficulty); }
    } listener{&shown};
    // The map buttons send showDifficulty under their own space, so the listener is filed under
    // that space and not under the manager or the scene.
    Dispatcher()->Subscribe(mermaid, &listener, &Shown::On);
    mManager->mEnabled = true;
    mManager->SelectButton(opener->mId);

    mManager->FindAction(15)();
    EXPECT_TRUE(main->mEnabled);
    EXPECT_TRUE(mermaid->mEnabled);
    EXPECT_FALSE(peter->mEnabled);
    EXPECT_TRUE(mermaid->mPaused) << "paused flags are not touched";
    EXPECT_EQ(mManager->mSelectedId, second->mId);
    // Each map button is selected in turn and announces its difficulty: 2 from "Level 1", then 3
    // from "Level 2", where the selection ends.
    EXPECT_EQ(shown, (std::vector<int>{2, 3}));
    EXPECT_FALSE(first->mLevelRenderable->mBlurEdge) << "the first lost its look on the way";
    EXPECT_TRUE(second->mLevelRenderable->mBlurEdge);

    // Without an outline button selected the action does nothing.
    peter->SetEnabled(true);
    // "Level 2" is selected now and not the opener. "peter_levels", shown again just before, would
    // be hidden if the action went ahead.
    mManager->FindAction(15)();
    EXPECT_TRUE(peter->mEnabled);
}

struct CloseCase {
    const char* space;
    // The id in "Main" that must be selected after closing. It equals the button's position there,
    // because that space is initialised first.
    int32_t selected;
};

const CloseCase kClose[] = {
    {"peter_levels", 2},
    {"mermaid_levels", 0},
    {"hansel_levels", 4},
    {"other_levels", 3},
};

TEST_F(MenuTest, CloseASpaceShowsOnlyMainAndSelectsTheGroupsOwnButton) {
    Space* main = AddSpace("Main");
    // Five buttons take ids 0 to 4, which covers every id in the table. The Close buttons follow
    // from 5.
    for (int i = 0; i < 5; ++i)
        AddButton<GenericButtonComp>(main, "Main " + std::to_string(i), {});
    std::vector<GenericButtonComp*> closers;
    for (const CloseCase& c : kClose) {
        Space* group = AddSpace(c.space, false);
        closers.push_back(AddButton<TextButtonComp>(group, "Close", {{"type", 16}}));
    }
    StartScene();
    mManager->mEnabled = true;
    // The action takes no argument. The rounds differ only in the group that is shown and the
    // Close button that is selected, and each must lead to that group's own button in "Main".
    for (size_t i = 0; i < std::size(kClose); ++i) {
        Space* group = closers[i]->mOwner->mSpace;
        group->SetEnabled(true);
        mManager->SelectButton(closers[i]->mId);
        mManager->FindAction(16)();
        EXPECT_EQ(mManager->mSelectedId, kClose[i].selected) << kClose[i].space;
        EXPECT_FALSE(group->mEnabled) << kClose[i].space;
        EXPECT_TRUE(main->mEnabled) << kClose[i].space;
    }
}

class SpecialSpaceTest : public MenuTest {
protected:
    // Leaves the special space already open, so each test starts from that state. Ids are 0 to 3
    // in "Main", 4 for the opener, 5 for "Yes" and 6 for "No". The file name goes to
    // mCurrentScene, which is what the two closing tests vary.
    void Build(const std::string& sceneFile) {
        mScene->mCurrentScene = sceneFile;
        mMain = AddSpace("Main");
        mPause = AddSpace("PauseMenu");
        mSettings = AddSpace("Settings menu");
        mDestructive = AddSpace("Destructive action", false);
        for (int i = 0; i < 4; ++i)
            AddButton<GenericButtonComp>(mMain, "Main " + std::to_string(i), {});
        mOpener = AddButton<TextSpaceButtonComp>(mSettings, "Quit", {{"type", 34}, {"space", "Destructive action"}});
        mYes = AddButton<GenericButtonComp>(mDestructive, "Yes", {{"type", 4}});
        mNo = AddButton<GenericButtonComp>(mDestructive, "No", {{"type", 35}});
        StartScene();
        mManager->mEnabled = true;
        // Action 34 is run with its own button selected, the one that carries the name of the
        // space to open. This works only with the manager already on.
        mManager->SelectButton(mOpener->mId);
        mManager->FindAction(34)();
    }
    Space* mMain = nullptr;
    Space* mPause = nullptr;
    Space* mSettings = nullptr;
    Space* mDestructive = nullptr;
    GenericButtonComp* mOpener = nullptr;
    GenericButtonComp* mYes = nullptr;
    GenericButtonComp* mNo = nullptr;
};

TEST_F(SpecialSpaceTest, OpenSpecialSpaceHidesTheSettingsAndShowsTheSpaceOverTheRest) {
    Build("./data/jsons/MainMenu.json");
    EXPECT_FALSE(mSettings->mEnabled) << "\"Settings menu\" is a settings space";
    EXPECT_TRUE(mDestructive->mEnabled);
    EXPECT_FALSE(mDestructive->mPaused);
    EXPECT_TRUE(mMain->mEnabled);
    EXPECT_TRUE(mMain->mPaused);
    EXPECT_TRUE(mPause->mEnabled);
    EXPECT_TRUE(mPause->mPaused);
    // Ids 0 to 3 lie in a paused space and 4 in a hidden one, so the first button that can be
    // selected is "Yes" with id 5.
    EXPECT_EQ(mManager->mSelectedId, mYes->mId) << "the first button of the space that runs";
}

TEST_F(SpecialSpaceTest, CloseSpecialSpaceRunsTheMainMenuAgainButNotALevel) {
    Build("./data/jsons/MainMenu.json");
    mManager->SelectButton(mNo->mId);
    mManager->FindAction(35)();
    EXPECT_FALSE(mDestructive->mEnabled);
    EXPECT_FALSE(mMain->mPaused);
    EXPECT_FALSE(mPause->mPaused);
    // The last of the four buttons in "Main", ids 0 to 3.
    EXPECT_EQ(mManager->mSelectedId, 3);
}

TEST_F(SpecialSpaceTest, CloseSpecialSpaceInALevelLeavesItsMainSpacePaused) {
    Build("./data/jsons/NIVEL_1.json");
    mManager->SelectButton(mNo->mId);
    mManager->FindAction(35)();
    EXPECT_FALSE(mDestructive->mEnabled);
    // The steps are those of the test above, and only the scene file differs. In a level the pause
    // menu runs again while "Main" stays paused, so closing the question does not resume play.
    EXPECT_TRUE(mMain->mPaused);
    EXPECT_FALSE(mPause->mPaused);
}

} // namespace
} // namespace ZEL
