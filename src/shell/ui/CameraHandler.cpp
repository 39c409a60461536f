/*
 * Turns touches into pans, zooms and taps, and flies the camera to targets, by writing the
 * transform's local position and the camera's orthographic size. Update eases the height first,
 * then hands touches to HandleTouches when the world is shown, no finger began over UI and
 * m_CanTouch is set. LookAtTarget runs a flight as a coroutine: it takes touches away outside a
 * tutorial, and FinishLook returns them through OnCanTouch once the main menu shows. Start scales
 * the zoom limits and widens the pan bounds, which later pans, zooms and flights rely on.
 */
#include "ui/CameraHandler.h"

#include <algorithm>
#include <cmath>

#include "core/GameManager.h"
#include "core/IngameEventManager.h"
#include "core/IngameEventScene.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Geometry.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/SceneSingleton.h"
#include "ui/PlayScene.h"
#include "ui/UIManager.h"
#include "ui/UIPopup.h"

namespace mh {
namespace {

constexpr float kHeightTweenSeconds = 0.5f;
constexpr float kZoomOutSeconds = 2;
constexpr float kHighLookSeconds = 2;
constexpr float kHighLookZ = 13;
/// The flight back to the overview when a room's popup closes.
constexpr float kRoomCloseSeconds = 0.5f;
/// Of the view's height, what the HUD's top and bottom bars leave free
/// (about 90 pixels of 960 each) with a little air around the rooms; of its
/// width, the rooms leave a thin margin.
constexpr float kOverviewFillHeight = 0.76f;
constexpr float kOverviewFillWidth = 0.97f;
/// A room's walls and machines rise this high above its floor (world units).
constexpr float kRoomHeight = 3;

// Without a UI manager the game counts as idle, so gestures still work in such a scene.
bool UiIdle() {
    UIManager* ui = UIManager::Instance();
    return !ui || ui->IsIdle();
}

/// The main menu (the HUD) shows: its objects are on.
bool MainMenuActive() {
    // A non-empty object list decides alone: one active object is enough, and the main menu popup
    // is asked only when there is no list.
    if (PlayScene* ps = PlayScene::Find(); ps && !ps->m_MainMenuObjects.empty()) {
        for (plat::GameObject* o : ps->m_MainMenuObjects)
            if (o && o->activeInHierarchy()) return true;
        return false;
    }
    UIManager* ui = UIManager::Instance();
    return ui && ui->m_popupMainMenu && ui->m_popupMainMenu->gameObject()->activeInHierarchy();
}

bool TutorialRunning() {
    GameManager* gm = GameManager::Instance();
    return gm && gm->m_onTutorial;
}

bool SceneHasTutorial() {
    GameManager* gm = GameManager::Instance();
    return (gm && gm->m_tutorial) || plat::Engine::Get().FindObjectOfType<ITutorial>(true);
}

/// "The gesture began over UI": any finger down now that started on a widget.
bool GestureOverUI() {
    for (int i = 0; i < plat::Input::touchCount(); ++i)
        if (plat::Input::GetTouch(i).beganOverUI) return true;
    return false;
}

/// Fingers on the screen: a touch lifted this frame is no longer down.
int FingersDown() {
    // coContinuePan starts in the frame the finger lifts, when that touch is still listed as
    // Ended. Counting it as down would end the glide before its first step.
    int n = 0;
    for (int i = 0; i < plat::Input::touchCount(); ++i) {
        auto phase = plat::Input::GetTouch(i).phase;
        if (phase != plat::TouchPhase::Ended && phase != plat::TouchPhase::Canceled) ++n;
    }
    return n;
}

plat::Vec3 ToVec3(plat::Vec2 p) {
    return {p.x, p.y, 0};
}

// Searches upwards from the collider, since it may sit on a child of the object that holds the
// component.
template <typename T>
T* FindOnHit(plat::Collider* c) {
    return c ? c->GetComponentInParent<T>() : nullptr;
}

}  // namespace

CameraHandler* CameraHandler::Find() {
    return plat::SceneSingleton<CameraHandler>::Get();
}

CameraHandler* CameraHandler::Instance() {
    return plat::SceneSingleton<CameraHandler>::GetOrCreate("CameraHandler");
}

void CameraHandler::Awake() {
    // Published under both types, so code that knows only ICameraControl finds the same object;
    // OnDestroy withdraws both.
    plat::SceneSingleton<CameraHandler>::Publish(this, this);
    plat::SceneSingleton<ICameraControl>::Publish(this, this);
    m_cam = GetComponent<plat::Camera>();
}

void CameraHandler::OnDestroy() {
    plat::SceneSingleton<CameraHandler>::Withdraw(this);
    plat::SceneSingleton<ICameraControl>::Withdraw(this);
}

void CameraHandler::OnDisable() {
    // Deactivating the camera ends its routines as a stop does.
    if (m_lookRunning) {
        // Both flags must fall here because FinishLook will not run for the ended flight. With
        // m_isEvent left set, LookAtTarget would ignore later calls.
        m_lookRunning = false;
        m_isEvent = false;
    }
}

void CameraHandler::Start() {
    const float aspect =
        static_cast<float>(plat::Screen::height()) / static_cast<float>(plat::Screen::width());
    // A narrower screen gets larger sizes, so the width in view stays the same. At 1080 by 2400
    // the aspect is 2.222, the factor 1.25, and 10 to 85 becomes 12.5 to 106.25.
    ZoomBounds[0] *= aspect / kReferenceAspect;
    ZoomBounds[1] *= aspect / kReferenceAspect;
    GameManager* gm = GameManager::Instance();
    if (!gm || !gm->m_onTutorial) {
        SetSize(ZoomBounds[1]);
        m_CanTouch = true;
    } else {
        m_CanTouch = false;
    }
    m_posStart = transform()->localPosition();

    // The bank (an event world's too) opens framed whole: centred on its rooms
    // rather than on the teller room, which sits off the middle in the larger
    // banks, and the widest zoom and the pan bounds widened to take that
    // framing in. An event scene without rooms opens on its tree.
    plat::Vec3 target;
    float size = 0;
    if (!Overview(target, size)) {
        IngameEventScene* scene =
            IngameEventManager::m_Playing ? IngameEventScene::Instance() : nullptr;
        if (scene && scene->m_Tree)
            LookAtTarget(scene->m_Tree->position(), ZoomBounds[1], false, false, 5, 1);
        return;
    }
    // The limits only ever widen here. The x and z values are where CoLookAt will land with no
    // extra z offset; if they lay outside the bounds, the first LimitMove after the flight would
    // pull the camera off the framing.
    ZoomBounds[1] = std::max(ZoomBounds[1], size);
    plat::Transform* parent = transform()->parent();
    const plat::Vec3 local = parent ? parent->InverseTransformPoint(target) : target;
    BoundsX[0] = std::min(BoundsX[0], local.x + m_offset.x);
    BoundsX[1] = std::max(BoundsX[1], local.x + m_offset.x);
    BoundsZ[0] = std::min(BoundsZ[0], local.z + m_offset.z);
    BoundsZ[1] = std::max(BoundsZ[1], local.z + m_offset.z);
    // Set again because the widest zoom may have grown since the first SetSize.
    if (!gm || !gm->m_onTutorial) SetSize(ZoomBounds[1]);
    LookAtTarget(target, size, false, false, 0, 0.5f);
}

// Projects the corners of each room's box onto the camera's right and up axes, takes the extremes
// as a rectangle in the view, and derives the ground point and size from it. Rooms without a box
// collider are skipped.
bool CameraHandler::Overview(plat::Vec3& target, float& size) const {
    GameManager* gm = GameManager::Instance();
    if (!gm || !m_cam) return false;
    const plat::Quat rot = transform()->rotation();
    const plat::Vec3 right = rot * plat::Vec3{1, 0, 0}, up = rot * plat::Vec3{0, 1, 0},
                     forward = rot * plat::Vec3{0, 0, 1};
    float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
    bool any = false;
    for (RoomBase* room : gm->m_listRoom) {
        if (!room) continue;
        auto* box = room->GetComponent<plat::BoxCollider>();
        if (!box) continue;
        const plat::Bounds b = box->bounds();
        // The bits of i pick the corner: bit 0 for x, bit 1 for height, bit 2 for z. So i = 5 is
        // max x, floor level, max z. The height comes from kRoomHeight, not from the collider.
        for (int i = 0; i < 8; ++i) {
            const plat::Vec3 p{i & 1 ? b.max().x : b.min().x, i & 2 ? kRoomHeight : 0,
                               i & 4 ? b.max().z : b.min().z};
            const float a[2] = {plat::Vec3::Dot(p, right), plat::Vec3::Dot(p, up)};
            for (int k = 0; k < 2; ++k) {
                lo[k] = std::min(lo[k], a[k]);
                hi[k] = std::max(hi[k], a[k]);
            }
        }
        any = true;
    }
    // A view almost parallel to the ground never meets it at a usable distance, and the division
    // by forward.y below would blow up.
    if (!any || std::fabs(forward.y) < 1e-3f) return false;
    const float aspect = static_cast<float>(plat::Screen::height()) /
                         static_cast<float>(std::max(1, plat::Screen::width()));
    const float cx = (lo[0] + hi[0]) / 2, cy = (lo[1] + hi[1]) / 2;
    // The middle of the framing in the camera's plane, carried along the view
    // onto the ground.
    const plat::Vec3 mid = right * cx + up * cy;
    // Moving along the view direction does not shift a point on an orthographic screen. With mid.y
    // = 10 and forward.y = -0.5 the step is 20, which brings y to 0.
    target = mid + forward * (-mid.y / forward.y);
    // Half the width times the aspect gives the half height needed to show that width; the larger
    // demand wins. Half extents of 38 high and 40 wide at 16:9 ask for 50 and about 73.3, so the
    // width decides.
    size = std::max((hi[1] - lo[1]) / 2 / kOverviewFillHeight,
                    (hi[0] - lo[0]) / 2 * aspect / kOverviewFillWidth);
    return true;
}

void CameraHandler::LookAtOverview(float seconds) {
    plat::Vec3 target;
    float size = 0;
    // Without a framing no flight will land to give touches back, so OnCanTouch does it at once.
    if (Overview(target, size))
        LookAtTarget(target, std::min(size, ZoomBounds[1]), false, false, 0, seconds);
    else
        OnCanTouch();
}

float CameraHandler::Size() const {
    return m_cam ? m_cam->orthographicSize : ZoomBounds[1];
}

void CameraHandler::SetSize(float size) {
    if (m_cam) m_cam->orthographicSize = size;
}

void CameraHandler::Update() {
    // Runs ahead of the early returns below, so the height keeps easing while a popup or a UI
    // gesture blocks touches. Only y is written, which leaves pans in x and z alone.
    if (m_heightTween) {
        m_heightTime += plat::Time::deltaTime();
        const float f = plat::Clamp01(m_heightTime / kHeightTweenSeconds);
        // Fast at first, slow at the end: half the time covers three quarters of the way.
        const float eased = 1 - (1 - f) * (1 - f);
        plat::Vec3 p = transform()->localPosition();
        p.y = m_heightFrom + (m_heightTo - m_heightFrom) * eased;
        transform()->SetLocalPosition(p);
        if (f >= 1) m_heightTween = false;
    }
    if (!PlayScene::isAppear) return;
    if (GestureOverUI()) {
        // Dropping m_Touched disowns the gesture, so its later lift counts neither as a tap nor as
        // a swipe.
        m_isSwipe = false;
        m_Touched = false;
        return;
    }
    if (UiIdle() && m_CanTouch) HandleTouches();
}

void CameraHandler::HandleTouches() {
    const int count = plat::Input::touchCount();
    if (count == 2) {
        const plat::Vec2 p[2] = {plat::Input::GetTouch(0).position,
                                 plat::Input::GetTouch(1).position};
        // The first frame with two fingers only records their positions, as there is no earlier
        // distance to compare. Spreading them from 200 to 260 pixels then gives 60, which at speed
        // 0.1 lowers the size by 6.
        if (wasZoomingLastFrame) {
            auto dist = [](plat::Vec2 a, plat::Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); };
            ZoomCamera(dist(p[0], p[1]) - dist(lastZoomPositions[0], lastZoomPositions[1]),
                       m_ZoomSpeedTouch);
        }
        lastZoomPositions[0] = p[0];
        lastZoomPositions[1] = p[1];
        wasZoomingLastFrame = true;
        // Ends the one-finger gesture, so the finger left after a pinch neither pans nor taps
        // until a new touch begins.
        m_isSwipe = false;
        m_Touched = false;
        return;
    }
    wasZoomingLastFrame = false;
    if (count != 1) return;

