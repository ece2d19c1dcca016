#include "Platform/Audio/System.h"
#include "Support/TestSupport.h"

#include "AudioTestSupport.h"

#include <gtest/gtest.h>

namespace ZEL::TestKit {
namespace {

using namespace Platform::Audio;

// The sounds of the data tree that the game names, as the game writes their paths.
TEST(DataSounds, EveryNamedSoundDecodesAndTheLoopsKeepTheirLength) {
    const struct {
        const char* path;
        unsigned lengthMs;  // 0: any length
    } kCases[] = {
        // Whole bars; a decoder that kept the encoder's padding would make them longer,
        // and the loop would stumble at its seam.
        {".\\data\\Music_Sounds\\Music\\Menu Music.mp3", 16000},
        {".\\data\\Music_Sounds\\Music\\Level Music.mp3", 16000},
        {".\\data\\Music_Sounds\\SOUND FX\\Juego\\Botones que abren puertas.mp3", 0},
        {".\\data\\Music_Sounds\\SOUND FX\\Juego\\Breakable Platforms.mp3", 0},
        {".\\data\\Music_Sounds\\SOUND FX\\Juego\\Pressing_Machine_Short.mp3", 0},
        {".\\data\\Music_Sounds\\SOUND FX\\Juego\\Level Win.mp3", 0},
        {".\\data\\Music_Sounds\\SOUND FX\\Juego\\Jump.mp3", 0},
        {".\\data\\Music_Sounds\\SOUND FX\\Juego\\cuando coges una pocion u objeto.mp3", 0},
        {".\\data\\Music_Sounds\\SOUND FX\\Juego\\Character Grabber (Slap).mp3", 0},
        {".\\data\\Music_Sounds\\SOUND FX\\Juego\\Character Dash.mp3", 0},
    };
    ScopedCwd cwd(SourceDir());
    PumpedSystem system;
    DiagnosticRecorder diagnostics;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.path);
        Sound* sound = nullptr;
        ASSERT_EQ(system->createSound(c.path, MODE_LOOP_NORMAL | MODE_2D, nullptr, &sound), Result::OK);
        unsigned length = 0;
        sound->getLength(&length, TimeUnit::MS);
        if (c.lengthMs) {
            EXPECT_EQ(length, c.lengthMs);
        } else {
            EXPECT_GT(length, 100u);
            EXPECT_LT(length, 3000u);
        }
    }
    EXPECT_TRUE(diagnostics.mLines.empty());
}

} // namespace
} // namespace ZEL::TestKit
