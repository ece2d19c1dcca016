// The settings displays, driven by the menu actions as the settings pages' buttons run them: the
// volumes with their mute, the resolution with full screen, VSync and its marks, the language,
// the control hints with a virtual gamepad, and the map screen's difficulty icons.
#include "Engine/Audio/AudioSystem.h"
#include "Engine/Audio/Emitter.h"
#include "Game/UI/ControlsDisplay.h"
#include "Game/UI/DifficultyDisplayComp.h"
#include "Game/UI/LanguageDisplay.h"
#include "Game/UI/Languages.h"
#include "Game/UI/MapButtonComp.h"
#include "Game/UI/MenuMessages.h"
#include "Game/UI/OutlineButtonComp.h"
#include "Game/UI/ResolutionDisplay.h"
#include "Game/UI/VolumeText.h"
#include "MenuKit.h"
#include "Platform/Audio/Channel.h"
#include "Platform/NativeWindow.h"
#include "Support/VirtualPad.h"

#include <fstream>

namespace ZEL {
namespace {

using TestKit::Printed;

// The shared fixture. Tests add their displays first, call StartScene, then fire the static
// ButtonManager actions and read the texts back. AddDisplay starts nothing itself, so volumes,
// window width and language have to be set before StartScene for a display to take them up.
class DisplayTest : public TestKit::MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        ResourceManager* manager = GetSingleton<ResourceManager>();
        // Printed hands back what its callable prints. The result is dropped here, so messages
        // from loading the data stay out of the output that a test captures later.
        Printed([manager] {
            manager->Initialize();
            manager->LoadFolder("./data/");
            GetSingleton<ZELAudioSystem>()->Initialize();
        });
        GetSingleton<Factory>()->Register<EmiterComp>();
        mLanguages = GetSingleton<ZELLanguages>();
        // The language system gets the address of the renderer's own list of texts, not a copy, so
        // it works on the list as it stands at the time of each call.
        mLanguages->mTextRegistry = &GetSingleton<Graphics>()->mTextRenderables;
        // As start-up files the language system under the menus.
        Dispatcher()->Subscribe(mManager, mLanguages, &ZELLanguages::OnNextLanguage);
        // This points at the audio system's live map. A value written through it is what the
        // displays read, and a step made by a display can be checked through it.
        mVolumes = &GetSingleton<ZELAudioSystem>()->mVolumes;
    }

    // An object with a text and, when given, the display of class T; not yet started.
    template <class T>
    T* AddDisplay(Space* space, const std::string& name, bool withText = true, const json& keys = json::object()) {
        GameObject* object = AddObject(space, name);
        if (withText)
            object->AddComp<TextRenderable>();
        // FromJson runs only for keys that are not empty, so a display added without keys keeps
        // the values it was constructed with.
        T* display = object->AddComp<T>();
        if (!keys.empty())
            display->FromJson(keys);
        return display;
    }
    // Two languages of no texts, the first one current.
    void WriteLanguages() {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before LoadLanguageList reads it. A named stream still open here could leave
        // the list reading an incomplete file.
        std::ofstream("data/jsons/Languages.json") << R"({"A": {}, "B": {}})";
        mLanguages->LoadLanguageList();
        mLanguages->SetLanguage("A");
    }
    // A missing text gives the marker "(no text)", so a comparison fails with a readable message
    // instead of dereferencing null.
    static std::u16string TextOf(const LogicComp* display) {
        const TextRenderable* text = display->mOwner->GetComp<TextRenderable>();
        return text ? text->mText : u"(no text)";
    }

    // Both pointers are borrowed from singletons and set in SetUp; the fixture does not own or
    // free them.
    ZELLanguages* mLanguages = nullptr;
    std::unordered_map<std::string, float>* mVolumes = nullptr;
};

