/*
 * Tests the user settings file from both ends: engine objects write it through
 * MainEngine::SaveUserSettings, and the UserSettings readers take it back key by key. Its path,
 * ./data/jsons/UserInfo.json, is relative, so the fixture works inside a temporary directory.
 * Readers must give a default and a message for each bad key, and a save must either replace the
 * file whole or leave the old one untouched. The engine objects are singletons whose state would
 * carry over, so TearDown deletes them. Failed saves are provoked with a file-size limit and a
 * changed user id, which hold for the whole process until they are put back.
 */
#include "Engine/App/MainEngine.h"
#include "Engine/Audio/AudioSystem.h"
#include "Engine/Core/Singleton.h"
#include "Engine/Core/UserSettings.h"
#include "Engine/Core/Window.h"
#include "Engine/Graphics/Graphics.h"
#include "Game/UI/Languages.h"
#include "Platform/AtomicFile.h"
#include "Platform/Messages.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace ZEL {
namespace {

namespace fs = std::filesystem;

// A working directory of its own with the settings folder and nothing in it.
class SettingsFileTest : public testing::Test {
protected:
    // Makes the folder because saving does not: one of the failing cases below expects a save into
    // an absent folder to be refused.
    SettingsFileTest() : mCwd(mDir.Path()) { fs::create_directories(mDir.Path() / "data/jsons"); }
    void TearDown() override { DeleteSingletons(); }

    fs::path SettingsPath() const { return mDir.Path() / "data/jsons/UserInfo.json"; }
    void WriteSettings(const std::string& content) const { mDir.Write("data/jsons/UserInfo.json", content); }

