#pragma once
// The end of a level: the first player to touch the line wins, stops and hears "Level Win"; two
// seconds later the win screen is asked for and the winner is written to the winner file, which
// the win screen reads.
#include "Engine/Logic/LogicComp.h"

#include <cstdint>
#include <string>

namespace ZEL {

class EmiterComp;
class collisionEnter;

class FinishLine : public LogicComp {
public:
    ZEL_TYPE(FinishLine, LogicComp)

    static constexpr const char* kWinScreen = "./data/jsons/WinScreen.json";
    static constexpr const char* kWinnerFile = "./data/jsons/winScreenData.json";

    // Listens for touches (once, however often it starts) and gives the object its sound.
    void Start() override;
    void Shutdown() override;
    // The count-down from the first update after the crossing, then the win step.
    void Update() override;

    // The first touch of a player records the winner by its object's name.
    void OnCollisionEnter(collisionEnter* message);

    // 0 nobody yet; 1 "player1"; 2 "player2".
    int32_t mWinner = 0;
    // Seconds left once a winner is known.
    float mTimeToFinish = 2.0f;
    bool mFinished = false;
    // Borrowed from the object.
    EmiterComp* mEmitter = nullptr;
    std::string mSoundName = "Level Win";
    std::string mSoundExtension = ".mp3";

private:
    // Asks for the win screen, then writes the winner file.
    void Win();

    bool mSubscribed = false;
};

} // namespace ZEL
