/*
 * Runs small, mutually independent scene components from the engine's callbacks. The door is the
 * one with a real cycle: the physics step tests for someone near, Open or Close start a swing, and
 * the end of that swing arms the opposite test. Timed removal and the fixed clip run as coroutines
 * started on enabling, while the skin choice is made in Start and repeated on later enablings.
 * Scene problems are collected as text and logged at Start, and the components then carry on with
 * whatever they have.
 */
#include "rooms/SceneProps.h"

#include <cstdio>

#include "core/EnumUtil.h"
#include "core/GameManager.h"
#include "core/IngameEventManager.h"
#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Pool.h"
#include "platform/Random.h"
#include "rooms/RoomControllers.h"

namespace mh {

// ---- DoorControl --------------------------------------------------------------------------------

void DoorControl::Awake() {
    // The pose at this moment becomes the closed one, so the door has to stand shut in the scene
    // when it is created.
    m_rotStart = transform()->localRotation();
    m_checkOpen = true;
    m_checkClose = false;
    // One bit per layer: layers 8 and 10 give 256 + 1024 = 1280. Unknown names are left out here
    // and reported by CheckScene.
    m_mask = 0;
    for (const std::string& name : m_layerNames)
        if (int layer = plat::LayerMask::NameToLayer(name); layer >= 0) m_mask |= 1 << layer;
}

void DoorControl::Start() {
    LogSceneProblems(CheckScene(), *this);
}

std::vector<std::string> DoorControl::CheckScene() const {
    std::vector<std::string> problems;
    if (!m_isAutoOpen) return problems;  // opened and shut by its owner only
    if (m_layerNames.empty()) problems.push_back("door: no layer opens it");
    for (const std::string& name : m_layerNames)
        if (plat::LayerMask::NameToLayer(name) < 0)
            problems.push_back("door: no physics layer named '" + name + "'");
    // Written as a negated comparison so that a NaN radius is reported along with zero and
    // negative ones.
    if (!(m_radiusCast > 0)) problems.push_back("door: its radius detects nothing");
    return problems;
}

bool DoorControl::SomeoneNear() const {
    // An empty mask can match no layer, so the physics query is skipped.
    return m_mask != 0 && plat::Physics::CheckSphere(transform()->position(), m_radiusCast, m_mask);
}

void DoorControl::FixedUpdate() {
    if (!m_isAutoOpen) return;
    const bool near = SomeoneNear();
    if (m_checkOpen && near) {
        // Disarmed before the swing starts; otherwise the next physics step would find the test
        // still armed and restart the swing, and the door would keep beginning its movement anew.
        m_checkOpen = false;
        Open(kAutoSwing);
    } else if (m_checkClose && !near) {
        m_checkClose = false;
        Close(kAutoSwing);
    }
}

void DoorControl::Open(float time) {
    // The target is a local rotation in its own right, not an offset from the closed pose: a door
    // closed at 30 degrees with a target of 90 turns by 60.
    Swing(plat::Quat::Euler(0, m_target, 0), time, true);
}

void DoorControl::Close(float time) {
    Swing(m_rotStart, time, false);
}

void DoorControl::Swing(const plat::Quat& to, float time, bool opening) {
    // A new swing replaces one still running (a gate shut at night while it
    // was still opening), so two tweens never fight over the door.
    m_swing.Kill();
    auto arm = [this, opening] {
        if (opening)
            m_checkClose = true;
        else
            m_checkOpen = true;
    };
    // An immediate swing has no tween to complete, so the opposite test is armed here.
    if (time <= 0) {
        transform()->SetLocalRotation(to);
        arm();
        return;
    }
    const plat::Vec3 euler = to.EulerAngles();
    // The completion holds a Ref because arm captures a bare this: if the door is gone when the
    // tween ends, arm must not run.
    m_swing = plat::Tweens::LocalRotate(transform(), euler, time)
                  .SetEase(plat::Ease::OutQuint)
                  .OnComplete([door = plat::Ref<DoorControl>(this), arm] {
                      if (door) arm();
                  });
}

// ---- AutoDisable --------------------------------------------------------------------------------

void AutoDisable::OnEnable() {
    if (_time > 0) StartCoroutine(Run());
}

plat::Routine AutoDisable::Run() {
    float elapsed = 0;
    // Waits a frame before adding its time, so the frame of enabling does not count: with _time 2
    // and frames of 0.5 s the object goes after four frames. The count is local, so each enabling
    // starts from zero.
    while (elapsed < _time) {
        co_await plat::NextFrame();
        elapsed += plat::Time::deltaTime();
    }
    if (m_isDespawn) {
        // Detached first, so the pooled instance is no longer tied to the parent it was used
        // under.
        transform()->SetParent(nullptr);
        plat::ObjectPool::Despawn(gameObject());
    } else {
        gameObject()->SetActive(false);
    }
}

// ---- SelfRotate ---------------------------------------------------------------------------------

void SelfRotate::Update() {
    // About the object's own backward axis (local -z).
    const float step = -speed * plat::Time::deltaTime();
    // The step is multiplied on the right, which turns about the object's own axis; on the left it
    // would turn about the parent's. At speed 180 a frame of 0.02 s turns it by 3.6 degrees.
    transform()->SetLocalRotation(transform()->localRotation() * plat::Quat::Euler(0, 0, step));
}

// ---- FPSDisplay ---------------------------------------------------------------------------------

void FPSDisplay::Update() {
    // Moves a tenth of the way to the newest frame time, so single spikes are damped. Starting
    // from 0 with steady 20 ms frames it reads 2, 3.8, then 5.42 ms, and needs some dozens of
    // frames to settle. Unscaled time keeps the reading right when the game is slowed or paused.
    deltaTime += (plat::Time::unscaledDeltaTime() - deltaTime) * 0.1f;
}

std::string FPSDisplay::Text() const {
    char buf[64];
    // The average is 0 until the first Update, which would otherwise divide by zero.
    const float fps = deltaTime > 0 ? 1.0f / deltaTime : 0.0f;
    std::snprintf(buf, sizeof buf, "%.1f ms (%.0f fps)", deltaTime * 1000.0f, fps);
    return buf;
}

// ---- PreLoadObjectSpawn -------------------------------------------------------------------------

void PreLoadObjectSpawn::Start() {
    std::vector<std::string> problems;
    for (const InfoObjectSpawn& e : m_listObjectSpawn) {
        if (e._strnName.empty()) {
            problems.push_back("pool preload: an entry without a template name");
            continue;
        }
        if (plat::ObjectPool::Preload(e._strnName, e._numSpawn) < e._numSpawn)
            problems.push_back("pool preload: no template '" + e._strnName + "'");
    }
    LogSceneProblems(problems, *this);
}

// ---- RandomSkin ---------------------------------------------------------------------------------

int RandomSkin::ChooseSkin() const {
    // With five skins and m_usingScene, world 3 shows entry 2, an event shows entry 4, and world 6
    // gives index 5, which is out of range and so -1.
    const int n = static_cast<int>(m_listSkin.size());
    if (n == 0) return -1;
    if (!m_usingScene) return plat::Random::Range(0, n);
    if (IngameEventManager::m_Playing) return n - 1;
    GameManager* gm = GameManager::Instance();
    const int index = (gm ? gm->m_idScene : 1) - 1;
    return index >= 0 && index < n ? index : -1;
}

void RandomSkin::ShowSkin() {
    // Chosen once, before the loop: a random draw per entry could show several skins or none. With
    // -1 no index matches and all skins are hidden.
    const int shown = ChooseSkin();
    for (int i = 0; i < static_cast<int>(m_listSkin.size()); ++i)
        if (plat::GameObject* skin = m_listSkin[i]) skin->SetActive(i == shown);
}

std::vector<std::string> RandomSkin::CheckScene() const {
    std::vector<std::string> problems;
    if (m_listSkin.empty()) problems.push_back("skins: no skin objects");
    for (size_t i = 0; i < m_listSkin.size(); ++i)
        if (!m_listSkin[i]) problems.push_back("skins: skin " + std::to_string(i) + " is missing");
    return problems;
}

void RandomSkin::Start() {
    LogSceneProblems(CheckScene(), *this);
    ShowSkin();
    // Set last, so that enablings from here on choose again; a random skin may therefore change
    // when its object is re-enabled.
    m_started = true;
}

void RandomSkin::OnEnable() {
    // The first enabling comes before Start, which shows the skin itself.
    if (m_started) ShowSkin();
}

// ---- AnimationClipName --------------------------------------------------------------------------

void AnimationClipName::Awake() {
    m_animator = GetComponentInChildren<plat::Animator>(true);
}

void AnimationClipName::Start() {
    LogSceneProblems(CheckScene(), *this);
}

std::vector<std::string> AnimationClipName::CheckScene() const {
    // Returns at the first problem, because the state test below needs the animator.
    if (!m_animator) return {"animation clip: no animator among the children"};
    const std::string& clip = EnumUtil::ToString(m_humanClip);
    if (!m_animator->HasState(clip)) return {"animation clip: the animator has no state " + clip};
    return {};
}

void AnimationClipName::OnEnable() {
    StartCoroutine(CoPlay());
}

plat::Routine AnimationClipName::CoPlay() {
    // An animator restarts when its object is enabled, which may come after
    // this component's own enabling (a child's animator): play after it.
    co_await plat::EndOfFrame();
    // Tested again because CheckScene only logs; a missing animator or state leaves the model as
    // it is.
    if (m_animator && m_animator->HasState(EnumUtil::ToString(m_humanClip)))
        m_animator->Play(EnumUtil::ToString(m_humanClip));
}

}  // namespace mh
