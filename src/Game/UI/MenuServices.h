#pragma once
// The game's side of the engine's GameServices: the button manager and the language system as
// the start-up, the frame loop, the window's pause, the scene change and the settings save call
// them. The program's entry installs it with InstallGameServices.
#include "Engine/App/GameServices.h"

namespace ZEL {

class MenuServices : public GameServices {
public:
    // ButtonManager::Initialize.
    bool InitializeMenus() override;
    // Hands the language system the graphics system's texts, loads the list, shows the user's
    // language and subscribes its next and previous handlers under the button manager.
    void InitializeLanguages() override;
    // ButtonManager::Update.
    void UpdateMenus() override;
    // ButtonManager::Pause.
    void Pause() override;
    // ButtonManager::mMouseOverButton cleared.
    void ClearMouseOverButton() override;
    // ZELLanguages::UpdateTexts.
    void UpdateTexts() override;
    // ZELLanguages::mCurrentLanguage.
    std::string CurrentLanguage() override;
};

// The one instance, for the whole run.
MenuServices* GameMenuServices();

} // namespace ZEL
