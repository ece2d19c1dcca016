/*
 * Keeps the current language's name on a text: Start fetches the text and subscribes, and
 * changeLanguage runs Show again. SetLanguage refreshes the registered texts before it sends that
 * message, so the name is written after them.
 */
#include "Game/UI/LanguageDisplay.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/MessageDispatcher.h"
#include "Engine/Core/Singleton.h"
#include "Engine/Graphics/Components/TextRenderable.h"
#include "Game/UI/Languages.h"

namespace ZEL {

void LanguageDisplay::Start() {
    mText = mOwner ? mOwner->GetComp<TextRenderable>() : nullptr;
    if (!mText)
        return;
    // Stands before the subscription check, so a repeated Start still refreshes the name.
    Show();
    // The menus may start a scene's spaces again; one handler is enough.
    if (mSubscribed)
        return;
    mSubscribed = true;
    Dispatcher()->Subscribe(GetSingleton<ZELLanguages>(), this, &LanguageDisplay::OnChangeLanguage);
}

void LanguageDisplay::Shutdown() {
    if (mSubscribed)
        Dispatcher()->Unsubscribe(GetSingleton<ZELLanguages>(), &LanguageDisplay::OnChangeLanguage);
    mSubscribed = false;
    RemoveFromSystem();
}

void LanguageDisplay::OnChangeLanguage(changeLanguage*) {
    Show();
}

void LanguageDisplay::Show() {
    if (mText)
        mText->SetText(Utf8ToUtf16(GetSingleton<ZELLanguages>()->mCurrentLanguage), false);
}

} // namespace ZEL
