#pragma once
// A uniform grid over the static colliders' reach, rebuilt for every pass, so that a dynamic
// collider is tested only against the statics near it. It never drops a pair that the shape
// tests could report, and it hands the candidates out in list order, so the contacts, their
// order and everything after them are those of testing every static.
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

class StaticGrid {
public:
    // Files every collider of the list by its reach; every entry must have a transform.
    void Build(const std::vector<ZELGenericCollider2D*>& statics);
    // Positions in the built list, ascending, of every static whose reach meets the given one.
    void Query(const Reach& reach, std::vector<uint32_t>& out);

private:
    std::vector<Reach> mReach;
    // Statics that meet everything or span too many cells; tested against every query.
    std::vector<uint32_t> mAlways;
    // Cell c holds mEntries[mCellStart[c] .. mCellStart[c + 1]).
    std::vector<uint32_t> mCellStart;
    std::vector<uint32_t> mEntries;
    std::vector<uint32_t> mFill;
    // The last query that took each static, so one spanning several cells is taken once.
    std::vector<uint32_t> mStamp;
    uint32_t mQuery = 0;
    float mOriginX = 0.0f;
    float mOriginY = 0.0f;
    float mInvCell = 1.0f;
    int mColumns = 0;
    int mRows = 0;
};

} // namespace ZEL
