/*
 * Checks how sound entries drive their channels, from the JSON they are read from to the shutdown
 * that stops them. Most tests write a sound file, build an emitter from JSON or from a list of
 * paths, step the audio with Frame, and compare the entry's own fields with what its channel
 * reports. Time moves only by frames of a sixtieth of a second, so positions and ends can be
 * stated exactly. The tests share the rig's audio system and object list, and those that loop over
 * emitter cases empty that list after each one.
 */
#include "AudioRig.h"

#include "Engine/Audio/Listener.h"
#include "Engine/Core/JsonRead.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ZEL::TestKit {
namespace {

using Platform::Audio::Result;
using Platform::Audio::TimeUnit;

// One "All Audios" element as the writer lays it out.
json Entry(const std::string& fullPath, bool paused, bool looping, float volume = 1.0f) {
    return {{"Audio", {{"FullPath", fullPath}}}, {"Component name:", "Emiter Component"},
            {"EmitingDist", 100.0},          {"Looping", looping},
            {"MyGroupId", "General"},        {"Paused", paused},
            {"Volume", volume},              {"VolumePer", 100}};
}

class EmitterTest : public AudioTest {
protected:
    // An emitter read from the element list, on a new object, initialised and started.
    EmiterComp* ReadEmitter(const json& audios, const char* file = "./data/jsons/Level.json") {
        GameObject* object = MakeObject();
        auto* emitter = object->AddComp<EmiterComp>();
        {
            // The scope gives the messages printed while reading their file name. It covers only
            // FromJson and is closed before the object starts.
            JsonFileScope scope(file);
            emitter->FromJson({{"All Audios", audios}});
        }
        // Initialize enters the emitter in the audio system and Start points its entries at the
        // owner's position, so the entries have to be read before both.
        object->Initialize();
        object->Start();
        return emitter;
    }
};

TEST_F(EmitterTest, SetSoundHoldsAPausedChannelAtTheClampedVolume) {
    struct Case {
        float given, kept;
    };
    // Volumes are held to 0 through 1: 1.5 becomes 1, -0.2 becomes 0, and 0.5 passes unchanged.
    const Case cases[] = {{1.5f, 1.0f}, {-0.2f, 0.0f}, {0.5f, 0.5f}};
    const std::string path = WriteSound("Tone");
    for (const Case& c : cases) {
        Audio audio;
        audio.mVolume = c.given;
        // Set to true so that the false expected below can only come from SetSound resetting it.
        audio.mLooping = true;
        audio.SetSound(path.c_str());
        ASSERT_NE(audio.mChannel, nullptr) << c.given;
        EXPECT_TRUE(audio.mPaused);
        EXPECT_FALSE(audio.mLooping);
        EXPECT_TRUE(Paused(audio));
        EXPECT_EQ(LoopCount(audio), 0);
        EXPECT_EQ(audio.mVolume, c.kept) << c.given;
        EXPECT_EQ(Volume(audio), c.kept) << c.given;
        // Six frames would move a running channel to 100 ms, so a position of 0 shows that it is
        // really held.
        Frame(6);
        EXPECT_EQ(PositionMs(audio), 0u);
        // This entry belongs to no emitter, so the test ends its channel itself.
        audio.mChannel->stop();
    }
}

TEST_F(EmitterTest, StartAppliesTheFilesPauseAndLoopFlags) {
    struct Case {
        bool paused, looping;
        int loopCount;
        bool playingAfterTwoLengths;
    };
    // A loop count of -1 repeats without end and 0 plays the sound once. A paused channel still
    // counts as playing, which is why the paused row without loops expects true after two lengths.
    const Case cases[] = {
        {false, true, -1, true},   // loops on
        {false, false, 0, false},  // plays once and ends
        {true, false, 0, true},    // stays silent until something plays it
        {true, true, -1, true},
    };
    // A sound of exactly 60 frames: one second.
    const std::string path = WriteSound("Second", 60 * kFrameSamples);
    for (const Case& c : cases) {
        const std::string label = std::string("paused ") + (c.paused ? "yes" : "no") + ", looping " + (c.looping ? "yes" : "no");
        EmiterComp* emitter = ReadEmitter(json::array({Entry(path, c.paused, c.looping)}));
        Audio& audio = emitter->mAudios[0];
        EXPECT_EQ(audio.mPaused, c.paused) << label;
        EXPECT_EQ(audio.mLooping, c.looping) << label;
        EXPECT_EQ(Paused(audio), c.paused) << label;
        EXPECT_EQ(LoopCount(audio), c.loopCount) << label;
        // Half of the one-second sound: 30 frames are 500 ms, unless the entry is paused.
        Frame(30);
        EXPECT_EQ(PositionMs(audio), c.paused ? 0u : 500u) << label;
        // Together with the 30 frames above this makes 120, or two full lengths. An unlooped sound
        // has ended by then, and a looping one has wrapped round twice.
        Frame(90);
        EXPECT_EQ(Playing(audio), c.playingAfterTwoLengths) << label;
        if (!c.paused && c.looping) {
            EXPECT_EQ(PositionMs(audio), 0u) << label;  // two whole lengths: back at its start
        }
        mObjects.clear();
    }
}

TEST_F(EmitterTest, PositionAfterFramesIsTheirTimeInMilliseconds) {
    struct Case {
        int frames;
        unsigned ms;
    };
    // Milliseconds are cut, not rounded: one frame is 16.67 ms and reads as 16. The last row needs
    // the default sound to run longer than 1500 ms, while the seek test below needs it to be no
    // longer than 2000 ms.
    const Case cases[] = {{0, 0}, {1, 16}, {6, 100}, {60, 1000}, {90, 1500}};
    const std::string path = WriteSound("Tone");
    for (const Case& c : cases) {
        EmiterComp* emitter = ReadEmitter(json::array({Entry(path, false, false)}));
        Frame(c.frames);
        EXPECT_EQ(PositionMs(emitter->mAudios[0]), c.ms) << c.frames;
        mObjects.clear();
    }
}

TEST_F(EmitterTest, SetPositionMovesThePlayAndRefusesPositionsPastTheEnd) {
    const std::string path = WriteSound("Tone");
    EmiterComp* emitter = ReadEmitter(json::array({Entry(path, false, false)}));
    Audio& audio = emitter->mAudios[0];
    EXPECT_EQ(audio.mChannel->setPosition(250, TimeUnit::MS), Result::OK);
    EXPECT_EQ(PositionMs(audio), 250u);
    // Play goes on from the new place: 250 ms plus six frames of 100 ms in all gives 350.
    Frame(6);
    EXPECT_EQ(PositionMs(audio), 350u);
    // A refused seek must leave the position alone, so the 350 ms read before it is expected again
    // after it.
    EXPECT_EQ(audio.mChannel->setPosition(2000, TimeUnit::MS), Result::ERR_INVALID_POSITION);
    EXPECT_EQ(PositionMs(audio), 350u);
}

TEST_F(EmitterTest, PlayRestartsOnANewChannelOnceAndUnpaused) {
    const std::string path = WriteSound("Second", 60 * kFrameSamples);
    EmiterComp* emitter = ReadEmitter(json::array({Entry(path, true, true, 0.5f)}));
    Audio& audio = emitter->mAudios[0];
    // Moves the held channel off its start, so that the 0 ms read after Play proves a restart and
    // not just a resume.
    audio.mChannel->setPosition(300, TimeUnit::MS);
    // Kept because Play puts another channel in the entry, and the old one must still be asked
    // whether it stopped.
    Platform::Audio::Channel* first = audio.mChannel;

    audio.Play(0.75f);
    // Starts as true so that a call which leaves it unwritten fails the check instead of passing
    // it.
    bool stillPlaying = true;
    first->isPlaying(&stillPlaying);
    EXPECT_FALSE(stillPlaying);
    ASSERT_TRUE(Playing(audio));
    EXPECT_FALSE(Paused(audio));
    EXPECT_EQ(PositionMs(audio), 0u);
    EXPECT_EQ(Volume(audio), 0.75f);
    // The entry was read as looping, but Play starts it for a single run and clears the entry's
    // flag as well.
    EXPECT_EQ(LoopCount(audio), 0);
    EXPECT_FALSE(audio.mLooping);
    // The file's pause mark stays: a focus regain would not resume it.
    EXPECT_TRUE(audio.mPaused);
    // One frame more than the sound's 60, so a single run is over while a loop would still be
    // playing.
    Frame(61);
    EXPECT_FALSE(Playing(audio));
}

TEST_F(EmitterTest, PlayWithTwoIsOwnVolumeInItsGroupUntilTheNextFrameAddsGeneral) {
    mAudio->mVolumes["SFX"] = 0.8f;
    mAudio->mVolumes["General"] = 0.5f;
    EmiterComp* emitter = MakeEmitter({WriteSound("Tone")}, "SFX");
    Audio& audio = emitter->mAudios[0];
    audio.mVolume = 0.5f;
    // A volume of 2 is no loudness but a mark for the entry's own volume. The start multiplies it
    // by the group only: 0.5 * 0.8 = 0.4.
    audio.Play(2.0f);
    EXPECT_FLOAT_EQ(Volume(audio), 0.4f);
    // The frame's volume update brings in General as well: 0.5 * 0.8 * 0.5 = 0.2.
    Frame();
    EXPECT_FLOAT_EQ(Volume(audio), 0.2f);
}

TEST_F(EmitterTest, HandlesGoneStaleReachNothingThroughTheAudioSystem) {
    struct Case {
        const char* how;
        bool steal;  // else the first sound plays to its end
    };
    const Case cases[] = {{"ended", false}, {"taken by a newer start", true}};
    const std::string tone = WriteSound("Tone");
    // Ten samples are over within a single frame, which gives the "ended" case its finished
    // channel.
    const std::string blip = WriteSound("Blip", 10);
    for (const Case& c : cases) {
        mAudio->mVolumes["SFX"] = 0.3f;
        EmiterComp* old = MakeEmitter({c.steal ? tone : blip}, "SFX");
        Audio& stale = old->mAudios[0];
        if (c.steal) {
            // With the old emitter's sound these make 100 channels in use. The next start then has
            // to take one over, and the checks below expect it to be the oldest.
            MakeEmitter(std::vector<std::string>(99, tone));
        } else {
            // MakeEmitter leaves its sounds paused, and a paused sound would never reach its end.
            stale.Play(1.0f);
            Frame();
        }
        EmiterComp* fresh = MakeEmitter({tone});
        Audio& now = fresh->mAudios[0];
        // Both conditions must hold before the real checks: the old handle is dead, and the new
        // channel is live though still paused.
        ASSERT_FALSE(Playing(stale)) << c.how;
        ASSERT_TRUE(Playing(now)) << c.how;

        // The engine keeps the stale handle and keeps calling through it: a resume, a frame's
        // volumes, a fade step and a new start, which stops the old channel first.
        stale.mPaused = false;
        // The stale entry is now marked as not paused, so ResumeAll tries to resume it. If its
        // handle reached the reused channel, the new sound would start and the Paused check below
        // would fail.
        mAudio->ResumeAll();
        Frame();
        EXPECT_TRUE(Paused(now)) << c.how;
        // Play stops the entry's former channel before starting another. Through a handle that
        // still reached the reused channel, that stop would silence the new sound.
        stale.Play(2.0f);
        EXPECT_TRUE(Playing(now)) << c.how;
        mObjects.clear();
    }
}

TEST_F(EmitterTest, ShutdownStopsEveryChannelAndLeavesTheAudioSystem) {
    const std::string path = WriteSound("Tone");
    // One running and one paused entry, since a paused channel also counts as playing and must be
    // stopped too.
    EmiterComp* emitter = ReadEmitter(json::array({Entry(path, false, true), Entry(path, true, false)}));
    EmiterComp* other = MakeEmitter({path});
    ASSERT_EQ(mAudio->mEmitters, (std::vector<EmiterComp*>{emitter, other}));
    // Copied before the shutdown, so the channels can be asked afterwards whatever becomes of the
    // emitter's own list.
    std::vector<Audio> audios = emitter->mAudios;
    emitter->Shutdown();
    EXPECT_EQ(mAudio->mEmitters, std::vector<EmiterComp*>{other});
    for (const Audio& audio : audios)
        EXPECT_FALSE(Playing(audio));
    EXPECT_TRUE(Playing(other->mAudios[0]));
}

TEST_F(EmitterTest, JsonRoundTripKeepsEveryKey) {
    WriteSound("Theme");
    WriteSound("Door");
    // The numbers are exact in a float, so they come back equal after passing through the entry's
    // float fields. A value such as 0.1 would return slightly changed and break the comparison at
    // the end.
    const json audios = json::parse(R"([
        {"Audio": {"FullPath": ".\\data\\Music_Sounds\\Theme.wav"}, "Component name:": "Menu music",
         "EmitingDist": 250.0, "Looping": true, "MyGroupId": "Music", "Paused": false, "Volume": 0.5,
         "VolumePer": 50},
        {"Audio": {"FullPath": ".\\data\\Music_Sounds\\Door.wav"}, "Component name:": "Emiter Component",
         "EmitingDist": 100.0, "Looping": false, "MyGroupId": "SFX", "Paused": true, "Volume": 1.0,
         "VolumePer": 100}
    ])");
    EmiterComp* emitter = ReadEmitter(audios);
    ASSERT_EQ(emitter->mAudios.size(), 2u);
    const Audio& music = emitter->mAudios[0];
    EXPECT_EQ(music.mName, "Menu music");
    EXPECT_EQ(music.mVolume, 0.5f);
    EXPECT_EQ(music.mVolumePer, 50);
    EXPECT_TRUE(music.mLooping);
    EXPECT_FALSE(music.mPaused);
    EXPECT_EQ(music.mGroupId, "Music");
    EXPECT_EQ(music.mEmitingDist, 250.0f);
    EXPECT_EQ(music.mSound->mName, "Theme.wav");
    EXPECT_NE(music.mChannel, nullptr);
    // The sound's own name keeps its extension, as in Theme.wav above, while SoundNameOf gives it
    // without.
    EXPECT_EQ(SoundNameOf(emitter->mAudios[1]), "Door");

