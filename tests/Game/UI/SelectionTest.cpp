// Character and map selection: picks and their previews, the selections file, undoing picks with
// Escape, the character buttons' outlines, and the small controllers of the menu scenes.
#include "Engine/Animation/SkeletonAnimComp.h"
#include "Engine/Audio/Emitter.h"
#include "Engine/Resources/ResourceManager.h"
#include "Game/UI/CharacterButtonComp.h"
#include "Game/UI/CharacterSelectorComp.h"
#include "Game/UI/MainMenuController.h"
#include "Game/UI/MapSelector.h"
#include "Game/UI/MenuMessages.h"
#include "Game/UI/SceneManager.h"
#include "MenuKit.h"

#include <filesystem>
#include <fstream>

namespace ZEL {
namespace {

using TestKit::MenuTest;

// The index of Escape in the input's key array, as TapKey uses it.
constexpr int kEscape = 27;
// Relative to the working directory, so the tests read and replace the same file that the selector
// writes.
constexpr const char* kSelections = "data/jsons/Selections.json";

// The stream is a temporary, closed at the end of the statement, so the content is on disk before
// the next pick reads it. Binary mode keeps the bytes as given.
void WriteSelections(const std::string& content) {
    std::ofstream(kSelections, std::ios::binary | std::ios::trunc) << content;
}

// Exact comparison suits the outline colours, which are expected to equal the class constants and
// not a computed value.
bool Same(const ZEVec4& a, const ZEVec4& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

// Allows less than 0.001 of difference on each axis, for positions that may have been rounded.
bool Near(const ZEVec3& a, const ZEVec3& b) {
    return std::abs(a.x - b.x) < 1e-3f && std::abs(a.y - b.y) < 1e-3f && std::abs(a.z - b.z) < 1e-3f;
}

// The character-select screen: the controller, nine buttons and "Change to map screen".
class SelectionTest : public MenuTest {
protected:
    // The base set-up must run first, since it fills mScene. The selections file is removed so
    // that picks from an earlier test can't leak in, and the scene gets a current screen and one
    // history entry for Escape to go back to.
    void SetUp() override {
        MenuTest::SetUp();
        std::filesystem::remove(kSelections);
        mScene->mName = "CharacterSelect";
        mScene->mNextScene = "./data/jsons/CharacterSelect.json";
        mScene->mHistory = {"./data/jsons/MainMenu.json"};
        Dispatcher()->Subscribe(mScene, this, &SelectionTest::OnUnselected);
    }

    // Kept apart from SetUp so that a test can write a selections file before the screen starts.
    // Buttons are added in order of character type, which makes the index in mButtons equal to the
    // type; Pick relies on that.
    void Build() {
        mCharacters = AddSpace("Characters");
        GameObject* controller = AddObject(mCharacters, "SelectionController");
        mSelector = controller->AddComp<CharacterSelectorComp>();
        for (int t = 0; t < 9; ++t)
            mButtons.push_back(AddButton<CharacterButtonComp>(mCharacters, "Character " + std::to_string(t),
                                                              {{"type", 8}, {"Character_type", t}}));
        mMapButton = AddButton<GenericButtonComp>(mCharacters, "Maps", {{"type", 9}});
        StartScene();
        mManager->mEnabled = true;
    }

    // Chooses a character without pointer or keys: type 8's action works on the selected button,
    // so the selection comes first. No frame runs, so whatever a test checks straight after a pick
    // has happened at once.
    void Pick(int type) {
        mManager->SelectButton(mButtons[type]->mId);
        mManager->FindAction(8)();
    }
    // Keeps the players in order of arrival, so tests can check the order of the undos as well as
    // their number.
    void OnUnselected(playerUnselected* message) { mUnselected.push_back(message->mPlayer); }
    // Parsing with exceptions off turns broken text into a discarded value, so a bad file fails
    // the comparison and doesn't throw out of the test.
    json Selections() const { return json::parse(TestKit::ReadFile(kSelections), nullptr, false); }

    Space* mCharacters = nullptr;
    CharacterSelectorComp* mSelector = nullptr;
    std::vector<CharacterButtonComp*> mButtons;
    GenericButtonComp* mMapButton = nullptr;
    std::vector<int> mUnselected;
};

// The file starts with a choice for player 2 and a foreign member. The first pick may change
// player 1 alone, so both must survive it.
TEST_F(SelectionTest, EachPickShowsItsPreviewAndWritesItsPlayersChoice) {
    WriteSelections(R"({"player2": {"Type": 7}, "extra": true})");
    Build();
    Pick(3);
    EXPECT_EQ(mSelector->mCount, 1);
    ASSERT_NE(mSelector->mFirstPreview, nullptr);
    EXPECT_EQ(mSelector->mFirstPreview->mName, "Selection");
    EXPECT_EQ(mSelector->mFirstPreview->mSpace, mCharacters);
    TransformComp* first = mSelector->mFirstPreview->GetComp<TransformComp>();
    EXPECT_TRUE(Near(first->mLocal.mPosition, ZEVec3(249.217f, 76.215f, 0.0f)));
    EXPECT_EQ(first->mLocal.mScale.x, 200.0f);
    EXPECT_EQ(first->mLocal.mScale.y, 200.0f);
    EXPECT_EQ(Selections(), json::parse(R"({"extra": true, "player1": {"Type": 3}, "player2": {"Type": 7}})"));
    EXPECT_TRUE(mButtons[3]->mChosen);
    EXPECT_EQ(mButtons[3]->mChosenBy, 1);

    // The second pick belongs to player 2 and overwrites the 7 that was in the file with 8.
    Pick(8);
    EXPECT_EQ(mSelector->mCount, 2);
    ASSERT_NE(mSelector->mSecondPreview, nullptr);
    EXPECT_TRUE(Near(mSelector->mSecondPreview->GetComp<TransformComp>()->mLocal.mPosition,
                     ZEVec3(475.159f, -369.235f, 0.0f)));
    EXPECT_EQ(mButtons[8]->mChosenBy, 2);
    // Compared as text, because comparing parsed values would not notice a change in indentation,
    // member order or the ending.
    EXPECT_EQ(TestKit::ReadFile(kSelections), "{\n"
                                              "    \"extra\": true,\n"
                                              "    \"player1\": {\n"
                                              "        \"Type\": 3\n"
                                              "    },\n"
                                              "    \"player2\": {\n"
                                              "        \"Type\": 8\n"
                                              "    }\n"
                                              "}")
        << "four spaces, sorted members, no line end at the end";
    EXPECT_TRUE(mUnselected.empty());
}

TEST_F(SelectionTest, AThirdPickReplacesTheSecondPlayersChoice) {
    Build();
    Pick(0);
    Pick(1);
    // Held on to so that the old preview can be checked after the third pick has put another in
    // its place; it is expected to be marked as destroyed, not yet freed.
    GameObject* replaced = mSelector->mSecondPreview;
    Pick(5);
    EXPECT_EQ(mUnselected, std::vector<int>{2});
    EXPECT_EQ(mSelector->mCount, 2);
    EXPECT_NE(mSelector->mSecondPreview, nullptr);
    EXPECT_TRUE(replaced->mDestroyed);
    // The replaced character has to become free again: its chosen flag and its outline both go,
    // while player 1's pick of 0 stays in the file.
    EXPECT_FALSE(mButtons[1]->mChosen);
    EXPECT_FALSE(mButtons[1]->mCharacterRenderable->mBlurEdge);
    EXPECT_EQ(mButtons[5]->mChosenBy, 2);
    EXPECT_EQ(Selections()["player2"]["Type"], 5);
    EXPECT_EQ(Selections()["player1"]["Type"], 0);
}

TEST_F(SelectionTest, EscapeUndoesThePicksOneAFrameLaterThenStepsBack) {
    Build();
    Pick(2);
    Pick(4);
    GameObject* second = mSelector->mSecondPreview;
    // TapKey runs one frame with the key down and then releases it. That frame only notes the
    // undo; the preview goes in the Frame call further down.
    TapKey(kEscape);
    EXPECT_EQ(mSelector->mSecondPreview, second) << "the undo waits for the next frame";
    EXPECT_EQ(mScene->mNextScene, "./data/jsons/CharacterSelect.json") << "a preview keeps the screen";
    Frame();
    EXPECT_EQ(mSelector->mSecondPreview, nullptr);
    EXPECT_NE(mSelector->mFirstPreview, nullptr);
    EXPECT_EQ(mSelector->mCount, 1);
    EXPECT_EQ(mUnselected, std::vector<int>{2});
    EXPECT_FALSE(mButtons[4]->mChosen);

    // The second Escape takes back player 1's pick, so the picks are undone in the reverse of the
    // order they were made: 2, then 1.
    TapKey(kEscape);
    Frame();
    EXPECT_EQ(mSelector->mFirstPreview, nullptr);
    EXPECT_EQ(mSelector->mCount, 0);
    EXPECT_EQ(mUnselected, (std::vector<int>{2, 1}));
    EXPECT_FALSE(mButtons[2]->mChosen);

    TapKey(kEscape);
    EXPECT_EQ(mScene->mNextScene, "./data/jsons/MainMenu.json") << "no preview: back in the history";
    // With nothing left to undo, the message still goes out, now with player 0, and the count
    // stays at 0 and doesn't drop below it.
    Frame();
    EXPECT_EQ(mUnselected, (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(mSelector->mCount, 0);
}

TEST_F(SelectionTest, TheMapScreenFollowsOnlyOnceBothPlayersHaveChosen) {
    Build();
    Pick(0);
    // The map screen is asked for after one pick. The request is remembered, not refused, and the
    // frames that follow must leave the scene alone.
    mManager->SelectButton(mMapButton->mId);
    mManager->FindAction(9)();
    EXPECT_TRUE(mSelector->mMapScreenRequest);
    Frames(3);
    EXPECT_EQ(mScene->mNextScene, "./data/jsons/CharacterSelect.json");
    // The second pick completes the pair, and the next frame acts on the request made earlier
    // without the map button being used again.
    Pick(1);
    Frame();
    EXPECT_EQ(mScene->mNextScene, "./data/jsons/MapSelect.json");
    EXPECT_EQ(mScene->mHistory.back(), "./data/jsons/CharacterSelect.json");
}

// The text of a selections file, and what the file should hold after player 1 picks character 6.
struct BrokenCase {
    const char* content;
    json expected;
};

TEST_F(SelectionTest, ABrokenSelectionsFileOrMemberIsReadAsEmpty) {
    // The first three are no usable object as a whole: empty, cut off, and an array. In the fourth
    // just player1 is unusable, so player2 is kept. In the last player1 is an object with a wrong
    // Type, so Type is replaced and "Hat" stays.
    const BrokenCase cases[] = {
        {"", json::parse(R"({"player1": {"Type": 6}})")},
        {"{\"player1\": {\"Ty", json::parse(R"({"player1": {"Type": 6}})")},
        {"[1, 2]", json::parse(R"({"player1": {"Type": 6}})")},
        {R"({"player1": 5, "player2": {"Type": 1}})", json::parse(R"({"player1": {"Type": 6}, "player2": {"Type": 1}})")},
        {R"({"player1": {"Type": "x", "Hat": 1}})", json::parse(R"({"player1": {"Type": 6, "Hat": 1}})")},
    };
    Build();
    for (const BrokenCase& c : cases) {
        WriteSelections(c.content);
        // Makes the pick count as player 1's in each round; without it the second round would
        // write player2 and the later ones would replace that.
        mSelector->mCount = 0;
        TestKit::Printed([&] { Pick(6); });
        EXPECT_EQ(Selections(), c.expected) << c.content;
    }
}

TEST_F(SelectionTest, OutlinesShowWhoChoosesNowAndWhoChose) {
    Build();
    CharacterButtonComp* a = mButtons[0];
    CharacterButtonComp* b = mButtons[1];
    mManager->SelectButton(a->mId);
    EXPECT_TRUE(a->mCharacterRenderable->mBlurEdge);
    EXPECT_TRUE(a->mPulsing);
    EXPECT_TRUE(Same(a->mCharacterRenderable->mOutlineColor, CharacterButtonComp::kFirstPlayerColour));
    mManager->FindAction(8)();
    // Takes the hover look off A before B is selected. A has been chosen by now, so it keeps its
    // outline and colour but stops pulsing.
    mManager->DeselectLook();
    mManager->SelectButton(b->mId);
    EXPECT_TRUE(Same(b->mCharacterRenderable->mOutlineColor, CharacterButtonComp::kSecondPlayerColour))
        << "after the first pick the second player chooses";
    EXPECT_TRUE(a->mCharacterRenderable->mBlurEdge) << "a chosen button keeps its outline";
    EXPECT_TRUE(Same(a->mCharacterRenderable->mOutlineColor, CharacterButtonComp::kFirstPlayerColour));
    EXPECT_FALSE(a->mPulsing);
    // B was selected but never picked, so nothing holds its outline once it is deselected.
    b->OnDeselect();
    EXPECT_FALSE(b->mCharacterRenderable->mBlurEdge) << "an unchosen button loses it";
}

// Runs 60 frames of 1/60 second, one full swell and shrink. A frame moves the pulse by 0.2 / 60,
// about 0.0033, so the tolerances of 0.005 at the top and 0.01 at the bottom leave room for a step
// past the turning point.
TEST_F(SelectionTest, TheOutlineSwellsAndShrinksBetweenZeroAndATenth) {
    Build();
    CharacterButtonComp* button = mButtons[0];
    mManager->SelectButton(button->mId);
    float highest = 0.0f;
    bool shrank = false;
    for (int frame = 0; frame < 60; ++frame) {
        // Taken before the frame so that a single falling step is enough to show that the pulse
        // turned round.
        const float before = button->mPulse;
        Frame();
        highest = std::max(highest, button->mPulse);
        shrank = shrank || button->mPulse < before;
        EXPECT_GE(button->mPulse, -0.01f);
        // The renderable must carry the current pulse after the frame, not the value of the frame
        // before.
        EXPECT_EQ(button->mCharacterRenderable->mBlurExtraSize, button->mPulse);
    }
    EXPECT_NEAR(highest, 0.1f, 0.005f);
    EXPECT_TRUE(shrank);
    // At 0.2 a second, half a second takes it up to 0.1 and the next half back down to 0.
    EXPECT_NEAR(button->mPulse, 0.0f, 0.01f);
}

// Uses the plain fixture, so no selection controller exists: the button has to work with a null
// mSelector, falling back to the first player's colour.
TEST_F(MenuTest, ACharacterButtonWithoutASelectionScreenOutlinesInTheFirstPlayersColour) {
    Space* main = AddSpace("Main");
    auto* button = AddButton<CharacterButtonComp>(main, "Lonely", {{"type", 8}, {"Character_type", 2}});
    StartScene();
    EXPECT_EQ(button->mSelector, nullptr);
    // The spelling is the value the button really holds when its object has no emitter, so it must
    // match letter for letter.
    EXPECT_EQ(button->mSoundName, "NotFaound");
    mManager->mEnabled = true;
    mManager->SelectButton(button->mId);
    EXPECT_TRUE(Same(button->mCharacterRenderable->mOutlineColor, CharacterButtonComp::kFirstPlayerColour));
    mManager->FindAction(8)();
    EXPECT_TRUE(button->mChosen);
    // The pick still marks the button as chosen, but the player's number stays 0, since there is
    // no selector to count it.
    EXPECT_EQ(button->mChosenBy, 0) << "nobody counted the pick";
}

TEST_F(MenuTest, ACharacterButtonTakesItsSoundNameFromItsEmittersFirstSound) {
    Space* main = AddSpace("Main");
    auto* named = AddButton<CharacterButtonComp>(main, "Named", {{"Character_type", 1}});
    // The entry starts without a sound; the handle is put into it below, before StartScene, after
    // which the name is checked.
    named->mOwner->AddComp<EmiterComp>()->mAudios.emplace_back();
    auto* sound = new Sound();
    // The name is the last part of the path without folders or extension, so this one gives
    // "Jump".
    sound->mPath = FilePath(".\\data\\Music_Sounds\\SOUND FX\\Juego\\Jump.mp3");
    TResource<Sound>* handle = GetResource<Sound>("Jump.mp3");
    handle->SetData(sound, true);
    named->mOwner->GetComp<EmiterComp>()->mAudios.back().mSound = handle;
    // An emitter whose entry has no sound gives "Not Defined", a different text from the one for a
    // button without an emitter.
    auto* empty = AddButton<CharacterButtonComp>(main, "Empty", {{"Character_type", 1}});
    empty->mOwner->AddComp<EmiterComp>()->mAudios.emplace_back();
    StartScene();
    EXPECT_EQ(named->mSoundName, "Jump");
    EXPECT_EQ(empty->mSoundName, "Not Defined");
}

TEST_F(MenuTest, APreviewPlaysItsCharactersIdleAnimation) {
    if (!LoadSkeletons())
        GTEST_SKIP() << "no OpenGL 3.3 context here";
    Space* characters = AddSpace("Characters");
    GameObject* controller = AddObject(characters, "SelectionController");
    auto* selector = controller->AddComp<CharacterSelectorComp>();
    StartScene();
    // Sent straight to the scene, as no character buttons exist here; the selector alone must turn
    // the message into a preview.
    CharacterSelectedZELMessage pick(7);
    Dispatcher()->SendMessage(mScene, &pick);
    ASSERT_NE(selector->mFirstPreview, nullptr);
    auto* skeleton = selector->mFirstPreview->GetComp<SkeletonAnimComp>();
    ASSERT_NE(skeleton, nullptr);
    ASSERT_NE(skeleton->animation_state, nullptr);
    spine::TrackEntry* entry = skeleton->animation_state->getCurrent(0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(std::string(entry->getAnimation()->getName()), "character_idle");
    EXPECT_TRUE(entry->getLoop());

    // 12 lies outside the types 0 to 8 that the screen's buttons use. It still counts as the
    // second pick and gets a preview object, but one whose skeleton component has no data.
    CharacterSelectedZELMessage unknown(12);
    Dispatcher()->SendMessage(mScene, &unknown);
    ASSERT_NE(selector->mSecondPreview, nullptr);
    EXPECT_EQ(selector->mSecondPreview->GetComp<SkeletonAnimComp>()->my_spine, nullptr) << "no skeleton data";
}

TEST_F(MenuTest, TheTitleControllerLeavesOnAnyKeyButNotOnAClick) {
    Space* main = AddSpace("Main");
    AddObject(main, "Title")->AddComp<MainMenuController>();
    StartScene();
    mScene->mNextScene = "./data/jsons/MainMenu.json";
    // A fresh press and then a held button, over two frames, with no key down: neither may leave
    // the title.
    mInput->mMouse[0] = 2;
    Frames(2);
    EXPECT_EQ(mScene->mNextScene, "./data/jsons/MainMenu.json");
    mInput->mKeys['W'] = 1;
    // Set by hand along with the key, because the fixture's frame ages keys and buttons but
    // doesn't work out this flag.
    mInput->mAnyKeyHeld = true;
    Frame();
    EXPECT_EQ(mScene->mNextScene, "./data/jsons/CharacterSelect.json");
    mInput->mKeys['W'] = 0;
    mInput->mAnyKeyHeld = false;
    // Cleared after the key is up, so if it is set again the controller itself has asked once
    // more, without new input.
    GetSingleton<Graphics>()->mFading = false;
    Frame();
    EXPECT_TRUE(GetSingleton<Graphics>()->mFading) << "it keeps asking until the scene is replaced";
}

TEST_F(MenuTest, TheSceneManagerSwitchesTheMenusOnAndTheMapSelectorChangesOnChangeMap) {
    Space* main = AddSpace("Main");
    AddObject(main, "Manager")->AddComp<SceneManager>();
    AddObject(main, "Maps")->AddComp<MapSelector>();
    // Shows that the menus are off beforehand, so the check after StartScene proves that the start
    // turned them on.
    ASSERT_FALSE(mManager->mEnabled);
    StartScene();
    EXPECT_TRUE(mManager->mEnabled);
    // StartScene has already started this space. The map selector must still answer changeMap
    // after a second start.
    main->Start();
    Graphics* graphics = GetSingleton<Graphics>();
    // Cleared just before the message, so a fade seen afterwards can come from changeMap alone.
    graphics->mFading = false;
    changeMap change;
    Dispatcher()->SendMessage(mScene, &change);
    EXPECT_TRUE(graphics->mFading);
    EXPECT_EQ(graphics->mFadeTarget, 0.0f);
}

} // namespace
} // namespace ZEL
