/*
 * Builds quaternions from an axis and angle, from Euler angles or from a viewing direction, and
 * turns them back into Euler angles.
 */
#include "platform/Math.h"

namespace plat {
namespace {
constexpr float kDeg2Rad = 3.14159265358979323846f / 180.0f;
constexpr float kRad2Deg = 180.0f / 3.14159265358979323846f;
}  // namespace

// A quaternion holds half the angle: 90 degrees about +y gives h = 45 degrees and (0, 0.707, 0,
// 0.707).
Quat Quat::AngleAxis(float deg, const Vec3& axis) {
    Vec3 a = axis.Normalized();
    float h = deg * kDeg2Rad * 0.5f;
    float s = std::sin(h);
    return {a.x * s, a.y * s, a.z * s, std::cos(h)};
}

Quat Quat::Euler(float xDeg, float yDeg, float zDeg) {
    // The rightmost factor acts on a vector first, so the order of this product is the rotation
    // order that EulerAngles() undoes.
    return AngleAxis(yDeg, Vec3::up()) * AngleAxis(xDeg, Vec3::right()) *
           AngleAxis(zDeg, Vec3::forward());
}

Quat Quat::LookRotation(const Vec3& forward, const Vec3& up) {
    Vec3 f = forward.Normalized();
    if (f.Length() < 1e-6f) return identity();
    // When `up` is parallel to `forward` the cross product vanishes and gives no sideways axis.
    // With the default up and a forward of +y, the fallback to +x leads to u = (0, 0, -1).
    Vec3 r = Vec3::Cross(up, f).Normalized();
    if (r.Length() < 1e-6f) r = Vec3::right();
    Vec3 u = Vec3::Cross(f, r);
    // Rotation matrix columns r, u, f to quaternion.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float tr = m00 + m11 + m22;
    Quat q;
    // Each branch derives s from a quaternion component that is large enough to divide by. With a
    // trace near -1, w is near zero, so the largest diagonal entry picks x, y or z instead.
    if (tr > 0) {
        float s = std::sqrt(tr + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q;
}

Vec3 Quat::EulerAngles() const {
    // Inverse of Euler(): R = Ry * Rx * Rz.
    float sinx = 2 * (w * x - y * z);
    // Rounding can push the sine just past 1 or -1, where asin would return NaN.
    sinx = sinx > 1 ? 1 : (sinx < -1 ? -1 : sinx);
    float ex = std::asin(sinx);
    float ey = std::atan2(2 * (w * y + x * z), 1 - 2 * (x * x + y * y));
    float ez = std::atan2(2 * (w * z + x * y), 1 - 2 * (x * x + z * z));
    // Negative angles move up by a full turn, so -90 is reported as 270.
    auto wrap = [](float d) { return d < 0 ? d + 360.0f : d; };
    return {wrap(ex * kRad2Deg), wrap(ey * kRad2Deg), wrap(ez * kRad2Deg)};
}

}  // namespace plat