    json written;
    emitter->ToJson(written);
    // JSON objects compare by keys and values, so a lost, added or changed key fails here, but the
    // order of keys does not matter.
    EXPECT_EQ(written, json({{"All Audios", audios}}));
}

TEST_F(EmitterTest, EmitterWithoutEntriesWritesAllAudiosNull) {
    EmiterComp* emitter = ReadEmitter(nullptr);
    EXPECT_TRUE(emitter->mAudios.empty());
    json written;
    emitter->ToJson(written);
    // Compared as text to fix the exact form: an empty list is written as null, not as [].
    EXPECT_EQ(written.dump(), R"({"All Audios":null})");
}

TEST_F(EmitterTest, BadKeysAreNamedOnceAndKeepTheirDefaults) {
    const std::string path = WriteSound("Tone");
    json wrongVolume = Entry(path, true, false);
    wrongVolume["Volume"] = "loud";
    json noGroup = Entry(path, true, false);
    noGroup.erase("MyGroupId");
    json noAudio = Entry(path, true, false);
    noAudio.erase("Audio");
    json wrongPaused = Entry(path, false, false);
    // A number does not count as a boolean here, so even 1 is reported as a bad value.
    wrongPaused["Paused"] = 1;
    struct Case {
        json audios;
        const char* key;
        size_t entries;
    };
    // A bad value inside an element still leaves an entry with defaults, and so does an element
    // that is no object, such as 42. Only a value that is no list at all, such as 5, gives no
    // entries.
    const Case cases[] = {
        {json::array({wrongVolume}), "\"Volume\"", 1},
        {json::array({noGroup}), "\"MyGroupId\"", 1},
        {json::array({noAudio}), "\"Audio\"", 1},
        {json::array({wrongPaused}), "\"Paused\"", 1},
        {json::array({42}), "\"All Audios\"", 1},
        {json(5), "\"All Audios\"", 0},
    };
    for (const Case& c : cases) {
        EmiterComp* emitter = nullptr;
        // Reading, initialising and starting all happen inside the capture, so one line in total
        // also means that the later steps add no message of their own.
        const std::string output = Printed([&] { emitter = ReadEmitter(c.audios, "./data/jsons/Broken.json"); });
        EXPECT_EQ(CountLines(output), 1) << output;
        EXPECT_NE(output.find("./data/jsons/Broken.json"), std::string::npos) << output;
        EXPECT_NE(output.find(c.key), std::string::npos) << output;
        ASSERT_EQ(emitter->mAudios.size(), c.entries) << c.key;
        if (c.entries) {
            const Audio& audio = emitter->mAudios[0];
            EXPECT_EQ(audio.mVolume, 1.0f);
            EXPECT_EQ(audio.mGroupId, "General");
        }
        mObjects.clear();
    }
}

