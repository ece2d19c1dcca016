#pragma once
// The sound mixer: a fixed number of voices playing decoded sounds on an SDL audio device, or,
// without a device, on a clock of its own so that channel state and positions stay exact.
// Every call comes from the game's thread; the device's callback thread is the mixer's own.
#include "Platform/Audio/AudioTypes.h"
#include "Platform/Audio/Channel.h"
#include "Platform/Audio/Mixer.h"
#include "Platform/Audio/Sound.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ZEL::Platform::Audio {

// Kept for the shape of the calls; there are no channel groups or extra creation settings,
// and callers pass null.
class ChannelGroup;
struct CreateSoundExInfo;

class System {
public:
    // maxChannels from 1 to 4096. Opens the audio device unless flags hold INIT_NO_DEVICE;
    // when no device opens it says so in one line and goes on without one.
    Result init(int maxChannels, InitFlags flags, void* extraDriverData);
    // Stops everything, closes the device and deletes the system. Its sound and channel handles
    // stay safe to call and answer ERR_INVALID_HANDLE.
    Result release();
    // Once per frame. Without a device, advances every channel by the time since the last call
    // (the platform clock's, so tests may drive it); a device that stopped is dropped for that.
    Result update();
    // Decodes a .wav or .mp3 file (path with '/' or '\'); a file made again while its samples are
    // held shares them. A file that is missing or cannot be decoded gives ERR_FILE_NOTFOUND or
    // ERR_FORMAT, a null sound and one diagnostic line naming the file.
    Result createSound(const char* path, Mode mode, CreateSoundExInfo* exinfo, Sound** sound);
    // Starts the sound from its beginning at volume 1 on a free voice, or on the quietest busy
    // one (the oldest among equals), whose old handle goes stale.
    Result playSound(Sound* sound, ChannelGroup* group, bool paused, Channel** channel);

    // Without a device: advances every channel by the frames, as the device would, and writes
    // the mix to `out` (interleaved stereo floats) when it is given. ERR_UNSUPPORTED with a device.
    Result Mix(float* out, unsigned frames);
    bool HasDevice() const { return mDevice != 0; }
    // Frames per second of every position in TimeUnit::PCM and of Mix.
    static constexpr int SampleRate() { return kMixRate; }

private:
    friend Result System_Create(System** system);
    friend class Channel;
    friend class Sound;

    struct SoundEntry {
        std::shared_ptr<const PcmData> data;
        Mode mode = MODE_DEFAULT;
        uint32_t generation = 1;
        bool live = false;
    };

    explicit System(uint32_t id);
    ~System();

    // Held around every change to state the device's callback reads; does nothing without a device.
    class DeviceLock {
    public:
        explicit DeviceLock(const System& system);
        ~DeviceLock();
        DeviceLock(const DeviceLock&) = delete;
        DeviceLock& operator=(const DeviceLock&) = delete;

    private:
        uint32_t mDevice;
    };

    bool OpenDevice();
    void CloseDevice();
    void StartClock();
    void AdvanceClock();
    // The voice named by a handle, or null when the handle is stale.
    Voice* FindVoice(uint32_t voice, uint32_t generation);
    SoundEntry* FindSound(uint32_t index, uint32_t generation);
    void ReleaseSound(uint32_t index);
    static void Callback(void* system, uint8_t* stream, int bytes);  // the device thread

    uint32_t mId;
    bool mInitialized = false;
    uint32_t mDevice = 0;  // the SDL device, 0 without one
    bool mAudioSubsystem = false;
    Mixer mMixer;
    std::vector<SoundEntry> mSounds;
    std::vector<uint32_t> mFreeSounds;
    // Decoded files by path, size and time, so a file loaded again shares its samples.
    std::map<std::string, std::weak_ptr<const PcmData>> mDecoded;
    uint64_t mClockBase = 0;
    uint64_t mClockFrequency = 0;
    uint64_t mClockLast = 0;
    uint64_t mClockFrames = 0;
};

// Makes a system, not yet initialised.
Result System_Create(System** system);

} // namespace ZEL::Platform::Audio
