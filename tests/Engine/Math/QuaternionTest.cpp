/*
 * Checks Quaternion, stored as x, y, z and then the scalar w, and Transform3D, which combines a
 * position, a scale and a quaternion rotation. Quaternion results are compared with known values,
 * with rotated vectors and with the ZEMtx44 builders, so both rotation types must agree on
 * direction and order. A quaternion and its negative describe the same rotation, so conversions
 * from matrices are mostly compared with SameRotation. The Transform3D tests build on this: its
 * matrix is translation * rotation * scale, and Concat and InvConcat work on the three parts
 * separately.
 */
#include "MathTestHelpers.h"

#include <cmath>
#include <type_traits>

namespace ZEL::Test {
namespace {

// Four packed floats, copyable as raw bytes; an extra member or a virtual function would break the
// build here.
static_assert(sizeof(Quaternion) == 4 * sizeof(float) && std::is_trivially_copyable_v<Quaternion>);

constexpr float kHalfPi = 1.57079633f;
constexpr float kPiF = 3.14159265f;

// Drops the fourth row and column so that a 4x4 result can be compared with ToMtx33.
ZEMtx33 Block(const ZEMtx44& m) { return static_cast<ZEMtx33>(m); }

// The default has w = 1 and is the identity, while building from a vector alone sets w = 0, which
// is not a neutral rotation.
TEST(Quaternion, ConstructorsPlaceTheScalarLast) {
    EXPECT_TRUE(Near(Quaternion(), Quaternion(0, 0, 0, 1), 0.0f));
    EXPECT_TRUE(Near(Quaternion(ZEVec3(1, 2, 3)), Quaternion(1, 2, 3, 0), 0.0f));
    EXPECT_TRUE(Near(Quaternion(ZEVec3(1, 2, 3), 4), Quaternion(1, 2, 3, 4), 0.0f));
    Quaternion q(1, 2, 3, 4);
    q.SetIdentity();
    EXPECT_TRUE(Near(q, Quaternion(), 0.0f));
}

TEST(Quaternion, IdentityRotatesNothing) {
    const ZEVec3 vectors[] = {{1, 0, 0}, {0.3f, -2, 5}, {0, 0, 0}};
    for (const ZEVec3& v : vectors) {
        EXPECT_TRUE(Near(Quaternion() * v, v, 0.0f));
    }
}

// The quaternion holds the sine and cosine of half the angle: a quarter turn about z is (0, 0,
// 0.7071, 0.7071).
TEST(Quaternion, AxisAngleRotatesCounterClockwise) {
    const Quaternion q = Quaternion::MakeAxisAngle(ZEVec3(0, 0, 1), kHalfPi);
    EXPECT_TRUE(Near(q * ZEVec3(1, 0, 0), ZEVec3(0, 1, 0)));
    EXPECT_TRUE(Near(Quaternion::MakeAxisAngle(ZEVec3(1, 0, 0), kHalfPi) * ZEVec3(0, 1, 0), ZEVec3(0, 0, 1)));
    Quaternion set;
    EXPECT_EQ(&set.FromAxisAngle(ZEVec3(0, 0, 1), kHalfPi), &set);
    EXPECT_TRUE(Near(set, q, 0.0f));
}

// The axis is not brought to unit length on its own. (0, 0, 2) gives (0, 0, 1.4142, 0.7071) with
// length 1.5811, and dividing by that yields the values below. That is a turn of about 127 degrees
// instead of 90, so callers must pass a unit axis to get the angle they ask for.
TEST(Quaternion, AxisAngleNormalisesTheWholeQuaternion) {
    EXPECT_TRUE(Near(Quaternion::MakeAxisAngle(ZEVec3(0, 0, 2), kHalfPi), Quaternion(0, 0, 0.894427f, 0.447214f)));
}

TEST(Quaternion, ProductAppliesTheRightFactorFirst) {
    const Quaternion rx = Quaternion::MakeAxisAngle(ZEVec3(1, 0, 0), 0.7f);
    const Quaternion rz = Quaternion::MakeAxisAngle(ZEVec3(0, 0, 1), -1.1f);
    const ZEVec3 v(0.5f, 2, -1);
    EXPECT_TRUE(Near((rz * rx) * v, rz * (rx * v)));
    EXPECT_TRUE(Near((rz * rx).ToMtx33(), rz.ToMtx33() * rx.ToMtx33()));
}

// The raw product is (2, 2, 0, 0); both * and *= scale it to length 1, which keeps long chains of
// rotations from drifting.
TEST(Quaternion, ProductIsNormalised) {
    const Quaternion a(0, 0, 0, 2);
    const Quaternion b(1, 1, 0, 0);
    EXPECT_TRUE(Near((a * b).Length(), 1.0f));
    EXPECT_TRUE(Near(a * b, Quaternion(0.707107f, 0.707107f, 0, 0)));
    Quaternion c = a;
    EXPECT_EQ(&(c *= b), &c);
    EXPECT_TRUE(Near(c, a * b, 0.0f));
}

// A product of length 0 cannot be normalised, so it falls back to the identity instead of dividing
// by zero.
TEST(Quaternion, ProductOfZerosIsTheIdentity) {
    const Quaternion zero(0, 0, 0, 0);
    EXPECT_TRUE(Near(zero * zero, Quaternion(), 0.0f));
    Quaternion q = zero;
    q *= zero;
    EXPECT_TRUE(Near(q, Quaternion(), 0.0f));
}

// Both operands are the same object, so *= must finish reading before it writes.
TEST(Quaternion, ProductWithItselfDoublesTheAngle) {
    Quaternion q = Quaternion::MakeAxisAngle(ZEVec3(0, 1, 0), 0.4f);
    q *= q;
    EXPECT_TRUE(Near(q, Quaternion::MakeAxisAngle(ZEVec3(0, 1, 0), 0.8f)));
}

TEST(Quaternion, InverseUndoesTheRotation) {
    const Quaternion q = Quaternion::MakeAxisAngle(ZEVec3(0.6f, 0, 0.8f), 1.3f);
    EXPECT_TRUE(Near(q * q.Inverse(), Quaternion()));
    EXPECT_TRUE(Near(Quaternion(0, 0, 0, 2).Inverse(), Quaternion(0, 0, 0, 0.5f)));
    // The inverse negates x, y and z and divides by the squared length, 1 + 4 + 9 + 16 = 30. For a
    // unit quaternion the division changes nothing.
    EXPECT_TRUE(Near(Quaternion(1, 2, 3, 4).Inverse(), Quaternion(-1, -2, -3, 4) / 30.0f));
}

// Unlike the product of two quaternions, these operators do not normalise: a * 2 really has twice
// the length.
TEST(Quaternion, ComponentwiseArithmetic) {
    const Quaternion a(1, 2, 3, 4);
    const Quaternion b(0.5f, -1, 2, 0);
    EXPECT_TRUE(Near(a + b, Quaternion(1.5f, 1, 5, 4)));
    EXPECT_TRUE(Near(a - b, Quaternion(0.5f, 3, 1, 4)));
    EXPECT_TRUE(Near(a * 2.0f, Quaternion(2, 4, 6, 8)));
    EXPECT_TRUE(Near(a / 2.0f, Quaternion(0.5f, 1, 1.5f, 2)));
    EXPECT_EQ(a.Dot(b), 4.5f);
    EXPECT_EQ(Quaternion(1, 2, 2, 4).Length(), 5.0f);
    Quaternion c = a;
    EXPECT_EQ(&(c += b), &c);
    EXPECT_EQ(&(c -= b), &c);
    EXPECT_EQ(&(c *= 4.0f), &c);
    EXPECT_EQ(&(c /= 2.0f), &c);
    // Adding and subtracting b cancels out, then 4 / 2 leaves 2 * a.
    EXPECT_TRUE(Near(c, a * 2.0f));
    c += c;
    EXPECT_TRUE(Near(c, a * 4.0f));
}

TEST(Quaternion, Normalize) {
    EXPECT_TRUE(Near(Quaternion(1, 2, 2, 4).Normalize(), Quaternion(0.2f, 0.4f, 0.4f, 0.8f)));
    Quaternion q(0, 3, 0, 4);
    q.NormalizeThis();
    EXPECT_TRUE(Near(q, Quaternion(0, 0.6f, 0, 0.8f)));
}

// Rotating a vector does not normalise the quaternion first, so one of length 2 also changes the
// vector's length. Results of + or of scaling need Normalize before they are used as rotations.
TEST(Quaternion, RotatingWithANonUnitQuaternionIsNotAPureRotation) {
    const ZEVec3 v(1, 0, 0);
    const Quaternion doubled = Quaternion::MakeAxisAngle(ZEVec3(0, 0, 1), kHalfPi) * 2.0f;
    EXPECT_FALSE(Near((doubled * v).Length(), 1.0f, 1e-2f));
}

TEST(Quaternion, EulerXYZMatchesTheMatrixRotation) {
    const Quaternion q = Quaternion::MakeEulerXYZ(0.1f, 0.2f, 0.3f);
    EXPECT_TRUE(Near(q.ToMtx33(), Block(ZEMtx44::RotateXYZ(0.1f, 0.2f, 0.3f))));
    EXPECT_TRUE(Near(q.ToEulerXYZ(), ZEVec3(0.1f, 0.2f, 0.3f)));
    EXPECT_TRUE(Near(q.Length(), 1.0f));
    Quaternion set;
    EXPECT_EQ(&set.FromEulerXYZ(0.1f, 0.2f, 0.3f), &set);
    EXPECT_TRUE(Near(set, q, 0.0f));
    // The outer angles go past a quarter turn, which catches a conversion that is right just for
    // small angles.
    const Quaternion wide = Quaternion::MakeEulerXYZ(-2.0f, 1.0f, 2.8f);
    EXPECT_TRUE(Near(wide.ToMtx33(), Block(ZEMtx44::RotateXYZ(-2.0f, 1.0f, 2.8f))));
}

// At this angle x and z cannot be told apart, so they are required to be finite but not to match
// the input. The loop runs x from -3 to 2.97, and ASSERT stops at the first failure instead of
// reporting hundreds.
TEST(Quaternion, ToEulerXYZAtAQuarterTurnAboutYIsFinite) {
    // Rounding puts the matrix's sine element just beyond 1 for many of these.
    for (int i = 0; i < 200; ++i) {
        const float x = -3.0f + 0.03f * static_cast<float>(i);
        for (float y : {kHalfPi, -kHalfPi}) {
            const ZEVec3 angles = Quaternion::MakeEulerXYZ(x, y, 0.7f).ToEulerXYZ();
            ASSERT_TRUE(std::isfinite(angles.x) && std::isfinite(angles.z)) << x << ", " << y;
            ASSERT_TRUE(Near(angles.y, y, 1e-3f)) << x << ", " << y;
        }
    }
}

TEST(Quaternion, ToMtx44PadsWithTheIdentity) {
    const Quaternion q = Quaternion::MakeEulerXYZ(0.5f, -0.3f, 1.2f);
    const ZEMtx44 m = q.ToMtx44();
    EXPECT_TRUE(Near(Block(m), q.ToMtx33(), 0.0f));
    for (unsigned i = 0; i < 3; ++i) {
        EXPECT_EQ(m(i, 3), 0.0f);
        EXPECT_EQ(m(3, i), 0.0f);
    }
    EXPECT_EQ(m(3, 3), 1.0f);
}

// These half turns have a trace of -1 and therefore w = 0, so a conversion that divides by w would
// fail; it has to start from the largest diagonal element.
TEST(Quaternion, MakeMatrix33OfKnownMatrices) {
    EXPECT_TRUE(Near(Quaternion::MakeMatrix33(ZEMtx33()), Quaternion(), 0.0f));
    EXPECT_TRUE(Near(Quaternion::MakeMatrix33(ZEMtx33(1, 0, 0, 0, -1, 0, 0, 0, -1)), Quaternion(1, 0, 0, 0)));
    EXPECT_TRUE(Near(Quaternion::MakeMatrix33(ZEMtx33(-1, 0, 0, 0, 1, 0, 0, 0, -1)), Quaternion(0, 1, 0, 0)));
    EXPECT_TRUE(Near(Quaternion::MakeMatrix33(ZEMtx33(-1, 0, 0, 0, -1, 0, 0, 0, 1)), Quaternion(0, 0, 1, 0)));
}

// One case per branch of the conversion: positive trace, then the largest diagonal element
// in x, y and z.
const Quaternion kBranchCases[] = {
    Quaternion::MakeAxisAngle(ZEVec3(0.36f, 0.48f, 0.8f), 0.9f),
    Quaternion::MakeAxisAngle(ZEVec3(0.96f, 0.28f, 0), 2.8f),
    Quaternion::MakeAxisAngle(ZEVec3(0.28f, 0.96f, 0), -2.8f),
    Quaternion::MakeAxisAngle(ZEVec3(0, 0.6f, 0.8f), 3.0f),
};

// The trace is 1 + 2 * cos(angle), so it turns negative beyond about 2.09 radians: 0.9 takes the
// first branch, while 2.8, -2.8 and 3.0 reach the others.
TEST(Quaternion, MakeMatrix33RoundTripsUpToSign) {
    for (const Quaternion& q : kBranchCases) {
        const ZEMtx33 m = q.ToMtx33();
        EXPECT_TRUE(SameRotation(Quaternion::MakeMatrix33(m), q));
        Quaternion set;
        EXPECT_EQ(&set.FromMtx33(m), &set);
        EXPECT_TRUE(SameRotation(set, q));
        EXPECT_EQ(&set.FromMtx44(q.ToMtx44()), &set);
        EXPECT_TRUE(SameRotation(set, q));
    }
}

// The translation (5, 6, 7) lies in the fourth column and must not disturb the rotation.
TEST(Quaternion, FromMtx44ReadsOnlyTheRotationBlock) {
    const Quaternion q = Quaternion::MakeEulerXYZ(0.2f, 0.4f, -0.6f);
    Quaternion set;
    set.FromMtx44(ZEMtx44::Translate(5, 6, 7) * q.ToMtx44());
    EXPECT_TRUE(SameRotation(set, q));
}

TEST(Quaternion, MakeLookAtTurnsMinusZTowardsTheDirection) {
    EXPECT_TRUE(Near(Quaternion::MakeLookAt(ZEVec3(0, 0, -1), ZEVec3(0, 1, 0)), Quaternion()));
    EXPECT_TRUE(Near(Quaternion::MakeLookAt(ZEVec3(1, 0, 0), ZEVec3(0, 1, 0)) * ZEVec3(0, 0, -1), ZEVec3(1, 0, 0)));
    // Each direction has unit length and none is parallel to up, where no sideways axis could be
    // derived. The first needs a half turn from -z.
    const ZEVec3 directions[] = {{0, 0, 1}, {-1, 0, 0}, {0.6f, 0, 0.8f}, {0.48f, 0.6f, -0.64f}, {0, 0.8f, 0.6f}};
    for (const ZEVec3& dir : directions) {
        const Quaternion q = Quaternion::MakeLookAt(dir, ZEVec3(0, 1, 0));
        EXPECT_TRUE(Near(q.Length(), 1.0f, 1e-4f)) << dir.x << ", " << dir.y << ", " << dir.z;
        EXPECT_TRUE(Near(q * ZEVec3(0, 0, -1), dir, 1e-4f)) << dir.x << ", " << dir.y << ", " << dir.z;
        // Local +y stays on the side of up.
        EXPECT_GT((q * ZEVec3(0, 1, 0)).y, 0.0f) << dir.x << ", " << dir.y << ", " << dir.z;
    }
}

// The third argument selects the overload: Euler angles in XYZ order, a 3x3 matrix or a
// quaternion. The default scale is 1, since 0 would collapse everything onto the position.
TEST(Transform3D, ConstructorsBuildTheRotation) {
    const Transform3D d;
    EXPECT_TRUE(Near(d.mPosition, ZEVec3(0, 0, 0), 0.0f));
    EXPECT_TRUE(Near(d.mScale, ZEVec3(1, 1, 1), 0.0f));
    EXPECT_TRUE(Near(d.mRotation, Quaternion(), 0.0f));
    const Transform3D angles(ZEVec3(1, 2, 3), ZEVec3(4, 5, 6), ZEVec3(0.1f, 0.2f, 0.3f));
    EXPECT_TRUE(Near(angles.mRotation, Quaternion::MakeEulerXYZ(0.1f, 0.2f, 0.3f), 0.0f));
    EXPECT_TRUE(Near(angles.mPosition, ZEVec3(1, 2, 3), 0.0f));
    EXPECT_TRUE(Near(angles.mScale, ZEVec3(4, 5, 6), 0.0f));
    const Transform3D matrix(ZEVec3(), ZEVec3(1), ZEMtx33(1, 0, 0, 0, -1, 0, 0, 0, -1));
    EXPECT_TRUE(Near(matrix.mRotation, Quaternion(1, 0, 0, 0)));
    const Quaternion q(0, 0.6f, 0, 0.8f);
    EXPECT_TRUE(Near(Transform3D(ZEVec3(), ZEVec3(1), q).mRotation, q, 0.0f));
}

// Points are scaled first, then rotated, then moved. The negative z scale checks that mirroring
// survives.
TEST(Transform3D, GetMatrixIsTranslateRotateScale) {
    const Transform3D t(ZEVec3(1, -2, 3), ZEVec3(2, 0.5f, -1), ZEVec3(0.3f, -0.6f, 1.1f));
    EXPECT_TRUE(Near(t.GetMatrix(), ZEMtx44::Translate(1, -2, 3) * ZEMtx44::RotateXYZ(0.3f, -0.6f, 1.1f) *
                                        ZEMtx44::Scale(2, 0.5f, -1)));
}

TEST(Transform3D, GetInverseMatrixUndoesGetMatrix) {
    const Transform3D t(ZEVec3(1, -2, 3), ZEVec3(2, 0.5f, -1), ZEVec3(0.3f, -0.6f, 1.1f));
    EXPECT_TRUE(Near(t.GetMatrix() * t.GetInverseMatrix(), ZEMtx44::Identity()));
    EXPECT_TRUE(Near(t.GetInverseMatrix() * t.GetMatrix(), ZEMtx44::Identity()));
}

// Dividing by a scale of 0.000001 would blow x up a million times. The inverse gives 0 on that
// axis instead, so going back through it loses x.
TEST(Transform3D, GetInverseMatrixFlattensANearZeroScale) {
    const Transform3D t(ZEVec3(1, 2, 3), ZEVec3(0.000001f, 1, 1), ZEVec3(0.2f, 0.1f, 0));
    const ZEVec3 points[] = {{0, 0, 0}, {5, -4, 2}};
    for (const ZEVec3& p : points) {
        EXPECT_EQ((t.GetInverseMatrix() * p).x, 0.0f);
    }
}

// The child's position is scaled to (2, 0, 0), turned to (0, 2, 0) and moved to (1, 2, 0); scales
// multiply component by component.
TEST(Transform3D, ConcatComposesPartByPart) {
    const Transform3D parent(ZEVec3(1, 0, 0), ZEVec3(2, 2, 2), Quaternion::MakeAxisAngle(ZEVec3(0, 0, 1), kHalfPi));
    const Transform3D child(ZEVec3(1, 0, 0), ZEVec3(1, 2, 3), Quaternion());
    const Transform3D world = parent * child;
    EXPECT_TRUE(Near(world.mPosition, ZEVec3(1, 2, 0)));
    EXPECT_TRUE(Near(world.mScale, ZEVec3(2, 4, 6)));
    EXPECT_TRUE(Near(world.mRotation, parent.mRotation));
    const Transform3D same = parent.Concat(child);
    EXPECT_TRUE(Near(same.mPosition, world.mPosition, 0.0f));
}

// The parent's scale must be uniform here. An uneven one followed by a rotated child produces
// shear, which a position, rotation and scale cannot hold, so the matrices would differ.
TEST(Transform3D, ConcatMatchesTheMatrixProductForUniformScale) {
    const Transform3D parent(ZEVec3(1, -1, 2), ZEVec3(1.5f), ZEVec3(0.4f, 0.2f, -0.9f));
    const Transform3D child(ZEVec3(-2, 0.5f, 1), ZEVec3(0.5f, 2, 1), ZEVec3(-1, 0.3f, 0.6f));
    EXPECT_TRUE(Near((parent * child).GetMatrix(), parent.GetMatrix() * child.GetMatrix(), 1e-5f));
}

// An uneven parent scale is fine here because InvConcat undoes Concat part by part, without going
// through matrices.
TEST(Transform3D, InvConcatGivesBackTheChild) {
    const Transform3D parent(ZEVec3(1, -1, 2), ZEVec3(2, 0.5f, 3), ZEVec3(0.4f, 0.2f, -0.9f));
    const Transform3D child(ZEVec3(-2, 0.5f, 1), ZEVec3(0.5f, 2, 1), ZEVec3(-1, 0.3f, 0.6f));
    const Transform3D back = parent.InvConcat(parent * child);
    EXPECT_TRUE(Near(back.mPosition, child.mPosition, 1e-5f));
    EXPECT_TRUE(Near(back.mScale, child.mScale, 1e-5f));
    EXPECT_TRUE(SameRotation(back.mRotation, child.mRotation, 1e-5f));
}

// Where the parent's scale is 0 there is nothing to divide by, so x is passed through: scale (5, 6
// / 1, 8 / 2) and position (3, 4 / 1, 6 / 2).
TEST(Transform3D, InvConcatKeepsComponentsOfAFlattenedAxis) {
    const Transform3D parent(ZEVec3(0, 0, 0), ZEVec3(0, 1, 2), Quaternion());
    const Transform3D other(ZEVec3(3, 4, 6), ZEVec3(5, 6, 8), Quaternion());
    const Transform3D local = parent.InvConcat(other);
    EXPECT_TRUE(Near(local.mScale, ZEVec3(5, 6, 4)));
    EXPECT_TRUE(Near(local.mPosition, ZEVec3(3, 4, 3)));
}

// The half turn takes (1, 0, 0) to (-1, 0, 0) before the position is added, giving 9; rotating
// after the move would give -11.
TEST(Transform3D, RotationIsAppliedAroundThePosition) {
    const Transform3D t(ZEVec3(10, 0, 0), ZEVec3(1), Quaternion::MakeAxisAngle(ZEVec3(0, 0, 1), kPiF));
    EXPECT_TRUE(Near(t.GetMatrix() * ZEVec3(1, 0, 0), ZEVec3(9, 0, 0)));
}

} // namespace
} // namespace ZEL::Test