TEST_F(EmitterTest, MissingSoundFileLeavesEntriesSilentAndIsNamedOnce) {
    const json audios = json::array({Entry(".\\data\\Music_Sounds\\Gone.wav", false, true)});
    EmiterComp* first = nullptr;
    EmiterComp* second = nullptr;
    // Both emitters are read in one capture, so the single line expected shows that the second
    // read of the same missing file stays quiet.
    const std::string output = Printed([&] {
        first = ReadEmitter(audios);
        second = ReadEmitter(audios);
    });
    EXPECT_EQ(CountLines(output), 1) << output;
    EXPECT_NE(output.find("./data/jsons/Level.json: Audio: key \"FullPath\""), std::string::npos) << output;
    EXPECT_NE(output.find("Gone.wav"), std::string::npos) << output;

    for (EmiterComp* emitter : {first, second}) {
        ASSERT_EQ(emitter->mAudios.size(), 1u);
        EXPECT_EQ(emitter->mAudios[0].mChannel, nullptr);
        EXPECT_EQ(SoundNameOf(emitter->mAudios[0]), "Not Defined");
    }
    // Neither a start by name nor a direct Play may create a channel for an entry without a sound,
    // and the frame after them must cope with the null channel.
    PlaySound(first, "Gone");
    first->mAudios[0].Play(2.0f);
    EXPECT_EQ(first->mAudios[0].mChannel, nullptr);
    Frame();
    // Written back, the entry still names its file.
    json written;
    first->ToJson(written);
    // Only the file name comes back; the folder it was read with is not kept.
    EXPECT_EQ(written["All Audios"][0]["Audio"]["FullPath"], "Gone.wav");
}

