// The tile map's grid without drawing: the collider rectangles it merges, the tile and mask
// positions it lays out, its place in the graphics system and the collider object it generates.
#include "Engine/App/Scene.h"
#include "Engine/Core/Factory.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Space.h"
#include "Engine/Core/TransformComp.h"
#include "Engine/Graphics/Components/TileMap.h"
#include "Engine/Graphics/Graphics.h"
#include "Engine/Physics/Colliders.h"
#include "Engine/Physics/Physics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace ZEL {
namespace {

constexpr int32_t E = kEmptyCell;
constexpr int32_t B = kBackgroundCell;

// Puts one space by hand into the scene, so maps can be added to it and their grid methods called
// directly, without a window or a frame.
class TileMapGridTest : public testing::Test {
protected:
    void SetUp() override {
        mMain = GetSingleton<Factory>()->Create<Space>();
        mMain->mName = "Main";
        mMain->mSpace = mMain;
        GetSingleton<Scene>()->mSpaces.push_back(mMain);
    }
    void TearDown() override {
        // The spaces go first, because the scene that holds them is itself a singleton and is gone
        // after the next line.
        GetSingleton<Scene>()->RemoveSpaces();
        DeleteSingletons();
    }

    // An object in the space with a transform and a tile map of the given cells, not yet initialised.
    TileMap* AddMap(uint32_t rows, uint32_t cols, std::vector<int32_t> cells, Space* space = nullptr) {
        GameObject* object = GetSingleton<Factory>()->Create<GameObject>();
        (space ? space : mMain)->AddChild(object, true);
        object->AddComp<TransformComp>();
        TileMap* map = object->AddComp<TileMap>();
        map->mRows = rows;
        map->mCols = cols;
        // The cells are stored as given, even when they are fewer than rows times columns. The
        // tests of short grids rely on that.
        map->mGrid = std::move(cells);
        return map;
    }