// Tests for the three volume displays. An index into mTexts equals the display's type: 0 is
// General, 1 is Music and 2 is SFX, and the expected lists of Shown follow that order.
class VolumeTest : public DisplayTest {
protected:
    // The audio page's three displays, General, Music and SFX, started.
    void BuildPage() {
        Space* page = AddSpace("Audio settings");
        // The loop number serves twice, as the "Type" key and as the argument that gives the
        // object its group's name. Changing the order here would shift what the tests read at each
        // index.
        for (int type = 0; type < 3; ++type)
            mTexts.push_back(AddDisplay<VolumeText>(page, VolumeText::GroupName(type), true, {{"Type", type}}));
        StartScene();
    }
    std::vector<std::u16string> Shown() const {
        std::vector<std::u16string> shown;
        for (const VolumeText* text : mTexts)
            shown.push_back(TextOf(text));
        return shown;
    }
    // The displays belong to the objects of the page; these are plain pointers, filled once by
    // BuildPage.
    std::vector<VolumeText*> mTexts;
};

TEST_F(VolumeTest, EachGroupShowsItsPercentageAndStepsWithinZeroToAHundred) {
    (*mVolumes)["General"] = 1.0f;
    (*mVolumes)["Music"] = 0.0f;
    (*mVolumes)["SFX"] = 0.555f;
    // The volumes are written first because the displays take their values from the map when they
    // start. 0.555 is shown as 55, since the fraction of 55.5 is dropped and not rounded up.
    BuildPage();
    EXPECT_EQ(Shown(), (std::vector<std::u16string>{u"100", u"0", u"55"}));
    EXPECT_FALSE(mTexts[0]->mOwner->GetComp<TextRenderable>()->mAutoCenter) << "drawn as it stands";

    // General stands at 100 and Music at 0, so each of these steps would leave the range. Neither
    // the text nor the stored volume may move.
    ButtonManager::IncreaseGeneralVolume();
    ButtonManager::DecreaseMusicVolume();
    EXPECT_EQ(Shown(), (std::vector<std::u16string>{u"100", u"0", u"55"})) << "steps out of 0 to 100 do nothing";
    EXPECT_FLOAT_EQ((*mVolumes)["General"], 1.0f);
    EXPECT_FLOAT_EQ((*mVolumes)["Music"], 0.0f);

    // A step is one point of the shown percentage, and the result is stored as a hundredth of it.
    // SFX therefore goes from 55 to 56 and is stored as 0.56, not as 0.555 + 0.01 = 0.565.
    ButtonManager::DecreaseGeneralVolume();
    ButtonManager::IncreaseMusicVolume();
    ButtonManager::IncreaseMusicVolume();
    ButtonManager::IncreaseSfxVolume();
    EXPECT_EQ(Shown(), (std::vector<std::u16string>{u"99", u"2", u"56"}));
    EXPECT_FLOAT_EQ((*mVolumes)["General"], 0.99f);
    EXPECT_FLOAT_EQ((*mVolumes)["Music"], 0.02f);
    EXPECT_FLOAT_EQ((*mVolumes)["SFX"], 0.56f);
}

TEST_F(VolumeTest, AStoredVolumeOfAnyLengthIsShownWholeAndAForeignTypeTouchesNoGroup) {
    // The languages are needed because NextLanguage is among the actions sent further down.
    WriteLanguages();
    (*mVolumes)["General"] = 123456.0f;
    (*mVolumes)["Music"] = -2.5f;
    BuildPage();
    // 123456 times 100 is 12345600, which is below 2 to the 24th and so is exact in a float. The
    // eight digits also show that the text is not cut to the length of "100".
    EXPECT_EQ(TextOf(mTexts[0]), u"12345600");
    EXPECT_EQ(TextOf(mTexts[1]), u"-250");
    ButtonManager::DecreaseGeneralVolume();
    EXPECT_EQ(TextOf(mTexts[0]), u"12345600") << "outside 0 to 100 a step is ignored";

    // The copy is taken after BuildPage, so entries that the three ordinary displays may add on
    // starting are already counted.
    const std::unordered_map<std::string, float> before = *mVolumes;
    // Type 5 belongs to none of the three groups. The display still starts and shows 100, but it
    // has no volume to read or write.
    VolumeText* foreign = AddDisplay<VolumeText>(AddSpace("More"), "Foreign", true, {{"Type", 5}});
    StartScene();
    EXPECT_EQ(TextOf(foreign), u"100");
    // Mute is sent twice so that the page ends unmuted. The foreign display gets a volume step,
    // both mute switches and a language change, and has to come out with the same 100.
    for (auto action : {&ButtonManager::IncreaseGeneralVolume, &ButtonManager::MuteUnmute, &ButtonManager::MuteUnmute,
                        &ButtonManager::NextLanguage})
        action();
    EXPECT_EQ(TextOf(foreign), u"100");
    // Indexing an unordered_map with an absent key inserts it, so a lookup under a made-up group
    // name would show as a larger size.
    EXPECT_EQ(mVolumes->size(), before.size()) << "no group named for type 5";
    json written;
    foreign->ToJson(written);
    EXPECT_EQ(written, json({{"Type", 5}}));
}