    const plat::Touch t = plat::Input::GetTouch(0);
    const plat::Vec3 pos = ToVec3(t.position);
    switch (t.phase) {
        case plat::TouchPhase::Began:
            lastPanPosition = m_startPosTouch = pos;
            panFingerId = t.fingerId;
            m_isSwipe = false;
            m_Touched = true;
            break;
        case plat::TouchPhase::Moved:
        case plat::TouchPhase::Stationary:
            // Ignores a finger other than the one that began the gesture, and one whose gesture
            // was dropped by a pinch or by UI.
            if (t.fingerId != panFingerId || !m_Touched) break;
            if (m_isSwipe) {
                PanCamera(pos, m_TouchPanSpeed);
            } else if (plat::Vec3::Distance(pos, m_startPosTouch) > kSwipePixels) {
                // The pan starts from the current point, so the pixels spent crossing the
                // threshold do not make the view jump.
                m_isSwipe = true;
                lastPanPosition = pos;
                PanCamera(pos, m_TouchPanSpeed);
            }
            break;
        case plat::TouchPhase::Ended:
            // Only a gesture this handler saw begin ends in a tap or a swipe.
            if (t.fingerId != panFingerId || !m_Touched) break;
            m_Touched = false;
            if (m_isSwipe)
                StartCoroutine(coContinuePan());
            else
                ChooseRoom(pos);
            m_isSwipe = false;
            break;
        // The system took the touch away, so it ends with neither a tap nor a glide.
        case plat::TouchPhase::Canceled:
            if (t.fingerId != panFingerId) break;
            m_Touched = false;
            m_isSwipe = false;
            break;
    }
}

