#pragma once
// The graphics page's display: the chosen window size as "1280 × 720" on its own object's text,
// the full-screen and VSync switches, and the two marks under "VSyncActive text" of the space
// "Graphics settings" that show whether VSync is on.
#include "Engine/Logic/LogicComp.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace ZEL {

class GameObject;
class GraphicsSettingsAppear;
class TextRenderable;
class changeLanguage;
class changeResolution;
class fullscreenSet;
class vsyncSet;

class ResolutionDisplay : public LogicComp {
public:
    ZEL_TYPE(ResolutionDisplay, LogicComp)

    ResolutionDisplay();

    // Joins the logic system and puts the multiplication sign between each label's numbers.
    void Initialize() override;
    // Takes the text and the two marks (both hidden), chooses the size by the window's width and
    // listens to the menus and the language system.
    void Start() override;
    // Stops listening, then leaves the logic system.
    void Shutdown() override;
    void Update() override {}

    // The next (direction 0) or previous size, wrapping, out of full screen first.
    void OnChangeResolution(changeResolution* message);
    // The chosen size, then full screen switched.
    void OnFullscreenSet(fullscreenSet* message);
    // VSync switched, with the swap interval and the marks.
    void OnVsyncSet(vsyncSet* message);
    // The marks for the current VSync flag; until then both stay hidden.
    void OnGraphicsSettingsAppear(GraphicsSettingsAppear* message);
    void OnChangeLanguage(changeLanguage* message);

    // Borrowed; null when the object has no text.
    TextRenderable* mText = nullptr;
    // The first and second child of "VSyncActive text"; both null when the scene lacks them.
    GameObject* mVSyncOn = nullptr;
    GameObject* mVSyncOff = nullptr;
    int32_t mSelected = 0;
    std::vector<std::u16string> mLabels;
    // Client width and height, by label.
    std::vector<std::pair<int32_t, int32_t>> mSizes;

private:
    void ShowLabel();
    void ShowMarks();

    bool mSubscribed = false;
};

} // namespace ZEL
