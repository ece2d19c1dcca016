/*
 * Loads sound files through the resource manager and checks what the importer hands back. A good
 * WAV becomes a looping 2D sound that the audio system's own mixer can play. A file that cannot be
 * decoded still becomes a resource, only with a null mSound inside, and the second test carries
 * that one through an emitter, play-by-name and a frame.
 */
#include "AudioRig.h"

#include <gtest/gtest.h>

#include <string>

namespace ZEL::TestKit {
namespace {

using namespace Platform::Audio;

using SoundImporterTest = AudioTest;

TEST_F(SoundImporterTest, MakesALoopingSoundOnTheAudioSystemsMixer) {
    const std::string path = WriteSound("Tone", 44100);
    TResource<ZEL::Sound>* handle = GetResource<ZEL::Sound>(path.c_str());
    ASSERT_NE(handle, nullptr);
    ASSERT_NE(handle->mData, nullptr);
    ZEL::Sound* sound = handle->mData;
    EXPECT_EQ(sound->mPath.mFullPath, ".\\data\\Music_Sounds\\Tone.wav");
    ASSERT_NE(sound->mSound, nullptr);
    Mode mode = 0;
    EXPECT_EQ(sound->mSound->getMode(&mode), Result::OK);
    EXPECT_EQ(mode, MODE_LOOP_NORMAL | MODE_2D);
    unsigned length = 0;
    sound->mSound->getLength(&length, TimeUnit::MS);
    EXPECT_EQ(length, 1000u);

    Channel* channel = nullptr;
    // A sound plays on the system that created it, so success here ties it to mAudio's mixer.
    EXPECT_EQ(mAudio->mSystem->playSound(sound->mSound, nullptr, false, &channel), Result::OK);
    EXPECT_NE(channel, nullptr);
}

TEST_F(SoundImporterTest, UnreadableFileGivesASilentSoundNamedInOneLine) {
    mDir.Write("data/Music_Sounds/Broken.wav", "RIFF, but not really");
    // Called outside the capture, so the one line counted below is printed while the emitter is
    // made, played or updated.
    mManager->LoadResource("./data/Music_Sounds/Broken.wav", false, true);

    EmiterComp* emitter = nullptr;
    const std::string output = Printed([&] {
        emitter = MakeEmitter({"./data/Music_Sounds/Broken.wav"});
        PlaySound(emitter, "Broken");
        Frame();
    });

    EXPECT_EQ(CountLines(output), 1) << output;
    EXPECT_NE(output.find("Broken.wav"), std::string::npos) << output;
    const Audio& audio = emitter->mAudios[0];
    ASSERT_NE(audio.mSound, nullptr);
    ASSERT_NE(audio.mSound->mData, nullptr);
    EXPECT_EQ(audio.mSound->mData->mSound, nullptr);
    EXPECT_EQ(audio.mChannel, nullptr);
    // Still named after its file, so play-by-name finds it and plays nothing.
    EXPECT_EQ(SoundNameOf(audio), "Broken");
}

} // namespace
} // namespace ZEL::TestKit
