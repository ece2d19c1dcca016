/*
 * Dresses and places one win-screen character from two JSON files, entirely within Start. The
 * winner file decides between the winner's and the loser's treatment; the selections file gives
 * the character type, which picks a table row with skeleton, losing animation and winner's scale
 * factor. Skeleton and placement are handled separately: an unusable type or an absent skeleton
 * component skips only the first.
 */
#include "Game/UI/PlayerWinLose.h"

#include "Engine/Animation/SkeletonAnimComp.h"
#include "Engine/Core/DataFile.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/JsonRead.h"
#include "Engine/Core/TransformComp.h"
#include "Engine/Resources/ResourceManager.h"
#include "Game/GameKit.h"

#include <limits>
#include <optional>
#include <string>

namespace ZEL {
namespace {

// Rows are found by position, so they must stay in the order of the character types 0 to 8.
struct CharacterRow {
    const char* mSkeleton;
    // Multiplies kWinnerScale; a loser's scale ignores it.
    float mWinnerFactor;
    // Kept per character because the names differ: type 2 has "character_loose".
    const char* mLoserAnimation;
    bool mLoserLoops;
};

// By character type.
const CharacterRow kCharacters[9] = {
    {"mermaid.spine", 1.5f, "character_lose", false},     {"hanselgretel.spine", 1.0f, "character_lose", true},
    {"cpnhook.spine", 0.25f, "character_loose", false},   {"peterpan.spine", 0.25f, "character_lose", false},
    {"seawitch.spine", 1.0f, "character_lose", false},    {"whiterabbit.spine", 0.35f, "character_lose", false},
    {"redhood.spine", 1.0f, "character_lose", true},      {"madhat.spine", 1.0f, "character_lose", true},
    {"wolf.spine", 1.0f, "character_lose", true},
};
constexpr const char* kWinnerAnimation = "character_transformation";

const ZEVec3 kWinnerPlace(-336.1f, -188.625f, 0.2f);
const ZEVec2 kWinnerScale(225.658f, 225.868f);
const ZEVec3 kLoserPlace(461.393f, -361.01f, 0.0f);
const ZEVec2 kLoserScale(186.187f, 186.178f);

// The file's JSON; nothing when it is missing (silently: no level has been won yet) or cannot be
// used (told, with the file).
std::optional<json> ReadScreenFile(const char* path) {
    return ReadJsonFile(path, "the win screen shows the characters as its scene gives them", IfMissing::Silent);
}

// Selections[name]["Type"]; -1, reported, when it is not there as a 32-bit integer.
int32_t ChosenType(const json& selections, const std::string& name) {
    JsonFileScope scope(playerWinLose::kSelectionsFile);
    // Here end() stands for "no entry", whether the JSON is no object or lacks the name.
    auto entry = selections.is_object() ? selections.find(name) : selections.end();
    const json* chosen = nullptr;
    if (entry != selections.end() && entry->is_object()) {
        auto type = entry->find("Type");
        if (type != entry->end())
            chosen = &*type;
    }
    if (chosen && chosen->is_number_integer()) {
        // Unsigned values are compared as uint64_t, because 18446744073709551615 read as int64_t
        // would become -1 and pass the range check. 3000000000 exceeds 2147483647 and so ends in
        // the report below.
        if (chosen->is_number_unsigned()) {
            const uint64_t u = chosen->get<uint64_t>();
            if (u <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
                return static_cast<int32_t>(u);
        } else {
            const int64_t v = chosen->get<int64_t>();
            if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max())
                return static_cast<int32_t>(v);
        }
    }
    ReportJsonKey(name.c_str(), "Type",
                  "is missing or not a 32-bit integer; the win screen keeps the scene's skeleton");
    return -1;
}

} // namespace

void playerWinLose::Start() {
    if (!mOwner)
        return;
    const std::optional<json> winner = ReadScreenFile(kWinnerFile);
    // Read only when the winner file was usable, so without one no report about the selections
    // arises.
    const std::optional<json> selections = winner ? ReadScreenFile(kSelectionsFile) : std::nullopt;
    if (!winner || !selections)
        return;

    const std::string& name = mOwner->mName;
    const int32_t type = ChosenType(*selections, name);
    auto won = winner->is_object() ? winner->find("won") : winner->end();
    // A "won" that is not a number merely compares unequal.
    auto wonIs = [&](int player) { return won != winner->end() && *won == player; };
    // Any other name or "won" (none, 0, 3, not a number) makes a winner.
    const bool loser = (name == "player1" && wonIs(2)) || (name == "player2" && wonIs(1));

    float factor = 1.0f;
    SkeletonAnimComp* skeleton = mOwner->GetComp<SkeletonAnimComp>();
    // Guards the table index; the -1 from ChosenType fails here too, and factor then stays 1.
    if (type >= 0 && type < 9 && skeleton) {
        const CharacterRow& row = kCharacters[type];
        skeleton->my_spine = GetResource<SpineData>(row.mSkeleton);
        skeleton->ResetAnimation();
        // Without the animation the skeleton's default one goes on.
        if (loser)
            StartAnimation(skeleton, row.mLoserAnimation, row.mLoserLoops);
        else
            StartAnimation(skeleton, kWinnerAnimation, false);
        if (!loser)
            factor = row.mWinnerFactor;
    }

    TransformComp* transform = FindSibling<TransformComp>(this, "the character is not placed");
    if (!transform)
        return;
    transform->mLocal.mPosition = loser ? kLoserPlace : kWinnerPlace;
    // A winner of type 2 has factor 0.25 and a scale of about (56.4, 56.5); one of type 0 has 1.5
    // and about (338.5, 338.8).
    transform->mLocal.mScale = loser ? kLoserScale : kWinnerScale * factor;
}

} // namespace ZEL
