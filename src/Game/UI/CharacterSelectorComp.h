#pragma once
// The character-select screen's controller, on the object "SelectionController": it counts the
// players who have chosen, shows a preview skeleton of each chosen character, writes the choices
// to the selections file, undoes the last choice on Escape or B (in the frame after the press, so
// the button manager sees the preview and stays), and goes on to the map-select scene once both
// players have chosen and the map screen is asked for.
#include "Engine/Core/MessageDispatcher.h"
#include "Engine/Logic/LogicComp.h"
#include "Engine/Math/Vector.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ZEL {

class CharacterSelectedZELMessage;
class GameObject;
class Space;

// Sent under the scene when a choice is undone or replaced.
class playerUnselected : public ZELMessage {
public:
    ZEL_TYPE(playerUnselected, ZELMessage)
    explicit playerUnselected(int32_t player = 0) : mPlayer(player) {}
    // 1 or 2, the player whose choice goes; 0 when nobody had chosen.
    int32_t mPlayer;
};

class CharacterSelectorComp : public LogicComp {
public:
    ZEL_TYPE(CharacterSelectorComp, LogicComp)

    // Where the previews stand, in world units, and their world scale.
    static inline const ZEVec3 kFirstPreviewPoint = ZEVec3(249.217f, 76.215f, 0.0f);
    static inline const ZEVec3 kSecondPreviewPoint = ZEVec3(475.159f, -369.235f, 0.0f);
    static inline const ZEVec2 kPreviewScale = ZEVec2(200.0f, 200.0f);

    // Listens for picks under the scene (once, however often it starts) and names its files.
    void Start() override;
    void Shutdown() override;
    // The map-select change once both have chosen; last frame's back request; this frame's back input.
    void Update() override;

    // A pick: the first player's, else the second's (replacing a second choice).
    void OnCharacterSelected(CharacterSelectedZELMessage* message);

    bool ShowsPreview() const { return mFirstPreview || mSecondPreview; }

    int32_t mCount = 0;
    bool mMapScreenRequest = false;
    // Owned by the selector's space.
    GameObject* mFirstPreview = nullptr;
    GameObject* mSecondPreview = nullptr;
    std::string mSelectionsFile;
    std::string mMapSelectFile;
    bool mBackRequest = false;

private:
    // Replaces the preview in the slot by a new one of the character at the point.
    void ShowPreview(GameObject*& slot, int32_t characterType, const ZEVec3& point);
    // Sets "Type" of "player1" or "player2" in the selections file, keeping the rest of it.
    void WriteChoice(const char* player, int32_t characterType);

    bool mSubscribed = false;
};

// The selectors of the objects named "SelectionController" among the space's own objects, in order.
std::vector<CharacterSelectorComp*> SelectorsIn(const Space* space);
// The last of them, or null.
CharacterSelectorComp* LastSelectorIn(const Space* space);

// The skeleton file of a character type 0 to 8; null for any other type.
const char* CharacterSpineFile(int32_t characterType);

} // namespace ZEL
