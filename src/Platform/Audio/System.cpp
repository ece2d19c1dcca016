/*
 * Runs the mixer behind the sound API: it opens an SDL device or falls back to a clock, decodes
 * and shares sounds, and starts them on voices. With a device, SDL's thread calls Callback, which
 * mixes straight from the voices; without one, update measures the time gone by and moves the
 * voices on with no output. The public calls here lock ApiMutex, and changes to voices that can
 * meet the callback take DeviceLock as well. A system is created, then initialised, before it can
 * make, play or mix sounds, and release deletes it.
 */
#include "Platform/Audio/System.h"

#include "Platform/Audio/Internal.h"
#include "Platform/Clock.h"
#include "Platform/Files.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <filesystem>

namespace ZEL::Platform::Audio {
namespace {

constexpr int kMaxChannels = 4096;
constexpr int kDeviceFrames = 1024;

// A file rewritten in place must be decoded again, so its size and time are part of the key.
std::string DecodedKey(const std::string& native) {
    std::error_code error;
    auto size = std::filesystem::file_size(native, error);
    // An empty key means the file could not be examined; createSound then neither looks it up nor
    // stores it.
    if (error)
        return {};
    auto time = std::filesystem::last_write_time(native, error);
    if (error)
        return {};
    // The newlines keep the parts apart: path "a1" with size 2 and path "a" with size 12 give
    // different keys.
    return native + '\n' + std::to_string(size) + '\n' + std::to_string(time.time_since_epoch().count());
}

} // namespace

Result System_Create(System** system) {
    if (!system)
        return Result::ERR_INVALID_PARAM;
    std::lock_guard lock(ApiMutex());
    // The id comes from registering the object, so it is made with 0 and gets its real id before
    // the lock is dropped.
    auto* made = new System(0);
    made->mId = RegisterSystem(made);
    *system = made;
    return Result::OK;
}

System::System(uint32_t id) : mId(id) {}

System::~System() = default;

Result System::init(int maxChannels, InitFlags flags, void* /*extraDriverData*/) {
    std::lock_guard lock(ApiMutex());
    if (mInitialized)
        return Result::ERR_INITIALIZED;
    if (maxChannels < 1 || maxChannels > kMaxChannels || (flags & ~INIT_NO_DEVICE) != 0)
        return Result::ERR_INVALID_PARAM;
    // The voices must exist before the device opens, because OpenDevice lets the callback run at
    // once.
    mMixer.Reset(maxChannels);
    mInitialized = true;
    // A device that fails to open is no error: the clock takes over and init still answers OK.
    if ((flags & INIT_NO_DEVICE) || !OpenDevice())
        StartClock();
    return Result::OK;
}

Result System::release() {
    {
        // The device is closed before the delete, since its callback reaches mMixer through this
        // object. The inner scope drops the API mutex before the object goes.
        std::lock_guard lock(ApiMutex());
        UnregisterSystem(mId);
        CloseDevice();
    }
    delete this;
    return Result::OK;
}

Result System::update() {
    std::lock_guard lock(ApiMutex());
    if (!mInitialized)
        return Result::ERR_UNINITIALIZED;
    if (mDevice && SDL_GetAudioDeviceStatus(mDevice) == SDL_AUDIO_STOPPED) {
        // A device that went away (unplugged, server gone) calls back no more.
        Diagnose("Audio: the audio device stopped; sounds go on silently");
        CloseDevice();
        StartClock();
    }
    // This also runs in the call that has just dropped the device; its clock has only begun, so
    // the voices hardly move.
    if (!mDevice)
        AdvanceClock();
    return Result::OK;
}

Result System::createSound(const char* path, Mode mode, CreateSoundExInfo* exinfo, Sound** sound) {
    if (!sound)
        return Result::ERR_INVALID_PARAM;
    *sound = nullptr;
    if (!path || exinfo)
        return Result::ERR_INVALID_PARAM;
    std::lock_guard lock(ApiMutex());
    if (!mInitialized)
        return Result::ERR_UNINITIALIZED;

    const std::string native = NativePath(path);
    const std::string key = DecodedKey(native);
    std::shared_ptr<const PcmData> data;
    // The map holds weak pointers and keeps no samples alive. Once the last holder is gone, lock()
    // gives null and the file is decoded again.
    if (auto found = mDecoded.find(key); !key.empty() && found != mDecoded.end())
        data = found->second.lock();
    if (!data) {
        auto pcm = std::make_shared<PcmData>();
        std::string reason, warning;
        Result result = DecodeSoundFile(native, *pcm, reason, warning);
        if (result != Result::OK) {
            Diagnose(std::string("Audio: cannot use \"") + path + "\": " + reason);
            return result;
        }
        if (!warning.empty())
            Diagnose(std::string("Audio: \"") + path + "\": " + warning);
        data = pcm;
        // Entries whose samples are gone are swept out after each fresh decode, so the map does
        // not grow with every file ever loaded.
        std::erase_if(mDecoded, [](const auto& entry) { return entry.second.expired(); });
        if (!key.empty())
            mDecoded[key] = data;
    }

    uint32_t index;
    // A reused slot had its generation raised on release, so old handles do not match it: slot 3
    // released at generation 1 comes back with generation 2.
    if (!mFreeSounds.empty()) {
        index = mFreeSounds.back();
        mFreeSounds.pop_back();
    } else {
        // Growing the vector may move the entries, but voices point at the samples themselves,
        // which stay where they are.
        index = static_cast<uint32_t>(mSounds.size());
        mSounds.emplace_back();
    }
    SoundEntry& entry = mSounds[index];
    entry.data = std::move(data);
    entry.mode = mode;
    entry.live = true;
    *sound = HandleChunks<Sound>::Make(mId, index, entry.generation);
    return Result::OK;
}

Result System::playSound(Sound* sound, ChannelGroup* group, bool paused, Channel** channel) {
    if (!channel)
        return Result::ERR_INVALID_PARAM;
    *channel = nullptr;
    if (!sound || group)
        return Result::ERR_INVALID_PARAM;
    std::lock_guard lock(ApiMutex());
    if (!mInitialized)
        return Result::ERR_UNINITIALIZED;
    // Slots and generations are counted per system, so a sound of another system could match one
    // here by chance; the id check rules that out.
    SoundEntry* entry = sound->mSystem == mId ? FindSound(sound->mSlot, sound->mGeneration) : nullptr;
    if (!entry)
        return Result::ERR_INVALID_HANDLE;
    // Held until the return, so the callback cannot mix a voice that is half set up or change it
    // before its generation is read for the handle.
    DeviceLock device(*this);
    const bool loops = (entry->mode & MODE_LOOP_NORMAL) != 0;
    uint32_t voice = mMixer.Start(entry->data.get(), sound->mSlot, loops, paused);
    *channel = HandleChunks<Channel>::Make(mId, voice, mMixer.Voices()[voice].generation);
    return Result::OK;
}

Result System::Mix(float* out, unsigned frames) {
    std::lock_guard lock(ApiMutex());
    if (!mInitialized)
        return Result::ERR_UNINITIALIZED;
    // The device's callback already advances the voices; mixing here too would move them on twice.
    if (mDevice)
        return Result::ERR_UNSUPPORTED;
    mMixer.Mix(out, frames);
    return Result::OK;
}

bool System::OpenDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Diagnose(std::string("Audio: no audio device (") + SDL_GetError() + "); sounds go on silently");
        return false;
    }
    mAudioSubsystem = true;
    SDL_AudioSpec wanted{};
    wanted.freq = kMixRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 2;
    wanted.samples = kDeviceFrames;
    wanted.callback = &System::Callback;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    // No changes allowed: SDL converts to what the device wants, and the mix stays at one rate.
    mDevice = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (!mDevice) {
        Diagnose(std::string("Audio: no audio device (") + SDL_GetError() + "); sounds go on silently");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        mAudioSubsystem = false;
        return false;
    }
    // SDL opens a device paused, and the callback does not run until this call.
    SDL_PauseAudioDevice(mDevice, 0);
    return true;
}

