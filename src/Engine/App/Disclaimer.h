#pragma once
// The splash-screen runner: the two logo screens and the intro, in a frame loop of its own.
#include "Engine/Core/Base.h"

#include <functional>
#include <string>
#include <vector>

namespace ZEL {

class endOfFadingIn;
class endOfIntro;

class Disclaimer : public IBase {
public:
    // Subscribes the runner's two handlers; the destructor takes them back.
    Disclaimer();
    ~Disclaimer() override;
    Disclaimer(const Disclaimer&) = delete;
    Disclaimer& operator=(const Disclaimer&) = delete;

    // Runs until the intro has ended, the window's running flag is clear or Alt+F4 was pressed.
    void Run();
    // On a screen that has a successor, lets the screen be left.
    void OnEndOfFadingIn(endOfFadingIn* message);
    void OnEndOfIntro(endOfIntro* message);

    // How long the intro may run without reporting its end (seconds of frame time, three
    // times its animations), and for how many frames after its closing fade-out was asked for
    // (a fade-out from full brightness takes 110), before the runner gives up on it.
    static constexpr double kIntroTimeLimit = 90.0;
    static constexpr int kIntroEndGraceFrames = 150;
    // The limit in force; tests shorten it so they need not draw ninety seconds of frames.
    double mIntroTimeLimit = kIntroTimeLimit;

    std::vector<std::string> mFiles = {"./data/jsons/Disclaimer_ZR.json", "./data/jsons/Disclaimer_Team.json",
                                       "./data/jsons/Disclaimer_Intro.json"};
    int mIndex = 0;
    float mTimer = 0.0f;
    bool mFadeInDone = false;
    bool mIntroEnded = false;
    // Called before every frame of the loop; tests feed input and watch the screens through it.
    std::function<void()> mBeforeFrame;

private:
    void RequestCurrent();
    bool OnLastScreen() const;
    // One frame of the splash loop; false when the loop is to end.
    bool Frame();

    double mIntroTime = 0.0;
    int mFadeOutFrames = 0;
};

} // namespace ZEL