TEST_F(EmitterTest, PlaySoundStartsEveryEntryOfThatNameOnly) {
    const std::string jump = WriteSound("Jump");
    const std::string dash = WriteSound("Dash");
    // The fourth entry has no file and therefore no channel. It is there to be passed over by
    // PlaySound, and the tables below list only the first three.
    EmiterComp* emitter = MakeEmitter({jump, dash, jump, "./data/Music_Sounds/Missing.wav"}, "SFX");
    struct Case {
        const char* name;
        std::vector<bool> playing;
    };
    // The rows build on each other, because nothing is paused again between them: after "Jump"
    // entries 0 and 2 run, and "Dash" adds entry 1. Names must match in case, and "Not Defined",
    // the name reported for an entry without a sound, starts nothing.
    const Case cases[] = {
        {"Nothing", {false, false, false}},
        {"Not Defined", {false, false, false}},
        {"jump", {false, false, false}},
        {"Jump", {true, false, true}},
        {"Dash", {true, true, true}},
    };
    for (const Case& c : cases) {
        PlaySound(emitter, c.name);
        for (size_t i = 0; i < c.playing.size(); ++i)
            EXPECT_EQ(!Paused(emitter->mAudios[i]), c.playing[i]) << c.name << " entry " << i;
    }
    // A null emitter is accepted, and the test passes if the call simply returns.
    PlaySound(nullptr, "Jump");
}

