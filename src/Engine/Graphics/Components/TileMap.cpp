#include "Engine/Graphics/Components/TileMap.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Graphics/FrameBuffer.h"
#include "Engine/Graphics/Graphics.h"

namespace ZEL {

TileMap::~TileMap() {
    delete mMask;
}

void TileMap::AddToSystem() {
    if (mOwner && mOwner->mSpace)
        GetSingleton<Graphics>()->mTileMaps[mOwner->mSpace] = this;
}

void TileMap::RemoveFromSystem() {
    if (mOwner && mOwner->mSpace)
        GetSingleton<Graphics>()->mTileMaps.erase(mOwner->mSpace);
}

} // namespace ZEL
