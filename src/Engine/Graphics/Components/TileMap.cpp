/*
 * Turns a grid of tile ids into draw lists and collider strips, then draws the map in layers.
 * Initialize derives everything from the grid, so the grid has to be read first, and a later
 * change shows only after BuildInstances and BuildColliders run again. Per camera, Render calls
 * PreDraw, which draws the filled cells into a mask texture and then one large background quad
 * that is given this mask, and afterwards draws the tiles, one instanced call per id. Mask and
 * tiles share one GL buffer, refilled before each draw, and the quad mesh is shared with other
 * renderables, so its extra vertex attribute is taken off at the end.
 */
#include "Engine/Graphics/Components/TileMap.h"

#include "Engine/Core/Diagnostics.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/JsonRead.h"
#include "Engine/Core/Space.h"
#include "Engine/Core/TransformComp.h"
#include "Engine/Core/Window.h"
#include "Engine/Graphics/Components/Camera.h"
#include "Engine/Graphics/FrameBuffer.h"
#include "Engine/Graphics/Graphics.h"
#include "Engine/Graphics/Model.h"
#include "Engine/Graphics/Shader.h"
#include "Engine/Graphics/Texture.h"
#include "Engine/Graphics/TextureAtlas.h"
#include "Engine/Math/Transform.h"
#include "Engine/Physics/Colliders.h"
#include "Engine/Physics/Physics.h"
#include "Engine/Resources/ResourceManager.h"
#include "Platform/NativeWindow.h"

#include <GL/glew.h>

#include <cstdio>
#include <set>
#include <string>

namespace ZEL {
namespace {

constexpr const char* kOwner = "TileMap";
// Every tile and mask quad is the unit quad's two triangles.
constexpr GLsizei kQuadVertices = 6;

bool GLReady() {
    // glGenBuffers is a GLEW function pointer, null until GLEW has loaded it; it is tested here,
    // not called.
    return Platform::HasGLContext() && glGenBuffers != nullptr;
}

// Solid cells get a tile and a collider. A background cell gets neither, but still counts in the
// mask.
bool IsSolid(int32_t cell) {
    return cell != kEmptyCell && cell != kBackgroundCell;
}

// Sampler units go unchecked, but a name the program lacks is still printed like the others.
void SetUnit(ShaderProgram* program, const char* name, int unit) {
    const int location = program->GetUniformLocation(name);
    // GL ignores a location of -1, so the call needs no check before it.
    glUniform1iv(location, 1, &unit);
    if (location == -1) {
        std::printf("%serror\n", name);
        std::fflush(stdout);
    }
}

// Maps the quad's 0..1 coordinates onto the region's rectangle in its atlas.
ZEMtx33 RegionTransform(const ZEVec2& min, const ZEVec2& max) {
    // Scales first, then moves: for a region from 0.25 to 0.5, 0 lands on 0.25 and 1 on 0.25 +
    // 0.25 = 0.5.
    return ZEMtx33::Translate(min.x, min.y) * ZEMtx33::Scale(max.x - min.x, max.y - min.y);
}

// Replaces the buffer's whole content, so a list must be drawn before the next one is uploaded.
// The buffer stays bound.
void UploadPositions(unsigned buffer, const std::vector<ZEVec2>& positions) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(positions.size() * sizeof(ZEVec2)), positions.data(),
                 GL_STATIC_DRAW);
}

void DrawInstances(size_t count) {
    if (count > 0)
        glDrawArraysInstanced(GL_TRIANGLES, 0, kQuadVertices, static_cast<GLsizei>(count));
}

ShaderProgram* ProgramOf(TResource<ShaderProgram>* handle) {
    return UsableData(handle, kOwner);
}

// Alpha is left out: FromJson does not read it and Initialize sets it to 1.
json ColorToJson(const ZEVec4& color) {
    return json{{"r", color.x}, {"g", color.y}, {"b", color.z}};
}

} // namespace