TEST_F(VolumeTest, MuteSilencesEverySoundPlayingAndAStepLeavesTheMuteFromZero) {
    (*mVolumes)["General"] = 0.8f;
    (*mVolumes)["Music"] = 0.5f;
    (*mVolumes)["SFX"] = 0.3f;
    GameObject* speaker = AddObject(AddSpace("Main"), "Speaker");
    EmiterComp* emitter = speaker->AddComp<EmiterComp>();
    // The first two sounds load and get channels, while the last one has no file and stays without
    // a channel. Mute has to cope with both kinds in the same emitter.
    for (const char* sound : {"Jump", "Character Dash", "no such sound"}) {
        emitter->mAudios.emplace_back();
        Printed([&] {
            emitter->mAudios.back().SetSound((std::string(".\\data\\Music_Sounds\\SOUND FX\\Juego\\") + sound + ".mp3").c_str());
        });
    }
    emitter->mAudios[1].mVolume = 0.4f;
    // These are ASSERTs because channelVolume dereferences the channel of sounds 0 and 1; a null
    // one has to end the test here.
    ASSERT_NE(emitter->mAudios[0].mChannel, nullptr);
    ASSERT_EQ(emitter->mAudios[2].mChannel, nullptr);
    emitter->mAudios[2].mVolume = 0.7f;
    BuildPage();
    // The volume starts at -1, so a getVolume call that writes nothing cannot pass for a silent
    // channel.
    auto channelVolume = [&](size_t i) {
        float volume = -1.0f;
        emitter->mAudios[i].mChannel->getVolume(&volume);
        return volume;
    };

    // Mute sets both the sound's own mVolume and the volume of its channel to 0. The group volumes
    // in the map are left alone, so Music still holds 0.5 while its display shows 0.
    ButtonManager::MuteUnmute();
    EXPECT_EQ(Shown(), (std::vector<std::u16string>{u"0", u"0", u"0"}));
    for (size_t i : {0u, 1u}) {
        EXPECT_EQ(emitter->mAudios[i].mVolume, 0.0f) << i;
        EXPECT_EQ(channelVolume(i), 0.0f) << i;
    }
    EXPECT_FLOAT_EQ(emitter->mAudios[2].mVolume, 0.7f) << "a sound without a channel keeps its volume";
    EXPECT_FLOAT_EQ((*mVolumes)["Music"], 0.5f) << "the groups keep their volumes";

    // A step on Music: every display leaves the mute counting from 0.
    ButtonManager::IncreaseMusicVolume();
    // Music counts up from the shown 0, so its stored 0.5 is replaced by 0.01 and not raised to
    // 0.51. General and SFX show 0 as well, but their stored 0.8 and 0.3 are not overwritten.
    EXPECT_EQ(Shown(), (std::vector<std::u16string>{u"0", u"1", u"0"}));
    // The mute flag is held by each display separately, so a step on one group has to clear it in
    // all three.
    for (const VolumeText* text : mTexts)
        EXPECT_FALSE(text->mMuted);
    EXPECT_FLOAT_EQ((*mVolumes)["Music"], 0.01f);
    EXPECT_FLOAT_EQ((*mVolumes)["General"], 0.8f);
    EXPECT_FLOAT_EQ((*mVolumes)["SFX"], 0.3f);
    // Leaving the mute by a step changes only the displays and the stepped group. The sound
    // silenced earlier stays at 0.
    EXPECT_EQ(emitter->mAudios[0].mVolume, 0.0f) << "silenced until an unmute";
}

