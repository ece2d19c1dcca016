/*
 * Checks how the language table reaches the texts on screen, how text is converted to UTF-16, and
 * whether the shipped table is complete. The first group writes its own small table into a data
 * tree, drives ZELLanguages directly, and reads the outcome from the current language, the text
 * objects and a count of change messages. The conversion test needs no fixture. The last test
 * reads the real files from the source folder, so it fails when a scene uses a text key that a
 * language lacks.
 */
#include "Engine/Core/Factory.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Space.h"
#include "Engine/Core/TransformComp.h"
#include "Engine/Graphics/Components/TextRenderable.h"
#include "Engine/Graphics/Graphics.h"
#include "Engine/Resources/ResourceManager.h"
#include "Game/UI/Languages.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

namespace ZEL {
namespace {

// A data tree whose language table and settings the test writes, with texts on screen.
class LanguagesTest : public testing::Test {
protected:
    void SetUp() override {
        // ONLY_EN is in English alone, so a switch to another language shows what happens to a key
        // without a translation. The languages are written in the order the list is expected to
        // have.
        WriteTable(R"({"English": {"TITLE": "Brambleway", "ONLY_EN": "only"},
                       "Espanol": {"TITLE": "Senda de zarzas"},
                       "Zulu": {"TITLE": "Indlela"}})");
        mLanguages = GetSingleton<ZELLanguages>();
        // The language object changes texts through this pointer to the graphics system's own
        // list, so a text created later by AddText is reached without being registered by hand.
        mLanguages->mTextRegistry = &GetSingleton<Graphics>()->mTextRenderables;
        Dispatcher()->Subscribe(mLanguages, this, &LanguagesTest::OnChange);
    }
    void TearDown() override {
        // Tests without a text never make a space. Where there is one, it must be shut down and
        // taken out of the graphics system before it is deleted, and all of that before the
        // singletons go, because Graphics is one of them.
        if (mSpace) {
            mSpace->Shutdown();
            GetSingleton<Graphics>()->RemoveSpace(mSpace);
            delete mSpace;
        }
        DeleteSingletons();
    }

    // A test may call this again to replace the table from SetUp. SetLanguage then works from the
    // new content without a LoadLanguageList call first.
    static void WriteTable(const std::string& table) { WriteFile("data/jsons/Languages.json", table); }
    static void WriteFile(const std::string& relative, const std::string& content) {
        // Truncation makes each call replace the whole file. The stream closes when the function
        // returns, so the content is complete before anything reads it.
        std::ofstream out(relative, std::ios::binary | std::ios::trunc);
        out << content;
    }
    void OnChange(changeLanguage*) { ++mChanges; }

    // A text on screen carrying the key, with the text it was made with.
    TextRenderable* AddText(const std::string& identifier) {
        // The space and the resources are made with the first text, so tests that need no text
        // skip the loading. What the loading prints is swallowed, as it is not under test.
        if (!mSpace) {
            GetSingleton<ResourceManager>()->Initialize();
            TestKit::Printed([] { GetSingleton<ResourceManager>()->LoadFolder("./data/"); });
            mSpace = GetSingleton<Factory>()->Create<Space>();
            mSpace->mSpace = mSpace;
        }
        GameObject* object = GetSingleton<Factory>()->Create<GameObject>();
        object->AddComp<TransformComp>();
        TextRenderable* text = object->AddComp<TextRenderable>();
        text->mIdentifier = identifier;
        mSpace->AddChild(object, true);
        object->Initialize();
        // Set after Initialize, so this is the text on screen before any language is applied. A
        // test that still finds "as made" knows that no language has touched the text.
        text->SetText(u"as made", true);
        return text;
    }

