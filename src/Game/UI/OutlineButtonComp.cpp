/*
 * Turns selection into an edge flag on a borrowed renderable that Start looks up, so nothing shows
 * before Start has run. Both classes read and write the "space" key through the same inherited
 * methods but keep separate targets.
 */
#include "Game/UI/OutlineButtonComp.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/JsonRead.h"
#include "Engine/Graphics/Components/Renderable.h"
#include "Engine/Graphics/Components/TextRenderable.h"

namespace ZEL {

void OutlineButtonComp::Start() {
    GenericButtonComp::Start();
    if (!mOwner)
        mOutlineTarget = nullptr;
    else if (mOwner->mName == "BackButton")
        mOutlineTarget = FirstChildText(mOwner);
    else
        mOutlineTarget = mOwner->GetComp<Renderable>();
}

void OutlineButtonComp::FromJson(const json& value) {
    GenericButtonComp::FromJson(value);
    ReadKey(value, "space", mSpaceName, GetType()->mName.c_str());
}

void OutlineButtonComp::ToJson(json& value) {
    GenericButtonComp::ToJson(value);
    value["space"] = mSpaceName;
}

void OutlineButtonComp::OnSelect() {
    if (mOutlineTarget)
        mOutlineTarget->mBlurEdge = true;
}

void OutlineButtonComp::OnDeselect() {
    if (mOutlineTarget)
        mOutlineTarget->mBlurEdge = false;
}

// Calls the generic Start directly and skips OutlineButtonComp's, because selection here acts on
// mText and not on mOutlineTarget.
void TextSpaceButtonComp::Start() {
    GenericButtonComp::Start();
    mText = FirstChildText(mOwner);
}

void TextSpaceButtonComp::OnSelect() {
    if (mText)
        mText->mBlurEdge = true;
}

void TextSpaceButtonComp::OnDeselect() {
    if (mText)
        mText->mBlurEdge = false;
}

} // namespace ZEL