// Each part checks its own flag, so calling this with nothing open, as release does when the clock
// is in use, does nothing.
void System::CloseDevice() {
    if (mDevice) {
        SDL_CloseAudioDevice(mDevice);  // returns once the callback has finished
        mDevice = 0;
    }
    if (mAudioSubsystem) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        mAudioSubsystem = false;
    }
}

// The device id is copied, so the unlock goes to the same device that was locked.
System::DeviceLock::DeviceLock(const System& system) : mDevice(system.mDevice) {
    if (mDevice)
        SDL_LockAudioDevice(mDevice);
}

System::DeviceLock::~DeviceLock() {
    if (mDevice)
        SDL_UnlockAudioDevice(mDevice);
}

// Takes no API mutex. SDL holds the device lock during the callback, which is the one DeviceLock
// takes. Waiting for the mutex here could hang CloseDevice, which is called with the mutex held
// and waits for the callback to finish.
void System::Callback(void* system, uint8_t* stream, int bytes) {
    auto* self = static_cast<System*>(system);
    // A stereo float frame is 8 bytes, so a buffer of 8192 bytes asks for 1024 frames.
    self->mMixer.Mix(reinterpret_cast<float*>(stream), static_cast<uint32_t>(bytes) / (2 * sizeof(float)));
}

