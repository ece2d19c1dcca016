#pragma once
// The language table: the list of languages, the current one, and the texts on screen in it.
#include "Engine/Core/Base.h"
#include "Engine/Core/MessageDispatcher.h"

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace ZEL {

class Space;
class TextRenderable;

class nextLanguage : public ZELMessage {
public:
    ZEL_TYPE(nextLanguage, ZELMessage)
};

class previousLanguage : public ZELMessage {
public:
    ZEL_TYPE(previousLanguage, ZELMessage)
};

// Sent under the language system after every change of language, once the texts show it.
class changeLanguage : public ZELMessage {
public:
    ZEL_TYPE(changeLanguage, ZELMessage)
};

// The graphics system's text renderables, by space.
using TextRegistry = std::unordered_map<Space*, std::vector<TextRenderable*>>;

class ZELLanguages : public IBase {
public:
    ZEL_TYPE(ZELLanguages, IBase)

    static constexpr const char* kTableFile = "./data/jsons/Languages.json";

    // Appends the table's languages, in byte order of their names.
    void LoadLanguageList();
    // "Language" of the user settings, else the first language of the list.
    std::string ReadUserLanguage();
    // Makes the language current, loads its texts, puts them on screen and announces the change.
    void SetLanguage(const std::string& language);
    // Writes the texts of the language into the map; keys the language lacks keep their text.
    void LoadTexts(const std::string& language);
    // Gives every registered text whose key the map holds its text.
    void UpdateTexts();
    void OnNextLanguage(nextLanguage* message);
    void OnPreviousLanguage(previousLanguage* message);

    std::string mCurrentLanguage;
    const TextRegistry* mTextRegistry = nullptr;
    std::map<std::string, std::u16string> mTexts;
    std::vector<std::string> mLanguageList;

private:
    // Position of the current language in the list, or the list's length when it is not there.
    size_t CurrentIndex() const;
};

// UTF-8 to 16-bit characters; characters beyond the Basic Multilingual Plane and broken
// sequences become U+FFFD.
std::u16string Utf8ToUtf16(const std::string& text);

} // namespace ZEL
