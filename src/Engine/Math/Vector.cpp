/*
 * Supplies the arithmetic of the three vector types that is not inline in the header. The
 * geometric methods are built from the operators, so a distance is the length of a difference and
 * a projection is a dot product with a unit vector. The 2D methods that divide by a length treat a
 * very short vector as zero, while the 3D ones divide without a test. No state is kept between
 * calls, except that Random advances the engine's random sequence.
 */
#include "Engine/Math/Vector.h"

#include <cmath>

namespace ZEL {

namespace {
// The assignments stay trivial so that the vectors remain plain data; taking their addresses
// makes the library carry them under their names with the rest of the interface.
[[gnu::used]] const auto kExportVec2Assign = static_cast<ZEVec2& (ZEVec2::*)(const ZEVec2&)>(&ZEVec2::operator=);
[[gnu::used]] const auto kExportVec3Assign = static_cast<ZEVec3& (ZEVec3::*)(const ZEVec3&)>(&ZEVec3::operator=);
[[gnu::used]] const auto kExportVec4Assign = static_cast<ZEVec4& (ZEVec4::*)(const ZEVec4&)>(&ZEVec4::operator=);
[[gnu::used]] const auto kExportVec4Move = static_cast<ZEVec4& (ZEVec4::*)(ZEVec4&&)>(&ZEVec4::operator=);
} // namespace

// ZEVec2

ZEVec2 ZEVec2::operator+(const ZEVec2& o) const { return ZEVec2(x + o.x, y + o.y); }
ZEVec2 ZEVec2::operator-(const ZEVec2& o) const { return ZEVec2(x - o.x, y - o.y); }
ZEVec2 ZEVec2::operator-() const { return ZEVec2(-x, -y); }
ZEVec2 ZEVec2::operator*(float s) const { return ZEVec2(x * s, y * s); }
ZEVec2 ZEVec2::operator/(float s) const { return ZEVec2(x / s, y / s); }
float ZEVec2::operator*(const ZEVec2& o) const { return x * o.x + y * o.y; }
float ZEVec2::Dot(const ZEVec2& o) const { return x * o.x + y * o.y; }

ZEVec2 ZEVec2::operator+=(const ZEVec2& o) {
    x += o.x;
    y += o.y;
    return *this;
}

ZEVec2 ZEVec2::operator-=(const ZEVec2& o) {
    x -= o.x;
    y -= o.y;
    return *this;
}

ZEVec2 ZEVec2::operator*=(float s) {
    x *= s;
    y *= s;
    return *this;
}

// s arrives by value, so v /= v.x divides both components by the original x: (4, 2) becomes (1,
// 0.5).
ZEVec2 ZEVec2::operator/=(float s) {
    x /= s;
    y /= s;
    return *this;
}

float ZEVec2::CrossMag(const ZEVec2& o) const { return x * o.y - y * o.x; }
float ZEVec2::LengthSq() const { return x * x + y * y; }
float ZEVec2::Distance(const ZEVec2& o) const { return (*this - o).Length(); }
float ZEVec2::DistanceSq(const ZEVec2& o) const { return (*this - o).LengthSq(); }

void ZEVec2::FromAngle(float a) {
    x = cosf(a);
    y = sinf(a);
}

float ZEVec2::GetAngle() const {
    const float length = Length();
    if (length < kMathEpsilon) {
        return 0.0f;
    }
    // Dividing both arguments by the same positive length leaves the angle unchanged: (0, 2)
    // becomes atan2f(1, 0), a quarter turn.
    return atan2f(y / length, x / length);
}

ZEVec2 ZEVec2::Perp() const { return ZEVec2(-y, x); }

// Normalize gives (0, 0) for a very short onto, which makes the product (0, 0) too. Otherwise (3,
// 4) onto (0, 5) has u = (0, 1) and a dot product of 4, giving (0, 4).
ZEVec2 ZEVec2::Project(const ZEVec2& onto) const {
    const ZEVec2 u = onto.Normalize();
    return u * Dot(u);
}

// What Project leaves over: (3, 4) against (0, 5) gives (3, 0). When onto is too short, the whole
// vector comes back.
ZEVec2 ZEVec2::ProjectPerp(const ZEVec2& onto) const { return *this - Project(onto); }

// t is not clamped, so values outside 0 to 1 extrapolate: from 2 to 6 at t = 1.5 gives 8.
ZEVec2 ZEVec2::Lerp(ZEVec2 a, ZEVec2 b, float t) { return a + (b - a) * t; }

ZEVec2 ZEVec2::Random(ZEVec2 lo, ZEVec2 hi) {
    // Drawn into locals because C++ does not fix the order in which arguments are evaluated;
    // drawing inside the constructor call could swap which component gets the first number.
    const float rx = RandFloat01();
    const float ry = RandFloat01();
    return ZEVec2(lo.x + (hi.x - lo.x) * rx, lo.y + (hi.y - lo.y) * ry);
}

// ZEVec3

ZEVec3::operator ZEVec2() const { return ZEVec2(x, y); }

ZEVec3 ZEVec3::operator+(const ZEVec3& o) const { return ZEVec3(x + o.x, y + o.y, z + o.z); }
ZEVec3 ZEVec3::operator-(const ZEVec3& o) const { return ZEVec3(x - o.x, y - o.y, z - o.z); }
ZEVec3 ZEVec3::operator*(float s) const { return ZEVec3(x * s, y * s, z * s); }
ZEVec3 ZEVec3::operator/(float s) const { return ZEVec3(x / s, y / s, z / s); }
float ZEVec3::operator*(const ZEVec3& o) const { return x * o.x + y * o.y + z * o.z; }

ZEVec3& ZEVec3::operator+=(const ZEVec3& o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
}

ZEVec3& ZEVec3::operator-=(const ZEVec3& o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
}

ZEVec3& ZEVec3::operator*=(float s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
}

ZEVec3& ZEVec3::operator/=(float s) {
    x /= s;
    y /= s;
    z /= s;
    return *this;
}

ZEVec3 ZEVec3::Cross(const ZEVec3& o) const {
    return ZEVec3(y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x);
}

float ZEVec3::Length() const { return sqrtf(x * x + y * y + z * z); }
float ZEVec3::LengthSq() const { return x * x + y * y + z * z; }
float ZEVec3::Distance(const ZEVec3& o) const { return (*this - o).Length(); }
float ZEVec3::DistanceSq(const ZEVec3& o) const { return (*this - o).LengthSq(); }

ZEVec3 ZEVec3::Normalize() const {
    const float length = Length();
    return ZEVec3(x / length, y / length, z / length);
}

const ZEVec3& ZEVec3::NormalizeThis() {
    *this = Normalize();
    return *this;
}

ZEVec3 ZEVec3::Project(const ZEVec3& onto) const {
    const ZEVec3 u = onto / onto.Length();
    // The inner * is the dot product and the outer one scales u: (2, 3, 4) onto (0, 0, 5) has u =
    // (0, 0, 1), a dot product of 4 and the result (0, 0, 4).
    return u * (*this * u);
}

// ZEVec4

ZEVec4 ZEVec4::operator*(const float& s) const { return ZEVec4(x * s, y * s, z * s, w * s); }
ZEVec4 ZEVec4::operator*(const ZEVec4& o) const { return ZEVec4(x * o.x, y * o.y, z * o.z, w * o.w); }
ZEVec4 ZEVec4::operator+(const ZEVec4& o) const { return ZEVec4(x + o.x, y + o.y, z + o.z, w + o.w); }
ZEVec4 ZEVec4::operator-(const ZEVec4& o) const { return ZEVec4(x - o.x, y - o.y, z - o.z, w - o.w); }

ZEVec4 ZEVec4::operator*=(const float& s) {
    // s may be one of this vector's own components.
    const float k = s;
    // With (2, 3, 4, 1) and s bound to x, k stays 2 and y becomes 6; reading s again after x had
    // changed to 4 would give 12.
    x *= k;
    y *= k;
    z *= k;
    w *= k;
    return *this;
}

ZEVec4 ZEVec4::operator*=(const ZEVec4& o) {
    x *= o.x;
    y *= o.y;
    z *= o.z;
    w *= o.w;
    return *this;
}

ZEVec4& ZEVec4::operator+=(const ZEVec4& o) {
    x += o.x;
    y += o.y;
    z += o.z;
    w += o.w;
    return *this;
}

ZEVec4& ZEVec4::operator-=(const ZEVec4& o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    w -= o.w;
    return *this;
}

} // namespace ZEL
