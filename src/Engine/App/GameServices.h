#pragma once
// The game's menus and language system as the engine calls them: the start-up, the frame loop,
// the window's pause, the scene change and the settings save. The engine owns this interface and
// the game installs its implementation before start-up (the program's entry does it); with
// nothing installed every operation is harmless, so the engine runs, and is tested, alone.
#include <string>

namespace ZEL {

class GameServices {
public:
    virtual ~GameServices() = default;

    // Start-up, after the editor state: the menus' table of actions. False stops the start-up.
    virtual bool InitializeMenus() { return true; }
    // Start-up, right after the menus: the language list, the user's language on screen, and the
    // language system listening to the menus' language actions.
    virtual void InitializeLanguages() {}
    // Every frame of the main loop, after the logic pass: menu navigation, pause and back.
    virtual void UpdateMenus() {}
    // The menus' pause action; the window runs it when it is minimised, moved or sized.
    virtual void Pause() {}
    // A scene change begins: the cursor counts as being over no menu button.
    virtual void ClearMouseOverButton() {}
    // A scene file was loaded: every text on screen in the current language.
    virtual void UpdateTexts() {}
    // The language the settings file keeps as "Language". Without the game, the one the file
    // holds already, so a run of the engine alone never loses the user's choice.
    virtual std::string CurrentLanguage();
};

// The installed services, or the harmless defaults.
GameServices& GetGameServices();

// The engine calls these services from now on; they are borrowed and must outlive the program's
// run. Null goes back to the defaults.
void InstallGameServices(GameServices* services);

} // namespace ZEL
