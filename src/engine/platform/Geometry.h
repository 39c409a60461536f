#pragma once
// Matrices, rays, screen rectangles and vector interpolation for cameras,
// physics queries and the renderer.
//
// Space conventions (as the transforms have them): x right, y up, z forward,
// left-handed. A camera looks along its +z. Screen points are in pixels with
// the origin at the bottom-left corner of the view, y up; viewport points
// run 0 to 1 over the view.

#include "platform/Math.h"

namespace plat {

/// A 4x4 matrix, column-major (m[col][row]), acting on column vectors.
struct Mat4 {
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    static Mat4 Identity() { return {}; }
    static Mat4 Translate(const Vec3& t);
    static Mat4 Scale(const Vec3& s);
    static Mat4 Rotate(const Quat& q);
    /// Translation x rotation x scale, the local-to-parent matrix of a transform.
    static Mat4 TRS(const Vec3& t, const Quat& r, const Vec3& s);
    /// Orthographic projection of a left-handed view space looking along +z:
    /// x in [-halfWidth, halfWidth], y in [-halfHeight, halfHeight] and z in
    /// [near, far] map to -1..1 (OpenGL clip space).
    static Mat4 Ortho(float halfWidth, float halfHeight, float nearZ, float farZ);
    /// Perspective projection, vertical field of view in degrees.
    static Mat4 Perspective(float fovYDeg, float aspect, float nearZ, float farZ);

    Mat4 operator*(const Mat4& o) const;
    /// Transforms a point (w = 1), dividing by the resulting w.
    Vec3 MultiplyPoint(const Vec3& p) const;
    /// Transforms a direction (w = 0).
    Vec3 MultiplyVector(const Vec3& v) const;
    /// The inverse; the identity when the matrix is singular.
    Mat4 Inverse() const;
    /// The column-major float array, for OpenGL.
    const float* data() const { return &m[0][0]; }
};

/// A half-line: origin and unit direction.
struct Ray {
    Vec3 origin;
    Vec3 direction = Vec3::forward();

    Ray() = default;
    Ray(const Vec3& o, const Vec3& d) : origin(o), direction(d.Normalized()) {}
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

/// A rectangle: x, y of its bottom-left corner, width and height (screen
/// pixels, or canvas units in the UI tree).
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 size() const { return {width, height}; }
    Vec2 center() const { return {x + width / 2, y + height / 2}; }
    /// Edges included.
    bool Contains(Vec2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    constexpr bool operator==(const Rect&) const = default;
};

/// Spherical interpolation of two vectors as seen from the origin: the
/// direction turns at a steady rate and the length changes linearly. t is
/// clamped to [0, 1]. Falls back to a straight line when either vector is
/// (nearly) zero or both point the same way.
Vec3 Slerp(const Vec3& a, const Vec3& b, float t);

/// x clamped to [lo, hi].
inline float Clamp(float x, float lo, float hi) {
    return x < lo ? lo : (x > hi ? hi : x);
}
inline float Clamp01(float x) {
    return Clamp(x, 0.f, 1.f);
}

}  // namespace plat