// Null for an id the palette lacks. The entry belongs to the palette, and the pointer is good
// until ReadPalette clears the entries.
const TilePaletteEntry* TilePalette::Find(int32_t id) const {
    // Checked before the cast, which would turn -1 into 4294967295.
    if (id < 0)
        return nullptr;
    auto it = mEntries.find(static_cast<uint32_t>(id));
    return it == mEntries.end() ? nullptr : it->second.get();
}

TileMap::~TileMap() {
    // Shutdown leaves the mask alone, so it is freed here or replaced by the next Initialize.
    delete mMask;
}

void TileMap::AddToSystem() {
    // A space has one slot: a second map added to the same space takes the place of the first.
    if (mOwner && mOwner->mSpace)
        GetSingleton<Graphics>()->mTileMaps[mOwner->mSpace] = this;
}

void TileMap::RemoveFromSystem() {
    if (mOwner && mOwner->mSpace)
        GetSingleton<Graphics>()->mTileMaps.erase(mOwner->mSpace);
}

void TileMap::Initialize() {
    mTransform = mOwner ? mOwner->GetComp<TransformComp>() : nullptr;
    // Handles already set, by FromJson or by code, are kept; only the gaps are filled with
    // defaults.
    if (!mModel)
        mModel = GetResource<Model>("Quad.model");
    if (!mShaderProgram)
        mShaderProgram = GetResource<ShaderProgram>("WhiteRender.shader");
    // The default is taken only when there is no atlas either, because PreDraw prefers a texture
    // and would never show the chosen atlas.
    if (!mTexture && !mAtlas)
        mTexture = GetResource<Texture>("Default.png");
    mMaskProgram = GetResource<ShaderProgram>("WhiteRender.shader");
    mBackgroundProgram = GetResource<ShaderProgram>("Tilemap.shader");
    mTileProgram = GetResource<ShaderProgram>("Instance.shader");
    AddToSystem();

    // A map of this size whose grid was never read gets its 100 empty cells here; cells already
    // present keep their ids. For other sizes Cell answers for what the grid lacks.
    if (mRows == 10 && mCols == 10)
        mGrid.resize(100, kEmptyCell);

    delete mMask;
    mMask = new RenderTexture();
    ZEL_CHECK_GL();

    // Both builders start from emptied lists, so a second Initialize does not double them.
    BuildColliders();
    BuildInstances();

    // A second Initialize keeps the buffer it made, so rebuilding the grid leaks no GL buffer.
    if (mInstanceBuffer == 0 && GLReady())
        glGenBuffers(1, &mInstanceBuffer);
    // The colour keys carry no alpha, so it is made opaque here.
    mBackgroundColor.w = 1.0f;
}

void TileMap::Shutdown() {
    RemoveFromSystem();
    // Without a context there is nothing left to delete the buffer with; only its name is
    // forgotten.
    if (mInstanceBuffer != 0 && GLReady())
        glDeleteBuffers(1, &mInstanceBuffer);
    // Zero makes Render skip the tiles and lets the next Initialize create a new buffer.
    mInstanceBuffer = 0;
    mTileInstances.clear();
}

// The grid is stored row by row: with 10 columns, row 2 and column 3 is index 23. A place outside
// the map, or beyond a grid that is too short, reads as empty.
int32_t TileMap::Cell(uint32_t row, uint32_t col) const {
    if (row >= mRows || col >= mCols)
        return kEmptyCell;
    // Widened before multiplying, so the index cannot wrap in 32 bits.
    const size_t index = static_cast<size_t>(row) * mCols + col;
    return index < mGrid.size() ? mGrid[index] : kEmptyCell;
}

