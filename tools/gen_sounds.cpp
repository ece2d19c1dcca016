// Makes the game's sounds from code: the menu and level music loops and every sound effect the
// game plays by name, synthesised (tones, chords, envelopes, filtered noise), written as WAV and
// encoded to .mp3 by running `lame`. The output is checked in, so only this tool needs lame.
//
//   tool_gen_sounds [output folder]      (default: data/Music_Sounds, run from the repository root)
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr int kRate = 22050;
constexpr double kTau = 6.283185307179586;

using Buffer = std::vector<float>;

size_t Frames(double seconds) {
    return static_cast<size_t>(std::llround(seconds * kRate));
}

double NoteHz(int midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// A fixed sequence, so every run writes the same files.
class Noise {
public:
    explicit Noise(uint32_t seed) : mState(seed) {}
    float Next() {
        mState = mState * 1664525u + 1013904223u;
        return static_cast<float>(static_cast<int32_t>(mState)) / 2147483648.0f;
    }
    double Uniform(double low, double high) { return low + (high - low) * (Next() * 0.5 + 0.5); }

private:
    uint32_t mState;
};

// Attack and decay to the sustain level while the note is held, then a release after it. With
// no sustain the note is held at least until its decay has ended.
struct Envelope {
    double attack = 0.01, decay = 0.1, sustain = 0.7, release = 0.1;

    double Held(double held) const { return sustain > 0.0 ? held : std::max(held, attack + decay); }
    double At(double t, double held) const {
        if (t < 0.0)
            return 0.0;
        auto holding = [&](double u) {
            if (u < attack)
                return u / attack;
            if (u < attack + decay)
                return 1.0 - (1.0 - sustain) * (u - attack) / decay;
            return sustain;
        };
        held = Held(held);
        if (t < held)
            return holding(t);
        const double r = t - held;
        return r >= release ? 0.0 : holding(held) * (1.0 - r / release);
    }
    double Length(double held) const { return Held(held) + release; }
};

// Percussive: an instant start, then a fall to silence over the given time.
Envelope Pluck(double fall) {
    return {0.003, fall, 0.0, 0.0};
}

enum class Wave { Sine, Triangle, Soft, Bell, Pad, Bass };

// One sample of a waveform at the phase (in turns) and the time since the note started.
double WaveAt(Wave wave, double phase, double t) {
    const double x = kTau * phase;
    switch (wave) {
    case Wave::Sine: return std::sin(x);
    case Wave::Triangle: {
        double p = phase - std::floor(phase);
        return p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p;
    }
    case Wave::Soft:  // a square with only its first odd harmonics: bright but not harsh
        return std::sin(x) + std::sin(3 * x) / 3.0 * 0.8 + std::sin(5 * x) / 5.0 * 0.5 + std::sin(7 * x) / 7.0 * 0.25;
    case Wave::Bell:  // inharmonic partials that die away faster than the fundamental
        return std::sin(x) + 0.45 * std::exp(-t * 6.0) * std::sin(2.76 * x) + 0.2 * std::exp(-t * 11.0) * std::sin(5.4 * x);
    case Wave::Pad: {
        double sum = 0.0;
        for (int n = 1; n <= 6; ++n)
            sum += std::sin(n * x) / (n * n * 0.7 + 0.3);
        return sum * 0.6;
    }
    case Wave::Bass: return std::sin(x) + 0.3 * std::sin(2 * x);
    }
    return 0.0;
}

// Adds a note whose pitch glides from `fromHz` to `toHz` over the held time.
void AddGlide(Buffer& b, double start, double held, double fromHz, double toHz, double amp, Wave wave,
              const Envelope& env, double vibrato = 0.0) {
    const size_t first = Frames(start);
    const size_t count = Frames(env.Length(held));
    double phase = 0.0;
    for (size_t i = 0; i < count && first + i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double k = held > 0.0 ? std::min(1.0, t / held) : 1.0;
        double hz = fromHz * std::pow(toHz / fromHz, k);
        hz *= 1.0 + vibrato * std::sin(kTau * 5.0 * t);
        b[first + i] += static_cast<float>(amp * env.At(t, held) * WaveAt(wave, phase, t));
        phase += hz / kRate;
    }
}

void AddNote(Buffer& b, double start, double held, int midi, double amp, Wave wave, const Envelope& env,
             double vibrato = 0.0) {
    const double hz = NoteHz(midi);
    AddGlide(b, start, held, hz, hz, amp, wave, env, vibrato);
}

// Adds a burst of noise through a low-pass whose cut-off glides, less a low-pass at `lowHz`
// when it is given (so the burst becomes a band).
void AddNoise(Buffer& b, Noise& noise, double start, double held, double amp, const Envelope& env, double fromHz,
              double toHz, double lowHz = 0.0) {
    const size_t first = Frames(start);
    const size_t count = Frames(env.Length(held));
    double high = 0.0, low = 0.0;
    for (size_t i = 0; i < count && first + i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double k = env.Length(held) > 0.0 ? t / env.Length(held) : 1.0;
        const double cut = fromHz * std::pow(toHz / fromHz, k);
        const double x = noise.Next();
        high += (1.0 - std::exp(-kTau * cut / kRate)) * (x - high);
        double y = high;
        if (lowHz > 0.0) {
            low += (1.0 - std::exp(-kTau * lowHz / kRate)) * (x - low);
            y -= low;
        }
        b[first + i] += static_cast<float>(amp * env.At(t, held) * y);
    }
}

// A soft feedback echo, for a sense of room.
void AddEcho(Buffer& b, double delay, double feedback, double mix) {
    const size_t d = Frames(delay);
    Buffer wet(b.size(), 0.0f);
    for (size_t i = d; i < b.size(); ++i)
        wet[i] = static_cast<float>(b[i - d] + feedback * wet[i - d]);
    for (size_t i = 0; i < b.size(); ++i)
        b[i] += static_cast<float>(mix * wet[i]);
}

// Folds everything past the loop length back onto its start, so the tails of the last notes
// sound over the first ones and the loop joins without a seam.
void WrapLoop(Buffer& b, size_t length) {
    for (size_t i = length; i < b.size(); ++i)
        b[i % length] += b[i];
    b.resize(length);
}

void Normalize(Buffer& b, double peak) {
    float top = 0.0f;
    for (float s : b)
        top = std::max(top, std::fabs(s));
    if (top > 0.0f)
        for (float& s : b)
            s = static_cast<float>(s * peak / top);
}

// Short fades at both ends keep one-shot sounds from clicking.
void FadeEnds(Buffer& b) {
    const size_t in = std::min(b.size(), Frames(0.002)), out = std::min(b.size(), Frames(0.01));
    for (size_t i = 0; i < in; ++i)
        b[i] *= static_cast<float>(i) / in;
    for (size_t i = 0; i < out; ++i)
        b[b.size() - 1 - i] *= static_cast<float>(i) / out;
}

// ---------------------------------------------------------------- the sounds

Buffer Jump() {
    Buffer b(Frames(0.26));
    Noise noise(11);
    AddGlide(b, 0.0, 0.15, 260.0, 720.0, 0.5, Wave::Soft, {0.004, 0.1, 0.45, 0.08});
    AddGlide(b, 0.0, 0.15, 520.0, 1440.0, 0.12, Wave::Sine, {0.004, 0.1, 0.3, 0.06});
    AddNoise(b, noise, 0.0, 0.02, 0.25, Pluck(0.03), 3000.0, 1500.0, 400.0);
    return b;
}

Buffer CharacterDash() {
    Buffer b(Frames(0.42));
    Noise noise(23);
    AddNoise(b, noise, 0.0, 0.26, 0.9, {0.05, 0.15, 0.5, 0.12}, 700.0, 5000.0, 250.0);
    AddGlide(b, 0.0, 0.22, 420.0, 180.0, 0.18, Wave::Sine, {0.02, 0.15, 0.3, 0.1});
    return b;
}

Buffer CharacterGrabberSlap() {
    Buffer b(Frames(0.22));
    Noise noise(37);
    AddNoise(b, noise, 0.0, 0.0, 1.0, Pluck(0.07), 9000.0, 3000.0, 900.0);
    AddNoise(b, noise, 0.012, 0.0, 0.5, Pluck(0.05), 6000.0, 2000.0, 700.0);
    AddGlide(b, 0.0, 0.1, 190.0, 85.0, 0.6, Wave::Sine, {0.002, 0.1, 0.0, 0.05});
    return b;
}

Buffer PickUp() {
    Buffer b(Frames(0.75));
    const int notes[] = {84, 88, 91, 96};  // C6 E6 G6 C7
    for (int i = 0; i < 4; ++i)
        AddNote(b, 0.055 * i, 0.05, notes[i], 0.32, Wave::Bell, {0.003, 0.3, 0.0, 0.3});
    AddNote(b, 0.22, 0.05, 100, 0.1, Wave::Sine, {0.002, 0.25, 0.0, 0.2});  // a sparkle on top
    AddEcho(b, 0.09, 0.3, 0.3);
    return b;
}

Buffer DoorButton() {
    Buffer b(Frames(0.6));
    Noise noise(41);
    AddNoise(b, noise, 0.0, 0.0, 0.7, Pluck(0.012), 8000.0, 4000.0, 1500.0);  // the click
    AddGlide(b, 0.0, 0.06, 140.0, 100.0, 0.35, Wave::Sine, {0.002, 0.06, 0.0, 0.04});
    AddNote(b, 0.03, 0.08, 79, 0.3, Wave::Bell, {0.004, 0.35, 0.0, 0.3});  // G5
    AddNote(b, 0.13, 0.1, 84, 0.3, Wave::Bell, {0.004, 0.4, 0.0, 0.35});   // C6
    return b;
}

Buffer BreakablePlatform() {
    Buffer b(Frames(0.65));
    Noise noise(53);
    AddGlide(b, 0.0, 0.12, 110.0, 60.0, 0.5, Wave::Sine, {0.002, 0.12, 0.0, 0.08});
    AddNoise(b, noise, 0.0, 0.0, 0.9, Pluck(0.09), 2500.0, 900.0, 120.0);  // the crack
    double t = 0.05;
    for (int i = 0; i < 9; ++i) {
        const double amp = 0.65 * std::pow(0.8, i);
        AddNoise(b, noise, t, 0.0, amp, Pluck(noise.Uniform(0.03, 0.07)), noise.Uniform(900.0, 1800.0), 500.0, 100.0);
        t += noise.Uniform(0.03, 0.08);
    }
    return b;
}

Buffer PressingMachine() {
    Buffer b(Frames(0.55));
    Noise noise(67);
    AddGlide(b, 0.0, 0.35, 95.0, 38.0, 0.9, Wave::Bass, {0.002, 0.35, 0.0, 0.1});
    AddNoise(b, noise, 0.0, 0.0, 0.8, Pluck(0.05), 1800.0, 400.0);
    for (double hz : {330.0, 742.0, 1131.0})  // a clank of metal on metal
        AddGlide(b, 0.0, 0.0, hz, hz, 0.12, Wave::Sine, Pluck(0.12));
    return b;
}

Buffer LevelWin() {
    Buffer b(Frames(2.2));
    const Envelope brass{0.01, 0.1, 0.75, 0.12};
    const int run[] = {72, 76, 79};  // C5 E5 G5
    for (int i = 0; i < 3; ++i) {
        AddNote(b, 0.13 * i, 0.11, run[i], 0.22, Wave::Soft, brass);
        AddNote(b, 0.13 * i, 0.11, run[i] - 12, 0.12, Wave::Triangle, brass);
    }
    for (int midi : {72, 76, 79, 84}) {
        AddNote(b, 0.39, 0.95, midi, 0.16, Wave::Soft, {0.015, 0.3, 0.6, 0.45}, 0.004);
        AddNote(b, 0.39, 0.95, midi - 12, 0.08, Wave::Triangle, {0.015, 0.3, 0.6, 0.45});
    }
    for (int i = 0; i < 4; ++i)
        AddNote(b, 0.42 + 0.07 * i, 0.05, 96 + (i % 2) * 7, 0.08, Wave::Bell, {0.003, 0.3, 0.0, 0.3});
    AddEcho(b, 0.17, 0.3, 0.25);
    return b;
}

// Chords as the midi notes of a triad.
struct Chord {
    int root, third, fifth;
};

// Calm: 90 beats a minute, six bars of F, Dm, Bb, C, F, C (16 s); pads, bass, bell arpeggios.
Buffer MenuMusic() {
    const double beat = 60.0 / 90.0, bar = 4 * beat;
    const Chord chords[] = {{65, 69, 72}, {62, 65, 69}, {58, 62, 65}, {60, 64, 67}, {65, 69, 72}, {60, 64, 67}};
    const size_t length = Frames(6 * bar);
    Buffer b(length + Frames(4.0));
    const int arp[] = {0, 1, 2, 1, 0, 2, 1, 2};
    for (int i = 0; i < 6; ++i) {
        const Chord& c = chords[i];
        const double at = i * bar;
        for (int midi : {c.root, c.third, c.fifth})
            AddNote(b, at, bar - 0.1, midi - 12, 0.07, Wave::Pad, {0.5, 0.5, 0.8, 0.8});
        AddNote(b, at, 1.6 * beat, c.root - 24, 0.22, Wave::Bass, {0.02, 0.3, 0.7, 0.3});
        AddNote(b, at + 2 * beat, 1.6 * beat, c.root - 24 + (i % 2 ? 7 : 0), 0.18, Wave::Bass, {0.02, 0.3, 0.7, 0.3});
        for (int k = 0; k < 8; ++k) {
            const int tones[] = {c.root, c.third, c.fifth};
            AddNote(b, at + k * beat / 2, 0.1, tones[arp[k]] + 12, 0.09, Wave::Bell, {0.004, 0.6, 0.0, 0.5});
        }
    }
    // A slow tune over the last four bars, so the loop has a shape.
    const struct {
        double beat;
        double beats;
        int midi;
    } tune[] = {{8, 1.5, 81}, {9.5, 0.5, 79}, {10, 2, 77}, {12, 1.5, 79}, {13.5, 0.5, 77}, {14, 2, 76},
                {16, 1.5, 77}, {17.5, 0.5, 79}, {18, 2, 81}, {20, 3, 79}};
    for (const auto& n : tune)
        AddNote(b, n.beat * beat, n.beats * beat - 0.05, n.midi, 0.1, Wave::Triangle, {0.06, 0.2, 0.7, 0.4}, 0.003);
    AddEcho(b, beat * 0.75, 0.35, 0.3);
    WrapLoop(b, length);
    return b;
}

// Lively: 120 beats a minute, eight bars of C, Am, F, G twice (16 s); bass, drums and a tune.
Buffer LevelMusic() {
    const double beat = 0.5, bar = 4 * beat, eighth = beat / 2;
    const Chord chords[] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    const size_t length = Frames(8 * bar);
    Buffer b(length + Frames(3.0));
    Noise noise(97);
    const int tune[4][8] = {{72, -1, 76, 79, -1, 76, 74, 72},
                            {72, -1, 69, 72, -1, 76, 74, -1},
                            {77, -1, 76, 74, -1, 72, 69, -1},
                            {71, -1, 74, 79, -1, 77, 76, 74}};
    const int ending[8] = {74, 76, 77, 79, -1, 74, 71, -1};
    for (int i = 0; i < 8; ++i) {
        const Chord& c = chords[i % 4];
        const double at = i * bar;
        for (int k = 0; k < 8; ++k) {
            const double t = at + k * eighth;
            const int bass = c.root - 24 + (k % 2 ? 12 : 0);
            AddNote(b, t, eighth * 0.7, bass, 0.2, Wave::Triangle, {0.004, 0.1, 0.6, 0.05});
            AddNoise(b, noise, t, 0.0, k % 2 ? 0.05 : 0.08, Pluck(0.03), 9000.0, 7000.0, 5000.0);  // hat
            const int midi = (i == 7 ? ending : tune[i % 4])[k];
            if (midi > 0)
                AddNote(b, t, eighth * 0.8, midi, 0.12, Wave::Soft, {0.006, 0.08, 0.6, 0.08});
        }
        for (int k = 0; k < 4; ++k) {
            const double t = at + k * beat;
            if (k % 2 == 0) {
                AddGlide(b, t, 0.12, 130.0, 45.0, 0.5, Wave::Sine, {0.002, 0.12, 0.0, 0.06});  // kick
            } else {
                AddNoise(b, noise, t, 0.0, 0.3, Pluck(0.1), 5000.0, 2000.0, 600.0);  // snare
                AddGlide(b, t, 0.04, 200.0, 160.0, 0.12, Wave::Sine, Pluck(0.05));
            }
            for (int midi : {c.root, c.third, c.fifth})  // chord stabs on the off-beats
                AddNote(b, t + eighth, eighth * 0.5, midi, 0.04, Wave::Pad, {0.005, 0.1, 0.5, 0.08});
        }
    }
    AddEcho(b, beat * 0.75, 0.25, 0.18);
    WrapLoop(b, length);
    return b;
}

// ---------------------------------------------------------------- files

void PutLe(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

bool WriteWav(const std::filesystem::path& path, const Buffer& b) {
    std::string data;
    for (float s : b)
        PutLe(data, static_cast<uint16_t>(static_cast<int16_t>(std::lrint(std::clamp(s, -1.0f, 1.0f) * 32767.0f))), 2);
    std::string file = "RIFF";
    PutLe(file, static_cast<uint32_t>(36 + data.size()), 4);
    file += "WAVEfmt ";
    PutLe(file, 16, 4);
    PutLe(file, 1, 2);
    PutLe(file, 1, 2);
    PutLe(file, kRate, 4);
    PutLe(file, kRate * 2, 4);
    PutLe(file, 2, 2);
    PutLe(file, 16, 2);
    file += "data";
    PutLe(file, static_cast<uint32_t>(data.size()), 4);
    file += data;
    std::ofstream out(path, std::ios::binary);
    out << file;
    return static_cast<bool>(out);
}

// Runs lame without a shell, so names with spaces and brackets need no quoting. Variable
// bitrate on purpose: it always writes the header that lets the decoder cut the encoder's
// delay and padding, which a loop needs to join without a gap.
bool Encode(const std::filesystem::path& wav, const std::filesystem::path& mp3, const char* quality) {
    std::string in = wav.string(), out = mp3.string();
    std::vector<char*> args = {const_cast<char*>("lame"), const_cast<char*>("--quiet"), const_cast<char*>("-V"),
                               const_cast<char*>(quality), const_cast<char*>("-m"), const_cast<char*>("m"),
                               in.data(), out.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "lame", nullptr, nullptr, args.data(), environ) != 0) {
        std::fprintf(stderr, "gen_sounds: cannot run lame (install the \"lame\" package)\n");
        return false;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "gen_sounds: lame failed on \"%s\"\n", out.c_str());
        return false;
    }
    return true;
}