TEST_F(VolumeTest, MutingTwiceBringsEverySoundBackAtFullVolumeAndEachGroupAtItsShownValue) {
    (*mVolumes)["General"] = 0.8f;
    (*mVolumes)["Music"] = 0.5f;
    (*mVolumes)["SFX"] = 0.3f;
    GameObject* speaker = AddObject(AddSpace("Main"), "Speaker");
    EmiterComp* emitter = speaker->AddComp<EmiterComp>();
    emitter->mAudios.emplace_back();
    emitter->mAudios.back().SetSound(".\\data\\Music_Sounds\\SOUND FX\\Juego\\Jump.mp3");
    emitter->mAudios.back().mVolume = 0.4f;
    BuildPage();
    ButtonManager::MuteUnmute();
    (*mVolumes)["SFX"] = 0.9f;
    // SFX was set to 0.9 in the map during the mute. Unmuting writes back the value the display
    // had before, 30, so the map returns to 0.3 and the 0.9 is lost.
    ButtonManager::MuteUnmute();
    EXPECT_EQ(Shown(), (std::vector<std::u16string>{u"80", u"50", u"30"}));
    float volume = -1.0f;
    emitter->mAudios[0].mChannel->getVolume(&volume);
    // The sound was at 0.4 before the mute but comes back at 1, both in the channel and in
    // mVolume: the earlier volume of a single sound is not remembered.
    EXPECT_EQ(volume, 1.0f);
    EXPECT_EQ(emitter->mAudios[0].mVolume, 1.0f) << "whatever it was before";
    EXPECT_FLOAT_EQ((*mVolumes)["General"], 0.8f);
    EXPECT_FLOAT_EQ((*mVolumes)["SFX"], 0.3f);
    for (const VolumeText* text : mTexts)
        EXPECT_FALSE(text->mMuted);
}

TEST_F(VolumeTest, ADisplayWithoutItsTextListensToNothing) {
    // This is a Music display with no TextRenderable. Had it listened, the mute would have set
    // mMuted or the Music step would have moved mValue away from its initial 100.
    VolumeText* bare = AddDisplay<VolumeText>(AddSpace("Audio settings"), "Bare", false, {{"Type", 1}});
    StartScene();
    ButtonManager::MuteUnmute();
    ButtonManager::DecreaseMusicVolume();
    EXPECT_FALSE(bare->mMuted);
    EXPECT_EQ(bare->mValue, 100);
}

// Tests for the resolution display and the VSync marks on its page. Build may be called several
// times in a test, but then the spaces have to be removed and mMarks cleared in between, since it
// only appends.
class ResolutionTest : public DisplayTest {
protected:
    // The graphics page with its marks (as many as given) and the display, started.
    ResolutionDisplay* Build(int width, int marks = 2, const char* pageName = "Graphics settings") {
        // The width goes in before StartScene because the display picks its entry by the window's
        // width when it starts.
        GetSingleton<Window>()->mClientWidth = width;
        Space* page = AddSpace(pageName);
        ResolutionDisplay* display = AddDisplay<ResolutionDisplay>(page, "Resolution");
        // The marks are looked for by the names of the page and of this holder, so both strings
        // matter. The first child is the mark for VSync on, the second the one for off.
        GameObject* holder = AddObject(page, "VSyncActive text");
        for (int i = 0; i < marks; ++i)
            mMarks.push_back(AddObject(page, i == 0 ? "On" : "Off", ZEVec3(), ZEVec2(1, 1), holder));
        StartScene();
        return display;
    }
    static Window* Win() { return GetSingleton<Window>(); }
    std::vector<GameObject*> mMarks;
};