    TestKit::TempDir mDir;
    TestKit::ScopedCwd mCwd;
};

TEST_F(SettingsFileTest, WrittenFileIsExactlyTheGoldenOne) {
    ZELAudioSystem* audio = GetSingleton<ZELAudioSystem>();
    // 0.7f is not exactly 0.7, so the comparison with the golden file also fixes how a float is
    // written out.
    audio->mVolumes["General"] = 0.7f;
    audio->mVolumes["Music"] = 0.5f;
    audio->mVolumes["SFX"] = 1.0f;
    GetSingleton<ZELLanguages>()->mCurrentLanguage = "Español";
    Window* window = GetSingleton<Window>();
    window->mFullscreen = true;
    window->mClientWidth = 1920;
    window->mClientHeight = 1080;
    GetSingleton<Graphics>()->mVSync = false;

    GetSingleton<MainEngine>()->SaveUserSettings();

    // Reached through SourceDir(), since the working directory is now the temporary folder and not
    // the source tree.
    std::string golden = TestKit::ReadFile(TestKit::SourceDir() / "tests/Engine/Core/Golden/UserInfo.json");
    // Without this an empty golden file would match an empty settings file and the test would pass
    // for nothing.
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(TestKit::ReadFile(SettingsPath()), golden);
    // The new content is first written under the target's name plus ".tmp"; after a good save that
    // name must be free again.
    EXPECT_FALSE(fs::exists(SettingsPath().string() + ".tmp"));
}

TEST_F(SettingsFileTest, ReadersTakeTheirKeysFromTheFile) {
    WriteSettings(TestKit::ReadFile(TestKit::SourceDir() / "tests/Engine/Core/Golden/UserInfo.json"));
    Window* window = GetSingleton<Window>();
    window->LoadSettings();
    EXPECT_TRUE(window->mFullscreenWanted);
    EXPECT_EQ(window->mClientWidth, 1920);
    EXPECT_EQ(window->mClientHeight, 1080);
    EXPECT_FALSE(UserSettings::ReadVSync());
    ZELAudioSystem* audio = GetSingleton<ZELAudioSystem>();
    audio->Initialize();
    // operator[] adds a zero for a name that is not there, so a volume that was not read shows up
    // as 0 here.
    EXPECT_EQ(audio->mVolumes["General"], 0.7f);
    EXPECT_EQ(audio->mVolumes["Music"], 0.5f);
    EXPECT_EQ(audio->mVolumes["SFX"], 1.0f);
    EXPECT_EQ(GetSingleton<ZELLanguages>()->ReadUserLanguage(), "Español");

    // Read and written again, the file does not change.
    GetSingleton<ZELLanguages>()->mCurrentLanguage = "Español";
    // Loading sets only mFullscreenWanted, while saving writes mFullscreen, so the test sets the
    // latter by hand before it saves.
    window->mFullscreen = true;
    GetSingleton<Graphics>()->mVSync = UserSettings::ReadVSync();
    std::string before = TestKit::ReadFile(SettingsPath());
    GetSingleton<MainEngine>()->SaveUserSettings();
    EXPECT_EQ(TestKit::ReadFile(SettingsPath()), before);
}

// One settings file with the result expected from each of the four readers. An empty {} for window
// or volumes means the defaults of those structs: full screen at 1920 by 1080, and all three
// volumes at 1.
struct BrokenCase {
    const char* name;
    bool unreadable;                    // every reader reports the file itself
    std::optional<std::string> content; // nothing: no file at all
    UserSettings::WindowSettings window;
    bool vsync;
    UserSettings::Volumes volumes;
    // Empty when the file gives no usable language; the choice of a fallback is then left to the
    // caller.
    std::optional<std::string> language;
    std::vector<std::string> reported; // keys named by a diagnostic line
};

// Keys in the dotted form that the diagnostics print, from the outermost object inwards.
const char* const kAllKeys[] = {"Window.Full screen", "Window.Size.Width", "Window.Size.Height", "Window.VSync",
                                "Volume.General",     "Volume.Music",      "Volume.SFX",         "Language"};

// With keys of the wrong type, only Height 720 and Music 0.25 are usable, so those two are taken
// and the six others fall back and are named. Values out of range are replaced by the default, not
// pulled to the nearest limit: Music -0.1 gives 1, not 0, while SFX 0.0 is within range and kept.
// Sizes must be whole, so 720.5 is refused but 720.0 taken, and both 0 and 40000 are outside the
// allowed range.
const BrokenCase kBroken[] = {
    {"missing file", true, std::nullopt, {}, true, {}, std::nullopt, {}},
    {"empty file", true, "", {}, true, {}, std::nullopt, {}},
    {"broken JSON", true, "{\"Window\": {\"Full screen\": false,", {}, true, {}, std::nullopt, {}},
    {"not an object", true, "[false, 1280, 720]", {}, true, {}, std::nullopt, {}},
    {"every key missing",
     false,
     "{\"Window\": {\"Size\": 3}}",
     {},
     true,
     {},
     std::nullopt,
     {"Window.Full screen", "Window.Size.Width", "Window.Size.Height", "Window.VSync", "Volume.General",
      "Volume.Music", "Volume.SFX", "Language"}},
    {"some keys of the wrong type",
     false,
     R"({"Language": 5, "Volume": {"General": "loud", "Music": 0.25, "SFX": true},
         "Window": {"Full screen": "no", "Size": {"Height": 720, "Width": "wide"}, "VSync": 0}})",
     {true, 1920, 720},
     true,
     {1.0f, 0.25f, 1.0f},
     std::nullopt,
     {"Window.Full screen", "Window.Size.Width", "Window.VSync", "Volume.General", "Volume.SFX", "Language"}},
    {"values out of range",
     false,
     R"({"Language": "English", "Volume": {"General": 1.5, "Music": -0.1, "SFX": 0.0},
         "Window": {"Full screen": false, "Size": {"Height": 0, "Width": 1e20}, "VSync": false}})",
     {false, 1920, 1080},
     false,
     {1.0f, 1.0f, 0.0f},
     "English",
     {"Window.Size.Width", "Window.Size.Height", "Volume.General", "Volume.Music"}},
    {"sizes that are not whole or too large",
     false,
     R"({"Language": "English", "Volume": {"General": 1, "Music": 1, "SFX": 1},
         "Window": {"Full screen": false, "Size": {"Height": 720.5, "Width": 40000}, "VSync": true}})",
     {false, 1920, 1080},
     true,
     {},
     "English",
     {"Window.Size.Width", "Window.Size.Height"}},
    {"whole numbers written as floats are taken",
     false,
     R"({"Language": "English", "Volume": {"General": 1, "Music": 0, "SFX": 1},
         "Window": {"Full screen": false, "Size": {"Height": 720.0, "Width": 1280.0}, "VSync": true}})",
     {false, 1280, 720},
     true,
     {1.0f, 0.0f, 1.0f},
     "English",
     {}},
};

