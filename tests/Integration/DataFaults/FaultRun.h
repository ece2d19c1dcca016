#pragma once
// One run of the whole program in this process, on the data tree of the current directory: the
// program's own start-up, the scenes of a route switched to as the frame loop switches them and a
// few frames of each, then the end the frame loop makes. What the program said on standard
// output, standard error and in boxes is kept, with the peak memory of the run.
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace ZEL::FaultKit {

// The scenes a run may visit: a logo screen (pictures), the intro (skeletons), the main menu
// (texts and their font).
inline const std::string kLogoScene = "./data/jsons/Disclaimer_ZR.json";
inline const std::string kIntroScene = "./data/jsons/Disclaimer_Intro.json";
inline const std::string kMenuScene = "./data/jsons/MainMenu.json";

struct RunOutcome {
    bool started = false;
    // Still running after the last frame: the window is there and the loop would go on.
    bool running = false;
    // Standard output, standard error and the text of every box, together.
    std::string said;
    // How far the process's resident memory rose during the run, in kibibytes; 0 when it cannot
    // be read.
    long growthKiB = 0;
};

struct RunSteps {
    // The scenes switched to in turn, each followed by a few frames.
    std::vector<std::string> route = {kLogoScene};
    // Reads what the start-up and the route do not read (a prefab, an atlas, a sound).
    std::function<void()> alsoRead;
    // Runs before every frame of the route (a window resize, say).
    std::function<void(int frame)> beforeFrame;
};

// A run that takes longer is taken for a hang: the test process ends, naming the run.
inline constexpr std::chrono::seconds kRunLimit{150};

// The run, named `what` in the line a hang leaves; the program's singletons and window are
// gone again when it returns.
RunOutcome RunProgramHere(const std::string& what, const RunSteps& steps = {});

} // namespace ZEL::FaultKit
