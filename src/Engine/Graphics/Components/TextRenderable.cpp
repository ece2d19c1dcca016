#include "Engine/Graphics/TextRenderable.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Graphics/Graphics.h"

namespace ZEL {

void TextRenderable::AddToSystem() {
    GetSingleton<Graphics>()->AddTextRenderable(mOwner ? mOwner->mSpace : nullptr, this);
}

void TextRenderable::RemoveFromSystem() {
    GetSingleton<Graphics>()->RemoveTextRenderable(mOwner ? mOwner->mSpace : nullptr, this);
}

} // namespace ZEL
