// An independent check of the library's arithmetic against glm on seeded random inputs.
// glm stores matrices column by column (g[col][row]) and quaternions as (w, x, y, z) in its
// constructor; the helpers below convert.
#include "MathTestHelpers.h"

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/matrix_transform_2d.hpp>

#include <random>

namespace ZEL::Test {
namespace {

// Counts accepted matrices in the two inverse tests and loop passes elsewhere, so a skipped case
// is drawn again in the former but not in LookAt.
constexpr int kRuns = 300;

// Element (r, c) goes to g[c][r], so the translation x at m.m[0][2] lands in g[2][0]. Leaving out
// the swap here and in FromGlm would not cancel in a product: it would compare a * b with b * a.
glm::mat3 ToGlm(const ZEMtx33& m) {
    glm::mat3 g;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            g[c][r] = m.m[r][c];
        }
    }
    return g;
}

ZEMtx33 FromGlm(const glm::mat3& g) {
    ZEMtx33 m;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            m.m[r][c] = g[c][r];
        }
    }
    return m;
}

// Goes through operator()(r, c) rather than the flat array, so the conversion does not depend on
// how the sixteen floats are laid out.
glm::mat4 ToGlm(const ZEMtx44& m) {
    glm::mat4 g;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            g[c][r] = m(r, c);
        }
    }
    return g;
}

ZEMtx44 FromGlm(const glm::mat4& g) {
    ZEMtx44 m;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            m(r, c) = g[c][r];
        }
    }
    return m;
}

// glm takes w first and Quaternion takes it last. The identity is glm::quat(1, 0, 0, 0) on one
// side and Quaternion(0, 0, 0, 1) on the other.
glm::quat ToGlm(const Quaternion& q) { return glm::quat(q.w, q.x, q.y, q.z); }
Quaternion FromGlm(const glm::quat& g) { return Quaternion(g.x, g.y, g.z, g.w); }
glm::vec3 ToGlm(const ZEVec3& v) { return glm::vec3(v.x, v.y, v.z); }
ZEVec3 FromGlm(const glm::vec3& g) { return ZEVec3(g.x, g.y, g.z); }

// Source of the random inputs. Each test makes its own with a fixed seed, so a failing run number
// leads back to the same input in the same build, whichever other tests ran.
class Draw {
public:
    explicit Draw(unsigned seed) : mEngine(seed) {}

    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(mEngine); }

    ZEVec3 Vec3(float lo, float hi) { return ZEVec3(Uniform(lo, hi), Uniform(lo, hi), Uniform(lo, hi)); }

    // Draws from a cube and tries again while the vector is too short to normalise accurately.
    // (0.05, 0.05, 0.05) has length 0.087 and is rejected. Directions are not spread evenly over
    // the sphere, which these checks do not need.
    ZEVec3 UnitVec3() {
        for (;;) {
            const ZEVec3 v = Vec3(-1, 1);
            if (v.Length() > 0.1f) {
                return v.Normalize();
            }
        }
    }

    // The angle stays just inside plus and minus pi, so the half angle stays below 1.55 and its
    // cosine above 0.02.
    Quaternion UnitQuat() { return Quaternion::MakeAxisAngle(UnitVec3(), Uniform(-3.1f, 3.1f)); }

    // Fills the third row at random too, so the products and inverses are checked for general
    // matrices and not just for affine ones.
    ZEMtx33 Mtx33(float lo, float hi) {
        ZEMtx33 m;
        for (auto& row : m.m) {
            for (float& e : row) {
                e = Uniform(lo, hi);
            }
        }
        return m;
    }

    ZEMtx44 Mtx44(float lo, float hi) {
        ZEMtx44 m;
        for (float& e : m.m) {
            e = Uniform(lo, hi);
        }
        return m;
    }

private:
    // Every draw advances this one engine, so adding or reordering draws in a test changes all the
    // inputs after that point.
    std::mt19937 mEngine;
};

// The tolerance grows with the values: an element can reach 3 * 3 * 3 = 27, where Near accepts a
// difference of about 0.00027.
TEST(GlmCrossCheck, Mtx33Product) {
    Draw draw(101);
    for (int i = 0; i < kRuns; ++i) {
        const ZEMtx33 a = draw.Mtx33(-3, 3);
        const ZEMtx33 b = draw.Mtx33(-3, 3);
        ASSERT_TRUE(Near(a * b, FromGlm(ToGlm(a) * ToGlm(b)))) << "run " << i;
    }
}