// Collects cell centres, starting at row 0 and going up in y. mOffset counts twice: with an offset
// of 1 and cells 2 wide the first centre is at 2 + 1 = 3, the next at 5.
void TileMap::BuildInstances() {
    mTileInstances.clear();
    mMaskPositions.clear();
    // A cursor stepped cell by cell, so positions add up as the grid is walked.
    const float startX = 2.0f * mOffset.x + mCellSize.x / 2.0f;
    float y = 2.0f * mOffset.y + mCellSize.y / 2.0f;
    for (uint32_t r = 0; r < mRows; ++r) {
        float x = startX;
        for (uint32_t c = 0; c < mCols; ++c) {
            const int32_t cell = Cell(r, c);
            // Grouped by id, because the tiles of one id share texture and region and can be drawn
            // in one call.
            if (IsSolid(cell))
                mTileInstances[cell].push_back(ZEVec2(x, y));
            // The mask takes background cells as well as solid ones.
            if (cell != kEmptyCell)
                mMaskPositions.push_back(ZEVec2(x, y));
            x += mCellSize.x;
        }
        y += mCellSize.y;
    }
}

// Joins neighbouring solid cells of a row into one rectangle, so a long floor is one collider and
// not many; rows are not joined with each other. For 2 x 2 cells with columns 1 to 3 of row 0
// solid, left is 2 and right is 8, which gives a box 5.5 x 1.5 centred at (5, 1).
void TileMap::BuildColliders() {
    mColliderRects.clear();
    const float halfW = mCellSize.x / 2.0f;
    for (uint32_t r = 0; r < mRows; ++r) {
        const float centreY = mCellSize.y / 2.0f + static_cast<float>(r) * mCellSize.y;
        float x = halfW;
        bool open = false;
        float left = 0.0f;
        float right = 0.0f;
        auto close = [&] {
            // Half a unit is taken off each size and the centre stays, so a quarter is missing at
            // every edge and strips of adjoining rows do not touch.
            mColliderRects.push_back({right - left - 0.5f, mCellSize.y - 0.5f, left + (right - left) / 2.0f, centreY});
            open = false;
        };
        for (uint32_t c = 0; c < mCols; ++c) {
            if (IsSolid(Cell(r, c))) {
                // Only the first cell of a run sets the left edge; each further one just moves the
                // right edge on.
                if (!open) {
                    open = true;
                    left = x - halfW;
                }
                right = x + halfW;
            } else if (open) {
                close();
            }
            x += mCellSize.x;
        }
        // A run that reaches the last column has no cell after it to close it.
        if (open)
            close();
    }
}

void TileMap::FromJson(const json& value) {
    if (!value.is_object()) {
        ReportJsonKey(kOwner, "Tile Palete", "cannot be read: the component is not an object");
        return;
    }
    // Comes before the grid, whose length ReadGrid takes from mRows and mCols.
    ReadGridSize(value);
    if (value.contains("Cell size"))
        ReadKey(value, "Cell size", mCellSize, kOwner);
    if (value.contains("offset"))
        ReadKey(value, "offset", mOffset, kOwner);
    if (value.contains("Background Color")) {
        if (const json* color = ReadObjectKey(value, "Background Color", kOwner)) {
            ReadKey(*color, "r", mBackgroundColor.x, kOwner);
            ReadKey(*color, "g", mBackgroundColor.y, kOwner);
            ReadKey(*color, "b", mBackgroundColor.z, kOwner);
        }
    }
    if (value.contains("mGrid"))
        ReadGrid(value["mGrid"]);
    // Read before the check below, which asks the palette for each id in the grid.
    if (const json* palette = ReadObjectKey(value, "Tile Palete", kOwner))
        ReadPalette(*palette);

    // A tile id that the palette lacks has nothing to draw; said once per id, its cells stay
    // solid and show the background.
    std::set<int32_t> missing;
    // ReadPalette makes an entry for each id below its size, even without an atlas, so what is
    // found here are ids outside that range.
    for (int32_t cell : mGrid)
        if (IsSolid(cell) && !mPalette.Find(cell))
            missing.insert(cell);
    for (int32_t id : missing) {
        const std::string problem = "holds tile id " + std::to_string(id) + ", which \"Tile Palete\" lacks; it is not drawn";
        ReportJsonKey(kOwner, "mGrid", problem.c_str());
    }
}

