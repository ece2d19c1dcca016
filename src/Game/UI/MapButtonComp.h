#pragma once
// A level button of the map-select screen: the scene file that "Select next map" loads, and the
// level's difficulty, announced to the space's difficulty display whenever the button is selected.
#include "Engine/Core/MessageDispatcher.h"
#include "Game/UI/GenericButtonComp.h"

#include <cstdint>
#include <string>

namespace ZEL {

// Sent under the map button's space when it is selected.
class showDifficulty : public ZELMessage {
public:
    ZEL_TYPE(showDifficulty, ZELMessage)
    explicit showDifficulty(int32_t difficulty = 1) : mDifficulty(difficulty) {}
    int32_t mDifficulty;
};

class MapButtonComp : public GenericButtonComp {
public:
    ZEL_TYPE(MapButtonComp, GenericButtonComp)

    void Start() override;
    // The button's keys, then "map" and "difficulty" (each unchanged when missing).
    void FromJson(const json& value) override;
    void ToJson(json& value) override;
    // Outlines the level's sprite, then announces the difficulty.
    void OnSelect() override;
    void OnDeselect() override;

    // Borrowed from the object.
    Renderable* mLevelRenderable = nullptr;
    // As the scene is asked for it.
    std::string mMap;
    int32_t mDifficulty = 1;
};

} // namespace ZEL
