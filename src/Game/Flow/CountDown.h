#pragma once
// The start of a level: holds both players still (no gravity, no move force) and counts down
// from 5 to "RUN!" on its own object's text, then gives the players back their gravity and move
// force five seconds later, hides the text and switches itself off.
#include "Engine/Logic/LogicComp.h"
#include "Engine/Math/Vector.h"

namespace ZEL {

class GameObject;
class Player;
class Space;
class TextRenderable;
class rigidbody;

class countDown : public LogicComp {
public:
    ZEL_TYPE(countDown, LogicComp)

    // Seconds the players are held.
    static constexpr float kLength = 5.0f;

    // Finds "player1" and "player2" among the top-level objects of "Main" (or of the first space)
    // and holds them, then shows "3" in black. Without either player nothing happens for the whole
    // level; a player without its body or Player is reported and nothing happens either.
    void Start() override;
    // The count by the time since Start; past five seconds the release.
    void Update() override;

    // The space the players are looked for in: "Main", else the first; null without spaces.
    static Space* PlayersSpace();

    GameObject* mPlayerOne = nullptr;
    GameObject* mPlayerTwo = nullptr;
    // Seconds since Start.
    float mElapsed = 0.0f;
    ZEVec2 mSavedForceOne;
    ZEVec2 mSavedForceTwo;

private:
    // Gives the players back gravity (0, -1) and the move forces saved at the freeze.
    void Release();
    // n, or "RUN!" when n is 0, on the text.
    void ShowCount();

    // The players' parts, found at Start; all four are there while the count runs.
    rigidbody* mBodyOne = nullptr;
    rigidbody* mBodyTwo = nullptr;
    Player* mOne = nullptr;
    Player* mTwo = nullptr;
    // The object's; borrowed.
    TextRenderable* mText = nullptr;
};

} // namespace ZEL