TEST_F(EmitterTest, LevelSoundSetupAddsTheSoundOnceInSFX) {
    const std::string folder = "data/Music_Sounds/SOUND FX/Juego/";
    WriteSound("Level Win", kLongSound, folder);
    GameObject* object = MakeObject("FinishLine");

    EmiterComp* emitter = SetupLevelSound(object, "Level Win", ".wav");
    ASSERT_NE(emitter, nullptr);
    EXPECT_EQ(object->GetComp<EmiterComp>(), emitter);
    ASSERT_EQ(emitter->mAudios.size(), 1u);
    EXPECT_EQ(emitter->mAudios[0].mGroupId, "SFX");
    EXPECT_EQ(SoundNameOf(emitter->mAudios[0]), "Level Win");
    EXPECT_NE(emitter->mAudios[0].mChannel, nullptr);

    // A second call for the same sound finds the entry already there and returns the same emitter
    // without adding another.
    EXPECT_EQ(SetupLevelSound(object, "Level Win", ".wav"), emitter);
    EXPECT_EQ(emitter->mAudios.size(), 1u);

    // A file that is not there gives an entry without a sound, outside the SFX group.
    SetupLevelSound(object, "Jump", ".mp3");
    ASSERT_EQ(emitter->mAudios.size(), 2u);
    EXPECT_EQ(emitter->mAudios[1].mSound, nullptr);
    EXPECT_EQ(emitter->mAudios[1].mGroupId, "General");

    // Without an object there is nothing to hold an emitter, so the result is null.
    EXPECT_EQ(SetupLevelSound(nullptr, "Level Win", ".wav"), nullptr);
}

