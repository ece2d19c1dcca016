/*
 * Adds a level file and a difficulty to the generic button and carries both through JSON after the
 * base class's keys. Selecting raises the edge flag on the object's renderable and sends the
 * difficulty under the owner's space; deselecting only lowers the flag.
 */
#include "Game/UI/MapButtonComp.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/JsonRead.h"
#include "Engine/Core/Space.h"
#include "Engine/Graphics/Components/Renderable.h"

namespace ZEL {

void MapButtonComp::Start() {
    GenericButtonComp::Start();
    mLevelRenderable = mOwner ? mOwner->GetComp<Renderable>() : nullptr;
}

void MapButtonComp::FromJson(const json& value) {
    GenericButtonComp::FromJson(value);
    ReadKey(value, "map", mMap, GetType()->mName.c_str());
    ReadKey(value, "difficulty", mDifficulty, GetType()->mName.c_str());
}

void MapButtonComp::ToJson(json& value) {
    GenericButtonComp::ToJson(value);
    value["map"] = mMap;
    value["difficulty"] = mDifficulty;
}

void MapButtonComp::OnSelect() {
    if (mLevelRenderable)
        mLevelRenderable->mBlurEdge = true;
    // Lives on the stack, so a handler must not keep the pointer.
    showDifficulty shown(mDifficulty);
    Dispatcher()->SendMessage(mOwner ? mOwner->mSpace : nullptr, &shown);
}

void MapButtonComp::OnDeselect() {
    if (mLevelRenderable)
        mLevelRenderable->mBlurEdge = false;
}

} // namespace ZEL
