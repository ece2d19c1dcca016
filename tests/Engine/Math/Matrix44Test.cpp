/*
 * Checks ZEMtx44 against hand-written matrices and worked points. Elements are listed row by row,
 * vectors are columns on the right, and translation sits in the fourth column, so the right factor
 * of a product acts first. RotX, RotY and RotZ are references built from std::cos and std::sin,
 * against which the Euler and axis-angle builders are compared. A tolerance of 0 marks results
 * that must match without rounding, while trigonometry and longer products get some slack.
 * In-place methods are also checked to return the object itself, so calls can be chained.
 */
#include "MathTestHelpers.h"

#include <cmath>
#include <string>
#include <type_traits>

namespace ZEL::Test {
namespace {

// Sixteen packed floats that can be copied as raw bytes; adding a member or a virtual function to
// the class stops the build here.
static_assert(sizeof(ZEMtx44) == 16 * sizeof(float) && std::is_trivially_copyable_v<ZEMtx44>);

// As a float this lands slightly above pi/2, so its cosine is about -4e-8 rather than 0 and
// quarter-turn results need a tolerance.
constexpr float kHalfPi = 1.57079633f;

// A positive angle turns +y towards +z.
ZEMtx44 RotX(float a) {
    return ZEMtx44(1, 0, 0, 0, 0, std::cos(a), -std::sin(a), 0, 0, std::sin(a), std::cos(a), 0, 0, 0, 0, 1);
}
// A positive angle turns +z towards +x, which is why the minus sign sits in the lower row here,
// unlike in RotX and RotZ.
ZEMtx44 RotY(float a) {
    return ZEMtx44(std::cos(a), 0, std::sin(a), 0, 0, 1, 0, 0, -std::sin(a), 0, std::cos(a), 0, 0, 0, 0, 1);
}
ZEMtx44 RotZ(float a) {
    return ZEMtx44(std::cos(a), -std::sin(a), 0, 0, std::sin(a), std::cos(a), 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
}

// A default-constructed matrix holds zeros, not the identity, so it must be filled before it can
// serve as a transform.
TEST(Mtx44, DefaultIsZeroAndBuildersAreExact) {
    const ZEMtx44 zero;
    for (float e : zero.m) {
        EXPECT_EQ(e, 0.0f);
    }
    const ZEMtx44 identity(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    EXPECT_TRUE(Near(ZEMtx44::Identity(), identity, 0.0f));
    EXPECT_TRUE(Near(ZEMtx44::Zero(), zero, 0.0f));
    // Starting from a filled matrix shows that IdentityThis overwrites old contents instead of
    // relying on zeros being there.
    ZEMtx44 m = Sample44();
    EXPECT_EQ(&m.IdentityThis(), &m);
    EXPECT_TRUE(Near(m, identity, 0.0f));
    EXPECT_EQ(&m.ZeroThis(), &m);
    EXPECT_TRUE(Near(m, zero, 0.0f));
}

// Element (row, col) lives at m[4 * row + col]: (1, 2) is index 6, holding 7, and (2, 3) is index
// 11.
TEST(Mtx44, ElementsAreStoredRowByRow) {
    const float values[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    const ZEMtx44 fromPointer(values);
    const ZEMtx44 fromList(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    EXPECT_TRUE(Near(fromPointer, fromList, 0.0f));
    EXPECT_EQ(fromList(1, 2), 7.0f);
    EXPECT_EQ(fromList.RowCol(3, 0), 13.0f);
    ZEMtx44 m;
    m(2, 3) = 5.0f;
    m.RowCol(0, 1) = 6.0f;
    EXPECT_EQ(m.m[11], 5.0f);
    EXPECT_EQ(m.m[1], 6.0f);
}

// The scale acts first: (1, 1, 1) becomes (2, 2, 2), then the translation gives (3, 4, 5).
// Operator / and MultVecSR stop at (2, 2, 2), which is what directions need.
TEST(Mtx44, PointsUseTheTranslationDirectionsDoNot) {
    const ZEMtx44 m = ZEMtx44::Translate(1, 2, 3) * ZEMtx44::Scale(2, 2, 2);
    EXPECT_TRUE(Near(m * ZEVec3(1, 1, 1), ZEVec3(3, 4, 5)));
    EXPECT_TRUE(Near(m.MultVec(ZEVec3(1, 1, 1)), ZEVec3(3, 4, 5)));
    EXPECT_TRUE(Near(m / ZEVec3(1, 1, 1), ZEVec3(2, 2, 2)));
    EXPECT_TRUE(Near(m.MultVecSR(ZEVec3(1, 1, 1)), ZEVec3(2, 2, 2)));
}

// The fourth row would give w = 5 * 1 + 2 = 7, yet the result stays (1, 2, 3). Code that projects
// points has to divide by w itself, as Project does below.
TEST(Mtx44, MultVecDoesNotDivideByW) {
    ZEMtx44 m = ZEMtx44::Identity();
    m(3, 3) = 2.0f;
    m(3, 0) = 5.0f;
    EXPECT_TRUE(Near(m * ZEVec3(1, 2, 3), ZEVec3(1, 2, 3)));
}

TEST(Mtx44, ProductAppliesTheRightFactorFirst) {
    const ZEMtx44 a = Sample44();
    const ZEMtx44 b = ZEMtx44::RotateXYZ(0.3f, -0.2f, 1.1f) * ZEMtx44::Translate(1, -2, 3);
    const ZEVec3 p(0.5f, 2.0f, -1.0f);
    // The fourth rows are (0, 0, 0, 1) here, so applying one after the other is exact.
    const ZEMtx44 affineA = ZEMtx44::Translate(4, 5, 6) * ZEMtx44::RotateZYX(1, 2, 3);
    EXPECT_TRUE(Near((affineA * b) * p, affineA * (b * p)));
    EXPECT_TRUE(Near(a.Mult(b), a * b));
    ZEMtx44 c = a;
    // MultThis puts its argument on the right, the opposite side from TranslateThis, ScaleThis and
    // RotateThis.
    EXPECT_EQ(&c.MultThis(b), &c);
    EXPECT_TRUE(Near(c, a * b));
}

// Here the argument is the object being overwritten, so MultThis must not read elements it has
// already replaced. The out-of-place square is the reference.
TEST(Mtx44, ProductWithItself) {
    ZEMtx44 a = Sample44();
    const ZEMtx44 square = a * a;
    a.MultThis(a);
    EXPECT_TRUE(Near(a, square));
}

TEST(Mtx44, ElementwiseArithmetic) {
    const ZEMtx44 a = Sample44();
    const ZEMtx44 b = ZEMtx44::Identity();
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ((a + b).m[i], a.m[i] + b.m[i]);
        EXPECT_EQ((a - b).m[i], a.m[i] - b.m[i]);
        EXPECT_EQ((a * 3.0f).m[i], a.m[i] * 3.0f);
        EXPECT_EQ(a.Mult(3.0f).m[i], a.m[i] * 3.0f);
        // 0.25 is a power of two, so dividing by 4 and multiplying by 0.25 round identically and
        // can be compared exactly.
        EXPECT_EQ((a / 4.0f).m[i], a.m[i] * 0.25f);
    }
    ZEMtx44 c = a;
    EXPECT_EQ(&c.MultThis(3.0f), &c);
    EXPECT_TRUE(Near(c, a * 3.0f, 0.0f));
}

TEST(Mtx44, Transpose) {
    const ZEMtx44 m(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    const ZEMtx44 t(1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 4, 8, 12, 16);
    EXPECT_TRUE(Near(m.Transpose(), t, 0.0f));
    ZEMtx44 inPlace = m;
    EXPECT_EQ(&inPlace.TransposeThis(), &inPlace);
    EXPECT_TRUE(Near(inPlace, t, 0.0f));
}

// Each of these computes new * old, so the added transform acts after whatever the matrix already
// did.
TEST(Mtx44, InPlaceBuildersMultiplyFromTheLeft) {
    const ZEMtx44 start = Sample44();
    ZEMtx44 m = start;
    m.TranslateThis(1, 2, 3);
    EXPECT_TRUE(Near(m, ZEMtx44::Translate(1, 2, 3) * start));
    m = start;
    m.ScaleThis(2, 3, 4);
    EXPECT_TRUE(Near(m, ZEMtx44::Scale(2, 3, 4) * start));
    m = start;
    // With three angles, RotateThis follows the ZYX builder, not XYZ; swapping them changes the
    // result as soon as more than one angle is non-zero.
    m.RotateThis(0.1f, 0.2f, 0.3f);
    EXPECT_TRUE(Near(m, ZEMtx44::RotateZYX(0.1f, 0.2f, 0.3f) * start));
    m = start;
    // With four arguments the first three are an axis, here of unit length since 0.36 + 0.64 = 1,
    // and the last is the angle.
    m.RotateThis(0.0f, 0.6f, 0.8f, 0.5f);
    EXPECT_TRUE(Near(m, ZEMtx44::Rotate(0.0f, 0.6f, 0.8f, 0.5f) * start));
}

// Scaling from the left multiplies whole rows, so the translation (1, 1, 1) becomes (2, 3, 4),
// while the fourth row keeps w at 1.
TEST(Mtx44, ScaleThisScalesTheTranslationToo) {
    ZEMtx44 m = ZEMtx44::Translate(1, 1, 1);
    m.ScaleThis(2, 3, 4);
    EXPECT_EQ(m(0, 3), 2.0f);
    EXPECT_EQ(m(1, 3), 3.0f);
    EXPECT_EQ(m(2, 3), 4.0f);
    EXPECT_EQ(m(3, 3), 1.0f);
}

// The letters give the order in which the axes are applied, so they read backwards in the product:
// XYZ turns about x first and is Rz * Ry * Rx.
TEST(Mtx44, EulerRotationsComposeSingleAxes) {
    const float x = 0.4f, y = -0.7f, z = 1.3f;
    EXPECT_TRUE(Near(ZEMtx44::RotateXYZ(x, y, z), RotZ(z) * RotY(y) * RotX(x)));
    EXPECT_TRUE(Near(ZEMtx44::RotateZYX(x, y, z), RotX(x) * RotY(y) * RotZ(z)));
    EXPECT_TRUE(Near(ZEMtx44::Rotate(x, y, z), ZEMtx44::RotateZYX(x, y, z), 0.0f));
    EXPECT_TRUE(Near(ZEMtx44::RotateXYZ(0, 0, kHalfPi) * ZEVec3(1, 0, 0), ZEVec3(0, 1, 0)));
    EXPECT_TRUE(Near(ZEMtx44::RotateZYX(kHalfPi, 0, 0) * ZEVec3(0, 1, 0), ZEVec3(0, 0, 1)));
}

TEST(Mtx44, AxisAngleRotation) {
    EXPECT_TRUE(Near(ZEMtx44::Rotate(0, 0, 1, 0.8f), RotZ(0.8f)));
    EXPECT_TRUE(Near(ZEMtx44::Rotate(1, 0, 0, -0.8f), RotX(-0.8f)));
    EXPECT_TRUE(Near(ZEMtx44::Rotate(0, 1, 0, 2.0f), RotY(2.0f)));
    // Each component is 1/sqrt(3) so that the axis has length 1; the angle below is 2 * pi / 3.
    const float k = 1.0f / std::sqrt(3.0f);
    // A third of a turn about the diagonal cycles the axes.
    EXPECT_TRUE(Near(ZEMtx44::Rotate(k, k, k, 2.0943951f) * ZEVec3(1, 0, 0), ZEVec3(0, 1, 0)));
}

struct EulerCase {
    float x, y, z;
};
// The middle angle stays inside a quarter turn either way and the outer ones inside a half turn.
// Beyond that, extraction may return a different triple for the same rotation and the comparison
// would fail.
const EulerCase kEulerCases[] = {{0.1f, 0.2f, 0.3f}, {-1.2f, 0.7f, 2.5f}, {3.0f, -1.5f, -0.4f}, {0, 0, 0}};

TEST(Mtx44, EulerAnglesXYZRoundTrip) {
    for (const EulerCase& c : kEulerCases) {
        float x, y, z;
        ZEMtx44::RotateXYZ(c.x, c.y, c.z).GetEulerAnglesXYZ(x, y, z);
        EXPECT_TRUE(Near(x, c.x, 1e-4f) && Near(y, c.y, 1e-4f) && Near(z, c.z, 1e-4f))
            << x << ", " << y << ", " << z << " for " << c.x << ", " << c.y << ", " << c.z;
    }
}

TEST(Mtx44, EulerAnglesZYXRoundTrip) {
    for (const EulerCase& c : kEulerCases) {
        float x, y, z;
        ZEMtx44::RotateZYX(c.x, c.y, c.z).GetEulerAnglesZYX(x, y, z);
        EXPECT_TRUE(Near(x, c.x, 1e-4f) && Near(y, c.y, 1e-4f) && Near(z, c.z, 1e-4f))
            << x << ", " << y << ", " << z << " for " << c.x << ", " << c.y << ", " << c.z;
    }
}

// With y at a quarter turn, x and z turn about the same line and just one combination of them
// survives. The extraction sets one angle to 0 and gives the other the rest: for XYZ, x = 0.3 and
// z = 0.2 come back as 0 and about -0.1; for ZYX, as 0.5 and 0. The matrices are therefore
// compared instead of the input angles.
TEST(Mtx44, EulerAnglesAtGimbalLockRebuildTheMatrix) {
    const ZEMtx44 xyz = ZEMtx44::RotateXYZ(0.3f, kHalfPi, 0.2f);
    float x, y, z;
    xyz.GetEulerAnglesXYZ(x, y, z);
    EXPECT_EQ(x, 0.0f);
    // Near a sine of 1 the angle is very sensitive: an error of 6e-8 in the sine moves it by about
    // 3.5e-4, hence the wider tolerance.
    EXPECT_TRUE(Near(y, kHalfPi, 1e-3f));
    EXPECT_TRUE(Near(ZEMtx44::RotateXYZ(x, y, z), xyz, 1e-3f));

    const ZEMtx44 zyx = ZEMtx44::RotateZYX(0.3f, kHalfPi, 0.2f);
    zyx.GetEulerAnglesZYX(x, y, z);
    EXPECT_EQ(z, 0.0f);
    EXPECT_TRUE(Near(ZEMtx44::RotateZYX(x, y, z), zyx, 1e-3f));
}

TEST(Mtx44, EulerAnglesOfASineRoundedBeyondOneStayFinite) {
    ZEMtx44 m = ZEMtx44::RotateXYZ(0, kHalfPi, 0.2f);
    // In an XYZ matrix this element is -sin(y). std::asin returns NaN outside [-1, 1], so a value
    // one rounding step too far must still give a quarter turn.
    m(2, 0) = -1.0000001f;
    float x, y, z;
    m.GetEulerAnglesXYZ(x, y, z);
    EXPECT_TRUE(Near(y, kHalfPi));
    EXPECT_TRUE(Near(z, 0.2f, 1e-4f));
    EXPECT_EQ(x, 0.0f);
    m = ZEMtx44::RotateZYX(0.2f, -kHalfPi, 0);
    // In a ZYX matrix sin(y) sits at (0, 2) instead, with a positive sign.
    m(0, 2) = -1.0000001f;
    m.GetEulerAnglesZYX(x, y, z);
    EXPECT_TRUE(Near(y, -kHalfPi));
    EXPECT_TRUE(Near(x, 0.2f, 1e-4f));
    EXPECT_EQ(z, 0.0f);
}

// Width and height are full extents, so x = 640 is the right edge. The view looks along -z: the
// near plane at z = -0.01 maps to -1 and the far plane to 1.
TEST(Mtx44, OrthoProjGLMapsTheViewToTheUnitCube) {
    const ZEMtx44 p = ZEMtx44::OrthoProjGL(1280, 720, 0.01f, 1000);
    EXPECT_TRUE(Near(p * ZEVec3(640, 360, -0.01f), ZEVec3(1, 1, -1)));
    EXPECT_TRUE(Near(p * ZEVec3(-640, -360, -1000), ZEVec3(-1, -1, 1)));
    EXPECT_TRUE(Near(p * ZEVec3(0, 0, -1000), ZEVec3(0, 0, 1)));
    EXPECT_EQ(p(3, 3), 1.0f);
}

// Unlike OrthoProjGL, depth runs from 0 at the near plane to 1 at the far plane; z = -2, halfway
// between 1 and 3, gives 0.5.
TEST(Mtx44, OrthoProjMapsDepthToZeroOne) {
    const ZEMtx44 p = ZEMtx44::OrthoProj(2, 2, 1, 3);
    EXPECT_TRUE(Near((p * ZEVec3(0, 0, -1)).z, 0.0f));
    EXPECT_TRUE(Near((p * ZEVec3(0, 0, -3)).z, 1.0f));
    EXPECT_TRUE(Near(p * ZEVec3(1, -1, -2), ZEVec3(1, -1, 0.5f)));
}

// The clip-space point of p, divided by its w.
ZEVec3 Project(const ZEMtx44& m, const ZEVec3& p) {
    const ZEVec3 clip = m * p;
    // Operator * leaves w out, so the fourth row is applied by hand. For PerspProj it equals -p.z,
    // which is zero for a point level with the eye; the points used here give 1 and 10.
    const float w = m(3, 0) * p.x + m(3, 1) * p.y + m(3, 2) * p.z + m(3, 3);
    return clip / w;
}

TEST(Mtx44, PerspProjMapsTheFrustumToTheUnitCube) {
    const float fov = kHalfPi;  // a cotangent of 1
    const ZEMtx44 p = ZEMtx44::PerspProj(fov, 2.0f, 1.0f, 10.0f);
    // The field of view is vertical: the cotangent of half of it, 1, goes to (1, 1), and dividing
    // by the aspect of 2 gives 0.5. At distance 10 the frustum therefore reaches 20 sideways and
    // 10 up.
    EXPECT_TRUE(Near(p(0, 0), 0.5f));
    EXPECT_TRUE(Near(p(1, 1), 1.0f));
    EXPECT_EQ(p(3, 2), -1.0f);
    EXPECT_EQ(p(3, 3), 0.0f);
    EXPECT_TRUE(Near(Project(p, ZEVec3(2, 1, -1)), ZEVec3(1, 1, -1)));
    EXPECT_TRUE(Near(Project(p, ZEVec3(-20, -10, -10)), ZEVec3(-1, -1, 1)));
    // This overload takes width and height; 1280 / 640 is exactly 2, so no tolerance is needed.
    EXPECT_TRUE(Near(ZEMtx44::PerspProj(fov, 1280.0f, 640.0f, 1.0f, 10.0f), p, 0.0f));
}

TEST(Mtx44, LookAtMovesTheEyeToTheOrigin) {
    const ZEVec3 eye(0, 0, 5), target(0, 0, 0), up(0, 1, 0);
    const ZEMtx44 view = ZEMtx44::LookAt(eye, target, up);
    EXPECT_TRUE(Near(view * eye, ZEVec3(0, 0, 0)));
    EXPECT_TRUE(Near(view * target, ZEVec3(0, 0, -5)));
    EXPECT_TRUE(Near(ZEMtx44::InvLookAt(eye, target, up) * ZEVec3(0, 0, 0), eye));
}

TEST(Mtx44, InvLookAtUndoesLookAt) {
    // The up vector is neither unit length nor perpendicular to the view direction, so LookAt has
    // to straighten it for the inverse to hold.
    const ZEVec3 eye(3, -2, 7), target(-1, 4, 0.5f), up(0.2f, 1, 0.1f);
    const ZEMtx44 view = ZEMtx44::LookAt(eye, target, up);
    EXPECT_TRUE(Near(ZEMtx44::InvLookAt(eye, target, up) * view, ZEMtx44::Identity()));
    EXPECT_TRUE(Near(ZEMtx44::LookAt(3, -2, 7, -1, 4, 0.5f, 0.2f, 1, 0.1f), view, 0.0f));
    // The camera looks along its -z, with up on its +y side.
    const ZEVec3 ahead = view * (eye + (target - eye).Normalize());
    EXPECT_TRUE(Near(ahead, ZEVec3(0, 0, -1)));
    // Operator / drops the translation, as up is a direction. Just the sign is checked because up
    // also leans along the view.
    EXPECT_GT((view / up).y, 0.0f);
}

TEST(Mtx44, FromMtx33KeepsZ) {
    const float a = 0.6f;
    const ZEMtx44 m(ZEMtx33::RotRad(a));
    EXPECT_TRUE(Near(m * ZEVec3(1, 0, 7), ZEVec3(std::cos(a), std::sin(a), 7)));
    EXPECT_TRUE(Near(m, RotZ(a)));
}

// The 2D translation moves from the third column to the fourth, leaving z untouched. Assigning
// over a filled matrix shows that no old element survives.
TEST(Mtx44, AssignFromMtx33ReadsATwoDimensionalTransform) {
    const ZEMtx33 t = ZEMtx33::Translate(3, 4) * ZEMtx33::RotRad(0.5f);
    ZEMtx44 m = Sample44();
    EXPECT_EQ(&(m = t), &m);
    const ZEVec2 flat = t.MultVec(ZEVec2(1, 2));
    EXPECT_TRUE(Near(m * ZEVec3(1, 2, 5), ZEVec3(flat, 5)));
    const ZEMtx44 expected(t.m[0][0], t.m[0][1], 0, 3, t.m[1][0], t.m[1][1], 0, 4, 0, 0, 1, 0, 0, 0, 0, 1);
    EXPECT_TRUE(Near(m, expected, 0.0f));
}

// The cast drops the fourth row and column, so a 2D translation stored by the assignment above
// does not come back.
TEST(Mtx44, ToMtx33TakesTheUpperLeftBlock) {
    const ZEMtx33 block = static_cast<ZEMtx33>(ZEMtx44(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16));
    EXPECT_TRUE(SameBits(block, ZEMtx33(1, 2, 3, 5, 6, 7, 9, 10, 11)));
}

// Each number is followed by a space, including the last in a row. A capture has to be collected
// before the next one starts.
TEST(Mtx44, PrintWritesFourRows) {
    ::testing::internal::CaptureStdout();
    ZEMtx44::Identity().Print();
    const std::string text = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(text,
              "1.000000 0.000000 0.000000 0.000000 \n"
              "0.000000 1.000000 0.000000 0.000000 \n"
              "0.000000 0.000000 1.000000 0.000000 \n"
              "0.000000 0.000000 0.000000 1.000000 \n");
    ::testing::internal::CaptureStdout();
    ZEMtx44::Scale(-2.5f, 12, 0.5f).Print();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "-2.500000 0.000000 0.000000 0.000000 \n"
              "0.000000 12.000000 0.000000 0.000000 \n"
              "0.000000 0.000000 0.500000 0.000000 \n"
              "0.000000 0.000000 0.000000 1.000000 \n");
}

TEST(Mtx44, InverseUndoesTheMatrix) {
    const ZEMtx44 m = Sample44();
    const ZEMtx44 inverse = m.Inverse();
    EXPECT_TRUE(Near(inverse * m, ZEMtx44::Identity(), 1e-5f));
    EXPECT_TRUE(Near(m * inverse, ZEMtx44::Identity(), 1e-5f));
    ZEMtx44 inPlace = m;
    EXPECT_EQ(&inPlace.InverseThis(), &inPlace);
    EXPECT_TRUE(Near(inPlace, inverse, 0.0f));
}

// The second row is twice the first, so the determinant is 0 and the input comes back unchanged.
// Getting a result from Inverse is thus no proof that the matrix could be inverted.
TEST(Mtx44, InverseOfSingularKeepsTheMatrix) {
    const ZEMtx44 singular(1, 2, 3, 4, 2, 4, 6, 8, 0, 1, 0, 1, 5, 0, 0, 1);
    EXPECT_TRUE(Near(singular.Inverse(), singular, 0.0f));
    ZEMtx44 inPlace = singular;
    inPlace.InverseThis();
    EXPECT_TRUE(Near(inPlace, singular, 0.0f));
}

} // namespace
} // namespace ZEL::Test