TEST(GlmCrossCheck, Mtx33DeterminantAndInverse) {
    Draw draw(102);
    int inverted = 0;
    // Loops until kRuns matrices have been inverted. The determinant is compared before the skip,
    // so nearly singular matrices still take part in that check.
    while (inverted < kRuns) {
        ZEMtx33 m = draw.Mtx33(-2, 2);
        const float det = ZEMtx33Determinant(&m);
        ASSERT_TRUE(Near(det, glm::determinant(ToGlm(m)), 1e-5f));
        // Dividing by a small determinant magnifies rounding in both libraries. With elements
        // within 2 a cofactor is at most 8, so a determinant of at least 1 keeps the inverse
        // within 8.
        if (std::fabs(det) < 1.0f) {
            continue;
        }
        ZEMtx33 inverse;
        // The inverse function also returns the determinant, which must agree with the separate
        // determinant function.
        ASSERT_TRUE(Near(ZEMtx33Inverse(&inverse, &m), det, 1e-5f));
        ASSERT_TRUE(Near(inverse, FromGlm(glm::inverse(ToGlm(m))), 1e-4f)) << "run " << inverted;
        ++inverted;
    }
}

TEST(GlmCrossCheck, Mtx44Product) {
    Draw draw(103);
    for (int i = 0; i < kRuns; ++i) {
        const ZEMtx44 a = draw.Mtx44(-3, 3);
        const ZEMtx44 b = draw.Mtx44(-3, 3);
        ASSERT_TRUE(Near(a * b, FromGlm(ToGlm(a) * ToGlm(b)))) << "run " << i;
    }
}

TEST(GlmCrossCheck, Mtx44Inverse) {
    Draw draw(104);
    int inverted = 0;
    while (inverted < kRuns) {
        const ZEMtx44 m = draw.Mtx44(-2, 2);
        // Inverse() hands back just the matrix, so glm's determinant decides which inputs are well
        // enough conditioned to compare.
        if (std::fabs(glm::determinant(ToGlm(m))) < 1.0f) {
            continue;
        }
        ASSERT_TRUE(Near(m.Inverse(), FromGlm(glm::inverse(ToGlm(m))), 1e-4f)) << "run " << inverted;
        ++inverted;
    }
}

TEST(GlmCrossCheck, EulerAndAxisRotationMatrices) {
    Draw draw(105);
    const glm::mat4 one(1.0f);
    for (int i = 0; i < kRuns; ++i) {
        const ZEVec3 a = draw.Vec3(-3.1f, 3.1f);
        const glm::mat4 rx = glm::rotate(one, a.x, glm::vec3(1, 0, 0));
        const glm::mat4 ry = glm::rotate(one, a.y, glm::vec3(0, 1, 0));
        const glm::mat4 rz = glm::rotate(one, a.z, glm::vec3(0, 0, 1));
        // Vectors are columns, so the rightmost factor acts first and the name lists the axes in
        // the order they are applied. With x = z = 90 degrees and y = 0, XYZ takes (0, 1, 0) to
        // (0, 0, 1), while ZYX takes it to (-1, 0, 0).
        ASSERT_TRUE(Near(ZEMtx44::RotateXYZ(a.x, a.y, a.z), FromGlm(rz * ry * rx))) << "run " << i;
        ASSERT_TRUE(Near(ZEMtx44::RotateZYX(a.x, a.y, a.z), FromGlm(rx * ry * rz))) << "run " << i;
        // glm::rotate normalises its axis itself, so a unit axis gives both sides the same input.
        const ZEVec3 axis = draw.UnitVec3();
        const float angle = draw.Uniform(-3.1f, 3.1f);
        ASSERT_TRUE(Near(ZEMtx44::Rotate(axis.x, axis.y, axis.z, angle), FromGlm(glm::rotate(one, angle, ToGlm(axis)))))
            << "run " << i;
    }
}

