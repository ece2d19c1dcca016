/*
 * Holds the 2D, 3D and 4D vectors to their exact arithmetic, including the places where the three
 * types differ: what * between two vectors means, whether a compound assignment returns a copy or
 * the vector itself, and whether very short vectors count as zero. Most expected values are small
 * hand-worked numbers. The 2D normalisation is also compared bit for bit with a scalar reference
 * over a large generated input list. The tests of Random reseed the shared Rand15 sequence first,
 * so their results do not depend on which tests ran before.
 */
#include "MathTestHelpers.h"

#include <cmath>
#include <cstddef>
#include <limits>
#include <type_traits>
#include <vector>

namespace ZEL::Test {
namespace {

// Other code copies these into vertex buffers and passes them by value in registers.
static_assert(sizeof(ZEVec2) == 2 * sizeof(float) && sizeof(ZEVec3) == 3 * sizeof(float) &&
              sizeof(ZEVec4) == 4 * sizeof(float));
static_assert(std::is_trivially_copyable_v<ZEVec2> && std::is_trivially_copyable_v<ZEVec3> &&
              std::is_trivially_copyable_v<ZEVec4>);
static_assert(std::is_standard_layout_v<ZEVec4> && offsetof(ZEVec4, x) == 0 && offsetof(ZEVec4, w) == 12);

constexpr float kPiF = 3.14159265f;

TEST(Vec2, ConstructorsFillComponents) {
    EXPECT_TRUE(Near(ZEVec2(), ZEVec2(0.0f, 0.0f)));
    EXPECT_TRUE(Near(ZEVec2(3.0f), ZEVec2(3.0f, 3.0f)));
    const ZEVec2 v(1.0f, 2.0f);
    EXPECT_EQ(v.x, 1.0f);
    EXPECT_EQ(v.y, 2.0f);
}

TEST(Vec2, Arithmetic) {
    const ZEVec2 a(1.0f, 2.0f);
    const ZEVec2 b(3.0f, -4.0f);
    EXPECT_TRUE(Near(a + b, ZEVec2(4.0f, -2.0f)));
    EXPECT_TRUE(Near(a - b, ZEVec2(-2.0f, 6.0f)));
    EXPECT_TRUE(Near(-a, ZEVec2(-1.0f, -2.0f)));
    EXPECT_TRUE(Near(a * 2.0f, ZEVec2(2.0f, 4.0f)));
    EXPECT_TRUE(Near(a / 2.0f, ZEVec2(0.5f, 1.0f)));
    // Between two vectors * is the dot product, 1 * 3 + 2 * -4 = -5. ZEVec3 does the same, but
    // ZEVec4 multiplies component by component.
    EXPECT_EQ(a * b, -5.0f);
    EXPECT_EQ(a.Dot(b), -5.0f);
    // CrossMag is x1 * y2 - y1 * x2, so swapping the operands flips the sign.
    EXPECT_EQ(ZEVec2(1.0f, 0.0f).CrossMag(ZEVec2(0.0f, 1.0f)), 1.0f);
    EXPECT_EQ(ZEVec2(0.0f, 1.0f).CrossMag(ZEVec2(1.0f, 0.0f)), -1.0f);
}

TEST(Vec2, DivisionByZeroIsNotGuarded) {
    // Float division gives an infinity with the sign of the component; callers that may divide by
    // zero have to check for it themselves.
    const ZEVec2 v = ZEVec2(1.0f, -1.0f) / 0.0f;
    EXPECT_TRUE(std::isinf(v.x) && v.x > 0.0f);
    EXPECT_TRUE(std::isinf(v.y) && v.y < 0.0f);
}

TEST(Vec2, CompoundAssignmentsReturnACopy) {
    ZEVec2 v(1.0f, 2.0f);
    // The operand of decltype is not evaluated, so v is still (1, 2) after these four lines.
    // Returning a copy means that a chained (v += a) += b would add b to a temporary and leave v
    // without it.
    static_assert(std::is_same_v<decltype(v += v), ZEVec2>);
    static_assert(std::is_same_v<decltype(v -= v), ZEVec2>);
    static_assert(std::is_same_v<decltype(v *= 2.0f), ZEVec2>);
    static_assert(std::is_same_v<decltype(v /= 2.0f), ZEVec2>);
    EXPECT_TRUE(Near(v += ZEVec2(1.0f, 1.0f), ZEVec2(2.0f, 3.0f)));
    EXPECT_TRUE(Near(v -= ZEVec2(1.0f, 1.0f), ZEVec2(1.0f, 2.0f)));
    EXPECT_TRUE(Near(v *= 4.0f, ZEVec2(4.0f, 8.0f)));
    EXPECT_TRUE(Near(v /= 2.0f, ZEVec2(2.0f, 4.0f)));
    EXPECT_TRUE(Near(v, ZEVec2(2.0f, 4.0f)));
}

TEST(Vec2, AddingToItselfDoubles) {
    ZEVec2 v(1.5f, -2.0f);
    // Source and target are the same object, so each component must be read before it is
    // overwritten.
    v += v;
    EXPECT_TRUE(Near(v, ZEVec2(3.0f, -4.0f)));
    v -= v;
    EXPECT_TRUE(Near(v, ZEVec2(0.0f, 0.0f)));
}

TEST(Vec2, LengthsAndDistances) {
    // The 3-4-5 triangle has an exact root, which allows exact comparison; the distances below use
    // the same difference, (4, 5) - (1, 1) = (3, 4).
    const ZEVec2 v(3.0f, 4.0f);
    EXPECT_EQ(v.Length(), 5.0f);
    EXPECT_EQ(v.LengthSq(), 25.0f);
    EXPECT_EQ(ZEVec2(1.0f, 1.0f).Distance(ZEVec2(4.0f, 5.0f)), 5.0f);
    EXPECT_EQ(ZEVec2(1.0f, 1.0f).DistanceSq(ZEVec2(4.0f, 5.0f)), 25.0f);
}

struct Normalize2Case {
    ZEVec2 v;
    ZEVec2 expected;
};
// The bound applies to the length, not to the components or their sum: (0.000007, 0.000007) has a
// length of about 0.0000099 and counts as zero, although its components add up to 0.000014.
const Normalize2Case kNormalize2Cases[] = {
    {{3.0f, 4.0f}, {0.6f, 0.8f}},
    {{-2.0f, 0.0f}, {-1.0f, 0.0f}},
    {{0.0f, 0.0f}, {0.0f, 0.0f}},
    // Shorter than 0.00001 counts as zero; exactly 0.00001 does not.
    {{0.000001f, 0.0f}, {0.0f, 0.0f}},
    {{0.000007f, 0.000007f}, {0.0f, 0.0f}},
    {{0.00001f, 0.0f}, {1.0f, 0.0f}},
};

TEST(Vec2, NormalizeTreatsShortVectorsAsZero) {
    for (const Normalize2Case& c : kNormalize2Cases) {
        EXPECT_TRUE(Near(c.v.Normalize(), c.expected)) << c.v.x << ", " << c.v.y;
        ZEVec2 v = c.v;
        // The in-place form returns a reference to the vector it changed, unlike the 2D compound
        // assignments.
        const ZEVec2& self = v.NormalizeThis();
        EXPECT_EQ(&self, &v);
        EXPECT_TRUE(Near(v, c.expected)) << c.v.x << ", " << c.v.y;
    }
}

// The normalisation as plain scalar code: the packed form must give its bits.
ZEVec2 ScalarNormalize(ZEVec2 v) {
    const float length = sqrtf(v.x * v.x + v.y * v.y);
    // The comparison is false for a NaN length, so such a vector goes on to the division and comes
    // out as NaN instead of zero. A length that overflows to infinity also gets divided, which
    // turns finite components into signed zeros.
    if (length < kMathEpsilon) {
        return ZEVec2(0.0f, 0.0f);
    }
    return ZEVec2(v.x / length, v.y / length);
}

// Seeded vectors of every kind of component, then every float around the length bound, alone,
// on the diagonal and beside small and subnormal second components.
std::vector<ZEVec2> NormalizeInputs() {
    std::vector<ZEVec2> inputs;
    AnyFloat draw(1414);
    for (int i = 0; i < 200000; ++i) {
        // A quarter of the draws, 50000, goes to each kind, and the fixed seed makes a failing
        // input come back on the next run.
        switch (i % 4) {
        case 0:
            inputs.emplace_back(draw.Ordinary(), draw.Ordinary());
            break;
        case 1:
            inputs.emplace_back(draw.Mixed(), draw.Mixed());
            break;
        case 2:
            inputs.emplace_back(draw.AnyExponent(), draw.AnyExponent());
            break;
        default:
            inputs.emplace_back(draw.Bits(), draw.Bits());
            break;
        }
    }
    const float others[] = {0.0f, -0.0f, 1e-7f, -3e-6f, std::numeric_limits<float>::denorm_min(), 1e-39f};
    // Two centres are needed because (x, 0) reaches the bound at x = kMathEpsilon, while (x, x)
    // has length x * sqrt(2) and reaches it at kMathEpsilon / sqrt(2).
    for (const float centre : {kMathEpsilon, kMathEpsilon / std::sqrt(2.0f)}) {
        float x = centre;
        // Steps back 2000 floats so that the 4000 forward steps below start under the centre, meet
        // it halfway and end above it, covering both sides of the bound without gaps.
        for (int step = 0; step < 2000; ++step) {
            x = std::nextafter(x, 0.0f);
        }
        for (int step = 0; step < 4000; ++step, x = std::nextafter(x, 1.0f)) {
            inputs.emplace_back(x, x);
            inputs.emplace_back(-x, x);
            for (const float other : others) {
                inputs.emplace_back(x, other);
                inputs.emplace_back(other, -x);
            }
        }
    }
    constexpr float kInf = std::numeric_limits<float>::infinity();
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    // Squaring 3e38 or -1e20 overflows to infinity and squaring 1e-20 gives a subnormal, so these
    // pairs exercise the range limits of the length as well as NaN and signed zeros.
    const float specials[] = {0.0f, -0.0f, kInf, -kInf, kNaN, 1.0f, -1e20f, 3e38f, 1e-20f};
    for (const float x : specials) {
        for (const float y : specials) {
            inputs.emplace_back(x, y);
        }
    }
    return inputs;
}

TEST(Vec2, NormalizeMatchesTheScalarFormulasBitForBit) {
    int normalised = 0;
    for (const ZEVec2& v : NormalizeInputs()) {
        const ZEVec2 expected = ScalarNormalize(v);
        // Counts the inputs whose expected result is not the zero vector. NaN compares unequal to
        // 0, so NaN results are counted too.
        normalised += expected.x != 0.0f || expected.y != 0.0f;
        const ZEVec2 result = v.Normalize();
        // ASSERT stops at the first mismatch instead of reporting the whole list, and hexfloat
        // prints the input exactly so that it can be reproduced. Passing &result.x with a count of
        // 2 relies on x and y lying next to each other.
        ASSERT_TRUE(SameFloatBits(&result.x, &expected.x, 2)) << "of " << std::hexfloat << v.x << ", " << v.y;
        ZEVec2 inPlace = v;
        inPlace.NormalizeThis();
        ASSERT_TRUE(SameFloatBits(&inPlace.x, &expected.x, 2)) << "of " << std::hexfloat << v.x << ", " << v.y;
    }
    // Most inputs must be long enough, or the comparison would mostly check the short path.
    EXPECT_GT(normalised, 150000);
}

TEST(Vec2, NormalizeReadsNothingPastTheVector) {
    GuardedPage page;
    ASSERT_TRUE(page.Ok());
    // The vector's last byte is the one just before page.End(), so a 16-byte load from its start
    // would run 8 bytes beyond that end. Both the copying and the in-place form are tried here.
    auto* v = reinterpret_cast<ZEVec2*>(page.End() - sizeof(ZEVec2));
    *v = ZEVec2(3.0f, -4.0f);
    const ZEVec2 expected = ScalarNormalize(*v);
    const ZEVec2 result = v->Normalize();
    EXPECT_TRUE(SameFloatBits(&result.x, &expected.x, 2));
    v->NormalizeThis();
    EXPECT_TRUE(SameFloatBits(&v->x, &expected.x, 2));
}

struct AngleCase {
    ZEVec2 v;
    float expected;
};
// Angles run from -pi to pi, as atan2 gives them: (-3, -3) is -3/4 pi, not 5/4 pi. The pair of
// 0.000001 would point at pi/4 but is too short, so its angle is 0.
const AngleCase kAngleCases[] = {
    {{1.0f, 0.0f}, 0.0f},          {{0.0f, 1.0f}, kPiF / 2.0f},       {{-1.0f, 0.0f}, kPiF},
    {{1.0f, -1.0f}, -kPiF / 4.0f}, {{0.0f, 0.0f}, 0.0f},              {{0.000001f, 0.000001f}, 0.0f},
    {{-3.0f, -3.0f}, -3.0f * kPiF / 4.0f},
};

TEST(Vec2, GetAngleIsZeroForShortVectors) {
    for (const AngleCase& c : kAngleCases) {
        EXPECT_TRUE(Near(c.v.GetAngle(), c.expected)) << c.v.x << ", " << c.v.y;
    }
}

TEST(Vec2, FromAngleSetsTheUnitVector) {
    // Starts from a vector that is neither zero nor of unit length, to show that FromAngle
    // replaces both components and keeps nothing of the old length.
    ZEVec2 v(7.0f, 7.0f);
    v.FromAngle(kPiF / 2.0f);
    EXPECT_TRUE(Near(v, ZEVec2(0.0f, 1.0f)));
    v.FromAngle(kPiF);
    EXPECT_TRUE(Near(v, ZEVec2(-1.0f, 0.0f)));
}

TEST(Vec2, PerpTurnsCounterClockwise) {
    EXPECT_TRUE(Near(ZEVec2(1.0f, 0.0f).Perp(), ZEVec2(0.0f, 1.0f)));
    EXPECT_TRUE(Near(ZEVec2(2.0f, 3.0f).Perp(), ZEVec2(-3.0f, 2.0f)));
}

// The two expected parts add up to v, and across is perpendicular to onto.
struct ProjectCase {
    ZEVec2 v;
    ZEVec2 onto;
    ZEVec2 along;
    ZEVec2 across;
};
// Neither the length nor the sign of onto matters. For (2, 3) onto (0, -0.5) the dot product is
// -1.5 and the squared length 0.25, so the factor is -6 and the part along it is (0, 3).
const ProjectCase kProjectCases[] = {
    {{2.0f, 3.0f}, {10.0f, 0.0f}, {2.0f, 0.0f}, {0.0f, 3.0f}},
    {{2.0f, 3.0f}, {0.0f, -0.5f}, {0.0f, 3.0f}, {2.0f, 0.0f}},
    {{1.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.5f, -0.5f}},
    // Onto a vector that counts as zero: nothing along it.
    {{2.0f, 3.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}, {2.0f, 3.0f}},
    {{2.0f, 3.0f}, {0.000001f, 0.0f}, {0.0f, 0.0f}, {2.0f, 3.0f}},
};

TEST(Vec2, ProjectSplitsAlongAndAcross) {
    for (const ProjectCase& c : kProjectCases) {
        EXPECT_TRUE(Near(c.v.Project(c.onto), c.along)) << c.onto.x << ", " << c.onto.y;
        EXPECT_TRUE(Near(c.v.ProjectPerp(c.onto), c.across)) << c.onto.x << ", " << c.onto.y;
    }
}

TEST(Vec2, LerpRunsFromAToB) {
    const ZEVec2 a(1.0f, 2.0f);
    const ZEVec2 b(5.0f, -2.0f);
    EXPECT_TRUE(Near(ZEVec2::Lerp(a, b, 0.0f), a));
    EXPECT_TRUE(Near(ZEVec2::Lerp(a, b, 1.0f), b));
    EXPECT_TRUE(Near(ZEVec2::Lerp(a, b, 0.25f), ZEVec2(2.0f, 1.0f)));
}

TEST(Vec2, RandomDrawsXFirst) {
    SeedRand15(5);
    // The draws are taken in separate statements because C++ leaves the evaluation order of
    // function arguments open; x has to get the first draw and y the second.
    const float rx = static_cast<float>(Rand15()) / 32767.0f;
    const float ry = static_cast<float>(Rand15()) / 32767.0f;
    SeedRand15(5);
    const ZEVec2 v = ZEVec2::Random(ZEVec2(1.0f, -2.0f), ZEVec2(3.0f, 6.0f));
    EXPECT_EQ(v.x, 1.0f + 2.0f * rx);
    EXPECT_EQ(v.y, -2.0f + 8.0f * ry);
}

TEST(Vec2, RandomOfAnEmptyRangeIsItsEnd) {
    SeedRand15(11);
    const ZEVec2 a(2.5f, -7.0f);
    for (int i = 0; i < 100; ++i) {
        // With equal bounds the span is 0, so whatever is drawn adds nothing and the result is
        // exactly the bound.
        const ZEVec2 v = ZEVec2::Random(a, a);
        EXPECT_EQ(v.x, a.x);
        EXPECT_EQ(v.y, a.y);
    }
}

TEST(Vec3, ConstructorsAndConversion) {
    EXPECT_TRUE(Near(ZEVec3(), ZEVec3(0.0f, 0.0f, 0.0f)));
    EXPECT_TRUE(Near(ZEVec3(2.0f), ZEVec3(2.0f, 2.0f, 2.0f)));
    EXPECT_TRUE(Near(ZEVec3(ZEVec2(1.0f, 2.0f), 5.0f), ZEVec3(1.0f, 2.0f, 5.0f)));
    // Compiles only while the conversion from ZEVec3 is implicit; it drops z without a cast.
    const ZEVec2 dropped = ZEVec3(1.0f, 2.0f, 3.0f);
    EXPECT_TRUE(Near(dropped, ZEVec2(1.0f, 2.0f)));
}

TEST(Vec3, Arithmetic) {
    const ZEVec3 a(1.0f, 2.0f, 3.0f);
    const ZEVec3 b(-1.0f, 0.5f, 2.0f);
    EXPECT_TRUE(Near(a + b, ZEVec3(0.0f, 2.5f, 5.0f)));
    EXPECT_TRUE(Near(a - b, ZEVec3(2.0f, 1.5f, 1.0f)));
    EXPECT_TRUE(Near(a * 2.0f, ZEVec3(2.0f, 4.0f, 6.0f)));
    EXPECT_TRUE(Near(a / 2.0f, ZEVec3(0.5f, 1.0f, 1.5f)));
    EXPECT_EQ(a * b, 6.0f);
    EXPECT_TRUE(Near(ZEVec3(1.0f, 0.0f, 0.0f).Cross(ZEVec3(0.0f, 1.0f, 0.0f)), ZEVec3(0.0f, 0.0f, 1.0f)));
    // 2 * 2 - 3 * 0.5 = 2.5, then 3 * -1 - 1 * 2 = -5, then 1 * 0.5 - 2 * -1 = 2.5.
    EXPECT_TRUE(Near(a.Cross(b), ZEVec3(2.5f, -5.0f, 2.5f)));
}

TEST(Vec3, CompoundAssignmentsReturnTheVectorItself) {
    ZEVec3 v(1.0f, 2.0f, 3.0f);
    EXPECT_EQ(&(v += ZEVec3(1.0f)), &v);
    EXPECT_EQ(&(v -= ZEVec3(1.0f)), &v);
    EXPECT_EQ(&(v *= 2.0f), &v);
    EXPECT_EQ(&(v /= 4.0f), &v);
    EXPECT_TRUE(Near(v, ZEVec3(0.5f, 1.0f, 1.5f)));
    v += v;
    EXPECT_TRUE(Near(v, ZEVec3(1.0f, 2.0f, 3.0f)));
}

TEST(Vec3, LengthsAndDistances) {
    EXPECT_EQ(ZEVec3(2.0f, 3.0f, 6.0f).Length(), 7.0f);
    EXPECT_EQ(ZEVec3(2.0f, 3.0f, 6.0f).LengthSq(), 49.0f);
    EXPECT_EQ(ZEVec3(1.0f, 1.0f, 1.0f).Distance(ZEVec3(3.0f, 4.0f, 7.0f)), 7.0f);
    EXPECT_EQ(ZEVec3(1.0f, 1.0f, 1.0f).DistanceSq(ZEVec3(3.0f, 4.0f, 7.0f)), 49.0f);
}

TEST(Vec3, NormalizeHasNoShortLengthGuard) {
    EXPECT_TRUE(Near(ZEVec3(2.0f, 3.0f, 6.0f).Normalize(), ZEVec3(2.0f / 7, 3.0f / 7, 6.0f / 7)));
    // Unlike the 2D form, a tiny vector still normalises.
    EXPECT_TRUE(Near(ZEVec3(0.000001f, 0.0f, 0.0f).Normalize(), ZEVec3(1.0f, 0.0f, 0.0f)));
    ZEVec3 v(0.0f, -0.000002f, 0.0f);
    EXPECT_EQ(&v.NormalizeThis(), &v);
    EXPECT_TRUE(Near(v, ZEVec3(0.0f, -1.0f, 0.0f)));
    // The length is 0 and 0 / 0 is NaN, so a caller that may hold a zero vector must test for it
    // before normalising.
    EXPECT_TRUE(std::isnan(ZEVec3(0.0f).Normalize().x));
}

TEST(Vec3, ProjectOntoAnyLength) {
    EXPECT_TRUE(Near(ZEVec3(2.0f, 3.0f, 4.0f).Project(ZEVec3(0.0f, 0.0f, 10.0f)), ZEVec3(0.0f, 0.0f, 4.0f)));
    EXPECT_TRUE(Near(ZEVec3(1.0f, 0.0f, 0.0f).Project(ZEVec3(1.0f, 1.0f, 0.0f)), ZEVec3(0.5f, 0.5f, 0.0f)));
    // Where the 2D Project would return zero for so short a target, the 3D one still finds the
    // full part along x; the tolerance is wider because the squared length is as small as 1e-12.
    EXPECT_TRUE(
        Near(ZEVec3(2.0f, 3.0f, 4.0f).Project(ZEVec3(0.000001f, 0.0f, 0.0f)), ZEVec3(2.0f, 0.0f, 0.0f), 1e-3f));
}

TEST(Vec4, DefaultsEndWithWOne) {
    EXPECT_TRUE(Near(ZEVec4(), ZEVec4(0.0f, 0.0f, 0.0f, 1.0f)));
    const ZEVec4 v(1.0f, 2.0f);
    EXPECT_EQ(v.x, 1.0f);
    EXPECT_EQ(v.y, 2.0f);
    EXPECT_EQ(v.z, 0.0f);
    EXPECT_EQ(v.w, 1.0f);
}

TEST(Vec4, ComponentwiseArithmetic) {
    const ZEVec4 a(1.0f, 2.0f, 3.0f, 4.0f);
    const ZEVec4 b(0.5f, -1.0f, 2.0f, 0.25f);
    EXPECT_TRUE(Near(a * 2.0f, ZEVec4(2.0f, 4.0f, 6.0f, 8.0f)));
    EXPECT_TRUE(Near(a * b, ZEVec4(0.5f, -2.0f, 6.0f, 1.0f)));
    EXPECT_TRUE(Near(a + b, ZEVec4(1.5f, 1.0f, 5.0f, 4.25f)));
    EXPECT_TRUE(Near(a - b, ZEVec4(0.5f, 3.0f, 1.0f, 3.75f)));
}

TEST(Vec4, ScalingReturnsACopyAddingReturnsItself) {
    ZEVec4 v(1.0f, 2.0f, 3.0f, 4.0f);
    static_assert(std::is_same_v<decltype(v *= 2.0f), ZEVec4>);
    static_assert(std::is_same_v<decltype(v *= v), ZEVec4>);
    EXPECT_TRUE(Near(v *= 2.0f, ZEVec4(2.0f, 4.0f, 6.0f, 8.0f)));
    EXPECT_TRUE(Near(v *= ZEVec4(0.5f, 0.5f, 2.0f, 1.0f), ZEVec4(1.0f, 2.0f, 12.0f, 8.0f)));
    EXPECT_EQ(&(v += ZEVec4(1.0f, 1.0f, 1.0f, 1.0f)), &v);
    EXPECT_EQ(&(v -= ZEVec4(1.0f, 1.0f, 1.0f, 1.0f)), &v);
    EXPECT_TRUE(Near(v, ZEVec4(1.0f, 2.0f, 12.0f, 8.0f)));
}

TEST(Vec4, UpdatingFromItsOwnComponentsUsesTheOldValues) {
    ZEVec4 v(1.0f, 2.0f, 3.0f, 4.0f);
    // The old w, 4, must scale all four components even though w itself is among those being
    // overwritten. The next two steps repeat the check with the whole vector as its own operand:
    // squares first, then doubles.
    v *= v.w;
    EXPECT_TRUE(Near(v, ZEVec4(4.0f, 8.0f, 12.0f, 16.0f)));
    v *= v;
    EXPECT_TRUE(Near(v, ZEVec4(16.0f, 64.0f, 144.0f, 256.0f)));
    v += v;
    EXPECT_TRUE(Near(v, ZEVec4(32.0f, 128.0f, 288.0f, 512.0f)));
}

} // namespace
} // namespace ZEL::Test
