/*
 * Turns a whole MPEG audio file held in memory into interleaved float samples through libmpg123.
 * DecodeMp3 sets up a decoder limited to 16-bit mono or stereo, plugs in ReadMemory and SeekMemory
 * as its file, fixes the first format found and then reads until the stream ends, fails or grows
 * past the allowed length. The two reader callbacks share one MemoryFile, which lives on
 * DecodeMp3's stack. A false return comes with a reason, while damage after some samples have
 * decoded still counts as success.
 */
#include "Platform/Audio/Decode.h"

#include <mpg123.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>

namespace ZEL::Platform::Audio {
namespace {

// Runs on each exit from DecodeMp3 once the handle exists, so the early error returns need no
// cleanup of their own.
struct HandleDeleter {
    void operator()(mpg123_handle* handle) const {
        mpg123_close(handle);
        mpg123_delete(handle);
    }
};

// The file's bytes, already read, served to the decoder as a seekable file would be.
struct MemoryFile {
    std::string_view bytes;
    size_t at = 0;
};

mpg123_ssize_t ReadMemory(void* handle, void* buffer, size_t count) {
    auto* file = static_cast<MemoryFile*>(handle);
    // A seek may leave the position past the end, so the subtraction is done only when it cannot
    // wrap; otherwise n is 0, which means end of file.
    const size_t n = file->at < file->bytes.size() ? std::min(count, file->bytes.size() - file->at) : 0;
    std::memcpy(buffer, file->bytes.data() + file->at, n);
    file->at += n;
    return static_cast<mpg123_ssize_t>(n);
}

off_t SeekMemory(void* handle, off_t offset, int whence) {
    auto* file = static_cast<MemoryFile*>(handle);
    off_t base = 0;
    if (whence == SEEK_CUR)
        base = static_cast<off_t>(file->at);
    else if (whence == SEEK_END)
        base = static_cast<off_t>(file->bytes.size());
    else if (whence != SEEK_SET)
        return -1;
    if (base + offset < 0)
        return -1;
    file->at = static_cast<size_t>(base + offset);
    return base + offset;
}

} // namespace

bool DecodeMp3(std::string_view bytes, DecodedAudio& out, std::string& reason) {
    static std::once_flag initOnce;
    static int initResult = MPG123_OK;
    // The result is kept in a static, so when the one start-up failed, later calls report it too.
    std::call_once(initOnce, [] { initResult = mpg123_init(); });
    if (initResult != MPG123_OK) {
        reason = std::string("MPEG decoder unavailable: ") + mpg123_plain_strerror(initResult);
        return false;
    }

    // Declared before the decoder, which reads from it until it is closed.
    MemoryFile file{bytes};
    int error = MPG123_OK;
    std::unique_ptr<mpg123_handle, HandleDeleter> handle(mpg123_new(nullptr, &error));
    if (!handle) {
        reason = std::string("MPEG decoder unavailable: ") + mpg123_plain_strerror(error);
        return false;
    }
    mpg123_handle* mh = handle.get();
    // The decoder's own notes would be a second line about the same file; ours names it.
    mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0.0);
    // A new handle accepts many output formats. Clearing them and adding back only signed 16-bit
    // makes the library deliver what the int16_t buffer below expects.
    mpg123_format_none(mh);
    const long* rates = nullptr;
    size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (size_t i = 0; i < rateCount; ++i)
        mpg123_format(mh, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);

    if (mpg123_replace_reader_handle(mh, &ReadMemory, &SeekMemory, nullptr) != MPG123_OK ||
        mpg123_open_handle(mh, &file) != MPG123_OK) {
        reason = std::string("not MPEG audio: ") + mpg123_strerror(mh);
        return false;
    }
    long rate = 0;
    int channels = 0, encoding = 0;
    if (mpg123_getformat(mh, &rate, &channels, &encoding) != MPG123_OK || rate <= 0 ||
        (channels != 1 && channels != 2)) {
        reason = "not MPEG audio: no decodable frame";
        return false;
    }
    // Holding the first format keeps a stream that changes it mid-way from garbling the rest.
    mpg123_format_none(mh);
    mpg123_format(mh, rate, channels, encoding);

    out.channels = channels;
    out.rate = static_cast<int>(rate);
    out.samples.clear();
    std::vector<int16_t> buffer(16384);
    for (;;) {
        size_t done = 0;
        int result = mpg123_read(mh, buffer.data(), buffer.size() * sizeof(int16_t), &done);
        // done counts bytes and can be above 0 even when the result is not MPG123_OK, so the
        // samples are stored before the result is looked at.
        size_t count = done / sizeof(int16_t);
        for (size_t i = 0; i < count; ++i)
            out.samples.push_back(buffer[i] / 32768.0f);
        // Checked after each buffer, so an overlong stream stops at most 16384 samples past the
        // limit instead of being decoded in full.
        if (!WithinSoundLength(out.samples.size() / static_cast<size_t>(channels), out.rate)) {
            reason = "longer than the " + std::to_string(kMaxSoundSeconds) + " seconds a sound may last";
            out.samples.clear();
            return false;
        }
        if (result == MPG123_DONE)
            break;
        if (result == MPG123_NEW_FORMAT || result == MPG123_OK)
            continue;
        if (out.samples.empty()) {
            reason = std::string("not MPEG audio: ") + mpg123_strerror(mh);
            return false;
        }
        break;  // a damaged tail: keep what decoded before it
    }
    if (out.samples.size() < static_cast<size_t>(channels)) {
        reason = "no sample frames";
        return false;
    }
    // Drops a frame left incomplete at the end: 7 stereo samples become 6.
    out.samples.resize(out.samples.size() - out.samples.size() % channels);
    return true;
}

} // namespace ZEL::Platform::Audio
