#pragma once
// The menus: the registry of the current scene's menu buttons and the selected one, the table of
// the 36 menu actions that a button's "type" binds, and the per-frame pause, back and navigation
// input of the keyboard and the first two pads. The actions switch spaces on and off, pause them,
// change scene files, and reach the settings displays, the language system and the character
// selection only through the menu messages, sent under the manager itself.
#include "Engine/Core/Base.h"

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

namespace ZEL {

class GenericButtonComp;
class Space;

// A menu action: works on the singletons and on the selected button.
using MenuAction = void (*)();

class ButtonManager : public IBase {
public:
    ZEL_TYPE(ButtonManager, IBase)

    // Action ids 0 to 35 are bound; 33 runs the credits action as 32 does.
    static constexpr int32_t kActionCount = 36;

    // Fills the table of menu actions; the manager is left disabled. Always true.
    bool Initialize();
    // Once per frame of the main loop, after the logic pass: Start pauses; Escape or B toggles the
    // pause menu in a level or steps back through the scene history; then, unless the pointer
    // rests on a button or the repeat timer runs, one move or confirm of the selection.
    void Update();

    // Files the button under the next id (which it keeps as its own).
    void RegisterButton(GenericButtonComp* button);
    // Erases the button's entry; an empty registry numbers from 0 again and selects nothing.
    void UnregisterButton(GenericButtonComp* button);
    // Selects the enabled button under the id (its selected look); the one selected before is
    // left as it is. Nothing while the manager is disabled.
    void SelectButton(int32_t id);
    // Selects the first enabled button, in registration order, whose space is not paused.
    void SelectFirstButton();
    // The unselected look of the selected button; the selection itself stays.
    void DeselectLook();
    // Pauses or resumes every space but "PauseMenu" and "Destructive action", and hides every
    // settings space.
    void SetGamePaused(bool paused);

    // The button registered under the id, or null.
    GenericButtonComp* FindButton(int32_t id) const;
    GenericButtonComp* SelectedButton() const { return FindButton(mSelectedId); }
    // The action bound to the id, or null when the id names none.
    MenuAction FindAction(int32_t id) const;

    // A space's name that holds "settings" or "Settings".
    static bool IsSettingsSpace(const std::string& name);
    // The id that "Close a space" selects after leaving the level group of that name.
    static int32_t CloseSpaceTarget(const std::string& spaceName);

    // The 36 actions.
    static void Pause();
    static void Resume();
    static void OpenSettings();
    static void CloseSettings();
    // Ends the frame loop at its next test.
    static void CloseGame();
    static void OpenAudioSettings();
    static void OpenGraphicSettings();
    static void OpenCharacterSelect();
    static void PickCharacter();
    static void ChangeToMapScreen();
    static void SelectNextMap();
    static void Play();
    static void OpenMainMenu();
    static void OpenTutorial();
    static void Restart();
    static void OpenSpace();
    static void CloseSpace();
    static void IncreaseGeneralVolume();
    static void DecreaseGeneralVolume();
    static void MuteUnmute();
    static void NextLanguage();
    static void PreviousLanguage();
    static void OpenLanguageSettings();
    static void IncreaseMusicVolume();
    static void DecreaseMusicVolume();
    static void IncreaseSfxVolume();
    static void DecreaseSfxVolume();
    static void NextResolution();
    static void PreviousResolution();
    static void ToggleFullScreen();
    static void ToggleVSync();
    static void OpenControls();
    static void OpenCredits();
    static void OpenSpecialSpace();
    static void CloseSpecialSpace();

    int32_t mNextId = 0;
    int32_t mSelectedId = -1;
    std::unordered_map<int32_t, MenuAction> mActions;
    // By id, which grows with every registration: walking it is walking the registration order.
    std::map<int32_t, GenericButtonComp*> mButtons;
    // Seconds since the last move or confirm.
    float mRepeatTimer = 0.1f;
    // Set while the cursor is on a menu button; keyboard and pad navigation wait meanwhile.
    bool mMouseOverButton = false;

private:
    // The back input; true when Update ends with it.
    bool Back();
};

} // namespace ZEL
