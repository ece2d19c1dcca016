#pragma once
// The language table: the list of languages, the current one, and the texts on screen in it.
#include "Engine/Core/Base.h"
#include "Engine/Core/MessageDispatcher.h"

#include <string>
#include <vector>

namespace ZEL {

class nextLanguage : public ZELMessage {
public:
    ZEL_TYPE(nextLanguage, ZELMessage)
};

class previousLanguage : public ZELMessage {
public:
    ZEL_TYPE(previousLanguage, ZELMessage)
};

class ZELLanguages : public IBase {
public:
    ZEL_TYPE(ZELLanguages, IBase)

    // The names of the top-level keys of "./data/jsons/Languages.json".
    void LoadLanguageList();
    // "Language" of the user settings, else the first language of the list.
    std::string ReadUserLanguage();
    void SetLanguage(const std::string& language);
    // Gives every registered text its text in the current language.
    void UpdateTexts();
    void OnNextLanguage(nextLanguage* message);
    void OnPreviousLanguage(previousLanguage* message);

    std::vector<std::string> mLanguageList;
    std::string mCurrentLanguage;
    // The graphics system's registry of text renderables, handed over at start-up.
    void* mTextRegistry = nullptr;
};

} // namespace ZEL