TEST(GlmCrossCheck, QuaternionProduct) {
    Draw draw(106);
    for (int i = 0; i < kRuns; ++i) {
        // Unit and non-unit factors: the product is normalised either way.
        const Quaternion a = draw.UnitQuat() * draw.Uniform(0.5f, 2.0f);
        const Quaternion b = draw.UnitQuat() * draw.Uniform(0.5f, 2.0f);
        // glm's product keeps the combined length, for example 4 for two factors of length 2, and
        // has to be normalised to match. Normalising keeps the sign, so Near is enough here.
        ASSERT_TRUE(Near(a * b, FromGlm(glm::normalize(ToGlm(a) * ToGlm(b))))) << "run " << i;
    }
}

TEST(GlmCrossCheck, QuaternionRotatesVectors) {
    Draw draw(107);
    for (int i = 0; i < kRuns; ++i) {
        const Quaternion q = draw.UnitQuat();
        const ZEVec3 v = draw.Vec3(-5, 5);
        // glm's quaternion times vector formula is a pure rotation just for unit quaternions,
        // hence UnitQuat without a scale factor.
        ASSERT_TRUE(Near(q * v, FromGlm(ToGlm(q) * ToGlm(v)))) << "run " << i;
    }
}

TEST(GlmCrossCheck, QuaternionAxisAngleAndEuler) {
    Draw draw(108);
    const glm::vec3 ex(1, 0, 0), ey(0, 1, 0), ez(0, 0, 1);
    for (int i = 0; i < kRuns; ++i) {
        const ZEVec3 axis = draw.UnitVec3();
        const float angle = draw.Uniform(-3.1f, 3.1f);
        ASSERT_TRUE(Near(Quaternion::MakeAxisAngle(axis, angle), FromGlm(glm::angleAxis(angle, ToGlm(axis)))))
            << "run " << i;
        const ZEVec3 a = draw.Vec3(-3.1f, 3.1f);
        const glm::quat euler = glm::angleAxis(a.z, ez) * glm::angleAxis(a.y, ey) * glm::angleAxis(a.x, ex);
        // x turns first, then y, then z, as in RotateXYZ. A quaternion and its negative are the
        // same rotation, so the sign is left free.
        ASSERT_TRUE(SameRotation(Quaternion::MakeEulerXYZ(a.x, a.y, a.z), FromGlm(euler))) << "run " << i;
    }
}

TEST(GlmCrossCheck, QuaternionMatrices) {
    Draw draw(109);
    for (int i = 0; i < kRuns; ++i) {
        const Quaternion q = draw.UnitQuat();
        ASSERT_TRUE(Near(q.ToMtx33(), FromGlm(glm::mat3_cast(ToGlm(q))))) << "run " << i;
        ASSERT_TRUE(Near(q.ToMtx44(), FromGlm(glm::mat4_cast(ToGlm(q))))) << "run " << i;
        // The matrix comes from glm and not from ToMtx33, so an error in one conversion cannot
        // hide an error in the other.
        const ZEMtx33 m = FromGlm(glm::mat3_cast(ToGlm(q)));
        ASSERT_TRUE(SameRotation(Quaternion::MakeMatrix33(m), FromGlm(glm::quat_cast(ToGlm(m))), 1e-4f))
            << "run " << i;
    }
}

TEST(GlmCrossCheck, Projections) {
    Draw draw(110);
    for (int i = 0; i < kRuns; ++i) {
        // The size is halved into symmetric edges: w = 200 spans -100 to 100 and gives an x scale
        // of 2 / 200 = 0.01. The ranges of n and f do not overlap, so f - n is at least 9.
        const float w = draw.Uniform(1, 2000), h = draw.Uniform(1, 2000);
        const float n = draw.Uniform(0.01f, 1), f = draw.Uniform(10, 1000);
        ASSERT_TRUE(Near(ZEMtx44::OrthoProjGL(w, h, n, f), FromGlm(glm::orthoRH_NO(-w / 2, w / 2, -h / 2, h / 2, n, f))))
            << "run " << i;
        // The two orthographic forms differ in depth: the GL one maps near and far to -1 and 1,
        // this one to 0 and 1. PerspProj below is held to the -1 to 1 range.
        ASSERT_TRUE(Near(ZEMtx44::OrthoProj(w, h, n, f), FromGlm(glm::orthoRH_ZO(-w / 2, w / 2, -h / 2, h / 2, n, f))))
            << "run " << i;
        const float fov = draw.Uniform(0.3f, 2.5f), aspect = draw.Uniform(0.5f, 2.5f);
        ASSERT_TRUE(Near(ZEMtx44::PerspProj(fov, aspect, n, f), FromGlm(glm::perspectiveRH_NO(fov, aspect, n, f)), 1e-4f))
            << "run " << i;
    }
}