// Works on copies, so that a pair of sides which is too large together can be refused as a whole
// while the map keeps its old size.
void TileMap::ReadGridSize(const json& value) {
    uint32_t rows = mRows;
    uint32_t cols = mCols;
    bool read[2] = {false, false};
    const char* keys[2] = {"mRows", "mCols"};
    uint32_t* sides[2] = {&rows, &cols};
    for (int i = 0; i < 2; ++i) {
        if (!value.contains(keys[i]))
            continue;
        // Read as a signed wide number first: "mRows": -1 must not become four billion rows.
        int64_t side = 0;
        if (!ReadKey(value, keys[i], side, kOwner))
            continue;
        // A refused side keeps its old value and the other may still change: rows of -1 with 20
        // columns leaves the rows and takes the 20.
        if (side < 0 || side > static_cast<int64_t>(kMaxSide)) {
            const std::string problem = "is " + std::to_string(side) + ", outside 0 to " + std::to_string(kMaxSide) +
                                        "; it stays " + std::to_string(*sides[i]);
            ReportJsonKey(kOwner, keys[i], problem.c_str());
            continue;
        }
        *sides[i] = static_cast<uint32_t>(side);
        read[i] = true;
    }
    // Multiplied in 64 bits, since two large sides could wrap in 32 bits and come out below the
    // limit.
    if (static_cast<uint64_t>(rows) * cols > kMaxCells) {
        // Begins with "and" because the report names the key "mRows" in front of it.
        const std::string problem = "and \"mCols\" give " + std::to_string(rows) + " x " + std::to_string(cols) +
                                    " cells, more than the " + std::to_string(kMaxCells) + " a tile map may hold; it stays " +
                                    std::to_string(mRows) + " x " + std::to_string(mCols);
        ReportJsonKey(kOwner, "mRows", problem.c_str());
        return;
    }
    if (read[0] || read[1]) {
        mRows = rows;
        mCols = cols;
    }
}

void TileMap::ReadGrid(const json& grid) {
    const size_t cells = static_cast<size_t>(mRows) * mCols;
    // Done before the type check, so the grid has its full length even when the value turns out
    // unusable. Cells that exist keep their ids, new ones are empty.
    mGrid.resize(cells, kEmptyCell);
    if (!grid.is_array() && !grid.is_null()) {
        ReportJsonKey(kOwner, "mGrid", "is not an array of {\"id\"} objects");
        return;
    }
    // The writer gives an empty grid as null.
    const size_t given = grid.is_array() ? grid.size() : 0;
    if (given < cells) {
        const std::string problem = "holds " + std::to_string(given) + " cells for " + std::to_string(mRows) + " rows of " +
                                    std::to_string(mCols) + "; the rest stay as they were";
        ReportJsonKey(kOwner, "mGrid", problem.c_str());
    }
    // Cells beyond the map's size are ignored: for 10 x 10, a list of 120 gives its first 100 and
    // a list of 80 leaves the last 20 untouched.
    const size_t n = std::min(given, cells);
    for (size_t i = 0; i < n; ++i) {
        // ToJson writes ids unsigned, so a negative one such as -1 is stored as 4294967295, and
        // the cast below turns it back.
        uint32_t id = 0;
        if (ReadKey(grid[i], "id", id, kOwner))
            mGrid[i] = static_cast<int32_t>(id);
    }
}

