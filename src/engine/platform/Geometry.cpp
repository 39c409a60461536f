/*
 * Builds, multiplies, applies and inverts the 4x4 matrices, and turns one vector towards another
 * along an arc. Each builder starts from a default Mat4, which is the identity, and overwrites
 * only the entries it needs. The first index is the column, so a translation sits in m[3] and the
 * images of the axes in m[0] to m[2]; all the arithmetic here depends on that layout.
 */
#include "platform/Geometry.h"

#include <cmath>

namespace plat {

Mat4 Mat4::Translate(const Vec3& t) {
    Mat4 r;
    r.m[3][0] = t.x;
    r.m[3][1] = t.y;
    r.m[3][2] = t.z;
    return r;
}

Mat4 Mat4::Scale(const Vec3& s) {
    Mat4 r;
    r.m[0][0] = s.x;
    r.m[1][1] = s.y;
    r.m[2][2] = s.z;
    return r;
}

Mat4 Mat4::Rotate(const Quat& q) {
    // The columns are the rotated unit axes.
    Vec3 c[3] = {q * Vec3::right(), q * Vec3::up(), q * Vec3::forward()};
    Mat4 r;
    for (int i = 0; i < 3; ++i) {
        r.m[i][0] = c[i].x;
        r.m[i][1] = c[i].y;
        r.m[i][2] = c[i].z;
    }
    return r;
}

// Scaling the columns of the rotation gives rotation x scale without a full matrix product. A
// point is therefore scaled along its own axes first, then rotated, then moved.
Mat4 Mat4::TRS(const Vec3& t, const Quat& q, const Vec3& s) {
    Mat4 r = Rotate(q);
    const float sc[3] = {s.x, s.y, s.z};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r.m[i][j] *= sc[i];
    r.m[3][0] = t.x;
    r.m[3][1] = t.y;
    r.m[3][2] = t.z;
    return r;
}

// Needs nonzero half sizes and f different from n. With n = 1 and f = 11 the z terms are 0.2 and
// -1.2, so z = 1 maps to -1 and z = 11 to 1.
Mat4 Mat4::Ortho(float hw, float hh, float n, float f) {
    Mat4 r;
    r.m[0][0] = 1 / hw;
    r.m[1][1] = 1 / hh;
    r.m[2][2] = 2 / (f - n);
    r.m[3][2] = -(f + n) / (f - n);
    return r;
}

Mat4 Mat4::Perspective(float fovYDeg, float aspect, float n, float f) {
    // Dividing by 360 rather than 180 halves the angle while converting it to radians: 90 degrees
    // gives 1 / tan(45 degrees) = 1.
    float t = 1 / std::tan(fovYDeg * 3.14159265358979323846f / 360.f);
    Mat4 r;
    r.m[0][0] = t / aspect;
    r.m[1][1] = t;
    // View space looks along +z, so w = +z.
    r.m[2][2] = (f + n) / (f - n);
    // Copies view z into w, so the divide in MultiplyPoint shrinks far points. With n = 1 and f =
    // 3, z = 3 gives (2 * 3 - 3) / 3 = 1.
    r.m[2][3] = 1;
    r.m[3][2] = -2 * f * n / (f - n);
    // Clears the identity's 1; otherwise w would be z + 1.
    r.m[3][3] = 0;
    return r;
}

// Column c of the result is this matrix applied to column c of `o`, so in a product the right-hand
// matrix acts on a point first.
Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += m[k][row] * o.m[c][k];
            r.m[c][row] = s;
        }
    return r;
}

Vec3 Mat4::MultiplyPoint(const Vec3& p) const {
    float x = m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0];
    float y = m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1];
    float z = m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + m[3][2];
    float w = m[0][3] * p.x + m[1][3] * p.y + m[2][3] * p.z + m[3][3];
    // With w close to zero the undivided coordinates are returned, which avoids infinities.
    if (std::fabs(w) > 1e-12f && w != 1) return {x / w, y / w, z / w};
    return {x, y, z};
}

// Leaves out column 3 and the divide by w, so translation has no effect on a direction.
Vec3 Mat4::MultiplyVector(const Vec3& v) const {
    return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z,
            m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z,
            m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z};
}

Mat4 Mat4::Inverse() const {
    // Cofactor expansion on the flat column-major array.
    const float* a = data();
    // Holds the transposed cofactors; they become the inverse once divided by the determinant.
    float inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] +
             a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] -
             a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] +
             a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] -
              a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] -
             a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] +
             a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] -
             a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] +
              a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] -
             a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] +
              a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] -
              a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] -
             a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Reuses the cofactors: the first row of `inv` times the first column of the matrix.
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Mat4 r;
    // The limit is absolute and the determinant grows with the cube of a uniform scale: a scale of
    // 1e-6 gives 1e-18 and is inverted, 1e-7 gives 1e-21 and yields the identity.
    if (std::fabs(det) < 1e-20f) return r;
    float* out = &r.m[0][0];
    for (int i = 0; i < 16; ++i) out[i] = inv[i] / det;
    return r;
}

Vec3 Slerp(const Vec3& a, const Vec3& b, float t) {
    t = Clamp01(t);
    float la = a.Length(), lb = b.Length();
    if (la < 1e-6f || lb < 1e-6f) return Vec3::Lerp(a, b, t);
    Vec3 na = a / la, nb = b / lb;
    // Rounding can push the dot product of unit vectors just past 1, where acos returns NaN.
    float dot = Clamp(Vec3::Dot(na, nb), -1.f, 1.f);
    // Nearly parallel vectors have a cross product too short to give a dependable axis, and the
    // straight line is almost the arc there.
    if (dot > 0.9999f) return Vec3::Lerp(a, b, t);
    float length = la + (lb - la) * t;
    Vec3 axis = Vec3::Cross(na, nb);
    // The helper axis is picked by na.x so that it is never nearly parallel to na, which would
    // make this cross product vanish as well.
    if (axis.Length() < 1e-6f) {
        // Opposite directions: turn about any axis at right angles to a.
        axis = Vec3::Cross(na, std::fabs(na.x) < 0.9f ? Vec3::right() : Vec3::up());
    }
    // From (1, 0, 0) to (0, 3, 0) with t = 0.5 the angle is 45 degrees and the length 2, giving
    // about (1.41, 1.41, 0).
    float angle = std::acos(dot) * t;
    // Rodrigues' rotation of na about the unit axis.
    Vec3 k = axis.Normalized();
    Vec3 dir = na * std::cos(angle) + Vec3::Cross(k, na) * std::sin(angle) +
               k * (Vec3::Dot(k, na) * (1 - std::cos(angle)));
    return dir * length;
}

}  // namespace plat
