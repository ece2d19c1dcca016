#pragma once
// One sound file as the audio system plays it: the mixer's sound and the file's path.
#include "Engine/Core/Base.h"
#include "Engine/Core/FilePath.h"

namespace ZEL {

namespace Platform::Audio {
class Sound;
}

class Sound : public IBase {
public:
    ZEL_TYPE(Sound, IBase)

    // The mixer's sound; null when none could be made.
    Platform::Audio::Sound* mSound = nullptr;
    FilePath mPath;
};

} // namespace ZEL