void TileMap::ReadPalette(const json& value) {
    ReadKey(value, "mIDs", mPalette.mIDs, kOwner);
    ReadKey(value, "mSize", mPalette.mSize, kOwner);
    // Ends the life of the former entries; pointers that Find returned earlier are no longer
    // valid.
    mPalette.mEntries.clear();
    // Keys are the ids in decimal, "0" up to one below mSize. An id whose key is missing or
    // malformed still gets an entry, one without an atlas, which Render passes over.
    for (uint32_t id = 0; id < mPalette.mSize; ++id) {
        auto entry = std::make_unique<TilePaletteEntry>();
        const std::string key = std::to_string(id);
        auto found = value.find(key);
        if (found != value.end() && found->is_object() && found->contains("AtlasResource")) {
            const json& resource = (*found)["AtlasResource"];
            std::string atlas;
            ReadKey(resource, "Region", entry->mRegion, kOwner);
            if (ReadKey(resource, "Atlas", atlas, kOwner))
                entry->mAtlas = GetResource<TextureAtlas>(atlas.c_str());
        }
        mPalette.mEntries[id] = std::move(entry);
    }
}

void TileMap::WritePalette(json& value) const {
    value["mIDs"] = mPalette.mIDs;
    value["mSize"] = mPalette.mSize;
    for (const auto& [id, entry] : mPalette.mEntries) {
        const std::string atlas = entry->mAtlas ? entry->mAtlas->mName : std::string();
        value[std::to_string(id)] = {{"AtlasResource", {{"Region", entry->mRegion}, {"Atlas", atlas}}}};
    }
}

void TileMap::ToJson(json& value) {
    value["mRows"] = mRows;
    value["mCols"] = mCols;
    // Qualified because the member ToJson hides the free function of the same name.
    value["Cell size"] = ZEL::ToJson(mCellSize);
    value["offset"] = ZEL::ToJson(mOffset);
    value["Background Color"] = ColorToJson(mBackgroundColor);
    // Every declared cell is written; a grid shorter than its size writes the rest as empty
    // cells, which is what Initialize would have shown for them.
    const size_t cells = static_cast<size_t>(mRows) * mCols;
    // The first push_back makes this an array. A map without cells leaves it null, which ReadGrid
    // accepts as an empty grid.
    json grid = nullptr;
    for (size_t i = 0; i < cells; ++i) {
        const int32_t cell = i < mGrid.size() ? mGrid[i] : kEmptyCell;
        grid.push_back({{"id", static_cast<uint32_t>(cell)}});
    }
    value["mGrid"] = grid;
    json palette = json::object();
    WritePalette(palette);
    value["Tile Palete"] = palette;
}

// Adds attribute 4, one pair of floats per instance, to the quad's vertex array. Render has to
// take it off again after the last instanced draw.
void TileMap::BindInstancedQuad(const Model* model) const {
    BindMesh(*model);
    // glVertexAttribPointer records the buffer bound at that moment. UploadPositions refills this
    // same buffer, so the pointer set here stays right for each later list.
    glBindBuffer(GL_ARRAY_BUFFER, mInstanceBuffer);
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, sizeof(ZEVec2), nullptr);
    // One step per instance and not per vertex, so all six vertices of a quad get the same cell
    // centre.
    glVertexAttribDivisor(4, 1);
}

