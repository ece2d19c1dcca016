/*
 * Narrows collision testing to pairs whose bounding rectangles meet. ReachOf turns a collider's
 * placement into a slightly widened rectangle, Build files those rectangles in a grid sized to the
 * colliders, and Query gathers the ones that meet a given rectangle. Query reads the rectangles
 * stored by the last Build, so a collider that moves afterwards is still found at its old place
 * until the next Build. Every approximation here errs towards too many candidates.
 */
#include "Engine/Physics/BroadPhase.h"

#include "Engine/Core/TransformComp.h"
#include "Engine/Physics/Colliders.h"

#include <algorithm>
#include <cmath>

namespace ZEL {

namespace {

// Wider than the rounding of any shape test, so a pair that a test could find is never cut.
constexpr float kRelativeMargin = 1e-4f;
// Keeps the margin above zero for a collider of no size at the origin, where the relative part is
// 0.
constexpr float kAbsoluteMargin = 1e-6f;

// Half extents of a box's rectangle turned by the angle.
void TurnedExtents(float hx, float hy, float angle, float& ex, float& ey) {
    if (angle == 0.0f) {
        ex = hx;
        ey = hy;
        return;
    }
    // Absolute values make the result hold in every quadrant: half extents 2 and 1 after a quarter
    // turn become about 1 and 2.
    const float c = std::fabs(std::cos(angle));
    const float s = std::fabs(std::sin(angle));
    ex = c * hx + s * hy;
    ey = s * hx + c * hy;
}

// Grows the rectangle to include one more placement, so the caller must start it inside out. For a
// centre at (100, 0) and extents of 1 the margin is 1e-4 * 102 + 1e-6, about 0.0102.
void Widen(Reach& reach, float cx, float cy, float ex, float ey) {
    const float margin = kRelativeMargin * (std::max(std::fabs(cx), std::fabs(cy)) + ex + ey) + kAbsoluteMargin;
    reach.minX = std::min(reach.minX, cx - ex - margin);
    reach.maxX = std::max(reach.maxX, cx + ex + margin);
    reach.minY = std::min(reach.minY, cy - ey - margin);
    reach.maxY = std::max(reach.maxY, cy + ey + margin);
}

// Touching edges count as meeting: 0 to 1 meets 1 to 2.
bool Meet(const Reach& a, const Reach& b) {
    return a.minX <= b.maxX && b.minX <= a.maxX && a.minY <= b.maxY && b.minY <= a.maxY;
}

} // namespace

Reach ReachOf(const ZELGenericCollider2D& collider) {
    const Transform& world = collider.mTransform->mWorld;
    const float px = world.mPosition.x;
    const float py = world.mPosition.y;
    Reach reach;
    // Inside out, so the first Widen sets every bound. A NaN position loses the comparisons in
    // std::min and std::max, leaving an infinity behind that clears finite below.
    reach.minX = reach.minY = INFINITY;
    reach.maxX = reach.maxY = -INFINITY;
    // The flag alone picks the downcast, so it must agree with the object's real type.
    if (collider.mIsBox) {
        // The box-box tests turn the box by its rotation offset too, the circle-box test does not.
        const ZEVec2& size = static_cast<const ZELBoxCollider2D&>(collider).mSize;
        const float hx = std::fabs(size.x) * 0.5f;
        const float hy = std::fabs(size.y) * 0.5f;
        const float cx = px + collider.mOffset.Get().x;
        const float cy = py + collider.mOffset.Get().y;
        float ex = 0.0f, ey = 0.0f;
        const float boxAngle = world.mRotation + collider.mRotOffset;
        TurnedExtents(hx, hy, boxAngle, ex, ey);
        Widen(reach, cx, cy, ex, ey);
        if (boxAngle != world.mRotation) {
            TurnedExtents(hx, hy, world.mRotation, ex, ey);
            Widen(reach, cx, cy, ex, ey);
        }
    } else {
        // Circle against circle works without the offset, circle against box with it.
        const float r = std::fabs(static_cast<const ZELCircleCollider2D&>(collider).mRadius);
        // The union covers both centres: position 10, offset 3 and radius 1 span 9 to 14 in x,
        // before the margin.
        Widen(reach, px, py, r, r);
        Widen(reach, px + collider.mOffset.Get().x, py + collider.mOffset.Get().y, r, r);
    }
    reach.finite = std::isfinite(reach.minX) && std::isfinite(reach.maxX) && std::isfinite(reach.minY) &&
                   std::isfinite(reach.maxY);
    return reach;
}

void ColliderGrid::Build(const std::vector<ZELGenericCollider2D*>& colliders) {
    const size_t count = colliders.size();
    mReach.resize(count);
    mAlways.clear();
    // Zero columns tell Query that there are no cells to walk, which holds if the early return
    // below is taken.
    mColumns = mRows = 0;

    float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    double extentSum = 0.0;
    size_t finiteCount = 0;
    for (size_t i = 0; i < count; ++i) {
        const Reach& reach = mReach[i] = ReachOf(*colliders[i]);
        if (!reach.finite)
            continue;
        minX = std::min(minX, reach.minX);
        minY = std::min(minY, reach.minY);
        maxX = std::max(maxX, reach.maxX);
        maxY = std::max(maxY, reach.maxY);
        extentSum += std::max(reach.maxX - reach.minX, reach.maxY - reach.minY);
        ++finiteCount;
    }
    if (finiteCount == 0) {
        for (size_t i = 0; i < count; ++i)
            mAlways.push_back(static_cast<uint32_t>(i));
        return;
    }

    // Each collider is filed once, in the cell of its reach's centre; a query looks as much further
    // as the widest filed collider reaches from its centre. Cells about twice a typical collider,
    // but never many more cells than colliders.
    const double spanX = static_cast<double>(maxX) - minX;
    const double spanY = static_cast<double>(maxY) - minY;
    double cell = std::max(2.0 * extentSum / static_cast<double>(finiteCount), 1e-6);
    const double cellLimit = 2.0 * static_cast<double>(finiteCount) + 16.0;
    // Ends because a cell larger than both spans leaves a single cell, and the limit is at least
    // 18. Ten colliders averaging 5 over a span of 100 by 100 start with cells of 10 and 121
    // cells; the limit is 36, so cells of 20 give 6 by 6 and stop it.
    while ((std::floor(spanX / cell) + 1.0) * (std::floor(spanY / cell) + 1.0) > cellLimit)
        cell *= 2.0;
    mColumns = static_cast<int>(std::floor(spanX / cell)) + 1;
    mRows = static_cast<int>(std::floor(spanY / cell)) + 1;
    mOriginX = minX;
    mOriginY = minY;
    mInvCell = static_cast<float>(1.0 / cell);
    const float wide = static_cast<float>(kWideCells * cell);
    mHalfX = mHalfY = 0.0f;

    const size_t cells = static_cast<size_t>(mColumns) * static_cast<size_t>(mRows);
    mCellStart.assign(cells + 1, 0);
    mCellOf.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const Reach& reach = mReach[i];
        const float halfX = 0.5f * (reach.maxX - reach.minX);
        const float halfY = 0.5f * (reach.maxY - reach.minY);
        // One very large collider would raise mHalfX or mHalfY and so widen every query; in
        // mAlways it costs a single comparison instead.
        if (!reach.finite || halfX > wide || halfY > wide) {
            mAlways.push_back(static_cast<uint32_t>(i));
            mCellOf[i] = kNoCell;
            continue;
        }
        mHalfX = std::max(mHalfX, halfX);
        mHalfY = std::max(mHalfY, halfY);
        const uint32_t c = static_cast<uint32_t>(Row(reach.minY + halfY)) * static_cast<uint32_t>(mColumns) +
                           static_cast<uint32_t>(Column(reach.minX + halfX));
        mCellOf[i] = c;
        // Counted one place further on, so that the running sum below turns counts into starts:
        // counts 2, 0, 3 are stored as 0, 2, 0, 3 and become 0, 2, 2, 5.
        ++mCellStart[c + 1];
    }
    // Far above the rounding of the centres and of the query's bounds.
    const float slack = static_cast<float>(kRelativeMargin * (std::fabs(minX) + std::fabs(minY) + spanX + spanY + cell));
    mHalfX += slack;
    mHalfY += slack;
    for (size_t c = 0; c < cells; ++c)
        mCellStart[c + 1] += mCellStart[c];
    mEntries.resize(mCellStart[cells]);
    // A separate write cursor per cell, since filling advances it and Query still needs the starts
    // in mCellStart.
    mFill.assign(mCellStart.begin(), mCellStart.end() - 1);
    for (size_t i = 0; i < count; ++i)
        if (mCellOf[i] != kNoCell)
            mEntries[mFill[mCellOf[i]]++] = static_cast<uint32_t>(i);
}

