#pragma once
// One sound file as the audio system plays it: the mixer's sound and the file's path. The sound
// importer makes it; deleting it leaves the mixer's sound alone (the mixer frees its samples once
// the system goes, and a file imported again shares the samples it already holds).
#include "Engine/Core/Base.h"
#include "Engine/Core/FilePath.h"

namespace ZEL {

namespace Platform::Audio {
class Sound;
}

class Sound : public IBase {
public:
    ZEL_TYPE(Sound, IBase)

    // The mixer's sound; null when none could be made (no mixer, or a file it cannot read).
    Platform::Audio::Sound* mSound = nullptr;
    FilePath mPath;
};

} // namespace ZEL
