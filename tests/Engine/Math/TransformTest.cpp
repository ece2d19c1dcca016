/*
 * Checks how a Transform, made of a 2D scale, a 3D position and one angle, is built, turned into
 * matrices, combined with another and applied to points. Expected values are worked by hand or
 * built from elementary translate, rotate and scale matrices. Two departures from plain matrix
 * algebra are held fixed: Concat gives a pure scale-rotate-translate where a product would shear,
 * and the inverse matrices flatten an axis whose scale is close to zero. The optional last
 * argument of Near is the tolerance.
 */
#include "MathTestHelpers.h"

#include <cmath>
#include <cstddef>
#include <type_traits>

namespace ZEL::Test {
namespace {

// The transform component's readers and writers rely on this order of storage.
static_assert(std::is_standard_layout_v<Transform> && offsetof(Transform, mScale) == 0 &&
              offsetof(Transform, mPosition) == 8 && offsetof(Transform, mRotation) == 20);
static_assert(std::is_trivially_copyable_v<Transform>);

constexpr float kHalfPi = 1.57079633f;

// Takes scale before position, as in storage, whereas the constructor takes position first; the
// two are easy to swap when adding cases.
Transform Make(ZEVec2 scale, ZEVec3 position, float rotation) { return Transform(position, scale, rotation); }

TEST(Transform, ConstructorTakesPositionScaleRotation) {
    const Transform t(ZEVec3(1, 2, 3), ZEVec2(4, 5), 0.5f);
    EXPECT_TRUE(Near(t.mScale, ZEVec2(4, 5)));
    EXPECT_TRUE(Near(t.mPosition, ZEVec3(1, 2, 3)));
    EXPECT_EQ(t.mRotation, 0.5f);
    const Transform d;
    EXPECT_TRUE(Near(d, Make(ZEVec2(1, 1), ZEVec3(0, 0, 0), 0), 0.0f));
}

TEST(Transform, DefaultGivesIdentityMatrices) {
    const Transform t;
    EXPECT_TRUE(Near(t.GetMatrix(), ZEMtx33(), 0.0f));
    EXPECT_TRUE(Near(t.GetInvMatrix(), ZEMtx33(), 0.0f));
    EXPECT_TRUE(Near(t.GetMatrix44(), ZEMtx44::Identity(), 0.0f));
    EXPECT_TRUE(Near(t.GetInvMatrix44(), ZEMtx44::Identity(), 0.0f));
}

TEST(Transform, ConcatComposesPartByPart) {
    // The child's offset (1, 0) is scaled by 2 to (2, 0), turned a quarter to (0, 2) and moved by
    // (10, 0) to (10, 2); depths add, 1 + 2 = 3.
    const Transform parent = Make(ZEVec2(2, 2), ZEVec3(10, 0, 1), kHalfPi);
    const Transform child = Make(ZEVec2(1, 1), ZEVec3(1, 0, 2), 0);
    const Transform expected = Make(ZEVec2(2, 2), ZEVec3(10, 2, 3), kHalfPi);
    EXPECT_TRUE(Near(parent.Concat(child), expected));
    EXPECT_TRUE(Near(parent * child, expected));
    Transform t = parent;
    EXPECT_EQ(&(t *= child), &t);
    EXPECT_TRUE(Near(t, expected));
}

TEST(Transform, ConcatWithItself) {
    Transform t = Make(ZEVec2(2, 3), ZEVec3(1, 1, 1), 0.5f);
    // The right operand is a copy here, so aliasing cannot affect this result; t *= t must match
    // it while overwriting the values it reads.
    const Transform expected = t * Transform(t);
    t *= t;
    EXPECT_TRUE(Near(t, expected));
}

TEST(Transform, ConcatOfUnequalScaleAndTurnedChildHasNoShear) {
    const Transform parent = Make(ZEVec2(2, 1), ZEVec3(3, -1, 0), 0.3f);
    const Transform child = Make(ZEVec2(1, 1), ZEVec3(1, 2, 0), 0.785f);
    const Transform world = parent * child;
    // The child's origin lands where the parent maps it...
    EXPECT_TRUE(Near(ZEVec2(world.mPosition), parent.MultVec(ZEVec2(child.mPosition))));
    // ...but the result is a pure scale-rotate-translate, not the sheared product.
    const ZEMtx33 drawn = world.GetMatrix();
    // The dot product of the two drawn axes is zero while they stay perpendicular, which a shear
    // would break.
    EXPECT_TRUE(Near(drawn.m[0][0] * drawn.m[0][1] + drawn.m[1][0] * drawn.m[1][1], 0.0f));
    EXPECT_FALSE(Near(drawn, parent.GetMatrix() * child.GetMatrix(), 1e-3f));
}

TEST(Transform, ConcatMatchesTheMatrixProductForUniformScale) {
    // A uniform scale commutes with rotation, so composing the parts agrees with the matrix
    // product even though the child's own scale is uneven.
    const Transform parent = Make(ZEVec2(1.5f, 1.5f), ZEVec3(3, -1, 0), 0.3f);
    const Transform child = Make(ZEVec2(0.5f, 2), ZEVec3(1, 2, 0), -1.2f);
    EXPECT_TRUE(Near((parent * child).GetMatrix(), parent.GetMatrix() * child.GetMatrix()));
}

TEST(Transform, InverseConcatGivesBackTheChildWithDepthZero) {
    const Transform parent = Make(ZEVec2(2, 2), ZEVec3(10, 0, 1), kHalfPi);
    const Transform child = Make(ZEVec2(1, 1), ZEVec3(1, 0, 2), 0);
    // Subtracting depths would give 3 - 1 = 2, the child's own depth, but InverseConcat sets z to
    // 0, so it does not fully undo Concat.
    EXPECT_TRUE(Near(parent.InverseConcat(parent * child), Make(ZEVec2(1, 1), ZEVec3(1, 0, 0), 0)));

    const Transform skewed = Make(ZEVec2(2, 0.5f), ZEVec3(-4, 3, 7), 2.0f);
    const Transform other = Make(ZEVec2(3, 1), ZEVec3(5, 5, 9), -0.5f);
    const Transform local = skewed.InverseConcat(other);
    // Scales divide, 3 / 2 = 1.5 and 1 / 0.5 = 2, and angles subtract, -0.5 - 2 = -2.5.
    EXPECT_TRUE(Near(local.mScale, ZEVec2(1.5f, 2)));
    EXPECT_TRUE(Near(local.mRotation, -2.5f));
    EXPECT_TRUE(Near(ZEVec2(local.mPosition), skewed.InvMultVec(ZEVec2(5, 5))));
    EXPECT_EQ(local.mPosition.z, 0.0f);
}

TEST(Transform, MultVecAndInvMultVec) {
    const Transform t = Make(ZEVec2(2, 4), ZEVec3(1, 1, 5), 0);
    EXPECT_TRUE(Near(t.InvMultVec(ZEVec3(3, 5, 6)), ZEVec3(1, 1, 1)));
    EXPECT_TRUE(Near(t.InvMultVec(ZEVec2(3, 5)), ZEVec2(1, 1)));
    EXPECT_TRUE(Near(t.MultVec(ZEVec2(1, 1)), ZEVec2(3, 5)));
    EXPECT_TRUE(Near(t * ZEVec2(1, 1), ZEVec2(3, 5)));
}

TEST(Transform, InvMultVecUndoesMultVec) {
    const Transform t = Make(ZEVec2(-1.5f, 0.25f), ZEVec3(4, -2, 3), 2.3f);
    const ZEVec2 p(0.7f, -3.0f);
    EXPECT_TRUE(Near(t.InvMultVec(t.MultVec(p)), p, 1e-4f));
    EXPECT_TRUE(Near(t.MultVec(p), t.GetMatrix().MultVec(p)));
    EXPECT_TRUE(Near(t.InvMultVec(p), t.GetInvMatrix().MultVec(p), 1e-4f));
    EXPECT_TRUE(Near(t.InvMultVec(ZEVec3(p, 10)).z, 7.0f));
}

TEST(Transform, MatricesFollowTranslateRotateScale) {
    const Transform t = Make(ZEVec2(2, -3), ZEVec3(4, 5, 6), 0.9f);
    EXPECT_TRUE(Near(t.GetMatrix(), ZEMtx33::Translate(4, 5) * ZEMtx33::RotRad(0.9f) * ZEMtx33::Scale(2, -3)));
    EXPECT_TRUE(Near(t.GetMatrix44(), ZEMtx44::Translate(4, 5, 6) * ZEMtx44::RotateXYZ(0, 0, 0.9f) *
                                          ZEMtx44::Scale(2, -3, 1)));
    // The inverse takes the opposite steps in reverse order: move back, turn back, then divide by
    // the scale.
    EXPECT_TRUE(Near(t.GetInvMatrix(),
                     ZEMtx33::Scale(0.5f, -1.0f / 3) * ZEMtx33::RotRad(-0.9f) * ZEMtx33::Translate(-4, -5)));
    EXPECT_TRUE(Near(t.GetInvMatrix44(), ZEMtx44::Scale(0.5f, -1.0f / 3, 1) * ZEMtx44::RotateXYZ(0, 0, -0.9f) *
                                             ZEMtx44::Translate(-4, -5, -6)));
}

TEST(Transform, InverseMatricesUndoTheMatrices) {
    const Transform t = Make(ZEVec2(0.5f, 3), ZEVec3(-2, 7, 1.5f), -2.1f);
    EXPECT_TRUE(Near(t.GetMatrix() * t.GetInvMatrix(), ZEMtx33(), 1e-5f));
    EXPECT_TRUE(Near(t.GetMatrix44() * t.GetInvMatrix44(), ZEMtx44::Identity(), 1e-5f));
}

TEST(Transform, InverseMatricesFlattenANearZeroScale) {
    const Transform t = Make(ZEVec2(0.000001f, 2), ZEVec3(3, 4, 5), 0.4f);
    // A plain inverse would multiply x by a million. The origin is among the points because the
    // translation part has to be flattened too, not just the factors on x and y.
    const ZEVec2 points[] = {{0, 0}, {10, -3}, {-7, 8}};
    for (const ZEVec2& p : points) {
        EXPECT_EQ(t.GetInvMatrix().MultVec(p).x, 0.0f);
        EXPECT_EQ((t.GetInvMatrix44() * ZEVec3(p, 1)).x, 0.0f);
    }
    // The other axis is still inverted.
    EXPECT_TRUE(Near(t.GetInvMatrix().MultVec(t.MultVec(ZEVec2(0, 1))).y, 1.0f));
    // The threshold looks at magnitude: -0.00001 is negative but not near enough to zero, so its
    // axis is still inverted.
    EXPECT_FALSE(Make(ZEVec2(-0.00001f, 2), ZEVec3(0, 0, 0), 0).GetInvMatrix().m[0][0] == 0.0f);
}

} // namespace
} // namespace ZEL::Test