void CameraHandler::PanCamera(plat::Vec3 newPosition, float speed) {
    if (!m_cam) return;
    // Old minus new: the camera moves against the finger, so the ground follows it.
    const plat::Vec3 d = m_cam->ScreenToViewportPoint(lastPanPosition - newPosition);
    // Scales the step with the zoom, so a drag feels alike at each size. With a widest size of 85
    // and speed 25, k is 25 at size 85 and 5 at size 17.
    const float k = Size() / (ZoomBounds[1] / speed);
    move = {d.x * k, 0, d.y * k * 2};
    transform()->SetLocalPosition(transform()->localPosition() + move);
    LimitMove();
    lastPanPosition = newPosition;
}

void CameraHandler::ZoomCamera(float offset, float speed) {
    if (offset == 0 || !m_cam) return;
    SetSize(plat::Clamp(Size() - offset * speed, ZoomBounds[0], ZoomBounds[1]));
    // Zooming out narrows the allowed range, so a camera near the edge has to be brought back in.
    LimitMove();
}

void CameraHandler::LimitMove() {
    plat::Camera* main = plat::Camera::main();
    const float size = main ? main->orthographicSize : Size();
    // Half the size gained by zooming in is added on each side. With a widest size of 85, size 25
    // gives 30, so x bounds of -10 and 5 become -40 and 35.
    const float e = (ZoomBounds[1] - size) / 2;
    plat::Vec3 p = transform()->localPosition();
    p.x = plat::Clamp(p.x, BoundsX[0] - e, BoundsX[1] + e);
    p.z = plat::Clamp(p.z, BoundsZ[0] - e, BoundsZ[1] + e);
    transform()->SetLocalPosition(p);
}

