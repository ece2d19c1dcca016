/*
 * Pins down the scalar math helpers: range functions, integer powers of two, angle conversion,
 * trigonometry and the 15-bit random generator. Most checks run a table of inputs and expected
 * results and print the input on failure. Comparisons are exact where the result is, and go
 * through Near for the trigonometric table. The random tests share one global sequence, so each
 * seeds it before drawing and none relies on what an earlier test left behind.
 */
#include "MathTestHelpers.h"

#include <cmath>

namespace ZEL::Test {
namespace {

struct ClampCase {
    float x, lo, hi, expected;
};
// Whole numbers throughout, so the same rows can be cast to int without loss and serve both
// argument types.
const ClampCase kClampCases[] = {
    {5, 0, 10, 5}, {-3, 0, 10, 0}, {12, 0, 10, 10}, {0, 0, 10, 0}, {10, 0, 10, 10},
    // Upper bound first, lower bound second: an inverted range gives lo.
    {5, 8, 2, 8},  {1, 8, 2, 8},   {9, 8, 2, 8},
};

// The order shows up when the bounds are swapped: 5 in 8..2 is first cut to 2, then raised to 8.
// Applying the lower bound first would end at 2.
TEST(MathUtils, ClampAppliesUpperBoundThenLower) {
    for (const ClampCase& c : kClampCases) {
        EXPECT_EQ(Clamp(c.x, c.lo, c.hi), c.expected) << c.x << " in " << c.lo << ".." << c.hi;
        EXPECT_EQ(Clamp(static_cast<int>(c.x), static_cast<int>(c.lo), static_cast<int>(c.hi)),
                  static_cast<int>(c.expected))
            << c.x << " in " << c.lo << ".." << c.hi;
    }
}

struct RangeCase {
    float x, lo, hi, expected;
};
const RangeCase kWrapCases[] = {
    {-1, 0, 10, 9}, {11, 0, 10, 1}, {5, 0, 10, 5},
    // One shift only, not a modulo.
    {-15, 0, 10, -5}, {25, 0, 10, 15},
    // The bounds stay where they are.
    {10, 0, 10, 10}, {0, 0, 10, 0},
    // An empty range shifts by 0.
    {3, 5, 5, 3}, {7, 5, 5, 7},
};

// A value below lo gains hi - lo and one above hi loses it: -1 in 0..10 becomes 9, and 25 becomes
// 15, which is still outside. Callers more than one width away do not get a value in range.
TEST(MathUtils, WrapShiftsOnceByTheRangeWidth) {
    for (const RangeCase& c : kWrapCases) {
        EXPECT_EQ(Wrap(c.x, c.lo, c.hi), c.expected) << c.x << " in " << c.lo << ".." << c.hi;
    }
}

TEST(MathUtils, InRangeIncludesBothEnds) {
    EXPECT_TRUE(InRange(0.0f, 0.0f, 1.0f));
    EXPECT_TRUE(InRange(1.0f, 0.0f, 1.0f));
    EXPECT_TRUE(InRange(0.5f, 0.0f, 1.0f));
    EXPECT_FALSE(InRange(1.0001f, 0.0f, 1.0f));
    EXPECT_FALSE(InRange(-0.0001f, 0.0f, 1.0f));
}

// EXPECT_EQ treats 0.0f and -0.0f as equal, so the tie cases look at the sign bit to tell which
// argument came back.
TEST(MathUtils, MinKeepsTheSecondOnTiesMaxTheFirst) {
    EXPECT_EQ(Min(2, 3), 2);
    EXPECT_EQ(Min(3, 2), 2);
    EXPECT_EQ(Max(2, 3), 3);
    EXPECT_EQ(Max(3, 2), 3);
    EXPECT_EQ(Min(-1.5f, 2.0f), -1.5f);
    EXPECT_EQ(Max(-1.5f, 2.0f), 2.0f);
    // Min answers b unless a < b, Max answers a unless b > a: visible with signed zeros.
    EXPECT_TRUE(std::signbit(Min(0.0f, -0.0f)));
    EXPECT_FALSE(std::signbit(Min(-0.0f, 0.0f)));
    EXPECT_TRUE(std::signbit(Max(-0.0f, 0.0f)));
    EXPECT_FALSE(std::signbit(Max(0.0f, -0.0f)));
}

struct UnsignedCase {
    unsigned x, expected;
};

// Zero needs its own answer, because the common x & (x - 1) test alone would accept it.
TEST(MathUtils, IsPowOf2) {
    const UnsignedCase cases[] = {{0, 0}, {1, 1}, {2, 1}, {6, 0}, {64, 1}, {0x80000000u, 1}, {0xFFFFFFFFu, 0}};
    for (const UnsignedCase& c : cases) {
        EXPECT_EQ(IsPowOf2(c.x), c.expected) << c.x;
    }
}

// A power of two moves on to the next one, so 8 gives 16. From 0x80000000 upwards the answer would
// be 2 to the 32nd, which does not fit, and the result is 0.
TEST(MathUtils, NextPowOf2IsStrictlyAbove) {
    const UnsignedCase cases[] = {{0, 1},           {1, 2}, {5, 8}, {7, 8}, {8, 16}, {1023, 1024}, {0x40000000u, 0x80000000u},
                                  {0x80000000u, 0}, {0xFFFFFFFFu, 0}};
    for (const UnsignedCase& c : cases) {
        EXPECT_EQ(NextPowOf2(c.x), c.expected) << c.x;
    }
}

// 1023 lies between 512 and 1024 and gives 9. Zero has no logarithm and gives 0, the same as 1.
TEST(MathUtils, LogBase2IsTheFloorOfLog2) {
    const UnsignedCase cases[] = {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {1023, 9}, {1024, 10}, {0xFFFFFFFFu, 31}};
    for (const UnsignedCase& c : cases) {
        EXPECT_EQ(LogBase2(c.x), c.expected) << c.x;
    }
}

TEST(MathUtils, AngleConversionsUseTheLibraryConstants) {
    EXPECT_EQ(DegToRad(180.0f), 3.1415927f);
    EXPECT_EQ(RadToDeg(DegToRad(90.0f)), 90.0f);
    EXPECT_EQ(DegToRad(1.0f), 0.017453292f);
    // One float step below the float nearest to 180 / pi, so changing the constant or the way it
    // is applied shows up here.
    EXPECT_EQ(RadToDeg(1.0f), 57.295776f);
}

struct FunctionCase {
    const char* name;
    // A plain function pointer, so the table picks the float version of each helper.
    float (*f)(float);
    float x;
    float expected;
};
const FunctionCase kTrigCases[] = {
    {"Sin", Sin, 1.0f, std::sin(1.0f)},     {"Cos", Cos, 1.0f, std::cos(1.0f)},
    {"Tan", Tan, 1.0f, std::tan(1.0f)},     {"SinDeg", SinDeg, 90.0f, 1.0f},
    {"CosDeg", CosDeg, 180.0f, -1.0f},      {"TanDeg", TanDeg, 45.0f, 1.0f},
    {"ASin", ASin, 1.0f, 1.5707964f},       {"ACos", ACos, -1.0f, 3.1415927f},
    {"ATan", ATan, 1.0f, 0.78539819f},      {"ASinDeg", ASinDeg, 1.0f, 90.0f},
    {"ACosDeg", ACosDeg, 0.5f, 60.0f},      {"ATanDeg", ATanDeg, 1.0f, 45.0f},
};

TEST(MathUtils, TrigonometryInRadiansAndDegrees) {
    for (const FunctionCase& c : kTrigCases) {
        EXPECT_TRUE(Near(c.f(c.x), c.expected)) << c.name << "(" << c.x << ")";
    }
}

// The argument is not clamped to -1..1, so a cosine that rounding has pushed past 1 comes back as
// NaN.
TEST(MathUtils, InverseTrigOutsideItsDomainIsNaN) {
    EXPECT_TRUE(std::isnan(ACos(2.0f)));
    EXPECT_TRUE(std::isnan(ASin(-1.5f)));
    EXPECT_TRUE(std::isnan(ACosDeg(2.0f)));
    EXPECT_TRUE(std::isnan(ASinDeg(-1.5f)));
}

TEST(MathUtils, Rand15StaysWithin15BitsAndCoversThem) {
    SeedRand15(12345);
    int lowest = 32767;
    int highest = 0;
    // With 32768 possible values, 200000 draws give about six of each, and the fixed seed makes
    // reaching both ends repeatable.
    for (int i = 0; i < 200000; ++i) {
        const int value = Rand15();
        ASSERT_GE(value, 0);
        ASSERT_LE(value, 32767);
        lowest = value < lowest ? value : lowest;
        highest = value > highest ? value : highest;
    }
    EXPECT_EQ(lowest, 0);
    EXPECT_EQ(highest, 32767);
}

TEST(MathUtils, SeedRand15RepeatsTheSequence) {
    SeedRand15(7);
    int first[16];
    for (int& value : first) {
        value = Rand15();
    }
    SeedRand15(7);
    for (int value : first) {
        EXPECT_EQ(Rand15(), value);
    }
    SeedRand15(8);
    bool differs = false;
    for (int value : first) {
        // Stops drawing once a difference is found, which is fine because just the flag is used
        // afterwards.
        differs = differs || Rand15() != value;
    }
    EXPECT_TRUE(differs);
}

// Finds how many draws after seeding come before the first draw equal to target.
int DrawsBefore(unsigned seed, int target) {
    SeedRand15(seed);
    int count = 0;
    // Ends only when the target turns up, so it must be a value the generator reaches from this
    // seed.
    while (Rand15() != target) {
        ++count;
    }
    return count;
}

// With the count from DrawsBefore for the same seed, the next draw is the target.
void SkipDraws(unsigned seed, int count) {
    SeedRand15(seed);
    for (int i = 0; i < count; ++i) {
        Rand15();
    }
}

TEST(MathUtils, RandFloatReachesBothEnds) {
    const int beforeTop = DrawsBefore(3, 32767);
    const int beforeBottom = DrawsBefore(3, 0);
    // Each check uses up the draw it was set up for, so the sequence is wound forward again before
    // the next. A draw of 32767 gives 2 + 2 * 32767 / 32767 = 4, so the upper end is included.
    SkipDraws(3, beforeTop);
    EXPECT_EQ(RandFloat01(), 1.0f);
    SkipDraws(3, beforeTop);
    EXPECT_EQ(RandFloat(2.0f, 4.0f), 4.0f);
    SkipDraws(3, beforeBottom);
    EXPECT_EQ(RandFloat01(), 0.0f);
    SkipDraws(3, beforeBottom);
    EXPECT_EQ(RandFloat(2.0f, 4.0f), 2.0f);
}

TEST(MathUtils, RandFloatStaysInRange) {
    SeedRand15(99);
    for (int i = 0; i < 10000; ++i) {
        const float unit = RandFloat01();
        ASSERT_GE(unit, 0.0f);
        ASSERT_LE(unit, 1.0f);
        const float ranged = RandFloat(2.0f, 4.0f);
        ASSERT_GE(ranged, 2.0f);
        ASSERT_LE(ranged, 4.0f);
    }
}

TEST(MathUtils, RandomHelpersShareOneSequence) {
    SeedRand15(42);
    const int a = Rand15();
    const int b = Rand15();
    const int c = Rand15();
    SeedRand15(42);
    EXPECT_EQ(RandFloat01(), static_cast<float>(a) / 32767.0f);
    EXPECT_EQ(RandFloat(-1.0f, 3.0f), -1.0f + 4.0f * static_cast<float>(b) / 32767.0f);
    // Getting c here proves that each float helper took exactly one draw.
    EXPECT_EQ(Rand15(), c);
}

} // namespace
} // namespace ZEL::Test