TEST_F(EmitterTest, ComponentsJoinTheAudioSystemAndPointAtTheirOwnersPosition) {
    GameObject* object = MakeObject();
    auto* emitter = object->AddComp<EmiterComp>();
    // An entry without a sound is enough here, as Start sets the position pointer on it all the
    // same.
    emitter->mAudios.emplace_back();
    auto* listener = object->AddComp<ListenerComp>();
    // Adding the components does not enter them in the audio system; only Initialize does.
    EXPECT_TRUE(mAudio->mEmitters.empty());
    object->Initialize();
    EXPECT_EQ(mAudio->mEmitters, std::vector<EmiterComp*>{emitter});
    EXPECT_EQ(mAudio->mListeners, std::vector<ListenerComp*>{listener});

    object->Start();
    // The address is compared, not the value: emitter and listener read the owner's position in
    // place and so follow it when it moves.
    ZEVec3* position = &object->GetComp<TransformComp>()->mLocal.mPosition;
    EXPECT_EQ(emitter->mAudios[0].mPosition, position);
    EXPECT_EQ(listener->mPosition, position);

    object->Shutdown();
    EXPECT_TRUE(mAudio->mEmitters.empty());
    EXPECT_TRUE(mAudio->mListeners.empty());
}

TEST_F(EmitterTest, ListenerJsonRoundTripKeepsItsKeys) {
    const json given = {{"MyListenDist", 3.5}, {"Component name:", "Ears"}};
    // Lives on the stack without an owner, since reading and writing its keys needs neither an
    // object nor Initialize.
    ListenerComp listener;
    EXPECT_EQ(listener.mName, "Listener Component");
    EXPECT_EQ(listener.mListenDist, 1.0f);
    listener.FromJson(given);
    EXPECT_EQ(listener.mListenDist, 3.5f);
    json written;
    listener.ToJson(written);
    EXPECT_EQ(written, given);
}

} // namespace
} // namespace ZEL::TestKit
