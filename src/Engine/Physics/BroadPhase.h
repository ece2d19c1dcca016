#pragma once
// A uniform grid over colliders' reach, rebuilt for every pass, so that a dynamic collider is
// tested only against the colliders near it. It never drops a pair that the shape tests could
// report, and it hands the candidates out in list order, so the contacts, their order and
// everything after them are those of testing every pair.
#include <cstdint>
#include <vector>

namespace ZEL {

class ZELGenericCollider2D;

// An axis-aligned rectangle holding every place where a collider's shape tests can reach.
struct Reach {
    float minX = 0.0f;
    float minY = 0.0f;
    float maxX = 0.0f;
    float maxY = 0.0f;
    // false when a value is not a finite number: such a collider meets everything.
    bool finite = true;
};

// The reach of a registered collider (one with a transform), from its current world placement.
Reach ReachOf(const ZELGenericCollider2D& collider);

class ColliderGrid {
public:
    // Files every collider of the list by its reach; every entry must have a transform.
    void Build(const std::vector<ZELGenericCollider2D*>& colliders);
    // Positions in the built list, ascending, of every collider whose reach meets the given one.
    void Query(const Reach& reach, std::vector<uint32_t>& out) const;

private:
    // A collider reaching further than this many cells from its centre is not filed in a cell.
    static constexpr double kWideCells = 2.0;
    static constexpr uint32_t kNoCell = 0xFFFFFFFFu;

    // Clamped to the grid, so every point maps to a cell and larger coordinates to later cells.
    int Column(float x) const;
    int Row(float y) const;

    std::vector<Reach> mReach;
    // Colliders that meet everything or reach too far; taken by every query.
    std::vector<uint32_t> mAlways;
    // Cell c holds mEntries[mCellStart[c] .. mCellStart[c + 1]); cells go row by row.
    std::vector<uint32_t> mCellStart;
    std::vector<uint32_t> mEntries;
    std::vector<uint32_t> mFill;
    std::vector<uint32_t> mCellOf;
    float mOriginX = 0.0f;
    float mOriginY = 0.0f;
    float mInvCell = 1.0f;
    // The widest filed collider's reach from its centre, per axis, and a little more.
    float mHalfX = 0.0f;
    float mHalfY = 0.0f;
    int mColumns = 0;
    int mRows = 0;
};

} // namespace ZEL