struct Output {
    const char* path;  // below the output folder
    std::function<Buffer()> make;
    double peak;
    bool loop;
};

} // namespace

int main(int argc, char** argv) {
    const std::filesystem::path root = argc > 1 ? argv[1] : "data/Music_Sounds";
    const Output outputs[] = {
        {"Music/Menu Music.mp3", MenuMusic, 0.35, true},
        {"Music/Level Music.mp3", LevelMusic, 0.42, true},
        {"SOUND FX/Juego/Botones que abren puertas.mp3", DoorButton, 0.7, false},
        {"SOUND FX/Juego/Breakable Platforms.mp3", BreakablePlatform, 0.7, false},
        {"SOUND FX/Juego/Pressing_Machine_Short.mp3", PressingMachine, 0.75, false},
        {"SOUND FX/Juego/Level Win.mp3", LevelWin, 0.6, false},
        {"SOUND FX/Juego/Jump.mp3", Jump, 0.55, false},
        {"SOUND FX/Juego/cuando coges una pocion u objeto.mp3", PickUp, 0.6, false},
        {"SOUND FX/Juego/Character Grabber (Slap).mp3", CharacterGrabberSlap, 0.7, false},
        {"SOUND FX/Juego/Character Dash.mp3", CharacterDash, 0.6, false},
    };
    const std::filesystem::path scratch = std::filesystem::temp_directory_path() / "zel-gen-sounds.wav";
    int failures = 0;
    for (const Output& output : outputs) {
        Buffer b = output.make();
        Normalize(b, output.peak);
        if (!output.loop)
            FadeEnds(b);
        const std::filesystem::path target = root / output.path;
        std::filesystem::create_directories(target.parent_path());
        if (!WriteWav(scratch, b) || !Encode(scratch, target, output.loop ? "6" : "5")) {
            ++failures;
            continue;
        }
        std::printf("%-60s %6.2f s %7ju bytes\n", target.string().c_str(), static_cast<double>(b.size()) / kRate,
                    static_cast<uintmax_t>(std::filesystem::file_size(target)));
    }
    std::filesystem::remove(scratch);
    return failures ? 1 : 0;
}