plat::Routine CameraHandler::coContinuePan() {
    if (!MainMenuActive()) co_return;
    // The glide replays the last pan step, scaled by s. A step 0.6 long gives 0.18, doubled to
    // 0.36, and fades out in about 0.54 s; the cap of 0.5 limits a glide to about 0.75 s. A new
    // finger stops it.
    float s = (move.x * move.x + move.y * move.y + move.z * move.z) / 2;
    if (s > 0.5f) s = 0.5f;
    if (s > 0.1f && s < 0.25f) s *= 2;
    while (s > 0 && FingersDown() == 0) {
        s -= plat::Time::deltaTime() / 1.5f;
        transform()->SetLocalPosition(transform()->localPosition() + move * s);
        LimitMove();
        co_await plat::NextFrame();
    }
}

void CameraHandler::ChooseRoom(plat::Vec3 screenPoint) {
    if (!m_cam) return;
    const plat::Ray ray = m_cam->ScreenPointToRay(screenPoint);
    plat::RaycastHit hit;
    // A hit on the Room layer ends the search even when nothing there reacts, so a lock behind a
    // room does not receive the tap.
    if (plat::Physics::Raycast(ray, hit, kPickDistance, plat::LayerMask::GetMask({"Room"}))) {
        if (RoomBase* room = FindOnHit<RoomBase>(hit.collider))
            OnSelectedRoom(room);
        else if (ITappable* target = FindOnHit<ITappable>(hit.collider))
            target->OnTapped();
        return;
    }
    if (plat::Physics::Raycast(ray, hit, kPickDistance, plat::LayerMask::GetMask({"Lock"})))
        if (ITappable* lock = FindOnHit<ITappable>(hit.collider)) lock->OnTapped();
}

