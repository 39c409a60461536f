#pragma once
// The game's camera: one-finger drags pan it (with inertia after a swipe),
// two-finger pinches zoom it, taps pick a room or a lock; other parts fly it
// to a target (LookAtTarget) or reset it around popups.
//
// Units: positions are the camera's local position in its parent (the rig);
// sizes are orthographic half heights in world units; screen points are
// pixels (bottom-left origin).
//
// Gestures run only once the world is shown, while m_CanTouch is set and no
// popup stands in front of the game (the idle test); a gesture that began
// over UI moves nothing.

#include <array>

#include "platform/Math.h"
#include "platform/Object.h"
#include "ui/HudTargets.h"

namespace plat {
class Camera;
}

namespace mh {

class RoomBase;

/// What a tap picks besides a room (a lock, the gift machine), found on the
/// tapped collider's object or a parent of it.
class ITappable {
  public:
    virtual ~ITappable() = default;
    virtual void OnTapped() = 0;
};

class CameraHandler : public plat::Component, public ICameraControl {
  public:
    /// Drag that turns a touch into a swipe, in pixels (a shorter one is a tap).
    static constexpr float kSwipePixels = 20;
    /// How far a tap's ray reaches, in world units.
    static constexpr float kPickDistance = 500;
    /// Screen height over width the zoom limits were tuned for (16:9).
    static constexpr float kReferenceAspect = 1.7777778f;

    /// The scene's camera handler; a bare one is created when none exists.
    static CameraHandler* Instance();
    /// The scene's camera handler, or null (creates none).
    static CameraHandler* Find();

    float m_TouchPanSpeed = 25;
    /// Orthographic size per pixel of pinch.
    float m_ZoomSpeedTouch = 0.1f;
    /// Allowed local x and z ranges at the widest zoom.
    std::array<float, 2> BoundsX{-10, 5};
    std::array<float, 2> BoundsZ{-18, -4};
    /// Smallest and largest orthographic size; scaled to the screen at start.
    std::array<float, 2> ZoomBounds{10, 85};
    plat::Camera* m_cam = nullptr;
    /// Touches move the camera.
    bool m_CanTouch = false;
    /// Added to look-at targets (x and z).
    plat::Vec3 m_offset;
    /// The local position at start; resets restore its height.
    plat::Vec3 m_posStart;

    // Gesture state.
    plat::Vec3 lastPanPosition;
    int panFingerId = 0;
    plat::Vec3 m_startPosTouch;
    bool m_isSwipe = false;
    bool m_Touched = false;
    bool wasZoomingLastFrame = false;
    plat::Vec2 lastZoomPositions[2];
    /// The last pan step, reused for the inertia.
    plat::Vec3 move;
    /// An event look-at runs; other look-ats are ignored meanwhile.
    bool m_isEvent = false;

    /// Flies to `target` (world space) and zooms to `size`: over `timeMove`
    /// real seconds, or 2 s with `isHight` (which also looks 13 units
    /// further in z); `offsetRoomZ` is added to z otherwise. Ignored while an
    /// event look runs; `isEvent` makes this one such a look.
    void LookAtTarget(plat::Vec3 target, float size, bool isEvent, bool isHight, float offsetRoomZ,
                      float timeMove);
    /// Looks at the room at the middle zoom, then opens it, or its lock when closed.
    void OnSelectedRoom(RoomBase* room);
    /// Stops the pan (and, in a scene without a tutorial, every camera
    /// routine), eases the height back to the start in 0.5 s, clears the inertia.
    void OnResetpan();
    /// OnResetpan, then touches move the camera again (closing a popup).
    void OnCanTouch() override;
    /// Flies back to the overview over 0.5 s; touches come back when the
    /// flight ends (a room's popup or its lock's offer closed). The room is
    /// not looked at: one away from the middle would leave part of the bank
    /// off screen, under the next taps.
    void LookAtRoom(RoomBase& room) override;
    void ShowOverview() override;
    /// The framing that shows every room of the bank: the ground point in
    /// the middle of the rooms' boxes as the camera sees them, and the
    /// orthographic size that fits them between the HUD's bars. False (and
    /// nothing set) without rooms or a camera.
    bool Overview(plat::Vec3& target, float& size) const;
    /// Flies to the overview over `seconds` of real time.
    void LookAtOverview(float seconds);
    /// Height reset, then a zoom out to the largest size over 2 s.
    void ZoomOutSize();
    /// Stops every camera routine; a look-at cut short no longer blocks others.
    void StopCameraRoutines();
    /// A look-at flight is under way (touches wait for it to land).
    bool Flying() const { return m_lookRunning; }

    /// A tap at a screen point: the room under it, else the lock under it.
    void ChooseRoom(plat::Vec3 screenPoint);
    /// Pans by the finger's move from the last position to `newPosition`.
    void PanCamera(plat::Vec3 newPosition, float speed);
    /// Zooms in by `offset` pixels of pinch (out when negative).
    void ZoomCamera(float offset, float speed);
    /// Keeps the camera inside the bounds, widened as it zooms in.
    void LimitMove();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    plat::Routine CoLookAt(plat::Vec3 target, float size, bool isHight, float offsetRoomZ,
                           float timeMove);
    plat::Routine coContinuePan();
    plat::Routine CoZoom(float time, float size);
    void HandleTouches();
    void FinishLook();
    void TweenHeightToStart();
    float Size() const;
    void SetSize(float size);

    bool m_lookRunning = false;
    // The height tween (local y), in scaled seconds.
    bool m_heightTween = false;
    float m_heightFrom = 0, m_heightTo = 0, m_heightTime = 0;
};

}  // namespace mh