    // As a member it is constructed before SetUp writes its files and destroyed after TearDown.
    TestKit::DataTreeCopy mData;
    ZELLanguages* mLanguages = nullptr;
    Space* mSpace = nullptr;
    int mChanges = 0;
};

TEST_F(LanguagesTest, ListIsInByteOrderAndNextAndPreviousWrapAround) {
    mLanguages->LoadLanguageList();
    // Byte order puts "English" before "Espanol" because 'n' is less than 's'. The wrap-around
    // below depends on it: "Zulu" is last, so its next is "English", and the previous of "English"
    // is "Zulu" again.
    ASSERT_EQ(mLanguages->mLanguageList, (std::vector<std::string>{"English", "Espanol", "Zulu"}));
    mLanguages->SetLanguage("Zulu");
    mLanguages->OnNextLanguage(nullptr);
    EXPECT_EQ(mLanguages->mCurrentLanguage, "English");
    mLanguages->OnPreviousLanguage(nullptr);
    EXPECT_EQ(mLanguages->mCurrentLanguage, "Zulu");
    mLanguages->OnPreviousLanguage(nullptr);
    EXPECT_EQ(mLanguages->mCurrentLanguage, "Espanol");
}

TEST_F(LanguagesTest, ALanguageNotInTheListStepsToTheFirstOrTheLast) {
    mLanguages->LoadLanguageList();
    // The name is written straight into the field, so no table lookup takes place. It is set again
    // before the second step because the first one has already replaced it.
    mLanguages->mCurrentLanguage = "Klingon";
    mLanguages->OnNextLanguage(nullptr);
    EXPECT_EQ(mLanguages->mCurrentLanguage, "English");
    mLanguages->mCurrentLanguage = "Klingon";
    mLanguages->OnPreviousLanguage(nullptr);
    EXPECT_EQ(mLanguages->mCurrentLanguage, "Zulu");
}

TEST_F(LanguagesTest, StepsDoNothingWithoutALanguageTableAndItsAbsenceIsReported) {
    std::filesystem::remove("data/jsons/Languages.json");
    const std::string printed = TestKit::Printed([&] { mLanguages->LoadLanguageList(); });
    EXPECT_NE(printed.find("Languages.json: cannot be read"), std::string::npos) << printed;
    EXPECT_TRUE(mLanguages->mLanguageList.empty());
    // With an empty list there is no first or last entry to fall back on, so a step must leave the
    // current language as it is and announce nothing.
    mLanguages->OnNextLanguage(nullptr);
    mLanguages->OnPreviousLanguage(nullptr);
    EXPECT_EQ(mLanguages->mCurrentLanguage, "");
    EXPECT_EQ(mChanges, 0);
}

TEST_F(LanguagesTest, SettingTheCurrentLanguageAgainAnnouncesNothing) {
    mLanguages->SetLanguage("English");
    mLanguages->SetLanguage("English");
    // The first call changes the language and counts once. The second finds it already set.
    EXPECT_EQ(mChanges, 1);
}

TEST_F(LanguagesTest, TextsFollowTheLanguageAndMissingKeysKeepTheEarlierText) {
    TextRenderable* title = AddText("TITLE");
    TextRenderable* onlyEnglish = AddText("ONLY_EN");
    // This key is in no language, so the text keeps what it was made with. ONLY_EN differs: it
    // gets "only" from English and keeps it under Espanol.
    TextRenderable* unknown = AddText("NOT_IN_TABLE");
    mLanguages->SetLanguage("English");
    EXPECT_EQ(title->mText, u"Brambleway");
    EXPECT_EQ(onlyEnglish->mText, u"only");
    mLanguages->SetLanguage("Espanol");
    EXPECT_EQ(title->mText, u"Senda de zarzas");
    EXPECT_EQ(onlyEnglish->mText, u"only");
    EXPECT_EQ(unknown->mText, u"as made");
}

TEST_F(LanguagesTest, ALanguageTheTableLacksEmptiesTheTextsKnownSoFar) {
    TextRenderable* title = AddText("TITLE");
    mLanguages->SetLanguage("English");
    mLanguages->SetLanguage("Old language");
    // A whole language missing from the table is treated differently from a single missing key:
    // the texts known so far become empty, while their keys stay in the map.
    EXPECT_EQ(title->mText, u"");
    EXPECT_EQ(mLanguages->mTexts.count("TITLE"), 1u);
}

TEST_F(LanguagesTest, UserLanguageComesFromTheSettingsElseTheFirstOfTheList) {
    mLanguages->LoadLanguageList();
    WriteFile("data/jsons/UserInfo.json", R"({"Language": "Zulu"})");
    EXPECT_EQ(mLanguages->ReadUserLanguage(), "Zulu");
    // The settings file is there and readable but has no "Language", so the first entry of the
    // list, "English", is taken. This is why the list is loaded beforehand.
    WriteFile("data/jsons/UserInfo.json", R"({"Window": {}})");
    TestKit::Printed([&] { EXPECT_EQ(mLanguages->ReadUserLanguage(), "English"); });
}

TEST_F(LanguagesTest, TextsThatAreNotStringsAreReportedAndSkipped) {
    // One bad entry must not cost the others: TITLE is dropped and OTHER still loads. "Broken" is
    // present but is no object, and switching to it leaves the loaded texts alone, so OTHER is
    // still "fine" at the end.
    WriteTable(R"({"English": {"TITLE": 5, "OTHER": "fine"}, "Broken": "not an object"})");
    std::string printed = TestKit::Printed([&] {
        mLanguages->SetLanguage("English");
        mLanguages->SetLanguage("Broken");
    });
    EXPECT_NE(printed.find("\"English\".\"TITLE\" is not a string"), std::string::npos) << printed;
    EXPECT_NE(printed.find("\"Broken\" is not an object"), std::string::npos) << printed;
    EXPECT_EQ(mLanguages->mTexts.count("TITLE"), 0u);
    EXPECT_EQ(mLanguages->mTexts.at("OTHER"), u"fine");
}

struct Utf8Case {
    const char* utf8;
    std::u16string expected;
};

TEST(Utf8ToUtf16, ConvertsTheBasicPlaneAndReplacesTheRest) {
    // The three bytes E2 82 AC carry the bits 2, 02 and 2C, which join to 0x2000 + 0x80 + 0x2C =
    // 0x20AC. A whole sequence that cannot be kept gives one U+FFFD, not one per byte, as the
    // four-byte and the surrogate rows show. After a stray byte the conversion goes on, so the "x"
    // survives.
    const Utf8Case cases[] = {
        {"Brambleway", u"Brambleway"},
        {"\xC2\xBF" "Ni\xC3\xB1o?", u"\u00BFNi\u00F1o?"},
        {"\xE2\x82\xAC", u"\u20AC"},
        {"\xF0\x9F\x98\x80", u"\uFFFD"},      // beyond the Basic Multilingual Plane
        {"a\xC3", u"a\uFFFD"},                // cut short
        {"\x80x", u"\uFFFDx"},                // a stray continuation byte
        {"\xED\xA0\x80", u"\uFFFD"},          // a surrogate written as UTF-8
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utf8ToUtf16(c.utf8), c.expected) << c.utf8;
}

} // namespace
} // namespace ZEL

