/*
 * Start lets the base class set up first, then borrows the child's text; selection switches its
 * blurred edge, without text nothing.
 */
#include "Game/UI/TextButtonComp.h"

#include "Engine/Graphics/Components/TextRenderable.h"

namespace ZEL {

void TextButtonComp::Start() {
    GenericButtonComp::Start();
    mText = FirstChildText(mOwner);
}

void TextButtonComp::OnSelect() {
    if (mText)
        mText->mBlurEdge = true;
}

void TextButtonComp::OnDeselect() {
    if (mText)
        mText->mBlurEdge = false;
}

} // namespace ZEL
