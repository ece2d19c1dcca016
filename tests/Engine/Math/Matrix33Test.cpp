#include "MathTestHelpers.h"

#include <type_traits>

namespace ZEL::Test {
namespace {

static_assert(sizeof(ZEMtx33) == 9 * sizeof(float) && std::is_trivially_copyable_v<ZEMtx33>);

constexpr float kHalfPi = 1.57079633f;

TEST(Mtx33, DefaultIsTheIdentity) {
    const ZEMtx33 identity(1, 0, 0, 0, 1, 0, 0, 0, 1);
    EXPECT_TRUE(SameBits(ZEMtx33(), identity));
    EXPECT_TRUE(SameBits(ZEMtx33::Identity(), identity));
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

TEST(Mtx33, TranslateRotateScaleAppliesScaleFirst) {
    const ZEMtx33 m = ZEMtx33::Translate(3, 4) * ZEMtx33::RotRad(kHalfPi) * ZEMtx33::Scale(2, 2);
    EXPECT_TRUE(Near(m * ZEVec2(1, 0), ZEVec2(3, 6)));
    EXPECT_TRUE(Near(m.MultVec(ZEVec2(1, 0)), ZEVec2(3, 6)));
    EXPECT_TRUE(Near(m.MultVecDir(ZEVec2(1, 0)), ZEVec2(0, 2)));
}

TEST(Mtx33, MultVecIgnoresTheThirdRow) {
    const ZEMtx33 m(1, 0, 5, 0, 1, 6, 3, 3, 9);
    EXPECT_TRUE(Near(m.MultVec(ZEVec2(1, 1)), ZEVec2(6, 7)));
}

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
    ZEMtx33Transpose(&freeForm, const_cast<ZEMtx33*>(&m));
    EXPECT_TRUE(SameBits(freeForm, t));
    inPlace = m;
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
    EXPECT_TRUE(SameBits(intoA, separate));

    ZEMtx33 intoB = b, first = a;
    ZEMtx33Concat(&intoB, &first, &intoB);
    EXPECT_TRUE(SameBits(intoB, separate));

    ZEMtx33 both = a;
    ZEMtx33Concat(&both, &both, &both);
    EXPECT_TRUE(Near(both, a * a));
}

TEST(Mtx33, Determinant) {
    ZEMtx33 m = Sample33();
    // 2 (12 + 0.5) + 1 (1.5 + 2) + 3 (0.125 - 4)
    EXPECT_TRUE(Near(ZEMtx33Determinant(&m), 16.875f));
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
    EXPECT_TRUE(Near(inverse * m, ZEMtx33()));
    EXPECT_TRUE(Near(m * inverse, ZEMtx33()));
    ZEMtx33 inPlace = m;
    EXPECT_TRUE(Near(ZEMtx33Inverse(&inPlace, &inPlace), 16.875f));
    EXPECT_TRUE(SameBits(inPlace, inverse));
}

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
        ZEMtx33 inPlace = c.m;
        EXPECT_EQ(ZEMtx33Inverse(&inPlace, &inPlace), 0.0f) << c.name;
        EXPECT_TRUE(SameBits(inPlace, c.m)) << c.name;
    }
}

TEST(Mtx33, InverseAcceptsADeterminantOfExactlyTheBound) {
    ZEMtx33 m = ZEMtx33::Scale(0.00001f, 1.0f);
    ZEMtx33 inverse;
    EXPECT_EQ(ZEMtx33Inverse(&inverse, &m), 0.00001f);
    EXPECT_TRUE(Near(inverse, ZEMtx33::Scale(100000.0f, 1.0f)));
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
        ZEMtx33InvTranspose(&destination, &m);
        EXPECT_TRUE(SameBits(destination, Sample33())) << c.name;
    }
}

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
    EXPECT_TRUE(Near(result, ZEMtx33::Translate(3, -4) * m));
    ZEMtx33 inPlace = m;
    ZEMtx33TransApply(&inPlace, &inPlace, 3, -4);
    EXPECT_TRUE(SameBits(inPlace, result));
}

TEST(Mtx33, ScaleApplyScalesRowsAndKeepsTheThird) {
    ZEMtx33 m(1, 2, 3, 4, 5, 6, 7, 8, 9);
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
    ZEMtx33RotApply(&inPlace, &inPlace, 0.7f);
    EXPECT_TRUE(Near(inPlace, expected));
    ZEMtx33RotDegApply(&result, &m, 90.0f);
    EXPECT_TRUE(Near(result, ZEMtx33::RotRad(kHalfPi) * m));
}

TEST(Mtx33, FreeMultVecMayWriteIntoItsInput) {
    ZEMtx33 m = ZEMtx33::Translate(3, 4) * ZEMtx33::RotRad(kHalfPi) * ZEMtx33::Scale(2, 2);
    ZEVec2 v(1, 0);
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
    ZEMtx33MultVecArray(&out, &m, &in, 0);
    ZEMtx33MultVecArraySR(&out, &m, &in, 0);
    EXPECT_TRUE(Near(out, ZEVec2(-7, -7)));
}

TEST(Mtx33, MultVecArrayTransformsEveryElementInPlace) {
    ZEMtx33 m = ZEMtx33::Translate(3, 4) * ZEMtx33::RotRad(0.3f) * ZEMtx33::Scale(2, -1);
    ZEVec2 points[5] = {{1, 0}, {0, 1}, {2, 3}, {-1, 5}, {0.5f, -0.5f}};
    const ZEVec2 original[5] = {points[0], points[1], points[2], points[3], points[4]};
    ZEVec2 separate[5];
    ZEMtx33MultVecArray(separate, &m, points, 5);
    ZEMtx33MultVecArray(points, &m, points, 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(Near(separate[i], m.MultVec(original[i]))) << i;
        EXPECT_TRUE(Near(points[i], m.MultVec(original[i]))) << i;
    }
    ZEMtx33MultVecArraySR(points, &m, separate, 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(Near(points[i], m.MultVecDir(separate[i]))) << i;
    }
}

} // namespace
} // namespace ZEL::Test