TEST(GlmCrossCheck, LookAt) {
    Draw draw(111);
    for (int i = 0; i < kRuns; ++i) {
        const ZEVec3 eye = draw.Vec3(-10, 10);
        const ZEVec3 target = eye + draw.UnitVec3() * draw.Uniform(1, 10);
        const ZEVec3 up = draw.UnitVec3();
        const ZEVec3 view = (target - eye).Normalize();
        // ZEVec3 * ZEVec3 is the dot product. Above 0.95 the view is within about 18 degrees of up
        // or its opposite, and the side vector from their cross product gets short and inaccurate.
        if (std::fabs(view * up) > 0.95f) {
            continue;
        }
        const ZEMtx44 expected = FromGlm(glm::lookAtRH(ToGlm(eye), ToGlm(target), ToGlm(up)));
        ASSERT_TRUE(Near(ZEMtx44::LookAt(eye, target, up), expected, 1e-4f)) << "run " << i;
        ASSERT_TRUE(Near(ZEMtx44::InvLookAt(eye, target, up), FromGlm(glm::inverse(ToGlm(expected))), 1e-4f))
            << "run " << i;
    }
}

TEST(GlmCrossCheck, TransformMatrices) {
    Draw draw(112);
    for (int i = 0; i < kRuns; ++i) {
        // The negative y scale adds a mirror image, and both scales stay at least 0.1 from zero so
        // that the inverse exists. The rotation range reaches just past a full turn either way.
        const Transform t(draw.Vec3(-100, 100), ZEVec2(draw.Uniform(0.1f, 4), draw.Uniform(-4, -0.1f)),
                          draw.Uniform(-6.3f, 6.3f));
        // Each glm call multiplies on the right, so this is translate * rotate * scale and a point
        // is scaled first.
        const glm::mat3 g = glm::scale(glm::rotate(glm::translate(glm::mat3(1.0f), glm::vec2(t.mPosition.x, t.mPosition.y)),
                                                   t.mRotation),
                                       glm::vec2(t.mScale.x, t.mScale.y));
        ASSERT_TRUE(Near(t.GetMatrix(), FromGlm(g))) << "run " << i;
        ASSERT_TRUE(Near(t.GetInvMatrix(), FromGlm(glm::inverse(g)), 1e-4f)) << "run " << i;
        // Compares with glm's inverse of GetMatrix44, so it ties the two 4x4 methods to each
        // other.
        ASSERT_TRUE(Near(t.GetInvMatrix44(), FromGlm(glm::inverse(ToGlm(t.GetMatrix44()))), 1e-4f)) << "run " << i;
    }
}

TEST(GlmCrossCheck, Transform3DMatrices) {
    Draw draw(113);
    for (int i = 0; i < kRuns; ++i) {
        const ZEVec3 scale(draw.Uniform(0.2f, 3), draw.Uniform(-3, -0.2f), draw.Uniform(0.2f, 3));
        const Transform3D t(draw.Vec3(-50, 50), scale, draw.UnitQuat());
        // Same order as in 2D, with the rotation taken from the quaternion: scale first, then
        // rotate, then translate.
        const glm::mat4 g = glm::scale(glm::translate(glm::mat4(1.0f), ToGlm(t.mPosition)) * glm::mat4_cast(ToGlm(t.mRotation)),
                                       ToGlm(t.mScale));
        ASSERT_TRUE(Near(t.GetMatrix(), FromGlm(g), 1e-5f)) << "run " << i;
        ASSERT_TRUE(Near(t.GetInverseMatrix(), FromGlm(glm::inverse(g)), 1e-4f)) << "run " << i;
    }
}

} // namespace
} // namespace ZEL::Test