    Space* mMain = nullptr;
};

// Holds the size first and then the centre, the order in which the expected tables are written.
struct Rect {
    float width, height, x, y;
};

// Exact comparison of floats works here because the expected numbers are all multiples of a half,
// which binary floats hold exactly.
bool operator==(const Rect& a, const TileColliderRect& b) {
    return a.width == b.mWidth && a.height == b.mHeight && a.x == b.mCenterX && a.y == b.mCenterY;
}

// Turns the merged rectangles into text for failure messages, in the same order as Rect: width,
// height, centre x, centre y.
std::string Show(const std::vector<TileColliderRect>& rects) {
    std::string s;
    for (const TileColliderRect& r : rects)
        s += "(" + std::to_string(r.mWidth) + ", " + std::to_string(r.mHeight) + ", " + std::to_string(r.mCenterX) +
             ", " + std::to_string(r.mCenterY) + ") ";
    return s;
}

TEST_F(TileMapGridTest, SolidRunsOfEachRowMergeIntoRectanglesAQuarterUnitInsideTheCells) {
    struct ColliderCase {
        const char* label;
        uint32_t rows, cols;
        std::vector<int32_t> cells;
        ZEVec2 cellSize;
        ZEVec2 offset;
        std::vector<Rect> expected;
    };
    // A run of n cells gives a width of n times the cell width less 0.5, and a height of one cell
    // less 0.5, centred on the run. Two cells of 2 by 2 from column 0 give 4 - 0.5 = 3.5 by 1.5
    // around (2, 1). Two cells of 3 by 1 in row 1 give 5.5 by 0.5 around (3, 1.5).
    const ColliderCase cases[] = {
        {"a gap splits a row", 1, 4, {0, 0, E, 0}, {2, 2}, {0, 0}, {{3.5f, 1.5f, 2, 1}, {1.5f, 1.5f, 7, 1}}},
        {"a run closes at the row's end", 1, 3, {E, 0, 0}, {2, 2}, {0, 0}, {{3.5f, 1.5f, 4, 1}}},
        {"background cells are not solid", 1, 3, {0, B, 1}, {2, 2}, {0, 0}, {{1.5f, 1.5f, 1, 1}, {1.5f, 1.5f, 5, 1}}},
        {"runs never continue into the next row", 2, 2, {0, 0, 0, 0}, {2, 2}, {0, 0},
         {{3.5f, 1.5f, 2, 1}, {3.5f, 1.5f, 2, 3}}},
        {"other cell sizes", 2, 2, {E, E, 0, 0}, {3, 1}, {0, 0}, {{5.5f, 0.5f, 3, 1.5f}}},
        {"the offset does not move them", 1, 2, {0, E}, {2, 2}, {5, -3}, {{1.5f, 1.5f, 1, 1}}},
        {"any other negative cell is solid", 1, 2, {-5, E}, {2, 2}, {0, 0}, {{1.5f, 1.5f, 1, 1}}},
        {"no rows", 0, 4, {}, {2, 2}, {0, 0}, {}},
        {"cells missing from a short grid are empty", 2, 3, {E, 0}, {2, 2}, {0, 0}, {{1.5f, 1.5f, 3, 1}}},
    };
    for (const ColliderCase& c : cases) {
        TileMap* map = AddMap(c.rows, c.cols, c.cells);
        map->mCellSize = c.cellSize;
        map->mOffset = c.offset;
        map->BuildColliders();
        // Stops the test on a wrong count, since the loop below indexes both lists by the expected
        // size.
        ASSERT_EQ(map->mColliderRects.size(), c.expected.size()) << c.label << ": " << Show(map->mColliderRects);
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_TRUE(c.expected[i] == map->mColliderRects[i]) << c.label << ": " << Show(map->mColliderRects);
    }
}

TEST_F(TileMapGridTest, TilesTakeTheirIdsCellsAndTheMaskEveryCellThatIsNotEmpty) {
    // Row 0 is the lowest; the offset counts twice.
    TileMap* map = AddMap(2, 3, {0, B, E, 3, 0, -5});
    // With cells of 2 by 2, cell (0, 0) has its centre at (1, 1). Twice the offset adds (2, -2),
    // which gives the (3, -1) expected for the first tile of id 0. Its second tile, at row 1 and
    // column 1, goes from (3, 3) to (5, 1).
    map->mOffset = ZEVec2(1, -1);
    map->BuildInstances();

    auto positions = [&](int32_t id) {
        std::vector<std::pair<float, float>> p;
        for (const ZEVec2& v : map->mTileInstances[id])
            p.push_back({v.x, v.y});
        return p;
    };
    using P = std::vector<std::pair<float, float>>;
    EXPECT_EQ(positions(0), (P{{3, -1}, {5, 1}}));
    EXPECT_EQ(positions(3), (P{{3, 1}}));
    EXPECT_EQ(positions(-5), (P{{7, 1}}));
    // Asked with count, because [] on a standard map would create the missing entry that this
    // check looks for.
    EXPECT_EQ(map->mTileInstances.count(B), 0u);
    EXPECT_EQ(map->mTileInstances.count(E), 0u);

    P mask;
    for (const ZEVec2& v : map->mMaskPositions)
        mask.push_back({v.x, v.y});
    // The mask goes row by row and includes the background cell at (5, -1), which has no tile
    // instance. Only the empty cell is left out, so six cells give five positions.
    EXPECT_EQ(mask, (P{{3, -1}, {5, -1}, {3, 1}, {5, 1}, {7, 1}}));
}

TEST_F(TileMapGridTest, CellsOutsideTheGridOrPastItsEndReadAsEmpty) {
    TileMap* map = AddMap(2, 2, {7, 8, 9});
    // A cell's index is row times columns plus column: (1, 0) is index 2 and reads 9, while (1, 1)
    // is index 3, past the three cells given. The column has to be checked by itself, since (0, 2)
    // would also come to index 2 and wrongly read 9.
    EXPECT_EQ(map->Cell(0, 1), 8);
    EXPECT_EQ(map->Cell(1, 0), 9);
    EXPECT_EQ(map->Cell(1, 1), E);
    EXPECT_EQ(map->Cell(2, 0), E);
    EXPECT_EQ(map->Cell(0, 2), E);
}

TEST_F(TileMapGridTest, InitializeGivesAnUnreadTenByTenMapAHundredEmptyCells) {
    TileMap* map = AddMap(10, 10, {});
    map->mOwner->Initialize();
    // The map was given no cells, so Initialize has to fill the grid up to 10 x 10 by itself, and
    // empty cells yield neither mask positions nor colliders.
    EXPECT_EQ(map->mGrid, std::vector<int32_t>(100, E));
    EXPECT_TRUE(map->mMaskPositions.empty());
    EXPECT_TRUE(map->mColliderRects.empty());
    map->mOwner->Shutdown();
}

TEST_F(TileMapGridTest, TheLaterMapOfASpaceWinsAndRemovingEitherForgetsTheSpacesEntry) {
    Graphics* graphics = GetSingleton<Graphics>();
    // The system keeps one entry per space. The first pass removes the map that had already been
    // replaced, the second the one that is registered, and either way the entry is cleared.
    for (int removed = 0; removed < 2; ++removed) {
        TileMap* first = AddMap(1, 1, {0});
        TileMap* second = AddMap(1, 1, {0});
        first->AddToSystem();
        second->AddToSystem();
        EXPECT_EQ(graphics->GetTileMap(mMain), second);
        (removed == 0 ? first : second)->RemoveFromSystem();
        EXPECT_EQ(graphics->GetTileMap(mMain), nullptr) << "removing map " << removed;
    }
}

TEST_F(TileMapGridTest, GeneratedCollidersAreOneStaticBoxPerRectangleOnAChildNamedCollider) {
    // Row 0 has a run of two cells and a single one, row 1 a single one, which makes the three
    // rectangles counted below.
    TileMap* map = AddMap(2, 4, {0, 0, E, 0, E, E, E, 0});
    map->mOwner->Initialize();
    // A child that has nothing to do with colliders, there to show that generating them destroys
    // every child the map's object already has.
    GameObject* earlier = GetSingleton<Factory>()->Create<GameObject>();
    map->mOwner->AddChild(earlier, true);

    map->GenerateColliders();

    // A destroyed object is marked and taken out of its parent's children but not yet freed, so it
    // can still be read here.
    EXPECT_TRUE(earlier->mDestroyed);
    ASSERT_EQ(map->mOwner->mChildren.size(), 1u);
    GameObject* child = map->mOwner->mChildren[0];
    EXPECT_EQ(child->mName, "Collider");
    EXPECT_EQ(child->mSpace, mMain);
    rigidbody* body = child->GetComp<rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(body->mDynamic);
    EXPECT_EQ(body->mInvMass, 100.0f);
    EXPECT_EQ(body->mDrag, 0.0f);
    ASSERT_NE(child->GetComp<TransformComp>(), nullptr);

    // Collected in component order, which must match the order of the rectangles because the two
    // lists are compared index by index.
    std::vector<ZELBoxCollider2D*> boxes;
    for (IComp* comp : child->mComponents)
        if (auto* box = dynamic_cast<ZELBoxCollider2D*>(comp))
            boxes.push_back(box);
    ASSERT_EQ(boxes.size(), map->mColliderRects.size());
    // The literal count keeps two empty lists from passing as equal.
    ASSERT_EQ(boxes.size(), 3u);
    for (size_t i = 0; i < boxes.size(); ++i) {
        const TileColliderRect& rect = map->mColliderRects[i];
        EXPECT_EQ(boxes[i]->mSize.Get().x, rect.mWidth);
        EXPECT_EQ(boxes[i]->mSize.Get().y, rect.mHeight);
        EXPECT_EQ(boxes[i]->mOffset.Get().x, rect.mCenterX);
        EXPECT_EQ(boxes[i]->mOffset.Get().y, rect.mCenterY);
        EXPECT_EQ(boxes[i]->mRotOffset, 0.0f);
        EXPECT_TRUE(boxes[i]->mIsStatic);
        EXPECT_EQ(boxes[i]->mGroup, nullptr);
        EXPECT_EQ(boxes[i]->mRigidbody, body);
        EXPECT_TRUE(boxes[i]->mIsBox);
    }

    // Generating again replaces the collider object instead of adding a second one.
    map->GenerateColliders();
    EXPECT_TRUE(child->mDestroyed);
    ASSERT_EQ(map->mOwner->mChildren.size(), 1u);
    // The old child has not been freed yet, so its address cannot have been reused and a different
    // pointer does mean a new object.
    EXPECT_NE(map->mOwner->mChildren[0], child);
}

} // namespace
} // namespace ZEL
