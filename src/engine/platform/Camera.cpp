/*
 * Holds the size of the game view and converts points between screen pixels, the 0..1 viewport and
 * the world. The screen conversions go through the viewport ones, which work in the camera's own
 * space using its position and rotation. All of them read the shared view size, so a call to
 * Screen::SetSize changes their results at once.
 */
#include "platform/Camera.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"

namespace plat {
namespace {
// Kept at 1 or more by SetSize, so aspect() and the pixel conversions never divide by zero.
int g_width = Screen::kDefaultWidth;
int g_height = Screen::kDefaultHeight;
constexpr float kDeg2Rad = 3.14159265358979323846f / 180.f;
}  // namespace

int Screen::width() {
    return g_width;
}
int Screen::height() {
    return g_height;
}
void Screen::SetSize(int w, int h) {
    g_width = std::max(1, w);
    g_height = std::max(1, h);
}

// A 1920 x 1080 window allows a width of 607.5, which becomes 607 by 1080 with its left edge at
// 656. The height comes from the width before it is floored, and the min keeps rounding from
// pushing it past the window.
Rect Screen::FitPortrait(int ww, int wh) {
    float w = static_cast<float>(std::max(1, ww));
    float h = static_cast<float>(std::max(1, wh));
    float fitW = std::min(w, h / kPortraitAspect);
    float fitH = fitW * kPortraitAspect;
    // Whole pixels, so the view does not blur at odd window sizes.
    fitW = std::max(1.f, std::floor(fitW));
    fitH = std::max(1.f, std::min(h, std::round(fitH)));
    return {std::floor((w - fitW) / 2), std::floor((h - fitH) / 2), fitW, fitH};
}

Camera* Camera::main() {
    Camera* first = nullptr;
    for (Camera* c : Engine::Get().FindObjectsOfType<Camera>()) {
        if (!c->isActiveAndEnabled()) continue;
        if (c->gameObject()->CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

float Camera::aspect() const {
    return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
}

Mat4 Camera::worldToCameraMatrix() const {
    const Transform* t = transform();
    // Unit scale is used so that scaling the camera's object does not distort the view.
    return Mat4::TRS(t->position(), t->rotation(), Vec3::one()).Inverse();
}

Mat4 Camera::projectionMatrix() const {
    if (orthographic)
        return Mat4::Ortho(orthographicSize * aspect(), orthographicSize, nearClipPlane,
                           farClipPlane);
    return Mat4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

Vec3 Camera::ScreenToViewportPoint(const Vec3& p) const {
    return {p.x / static_cast<float>(Screen::width()), p.y / static_cast<float>(Screen::height()),
            p.z};
}

Vec3 Camera::ViewportToScreenPoint(const Vec3& v) const {
    return {v.x * static_cast<float>(Screen::width()), v.y * static_cast<float>(Screen::height()),
            v.z};
}

Vec3 Camera::ViewportToWorldPoint(const Vec3& v) const {
    // Half the view's height at depth v.z: constant when orthographic, growing with depth in
    // perspective (60 degrees at depth 10 gives about 5.77).
    float hh = orthographic ? orthographicSize : std::tan(fieldOfView * kDeg2Rad / 2) * v.z;
    float hw = hh * aspect();
    Vec3 local{(v.x * 2 - 1) * hw, (v.y * 2 - 1) * hh, v.z};
    const Transform* t = transform();
    return t->position() + t->rotation() * local;
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& p) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(p));
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
    const Transform* t = transform();
    Vec3 local = t->rotation().Inverse() * (world - t->position());
    float hh = orthographic ? orthographicSize : std::tan(fieldOfView * kDeg2Rad / 2) * local.z;
    // In perspective the view shrinks to a point at the camera's own depth; the centre is returned
    // instead of dividing by zero.
    if (std::fabs(hh) < 1e-12f) return {0.5f, 0.5f, local.z};
    float hw = hh * aspect();
    return {local.x / hw * 0.5f + 0.5f, local.y / hh * 0.5f + 0.5f, local.z};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Ray Camera::ScreenPointToRay(const Vec3& p) const {
    Vec3 v = ScreenToViewportPoint(p);
    // The caller's z is replaced, so only the pixel position matters. Orthographic rays start on
    // the near plane and run parallel to forward; perspective rays start at the camera's position.
    v.z = nearClipPlane;
    Vec3 onNear = ViewportToWorldPoint(v);
    if (orthographic) return Ray(onNear, transform()->forward());
    return Ray(transform()->position(), onNear - transform()->position());
}

}  // namespace plat
