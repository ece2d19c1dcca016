/*
 * Loads the texts of a language from a JSON table, converts them from UTF-8 and gives them to the
 * text renderables. The next and previous handlers pick a name from the list and pass it to
 * SetLanguage, which fills the text map, updates the renderables and then sends changeLanguage.
 * The table is read from disk again for each load, and a failed read leaves the map as it was.
 */
#include "Game/UI/Languages.h"

#include "Engine/Core/DataFile.h"
#include "Engine/Core/Diagnostics.h"
#include "Engine/Core/FilePath.h"
#include "Engine/Core/UserSettings.h"
#include "Engine/Graphics/Components/TextRenderable.h"

#include <optional>

namespace ZEL {
namespace {

std::optional<json> ReadTable() {
    constexpr const char* kNoLanguage = "no language is loaded";
    // A missing table is told in the words it always was; any other fault by the reader.
    std::optional<json> table = ReadJsonFile(ZELLanguages::kTableFile, kNoLanguage, IfMissing::Silent);
    if (!table) {
        if (!FileExists(ZELLanguages::kTableFile))
            DebugPrint("%s: cannot be read; %s\n", ZELLanguages::kTableFile, kNoLanguage);
        return std::nullopt;
    }
    if (!table->is_object()) {
        DebugPrint("%s: not a JSON object; %s\n", ZELLanguages::kTableFile, kNoLanguage);
        return std::nullopt;
    }
    return table;
}

} // namespace

std::u16string Utf8ToUtf16(const std::string& text) {
    std::u16string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        unsigned char lead = static_cast<unsigned char>(text[i]);
        // The top bits of the lead byte give the sequence length; 0 marks a stray continuation
        // byte or an invalid lead.
        size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + length > text.size()) {
            // Only one byte is skipped, here and after a bad continuation byte, so a valid
            // character that follows the damage is still decoded.
            out.push_back(u'\uFFFD');
            ++i;
            continue;
        }
        // The mask strips the length marker: for C3 A9, 0xC3 & 0x1F is 3, then 3 << 6 | 0x29 gives
        // 0xE9.
        uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
        bool valid = true;
        for (size_t k = 1; k < length; ++k) {
            unsigned char next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            code = code << 6 | (next & 0x3F);
        }
        if (!valid) {
            out.push_back(u'\uFFFD');
            ++i;
            continue;
        }
        // One char16_t cannot hold a code above 0xFFFF, and a lone surrogate is no character; the
        // whole sequence is consumed for a single U+FFFD.
        out.push_back(code > 0xFFFF || (code >= 0xD800 && code <= 0xDFFF) ? u'\uFFFD' : static_cast<char16_t>(code));
        i += length;
    }
    return out;
}

void ZELLanguages::LoadLanguageList() {
    auto table = ReadTable();
    if (!table)
        return;
    for (const auto& [name, texts] : table->items())
        mLanguageList.push_back(name);
}

std::string ZELLanguages::ReadUserLanguage() {
    if (auto language = UserSettings::ReadLanguage())
        return *language;
    return mLanguageList.empty() ? std::string() : mLanguageList.front();
}

void ZELLanguages::SetLanguage(const std::string& language) {
    if (language == mCurrentLanguage)
        return;
    // Has to be set before the message goes out, since handlers such as LanguageDisplay's read it.
    mCurrentLanguage = language;
    LoadTexts(language);
    UpdateTexts();
    changeLanguage changed;
    Dispatcher()->SendMessage(this, &changed);
}

void ZELLanguages::LoadTexts(const std::string& language) {
    auto table = ReadTable();
    if (!table)
        return;
    auto entry = table->find(language);
    if (entry == table->end()) {
        // The keys stay, with empty texts, so UpdateTexts still finds them and blanks the
        // renderables instead of leaving the former language on screen.
        for (auto& [key, text] : mTexts)
            text.clear();
        return;
    }
    if (!entry->is_object()) {
        DebugPrint("%s: language \"%s\" is not an object of texts\n", kTableFile, language.c_str());
        return;
    }
    for (const auto& [key, value] : entry->items()) {
        if (!value.is_string()) {
            DebugPrint("%s: \"%s\".\"%s\" is not a string; the key keeps its text\n", kTableFile, language.c_str(),
                       key.c_str());
            continue;
        }
        mTexts[key] = Utf8ToUtf16(value.get<std::string>());
    }
}

void ZELLanguages::UpdateTexts() {
    if (!mTextRegistry)
        return;
    for (const auto& [space, texts] : *mTextRegistry) {
        for (TextRenderable* text : texts) {
            auto found = mTexts.find(text->mIdentifier);
            if (found != mTexts.end())
                text->SetText(found->second, false);
        }
    }
}

size_t ZELLanguages::CurrentIndex() const {
    for (size_t i = 0; i < mLanguageList.size(); ++i)
        if (mLanguageList[i] == mCurrentLanguage)
            return i;
    return mLanguageList.size();
}

void ZELLanguages::OnNextLanguage(nextLanguage*) {
    if (mLanguageList.empty())
        return;
    // A language missing from the list has the list's length as index, so next lies past the end
    // and the first language is taken.
    size_t next = CurrentIndex() + 1;
    SetLanguage(next < mLanguageList.size() ? mLanguageList[next] : mLanguageList.front());
}

void ZELLanguages::OnPreviousLanguage(previousLanguage*) {
    if (mLanguageList.empty())
        return;
    // With three languages, index 0 wraps to the last, and an unlisted language, index 3, goes to
    // the last too.
    size_t current = CurrentIndex();
    SetLanguage(current == 0 ? mLanguageList.back() : mLanguageList[current - 1]);
}

} // namespace ZEL
