#include "Engine/Physics/BroadPhase.h"

#include "Engine/Core/TransformComp.h"
#include "Engine/Physics/Colliders.h"

#include <algorithm>
#include <cmath>

namespace ZEL {

namespace {

// Wider than the rounding of any shape test, so a pair that a test could find is never cut.
constexpr float kRelativeMargin = 1e-4f;
constexpr float kAbsoluteMargin = 1e-6f;
// A static spanning more cells than this is cheaper to test against every query.
constexpr int kMaxCellsPerStatic = 16;

// Half extents of a box's rectangle turned by the angle.
void TurnedExtents(float hx, float hy, float angle, float& ex, float& ey) {
    if (angle == 0.0f) {
        ex = hx;
        ey = hy;
        return;
    }
    const float c = std::fabs(std::cos(angle));
    const float s = std::fabs(std::sin(angle));
    ex = c * hx + s * hy;
    ey = s * hx + c * hy;
}

void Widen(Reach& reach, float cx, float cy, float ex, float ey) {
    const float margin = kRelativeMargin * (std::max(std::fabs(cx), std::fabs(cy)) + ex + ey) + kAbsoluteMargin;
    reach.minX = std::min(reach.minX, cx - ex - margin);
    reach.maxX = std::max(reach.maxX, cx + ex + margin);
    reach.minY = std::min(reach.minY, cy - ey - margin);
    reach.maxY = std::max(reach.maxY, cy + ey + margin);
}

bool Meet(const Reach& a, const Reach& b) {
    return a.minX <= b.maxX && b.minX <= a.maxX && a.minY <= b.maxY && b.minY <= a.maxY;
}

} // namespace

Reach ReachOf(const ZELGenericCollider2D& collider) {
    const Transform& world = collider.mTransform->mWorld;
    const float px = world.mPosition.x;
    const float py = world.mPosition.y;
    Reach reach;
    reach.minX = reach.minY = INFINITY;
    reach.maxX = reach.maxY = -INFINITY;
    if (collider.mIsBox) {
        // The box-box tests turn the box by its rotation offset too, the circle-box test does not.
        const ZEVec2& size = static_cast<const ZELBoxCollider2D&>(collider).mSize;
        const float hx = std::fabs(size.x) * 0.5f;
        const float hy = std::fabs(size.y) * 0.5f;
        const float cx = px + collider.mOffset.x;
        const float cy = py + collider.mOffset.y;
        float ex = 0.0f, ey = 0.0f;
        TurnedExtents(hx, hy, world.mRotation + collider.mRotOffset, ex, ey);
        Widen(reach, cx, cy, ex, ey);
        TurnedExtents(hx, hy, world.mRotation, ex, ey);
        Widen(reach, cx, cy, ex, ey);
    } else {
        // Circle against circle works without the offset, circle against box with it.
        const float r = std::fabs(static_cast<const ZELCircleCollider2D&>(collider).mRadius);
        Widen(reach, px, py, r, r);
        Widen(reach, px + collider.mOffset.x, py + collider.mOffset.y, r, r);
    }
    reach.finite = std::isfinite(reach.minX) && std::isfinite(reach.maxX) && std::isfinite(reach.minY) &&
                   std::isfinite(reach.maxY);
    return reach;
}

void StaticGrid::Build(const std::vector<ZELGenericCollider2D*>& statics) {
    const size_t count = statics.size();
    mReach.resize(count);
    mAlways.clear();
    mStamp.assign(count, 0);
    mQuery = 0;
    mColumns = mRows = 0;

    float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    double extentSum = 0.0;
    size_t finiteCount = 0;
    for (size_t i = 0; i < count; ++i) {
        const Reach& reach = mReach[i] = ReachOf(*statics[i]);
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

    // Cells about the size of a typical static, but never many more cells than statics.
    const double spanX = static_cast<double>(maxX) - minX;
    const double spanY = static_cast<double>(maxY) - minY;
    double cell = std::max(extentSum / static_cast<double>(finiteCount), 1e-6);
    const double cellLimit = 4.0 * static_cast<double>(finiteCount) + 16.0;
    while ((std::floor(spanX / cell) + 1.0) * (std::floor(spanY / cell) + 1.0) > cellLimit)
        cell *= 2.0;
    mColumns = static_cast<int>(std::floor(spanX / cell)) + 1;
    mRows = static_cast<int>(std::floor(spanY / cell)) + 1;
    mOriginX = minX;
    mOriginY = minY;
    mInvCell = static_cast<float>(1.0 / cell);

    auto column = [this](float x) {
        const float c = std::clamp((x - mOriginX) * mInvCell, 0.0f, static_cast<float>(mColumns - 1));
        return static_cast<int>(c);
    };
    auto row = [this](float y) {
        const float r = std::clamp((y - mOriginY) * mInvCell, 0.0f, static_cast<float>(mRows - 1));
        return static_cast<int>(r);
    };

    const size_t cells = static_cast<size_t>(mColumns) * static_cast<size_t>(mRows);
    mCellStart.assign(cells + 1, 0);
    // Two sweeps: count per cell, then fill, so each cell's entries stay in list order.
    for (int sweep = 0; sweep < 2; ++sweep) {
        for (size_t i = 0; i < count; ++i) {
            const Reach& reach = mReach[i];
            if (!reach.finite) {
                if (sweep == 0)
                    mAlways.push_back(static_cast<uint32_t>(i));
                continue;
            }
            const int x0 = column(reach.minX), x1 = column(reach.maxX);
            const int y0 = row(reach.minY), y1 = row(reach.maxY);
            if ((x1 - x0 + 1) * (y1 - y0 + 1) > kMaxCellsPerStatic) {
                if (sweep == 0)
                    mAlways.push_back(static_cast<uint32_t>(i));
                continue;
            }
            for (int y = y0; y <= y1; ++y) {
                for (int x = x0; x <= x1; ++x) {
                    const size_t c = static_cast<size_t>(y) * static_cast<size_t>(mColumns) + static_cast<size_t>(x);
                    if (sweep == 0)
                        ++mCellStart[c + 1];
                    else
                        mEntries[mFill[c]++] = static_cast<uint32_t>(i);
                }
            }
        }
        if (sweep == 0) {
            for (size_t c = 0; c < cells; ++c)
                mCellStart[c + 1] += mCellStart[c];
            mEntries.resize(mCellStart[cells]);
            mFill.assign(mCellStart.begin(), mCellStart.end() - 1);
        }
    }
}

void StaticGrid::Query(const Reach& reach, std::vector<uint32_t>& out) {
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
        if (++mQuery == 0) {
            std::fill(mStamp.begin(), mStamp.end(), 0);
            mQuery = 1;
        }
        const float lastColumn = static_cast<float>(mColumns - 1);
        const float lastRow = static_cast<float>(mRows - 1);
        const int x0 = static_cast<int>(std::clamp((reach.minX - mOriginX) * mInvCell, 0.0f, lastColumn));
        const int x1 = static_cast<int>(std::clamp((reach.maxX - mOriginX) * mInvCell, 0.0f, lastColumn));
        const int y0 = static_cast<int>(std::clamp((reach.minY - mOriginY) * mInvCell, 0.0f, lastRow));
        const int y1 = static_cast<int>(std::clamp((reach.maxY - mOriginY) * mInvCell, 0.0f, lastRow));
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const size_t c = static_cast<size_t>(y) * static_cast<size_t>(mColumns) + static_cast<size_t>(x);
                for (uint32_t e = mCellStart[c]; e < mCellStart[c + 1]; ++e) {
                    const uint32_t i = mEntries[e];
                    if (mStamp[i] == mQuery)
                        continue;
                    mStamp[i] = mQuery;
                    if (Meet(reach, mReach[i]))
                        out.push_back(i);
                }
            }
        }
    }
    std::sort(out.begin(), out.end());
}

} // namespace ZEL
