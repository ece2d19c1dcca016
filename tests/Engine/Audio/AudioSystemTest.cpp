/*
 * Tests the audio system through its emitters: sharing of voices, volumes, fades, pausing, menu
 * music carried between scenes, and running without a working mixer. Typically a test writes a
 * constant-level sound, builds an emitter on it, steps frames by hand and reads the state back
 * from the mixer's channel. Derived fixtures choose other mixer flags in their constructors,
 * because SetUp hands the flags over before it initialises the system. The settings test does
 * without the fixture, since its file has to be in place before that initialisation. Only the
 * device test waits for real time to pass.
 */
#include "AudioRig.h"

#include "Engine/Core/Factory.h"
#include "Engine/Core/JsonRead.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

namespace ZEL::TestKit {
namespace {

using Platform::Audio::INIT_NO_DEVICE;
using Platform::Audio::INIT_NORMAL;

// The number of lines of the text that hold the part.
size_t CountLines(const std::string& text, const std::string& part) {
    size_t count = 0;
    size_t begin = 0;
    while (begin < text.size()) {
        // Without a further newline find gives npos, and the minimum turns that into the end of
        // the text, so an unfinished last line is counted too. For "a\nb" the ranges are 0 to 1
        // and 2 to 3; then begin is 4 and the loop ends.
        size_t end = std::min(text.find('\n', begin), text.size());
        if (text.substr(begin, end - begin).find(part) != std::string::npos)
            ++count;
        begin = end + 1;
    }
    return count;
}

using AudioSystemTest = AudioTest;

TEST_F(AudioSystemTest, HundredChannelsPlayTogetherAndTheNextStartTakesTheOldest) {
    const std::string path = WriteSound("Loop");
    // Entries start out marked paused, and a paused channel still counts as playing, so these
    // hundred hold every voice without the clock moving.
    EmiterComp* emitter = MakeEmitter(std::vector<std::string>(100, path));
    for (Audio& audio : emitter->mAudios)
        EXPECT_TRUE(Playing(audio));

    EmiterComp* late = MakeEmitter({path});
    EXPECT_TRUE(Playing(late->mAudios[0]));
    EXPECT_FALSE(Playing(emitter->mAudios[0]));
    EXPECT_TRUE(Playing(emitter->mAudios[1]));

    // The engine keeps the taken handle: a resume through it must not reach the voice's new owner.
    emitter->mAudios[0].mPaused = false;
    // The late entry is itself marked paused, so only entry 0's outdated handle could set its
    // channel going.
    mAudio->ResumeAll();
    EXPECT_TRUE(Paused(late->mAudios[0]));

    // Played again, the first entry takes the next oldest voice.
    emitter->mAudios[0].Play(1.0f);
    EXPECT_TRUE(Playing(emitter->mAudios[0]));
    EXPECT_FALSE(Playing(emitter->mAudios[1]));
}

// Starts with a mixer flag the mixer refuses, the way a failed initialisation looks.
class FailedMixerTest : public AudioTest {
protected:
    FailedMixerTest() { mFlags = 0x40000000u; }
};

TEST_F(FailedMixerTest, GameRunsSilentWithOneLinePerSoundFile) {
    EXPECT_EQ(mAudio->mSystem, nullptr);
    EXPECT_EQ(CountLines(mStartOutput, "the game runs without sound"), 1u) << mStartOutput;
    const std::string path = WriteSound("Theme");
    const json entry = json::parse(R"({"All Audios": [{"Audio": {"FullPath": ")" + path + R"("},
        "Component name:": "Emiter Component", "EmitingDist": 100.0, "Looping": true, "MyGroupId": "Music",
        "Paused": false, "Volume": 1.0, "VolumePer": 100}]})");

    testing::internal::CaptureStdout();
    std::vector<EmiterComp*> emitters;
    // Both emitters read the same entry and so name the same file, which lets the single line
    // below show that the message comes once per file and not once per emitter.
    for (int i = 0; i < 2; ++i) {
        JsonFileScope scope("./data/jsons/MainMenu.json");
        GameObject* object = MakeObject();
        auto* emitter = object->AddComp<EmiterComp>();
        emitter->FromJson(entry);
        object->Initialize();
        object->Start();
        emitters.push_back(emitter);
    }
    for (EmiterComp* emitter : emitters) {
        ASSERT_EQ(emitter->mAudios.size(), 1u);
        EXPECT_EQ(emitter->mAudios[0].mChannel, nullptr);
        // The sound and its data are still there without a mixer; only the mixer's own sound
        // inside them is null.
        ASSERT_NE(emitter->mAudios[0].mSound, nullptr);
        ASSERT_NE(emitter->mAudios[0].mSound->mData, nullptr);
        EXPECT_EQ(emitter->mAudios[0].mSound->mData->mSound, nullptr);
    }
    Frame();
    // From here each call meets entries whose channel is null. Pausing, resuming, playing and
    // fading all have to cope with that.
    mAudio->PauseAll();
    mAudio->ResumeAll();
    PlaySound(emitters[0], "Theme");
    emitters[1]->mAudios[0].Play(2.0f);
    mAudio->StartFadeOut();
    const int frames = FramesUntilFadeOutEnds();
    const std::string output = testing::internal::GetCapturedStdout();

    EXPECT_EQ(CountLines(output, "Theme.wav"), 1u) << output;
    EXPECT_EQ(emitters[0]->mAudios[0].mChannel, nullptr);
    // Sounds without a channel count as ended, so the scene's switch is not held up.
    EXPECT_EQ(frames, 1);
    // Two is the number by which the audio system names itself in a fade-out report.
    EXPECT_EQ(mReports.mWhich, std::vector<int32_t>{2});
}

