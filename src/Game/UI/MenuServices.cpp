/*
 * Forwards the engine's service calls to the button manager and the language system, holding no
 * state of its own. Only InitializeLanguages does more: it wires the language system up, in an
 * order that matters.
 */
#include "Game/UI/MenuServices.h"

#include "Engine/Core/MessageDispatcher.h"
#include "Engine/Core/Singleton.h"
#include "Engine/Graphics/Graphics.h"
#include "Game/UI/ButtonManager.h"
#include "Game/UI/Languages.h"

namespace ZEL {

bool MenuServices::InitializeMenus() {
    return GetSingleton<ButtonManager>()->Initialize();
}

void MenuServices::InitializeLanguages() {
    ZELLanguages* languages = GetSingleton<ZELLanguages>();
    // Must be set before SetLanguage, or UpdateTexts would return without touching a text.
    languages->mTextRegistry = &GetSingleton<Graphics>()->mTextRenderables;
    // Loaded before ReadUserLanguage, which falls back to the list's first entry when the settings
    // give no language.
    languages->LoadLanguageList();
    languages->SetLanguage(languages->ReadUserLanguage());
    ZELMessageDispatcher* dispatcher = Dispatcher();
    dispatcher->Subscribe(GetSingleton<ButtonManager>(), languages, &ZELLanguages::OnNextLanguage);
    dispatcher->Subscribe(GetSingleton<ButtonManager>(), languages, &ZELLanguages::OnPreviousLanguage);
}

void MenuServices::UpdateMenus() {
    GetSingleton<ButtonManager>()->Update();
}

void MenuServices::Pause() {
    GetSingleton<ButtonManager>()->Pause();
}

void MenuServices::ClearMouseOverButton() {
    GetSingleton<ButtonManager>()->mMouseOverButton = false;
}

void MenuServices::UpdateTexts() {
    GetSingleton<ZELLanguages>()->UpdateTexts();
}

std::string MenuServices::CurrentLanguage() {
    return GetSingleton<ZELLanguages>()->mCurrentLanguage;
}

MenuServices* GameMenuServices() {
    static MenuServices services;
    return &services;
}

} // namespace ZEL
