#pragma once
// The game view's size and the cameras that look at the scene.

#include "platform/Geometry.h"
#include "platform/Math.h"
#include "platform/Object.h"

namespace plat {

/// The game view: what a phone's screen was. In the window it is the
/// portrait area the world is drawn in (see FitPortrait); headless and in
/// tests it is whatever was set (1080 x 1920 by default).
struct Screen {
    static constexpr int kDefaultWidth = 1080;
    static constexpr int kDefaultHeight = 1920;
    /// Height over width of the desktop game view (9:16 portrait).
    static constexpr float kPortraitAspect = 16.f / 9.f;

    static int width();
    static int height();
    /// Sizes below 1 pixel become 1.
    static void SetSize(int width, int height);
    /// The largest 9:16 portrait rectangle centred in a window of that size
    /// (bars left and right on a wide window, top and bottom on a tall one),
    /// in pixels from the window's bottom-left corner.
    static Rect FitPortrait(int windowWidth, int windowHeight);
};

/// A camera: looks along its object's +z. Orthographic by default.
class Camera : public Component {
  public:
    bool orthographic = true;
    /// Half the view's height in world units (orthographic).
    float orthographicSize = 5;
    /// Vertical field of view in degrees (perspective).
    float fieldOfView = 60;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};

    /// The enabled camera on an active object tagged "MainCamera", else the
    /// first enabled camera; null when the scenes have none.
    static Camera* main();

    /// Width over height of the game view.
    float aspect() const;
    Mat4 worldToCameraMatrix() const;
    Mat4 projectionMatrix() const;

    /// Pixels to 0..1 of the view; z is kept.
    Vec3 ScreenToViewportPoint(const Vec3& p) const;
    Vec3 ViewportToScreenPoint(const Vec3& v) const;
    /// A viewport point at depth v.z (world units in front of the camera).
    Vec3 ViewportToWorldPoint(const Vec3& v) const;
    Vec3 ScreenToWorldPoint(const Vec3& p) const;
    /// Pixels; z is the depth in front of the camera (negative behind it).
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    Vec3 WorldToViewportPoint(const Vec3& world) const;
    /// The ray from the near plane through a screen point.
    Ray ScreenPointToRay(const Vec3& p) const;
};

}  // namespace plat