int ColliderGrid::Column(float x) const {
    // Clamped before the cast, because converting a float outside the range of int is undefined
    // and a query may reach far beyond the grid.
    return static_cast<int>(std::clamp((x - mOriginX) * mInvCell, 0.0f, static_cast<float>(mColumns - 1)));
}

int ColliderGrid::Row(float y) const {
    return static_cast<int>(std::clamp((y - mOriginY) * mInvCell, 0.0f, static_cast<float>(mRows - 1)));
}

void ColliderGrid::Query(const Reach& reach, std::vector<uint32_t>& out) const {
    out.clear();
    if (!reach.finite) {
        for (size_t i = 0; i < mReach.size(); ++i)
            out.push_back(static_cast<uint32_t>(i));
        return;
    }
    for (uint32_t i : mAlways)
        if (!mReach[i].finite || Meet(reach, mReach[i]))
            out.push_back(i);
    if (mColumns > 0) {
        // A collider's centre lies within its half extent of any point of its reach.
        const int x0 = Column(reach.minX - mHalfX), x1 = Column(reach.maxX + mHalfX);
        const int y0 = Row(reach.minY - mHalfY), y1 = Row(reach.maxY + mHalfY);
        for (int y = y0; y <= y1; ++y) {
            const size_t rowStart = static_cast<size_t>(y) * static_cast<size_t>(mColumns);
            // The cells of a row are adjacent in mEntries, so one run covers columns x0 to x1.
            for (uint32_t e = mCellStart[rowStart + static_cast<size_t>(x0)]; e < mCellStart[rowStart + static_cast<size_t>(x1) + 1]; ++e) {
                const uint32_t i = mEntries[e];
                if (Meet(reach, mReach[i]))
                    out.push_back(i);
            }
        }
    }
    // Each collider is either in mAlways or in one cell, so there are no duplicates to remove;
    // sorting only restores list order.
    std::sort(out.begin(), out.end());
}

} // namespace ZEL