namespace ZEL {
namespace {

// Every text key of the shipped scenes, found wherever a component carries "Identifier".
void CollectIdentifiers(const json& value, std::set<std::string>& keys) {
    if (value.is_object()) {
        // An empty identifier or one that is not a string is no key and is left out. The search
        // goes on into the members either way, so keys nested below are found too.
        auto found = value.find("Identifier");
        if (found != value.end() && found->is_string() && !found->get<std::string>().empty())
            keys.insert(found->get<std::string>());
        for (const auto& [name, member] : value.items())
            CollectIdentifiers(member, keys);
    } else if (value.is_array()) {
        for (const json& element : value)
            CollectIdentifiers(element, keys);
    }
}

TEST(ShippedLanguageTable, BothLanguagesHoldEveryTextKeyOfTheShippedScenesAndBothFormsOfEachHint) {
    const std::filesystem::path folder = TestKit::SourceDir() / "data" / "jsons";
    // With exceptions turned off, a broken file parses to a discarded value that is not an object.
    // The next check then fails cleanly and nothing is thrown.
    json table = json::parse(TestKit::ReadFile(folder / "Languages.json"), nullptr, false);
    ASSERT_TRUE(table.is_object());
    ASSERT_EQ(table.size(), 2u);
    std::set<std::string> used;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".json" || entry.path().filename() == "Languages.json")
            continue;
        json scene = json::parse(TestKit::ReadFile(entry.path()), nullptr, false);
        // Files without "spaces" are not scenes, such as settings, and are passed over.
        if (scene.is_object() && scene.contains("spaces"))
            CollectIdentifiers(scene, used);
    }
    // Makes sure the scan found something. With an empty set the checks below would pass without
    // testing a key.
    ASSERT_TRUE(used.count("MAINMENU_TITLE"));
    // A control hint switches between its keyboard and its gamepad form: both must be there.
    for (const std::string& key : std::set<std::string>(used)) {
        // The last three characters tell the form: "CONTROLS_P1_KEY" splits into "CONTROLS_P1_"
        // and "KEY", which adds "CONTROLS_P1_GAM". A key shorter than three characters has no form
        // and adds nothing.
        const std::string stem = key.size() >= 3 ? key.substr(0, key.size() - 3) : key;
        const std::string kind = key.size() >= 3 ? key.substr(key.size() - 3) : std::string();
        if (kind == "KEY")
            used.insert(stem + "GAM");
        else if (kind == "GAM")
            used.insert(stem + "KEY");
    }
    ASSERT_TRUE(used.count("CONTROLS_P1_GAM"));
    std::set<std::string> firstKeys;
    // The first language serves as the measure for the others. Which one it is does not matter,
    // since every language must have the same keys.
    for (const auto& [key, text] : table.begin()->items())
        firstKeys.insert(key);
    for (const auto& [language, texts] : table.items()) {
        ASSERT_TRUE(texts.is_object()) << language;
        std::set<std::string> keys;
        for (const auto& [key, text] : texts.items()) {
            EXPECT_TRUE(text.is_string()) << language << ": " << key;
            keys.insert(key);
        }
        for (const std::string& key : used)
            EXPECT_TRUE(keys.count(key)) << language << " lacks " << key;
        // Stricter than the check above: a key that no scene uses must still be in both languages
        // or in neither.
        EXPECT_EQ(keys, firstKeys) << language << " and the first language translate different keys";
    }
}

} // namespace
} // namespace ZEL
