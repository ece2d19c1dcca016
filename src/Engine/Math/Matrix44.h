#pragma once
// The 4x4 float matrix that the renderer hands to OpenGL: cameras, projections, model
// matrices. Stored row by row (element (r, c) at index 4r + c); vectors are columns multiplied
// on the right, the translation sits in the fourth column, and in A * B the matrix B applies
// first. OpenGL gets it with the transpose flag set.
#include "Engine/Math/Matrix33.h"

namespace ZEL {

struct ZEMtx44 {
    // All zero (unlike ZEMtx33, which starts as the identity).
    ZEL_MATH_INLINE ZEMtx44() : m{} {}
    ZEMtx44(const ZEMtx44&) = default;
    ZEMtx44& operator=(const ZEMtx44&) = default;
    // Row by row.
    ZEMtx44(float m00, float m01, float m02, float m03, float m10, float m11, float m12, float m13, float m20,
            float m21, float m22, float m23, float m30, float m31, float m32, float m33);
    // Sixteen floats, row by row.
    explicit ZEMtx44(const float* p);
    // a in the upper-left block, the rest as the identity: a 3D reading of a.
    ZEMtx44(const ZEMtx33& a);
    // a read as a 2D transform: its translation goes to the fourth column and z passes
    // through, so (a00, a01, 0, a02), (a10, a11, 0, a12), (0, 0, 1, 0), (a20, a21, 0, a22).
    ZEMtx44& operator=(const ZEMtx33& a);
    // The upper-left 3x3 block.
    operator ZEMtx33() const;

    ZEMtx44 operator*(const ZEMtx44& b) const;
    ZEMtx44 Mult(const ZEMtx44& b) const;
    ZEMtx44 operator*(float s) const;
    ZEMtx44 Mult(float s) const;
    ZEMtx44 operator+(const ZEMtx44& b) const;
    ZEMtx44 operator-(const ZEMtx44& b) const;
    // Every element times 1 / s.
    ZEMtx44 operator/(float s) const;
    // The point v transformed, w taken as 1; the fourth row is not used, nothing is divided.
    ZEVec3 operator*(const ZEVec3& v) const;
    ZEVec3 MultVec(const ZEVec3& v) const;
    // The direction v transformed, w taken as 0.
    ZEVec3 operator/(const ZEVec3& v) const;
    ZEVec3 MultVecSR(const ZEVec3& v) const;
    // this = this * b; b may be this matrix.
    ZEMtx44& MultThis(const ZEMtx44& b);
    ZEMtx44& MultThis(float s);
    // Both indexes must be below 4; they are not tested.
    float& operator()(unsigned r, unsigned c);
    float operator()(unsigned r, unsigned c) const;
    float& RowCol(unsigned r, unsigned c);
    float RowCol(unsigned r, unsigned c) const;
    ZEMtx44 Transpose() const;
    ZEMtx44& TransposeThis();
    // Four lines on standard output, each element as "%8f ".
    void Print() const;

    static ZEMtx44 Identity();
    ZEMtx44& IdentityThis();
    static ZEMtx44 Zero();
    ZEMtx44& ZeroThis();
    static ZEMtx44 Translate(float x, float y, float z);
    // this = Translate(x, y, z) * this.
    void TranslateThis(float x, float y, float z);
    static ZEMtx44 Scale(float x, float y, float z);
    // this = Scale(x, y, z) * this: rows 0 to 2 times x, y and z.
    void ScaleThis(float x, float y, float z);
    // Rz(z) * Ry(y) * Rx(x): the turn about x applies first.
    static ZEMtx44 RotateXYZ(float x, float y, float z);
    // Rx(x) * Ry(y) * Rz(z): the turn about z applies first.
    static ZEMtx44 RotateZYX(float x, float y, float z);
    // The same as RotateZYX.
    static ZEMtx44 Rotate(float x, float y, float z);
    // A turn by a about the axis (ax, ay, az), which must be of unit length.
    static ZEMtx44 Rotate(float ax, float ay, float az, float a);
    // this = RotateZYX(x, y, z) * this.
    void RotateThis(float x, float y, float z);
    // this = Rotate(ax, ay, az, a) * this.
    void RotateThis(float ax, float ay, float az, float a);
    // The view matrix of a camera at eye looking at target (along its -z); up must not be
    // parallel to the view direction.
    static ZEMtx44 LookAt(const ZEVec3& eye, const ZEVec3& target, const ZEVec3& up);
    static ZEMtx44 LookAt(float eyeX, float eyeY, float eyeZ, float targetX, float targetY, float targetZ, float upX,
                          float upY, float upZ);
    // The camera's placement: the inverse of LookAt.
    static ZEMtx44 InvLookAt(const ZEVec3& eye, const ZEVec3& target, const ZEVec3& up);
    // Orthographic projection of a w by h view centred on the camera, depth n..f to 0..1.
    static ZEMtx44 OrthoProj(float w, float h, float n, float f);
    // The same with depth n..f to -1..1, as OpenGL expects.
    static ZEMtx44 OrthoProjGL(float w, float h, float n, float f);
    // Perspective projection, fov in radians, depth n..f to -1..1.
    static ZEMtx44 PerspProj(float fov, float aspect, float n, float f);
    static ZEMtx44 PerspProj(float fov, float w, float h, float n, float f);

    // The angles that RotateXYZ turns back into this rotation; y within -pi/2..pi/2. At a turn
    // of ±pi/2 about y only the sum of the other two is known: x is then 0.
    void GetEulerAnglesXYZ(float& x, float& y, float& z) const;
    // The angles that RotateZYX turns back into this rotation; y within -pi/2..pi/2. At a turn
    // of ±pi/2 about y, z is 0.
    void GetEulerAnglesZYX(float& x, float& y, float& z) const;
    // The general inverse. A singular matrix (determinant 0) has none: Inverse then returns
    // the matrix as it is, and InverseThis leaves it unchanged.
    ZEMtx44 Inverse() const;
    ZEMtx44& InverseThis();

    float m[16];
};

} // namespace ZEL
