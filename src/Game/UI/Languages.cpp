#include "Game/UI/Languages.h"

#include "Engine/Core/UserSettings.h"

namespace ZEL {

void ZELLanguages::LoadLanguageList() {}

std::string ZELLanguages::ReadUserLanguage() {
    if (auto language = UserSettings::ReadLanguage())
        return *language;
    return mLanguageList.empty() ? std::string() : mLanguageList.front();
}

void ZELLanguages::SetLanguage(const std::string& language) {
    if (language == mCurrentLanguage)
        return;
    mCurrentLanguage = language;
}

void ZELLanguages::UpdateTexts() {}

void ZELLanguages::OnNextLanguage(nextLanguage*) {}

void ZELLanguages::OnPreviousLanguage(previousLanguage*) {}

} // namespace ZEL
