#pragma once
// The tile map of a space: drawn by the graphics system after the space's tile-map background
// sprites. For now it only files itself as its space's tile map; its grid, palette, mask and
// drawing arrive with the tile-map code.
#include "Engine/Graphics/Components/Renderable.h"

namespace ZEL {

class RenderTexture;

class TileMap : public Renderable {
public:
    ZEL_TYPE(TileMap, Renderable)
    ~TileMap() override;

    // Files this tile map under its owner's space, replacing the space's earlier one.
    void AddToSystem() override;
    // Erases the entry of the owner's space, whichever tile map it holds.
    void RemoveFromSystem() override;

    // Window-sized target of the cell mask; owned, null until the tile map builds it.
    RenderTexture* mMask = nullptr;
};

} // namespace ZEL