TEST_F(ResolutionTest, TheSizeIsChosenByTheWindowsWidthAndShownWithAMultiplicationSign) {
    struct WidthCase {
        int width;
        int32_t selected;
        const char16_t* label;
    };
    // The three listed widths select 0, 1 and 2. A width that matches none of them, such as 1366
    // or 0, falls to the last entry, 1920 by 1080.
    for (const WidthCase& c : {WidthCase{1280, 0, u"1280 \u00D7 720"}, WidthCase{1600, 1, u"1600 \u00D7 900"},
                               WidthCase{1920, 2, u"1920 \u00D7 1080"}, WidthCase{1366, 2, u"1920 \u00D7 1080"},
                               WidthCase{0, 2, u"1920 \u00D7 1080"}}) {
        ResolutionDisplay* display = Build(c.width);
        EXPECT_EQ(display->mSelected, c.selected) << c.width;
        EXPECT_EQ(TextOf(display), c.label) << c.width;
        // Removing the spaces takes the objects with it, so the pointers in mMarks are dropped
        // along with them before the next Build.
        mScene->RemoveSpaces();
        mMarks.clear();
    }
}

TEST_F(ResolutionTest, NextAndPreviousWrapAndSizeTheWindowLeavingFullScreenFirst) {
    ResolutionDisplay* display = Build(1920);
    // The display starts at index 2, the last of three, so next wraps to 0. The first previous
    // wraps back to 2 and the second reaches 1, which is 1600 wide.
    ButtonManager::NextResolution();
    EXPECT_EQ(display->mSelected, 0);
    EXPECT_EQ(TextOf(display), u"1280 \u00D7 720");
    EXPECT_EQ(Win()->mClientWidth, 1280);
    EXPECT_EQ(Win()->mClientHeight, 720);
    ButtonManager::PreviousResolution();
    EXPECT_EQ(display->mSelected, 2);
    EXPECT_EQ(Win()->mClientHeight, 1080);
    ButtonManager::PreviousResolution();
    EXPECT_EQ(Win()->mClientWidth, 1600);

    Win()->SetFullscreen(true);
    // Changing the size in full screen has to end full screen first. From index 1 the step goes to
    // 2, and the window takes 1920 with its frame back.
    ButtonManager::NextResolution();
    EXPECT_FALSE(Win()->mFullscreen);
    EXPECT_EQ(Win()->mStyle, 0x00CF0000u) << "the framed style";
    EXPECT_EQ(Win()->mClientWidth, 1920);
}

TEST_F(ResolutionTest, FullScreenTwiceReturnsToAWindowOfTheChosenSize) {
    ResolutionDisplay* display = Build(1600);
    ButtonManager::ToggleFullScreen();
    EXPECT_TRUE(Win()->mFullscreen);
    // The window system reports the monitor's size for the full-screen window.
    Win()->mClientWidth = 1920;
    // The client size now reads 1920 by 1080, although index 1 is still selected. Going back has
    // to use the selected entry, 1600 by 900; choosing again by the current width would give index
    // 2.
    Win()->mClientHeight = 1080;
    ButtonManager::ToggleFullScreen();
    EXPECT_FALSE(Win()->mFullscreen);
    EXPECT_EQ(Win()->mClientWidth, 1600);
    EXPECT_EQ(Win()->mClientHeight, 900);
    EXPECT_EQ(display->mSelected, 1);
}

TEST_F(ResolutionTest, VSyncSwitchesTheFlagTheSwapIntervalAndWhichMarkShows) {
    GetSingleton<Graphics>()->mVSync = true;
    // Build leaves both marks hidden although VSync is on: starting the display does not show a
    // mark by itself.
    Build(1280);
    EXPECT_FALSE(mMarks[0]->mEnabled || mMarks[1]->mEnabled) << "both hidden until the page shows";
    // Shown by its page's action, the marks follow the flag.
    ButtonManager::OpenGraphicSettings();
    EXPECT_TRUE(mMarks[0]->mEnabled);
    EXPECT_FALSE(mMarks[1]->mEnabled);
    // One action changes three things together: the flag in Graphics, the requested swap interval
    // (0 for off, 1 for on) and which of the two marks is enabled.
    ButtonManager::ToggleVSync();
    EXPECT_FALSE(GetSingleton<Graphics>()->mVSync);
    EXPECT_EQ(Platform::RequestedSwapInterval(), 0);
    EXPECT_FALSE(mMarks[0]->mEnabled);
    EXPECT_TRUE(mMarks[1]->mEnabled);
    ButtonManager::ToggleVSync();
    EXPECT_TRUE(GetSingleton<Graphics>()->mVSync);
    EXPECT_EQ(Platform::RequestedSwapInterval(), 1);
    EXPECT_TRUE(mMarks[0]->mEnabled);
    EXPECT_FALSE(mMarks[1]->mEnabled);
}

