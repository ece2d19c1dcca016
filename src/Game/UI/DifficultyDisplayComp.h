#pragma once
// The map screen's difficulty display: its object's children are the icons, in order, and the
// selected map button's difficulty d shows icons 0 to d.
#include "Engine/Logic/LogicComp.h"

namespace ZEL {

class showDifficulty;

class DifficultyDisplayComp : public LogicComp {
public:
    ZEL_TYPE(DifficultyDisplayComp, LogicComp)

    // Listens, under the object's space, for the map buttons' difficulties.
    void Start() override;
    // Stops listening, then leaves the logic system.
    void Shutdown() override;
    // In the first update before any difficulty: only the first icon.
    void Update() override;

    // Icons 0 to the difficulty, inclusive (all of them when it reaches past the last); the rest
    // hidden.
    void OnShowDifficulty(showDifficulty* message);

    bool mFirstUpdate = true;

private:
    // The space the handler was filed under.
    const void* mListenedTo = nullptr;
};

} // namespace ZEL