void System::StartClock() {
    mClockFrequency = PerformanceFrequency();
    mClockBase = mClockLast = PerformanceCounter();
    mClockFrames = 0;
}

void System::AdvanceClock() {
    const uint64_t now = PerformanceCounter();
    if (PerformanceFrequency() != mClockFrequency || now < mClockLast) {
        StartClock();  // the clock was swapped (a test's fake one): start counting afresh
        return;
    }
    // The product below is taken in 128 bits, because ticks times rate could overflow 64 bits in a
    // long run with a fast counter.
    mClockLast = now;
    // Frames are counted from the base, not summed per call, so no rounding builds up.
    const auto target = static_cast<uint64_t>(static_cast<unsigned __int128>(now - mClockBase) * kMixRate /
                                              mClockFrequency);
    // Only the frames not yet mixed are due: with a target of 800 and 735 already counted, 65 are
    // mixed now.
    uint64_t advance = target - mClockFrames;
    mClockFrames = target;
    // Mix takes a 32-bit count, so a very long gap is fed to it in steps of at most 2^30 frames.
    while (advance > 0) {
        const auto step = static_cast<uint32_t>(std::min<uint64_t>(advance, 1u << 30));
        mMixer.Mix(nullptr, step);
        advance -= step;
    }
}

// Being active is not enough: a stolen voice is active again for another sound, and only its
// generation tells the old handle from the new one.
Voice* System::FindVoice(uint32_t voice, uint32_t generation) {
    auto& voices = mMixer.Voices();
    if (voice >= voices.size() || !voices[voice].active || voices[voice].generation != generation)
        return nullptr;
    return &voices[voice];
}

System::SoundEntry* System::FindSound(uint32_t index, uint32_t generation) {
    if (index >= mSounds.size() || !mSounds[index].live || mSounds[index].generation != generation)
        return nullptr;
    return &mSounds[index];
}

// Voices hold bare pointers to the samples, so those playing this sound are ended before the entry
// lets go of its data. Samples shared with another entry live on until that one is released too.
void System::ReleaseSound(uint32_t index) {
    {
        DeviceLock device(*this);
        auto& voices = mMixer.Voices();
        for (uint32_t i = 0; i < voices.size(); ++i)
            if (voices[i].active && voices[i].sound == index)
                mMixer.End(i);
    }
    SoundEntry& entry = mSounds[index];
    entry.data.reset();  // outside the device lock: freeing samples never stalls the callback
    entry.live = false;
    ++entry.generation;
    mFreeSounds.push_back(index);
}

} // namespace ZEL::Platform::Audio