void CameraHandler::OnSelectedRoom(RoomBase* room) {
    if (!room) return;
    // An event look in progress ignores this flight, but the room's own callback below still runs.
    LookAtTarget(room->transform()->position(), (ZoomBounds[0] + ZoomBounds[1]) / 2, false, false,
                 0, 1);
    if (room->m_isOpen)
        room->OnSelected();
    else
        room->OnSelectedLocked();
}

// A stopped flight never reaches FinishLook, so its flags are cleared here. m_CanTouch stays as it
// was; the caller must start a new flight or call OnCanTouch to bring touches back.
void CameraHandler::StopCameraRoutines() {
    StopAllCoroutines();
    if (m_lookRunning) {
        m_lookRunning = false;
        m_isEvent = false;
    }
}

void CameraHandler::LookAtTarget(plat::Vec3 target, float size, bool isEvent, bool isHight,
                                 float offsetRoomZ, float timeMove) {
    if (m_isEvent) return;
    // During a tutorial m_CanTouch is left as it stands, and FinishLook does not restore it
    // either.
    if (!TutorialRunning()) m_CanTouch = false;
    StopCameraRoutines();
    // Must follow StopCameraRoutines, which clears m_isEvent when it cuts a flight short.
    if (isEvent) m_isEvent = true;
    m_lookRunning = true;
    ++m_flights;
    StartCoroutine(CoLookAt(target, size, isHight, offsetRoomZ, timeMove));
}

