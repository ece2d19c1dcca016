// The tile map's component JSON both ways, its palette ("Tile Palete") and what it says about
// files that break the form.
#include "Engine/Core/JsonRead.h"
#include "Engine/Graphics/Components/TileMap.h"
#include "Engine/Graphics/TextureAtlas.h"
#include "Engine/Resources/ResourceManager.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ZEL {
namespace {

constexpr int32_t E = kEmptyCell;
constexpr int32_t B = kBackgroundCell;

// The maps here are plain locals without an owner or a space, so only FromJson and ToJson are
// exercised.
class TileMapJsonTest : public testing::Test {
protected:
    void TearDown() override { DeleteSingletons(); }

    // Reads the component under a file scope and returns what it printed.
    std::string Read(TileMap& map, const json& value) {
        // Gives the read a file name to put in its messages. The tests of broken files look for
        // NIVEL_1.json in the printed text.
        JsonFileScope scope("./data/jsons/NIVEL_1.json");
        return TestKit::Printed([&] { map.FromJson(value); });
    }
};

// Takes 64-bit ids so that a cell can be given either in its negative form or in its unsigned
// 32-bit form, such as 4294967295.
json Grid(const std::vector<int64_t>& ids) {
    json grid = json::array();
    for (int64_t id : ids)
        grid.push_back({{"id", id}});
    return grid;
}

// The numbered entries sit beside the two fixed keys in one object. The size is given separately
// and may be larger than the number of entries passed.
json Palette(uint32_t size, json entries = json::object()) {
    entries["mIDs"] = 1;
    entries["mSize"] = size;
    return entries;
}

json Entry(const char* region, const char* atlas) {
    return {{"AtlasResource", {{"Region", region}, {"Atlas", atlas}}}};
}

TEST_F(TileMapJsonTest, CellsRoundTripThroughTheirUnsignedForms) {
    TileMap map;
    map.mRows = 2;
    map.mCols = 2;
    map.mGrid = {E, B, 0, 3};
    json written;
    map.ToJson(written);

    std::vector<uint64_t> ids;
    for (const json& cell : written["mGrid"])
        ids.push_back(cell["id"].get<uint64_t>());
    // Negative cells are written as the unsigned 32-bit number with the same bits: -1 becomes
    // 4294967295, and the background cell, -21846, becomes 4294945450.
    EXPECT_EQ(ids, (std::vector<uint64_t>{4294967295u, 4294945450u, 0u, 3u}));

    TileMap back;
    Read(back, written);
    EXPECT_EQ(back.mGrid, (std::vector<int32_t>{E, B, 0, 3}));
    json again;
    back.ToJson(again);
    // Writing what was read must give the same JSON again, so neither direction may lose or add
    // anything.
    EXPECT_EQ(again, written);
}

TEST_F(TileMapJsonTest, EveryKeyIsReadAsWritten) {
    GetResource<TextureAtlas>("tiles.atlas");
    // The fractions are all exact in a float, so they can be compared without a tolerance and come
    // back unchanged when written.
    const json value = {{"mRows", 1},
                        {"mCols", 2},
                        {"Cell size", {{"x", 3.0}, {"y", 1.0}}},
                        {"offset", {{"x", 0.5}, {"y", -2.0}}},
                        {"Background Color", {{"r", 0.25}, {"g", 0.5}, {"b", 0.75}}},
                        {"mGrid", Grid({1, 0})},
                        {"Tile Palete", Palette(2, {{"0", Entry("grass", "tiles.atlas")}, {"1", Entry("rock", "tiles.atlas")}})}};
    TileMap map;
    EXPECT_EQ(Read(map, value), "");
    EXPECT_EQ(map.mRows, 1u);
    EXPECT_EQ(map.mCols, 2u);
    EXPECT_EQ(map.mCellSize.x, 3.0f);
    EXPECT_EQ(map.mCellSize.y, 1.0f);
    EXPECT_EQ(map.mOffset.x, 0.5f);
    EXPECT_EQ(map.mOffset.y, -2.0f);
    EXPECT_EQ(map.mBackgroundColor.x, 0.25f);
    EXPECT_EQ(map.mBackgroundColor.z, 0.75f);
    EXPECT_EQ(map.mGrid, (std::vector<int32_t>{1, 0}));

    json written;
    map.ToJson(written);
    // This comparison takes numbers by value, so 3 equals 3.0. That is why the number types are
    // checked separately afterwards.
    EXPECT_EQ(written, value);
    // Floats as floating-point values, counts and cells as unsigned integers.
    EXPECT_TRUE(written["Cell size"]["x"].is_number_float());
    EXPECT_TRUE(written["mRows"].is_number_unsigned());
    EXPECT_TRUE(written["Tile Palete"]["mSize"].is_number_unsigned());
}

TEST_F(TileMapJsonTest, AbsentKeysLeaveTheirValuesAndAnAbsentGridItsCells) {
    TileMap map;
    map.mGrid = {B, E};
    // The palette is passed even though it is empty, because a file without one is reported. The
    // grid keeps its two cells although the size still says 10 by 10: it is not filled up when its
    // key is absent.
    EXPECT_EQ(Read(map, {{"Tile Palete", Palette(0)}}), "");
    EXPECT_EQ(map.mRows, 10u);
    EXPECT_EQ(map.mCellSize.x, 2.0f);
    EXPECT_EQ(map.mGrid, (std::vector<int32_t>{B, E}));
}

TEST_F(TileMapJsonTest, PaletteFilesAnEntryForEveryIdAndOnlyNamedOnesGetARegion) {
    TResource<TextureAtlas>* atlas = GetResource<TextureAtlas>("tiles.atlas");
    TileMap map;
    // The size is 3 but only id 1 is described. Ids 0 and 2 must still get entries, with an empty
    // region and no atlas, so that looking them up does not give null.
    Read(map, {{"mRows", 0}, {"mCols", 0}, {"Tile Palete", Palette(3, {{"1", Entry("rock", "tiles.atlas")}})}});

    ASSERT_EQ(map.mPalette.mEntries.size(), 3u);
    for (int32_t id : {0, 2}) {
        const TilePaletteEntry* entry = map.mPalette.Find(id);
        ASSERT_NE(entry, nullptr) << id;
        EXPECT_EQ(entry->mRegion, "") << id;
        EXPECT_EQ(entry->mAtlas, nullptr) << id;
    }
    const TilePaletteEntry* rock = map.mPalette.Find(1);
    ASSERT_NE(rock, nullptr);
    EXPECT_EQ(rock->mRegion, "rock");
    // The entry refers to the very handle that GetResource returned for that name, not to a second
    // one.
    EXPECT_EQ(rock->mAtlas, atlas);
}

TEST_F(TileMapJsonTest, PaletteLooksUpOnlyIdsItHolds) {
    TileMap map;
    Read(map, {{"mRows", 0}, {"mCols", 0}, {"Tile Palete", Palette(2)}});
    struct LookupCase {
        int32_t id;
        bool found;
    };
    // Id 2 is the first past a palette of two. The negative ids must be turned away before they
    // are used as an index, down to the smallest 32-bit integer, which is written as a subtraction
    // because 2147483648 does not fit an int.
    const LookupCase cases[] = {{0, true}, {1, true}, {2, false}, {E, false}, {B, false}, {-2147483647 - 1, false}};
    for (const LookupCase& c : cases)
        EXPECT_EQ(map.mPalette.Find(c.id) != nullptr, c.found) << c.id;
}

TEST_F(TileMapJsonTest, BrokenFilesAreReportedNamingTheFileAndKeyAndReadAsFarAsTheyGo) {
    // The grid is what the map must hold after the faulty read, and the key is the one its message
    // must quote. A missing cell or a cell without an id becomes empty, while an id the palette
    // lacks stays in the grid.
    struct BrokenCase {
        const char* label;
        json value;
        std::vector<int32_t> grid;
        const char* key;
    };
    const BrokenCase cases[] = {
        {"a short grid", {{"mRows", 2}, {"mCols", 2}, {"mGrid", Grid({0, 1, 0})}, {"Tile Palete", Palette(2)}},
         {0, 1, 0, E}, "mGrid"},
        {"a cell without its id", {{"mRows", 1}, {"mCols", 2}, {"mGrid", json::array({{{"x", 1}}, {{"id", 1}}})}, {"Tile Palete", Palette(2)}},
         {E, 1}, "id"},
        {"a tile id the palette lacks", {{"mRows", 1}, {"mCols", 3}, {"mGrid", Grid({0, 7, 7})}, {"Tile Palete", Palette(1)}},
         {0, 7, 7}, "mGrid"},
        {"no palette", {{"mRows", 1}, {"mCols", 1}, {"mGrid", Grid({B})}}, {B}, "Tile Palete"},
        {"a cell size of the wrong type", {{"mRows", 1}, {"mCols", 1}, {"Cell size", 3}, {"mGrid", Grid({0})}, {"Tile Palete", Palette(1)}},
         {0}, "Cell size"},
    };
    for (const BrokenCase& c : cases) {
        TileMap map;
        const std::string said = Read(map, c.value);
        EXPECT_EQ(map.mGrid, c.grid) << c.label;
        EXPECT_NE(said.find("NIVEL_1.json"), std::string::npos) << c.label << ": " << said;
        EXPECT_NE(said.find(std::string("\"") + c.key + "\""), std::string::npos) << c.label << ": " << said;
        // One line per fault: the missing id is said once although two cells hold it.
        EXPECT_EQ(TestKit::CountLines(said), 1) << c.label << ": " << said;
    }
}

TEST_F(TileMapJsonTest, SizesPastTheLimitsAreToldAndTheEarlierSizeKept) {
    // The sizes are json values so that a case can hold negative, fractional or oversized numbers.
    // Each kept value is either the default 10 or the number from the file: with -1 rows and 5
    // columns the rows stay 10 and the 5 is taken.
    struct SizeCase {
        const char* label;
        json rows, cols;
        uint32_t keptRows, keptCols;
        const char* key;
    };
    const SizeCase cases[] = {
        {"-1 rows", -1, 5, 10, 5, "mRows"},
        {"-5 columns", 5, -5, 5, 10, "mCols"},
        {"100000 x 100000", 100000, 100000, 10, 10, "mRows"},
        {"2147483647 rows", 2147483647, 1, 10, 1, "mRows"},
        {"1.5e10 rows", 1.5e10, 1, 10, 1, "mRows"},
        {"4294967295 rows, the unsigned form of -1", 4294967295u, 1, 10, 1, "mRows"},
        // Each side within its limit, together past the cells a map may hold.
        {"3000 x 3000", 3000, 3000, 10, 10, "mRows"},
    };
    for (const SizeCase& c : cases) {
        TileMap map;
        const std::string said = Read(map, {{"mRows", c.rows}, {"mCols", c.cols}, {"Tile Palete", Palette(0)}});
        EXPECT_EQ(map.mRows, c.keptRows) << c.label;
        EXPECT_EQ(map.mCols, c.keptCols) << c.label;
        // Whatever was refused, the grid may not have grown past the limit.
        EXPECT_LE(map.mGrid.size(), TileMap::kMaxCells) << c.label;
        EXPECT_NE(said.find(std::string("NIVEL_1.json: TileMap: key \"") + c.key + "\""), std::string::npos)
            << c.label << ": " << said;
    }
    // The largest map that may be read is read.
    TileMap largest;
    const uint32_t side = 512;
    // Ties the side to the limit, 512 x 512 = 262144 cells. If the limit changes, this stops
    // compiling instead of quietly testing a size that is no longer the largest.
    static_assert(uint64_t(side) * side == TileMap::kMaxCells);
    EXPECT_EQ(Read(largest, {{"mRows", side}, {"mCols", side}, {"Tile Palete", Palette(0)}}), "");
    EXPECT_EQ(largest.mRows, side);
    EXPECT_EQ(largest.mCols, side);
}

TEST_F(TileMapJsonTest, AGridShorterThanItsSizeIsWrittenWhole) {
    TileMap map;
    map.mRows = 1;
    map.mCols = 3;
    map.mGrid = {4};
    json written;
    map.ToJson(written);
    // The two cells that the grid lacks are written as empty ones, in their unsigned form, so the
    // file always matches its one row of three.
    EXPECT_EQ(written["mGrid"], Grid({4, 4294967295, 4294967295}));
}

} // namespace
} // namespace ZEL
