#pragma once
// The ground of the audio system's tests: a data tree of the test's own as the current directory,
// the resource manager with its importers, and the audio system on a mixer without a device whose
// clock moves only when the test steps a frame, so channel state and positions are exact.
#include "Engine/App/Scene.h"
#include "Engine/Audio/AudioSystem.h"
#include "Engine/Audio/Emitter.h"
#include "Engine/Core/Factory.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/MessageDispatcher.h"
#include "Engine/Core/Singleton.h"
#include "Engine/Core/TransformComp.h"
#include "Engine/Graphics/FadeMessages.h"
#include "Engine/Resources/ResourceManager.h"
#include "Platform/Audio/Channel.h"
#include "Platform/Audio/System.h"
#include "Platform/Clock.h"
#include "Platform/Audio/AudioTestSupport.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace ZEL::TestKit {

// Mix-rate samples in one frame of a 60 Hz game.
constexpr uint32_t kFrameSamples = 735;
// A sound long enough that no test plays it to its end by accident: 2 s.
constexpr uint32_t kLongSound = 2 * 44100;

// What the audio system sends under itself.
struct FadeReports {
    void On(endOfFadingOut* message) { mWhich.push_back(message->mWhich); }
    std::vector<int32_t> mWhich;
};

class AudioTest : public testing::Test {
protected:
    void SetUp() override {
        Platform::SetFakeClock([this] { return mClock; }, Platform::Audio::System::SampleRate());
        mCwd = std::make_unique<ScopedCwd>(mDir.Path());
        std::filesystem::create_directories(mDir.Path() / "data/jsons/resources");
        if (mWriteSettings)
            mDir.Write("data/jsons/UserInfo.json", R"({"Volume": {"General": 1.0, "Music": 1.0, "SFX": 1.0}})");
        mManager = GetSingleton<ResourceManager>();
        mManager->Initialize();
        GetSingleton<Factory>()->Register<TransformComp>();
        mAudio = GetSingleton<ZELAudioSystem>();
        mAudio->mMixerFlags = mFlags;
        mStartOutput = Printed([this] { mAudio->Initialize(); });
        Dispatcher()->Subscribe(mAudio, &mReports, &FadeReports::On);
    }

    void TearDown() override {
        GetSingleton<Scene>()->RemoveSpaces();
        // Before the systems go, or the objects' shut-down would build them anew.
        mObjects.clear();
        mManager->Shutdown();
        DeleteSingletons();
        Platform::SetFakeClock(nullptr, 0);
        mCwd.reset();
    }

    // Writes a constant-level WAV of that many samples into the folder and registers it, as the
    // start-up listing does; returns the path the data files would name.
    std::string WriteSound(const std::string& name, uint32_t samples = kLongSound,
                           const std::string& folder = "data/Music_Sounds/") {
        const std::string relative = folder + name + ".wav";
        mDir.Write(relative, ConstantWav(samples));
        const std::string path = "./" + relative;
        mManager->LoadResource(path.c_str(), false, true);
        return path;
    }

    // An object with a transform, owned by the test.
    GameObject* MakeObject(const std::string& name = "Object") {
        auto* object = GetSingleton<Factory>()->Create<GameObject>();
        object->mName = name;
        object->AddComp<TransformComp>();
        mObjects.emplace_back(object);
        return object;
    }

    // An emitter on a new object, with one entry per sound path in the group, initialised and
    // started as a scene's objects are.
    EmiterComp* MakeEmitter(const std::vector<std::string>& paths, const char* group = "General") {
        GameObject* object = MakeObject();
        auto* emitter = object->AddComp<EmiterComp>();
        for (const std::string& path : paths) {
            emitter->mAudios.emplace_back();
            emitter->mAudios.back().mGroupId = group;
            emitter->mAudios.back().SetSound(path.c_str());
        }
        object->Initialize();
        object->Start();
        return emitter;
    }

    // Steps game frames: the clock moves one 60th of a second, then the audio system's update.
    void Frame(int count = 1) {
        for (int i = 0; i < count; ++i) {
            mClock += kFrameSamples;
            mAudio->Update();
        }
    }

    // Fade frames until the audio system reports the fade-out's end; the number of frames taken
    // (0 when nothing came within the limit).
    int FramesUntilFadeOutEnds(int limit = 1000) {
        for (int frame = 1; frame <= limit; ++frame) {
            Frame();
            if (!mReports.mWhich.empty())
                return frame;
        }
        return 0;
    }

    static float Volume(Audio& audio) {
        float volume = -1.0f;
        audio.mChannel->getVolume(&volume);
        return volume;
    }
    static bool Playing(const Audio& audio) {
        bool playing = false;
        if (audio.mChannel)
            audio.mChannel->isPlaying(&playing);
        return playing;
    }
    static bool Paused(Audio& audio) {
        bool paused = false;
        audio.mChannel->getPaused(&paused);
        return paused;
    }
    static int LoopCount(Audio& audio) {
        int count = -2;
        audio.mChannel->getLoopCount(&count);
        return count;
    }
    static unsigned PositionMs(Audio& audio) {
        unsigned position = 0;
        audio.mChannel->getPosition(&position, Platform::Audio::TimeUnit::MS);
        return position;
    }

    // Set by a derived fixture's constructor to start the audio system otherwise.
    Platform::Audio::InitFlags mFlags = Platform::Audio::INIT_NO_DEVICE;
    bool mWriteSettings = true;

    TempDir mDir;
    std::unique_ptr<ScopedCwd> mCwd;
    uint64_t mClock = 1;
    ResourceManager* mManager = nullptr;
    ZELAudioSystem* mAudio = nullptr;
    std::string mStartOutput;
    FadeReports mReports;
    std::vector<std::unique_ptr<GameObject>> mObjects;
};

} // namespace ZEL::TestKit