TEST_F(ResolutionTest, WithoutThePageItsObjectOrTwoMarksVSyncStillSwitchesAndNoMarkIsTouched) {
    struct LayoutCase {
        const char* label;
        int marks;
        const char* page;
    };
    // Each case breaks one condition for finding the marks: too few children, or a page name that
    // differs by one letter. The flag is set to true again in each round because the toggle leaves
    // it false.
    for (const LayoutCase& c : {LayoutCase{"one mark", 1, "Graphics settings"},
                                LayoutCase{"no marks", 0, "Graphics settings"},
                                LayoutCase{"another page", 2, "Graphic settings"}}) {
        GetSingleton<Graphics>()->mVSync = true;
        ResolutionDisplay* display = Build(1280, c.marks, c.page);
        EXPECT_EQ(display->mVSyncOn, nullptr) << c.label;
        ButtonManager::ToggleVSync();
        ButtonManager::OpenGraphicSettings();
        EXPECT_FALSE(GetSingleton<Graphics>()->mVSync) << c.label;
        // The marks stay enabled, as they were created. With a complete layout they would have
        // been hidden on starting.
        for (GameObject* mark : mMarks)
            EXPECT_TRUE(mark->mEnabled) << c.label;
        mScene->RemoveSpaces();
        mMarks.clear();
    }
}

TEST_F(ResolutionTest, ALanguageChangeShowsTheLabelAgain) {
    WriteLanguages();
    ResolutionDisplay* display = Build(1600);
    // The wrong text is put in directly, past the display. The language has no entry for the
    // label, so only the display itself can restore it on the change.
    display->mOwner->GetComp<TextRenderable>()->SetText(u"stale", false);
    mLanguages->SetLanguage("B");
    EXPECT_EQ(TextOf(display), u"1600 \u00D7 900");
}

class LanguageDisplayTest : public DisplayTest {};

TEST_F(LanguageDisplayTest, TheCurrentLanguagesNameFollowsEveryChange) {
    std::ofstream("data/jsons/Languages.json") << R"({"English": {}, "Espa\u00f1ol": {}})";
    mLanguages->LoadLanguageList();
    mLanguages->SetLanguage("English");
    LanguageDisplay* display = AddDisplay<LanguageDisplay>(AddSpace("Language settings"), "Name");
    // A second display without a text hears the same two changes; its mText has to stay null and
    // must not be used.
    LanguageDisplay* bare = AddDisplay<LanguageDisplay>(AddSpace("More"), "Bare", false);
    StartScene();
    EXPECT_EQ(TextOf(display), u"English");
    ButtonManager::NextLanguage();
    EXPECT_EQ(TextOf(display), u"Espa\u00F1ol");
    // With two languages the second step wraps round to the first.
    ButtonManager::NextLanguage();
    EXPECT_EQ(TextOf(display), u"English");
    EXPECT_EQ(bare->mText, nullptr);
}

