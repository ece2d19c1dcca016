// The shape tests and the impulse of the collision pass. They read copies of the transforms'
// values and allocate nothing.
#include "Engine/Core/TransformComp.h"
#include "Engine/Math/Matrix33.h"
#include "Engine/Physics/Collisions.h"
#include "Engine/Physics/Physics.h"

#include <algorithm>
#include <cmath>

namespace ZEL {

namespace {

// The collider's mTransform must be set. The collider's own offset is not included; callers that
// want it add it.
ZEVec2 PositionOf(const ZELGenericCollider2D& collider) {
    const ZEVec3& p = collider.mTransform->mWorld.mPosition;
    return ZEVec2(p.x, p.y);
}

float RotationOf(const ZELGenericCollider2D& collider) {
    return collider.mTransform->mWorld.mRotation;
}

// Lower bound first, so a box of negative size still gives a number.
float ClampTo(float value, float lo, float hi) {
    // With lo 1 and hi -1 the result is -1, where std::clamp would be undefined.
    return std::min(std::max(value, lo), hi);
}

// Zero counts as positive, so a normal built from this never has length 0.
float SignOf(float value) {
    return value < 0.0f ? -1.0f : 1.0f;
}

// Shapes that only touch find no contact, and report it as such.
Contact Found(ZEVec2 point, ZEVec2 normal, float penetration) {
    if (penetration == 0.0f)
        return Contact();
    Contact contact;
    contact.point = point;
    contact.normal = normal;
    contact.penetration = penetration;
    return contact;
}

} // namespace

// The normal points from a to b, as in the other pair tests. Radii 2 and 1 with centres 2.5 apart
// give penetration 0.5 and a point 2 from a's centre.
Contact Collisions::TestCircleCircle(const ZELCircleCollider2D& a, const ZELCircleCollider2D& b) {
    const ZEVec2 pA = PositionOf(a);
    const ZEVec2 pB = PositionOf(b);
    const float reach = a.mRadius + b.mRadius;
    const ZEVec2 v = pB - pA;
    if (v.LengthSq() > reach * reach)
        return Contact();
    const float length = v.Length();
    // Coincident centres have no direction: "up", as the box test gives for equal overlaps.
    const ZEVec2 normal = length > 0.0f ? v / length : ZEVec2(0.0f, 1.0f);
    return Found(pA + normal * a.mRadius, normal, reach - length);
}

// Pushes apart along the axis of least overlap, and along y when both are equal. Two 2x2 boxes
// with b at (1.5, 0.5) from a overlap by 0.5 and 1.5, so the normal is (1, 0) and the penetration
// 0.5. Box pairs carry no contact point; it stays (0, 0).
Contact Collisions::TestAabb(const ZELBoxCollider2D& a, const ZELBoxCollider2D& b) {
    const ZEVec2 hA = a.mSize.Get() * 0.5f;
    const ZEVec2 hB = b.mSize.Get() * 0.5f;
    const ZEVec2 d = (PositionOf(b) + b.mOffset) - (PositionOf(a) + a.mOffset);
    if (std::fabs(d.x) > hA.x + hB.x || std::fabs(d.y) > hA.y + hB.y)
        return Contact();
    const float ox = hA.x + hB.x - std::fabs(d.x);
    const float oy = hA.y + hB.y - std::fabs(d.y);
    const ZEVec2 normal = oy > ox ? ZEVec2(d.x < 0.0f ? -1.0f : 1.0f, 0.0f) : ZEVec2(0.0f, d.y < 0.0f ? -1.0f : 1.0f);
    return Found(ZEVec2(0.0f, 0.0f), normal, std::min(ox, oy));
}

// Separating axis test: two boxes are apart exactly when their shadows on one of the four side
// directions leave a gap. Boxes without any turn take the cheaper aligned test.
Contact Collisions::TestBoxBox(const ZELBoxCollider2D& a, const ZELBoxCollider2D& b) {
    const float thetaA = RotationOf(a) + a.mRotOffset;
    const float thetaB = RotationOf(b) + b.mRotOffset;
    if (thetaA == 0.0f && thetaB == 0.0f)
        return TestAabb(a, b);

    const float cA = std::cos(thetaA), sA = std::sin(thetaA);
    const float cB = std::cos(thetaB), sB = std::sin(thetaB);
    const ZEVec2 axes[4] = {ZEVec2(cA, sA), ZEVec2(-sA, cA), ZEVec2(cB, sB), ZEVec2(-sB, cB)};
    const ZEVec2 sizeA = a.mSize;
    const ZEVec2 sizeB = b.mSize;
    const ZEVec2 halves[4] = {axes[0] * (sizeA.x * 0.5f), axes[1] * (sizeA.y * 0.5f), axes[2] * (sizeB.x * 0.5f),
                              axes[3] * (sizeB.y * 0.5f)};
    const ZEVec2 d = (PositionOf(b) + b.mOffset) - (PositionOf(a) + a.mOffset);

    float separation[4];
    for (int k = 0; k < 4; ++k) {
        float projected = 0.0f;
        // The sum is half the width of both shadows together. For a 2x2 box and another turned by
        // 45 degrees it is 1 + 1.414 along the first one's x axis, so centres 2 apart there give a
        // separation of -0.414.
        for (const ZEVec2& half : halves)
            projected += std::fabs(half.Dot(axes[k]));
        separation[k] = std::fabs(d.Dot(axes[k])) - projected;
        if (separation[k] > 0.0f)
            return Contact();
    }
    // The smallest overlap decides; on equal values the later axis.
    int best = 0;
    for (int k = 1; k < 4; ++k)
        if (std::fabs(separation[k]) <= std::fabs(separation[best]))
            best = k;
    ZEVec2 normal = axes[best];
    normal.NormalizeThis();
    // An axis has no preferred sign; the flip makes the normal point from a to b, which
    // ResolveImpulse relies on.
    if (normal.Dot(d) < 0.0f)
        normal = -normal;
    return Found(ZEVec2(0.0f, 0.0f), normal, std::fabs(separation[best]));
}

// Solves the case in a frame where the box is axis-aligned, then turns the normal back into the
// world.
Contact Collisions::TestCircleBox(const ZELCircleCollider2D& circle, const ZELBoxCollider2D& box) {
    const float theta = RotationOf(box);
    const ZEVec2 h = box.mSize.Get() * 0.5f;
    const ZEVec2 pC = PositionOf(circle);
    const ZEVec2 pX = PositionOf(box);
    const ZEMtx33 toBox = ZEMtx33::RotRad(-theta);

    // Reach test around the circle's own position, without offsets.
    const ZEVec2 b0 = toBox.MultVec(pX - pC);
    // The circle sits at the origin of this frame, so the length of the nearest box point is the
    // distance.
    const ZEVec2 q0(ClampTo(0.0f, b0.x - h.x, b0.x + h.x), ClampTo(0.0f, b0.y - h.y, b0.y + h.y));
    if (q0.Length() > circle.mRadius)
        return Contact();

    // Both centres turn about the world origin by the same angle, which keeps the distance between
    // them.
    const ZEVec2 c = toBox.MultVec(pC + circle.mOffset);
    const ZEVec2 b = toBox.MultVec(pX + box.mOffset);
    const Contact aligned = TestCircleAlignedBox(c, b, h, circle.mRadius);
    if (aligned.penetration == 0.0f)
        return Contact();
    const ZEVec2 turned = ZEMtx33::RotRad(theta).MultVec(aligned.normal);
    // The aligned test's normal points from box to circle; negated, it runs from the first shape
    // to the second.
    return Found(aligned.point, -turned, aligned.penetration);
}

Contact Collisions::TestCircleAlignedBox(ZEVec2 c, ZEVec2 b, ZEVec2 h, float radius) {
    const ZEVec2 q(ClampTo(c.x, b.x - h.x, b.x + h.x), ClampTo(c.y, b.y - h.y, b.y + h.y));
    const ZEVec2 v = c - q;
    if (v.Length() > radius)
        return Contact();

    const ZEVec2 e = c - b;
    // Strictly inside, the nearest point is the centre itself and gives no direction, so the
    // nearer side supplies it. With h (2, 1), e (1.5, 0) and radius 0.5, the right side is 0.5
    // away: normal (1, 0), penetration 1.
    if (b.x - h.x < c.x && c.x < b.x + h.x && b.y - h.y < c.y && c.y < b.y + h.y) {
        const float ox = h.x - std::fabs(e.x);
        const float oy = h.y - std::fabs(e.y);
        ZEVec2 n;
        float penetration = 0.0f;
        if (oy > ox) {
            n = ZEVec2(1.0f, 0.0f);
            penetration = ox + radius;
        } else if (ox > oy) {
            n = ZEVec2(0.0f, 1.0f);
            penetration = oy + radius;
        } else {
            return Contact();
        }
        if (e.Dot(n) < 0.0f)
            n = -n;
        return Found(c, n, penetration);
    }

    const float length = v.Length();
    ZEVec2 n;
    if (length > 0.0f) {
        n = v / length;
    } else {
        // The centre lies on the outline: the outward normal of its side, "up" or "down" at a corner.
        const float ox = std::fabs(h.x) - std::fabs(e.x);
        const float oy = std::fabs(h.y) - std::fabs(e.y);
        n = ox < oy ? ZEVec2(SignOf(e.x), 0.0f) : ZEVec2(0.0f, SignOf(e.y));
    }
    // Radius 0.5 with the centre 0.3 from the box leaves a penetration of 0.2.
    return Found(q, n, radius - length);
}

// The casts trust mIsBox, so the flag must match the collider's real class.
Contact Collisions::TestPair(const ZELGenericCollider2D& a, const ZELGenericCollider2D& b) {
    if (a.mIsBox && b.mIsBox)
        return TestBoxBox(static_cast<const ZELBoxCollider2D&>(a), static_cast<const ZELBoxCollider2D&>(b));
    if (!a.mIsBox && !b.mIsBox)
        return TestCircleCircle(static_cast<const ZELCircleCollider2D&>(a), static_cast<const ZELCircleCollider2D&>(b));
    if (!a.mIsBox)
        return TestCircleBox(static_cast<const ZELCircleCollider2D&>(a), static_cast<const ZELBoxCollider2D&>(b));
    // TestCircleBox wants the circle first; negating the normal restores the direction from a to
    // b.
    Contact contact = TestCircleBox(static_cast<const ZELCircleCollider2D&>(b), static_cast<const ZELBoxCollider2D&>(a));
    contact.normal = -contact.normal;
    return contact;
}

// Expects the normal to point from a to b. A collider without a body counts as immovable, like one
// of inverse mass 0.
void Collisions::ResolveImpulse(ZELGenericCollider2D* a, ZELGenericCollider2D* b, ZEVec2 normal) {
    if (!a || !b)
        return;
    rigidbody* bodyA = a->mRigidbody;
    rigidbody* bodyB = b->mRigidbody;
    const float invA = bodyA ? bodyA->mInvMass : 0.0f;
    const float invB = bodyB ? bodyB->mInvMass : 0.0f;
    const float total = invA + invB;
    // Neither side can move, and the shares below would divide by zero.
    if (total == 0.0f)
        return;
    const float shareA = invA / total;
    const float shareB = invB / total;
    const ZEVec2 velocityA = bodyA ? bodyA->mVelocity : ZEVec2(0.0f, 0.0f);
    const ZEVec2 velocityB = bodyB ? bodyB->mVelocity : ZEVec2(0.0f, 0.0f);
    const float closing = (velocityB - velocityA).Dot(normal);
    // Bodies already parting, or at rest along the normal, are left alone; the negated form also
    // stops a NaN.
    if (!(closing < 0.0f))
        return;
    // Closing at 10 with both restitutions 0.5 gives j = 15. Against an immovable partner the
    // share is 1 and a velocity of 10 becomes -5; between equal masses each side changes by 15 *
    // 0.25 = 3.75.
    const float j = -closing * (1.0f + (a->mRestitution + b->mRestitution) * 0.5f);
    // The share enters squared: game code is tuned to the softer bounce this gives.
    if (bodyA && bodyA->mDynamic)
        bodyA->mVelocity -= normal * j * shareA * shareA;
    // A body that is not dynamic keeps its velocity, but its inverse mass has still counted in the
    // shares.
    if (bodyB && bodyB->mDynamic)
        bodyB->mVelocity += normal * j * shareB * shareB;
}

} // namespace ZEL