TEST(AudioSystemVolumes, WhatTheSettingsFileLacksIsFullVolume) {
    struct Case {
        const char* label;
        const char* settings;  // null: no file
        float general, music, sfx;
    };
    const Case cases[] = {
        {"no settings file", nullptr, 1.0f, 1.0f, 1.0f},
        {"no Music key", R"({"Volume": {"General": 0.5, "SFX": 0.25}})", 0.5f, 1.0f, 0.25f},
        {"no Volume object", R"({"Language": "English"})", 1.0f, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        TempDir dir;
        // The settings path is relative, so the directory has to be current before Initialize
        // reads it.
        ScopedCwd cwd(dir.Path());
        if (c.settings)
            dir.Write("data/jsons/UserInfo.json", c.settings);
        ZELAudioSystem* audio = GetSingleton<ZELAudioSystem>();
        audio->mMixerFlags = INIT_NO_DEVICE;
        Printed([&] { EXPECT_TRUE(audio->Initialize()) << c.label; });
        // The index operator creates a missing key with 0, so a group that was not filled in fails
        // here instead of passing unnoticed.
        EXPECT_EQ(audio->mVolumes["General"], c.general) << c.label;
        EXPECT_EQ(audio->mVolumes["Music"], c.music) << c.label;
        EXPECT_EQ(audio->mVolumes["SFX"], c.sfx) << c.label;
        EXPECT_NE(audio->mSystem, nullptr) << c.label;
        // The next case needs an audio system that has not been initialised and holds no volumes
        // from this one.
        DeleteSingletons();
    }
}

// The fixture itself registers only TransformComp, so creators for these two names have to come
// from the start-up being tested.
TEST_F(AudioSystemTest, InitializeRegistersTheEmitterAndListenerCreators) {
    Factory* factory = GetSingleton<Factory>();
    for (const char* name : {"EmiterComp", "ListenerComp"}) {
        IBase* made = factory->Create(name);
        ASSERT_NE(made, nullptr) << name;
        EXPECT_EQ(made->GetType()->mName, name);
        EXPECT_EQ(made->GetType()->mParent->mName, "IComp");
        // The factory hands over a new object that belongs to the caller.
        delete made;
    }
}

TEST_F(AudioSystemTest, ChannelVolumeIsGroupTimesOwnTimesGeneral) {
    struct Case {
        const char* group;
        float own;
        std::unordered_map<std::string, float> volumes;
        float expected;
    };
    // In the first row 0.5 for Music, 0.5 of its own and 0.8 for General give 0.2. A sound in the
    // General group meets that factor as group and again as overall level: 0.5 x 0.5 x 0.5 =
    // 0.125.
    const Case cases[] = {
        {"Music", 0.5f, {{"General", 0.8f}, {"Music", 0.5f}, {"SFX", 1.0f}}, 0.2f},
        {"SFX", 1.0f, {{"General", 1.0f}, {"Music", 1.0f}, {"SFX", 0.25f}}, 0.25f},
        {"General", 0.5f, {{"General", 0.5f}, {"Music", 1.0f}, {"SFX", 1.0f}}, 0.125f},  // applied twice
        {"Ambient", 1.0f, {{"General", 1.0f}, {"Music", 1.0f}, {"SFX", 1.0f}}, 0.0f},    // not a group
    };
    const std::string path = WriteSound("Tone");
    for (const Case& c : cases) {
        mAudio->mVolumes = c.volumes;
        EmiterComp* emitter = MakeEmitter({path}, c.group);
        emitter->mAudios[0].mVolume = c.own;
        // Volumes reach the channel in the system's update, so a change is heard one frame later
        // at the earliest.
        Frame();
        EXPECT_FLOAT_EQ(Volume(emitter->mAudios[0]), c.expected) << c.group;
        // This holds for "Ambient" as well: looking up an unknown group adds it with volume 0,
        // which makes the sound silent.
        EXPECT_EQ(mAudio->mVolumes.count(c.group), 1u) << c.group;
        mObjects.clear();
    }
    // Each case replaces the whole map, so this check depends on the Ambient row being the last.
    EXPECT_EQ(mAudio->mVolumes.at("Ambient"), 0.0f);
}

TEST_F(AudioSystemTest, FadeOutEndsAfterTheExpectedNumberOfFrames) {
    // Each sound: a channel at that volume; kNoFile: no channel; kEnded: a sound that has ended.
    constexpr float kNoFile = -1.0f;
    // Both markers are negative, so a test for zero or more tells them from real volumes, and 0
    // remains usable for a silent channel.
    constexpr float kEnded = -2.0f;
    struct Case {
        const char* label;
        std::vector<std::vector<float>> emitters;
        int frames;
    };
    // The counts fit a step of 0.03 a frame: a volume of 0.2 drops below zero in frame 7 and is
    // stopped in frame 8, and 1.0 takes 34 frames and one more. With two emitters the count of
    // finished sounds has to reach two and runs on across frames, so a missing file beside a full
    // sound gives one in frame 1 and two in frame 2.
    const std::vector<Case> cases = {
        {"no emitter", {}, 1},
        {"an emitter without sounds", {{}}, 1},
        {"one sound at full volume", {{1.0f}}, 35},
        {"one sound at 0.2", {{0.2f}}, 8},
        {"one silent sound", {{0.0f}}, 2},
        {"a sound whose file is missing", {{kNoFile}}, 1},
        {"a sound that has ended", {{kEnded, 1.0f}}, 1},
        // The sound stopped in frame 8 counts again in frame 9, ending the fade for both emitters.
        {"two emitters, one quiet sound", {{1.0f, 0.2f}, {1.0f}}, 9},
        {"two emitters at full volume", {{1.0f}, {1.0f}}, 35},
        {"a missing file counts in every frame", {{kNoFile}, {1.0f}}, 2},
    };
    const std::string path = WriteSound("Tone");
    const std::string blip = WriteSound("Blip", 10);
    for (const Case& c : cases) {
        for (const std::vector<float>& sounds : c.emitters) {
            std::vector<std::string> paths;
            for (float v : sounds)
                paths.push_back(v == kNoFile ? "./data/Music_Sounds/Missing.wav" : v == kEnded ? blip : path);
            EmiterComp* emitter = MakeEmitter(paths);
            for (size_t i = 0; i < sounds.size(); ++i) {
                if (sounds[i] >= 0.0f)
                    emitter->mAudios[i].mVolume = sounds[i];
                // Entries are held paused after MakeEmitter, so the short sound has to be played
                // explicitly to reach its end.
                if (sounds[i] == kEnded)
                    emitter->mAudios[i].Play(1.0f);
            }
        }
        // This frame puts the chosen volumes on the channels. It lasts 735 samples, so the sound
        // of 10 samples is over before the fade starts.
        Frame();
        mReports.mWhich.clear();
        mAudio->StartFadeOut();
        EXPECT_EQ(FramesUntilFadeOutEnds(), c.frames) << c.label;
        EXPECT_FALSE(mAudio->mFading) << c.label;
        // Further frames must not repeat the report; the list still holds a single entry.
        Frame(3);
        EXPECT_EQ(mReports.mWhich, std::vector<int32_t>{2}) << c.label;
        mObjects.clear();
    }
}

TEST_F(AudioSystemTest, FadeInRisesFromSilenceToEachVolumeAndSendsNothing) {
    struct Case {
        float own;
        int frames;
    };
    // The fade adds 0.03 a frame until the sound's own volume is reached: 33 steps give 0.99 and
    // 34 give 1.02, while 16 give 0.48 and 17 give 0.51.
    const Case cases[] = {{1.0f, 34}, {0.5f, 17}};
    const std::string path = WriteSound("Tone");
    for (const Case& c : cases) {
        EmiterComp* emitter = MakeEmitter({path}, "Music");
        Audio& audio = emitter->mAudios[0];
        audio.mVolume = c.own;
        // The channel begins at its full volume, so the 0.03 after one frame shows that the fade
        // started again from silence.
        audio.mChannel->setVolume(c.own);
        mAudio->mVolumes["General"] = 0.5f;
        mAudio->StartFadeIn();
        Frame();
        EXPECT_FLOAT_EQ(Volume(audio), 0.03f) << c.own;
        int frames = 1;
        while (mAudio->mFading && frames < 1000) {
            Frame();
            ++frames;
        }
        EXPECT_EQ(frames, c.frames) << c.own;
        // The last step may overshoot, hence not an equality. The fade ignores the General volume
        // of 0.5, which comes in with the first ordinary frame after it.
        EXPECT_GE(Volume(audio), c.own) << c.own;
        Frame();
        EXPECT_FLOAT_EQ(Volume(audio), c.own * 0.5f) << c.own;
        EXPECT_TRUE(mReports.mWhich.empty()) << c.own;
        mObjects.clear();
    }
}

TEST_F(AudioSystemTest, ResumeAllLeavesSoundsMarkedPausedPaused) {
    const std::string path = WriteSound("Tone");
    EmiterComp* emitter = MakeEmitter({path, path});
    Audio& running = emitter->mAudios[0];
    Audio& held = emitter->mAudios[1];
    running.mPaused = false;
    // MakeEmitter has already started the emitter with both entries held, so it is started again
    // for the changed mark to take effect.
    emitter->Start();
    Frame(6);
    // Six frames of 735 samples are 4410 samples, which is 100 ms at 44100 a second.
    EXPECT_EQ(PositionMs(running), 100u);

    mAudio->PauseAll();
    EXPECT_TRUE(Paused(running));
    EXPECT_TRUE(Paused(held));
    Frame(6);
    EXPECT_EQ(PositionMs(running), 100u);

    // Resuming goes by each entry's own mark and not by what was playing before the pause. The
    // second entry keeps its initial mark and stays at position 0.
    mAudio->ResumeAll();
    EXPECT_FALSE(Paused(running));
    EXPECT_TRUE(Paused(held));
    Frame(6);
    EXPECT_EQ(PositionMs(running), 200u);
    EXPECT_EQ(PositionMs(held), 0u);
}

TEST_F(AudioSystemTest, MenuMusicGoesOnOnlyBetweenMenuScenes) {
    struct Case {
        std::vector<const char*> scenes;  // visited in order
        bool kept;                        // the last scene's music goes on from the one before
    };
    const Case cases[] = {
        {{"MainMenu", "MapSelect"}, true},
        {{"MapSelect", "CharacterSelect"}, true},
        {{"Credits", "MainMenu"}, true},
        {{"MainMenu", "NIVEL_1"}, false},
        {{"NIVEL_1", "MainMenu"}, false},
        {{"MainMenu", "NIVEL_1", "MainMenu"}, false},
        {{"MainMenu", "MapSelect", "CharacterSelect"}, true},
    };
    const std::string path = WriteSound("Theme");
    Scene* scene = GetSingleton<Scene>();
    for (const Case& c : cases) {
        std::string label;
        for (const char* name : c.scenes)
            label += std::string(name) + " ";
        // An empty current path makes the first scene of each case come from no menu, and the
        // saved position must not leak in from the case before.
        scene->mCurrentScene.clear();
        mAudio->mMenuMusicPosition = 0;
        unsigned before = 0;
        for (size_t i = 0; i < c.scenes.size(); ++i) {
            const std::string file = std::string("./data/jsons/") + c.scenes[i] + ".json";
            if (i > 0) {
                // The music is the scene's only sound, so the fade's last frame also stops it.
                before = PositionMs(mObjects.back()->GetComp<EmiterComp>()->mAudios[0]);
                mAudio->StartFadeOut();
                ASSERT_GT(FramesUntilFadeOutEnds(), 0) << label;
                mReports.mWhich.clear();
                // The old scene's objects go before the new music is made, so there is one music
                // at a time, as in a real switch.
                mObjects.clear();
            }
            // As the scene switches: the new file is current, its music starts, then menuChange.
            menuChange change(scene->mCurrentScene, file);
            // The message above is built before this assignment because it needs the path that is
            // still current as the previous one.
            scene->mCurrentScene = file;
            EmiterComp* music = MakeEmitter({path}, "Music");
            music->mAudios[0].mPaused = false;
            music->mAudios[0].mLooping = true;
            music->Start();
            Dispatcher()->SendMessage(scene, &change);
            if (i + 1 == c.scenes.size()) {
                // Read with no frame in between, so the position is exactly the one that was set.
                // It equals the position before the fade-out, so the time the fade takes is not
                // added.
                EXPECT_EQ(PositionMs(music->mAudios[0]), c.kept ? before : 0u) << label;
                if (c.kept) {
                    // If the old music stood at 0, a restart could not be told from going on and
                    // the check above would prove nothing.
                    EXPECT_GT(before, 0u) << label;
                }
            }
            // Thirty frames are 500 ms, which moves the music away from 0 before the next switch.
            Frame(30);
        }
        mObjects.clear();
    }
}

TEST_F(AudioSystemTest, MenuChangeWithoutMusicLeavesNothingToSet) {
    Scene* scene = GetSingleton<Scene>();
    mAudio->mMenuMusicPosition = 500;
    menuChange change("./data/jsons/MainMenu.json", "./data/jsons/MapSelect.json");
    Dispatcher()->SendMessage(scene, &change);
    EXPECT_EQ(mAudio->mMenuMusicPosition, 500u);

    // An emitter without any sound is treated like no emitter at all: the saved position stays for
    // later.
    MakeEmitter({});
    Dispatcher()->SendMessage(scene, &change);
    EXPECT_EQ(mAudio->mMenuMusicPosition, 500u);

    // A music whose file is missing has no channel; the saved position is used up all the same.
    MakeEmitter({"./data/Music_Sounds/Missing.wav"});
    // Dropping the empty emitter leaves the one with the missing file as the only emitter the
    // message can find.
    mObjects.erase(mObjects.begin());
    Dispatcher()->SendMessage(scene, &change);
    EXPECT_EQ(mAudio->mMenuMusicPosition, 0u);
}

// The real device path: SDL's dummy driver opens a device that calls back in real time.
class DeviceAudioTest : public AudioTest {
protected:
    // Set in the constructor, since by the time a test body runs the system has already been
    // started with these flags.
    DeviceAudioTest() { mFlags = INIT_NORMAL; }
};

TEST_F(DeviceAudioTest, DummyDriverOpensAndPlaysThroughTheAudioSystem) {
    ASSERT_NE(mAudio->mSystem, nullptr);
    ASSERT_TRUE(mAudio->mSystem->HasDevice());
    EmiterComp* emitter = MakeEmitter({WriteSound("Tone")}, "SFX");
    mAudio->mVolumes["SFX"] = 0.5f;
    PlaySound(emitter, "Tone");
    Audio& audio = emitter->mAudios[0];
    unsigned position = 0;
    // The test's own clock stands still here, so a position above 0 can come only from the device
    // asking for samples. The wait stops at the first progress and sleeps for about two seconds at
    // most, 400 times 5 ms.
    for (int i = 0; i < 400 && position == 0; ++i) {
        Platform::SleepSeconds(0.005);
        mAudio->Update();
        position = PositionMs(audio);
    }
    EXPECT_GT(position, 0u);
    EXPECT_TRUE(Playing(audio));
    EXPECT_FALSE(Paused(audio));
    // The group's 0.5 is the only factor below 1 here, so it arrives on the channel unchanged.
    EXPECT_FLOAT_EQ(Volume(audio), 0.5f);
    EXPECT_TRUE(mAudio->mSystem->HasDevice());
}

} // namespace
} // namespace ZEL::TestKit
