/*
 * Tests the 3x3 matrix through its methods and through the free functions that write to a result
 * pointer. Three concerns recur: a result may overlap an input, a builder must overwrite every
 * element, and a failed inversion must leave its destination alone. Near checks the mathematics,
 * while SameBits checks copies, untouched destinations and agreement between in-place and separate
 * calls. The inverse gets the closest look: a scalar reference written here is compared with it
 * bit for bit over many generated matrices, and guarded memory catches access beyond the matrix.
 */
#include "MathTestHelpers.h"

#include <cmath>
#include <limits>
#include <type_traits>
#include <vector>

namespace ZEL::Test {
namespace {

// The helpers read a matrix as nine floats from &m[0][0], and the guarded page test places one in
// raw memory. Padding or a non-trivial copy would break both.
static_assert(sizeof(ZEMtx33) == 9 * sizeof(float) && std::is_trivially_copyable_v<ZEMtx33>);

constexpr float kHalfPi = 1.57079633f;

TEST(Mtx33, DefaultIsTheIdentity) {
    const ZEMtx33 identity(1, 0, 0, 0, 1, 0, 0, 0, 1);
    EXPECT_TRUE(SameBits(ZEMtx33(), identity));
    EXPECT_TRUE(SameBits(ZEMtx33::Identity(), identity));
    // Starts from a matrix that differs from the identity, so an element that is not written shows
    // up.
    ZEMtx33 m = Sample33();
    m.SetIdentity();
    EXPECT_TRUE(SameBits(m, identity));
    m = Sample33();
    ZEMtx33Identity(&m);
    EXPECT_TRUE(SameBits(m, identity));
}

TEST(Mtx33, ConstructorTakesRowsInOrder) {
    const ZEMtx33 m(1, 2, 3, 4, 5, 6, 7, 8, 9);
    EXPECT_EQ(m.m[0][2], 3.0f);
    EXPECT_EQ(m.m[1][0], 4.0f);
    EXPECT_EQ(m.m[2][1], 8.0f);
}

// (1, 0) is scaled to (2, 0), turned to (0, 2) and moved to (3, 6). MultVecDir leaves out the
// translation and stops at (0, 2).
TEST(Mtx33, TranslateRotateScaleAppliesScaleFirst) {
    const ZEMtx33 m = ZEMtx33::Translate(3, 4) * ZEMtx33::RotRad(kHalfPi) * ZEMtx33::Scale(2, 2);
    EXPECT_TRUE(Near(m * ZEVec2(1, 0), ZEVec2(3, 6)));
    EXPECT_TRUE(Near(m.MultVec(ZEVec2(1, 0)), ZEVec2(3, 6)));
    EXPECT_TRUE(Near(m.MultVecDir(ZEVec2(1, 0)), ZEVec2(0, 2)));
}

// There is no division by the third coordinate: x is 1 + 5 and y is 1 + 6, although the third row
// would give 3 + 3 + 9 = 15.
TEST(Mtx33, MultVecIgnoresTheThirdRow) {
    const ZEMtx33 m(1, 0, 5, 0, 1, 6, 3, 3, 9);
    EXPECT_TRUE(Near(m.MultVec(ZEVec2(1, 1)), ZEVec2(6, 7)));
}

// The third rows here are not 0, 0, 1, so a shortcut for affine matrices would fail: the first
// element is 9 + 12 + 9 = 30, and without the third term it would be 21.
TEST(Mtx33, ProductIsFullThreeByThree) {
    const ZEMtx33 a(1, 2, 3, 4, 5, 6, 7, 8, 9);
    const ZEMtx33 b(9, 8, 7, 6, 5, 4, 3, 2, 1);
    const ZEMtx33 expected(30, 24, 18, 84, 69, 54, 138, 114, 90);
    EXPECT_TRUE(Near(a * b, expected));
    EXPECT_TRUE(Near(a.Concat(b), expected));
    ZEMtx33 c = a;
    EXPECT_EQ(&(c *= b), &c);
    EXPECT_TRUE(Near(c, expected));
}

TEST(Mtx33, ProductWithItself) {
    ZEMtx33 a(1, 2, 3, 4, 5, 6, 7, 8, 9);
    const ZEMtx33 square(30, 36, 42, 66, 81, 96, 102, 126, 150);
    // The product must not read what it has already written. If 30 were stored in the first
    // element too early, the second would become 60 + 10 + 24 = 94 instead of 36.
    a *= a;
    EXPECT_TRUE(Near(a, square));
}

TEST(Mtx33, RotationsInDegreesMatchRadians) {
    ZEMtx33 freeForm;
    ZEMtx33RotDeg(&freeForm, 90.0f);
    EXPECT_TRUE(Near(ZEMtx33::RotDeg(90.0f), ZEMtx33::RotRad(kHalfPi)));
    EXPECT_TRUE(Near(freeForm, ZEMtx33::RotRad(kHalfPi)));
    ZEMtx33Rot(&freeForm, 0.3f);
    EXPECT_TRUE(Near(freeForm, ZEMtx33::RotRad(0.3f)));
    // A positive angle turns the x axis towards the y axis.
    EXPECT_TRUE(Near(ZEMtx33::RotRad(0.3f) * ZEVec2(1, 0), ZEVec2(std::cos(0.3f), std::sin(0.3f))));
}

TEST(Mtx33, TransposeSwapsRowsAndColumns) {
    const ZEMtx33 m(1, 2, 3, 4, 5, 6, 7, 8, 9);
    const ZEMtx33 t(1, 4, 7, 2, 5, 8, 3, 6, 9);
    EXPECT_TRUE(SameBits(m.Transpose(), t));
    ZEMtx33 inPlace = m;
    inPlace.TransposeThis();
    EXPECT_TRUE(SameBits(inPlace, t));
    ZEMtx33 freeForm;
    // The free function takes a non-const source. m really is const, so this is valid only as long
    // as the function just reads it.
    ZEMtx33Transpose(&freeForm, const_cast<ZEMtx33*>(&m));
    EXPECT_TRUE(SameBits(freeForm, t));
    inPlace = m;
    // With source and destination the same, each pair has to be swapped through a temporary, or
    // one half would be copied over the other.
    ZEMtx33Transpose(&inPlace, &inPlace);
    EXPECT_TRUE(SameBits(inPlace, t));
}

TEST(Mtx33, ConcatMayWriteIntoEitherFactor) {
    const ZEMtx33 a = Sample33();
    const ZEMtx33 b(0.5f, 1, -2, 3, 0.25f, 1, -1, 2, 4);
    ZEMtx33 ca = a, cb = b, separate;
    ZEMtx33Concat(&separate, &ca, &cb);
    EXPECT_TRUE(Near(separate, a * b));

    ZEMtx33 intoA = a, other = b;
    ZEMtx33Concat(&intoA, &intoA, &other);
    // Compared bit for bit with the separate result, so overlap may not change even the rounding.
    EXPECT_TRUE(SameBits(intoA, separate));

    ZEMtx33 intoB = b, first = a;
    ZEMtx33Concat(&intoB, &first, &intoB);
    EXPECT_TRUE(SameBits(intoB, separate));

    ZEMtx33 both = a;
    // Result and both factors are one matrix here, the strictest case of overlap.
    ZEMtx33Concat(&both, &both, &both);
    EXPECT_TRUE(Near(both, a * a));
}

TEST(Mtx33, Determinant) {
    ZEMtx33 m = Sample33();
    // 2 (12 + 0.5) + 1 (1.5 + 2) + 3 (0.125 - 4)
    EXPECT_TRUE(Near(ZEMtx33Determinant(&m), 16.875f));
    // The second row is twice the first. The small whole numbers are exact in float, so the terms
    // -2 - 4 + 6 cancel to exactly 0.
    ZEMtx33 singular(1, 2, 3, 2, 4, 6, 0, 1, 1);
    EXPECT_EQ(ZEMtx33Determinant(&singular), 0.0f);
}

TEST(Mtx33, InverseOfScale) {
    ZEMtx33 m = ZEMtx33::Scale(2, 4);
    ZEMtx33 inverse;
    EXPECT_EQ(ZEMtx33Inverse(&inverse, &m), 8.0f);
    EXPECT_TRUE(Near(inverse, ZEMtx33::Scale(0.5f, 0.25f)));
}

TEST(Mtx33, InverseUndoesTheMatrixInPlaceToo) {
    ZEMtx33 m = Sample33();
    ZEMtx33 inverse;
    EXPECT_TRUE(Near(ZEMtx33Inverse(&inverse, &m), 16.875f));
    // Multiplied from both sides, since a mistake in the arrangement of the elements could show on
    // one side more than the other.
    EXPECT_TRUE(Near(inverse * m, ZEMtx33()));
    EXPECT_TRUE(Near(m * inverse, ZEMtx33()));
    ZEMtx33 inPlace = m;
    EXPECT_TRUE(Near(ZEMtx33Inverse(&inPlace, &inPlace), 16.875f));
    EXPECT_TRUE(SameBits(inPlace, inverse));
}

// Zero is the sign of failure, so callers must compare with 0 and not test for a positive value:
// -2 * 4 gives a valid -8.
TEST(Mtx33, InverseReturnsANegativeDeterminant) {
    ZEMtx33 m = ZEMtx33::Scale(-2, 4);
    ZEMtx33 inverse;
    EXPECT_EQ(ZEMtx33Inverse(&inverse, &m), -8.0f);
    EXPECT_TRUE(Near(inverse, ZEMtx33::Scale(-0.5f, 0.25f)));
}

struct SingularCase {
    const char* name;
    ZEMtx33 m;
};
// The first two determinants are not zero but lie under the bound of 0.00001 in size, one on each
// side. The last two are exactly singular.
const SingularCase kSingularCases[] = {
    {"determinant 0.000001", ZEMtx33::Scale(0.000001f, 1.0f)},
    {"determinant -0.000009", ZEMtx33::Scale(-0.000009f, 1.0f)},
    {"rank two", ZEMtx33(1, 2, 3, 2, 4, 6, 0, 1, 1)},
    {"zero", ZEMtx33(0, 0, 0, 0, 0, 0, 0, 0, 0)},
};

TEST(Mtx33, InverseOfSingularLeavesDestinationUntouched) {
    for (const SingularCase& c : kSingularCases) {
        ZEMtx33 m = c.m;
        ZEMtx33 destination = Sample33();
        EXPECT_EQ(ZEMtx33Inverse(&destination, &m), 0.0f) << c.name;
        EXPECT_TRUE(SameBits(destination, Sample33())) << c.name;
        // A failed in-place call must also leave its input as it was, so nothing may be written
        // before the determinant has been tested.
        ZEMtx33 inPlace = c.m;
        EXPECT_EQ(ZEMtx33Inverse(&inPlace, &inPlace), 0.0f) << c.name;
        EXPECT_TRUE(SameBits(inPlace, c.m)) << c.name;
    }
}

// The bound itself still counts as invertible, because the comparison is strictly less than. The
// reciprocal is then 100000.
TEST(Mtx33, InverseAcceptsADeterminantOfExactlyTheBound) {
    ZEMtx33 m = ZEMtx33::Scale(0.00001f, 1.0f);
    ZEMtx33 inverse;
    EXPECT_EQ(ZEMtx33Inverse(&inverse, &m), 0.00001f);
    EXPECT_TRUE(Near(inverse, ZEMtx33::Scale(100000.0f, 1.0f)));
}

// The inverse as plain scalar code, element by element: the packed form must give its bits.
float ScalarInverse(ZEMtx33* result, const ZEMtx33* m) {
    const float m00 = m->m[0][0], m01 = m->m[0][1], m02 = m->m[0][2];
    const float m10 = m->m[1][0], m11 = m->m[1][1], m12 = m->m[1][2];
    const float m20 = m->m[2][0], m21 = m->m[2][1], m22 = m->m[2][2];
    // Cofactors of the first row with their signs already folded in, so the determinant is a plain
    // sum. For Sample33 they are 12.5, -3.5 and -3.875, giving 25 + 3.5 - 11.625 = 16.875. The
    // order of the factors and sums is part of the reference, since regrouping can change the last
    // bits.
    const float c00 = m11 * m22 - m12 * m21;
    const float c01 = m12 * m20 - m10 * m22;
    const float c02 = m10 * m21 - m11 * m20;
    const float det = m00 * c00 + m01 * c01 + m02 * c02;
    // Squaring covers both signs: -0.000009 squared is 8.1e-11, below 1e-10. A NaN determinant
    // fails the comparison and goes on to be inverted, so NaN spreads into the result and not into
    // a return of 0.
    if (det * det < kMathEpsilon * kMathEpsilon) {
        return 0.0f;
    }
    // One reciprocal multiplied into nine elements. Dividing each by det would round differently.
    // The cofactors are placed transposed, so c01 goes to row 1, column 0.
    const float k = 1.0f / det;
    *result = ZEMtx33(c00 * k, (m02 * m21 - m01 * m22) * k, (m01 * m12 - m02 * m11) * k, c01 * k,
                      (m00 * m22 - m02 * m20) * k, (m02 * m10 - m00 * m12) * k, c02 * k,
                      (m01 * m20 - m00 * m21) * k, (m00 * m11 - m01 * m10) * k);
    return det;
}

// Seeded matrices of every kind of element, then matrices whose determinant sits on either
// side of the singular bound, and a few whole matrices of special values.
std::vector<ZEMtx33> InverseInputs() {
    std::vector<ZEMtx33> inputs;
    AnyFloat draw(2718);
    for (int i = 0; i < 60000; ++i) {
        ZEMtx33 m;
        for (auto& row : m.m) {
            for (float& e : row) {
                // The kind is chosen by matrix and not by element, so each gets 15000 matrices.
                // Mixed is the one that puts special values next to ordinary ones.
                switch (i % 4) {
                case 0:
                    e = draw.Ordinary();
                    break;
                case 1:
                    e = draw.Mixed();
                    break;
                case 2:
                    e = draw.AnyExponent();
                    break;
                default:
                    e = draw.Bits();
                    break;
                }
            }
        }
        inputs.push_back(m);
    }
    // Each ulp around plus and minus the bound, on a scale and on scaled random matrices.
    for (const float bound : {kMathEpsilon, -kMathEpsilon}) {
        // Goes 64 float steps from the bound towards zero, then 128 steps outwards, so the bound
        // itself is met at step 64. Stepping towards 2 * bound leads away from zero for either
        // sign.
        float d = bound;
        for (int step = 0; step < 64; ++step) {
            d = std::nextafter(d, 0.0f);
        }
        for (int step = 0; step < 128; ++step, d = std::nextafter(d, 2.0f * bound)) {
            inputs.push_back(ZEMtx33::Scale(d, 1.0f));
            // Its determinant is -d, reached through the second term of the sum rather than the
            // first.
            inputs.push_back(ZEMtx33(0, d, 0, 1, 0, 0, 0, 0, 1));
            ZEMtx33 m;
            for (auto& row : m.m) {
                for (float& e : row) {
                    e = draw.Ordinary();
                }
            }
            ZEMtx33 unused;
            // Called just for the determinant. Zero means singular, and such a matrix cannot be
            // rescaled below.
            const float det = ScalarInverse(&unused, &m);
            if (det != 0.0f) {
                for (float& e : m.m[0]) {
                    // The determinant is linear in one row, so scaling the first row by d / det
                    // brings it to about d. Rounding scatters the results over both sides of the
                    // bound.
                    e *= d / det;
                }
                inputs.push_back(m);
            }
        }
    }
    constexpr float kInf = std::numeric_limits<float>::infinity();
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    const float all[] = {0.0f, -0.0f, kInf, -kInf, kNaN, std::numeric_limits<float>::denorm_min(), 1e-13f};
    for (const float e : all) {
        inputs.push_back(ZEMtx33(e, e, e, e, e, e, e, e, e));
        // With infinity the determinant is infinite and its reciprocal 0, so elements of the
        // inverse become infinity times 0, which is NaN. Both versions have to produce it in the
        // same places.
        inputs.push_back(ZEMtx33(e, 0, 0, 0, 1, 0, 0, 0, 1));
        inputs.push_back(ZEMtx33(1, 0, 0, 0, 1, 0, 0, 0, e));
    }
    inputs.push_back(ZEMtx33(-0.0f, 1, 0, 1, -0.0f, 0, 0, 0, -0.0f));
    inputs.push_back(ZEMtx33(1, 2, 3, 2, 4, 6, 0, 1, 1));
    return inputs;
}

TEST(Mtx33, InverseMatchesTheScalarFormulasBitForBit) {
    const ZEMtx33 before = Sample33();
    int inverted = 0;
    for (const ZEMtx33& m : InverseInputs()) {
        // Both results start from the same known matrix, so for a singular input the comparison
        // also shows that nothing was written.
        ZEMtx33 expected = before;
        const float expectedDet = ScalarInverse(&expected, &m);
        inverted += expectedDet != 0.0f;

        ZEMtx33 input = m;
        ZEMtx33 result = before;
        const float det = ZEMtx33Inverse(&result, &input);
        ASSERT_TRUE(SameFloatBits(&det, &expectedDet, 1)) << "of " << Show(&m.m[0][0], 9);
        ASSERT_TRUE(SameFloatBits(&result.m[0][0], &expected.m[0][0], 9)) << "of " << Show(&m.m[0][0], 9);
        // The source must survive a call that writes elsewhere. The check works on bits, so it
        // holds for NaN elements too.
        ASSERT_TRUE(SameBits(input, m));

        ZEMtx33 inPlace = m;
        // Starts as m because a singular in-place call keeps its input, and the reference then
        // leaves this copy alone as well.
        ZEMtx33 expectedInPlace = m;
        ScalarInverse(&expectedInPlace, &m);
        ZEMtx33Inverse(&inPlace, &inPlace);
        ASSERT_TRUE(SameFloatBits(&inPlace.m[0][0], &expectedInPlace.m[0][0], 9)) << "of " << Show(&m.m[0][0], 9);
    }
    // Most inputs must invert, or the comparison would mostly check the singular path.
    EXPECT_GT(inverted, 30000);
}

TEST(Mtx33, InverseTouchesNothingPastEitherMatrix) {
    GuardedPage inPage, outPage;
    ASSERT_TRUE(inPage.Ok() && outPage.Ok());
    // The matrix takes 36 bytes and ends where the unreadable page begins. A four-float load of
    // the last row would cover bytes 24 to 40 and fault. The address is also not a multiple of 16,
    // so loads that need such alignment fault too.
    auto* m = reinterpret_cast<ZEMtx33*>(inPage.End() - sizeof(ZEMtx33));
    auto* result = reinterpret_cast<ZEMtx33*>(outPage.End() - sizeof(ZEMtx33));
    *m = Sample33();
    *result = ZEMtx33();
    ZEMtx33 expected;
    ScalarInverse(&expected, m);
    EXPECT_EQ(ZEMtx33Inverse(result, m), ScalarInverse(&expected, m));
    EXPECT_TRUE(SameBits(*result, expected));
    // The in-place call reads and writes at the page edge, and expected still holds the inverse of
    // the original.
    ZEMtx33Inverse(m, m);
    EXPECT_TRUE(SameBits(*m, expected));
}

TEST(Mtx33, InvTransposeIsTheTransposedInverse) {
    ZEMtx33 m = Sample33();
    ZEMtx33 inverse;
    ZEMtx33Inverse(&inverse, &m);
    ZEMtx33 result;
    ZEMtx33InvTranspose(&result, &m);
    EXPECT_TRUE(Near(result, inverse.Transpose()));
    ZEMtx33 inPlace = m;
    ZEMtx33InvTranspose(&inPlace, &inPlace);
    EXPECT_TRUE(Near(inPlace, inverse.Transpose()));
}

TEST(Mtx33, InvTransposeOfSingularLeavesDestinationUntouched) {
    for (const SingularCase& c : kSingularCases) {
        ZEMtx33 m = c.m;
        ZEMtx33 destination = Sample33();
        // The destination is the evidence here: it must keep its old bits for nearly singular
        // input as well as for exactly singular input.
        ZEMtx33InvTranspose(&destination, &m);
        EXPECT_TRUE(SameBits(destination, Sample33())) << c.name;
    }
}

// The third element is dropped in both directions: row 1 of 4, 5, 6 reads as (4, 5) and column 2
// of 3, 6, 9 as (3, 6).
TEST(Mtx33, GetRowAndColumnReadTwoElements) {
    ZEMtx33 m(1, 2, 3, 4, 5, 6, 7, 8, 9);
    ZEVec2 out;
    ZEMtx33GetRow(&out, 1, &m);
    EXPECT_TRUE(Near(out, ZEVec2(4, 5)));
    ZEMtx33GetRow(&out, 2, &m);
    EXPECT_TRUE(Near(out, ZEVec2(7, 8)));
    ZEMtx33GetCol(&out, 2, &m);
    EXPECT_TRUE(Near(out, ZEVec2(3, 6)));
    ZEMtx33GetCol(&out, 0, &m);
    EXPECT_TRUE(Near(out, ZEVec2(1, 4)));
}

struct SetCase {
    unsigned index;
    bool row;
    ZEMtx33 expected;
};
// The vector fills two elements, and the third becomes what the identity has there: 0 for index 0
// and 1, and 1 for index 2. Setting row 2 to (5, 6) gives 5, 6, 1.
const SetCase kSetCases[] = {
    {0, true, ZEMtx33(5, 6, 0, 4, 5, 6, 7, 8, 9)},  {1, true, ZEMtx33(1, 2, 3, 5, 6, 0, 7, 8, 9)},
    {2, true, ZEMtx33(1, 2, 3, 4, 5, 6, 5, 6, 1)},  {0, false, ZEMtx33(5, 2, 3, 6, 5, 6, 0, 8, 9)},
    {1, false, ZEMtx33(1, 5, 3, 4, 6, 6, 7, 0, 9)}, {2, false, ZEMtx33(1, 2, 5, 4, 5, 6, 7, 8, 1)},
};

TEST(Mtx33, SetRowAndColumnWriteTheHomogeneousElement) {
    for (const SetCase& c : kSetCases) {
        ZEMtx33 m(1, 2, 3, 4, 5, 6, 7, 8, 9);
        ZEVec2 v(5, 6);
        if (c.row) {
            ZEMtx33SetRow(&m, c.index, &v);
        } else {
            ZEMtx33SetCol(&m, c.index, &v);
        }
        EXPECT_TRUE(SameBits(m, c.expected)) << (c.row ? "row " : "column ") << c.index;
    }
}

TEST(Mtx33, BuildersWriteAllNineElements) {
    // Sample33 has no zero element, so a builder that relied on zeros already being there would
    // fail.
    ZEMtx33 m = Sample33();
    ZEMtx33Trans(&m, 3, 4);
    EXPECT_TRUE(SameBits(m, ZEMtx33(1, 0, 3, 0, 1, 4, 0, 0, 1)));
    m = Sample33();
    ZEMtx33Scale(&m, 2, 5);
    EXPECT_TRUE(SameBits(m, ZEMtx33(2, 0, 0, 0, 5, 0, 0, 0, 1)));
    EXPECT_TRUE(SameBits(ZEMtx33::Translate(3, 4), ZEMtx33(1, 0, 3, 0, 1, 4, 0, 0, 1)));
    EXPECT_TRUE(SameBits(ZEMtx33::Scale(2, 5), ZEMtx33(2, 0, 0, 0, 5, 0, 0, 0, 1)));
}

TEST(Mtx33, TransApplyAddsToTheThirdColumn) {
    ZEMtx33 m = ZEMtx33::RotRad(0.4f) * ZEMtx33::Translate(1, 2);
    ZEMtx33 result;
    ZEMtx33TransApply(&result, &m, 3, -4);
    // Adding to the third column equals a translation from the left as long as the third row is 0,
    // 0, 1, as it is for this m.
    EXPECT_TRUE(Near(result, ZEMtx33::Translate(3, -4) * m));
    ZEMtx33 inPlace = m;
    ZEMtx33TransApply(&inPlace, &inPlace, 3, -4);
    EXPECT_TRUE(SameBits(inPlace, result));
}

TEST(Mtx33, ScaleApplyScalesRowsAndKeepsTheThird) {
    ZEMtx33 m(1, 2, 3, 4, 5, 6, 7, 8, 9);
    // Scaling from the left multiplies rows, including the translation column: 3 becomes 6 and 6
    // becomes 18. Scaling from the right would multiply columns instead.
    const ZEMtx33 expected(2, 4, 6, 12, 15, 18, 7, 8, 9);
    ZEMtx33 result;
    ZEMtx33ScaleApply(&result, &m, 2, 3);
    EXPECT_TRUE(SameBits(result, expected));
    EXPECT_TRUE(Near(result, ZEMtx33::Scale(2, 3) * m));
    ZEMtx33ScaleApply(&m, &m, 2, 3);
    EXPECT_TRUE(SameBits(m, expected));
}

TEST(Mtx33, RotApplyRotatesAfterTheMatrix) {
    ZEMtx33 m = ZEMtx33::Translate(1, 2) * ZEMtx33::Scale(2, 3);
    const ZEMtx33 expected = ZEMtx33::RotRad(0.7f) * m;
    ZEMtx33 result;
    ZEMtx33RotApply(&result, &m, 0.7f);
    EXPECT_TRUE(Near(result, expected));
    ZEMtx33 inPlace = m;
    // Each new row mixes the old first and second rows, so the old first row has to be kept until
    // both are done.
    ZEMtx33RotApply(&inPlace, &inPlace, 0.7f);
    EXPECT_TRUE(Near(inPlace, expected));
    ZEMtx33RotDegApply(&result, &m, 90.0f);
    EXPECT_TRUE(Near(result, ZEMtx33::RotRad(kHalfPi) * m));
}

TEST(Mtx33, FreeMultVecMayWriteIntoItsInput) {
    ZEMtx33 m = ZEMtx33::Translate(3, 4) * ZEMtx33::RotRad(kHalfPi) * ZEMtx33::Scale(2, 2);
    ZEVec2 v(1, 0);
    // Both outputs need the old x: y is 2 * 1 + 4 = 6, but would be 2 * 3 + 4 = 10 if the new x
    // were stored first.
    ZEMtx33MultVec(&v, &m, &v);
    EXPECT_TRUE(Near(v, ZEVec2(3, 6)));
    ZEVec2 d(1, 0);
    ZEMtx33MultVecSR(&d, &m, &d);
    EXPECT_TRUE(Near(d, ZEVec2(0, 2)));
}

TEST(Mtx33, MultVecArrayOfNoneWritesNothing) {
    ZEMtx33 m = ZEMtx33::Translate(3, 4);
    ZEVec2 in(1, 1);
    ZEVec2 out(-7, -7);
    // A count of 0 must be tested before the first element is handled. The -7 values would show a
    // stray write.
    ZEMtx33MultVecArray(&out, &m, &in, 0);
    ZEMtx33MultVecArraySR(&out, &m, &in, 0);
    EXPECT_TRUE(Near(out, ZEVec2(-7, -7)));
}

TEST(Mtx33, MultVecArrayTransformsEveryElementInPlace) {
    ZEMtx33 m = ZEMtx33::Translate(3, 4) * ZEMtx33::RotRad(0.3f) * ZEMtx33::Scale(2, -1);
    ZEVec2 points[5] = {{1, 0}, {0, 1}, {2, 3}, {-1, 5}, {0.5f, -0.5f}};
    // Kept because the in-place call overwrites the points. The separate call has to come before
    // it for the same reason.
    const ZEVec2 original[5] = {points[0], points[1], points[2], points[3], points[4]};
    ZEVec2 separate[5];
    ZEMtx33MultVecArray(separate, &m, points, 5);
    ZEMtx33MultVecArray(points, &m, points, 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(Near(separate[i], m.MultVec(original[i]))) << i;
        EXPECT_TRUE(Near(points[i], m.MultVec(original[i]))) << i;
    }
    // Takes the transformed points as input and reuses the old array for output, so each direction
    // is compared with separate and not with original.
    ZEMtx33MultVecArraySR(points, &m, separate, 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(Near(points[i], m.MultVecDir(separate[i]))) << i;
    }
}

} // namespace
} // namespace ZEL::Test
