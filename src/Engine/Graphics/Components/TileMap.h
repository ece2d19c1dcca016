#pragma once
// The tiled scenery of a space: a grid of cells naming tiles of a palette (atlas regions), drawn
// as instanced quads over a background image that shows only where the cells are not empty, and
// merged into collider rectangles for the level's static floor.
#include "Engine/Graphics/Components/Renderable.h"
#include "Engine/Math/Vector.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace ZEL {

class RenderTexture;

// A cell that shows nothing: no tile, no background, no collider.
inline constexpr int32_t kEmptyCell = -1;
// A cell that shows the background but holds no tile and no collider.
inline constexpr int32_t kBackgroundCell = -21846;

struct TilePaletteEntry {
    std::string mRegion;
    // Owned by the resource manager; null when the palette names no atlas.
    TResource<TextureAtlas>* mAtlas = nullptr;
};

// Tile id to atlas region; belongs to one tile map.
struct TilePalette {
    // The entry of a tile id, or null for a negative id or one the palette lacks.
    const TilePaletteEntry* Find(int32_t id) const;

    // Ids run from 0 to mSize - 1; a new entry takes mSize.
    uint32_t mSize = 0;
    // Written back as it was read; nothing else uses it.
    uint32_t mIDs = 1;
    std::unordered_map<uint32_t, std::unique_ptr<TilePaletteEntry>> mEntries;
    // Editor state of the inspector; kBackgroundCell stands for the background brush.
    int32_t mSelectedBrush = -1;
};

// One merged run of solid cells, a quarter unit inside the cells on every side.
struct TileColliderRect {
    float mWidth = 0.0f;
    float mHeight = 0.0f;
    float mCenterX = 0.0f;
    float mCenterY = 0.0f;
};

class TileMap : public Renderable {
public:
    ZEL_TYPE(TileMap, Renderable)

    // The largest grid a tile map takes from its file, far beyond any level: a side past
    // kMaxSide, or more than kMaxCells cells in all, is told and the earlier size kept, as for
    // a missing key. Every cell is built, drawn and written at every scene switch.
    static constexpr uint32_t kMaxSide = 4096;
    static constexpr uint64_t kMaxCells = uint64_t(1) << 18;
    ~TileMap() override;

    // Files this tile map under its owner's space, replacing the space's earlier one.
    void AddToSystem() override;
    // Erases the entry of the owner's space, whichever tile map it holds.
    void RemoveFromSystem() override;
    // Registers the map, builds the mask target, the collider rectangles, the tile instances
    // and the instance buffer; a grid changed afterwards shows after the next Initialize.
    void Initialize() override;
    // Unregisters, deletes the instance buffer and forgets the tile instances.
    void Shutdown() override;
    void FromJson(const json& value) override;
    void ToJson(json& value) override;

    // For the graphics system's current camera: the mask and background passes, then the tiles.
    void Render() override;
    // The mask and background passes.
    void PreDraw() override;

    void BuildColliders();
    void BuildInstances();
    void ReadPalette(const json& value);
    void WritePalette(json& value) const;
    // The editor's operation: replaces the object's children with one child "Collider" holding
    // a static box collider per collider rectangle.
    void GenerateColliders();

    // The cell at (row, column); kEmptyCell outside the grid or past the cells it holds.
    int32_t Cell(uint32_t row, uint32_t col) const;

    uint32_t mRows = 10;
    uint32_t mCols = 10;
    // Width and height of one cell in world units.
    ZEVec2 mCellSize = ZEVec2(2.0f, 2.0f);
    // Outline the collider rectangles when drawing.
    bool mColliderView = false;
    bool mMaskView = false;
    unsigned mInstanceBuffer = 0;
    TilePalette mPalette;
    // Row-major: cell (r, c) is element r * mCols + c; row 0 is the lowest.
    std::vector<int32_t> mGrid;
    // World positions of the cells showing each tile id.
    std::unordered_map<int32_t, std::vector<ZEVec2>> mTileInstances;
    // World positions of every cell that is not empty.
    std::vector<ZEVec2> mMaskPositions;
    // Alpha is always 1.
    ZEVec4 mBackgroundColor = ZEVec4(1.0f, 1.0f, 1.0f, 1.0f);
    std::vector<TileColliderRect> mColliderRects;
    // Window-sized target of the cell mask; owned, null until Initialize builds it.
    RenderTexture* mMask = nullptr;
    int32_t mBrushSize = 1;
    // Moves the tiles and the mask by twice its value, but not the background or the colliders.
    ZEVec2 mOffset = ZEVec2(0.0f, 0.0f);

private:
    // "mRows" and "mCols", each when present, within kMaxSide and kMaxCells.
    void ReadGridSize(const json& value);
    // The grid's cells from "mGrid"; a short array is reported and read as far as it goes.
    void ReadGrid(const json& grid);
    // Binds the model's buffers and feeds attribute 4 from the instance buffer, one per instance.
    void BindInstancedQuad(const Model* model) const;

    // The programs of the three passes, fetched once by Initialize; the resource manager owns them.
    TResource<ShaderProgram>* mMaskProgram = nullptr;
    TResource<ShaderProgram>* mBackgroundProgram = nullptr;
    TResource<ShaderProgram>* mTileProgram = nullptr;
};

} // namespace ZEL