void TileMap::PreDraw() {
    Graphics* graphics = GetSingleton<Graphics>();
    const Camera* camera = graphics->mCurrentCamera;
    Model* model = UsableData(mModel, kOwner);
    ShaderProgram* mask = ProgramOf(mMaskProgram);
    ShaderProgram* background = ProgramOf(mBackgroundProgram);
    // Left before any GL state has been changed.
    if (!camera || !model || !mMask || !mMask->mTexture)
        return;
    ZEMtx44 viewProj;
    camera->GetViewProjMatrix(viewProj);

    glBindFramebuffer(GL_FRAMEBUFFER, mMask->mFbo);
    // Remembered because the pass may run with or without depth testing, and the mask is drawn
    // without it.
    const GLboolean depthTest = glIsEnabled(GL_DEPTH_TEST);
    glDisable(GL_DEPTH_TEST);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    // Cleared even when the mask program is missing, so the background never gets the mask of an
    // earlier pass.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (mask) {
        glUseProgram(mask->mHandle);
        mask->SetUniform("mtxViewProj", viewProj);
        BindInstancedQuad(model);
        UploadPositions(mInstanceBuffer, mMaskPositions);
        DrawInstances(mMaskPositions.size());
    }

    // Back to the target the camera pass was drawing into, or to the window when there is none.
    if (FrameBuffer* frame = graphics->mCurrentFrameBuffer) {
        glBindFramebuffer(GL_FRAMEBUFFER, frame->mFbo);
        glBindTexture(GL_TEXTURE_2D, frame->mColor0);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    if (depthTest)
        glEnable(GL_DEPTH_TEST);

    // The target and the depth test are already restored here, so the tiles can still be drawn
    // after this return.
    if (!background)
        return;
    glUseProgram(background->mHandle);
    background->SetUniform("mtxViewProj", viewProj);
    const float cols = static_cast<float>(mCols);
    const float rows = static_cast<float>(mRows);
    // Two units a cell: 10 columns give a quad 20 wide centred at x = 10, which spans 0 to 20.
    const Transform quad(ZEVec3(cols, rows, graphics->mZPlace - 1.0f), ZEVec2(2.0f * cols, 2.0f * rows), 0.0f);
    background->SetUniform("mtxModel", quad.GetMatrix44());

    // The texture wins over the atlas, as it does for every renderable.
    const Texture* image = UsableData(mTexture, kOwner);
    // The atlas counts only when no texture is named at all; a texture that failed to load does
    // not bring it back.
    const TextureAtlas* atlas = mTexture ? nullptr : UsableData(mAtlas, kOwner);
    ZEVec2 uvMin(0.0f, 0.0f);
    ZEVec2 uvMax(1.0f, 1.0f);
    if (atlas) {
        image = atlas->mTexture;
        atlas->GetRegionUV(mRegion, uvMin, uvMax);
    }
    glActiveTexture(GL_TEXTURE0);
    if (image && image->mGLTexture != 0)
        glBindTexture(GL_TEXTURE_2D, image->mGLTexture);
    background->SetTexTransform(atlas ? RegionTransform(uvMin, uvMax) : ZEMtx33::Identity());
    background->SetUniform("modulationColor", mBackgroundColor);
    SetUnit(background, "ts_diffuse", 0);
    if (mMask->mTexture->mGLTexture != 0) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, mMask->mTexture->mGLTexture);
    }
    SetUnit(background, "current_buffer", 1);
    background->SetUniform("uv_min", uvMin);
    background->SetUniform("uv_max", uvMax);
    // An unknown region has no extent: it shows its one corner texel rather than dividing by 0.
    const float spanX = uvMax.x - uvMin.x;
    const float spanY = uvMax.y - uvMin.y;
    // A whole texture gives one repeat per column. For a region the count is divided by the
    // region's width: 10 columns and a width of 0.25 give 40.
    background->SetUniform("repeatX", atlas ? (spanX != 0.0f ? cols / spanX : 0.0f) : cols);
    background->SetUniform("repeatY", atlas ? (spanY != 0.0f ? rows / spanY : 0.0f) : rows);
    const Window* window = GetSingleton<Window>();
    background->SetUniform("fbSize", ZEVec2(static_cast<float>(window->mClientWidth), static_cast<float>(window->mClientHeight)));
    model->Draw();

    // The mask is drawn into again by the next camera pass; it must not stay bound for sampling.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    // Later binds go to whichever unit is active, and the tile pass expects unit 0.
    glActiveTexture(GL_TEXTURE0);
}

