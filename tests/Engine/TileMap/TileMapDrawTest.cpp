// A small tile map drawn in a whole frame of the graphics system and read back from the window:
// tiles from their atlas regions, the background repeated once per cell where cells are not
// empty, nothing where they are.
#include "Engine/Core/JsonRead.h"
#include "Engine/Graphics/Components/TileMap.h"
#include "Engine/Graphics/FrameBuffer.h"
#include "Engine/Graphics/Texture.h"
#include "Engine/Graphics/TextureAtlas.h"
#include "Engine/Graphics/FrameKit.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ZEL {
namespace {

constexpr int32_t E = kEmptyCell;
constexpr int32_t B = kBackgroundCell;

const Rgba kRedPixel{255, 0, 0, 255};
const Rgba kGreenPixel{0, 255, 0, 255};
const Rgba kYellowPixel{255, 255, 0, 255};
const Rgba kBluePixel{0, 0, 255, 255};
const Rgba kClearPixel{0, 0, 0, 255};

// One row of RGBA texels, loaded into a texture the way the picture loader leaves it.
Texture* RowTexture(const std::vector<Rgba>& texels) {
    std::vector<unsigned char> bytes;
    for (const Rgba& t : texels)
        for (int c : t)
            bytes.push_back(static_cast<unsigned char>(c));
    auto* texture = new Texture();
    texture->mWidth = static_cast<int32_t>(texels.size());
    texture->mHeight = 1;
    glBindTexture(GL_TEXTURE_2D, texture->mGLTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->mWidth, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}

// An atlas over one row of texels whose regions are runs of them: {name, first texel, texels}.
TResource<TextureAtlas>* RowAtlas(const char* key, const std::vector<Rgba>& texels,
                                  const std::vector<std::tuple<const char*, int, int>>& regions) {
    auto* atlas = new TextureAtlas();
    atlas->mTexture = RowTexture(texels);
    for (const auto& [name, first, count] : regions) {
        auto frame = std::make_unique<AtlasFrame>();
        frame->mFrameX = first;
        frame->mFrameW = count;
        frame->mFrameH = 1;
        atlas->mFramesByName[name] = frame.get();
        atlas->mFrames.push_back(std::move(frame));
    }
    TResource<TextureAtlas>* handle = GetResource<TextureAtlas>(key);
    handle->SetData(atlas, true);
    return handle;
}

json Entry(const char* region) {
    return {{"AtlasResource", {{"Region", region}, {"Atlas", "tiles.atlas"}}}};
}

class TileMapDrawTest : public FrameTest {
protected:
    // A camera seeing 32 by 24 units around the origin: ten pixels a unit.
    void SetUp() override {
        FrameTest::SetUp();
        if (!mStarted)
            return;
        mSpace = AddSpace("Main", 10);
        Camera* camera = AddCamera(mSpace, ZEVec4(0, 0, 1, 1), true, ZEVec4(0, 0, 0, 1));
        camera->mViewRect = ZEVec2(32, 24);
        RowAtlas("tiles.atlas", {kRedPixel, kGreenPixel}, {{"red", 0, 1}, {"green", 1, 1}});
    }

    // Row 0 (lowest): red tile, green tile, background, a negative cell without a tile.
    // Row 1: empty, red tile, a tile id the palette lacks, empty.
    TileMap* AddMap() {
        GameObject* object = AddObject(mSpace, "Tiles", ZEVec3(0, 0, 0), ZEVec2(1, 1));
        TileMap* map = object->AddComp<TileMap>();
        json grid = json::array();
        for (int32_t id : {0, 1, B, -5, E, 0, 7, E})
            grid.push_back({{"id", static_cast<uint32_t>(id)}});
        const json value = {{"mRows", 2},
                            {"mCols", 4},
                            {"Cell size", {{"x", 2.0}, {"y", 2.0}}},
                            {"offset", {{"x", 0.0}, {"y", 0.0}}},
                            {"Background Color", {{"r", 1.0}, {"g", 1.0}, {"b", 1.0}}},
                            {"mGrid", grid},
                            {"Tile Palete", {{"mIDs", 1}, {"mSize", 2}, {"0", Entry("red")}, {"1", Entry("green")}}}};
        TestKit::Printed([&] { map->FromJson(value); });
        return map;
    }

    // The window pixel at a world point.
    Rgba At(float x, float y) const { return WindowColor(160 + static_cast<int>(x * 10), 120 + static_cast<int>(y * 10)); }

    Space* mSpace = nullptr;
};

TEST_F(TileMapDrawTest, TilesShowTheirRegionsAndTheBackgroundFillsOnlyCellsThatAreNotEmpty) {
    struct BackgroundCase {
        const char* label;
        bool fromAtlas;
    };
    // Both repeat the image once per cell: its left texel on a cell's left half.
    const BackgroundCase cases[] = {{"whole texture", false}, {"atlas region", true}};
    for (const BackgroundCase& c : cases) {
        TileMap* map = AddMap();
        if (c.fromAtlas) {
            map->mAtlas = RowAtlas("background.atlas", {kGreenPixel, kYellowPixel, kBluePixel, kRedPixel}, {{"sky", 1, 2}});
            map->mRegion = "sky";
        } else {
            TResource<Texture>* image = GetResource<Texture>("background.png");
            image->SetData(RowTexture({kYellowPixel, kBluePixel}), true);
            map->mTexture = image;
        }
        map->mOwner->Initialize();
        map->mOwner->GetComp<TransformComp>()->Update();
        Frame();

        struct Probe {
            float x, y;
            Rgba expected;
            const char* what;
        };
        const Probe probes[] = {
            {1.0f, 1.0f, kRedPixel, "tile 0"},
            {3.0f, 1.0f, kGreenPixel, "tile 1"},
            {4.5f, 1.0f, kYellowPixel, "background cell, left half"},
            {5.5f, 1.0f, kBluePixel, "background cell, right half"},
            {6.5f, 1.0f, kYellowPixel, "negative cell shows the background"},
            {1.0f, 3.0f, kClearPixel, "empty cell"},
            {3.0f, 3.0f, kRedPixel, "tile 0 in row 1"},
            {5.5f, 3.0f, kBluePixel, "id without a palette entry shows the background"},
            {7.0f, 3.0f, kClearPixel, "empty cell"},
            {-1.0f, 1.0f, kClearPixel, "left of the map"},
            {9.0f, 1.0f, kClearPixel, "right of the map"},
            {1.0f, 5.0f, kClearPixel, "above the map"},
        };
        for (const Probe& p : probes)
            EXPECT_TRUE(Near(At(p.x, p.y), p.expected)) << c.label << ", " << p.what << ": " << Show(At(p.x, p.y));

        map->mOwner->Shutdown();
        mSpace->DestroyObject(map->mOwner);
        mSpace->FlushDestroyed();
    }
}

TEST_F(TileMapDrawTest, OffsetMovesTheTilesAndMaskByTwiceItsValue) {
    TileMap* map = AddMap();
    map->mOffset = ZEVec2(-2, 0);
    TResource<Texture>* image = GetResource<Texture>("background.png");
    image->SetData(RowTexture({kBluePixel}), true);
    map->mTexture = image;
    map->mOwner->Initialize();
    Frame();
    // Cell (0, 0) now lies at x = -3, left of the background quad, which does not move.
    EXPECT_TRUE(Near(At(-3, 1), kRedPixel)) << Show(At(-3, 1));
    EXPECT_TRUE(Near(At(-1, 1), kGreenPixel)) << Show(At(-1, 1));
    // The background cell moved to x = 1, where the quad still reaches.
    EXPECT_TRUE(Near(At(1, 1), kBluePixel)) << Show(At(1, 1));
    EXPECT_TRUE(Near(At(5, 1), kClearPixel)) << Show(At(5, 1));
    map->mOwner->Shutdown();
}

TEST_F(TileMapDrawTest, InitializeMakesAWindowSizedMaskAndOneInstanceBufferThatShutdownDeletes) {
    TileMap* map = AddMap();
    map->mOwner->Initialize();
    ASSERT_NE(map->mMask, nullptr);
    ASSERT_NE(map->mMask->mTexture, nullptr);
    GLint width = 0;
    GLint height = 0;
    glBindTexture(GL_TEXTURE_2D, map->mMask->mTexture->mGLTexture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    glBindTexture(GL_TEXTURE_2D, 0);
    EXPECT_EQ(width, kWidth);
    EXPECT_EQ(height, kHeight);
    EXPECT_EQ(map->mBackgroundColor.w, 1.0f);
    const unsigned buffer = map->mInstanceBuffer;
    EXPECT_NE(buffer, 0u);

    // Initialising again, to show a changed grid, keeps the one buffer.
    map->mOwner->Initialize();
    EXPECT_EQ(map->mInstanceBuffer, buffer);

    map->mOwner->Shutdown();
    EXPECT_EQ(map->mInstanceBuffer, 0u);
    EXPECT_TRUE(map->mTileInstances.empty());
    EXPECT_EQ(mGraphics->GetTileMap(mSpace), nullptr);
}

} // namespace
} // namespace ZEL