TEST_F(SettingsFileTest, EachReaderFallsBackKeyByKeyAndNamesTheKey) {
    for (const BrokenCase& c : kBroken) {
        // A case without content needs the file gone, and the case before may have left one.
        fs::remove(SettingsPath());
        if (c.content)
            WriteSettings(*c.content);
        UserSettings::WindowSettings window;
        // Starts as false, so that the default true can only have come from the reader.
        bool vsync = false;
        UserSettings::Volumes volumes;
        std::optional<std::string> language;
        std::string output = TestKit::Printed([&] {
            window = UserSettings::ReadWindow();
            vsync = UserSettings::ReadVSync();
            volumes = UserSettings::ReadVolumes();
            language = UserSettings::ReadLanguage();
        });

        EXPECT_EQ(window.fullscreen, c.window.fullscreen) << c.name;
        EXPECT_EQ(window.width, c.window.width) << c.name;
        EXPECT_EQ(window.height, c.window.height) << c.name;
        EXPECT_EQ(vsync, c.vsync) << c.name;
        EXPECT_EQ(volumes.general, c.volumes.general) << c.name;
        EXPECT_EQ(volumes.music, c.volumes.music) << c.name;
        EXPECT_EQ(volumes.sfx, c.volumes.sfx) << c.name;
        EXPECT_EQ(language, c.language) << c.name;

        for (const char* key : kAllKeys) {
            // Checked in both directions: a listed key must be named in the output, and a key that
            // was read well must not be.
            bool expected = std::find(c.reported.begin(), c.reported.end(), key) != c.reported.end();
            // The quotes are part of the searched text, so a key cannot match as a piece of a
            // longer one.
            bool named = output.find(std::string("key \"") + key + "\"") != std::string::npos;
            EXPECT_EQ(named, expected) << c.name << ": " << key << "\n" << output;
        }
        // One line per reader for a file that cannot be read, else one per key; each names the file.
        size_t lines = static_cast<size_t>(TestKit::CountLines(output));
        // The 4 stands for the four reader calls above, each of which opens the file for itself;
        // it has to change along with them.
        EXPECT_EQ(lines, c.unreadable ? 4 : c.reported.size()) << c.name << "\n" << output;
        // Walks from one line start to the next and ends because the last line closes with a
        // newline, which brings at to output.size(). The path compared is 26 characters long.
        for (size_t at = 0; at < output.size(); at = output.find('\n', at) + 1)
            EXPECT_EQ(output.compare(at, 26, "./data/jsons/UserInfo.json"), 0) << c.name << "\n" << output;
    }
}

TEST_F(SettingsFileTest, LanguageFallsBackToTheFirstOfTheTable) {
    WriteSettings(R"({"Window": {"Full screen": false}})");
    ZELLanguages* languages = GetSingleton<ZELLanguages>();
    languages->mLanguageList = {"English", "Español"};
    // The file has no language, so a report is expected; capturing it keeps it out of the test's
    // own output. The first entry of mLanguageList is the fallback, so the order of that list
    // matters.
    TestKit::Printed([&] { EXPECT_EQ(languages->ReadUserLanguage(), "English"); });
}

// The before step gives the window its size history, and width and height are what must be saved
// after it has been minimised.
struct MinimisedCase {
    const char* name;
    std::function<void(Window&)> before;
    int width, height;
};

TEST_F(SettingsFileTest, SizeOfAMinimisedWindowIsNeverWritten) {
    const int64_t minimised = 0;
    // WM_SIZE carries the height in the upper 16 bits and the width in the lower ones, so 600 <<
    // 16 | 800 means 800 wide and 600 high. The last case has no earlier size at all and must save
    // the default.
    const MinimisedCase cases[] = {
        {"sized, then minimised",
         [](Window&) { Window::WndProc(Platform::WM_SIZE, Platform::SIZE_RESTORED, 600 << 16 | 800); }, 800, 600},
        {"loaded from the file, then minimised",
         [this](Window& w) {
             WriteSettings(R"({"Window": {"Full screen": false, "Size": {"Width": 1280, "Height": 720}}})");
             TestKit::Printed([&] { w.LoadSettings(); });
         },
         1280, 720},
        {"minimised before any size was known", [](Window&) {}, 1920, 1080},
    };
    for (const MinimisedCase& c : cases) {
        // A new Window for each case, as the old one would still remember the size from the case
        // before.
        DeleteSingletons();
        Window* window = GetSingleton<Window>();
        c.before(*window);
        // WndProc is static and is given no window, so it acts on the singleton, which therefore
        // has to exist by now.
        Window::WndProc(Platform::WM_SIZE, Platform::SIZE_MINIMIZED, minimised);
        // Proves that the message arrived: the current width is 0, so the saved one must come from
        // the last size before that.
        ASSERT_EQ(window->mClientWidth, 0) << c.name;
        json document;
        window->SaveSettings(document);
        EXPECT_EQ(document["Window"]["Size"]["Width"], c.width) << c.name;
        EXPECT_EQ(document["Window"]["Size"]["Height"], c.height) << c.name;
    }
}

