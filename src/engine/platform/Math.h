/*
 * Supplies the value types for positions, colours and rotations, with the arithmetic inline. The
 * vectors feed the quaternions: the rotation builders take a Vec3 axis or direction, and a Quat
 * multiplied by a Vec3 returns the rotated vector. Axes follow one convention throughout, with +x
 * right, +y up and +z forward. Default values are usable as they are: zero vectors, opaque white
 * and the identity rotation.
 */
#pragma once
// Small vector and rotation types for transforms.

#include <cmath>

namespace plat {

struct Vec3 {
    float x = 0, y = 0, z = 0;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    constexpr Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    Vec3& operator+=(const Vec3& o) { return *this = *this + o; }
    Vec3& operator-=(const Vec3& o) { return *this = *this - o; }
    // Compares components exactly, with no tolerance, so results that differ only by rounding are
    // unequal.
    constexpr bool operator==(const Vec3&) const = default;

    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    // A vector of almost no length gives zero instead of a division by zero. Quat::LookRotation
    // relies on this, testing the length of the result to detect a missing direction.
    Vec3 Normalized() const {
        float l = Length();
        return l > 1e-12f ? *this / l : Vec3{};
    }
    static constexpr float Dot(const Vec3& a, const Vec3& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z;
    }
    // The order of the arguments sets the sign: Cross(up(), forward()) is right(), and swapping
    // them gives the opposite vector.
    static constexpr Vec3 Cross(const Vec3& a, const Vec3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(const Vec3& a, const Vec3& b) { return (a - b).Length(); }
    // `t` is not clamped, so 0.5 gives the midpoint while 2 goes as far beyond `b` as `b` is from
    // `a`.
    static constexpr Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }
    static constexpr Vec3 Scale(const Vec3& a, const Vec3& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }

    static constexpr Vec3 zero() { return {0, 0, 0}; }
    static constexpr Vec3 one() { return {1, 1, 1}; }
    static constexpr Vec3 up() { return {0, 1, 0}; }
    static constexpr Vec3 forward() { return {0, 0, 1}; }
    static constexpr Vec3 right() { return {1, 0, 0}; }
};

/// A 2D point or size (UI rects, anchors, screen positions).
struct Vec2 {
    float x = 0, y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr bool operator==(const Vec2&) const = default;
    static constexpr Vec2 Scale(const Vec2& a, const Vec2& b) { return {a.x * b.x, a.y * b.y}; }
    static constexpr Vec2 Lerp(const Vec2& a, const Vec2& b, float t) { return a + (b - a) * t; }
};

/// A colour with straight alpha, each channel 0 to 1.
struct Color {
    // Alpha defaults to 1 here and in the constructor, so a colour given as three channels is
    // opaque.
    float r = 1, g = 1, b = 1, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
};

/// Unit quaternion rotation.
struct Quat {
    // With w = 1 the default value is the identity rotation, which identity() relies on when it
    // returns {}.
    float x = 0, y = 0, z = 0, w = 1;

    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quat identity() { return {}; }
    /// From Euler angles in degrees, applied z, then x, then y.
    static Quat Euler(float xDeg, float yDeg, float zDeg);
    // The axis may have any nonzero length, as it is normalized first. A positive angle about +y
    // turns +z towards +x.
    static Quat AngleAxis(float deg, const Vec3& axis);
    /// Rotation that turns +z to `forward` with +y kept as up as far as possible.
    static Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3::up());
    /// Euler angles in degrees (x, y, z), the inverse of Euler().
    Vec3 EulerAngles() const;
    // Negating the vector part gives the inverse only at unit length; nothing here divides by the
    // squared length.
    Quat Inverse() const { return {-x, -y, -z, w}; }
    // (a * b) * v equals a * (b * v), so the right operand is the rotation applied first.
    Quat operator*(const Quat& q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
                w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    // Rotates without building a matrix, and needs a unit quaternion. For 90 degrees about +y and
    // v = (0, 0, 1), t is (1.414, 0, 0), t * w adds (1, 0, 0) and the last cross product adds (0,
    // 0, -1), which gives (1, 0, 0).
    Vec3 operator*(const Vec3& v) const {
        const Vec3 u{x, y, z};
        const Vec3 t = Vec3::Cross(u, v) * 2.0f;
        return v + t * w + Vec3::Cross(u, t);
    }
    // Compares components, not rotations: q and -q turn a vector alike but are unequal.
    bool operator==(const Quat&) const = default;
};

}  // namespace plat