plat::Routine CameraHandler::CoLookAt(plat::Vec3 target, float size, bool isHight,
                                      float offsetRoomZ, float timeMove) {
    plat::Transform* parent = transform()->parent();
    const plat::Vec3 local = parent ? parent->InverseTransformPoint(target) : target;
    // The camera keeps its own height; the target supplies only x and z.
    const plat::Vec3 newPos{local.x + m_offset.x, transform()->localPosition().y,
                            local.z + m_offset.z + (isHight ? kHighLookZ : offsetRoomZ)};
    const float duration = isHight ? kHighLookSeconds : timeMove;
    // A camera already within one unit of the place and the size skips the flight and snaps, so
    // touches return without a wait.
    const bool near = plat::Vec3::Distance(transform()->localPosition(), newPos) < 1 &&
                      std::fabs(Size() - size) < 1;
    if (!near && duration > 0) {
        float left = duration;
        while (left > 0) {
            // Divided by the game's speed-up, so the flight takes the same
            // real time at any game speed.
            GameManager* gm = GameManager::Instance();
            const float scale = gm && gm->m_CurrentTimeScale > 0 ? gm->m_CurrentTimeScale : 1;
            left -= plat::Time::deltaTime() / scale;
            const float f = (duration - left) / duration;
            // Each frame starts from the current position with a growing f, so the gap closes
            // faster than linearly: f of 0.1 then 0.2 leaves about 0.72 of it. The exact values
            // are set after the loop.
            transform()->SetLocalPosition(plat::Slerp(transform()->localPosition(), newPos, f));
            SetSize(Size() + plat::Clamp01(f) * (size - Size()));
            co_await plat::NextFrame();
        }
    }
    transform()->SetLocalPosition(newPos);
    SetSize(size);
    FinishLook();
}

void CameraHandler::FinishLook() {
    m_lookRunning = false;
    // With the main menu hidden, as behind a popup, touches stay off until OnCanTouch is called.
    // That call may stop every camera routine, including the flight that led here, so it comes
    // last in CoLookAt.
    if (MainMenuActive() && !TutorialRunning()) OnCanTouch();
    m_isEvent = false;
}

void CameraHandler::TweenHeightToStart() {
    m_heightTween = true;
    m_heightTime = 0;
    // Starts from the present height, so a restart in mid-tween does not jump.
    m_heightFrom = transform()->localPosition().y;
    m_heightTo = m_posStart.y;
}

void CameraHandler::OnResetpan() {
    m_isSwipe = false;
    m_Touched = false;
    // In a scene with a tutorial a flight under way goes on through the reset.
    if (!SceneHasTutorial()) StopCameraRoutines();
    TweenHeightToStart();
    // A glide still running would otherwise keep applying the old step.
    move = {};
}

void CameraHandler::OnCanTouch() {
    OnResetpan();
    m_CanTouch = true;
    move = {};
}

void CameraHandler::LookAtRoom(RoomBase& /*room*/) {
    LookAtOverview(kRoomCloseSeconds);
}

void CameraHandler::ShowOverview() {
    LookAtOverview(kRoomCloseSeconds);
}

void CameraHandler::ZoomOutSize() {
    // The height eases in Update while the zoom runs as a coroutine, so both happen together;
    // StopCameraRoutines ends only the zoom.
    TweenHeightToStart();
    StartCoroutine(CoZoom(kZoomOutSeconds, ZoomBounds[1]));
}

plat::Routine CameraHandler::CoZoom(float time, float size) {
    float left = time;
    while (true) {
        left -= plat::Time::deltaTime();
        // A swipe jumps straight to the final size instead of cancelling the zoom. A time of zero
        // or less also ends here, before the division by time.
        if (left <= 0 || m_isSwipe || time <= 0) {
            SetSize(size);
            co_return;
        }
        SetSize(Size() + plat::Clamp01((time - left) / time) * (size - Size()));
        co_await plat::NextFrame();
    }
}

}  // namespace mh