TEST_F(SettingsFileTest, ANewFileReplacesTheOldOneWhole) {
    // Much longer than the new content, so any old bytes left at the end would show in the
    // comparison.
    WriteSettings(std::string(5000, 'x'));
    json document;
    document["Language"] = "English";
    ASSERT_TRUE(UserSettings::Save(document));
    // Pins the layout as well: four blanks of indent and no newline at the end.
    EXPECT_EQ(TestKit::ReadFile(SettingsPath()), "{\n    \"Language\": \"English\"\n}");
    EXPECT_FALSE(fs::exists(SettingsPath().string() + ".tmp"));
}

// Runs the call as a user that may not write to the folder (root writes anywhere).
template <class F>
bool AsUserWithoutWriteRights(const fs::path& folder, F call) {
    // Creating, renaming or removing an entry needs write permission on the folder itself,
    // whatever the mode of the files in it.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    bool root = geteuid() == 0;
    // Only the effective user changes. The real user stays root, which is what permits the way
    // back after the call.
    if (root && seteuid(65534) != 0)
        return false;
    bool result = call();
    // Must come before the permissions are restored, because only the owner or root may change
    // them.
    if (root && seteuid(0) != 0)
        ADD_FAILURE() << "could not return to the test's own user";
    fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
    return result;
}

// A disk that fills up after the given number of bytes.
template <class F>
bool WithDiskFullAfter(rlim_t bytes, F call) {
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // Lowers the soft limit alone. The hard limit stays, so a process without special rights can
    // raise the soft one again afterwards.
    small.rlim_cur = bytes;
    auto previous = std::signal(SIGXFSZ, SIG_IGN); // the failing write answers instead of ending the test
    setrlimit(RLIMIT_FSIZE, &small);
    bool result = call();
    // The limit is lifted before the old signal handling returns, so no write can meet the limit
    // with the signal active.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    return result;
}

TEST_F(SettingsFileTest, AFailedWriteLeavesTheOldFileAndNoTemporary) {
    const std::string old = "{\n    \"Language\": \"Old\"\n}";
    json document;
    // Far more than the 100 bytes allowed in the full-disk case, so the write breaks off part-way.
    document["Language"] = std::string(4000, 'n');
    const fs::path folder = mDir.Path() / "data/jsons";
    const std::string temporary = SettingsPath().string() + ".tmp";

    struct FailCase {
        const char* name;
        std::function<bool()> save;
    };
    // The first two cases fail on the real settings path. The third saves to another path, so
    // there the result is what counts and the settings file is merely a bystander.
    const FailCase cases[] = {
        {"full disk", [&] { return WithDiskFullAfter(100, [&] { return UserSettings::Save(document); }); }},
        {"folder without write rights",
         [&] {
             // Lets other users enter the temporary directory, so that the save fails for want of
             // write rights on the inner folder and not because the path cannot be reached.
             fs::permissions(mDir.Path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                              fs::perms::others_read | fs::perms::others_exec);
             return AsUserWithoutWriteRights(folder, [&] { return UserSettings::Save(document); });
         }},
        {"no such folder", [&] { return UserSettings::Save(document, "./data/nothere/UserInfo.json"); }},
    };
    for (const FailCase& c : cases) {
        // Written again for each case, so that every failure is measured against a known old file.
        WriteSettings(old);
        EXPECT_FALSE(c.save()) << c.name;
        EXPECT_EQ(TestKit::ReadFile(SettingsPath()), old) << c.name;
        EXPECT_FALSE(fs::exists(temporary)) << c.name;
    }

    // The target's name taken by a folder: nothing can replace it, and the temporary goes.
    fs::remove(SettingsPath());
    // A file cannot be renamed over a folder, so this save fails at its last step, when the
    // temporary is already complete and has to be cleaned up.
    fs::create_directory(SettingsPath());
    EXPECT_FALSE(UserSettings::Save(document));
    EXPECT_TRUE(fs::is_directory(SettingsPath()));
    EXPECT_FALSE(fs::exists(temporary));
}

TEST_F(SettingsFileTest, AStaleTemporaryIsReplacedNotWrittenThrough) {
    WriteSettings("{}");
    fs::path victim = mDir.Write("elsewhere.txt", "keep");
    // The leftover temporary is a link to another file. Opening it for writing would follow the
    // link and overwrite that file, so it has to be removed and made anew.
    fs::create_symlink(victim, SettingsPath().string() + ".tmp");
    ASSERT_TRUE(Platform::WriteFileAtomically(SettingsPath().string(), "new"));
    // Both contents count: the linked file is unchanged, and the new text stands under the
    // settings name.
    EXPECT_EQ(TestKit::ReadFile(victim), "keep");
    EXPECT_EQ(TestKit::ReadFile(SettingsPath()), "new");
}

} // namespace
} // namespace ZEL
