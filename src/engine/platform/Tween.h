#pragma once
// Tweens: a transform (or any float) moved from its value to a target over a
// time, with an easing, a delay, loops and a completion callback.
//
//   plat::Tweens::Move(coin->transform(), target, 0.5f);
//   plat::Tweens::Scale(door, 0.0f, 0.25f).SetEase(plat::Ease::InOutBack).SetDelay(0.25f);
//   plat::Tweens::Scale(apple, s + 0.25f, 0.2f).SetLoops(8, plat::LoopType::Yoyo);
//   plat::Tweens::Path(sleigh, points, 15, {plat::PathType::CatmullRom, true})
//       .OnComplete([this] { Land(); });
//
// Timing. Tweens advance once per frame, after the routines that wait for the
// next frame and before LateUpdate (so a camera following in LateUpdate sees
// the new positions), by the frame's scaled time unless SetUnscaled is asked.
// A tween made during a frame starts advancing in the next frame, as a wait
// started then would: a 0.5 s tween made in frame N ends in the same frame as
// a 0.5 s WaitForSeconds started in frame N. Start values are read when the
// tween starts (after its delay), so a delayed tween begins from wherever its
// target stands then.
//
// Lifetime. A tween on a transform ends silently when the transform's object
// is destroyed or returned to the object pool; a tween tied to a component
// (Float, DelayedCall) ends with that component. A scene change ends every tween except those on
// objects kept across loads. Killing a tween never calls its completion callback unless asked to
// complete it. Handles are safe to keep: once the tween has ended they do nothing.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/Math.h"

namespace plat {

class Transform;
class GameObject;
class Component;

/// Easing curves (progress 0 to 1 in, eased progress out). Back and Elastic
/// overshoot; Bounce stays within [0, 1].
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

/// Eased progress of `t` (clamped to [0, 1]); 0 maps to 0 and 1 to 1 for every curve.
float EaseValue(Ease ease, float t);

/// Restart: every loop runs start -> end. Yoyo: loops alternate start -> end
/// and end -> start (ping-pong), so an even loop count ends where it began.
enum class LoopType { Restart, Yoyo };

/// Linear: straight segments. CatmullRom: a smooth curve through the points.
enum class PathType { Linear, CatmullRom };

struct PathOptions {
    PathType type = PathType::Linear;
    /// Turn the object to face its direction of travel (up kept as up).
    bool orientToPath = false;
    /// The first and last points only shape the curve's ends: the path runs
    /// from points[1] to points[n - 2] and the tween starts there, not at the
    /// object's position. Needs CatmullRom and at least 4 points; otherwise
    /// the path starts at the object's position and runs through every point.
    bool endControls = false;
    /// With orientToPath: turn only about the vertical axis, the object kept
    /// upright whatever the path's climb (a path straight up keeps the turn).
    bool upright = false;
};

/// How a rotation tween turns. Shortest: the shortest way to the target
/// orientation. Euler: each Euler angle moves from its start to its target
/// value, so a target of 360 on an axis turns a full circle.
enum class RotateMode { Shortest, Euler };

/// A handle to a tween. Copyable; a default or ended handle does nothing.
/// Setters return the handle so that calls chain; they take effect at once,
/// even on a running tween.
class Tween {
  public:
    Tween() = default;

    /// Default Ease::OutQuad.
    Tween& SetEase(Ease ease);
    /// Seconds to wait before starting (scaled or not as the tween runs).
    Tween& SetDelay(float seconds);
    /// Total number of loops including the first; -1 repeats until killed.
    /// A count of 0 counts as 1.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    /// Run in real (unscaled) time: unaffected by the time scale and by pauses.
    Tween& SetUnscaled(bool unscaled = true);
    /// Called once, after the final value was applied, when every loop has run.
    Tween& OnComplete(std::function<void()> fn);

    /// Ends the tween. With `complete` it first jumps to its final value and
    /// calls the completion callback (an endless tween only jumps to the end
    /// of its current loop).
    void Kill(bool complete = false);
    /// The tween has not ended yet (it may still be in its delay).
    bool IsActive() const;
    /// Seconds advanced in the current loop (0 during the delay).
    float Elapsed() const;
    /// Loops finished so far.
    int CompletedLoops() const;

    struct State;

  private:
    friend struct Tweens;
    explicit Tween(std::shared_ptr<State> s) : m_state(std::move(s)) {}
    std::weak_ptr<State> m_state;
};

/// Makers of tweens and queries over them. A null target gives an empty handle.
struct Tweens {
    /// World position to `to`.
    static Tween Move(Transform* target, const Vec3& to, float duration);
    static Tween LocalMove(Transform* target, const Vec3& to, float duration);
    /// One axis of the local position (0 = x, 1 = y, 2 = z); the others are left alone.
    static Tween LocalMoveAxis(Transform* target, int axis, float to, float duration);
    static Tween LocalMoveX(Transform* t, float to, float d) { return LocalMoveAxis(t, 0, to, d); }
    static Tween LocalMoveY(Transform* t, float to, float d) { return LocalMoveAxis(t, 1, to, d); }
    static Tween LocalMoveZ(Transform* t, float to, float d) { return LocalMoveAxis(t, 2, to, d); }
    /// Local scale.
    static Tween Scale(Transform* target, const Vec3& to, float duration);
    static Tween Scale(Transform* target, float to, float duration) {
        return Scale(target, Vec3{to, to, to}, duration);
    }
    /// One axis of the local scale (0 = x, 1 = y, 2 = z).
    static Tween ScaleAxis(Transform* target, int axis, float to, float duration);
    /// World rotation to Euler angles in degrees.
    static Tween Rotate(Transform* target, const Vec3& euler, float duration,
                        RotateMode mode = RotateMode::Shortest);
    static Tween LocalRotate(Transform* target, const Vec3& euler, float duration,
                             RotateMode mode = RotateMode::Shortest);
    static Tween Rotate(Transform* target, const Quat& to, float duration);
    /// World position along `points` at an even speed (the easing acts on the
    /// distance travelled). No points: a tween that only waits.
    static Tween Path(Transform* target, std::vector<Vec3> points, float duration,
                      PathOptions options = {});

    /// Calls `set` with values from `from` to `to`. With an owner the tween
    /// ends with the owner; without one it still ends at the next scene change.
    static Tween Float(Component* owner, float from, float to, float duration,
                       std::function<void(float)> set);
    /// Calls `fn` after `seconds` (a tween that only waits).
    static Tween DelayedCall(Component* owner, float seconds, std::function<void()> fn);

    /// Ends every tween on the target transform; returns how many.
    static int Kill(const Transform* target, bool complete = false);
    /// Ends every tween; returns how many.
    static int KillAll(bool complete = false);
    /// Running tweens on the target transform.
    static int CountOf(const Transform* target);
    /// Running tweens.
    static int Count();
};

/// Position at `t` (0 to 1 of the parameter, not of the length) on a uniform
/// Catmull-Rom segment from p1 to p2 with neighbours p0 and p3.
Vec3 CatmullRom(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, float t);
/// Spherical interpolation between two rotations, the shortest way.
Quat Slerp(const Quat& a, const Quat& b, float t);

}  // namespace plat