// Tests for the control hints. A hint's key ends in three letters for its kind, KEY for the
// keyboard or GAM for a gamepad; switching replaces that ending and looks the wording up again, so
// P1_KEY becomes P1_GAM.
class ControlsTest : public DisplayTest {
protected:
    // The controls page: the display's children are the hints, given by their keys ("" for a
    // child without a text); the language table knows both forms of the long keys.
    ControlsDisplay* Build(const std::vector<std::string>& keys) {
        std::ofstream("data/jsons/Languages.json")
            << R"({"L": {"P1_KEY": "A D move", "P1_GAM": "Stick move", "P2_KEY": "J L move", "P2_GAM": "Pad 2 stick"}})";
        mLanguages->LoadLanguageList();
        mLanguages->SetLanguage("L");
        Space* page = AddSpace("Controls settings");
        GameObject* holder = AddObject(page, "Hints");
        ControlsDisplay* display = holder->AddComp<ControlsDisplay>();
        for (const std::string& key : keys) {
            GameObject* hint = AddObject(page, key.empty() ? "Picture" : key, ZEVec3(), ZEVec2(1, 1), holder);
            // The identifier is set before StartScene, so the display finds the key already in
            // place. An empty key gives a child without a text, which the display has to step
            // over.
            if (!key.empty())
                hint->AddComp<TextRenderable>()->mIdentifier = key;
        }
        StartScene();
        // SetLanguage ran before the hints existed, so their wording is filled in by this further
        // call once they have been started.
        mLanguages->UpdateTexts();
        return display;
    }
    // Children without a text are left out, so positions in the result count hints and not
    // children: with "P1_KEY", "" and "P2_KEY" the second pair is P2_KEY.
    static std::vector<std::pair<std::string, std::u16string>> Hints(const ControlsDisplay* display) {
        std::vector<std::pair<std::string, std::u16string>> hints;
        for (const GameObject* child : display->mOwner->mChildren)
            if (const TextRenderable* text = child->GetComp<TextRenderable>())
                hints.push_back({text->mIdentifier, text->mText});
        return hints;
    }
};

TEST_F(ControlsTest, TheFirstGamepadsComingAndGoingSwitchesEveryHintsWording) {
    TestKit::VirtualPad pad;
    ASSERT_TRUE(pad.Plugged()) << "SDL gave no virtual controller";
    // The pad was plugged in on construction, which proved that a virtual controller can be had.
    // It is taken out again before Build so that the display starts in keyboard mode.
    pad.Unplug();
    ControlsDisplay* display = Build({"P1_KEY", "", "P2_KEY"});
    using Hints_ = std::vector<std::pair<std::string, std::u16string>>;
    const Hints_ keyboard = {{"P1_KEY", u"A D move"}, {"P2_KEY", u"J L move"}};
    Frames(3);
    EXPECT_EQ(Hints(display), keyboard);
    EXPECT_FALSE(display->mGamepadMode);

    pad.Plug();
    // The display notices the pad while a frame runs, so one frame has to pass between plugging
    // and checking; the same holds for unplugging below.
    Frame();
    EXPECT_TRUE(display->mGamepadMode);
    EXPECT_EQ(Hints(display), (Hints_{{"P1_GAM", u"Stick move"}, {"P2_GAM", u"Pad 2 stick"}}));
    Frames(3);
    EXPECT_EQ(Hints(display)[0].first, "P1_GAM") << "switched once";

    pad.Unplug();
    Frame();
    EXPECT_FALSE(display->mGamepadMode);
    EXPECT_EQ(Hints(display), keyboard);
}

TEST_F(ControlsTest, AKeyTooShortToCarryTheKindIsReportedAndLeftAlone) {
    ControlsDisplay* display = Build({"P1_KEY", "GA"});
    // Mode 1 asks for the gamepad wording. "GA" has two letters, fewer than the three to be
    // replaced, so it gets one line of report and keeps its key, while P1_KEY beside it is still
    // switched.
    std::string printed = Printed([&] { display->ApplyControlMode(controlMode(1)); });
    EXPECT_NE(printed.find("ControlsDisplay of \"Hints\": the hint \"GA\" has the key \"GA\""), std::string::npos)
        << printed;
    EXPECT_EQ(TestKit::CountLines(printed), 1);
    EXPECT_EQ(Hints(display), (std::vector<std::pair<std::string, std::u16string>>{{"P1_GAM", u"Stick move"}, {"GA", u""}}));
    // Three letters are enough: the whole key is the kind.
    ControlsDisplay* shortest = Build({"KEY"});
    // The mode is 7 here, and the result is GAM just as with 1.
    shortest->ApplyControlMode(controlMode(7));
    EXPECT_EQ(Hints(shortest)[0].first, "GAM");
}

TEST_F(ControlsTest, AHintTakenOffTheDisplayAfterStartIsPassedOver) {
    ControlsDisplay* display = Build({"P1_KEY", "P2_KEY"});
    Space* page = display->mOwner->mSpace;
    page->DestroyObject(display->mOwner->mChildren[0]);
    // The page is updated before the mode is applied, so the destroyed hint is gone from the
    // children by then. The display must not reach for the hint it had at the start.
    page->Update();
    display->ApplyControlMode(controlMode(1));
    EXPECT_EQ(Hints(display), (std::vector<std::pair<std::string, std::u16string>>{{"P2_GAM", u"Pad 2 stick"}}));
}