void TileMap::Render() {
    ZEL_CHECK_GL();
    // Comes first, so that the tiles are drawn over the background.
    PreDraw();

    Graphics* graphics = GetSingleton<Graphics>();
    const Camera* camera = graphics->mCurrentCamera;
    Model* model = UsableData(mModel, kOwner);
    ShaderProgram* program = ProgramOf(mTileProgram);
    // Checked again, because PreDraw can return early without telling its caller. A missing buffer
    // means Initialize had no GL context or Shutdown has run.
    if (camera && model && program && mInstanceBuffer != 0) {
        ZEMtx44 viewProj;
        camera->GetViewProjMatrix(viewProj);
        // PreDraw may have left the background's program in use, and uniforms go to the current
        // one.
        glUseProgram(program->mHandle);
        program->SetUniform("mtxViewProj", viewProj);
        SetUnit(program, "ts_diffuse", 0);
        BindInstancedQuad(model);
        glActiveTexture(GL_TEXTURE0);
        for (const auto& [id, positions] : mTileInstances) {
            // An id without a palette entry or atlas has nothing to show; FromJson has said so.
            const TilePaletteEntry* entry = mPalette.Find(id);
            const TextureAtlas* atlas = entry ? UsableData(entry->mAtlas, kOwner) : nullptr;
            if (!atlas)
                continue;
            // The order in this loop matters: positions, picture and region must all be this id's
            // before its draw, since the buffer and uniforms are reused for the next id.
            UploadPositions(mInstanceBuffer, positions);
            if (atlas->mTexture && atlas->mTexture->mGLTexture != 0)
                glBindTexture(GL_TEXTURE_2D, atlas->mTexture->mGLTexture);
            ZEVec2 min;
            ZEVec2 max;
            atlas->GetRegionUV(entry->mRegion, min, max);
            program->SetTexTransform(RegionTransform(min, max));
            DrawInstances(positions.size());
        }
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    // Not tied to the tile pass above: PreDraw adds the instance attribute too, even when no tile
    // could be drawn.
    if (model && model->mVAO != 0 && GLReady()) {
        // The quad's vertex array is every sprite's: later plain draws must not read the instances.
        glBindVertexArray(model->mVAO);
        // Divisor and enable flag belong to the bound vertex array, which is why the quad's is
        // bound first.
        glVertexAttribDivisor(4, 0);
        glDisableVertexAttribArray(4);
        glBindVertexArray(0);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    }

    // Outlines the same rectangles that GenerateColliders makes its boxes from.
    if (mColliderView) {
        for (const TileColliderRect& rect : mColliderRects)
            graphics->DrawRect(rect.mCenterX, rect.mCenterY, rect.mWidth, rect.mHeight, ZEVec4(0.0f, 0.0f, 0.0f, 1.0f));
    }
}

// Replaces the owner's children with one object that holds a body and a box for each collider
// rectangle. Every child goes, not only an earlier collider object, so nothing else should be kept
// under a tile map's owner. The rectangles come from BuildColliders, which must have run on the
// present grid.
void TileMap::GenerateColliders() {
    if (!mOwner)
        return;
    while (!mOwner->mChildren.empty()) {
        GameObject* child = mOwner->mChildren.front();
        // Detached before it is destroyed, so the owner keeps no pointer to it; this also shortens
        // the list the loop is waiting on.
        mOwner->RemoveChild(child);
        if (Space* space = child->mSpace) {
            space->DestroyObject(child);
        } else {
            // Outside any space nobody would delete it later.
            child->Shutdown();
            delete child;
        }
    }

    GameObject* child = GetSingleton<Factory>()->Create<GameObject>();
    mOwner->AddChild(child, false);
    child->AddComp<TransformComp>();
    rigidbody* body = child->AddComp<rigidbody>();
    body->mDrag = 0.0f;
    child->mName = "Collider";
    for (const TileColliderRect& rect : mColliderRects) {
        ZELBoxCollider2D* box = child->AddComp<ZELBoxCollider2D>();
        box->mSize = ZEVec2(rect.mWidth, rect.mHeight);
        box->mOffset = ZEVec2(rect.mCenterX, rect.mCenterY);
        box->mRotOffset = 0.0f;
        box->mIsStatic = true;
        box->mGroup = nullptr;
        // All boxes share the one body made above.
        box->mRigidbody = body;
    }
    body->mDynamic = false;
    body->mInvMass = 100.0f;
    // Comes last, so that the components start with their sizes, offsets and body already set.
    child->Initialize();
}

} // namespace ZEL
