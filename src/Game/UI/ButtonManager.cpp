/*
 * Drives the menus from keyboard and gamepads and holds the actions their buttons run. Update
 * handles pause and back first, then turns one input at a time into a step of the selection or a
 * call of the selected button's action. The actions are plain function pointers without an object,
 * so they reach the manager, the scene and the selection through singletons, and several depend on
 * mSelectedId naming the button that was pressed. Menus are spaces of the scene that the actions
 * show, hide, pause or wake, while changes of settings go out as messages under the manager.
 */
#include "Game/UI/ButtonManager.h"

#include "Engine/App/Scene.h"
#include "Engine/Core/FRC.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Input.h"
#include "Engine/Core/MessageDispatcher.h"
#include "Engine/Core/Singleton.h"
#include "Engine/Core/Space.h"
#include "Engine/Core/Window.h"
#include "Engine/Graphics/Graphics.h"
#include "Game/UI/CharacterButtonComp.h"
#include "Game/UI/CharacterSelectorComp.h"
#include "Game/UI/GenericButtonComp.h"
#include "Game/UI/Languages.h"
#include "Game/UI/MapButtonComp.h"
#include "Game/UI/MenuMessages.h"
#include "Game/UI/OutlineButtonComp.h"

namespace ZEL {
namespace {

constexpr int kEscape = 27;
constexpr int kSpaceBar = 32;
constexpr unsigned kPadStart = 0x0010;
constexpr unsigned kPadA = 0x1000;
constexpr unsigned kPadB = 0x2000;
// A stick counts once it is past this on an axis, in either direction; exactly 0.3 does not.
constexpr float kStickThreshold = 0.3f;
// Seconds between two accepted moves. The sticks are read by position, not by a fresh press, so
// without the delay a held stick would step in every frame.
constexpr float kRepeatDelay = 0.2f;

// The page names are compared whole here, but the closing actions find these spaces through
// IsSettingsSpace, so a renamed page must still contain "settings" or "Settings".
constexpr const char* kAudioPage = "Audio settings";
constexpr const char* kControlsPage = "Controls settings";
constexpr const char* kGraphicsPage = "Graphics settings";
constexpr const char* kLanguagePage = "Language settings";

ButtonManager* Manager() {
    return GetSingleton<ButtonManager>();
}

Scene* CurrentScene() {
    return GetSingleton<Scene>();
}

bool Contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

// A button without an owner or a space counts as not paused.
bool InPausedSpace(const GenericButtonComp* button) {
    return button->mOwner && button->mOwner->mSpace && button->mOwner->mSpace->mPaused;
}

// Without a button, owner or space the name is empty, which CloseSpaceTarget maps to its default.
std::string SpaceNameOf(const GenericButtonComp* button) {
    if (!button || !button->mOwner || !button->mOwner->mSpace)
        return std::string();
    return button->mOwner->mSpace->mName;
}

void Show(Space* space, bool shown) {
    space->SetEnabled(shown);
}

// The message is taken by value, so that a caller can pass a temporary and its address still holds
// for the whole send.
template <class Message>
void SendFromManager(Message message) {
    Dispatcher()->SendMessage(Manager(), &message);
}

// The deselect look and the selection of every map button among the space's own objects, in
// order: the last enabled one stays selected, and each has announced its difficulty.
void SelectMapButtonsOf(Space* space) {
    ButtonManager* manager = Manager();
    // A copy, so that a selection handler that adds or removes children does not upset the loop.
    std::vector<GameObject*> objects = space->mChildren;
    for (GameObject* object : objects) {
        MapButtonComp* map = object->GetComp<MapButtonComp>();
        if (!map)
            continue;
        // SelectButton leaves the look of the earlier button alone, so that look is taken back
        // first.
        manager->DeselectLook();
        manager->SelectButton(map->mId);
    }
}

// Shows one of the four settings pages and hides the other three; all four run.
void ShowPage(const char* page) {
    for (Space* space : CurrentScene()->mSpaces) {
        const std::string& name = space->mName;
        if (name != kAudioPage && name != kControlsPage && name != kGraphicsPage && name != kLanguagePage)
            continue;
        Show(space, name == page);
        space->mPaused = false;
        // Goes out once the page is shown. The other three pages have no such message.
        if (name == page && name == kGraphicsPage) {
            GraphicsSettingsAppear appear;
            Dispatcher()->SendMessage(Manager(), &appear);
        }
    }
}

// Asks for a menu scene with history and starts every space again, as the menus always have;
// a second Start of a component files no handler twice.
void ChangeToMenu(const char* path) {
    // While the flag is set Update reads no moves, so it is cleared before the button under the
    // pointer goes away with its scene.
    Manager()->mMouseOverButton = false;
    Scene* scene = CurrentScene();
    scene->SetNextScene(path, false);
    scene->ChangeScene();
    // Walks a copy, as a starting space may change the scene's own list.
    std::vector<Space*> spaces = scene->mSpaces;
    for (Space* space : spaces)
        space->Start();
}

enum class Move { None, Left, Right, Up, Down, Confirm };

bool KeyDown(const Input* input, char key) {
    return input->KeyTriggered(static_cast<unsigned char>(key));
}

Move ReadMove(const Input* input) {
    const ZEVec2 first = input->GamepadLeftStick(0);
    const ZEVec2 second = input->GamepadLeftStick(1);
    if (KeyDown(input, 'A') || first.x < -kStickThreshold)
        return Move::Left;
    if (KeyDown(input, 'D') || first.x > kStickThreshold)
        return Move::Right;
    if (KeyDown(input, 'W') || first.y > kStickThreshold)
        return Move::Up;
    if (KeyDown(input, 'S') || first.y < -kStickThreshold)
        return Move::Down;
    if (input->KeyTriggered(kSpaceBar) || input->GamepadTriggered(0, kPadA))
        return Move::Confirm;
    if (KeyDown(input, 'J') || second.x < -kStickThreshold)
        return Move::Left;
    if (KeyDown(input, 'L') || second.x > kStickThreshold)
        return Move::Right;
    if (KeyDown(input, 'I') || second.y > kStickThreshold)
        return Move::Up;
    if (KeyDown(input, 'K') || second.y < -kStickThreshold)
        return Move::Down;
    if (input->GamepadTriggered(1, kPadA))
        return Move::Confirm;
    return Move::None;
}

} // namespace

// The search is case-sensitive, so both spellings are needed: "Settings menu" matches the second
// and "Audio settings" the first.
bool ButtonManager::IsSettingsSpace(const std::string& name) {
    return Contains(name, "settings") || Contains(name, "Settings");
}

// The results are button ids, which RegisterButton hands out in order of registration. They point
// at the intended buttons just as long as the scene registers its buttons in the same order. Any
// other name, the empty one included, gives 3.
int32_t ButtonManager::CloseSpaceTarget(const std::string& spaceName) {
    if (spaceName == "peter_levels")
        return 2;
    if (spaceName == "mermaid_levels")
        return 0;
    if (spaceName == "hansel_levels")
        return 4;
    return 3;
}

bool ButtonManager::Initialize() {
    // The position in the table is the action's id, counted from 0: Pause is 0 and
    // CloseSpecialSpace is 35. Inserting an entry would shift the ids after it, so a new action
    // belongs at the end, with kActionCount raised to match. OpenCredits stands twice and answers
    // to both 32 and 33.
    static constexpr MenuAction kTable[kActionCount] = {
        &ButtonManager::Pause,
        &ButtonManager::Resume,
        &ButtonManager::OpenSettings,
        &ButtonManager::CloseSettings,
        &ButtonManager::CloseGame,
        &ButtonManager::OpenAudioSettings,
        &ButtonManager::OpenGraphicSettings,
        &ButtonManager::OpenCharacterSelect,
        &ButtonManager::PickCharacter,
        &ButtonManager::ChangeToMapScreen,
        &ButtonManager::SelectNextMap,
        &ButtonManager::Play,
        &ButtonManager::OpenMainMenu,
        &ButtonManager::OpenTutorial,
        &ButtonManager::Restart,
        &ButtonManager::OpenSpace,
        &ButtonManager::CloseSpace,
        &ButtonManager::IncreaseGeneralVolume,
        &ButtonManager::DecreaseGeneralVolume,
        &ButtonManager::MuteUnmute,
        &ButtonManager::NextLanguage,
        &ButtonManager::PreviousLanguage,
        &ButtonManager::OpenLanguageSettings,
        &ButtonManager::IncreaseMusicVolume,
        &ButtonManager::DecreaseMusicVolume,
        &ButtonManager::IncreaseSfxVolume,
        &ButtonManager::DecreaseSfxVolume,
        &ButtonManager::NextResolution,
        &ButtonManager::PreviousResolution,
        &ButtonManager::ToggleFullScreen,
        &ButtonManager::ToggleVSync,
        &ButtonManager::OpenControls,
        &ButtonManager::OpenCredits,
        &ButtonManager::OpenCredits,
        &ButtonManager::OpenSpecialSpace,
        &ButtonManager::CloseSpecialSpace,
    };
    for (int32_t id = 0; id < kActionCount; ++id)
        mActions[id] = kTable[id];
    // Until this is turned on, as Pause and Play do, SelectButton refuses and Update skips
    // navigation.
    mEnabled = false;
    return true;
}

void ButtonManager::RegisterButton(GenericButtonComp* button) {
    if (!button)
        return;
    // A button registered again keeps one entry: a stale one would outlive the button.
    auto earlier = mButtons.find(button->mId);
    // The pointer is compared too, because the id a button brings along may belong to another
    // button by now. A button that held 3 while the next id is 5 loses entry 3 and becomes 5.
    if (earlier != mButtons.end() && earlier->second == button)
        mButtons.erase(earlier);
    button->mId = mNextId++;
    mButtons[button->mId] = button;
}

void ButtonManager::UnregisterButton(GenericButtonComp* button) {
    if (!button)
        return;
    auto entry = mButtons.find(button->mId);
    // The same guard as in RegisterButton: a button with an outdated id must not take out the
    // entry of another.
    if (entry != mButtons.end() && entry->second == button)
        mButtons.erase(entry);
    // Numbering restarts when the last button has left, so the next set of buttons gets its ids
    // from 0 again. Buttons registered before that continue the old count, and fixed ids such as
    // those of CloseSpaceTarget would then miss.
    if (mButtons.empty()) {
        mNextId = 0;
        mSelectedId = -1;
    }
}

GenericButtonComp* ButtonManager::FindButton(int32_t id) const {
    auto entry = mButtons.find(id);
    return entry == mButtons.end() ? nullptr : entry->second;
}

MenuAction ButtonManager::FindAction(int32_t id) const {
    auto entry = mActions.find(id);
    return entry == mActions.end() ? nullptr : entry->second;
}

void ButtonManager::SelectButton(int32_t id) {
    // The id -1 stands for no selection. When a call is refused here or below, the earlier
    // selection stays.
    if (!mEnabled || id == -1)
        return;
    GenericButtonComp* button = FindButton(id);
    if (!button || !button->mEnabled)
        return;
    mSelectedId = id;
    button->OnSelect();
}

void ButtonManager::SelectFirstButton() {
    for (const auto& [id, button] : mButtons) {
        // Buttons in paused spaces are passed over, which is how a menu opened on top of others
        // gets the selection.
        if (button->mEnabled && !InPausedSpace(button)) {
            SelectButton(id);
            return;
        }
    }
}

// Changes the look but keeps mSelectedId, so the next move still starts from that button. An id
// whose button is gone is ignored.
void ButtonManager::DeselectLook() {
    if (mSelectedId == -1)
        return;
    if (GenericButtonComp* button = FindButton(mSelectedId))
        button->OnDeselect();
}

void ButtonManager::SetGamePaused(bool paused) {
    Scene* scene = CurrentScene();
    scene->SetSpacesPaused(paused);
    // Settings spaces are hidden on pausing and on resuming alike, so no page left open shows
    // through the next time.
    for (Space* space : scene->mSpaces)
        if (IsSettingsSpace(space->mName))
            Show(space, false);
}

void ButtonManager::Update() {
    Input* input = GetSingleton<Input>();
    if (input->GamepadTriggered(0, kPadStart) || input->GamepadTriggered(1, kPadStart))
        Pause();
    const bool back = input->KeyTriggered(kEscape) || input->GamepadTriggered(0, kPadB) ||
                      input->GamepadTriggered(1, kPadB);
    // A true result means the press was used up inside this scene, and navigation is skipped for
    // the frame.
    if (back && Back())
        return;
    if (mMouseOverButton)
        return;
    // Moves and confirmations are not read while the delay runs. At 0.03 s a frame the timer
    // passes 0.2 after seven frames, at 0.21, and the eighth reads input again.
    if (mRepeatTimer < kRepeatDelay) {
        mRepeatTimer += static_cast<float>(GetSingleton<FRC>()->mFrameTime);
        return;
    }
    // A selection whose button is gone, disabled or in a paused space is dropped, so that the next
    // move starts from a usable button.
    if (mSelectedId != -1) {
        GenericButtonComp* selected = SelectedButton();
        if (!selected || !selected->mEnabled || InPausedSpace(selected))
            mSelectedId = -1;
    }
    if (!mEnabled)
        return;
    const Move move = ReadMove(input);
    if (move == Move::None)
        return;
    // The move that finds no selection picks the first button and is then applied to that button
    // in the same frame.
    if (mSelectedId == -1)
        SelectFirstButton();
    if (GenericButtonComp* selected = SelectedButton()) {
        switch (move) {
        case Move::Left: selected->SelectLeft(); break;
        case Move::Right: selected->SelectRight(); break;
        case Move::Up: selected->SelectUp(); break;
        case Move::Down: selected->SelectDown(); break;
        case Move::Confirm:
            // An action may change scenes or unregister buttons, so the selected button is not
            // touched after this call.
            if (selected->mAction)
                selected->mAction();
            break;
        case Move::None: break;
        }
    }
    mRepeatTimer = 0.0f;
}

// In a level or the tutorial this toggles the pause menu. In the character selection it leaves a
// shown preview to the selector. Elsewhere it goes to the latest scene of the history, if there is
// one, and returns false.
bool ButtonManager::Back() {
    Scene* scene = CurrentScene();
    if (Contains(scene->mName, "NIVEL") || Contains(scene->mName, "Tutorial")) {
        Space* pause = scene->FindSpace("PauseMenu");
        if (pause && pause->mEnabled)
            Resume();
        else
            Pause();
        return true;
    }
    if (scene->mName == "CharacterSelect") {
        // The selector undoes the last pick itself, in the next frame.
        for (CharacterSelectorComp* selector : SelectorsIn(scene->FindSpace("Characters")))
            if (selector->ShowsPreview())
                return true;
    }
    if (!scene->mHistory.empty() && !scene->mHistory.back().empty()) {
        // Copied because pop_back destroys the entry. The history is tested again below since
        // SetNextScene lies between the first test and the removal.
        const std::string previous = scene->mHistory.back();
        scene->SetNextScene(previous, true);
        if (!scene->mHistory.empty())
            scene->mHistory.pop_back();
        scene->ChangeScene();
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// The actions.

void ButtonManager::Pause() {
    ButtonManager* manager = Manager();
    // Comes before the search for the menu, so it takes effect in a scene without a "PauseMenu"
    // too.
    manager->mEnabled = true;
    Space* pause = CurrentScene()->FindSpace("PauseMenu");
    if (!pause)
        return;
    Show(pause, true);
    manager->SetGamePaused(true);
    manager->DeselectLook();
    GetSingleton<Graphics>()->mPaused = true;
}

void ButtonManager::Resume() {
    ButtonManager* manager = Manager();
    // With the manager off, the letter keys and sticks no longer move a menu selection during
    // play.
    manager->mEnabled = false;
    manager->SetGamePaused(false);
    if (Space* pause = CurrentScene()->FindSpace("PauseMenu")) {
        Show(pause, false);
        pause->mPaused = false;
    }
    manager->DeselectLook();
    manager->mMouseOverButton = false;
    GetSingleton<Graphics>()->mPaused = false;
}

// Shows the settings menu with its four pages hidden but awake, and pauses the remaining spaces.
// Their buttons are then out of reach, because selection skips paused spaces.
void ButtonManager::OpenSettings() {
    for (Space* space : CurrentScene()->mSpaces) {
        const std::string& name = space->mName;
        if (name == "Settings menu") {
            Show(space, true);
            space->mPaused = false;
        } else if (name == kAudioPage || name == kControlsPage || name == kGraphicsPage || name == kLanguagePage) {
            Show(space, false);
            space->mPaused = false;
        } else {
            space->mPaused = true;
        }
    }
    Manager()->DeselectLook();
}

void ButtonManager::CloseSettings() {
    Scene* scene = CurrentScene();
    for (Space* space : scene->mSpaces)
        if (IsSettingsSpace(space->mName))
            Show(space, false);
    // With a pause menu in the scene, that menu alone wakes up and the level behind it stays
    // paused. Without one there is no game to hold back, and all spaces run again.
    if (Space* pause = scene->FindSpace("PauseMenu")) {
        pause->mPaused = false;
    } else {
        for (Space* space : scene->mSpaces)
            space->mPaused = false;
    }
    ButtonManager* manager = Manager();
    manager->mMouseOverButton = false;
    manager->DeselectLook();
}

void ButtonManager::CloseGame() {
    GetSingleton<Window>()->mRunning = false;
}

void ButtonManager::OpenAudioSettings() {
    ShowPage(kAudioPage);
    Manager()->DeselectLook();
}

void ButtonManager::OpenGraphicSettings() {
    ShowPage(kGraphicsPage);
}

void ButtonManager::OpenLanguageSettings() {
    ShowPage(kLanguagePage);
}

void ButtonManager::OpenControls() {
    ShowPage(kControlsPage);
}

void ButtonManager::OpenCharacterSelect() {
    ChangeToMenu("./data/jsons/CharacterSelect.json");
}

void ButtonManager::OpenCredits() {
    ChangeToMenu("./data/jsons/Credits.json");
}

void ButtonManager::PickCharacter() {
    // The cast gives null for no selection as well as for another kind of button, so one test
    // covers both.
    auto* button = dynamic_cast<CharacterButtonComp*>(Manager()->SelectedButton());
    if (!button)
        return;
    CharacterSelectedZELMessage selected(button->mCharacterType);
    Dispatcher()->SendMessage(CurrentScene(), &selected);
    // Read after the scene has been told of the pick, so a count that a selector raises on that
    // message is the one sent. Without a selector the player is 0.
    int32_t player = 0;
    if (CharacterSelectorComp* selector = LastSelectorIn(button->mOwner ? button->mOwner->mSpace : nullptr))
        player = selector->mCount;
    playerSelectedButton chosen(player);
    Dispatcher()->SendMessage(button, &chosen);
}

void ButtonManager::ChangeToMapScreen() {
    ButtonManager* manager = Manager();
    manager->mMouseOverButton = false;
    GenericButtonComp* button = manager->SelectedButton();
    if (!button || !button->mOwner)
        return;
    // Only leaves a request with the selectors of the button's own space; the scene is not changed
    // here.
    for (CharacterSelectorComp* selector : SelectorsIn(button->mOwner->mSpace))
        selector->mMapScreenRequest = true;
}

void ButtonManager::SelectNextMap() {
    auto* button = dynamic_cast<MapButtonComp*>(Manager()->SelectedButton());
    if (!button)
        return;
    Scene* scene = CurrentScene();
    scene->SetNextScene(button->mMap, false);
    scene->ChangeScene();
}

void ButtonManager::Play() {
    ButtonManager* manager = Manager();
    manager->mEnabled = true;
    manager->mMouseOverButton = false;
    // Names no file, so the change goes to whichever scene was set before.
    CurrentScene()->ChangeScene();
}

void ButtonManager::OpenMainMenu() {
    // Undoes the pause first, so that neither the paused graphics nor an enabled manager is
    // carried into the main menu.
    Resume();
    Manager()->mMouseOverButton = false;
    Scene* scene = CurrentScene();
    scene->SetNextScene("./data/jsons/MainMenu.json", false);
    scene->ChangeScene();
}

void ButtonManager::OpenTutorial() {
    Manager()->mMouseOverButton = false;
    Scene* scene = CurrentScene();
    scene->SetNextScene("./data/jsons/Tutorial.json", false);
    scene->ChangeScene();
}

void ButtonManager::Restart() {
    // The file set last is the current one once a change has completed: it loads again.
    CurrentScene()->ChangeScene();
    // Pause set this flag, and a restart from the pause menu does not pass through Resume.
    GetSingleton<Graphics>()->mPaused = false;
}

void ButtonManager::OpenSpace() {
    auto* button = dynamic_cast<OutlineButtonComp*>(Manager()->SelectedButton());
    if (!button)
        return;
    const std::string target = button->mSpaceName;
    std::vector<Space*> spaces = CurrentScene()->mSpaces;
    for (Space* space : spaces) {
        // "Main" stays visible behind the target, and all other spaces are hidden. None is paused
        // or woken here.
        if (space->mName == "Main") {
            Show(space, true);
        } else if (space->mName == target) {
            Show(space, true);
            SelectMapButtonsOf(space);
        } else {
            Show(space, false);
        }
    }
}

void ButtonManager::CloseSpace() {
    ButtonManager* manager = Manager();
    // Has to be read before the selection changes below. Closing "hansel_levels" selects button 4,
    // and closing "mermaid_levels" selects button 0.
    const std::string from = SpaceNameOf(manager->SelectedButton());
    for (Space* space : CurrentScene()->mSpaces)
        Show(space, space->mName == "Main");
    manager->DeselectLook();
    manager->SelectButton(CloseSpaceTarget(from));
}

void ButtonManager::OpenSpecialSpace() {
    ButtonManager* manager = Manager();
    auto* button = dynamic_cast<OutlineButtonComp*>(manager->SelectedButton());
    if (!button)
        return;
    const std::string target = button->mSpaceName;
    std::vector<Space*> spaces = CurrentScene()->mSpaces;
    for (Space* space : spaces) {
        // Unlike OpenSpace, this keeps the other spaces visible but pauses them, so the target
        // appears on top of a halted scene. Settings spaces are hidden before the name is
        // compared.
        if (IsSettingsSpace(space->mName)) {
            Show(space, false);
        } else if (space->mName == target) {
            Show(space, true);
            space->mPaused = false;
            SelectMapButtonsOf(space);
        } else {
            Show(space, true);
            space->mPaused = true;
        }
    }
    // Must follow the loop: the spaces behind are paused by now, so their buttons are skipped.
    manager->SelectFirstButton();
}

void ButtonManager::CloseSpecialSpace() {
    ButtonManager* manager = Manager();
    const std::string from = SpaceNameOf(manager->SelectedButton());
    Scene* scene = CurrentScene();
    // Tested on the scene's file, because "Main" may wake up just in the main menu; in other
    // scenes it keeps its state.
    const bool mainMenu = Contains(scene->mCurrentScene, "MainMenu");
    for (Space* space : scene->mSpaces) {
        const std::string& name = space->mName;
        if (IsSettingsSpace(name) || name == "Destructive action")
            Show(space, false);
        else if (name == "PauseMenu")
            space->mPaused = false;
        else if (name == "Main" && mainMenu)
            space->mPaused = false;
    }
    manager->DeselectLook();
    manager->SelectButton(CloseSpaceTarget(from));
}

void ButtonManager::IncreaseGeneralVolume() {
    // The first number is the direction, 0 up and 1 down. The second is the channel: 0 general, 1
    // music, 2 effects. Lowering the music is therefore (1, 1).
    SendFromManager(updateVolume(0, 0));
}

void ButtonManager::DecreaseGeneralVolume() {
    SendFromManager(updateVolume(1, 0));
}

void ButtonManager::MuteUnmute() {
    SendFromManager(muteVolume());
}

void ButtonManager::NextLanguage() {
    SendFromManager(nextLanguage());
}

void ButtonManager::PreviousLanguage() {
    SendFromManager(previousLanguage());
}

void ButtonManager::IncreaseMusicVolume() {
    SendFromManager(updateVolume(0, 1));
}

void ButtonManager::DecreaseMusicVolume() {
    SendFromManager(updateVolume(1, 1));
}

void ButtonManager::IncreaseSfxVolume() {
    SendFromManager(updateVolume(0, 2));
}

void ButtonManager::DecreaseSfxVolume() {
    SendFromManager(updateVolume(1, 2));
}

void ButtonManager::NextResolution() {
    // Here 0 asks for the next resolution and 1 for the previous one.
    SendFromManager(changeResolution(0));
}

void ButtonManager::PreviousResolution() {
    SendFromManager(changeResolution(1));
}

void ButtonManager::ToggleFullScreen() {
    SendFromManager(fullscreenSet());
}

void ButtonManager::ToggleVSync() {
    SendFromManager(vsyncSet());
}

} // namespace ZEL