// Tests for the difficulty icons. The icons are the display's children, and the order in which
// Build adds them is the order in which they are lit and read back by Shown.
class DifficultyTest : public DisplayTest {
protected:
    DifficultyDisplayComp* Build(int icons, Space* space) {
        GameObject* holder = AddObject(space, "Difficulty");
        DifficultyDisplayComp* display = holder->AddComp<DifficultyDisplayComp>();
        for (int i = 0; i < icons; ++i)
            AddObject(space, "Icon " + std::to_string(i), ZEVec3(), ZEVec2(1, 1), holder);
        return display;
    }
    static std::vector<bool> Shown(const DifficultyDisplayComp* display) {
        std::vector<bool> shown;
        for (const GameObject* icon : display->mOwner->mChildren)
            shown.push_back(icon->mEnabled);
        return shown;
    }
    // The message lives on the stack, so it is valid only during the call. It is sent in the name
    // of a space, and a display answers to the space it is in.
    static void Announce(Space* space, int32_t difficulty) {
        showDifficulty message(difficulty);
        Dispatcher()->SendMessage(space, &message);
    }
};

TEST_F(DifficultyTest, TheSelectedMapsDifficultyShowsThatManyIconsAndOneMore) {
    Space* group = AddSpace("mermaid_levels");
    DifficultyDisplayComp* display = Build(4, group);
    StartScene();
    EXPECT_EQ(Shown(display), (std::vector<bool>{true, true, true, true}));
    Frame();
    EXPECT_EQ(Shown(display), (std::vector<bool>{true, false, false, false})) << "after the first frame";
    struct ShowCase {
        int32_t difficulty;
        std::vector<bool> shown;
    };
    // The number lit is the difficulty plus one, held between 0 and the number of icons: 2 lights
    // three, 4 would light five and is cut to four, and -1 lights none.
    for (const ShowCase& c : {ShowCase{2, {true, true, true, false}}, ShowCase{0, {true, false, false, false}},
                              ShowCase{4, {true, true, true, true}}, ShowCase{90, {true, true, true, true}},
                              ShowCase{-1, {false, false, false, false}}}) {
        Announce(group, c.difficulty);
        EXPECT_EQ(Shown(display), c.shown) << c.difficulty;
    }
    // The case before left the icons dark. Difficulty 0 would light one of them, so an answer to
    // the wrong space would show.
    Announce(AddSpace("elsewhere"), 0);
    EXPECT_EQ(Shown(display), (std::vector<bool>{false, false, false, false})) << "another space's button";
}

TEST_F(DifficultyTest, AGroupOpenedWithItsMapButtonsKeepsTheDifficultyTheButtonsShowed) {
    Space* main = AddSpace("Main");
    // The group starts closed, so the frame run below passes without the display having its own
    // first frame.
    Space* group = AddSpace("mermaid_levels", false);
    auto* opener = AddButton<TextSpaceButtonComp>(main, "Opener", {{"type", 15}, {"space", "mermaid_levels"}});
    AddButton<MapButtonComp>(group, "Level 1", {{"type", 10}, {"map", "a.json"}, {"difficulty", 1}});
    DifficultyDisplayComp* display = Build(3, group);
    StartScene();
    Frame();
    mManager->mEnabled = true;
    // OpenSpace takes no argument and acts on the selected button, so the opener has to be
    // selected first.
    mManager->SelectButton(opener->mId);
    ButtonManager::OpenSpace();
    // Opening the group makes its map button announce difficulty 1, which lights two of the three
    // icons. A first frame that then fell back to difficulty 0 would leave just one lit, which the
    // frames below rule out.
    EXPECT_EQ(Shown(display), (std::vector<bool>{true, true, false}));
    Frames(2);
    EXPECT_EQ(Shown(display), (std::vector<bool>{true, true, false})) << "the display's first frame came after";
}

} // namespace
} // namespace ZEL
