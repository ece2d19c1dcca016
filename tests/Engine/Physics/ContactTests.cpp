/*
 * Checks the contact that Collisions::TestPair reports for two shapes, with one loop over a table
 * of box and circle pairs. A row describes both shapes and the expected result; the loop builds an
 * object and a collider for each shape, begins them and hands the two colliders straight to
 * TestPair, so no collision pass runs and nothing is pushed apart. Where a contact is expected,
 * its normal points from the first shape towards the second, so swapping the shapes reverses it;
 * coincident circles get a fixed one.
 */
#include "PhysicsTestKit.h"

#include <cmath>

namespace ZEL {
namespace {

using PhysicsKit::PhysicsTest;

constexpr float kQuarter = static_cast<float>(M_PI / 4);
constexpr float kSixth = static_cast<float>(M_PI / 6);

// Plain data for one collider, filled by position in Box() and Circle(), so the order of the
// fields must match the braces there. Angles are in radians.
struct ShapeSetup {
    bool box;
    ZEVec2 position;
    ZEVec2 size; // box
    float radius; // circle
    float rotation = 0.0f;
    float rotOffset = 0.0f;
    ZEVec2 offset = ZEVec2(0, 0);
};

// The size is the full width and height: two boxes of size 2 whose centres are 2 apart just touch.
ShapeSetup Box(ZEVec2 position, ZEVec2 size, float rotation = 0.0f, float rotOffset = 0.0f, ZEVec2 offset = {0, 0}) {
    return {true, position, size, 0.0f, rotation, rotOffset, offset};
}
ShapeSetup Circle(ZEVec2 position, float radius, ZEVec2 offset = {0, 0}) {
    return {false, position, ZEVec2(0, 0), radius, 0.0f, 0.0f, offset};
}

// When contact is false the normal, penetration and point of the row are not read, because the
// test then expects a zero contact.
struct PairCase {
    const char* name;
    ShapeSetup a;
    ShapeSetup b;
    bool contact;
    ZEVec2 normal;
    float penetration;
    ZEVec2 point;
};

const PairCase kPairCases[] = {
    // Aligned boxes.
    {"more overlap on y: pushed along x", Box({0, 0}, {2, 2}), Box({1.5f, 0.2f}, {2, 2}), true, {1, 0}, 0.5f, {0, 0}},
    {"B on the left: normal to the left", Box({0, 0}, {2, 2}), Box({-1.5f, 0}, {2, 2}), true, {-1, 0}, 0.5f, {0, 0}},
    {"B below: normal down", Box({0, 0}, {2, 2}), Box({0.2f, -1.6f}, {2, 2}), true, {0, -1}, 0.4f, {0, 0}},
    {"equal overlaps: vertical normal", Box({0, 0}, {2, 2}), Box({1.5f, 1.5f}, {2, 2}), true, {0, 1}, 0.5f, {0, 0}},
    {"boxes touching along an edge", Box({0, 0}, {2, 2}), Box({2, 0}, {2, 2}), false, {}, 0, {}},
    {"boxes apart", Box({0, 0}, {2, 2}), Box({3, 0}, {2, 2}), false, {}, 0, {}},
    {"offsets move the centres", Box({0, 0}, {2, 2}, 0, 0, {1, 0}), Box({2.5f, 0}, {2, 2}), true, {1, 0}, 0.5f, {0, 0}},
    {"a wide floor under a box", Box({0, 0}, {4, 1}), Box({0, 0.9f}, {1, 1}), true, {0, 1}, 0.1f, {0, 0}},
    // Turned boxes: the separating axes.
    {"a rotation offset alone turns the box", Box({0, 0}, {1, 1}, 0, kQuarter), Box({1.1f, 0}, {1, 1}), true, {1, 0}, 0.1071068f, {0, 0}},
    {"turned box, normal turned towards B", Box({0, 0}, {2, 2}, kSixth), Box({-1.8f, 0}, {2, 2}), true, {-1, 0}, 0.5660254f, {0, 0}},
    {"turned boxes apart along a turned axis", Box({0, 0}, {1, 1}, kQuarter), Box({0.8f, 0.8f}, {1, 1}, kQuarter), false, {}, 0, {}},
    // Box and circle, in both orders.
    {"circle A above box B: normal down to the box", Circle({0, 1.8f}, 1), Box({0, 0}, {2, 2}), true, {0, -1}, 0.2f, {0, 1}},
    {"box A under circle B: normal up to the circle", Box({0, 0}, {2, 2}), Circle({0, 1.8f}, 1), true, {0, 1}, 0.2f, {0, 1}},
    {"circle centre inside: the shorter way out", Circle({0.7f, 0.2f}, 0.5f), Box({0, 0}, {2, 2}), true, {-1, 0}, 0.8f, {0.7f, 0.2f}},
    {"circle centre inside on the diagonal: no contact", Circle({0.5f, 0.5f}, 0.5f), Box({0, 0}, {2, 2}), false, {}, 0, {}},
    {"circle centre on the top edge", Circle({0.3f, 1}, 0.5f), Box({0, 0}, {2, 2}), true, {0, -1}, 0.5f, {0.3f, 1}},
    {"circle centre on the right edge", Circle({1, 0.2f}, 0.5f), Box({0, 0}, {2, 2}), true, {-1, 0}, 0.5f, {1, 0.2f}},
    {"circle centre on a corner", Circle({1, 1}, 0.5f), Box({0, 0}, {2, 2}), true, {0, -1}, 0.5f, {1, 1}},
    {"box centre on a circle's edge, box as A", Box({1, 0.2f}, {2, 2}), Circle({0, 0.2f}, 0.5f), true, {-1, 0}, 0.5f, {0, 0.2f}},
    {"circle over a turned box's corner", Circle({0, 1.8f}, 0.5f), Box({0, 0}, {2, 2}, kQuarter), true, {0, -1}, 0.1142135f, {1, 1}},
    {"the box's rotation offset plays no part", Circle({0, 1.8f}, 1), Box({0, 0}, {2, 2}, 0, kQuarter), true, {0, -1}, 0.2f, {0, 1}},
    {"circle touching a box's edge", Circle({0, 2}, 1), Box({0, 0}, {2, 2}), false, {}, 0, {}},
    {"the circle's offset counts against a box", Circle({0, 0.8f}, 1, {0, 1}), Box({0, 0}, {2, 2}), true, {0, -1}, 0.2f, {0, 1}},
    // Circles.
    {"overlapping circles", Circle({0, 0}, 1), Circle({1.5f, 0}, 1), true, {1, 0}, 0.5f, {1, 0}},
    {"different radii", Circle({0, 0}, 2), Circle({0, -2.5f}, 1), true, {0, -1}, 0.5f, {0, -2}},
    {"circles touching", Circle({0, 0}, 1), Circle({2, 0}, 1), false, {}, 0, {}},
    {"circle offsets are not used between circles", Circle({0, 0}, 1, {5, 5}), Circle({1.5f, 0}, 1), true, {1, 0}, 0.5f, {1, 0}},
    {"coincident centres get a normal", Circle({0, 0}, 1), Circle({0, 0}, 1), true, {0, 1}, 2.0f, {0, 1}},
};

// Objects of earlier rows stay in the space until TearDown, which does no harm because TestPair is
// given just the two colliders of the row.
TEST_F(PhysicsTest, Shapes_PairTable) {
    for (const PairCase& c : kPairCases) {
        ZELGenericCollider2D* colliders[2] = {};
        const ShapeSetup* setups[2] = {&c.a, &c.b};
        for (int i = 0; i < 2; ++i) {
            const ShapeSetup& s = *setups[i];
            GameObject* object = AddObject(s.position, s.rotation);
            ZELGenericCollider2D* collider = s.box ? static_cast<ZELGenericCollider2D*>(AddBox(object, s.size))
                                                   : static_cast<ZELGenericCollider2D*>(AddCircle(object, s.radius));
            // Both offsets are set before Begin, so the collider starts with its final shape.
            collider->mRotOffset = s.rotOffset;
            collider->mOffset = s.offset;
            Begin(object);
            colliders[i] = collider;
        }
        const Contact contact = Collisions::TestPair(*colliders[0], *colliders[1]);
        // No contact is told by a zero penetration together with a zero normal, compared exactly;
        // the point is left unchecked.
        if (!c.contact) {
            EXPECT_EQ(contact.penetration, 0.0f) << c.name;
            EXPECT_EQ(contact.normal.x, 0.0f) << c.name;
            EXPECT_EQ(contact.normal.y, 0.0f) << c.name;
            continue;
        }
        EXPECT_NEAR(contact.penetration, c.penetration, 1e-5f) << c.name;
        EXPECT_NEAR(contact.normal.x, c.normal.x, 1e-5f) << c.name;
        EXPECT_NEAR(contact.normal.y, c.normal.y, 1e-5f) << c.name;
        EXPECT_NEAR(contact.point.x, c.point.x, 1e-5f) << c.name;
        EXPECT_NEAR(contact.point.y, c.point.y, 1e-5f) << c.name;
        // Two circles at the same place are a distance of 0 apart, and a normal made by dividing
        // by that distance would not be finite.
        EXPECT_TRUE(std::isfinite(contact.normal.x) && std::isfinite(contact.normal.y)) << c.name;
    }
}

} // namespace
} // namespace ZEL
