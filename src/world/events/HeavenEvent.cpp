/*
 * Plays a roll as an apple picked from a tree, an opened copy that peels, and five steaks for a
 * snake. Awake builds the apple lists that Start and the GameAppear event then show by rank.
 * OnOpenBox lays the opened apple over the picked one, starts the regrowth and the steaks, and
 * flies the opened apple to the front, where the end of the scale tween starts the peel. Steak and
 * Snake meet through Steak::m_target: the snake sets it, and the steak then flies and returns
 * itself to the pool.
 */
#include "events/HeavenEvent.h"

#include <algorithm>

#include "core/CardDraw.h"
#include "core/EventManager.h"
#include "core/EventSceneRules.h"
#include "core/GameManager.h"
#include "core/IngameEventManager.h"
#include "core/IngameEventRules.h"
#include "core/PlayerInfo.h"
#include "events/IEMachine.h"
#include "platform/Physics.h"
#include "platform/Pool.h"
#include "platform/SceneSingleton.h"
#include "platform/Tween.h"
#include "ui/CameraHandler.h"
#include "ui/UIManager.h"

namespace mh {

namespace {

using plat::Tweens;
using plat::Vec3;

constexpr int kSteaksPerRoll = 5;
constexpr float kEatRadius = 1.0f;
constexpr float kPoolDistance = 0.25f;

float FrameSeconds() {
    return plat::Engine::Get().deltaTime();
}

}  // namespace

// ---- apples --------------------------------------------------------------------------------

void AppleOntree::Awake() {
    if (!m_apple && transform()->childCount() > 0) m_apple = transform()->GetChild(0);
}

void AppleOntree::Start() {
    m_canEarn = true;
    if (m_apple) m_startScale = m_apple->localScale();
}

void AppleOntree::OnEarn() {
    m_canEarn = false;
    if (!m_apple) return;
    // A regrowth still running would go on writing the scale set next. With the default m_timeGrow
    // of 30, the apple is ripe again 31 s after the pick.
    Tweens::Kill(m_apple);
    m_apple->SetLocalScale(Vec3(0, 0, 0));
    Tweens::Scale(m_apple, m_startScale, m_timeGrow)
        .SetDelay(1.0f)
        .SetEase(plat::Ease::Linear)
        .OnComplete([this] { CanEarn(); });
}

void AppleHeaven::Awake() {
    // CoPeel shrinks the core to nothing, so its size is kept here for ResetLayers to restore.
    if (!m_listObjShow.empty() && m_listObjShow.back())
        m_startscale = m_listObjShow.back()->transform()->localScale();
}

void AppleHeaven::ResetLayers() {
    for (plat::GameObject* o : m_listObjShow) ShowObject(o, true);
    if (m_listObjShow.empty() || !m_listObjShow.back()) return;
    plat::Transform* core = m_listObjShow.back()->transform();
    Tweens::Kill(core);
    if (m_listObjShow.size() > 1 && m_listObjShow[1])
        core->SetLocalPosition(m_listObjShow[1]->transform()->localPosition());
    core->SetLocalScale(m_startscale);
}

void AppleHeaven::PlayAnim() {
    Tweens::Kill(transform());
    // The old peel must stop before the reset, or it would go on hiding layers just shown again.
    StopAllCoroutines();
    ResetLayers();
    StartCoroutine(CoPeel());
}

plat::Routine AppleHeaven::CoPeel() {
    const Vec3 s = transform()->localScale();
    // Four yoyo loops of 0.2 s return to s after 0.8 s, overlapping the peel: with three layers
    // the first goes at about 0.6 s, the second at 0.95 s, and the core drops at 1.3 s.
    Tweens::Scale(transform(), s + Vec3(0.25f, 0.25f, 0.25f), 0.2f)
        .SetLoops(4, plat::LoopType::Yoyo);
    co_await plat::WaitForSeconds(0.25f);
    for (size_t i = 0; i < m_listObjShow.size(); ++i) {
        co_await plat::WaitForSeconds(0.35f);
        plat::GameObject* layer = m_listObjShow[i];
        if (!layer) continue;
        if (i + 1 < m_listObjShow.size()) {
            if (GameManager* gm = GameManager::Instance())
                gm->ShakeObject(gameObject(), 5 * FrameSeconds(), 0.3f);
            ShowObject(layer, false);
            ++m_peels;
        } else {
            Tweens::LocalMoveY(layer->transform(), -5, 1).SetEase(plat::Ease::OutElastic);
            Tweens::Scale(layer->transform(), 0.0f, 1);
        }
    }
}

// ---- steaks and the snake ------------------------------------------------------------------

void Steak::OnEnable() {
    // Undoes OnMoveToTarget, so that a steak reused from the pool can be found by the snake again.
    m_target = nullptr;
    if (auto* c = GetComponent<plat::BoxCollider>()) c->SetEnabled(true);
}

void Steak::OnMoveToTarget(plat::Transform* target) {
    // With its collider off the steak drops out of the snake's search, and ending the flight to
    // the table leaves Update alone in charge of the position.
    if (auto* c = GetComponent<plat::BoxCollider>()) c->SetEnabled(false);
    Tweens::Kill(transform());
    m_target = target;
}

void Steak::Update() {
    if (!m_target) return;
    const Vec3 at = transform()->position();
    const Vec3 to = m_target->position();
    const float d = Vec3::Distance(at, to);
    if (d <= kPoolDistance) {
        m_target = nullptr;
        plat::ObjectPool::Despawn(gameObject());
        return;
    }
    // Held to d so a long frame cannot overshoot. At speed 10 and a 0.02 s frame the step is 0.2,
    // a fifth of the way when d is 1. The early return above keeps d from being zero here.
    const float step = std::min(speed * FrameSeconds(), d);
    transform()->SetPosition(at + (to - at) * (step / d));
}

void Snake::FixedUpdate() {
    // The search covers the Customer layer alone, so a steak's collider must be on it to be found.
    const int mask = plat::LayerMask::GetMask({"Customer"});
    for (plat::Collider* c :
         plat::Physics::OverlapSphere(transform()->position(), kEatRadius, mask)) {
        Steak* steak = c->GetComponent<Steak>();
        // A steak that already has a target is passed over, so it is counted once, when claimed
        // and not on arrival.
        if (!steak || steak->m_target) continue;
        steak->OnMoveToTarget(transform());
        ++m_eaten;
    }
}

void Snake::Update() {
    if (m_path.empty()) return;
    m_next %= m_path.size();
    const plat::Transform* goal = m_path[m_next];
    if (!goal) return;
    const Vec3 at = transform()->position();
    Vec3 to = goal->position();
    // Height is ignored, so the snake keeps its own level and looks straight ahead.
    to.y = at.y;
    const float d = Vec3::Distance(at, to);
    // Close enough counts as arrived, which also keeps the division by d below away from zero.
    if (d < 0.05f) {
        m_next = (m_next + 1) % m_path.size();
        return;
    }
    transform()->LookAt(to);
    const float step = std::min(m_speed * FrameSeconds(), d);
    transform()->SetPosition(at + (to - at) * (step / d));
}

// ---- the scene -----------------------------------------------------------------------------

HeavenEvent* HeavenEvent::Instance() {
    return plat::SceneSingleton<HeavenEvent>::Get();
}

void HeavenEvent::Awake() {
    plat::SceneSingleton<HeavenEvent>::Publish(this, this);
    plat::SceneSingleton<IngameEventScene>::Publish(this, this);
    if (m_ListAppOnTree.empty()) {
        for (plat::GameObject* set : m_appleSets) {
            InfoAppleOnTree info;
            if (set) {
                info.m_name = set->name();
                for (plat::Transform* c : set->transform()->children())
                    if (auto* a = c->gameObject()->GetComponent<AppleOntree>())
                        info.m_arrAppleOnLevel.push_back(a);
            }
            // An empty set still gets an entry, so that index i means the same rank here and in
            // m_appleSets.
            m_ListAppOnTree.push_back(info);
        }
    }
}

void HeavenEvent::Start() {
    if (m_subscribed) return;
    m_subscribed = true;
    EventManager::StartListening(GameEvents::GameAppear, this, [this] { GameAppear(); });
    GameAppear();
}

void HeavenEvent::GameAppear() {
    curLv = ierules::MachineRank(SavedMachineLevel());
    OnActiveTreeLevel(curLv);
    UpdateAppOnlevel(curLv);
    if (m_AppleHeaven) ShowObject(m_AppleHeaven->gameObject(), false);
}

void HeavenEvent::OnActiveTreeLevel(int rank) {
    ShowTreeLook(rank);
}

void HeavenEvent::UpdateAppOnlevel(int rank) {
    const int set = scenerules::LookIndex(rank, static_cast<int>(m_ListAppOnTree.size()));
    for (size_t i = 0; i < m_ListAppOnTree.size(); ++i) {
        for (AppleOntree* a : m_ListAppOnTree[i].m_arrAppleOnLevel)
            if (a) ShowObject(a->gameObject(), static_cast<int>(i) == set);
        if (i < m_appleSets.size()) ShowObject(m_appleSets[i], static_cast<int>(i) == set);
    }
}

void HeavenEvent::OnSetLevelTree(int rank) {
    // The tree moves up here but not down: at curLv 2, rank 3 switches looks, while rank 2 or 1
    // keeps curLv at 2 and just sways.
    if (curLv < rank) {
        curLv = rank;
        OnActiveTreeLevel(curLv);
        if (m_Tree) Tweens::Scale(m_Tree, 0.8f, 0.2f).SetLoops(2, plat::LoopType::Yoyo);
        UpdateAppOnlevel(curLv);
        return;
    }
    OnActiveTreeLevel(curLv);
    PlayAnimTree();
}

AppleOntree* HeavenEvent::GetCurrentApple() {
    if (m_ListAppOnTree.empty()) return nullptr;
    const auto& set = m_ListAppOnTree[static_cast<size_t>(
        scenerules::LookIndex(curLv, static_cast<int>(m_ListAppOnTree.size())))];
    if (set.m_arrAppleOnLevel.empty()) return nullptr;
    std::vector<bool> ripe;
    // Same length and order as the apples, with missing ones marked unripe, since the index picked
    // from it is used on the apple list.
    for (const AppleOntree* a : set.m_arrAppleOnLevel) ripe.push_back(a && a->m_canEarn);
    return set.m_arrAppleOnLevel[scenerules::PickFromOne(ripe, Draw())];
}

void HeavenEvent::OnOpenBox() {
    PlayAnimTree();
    AppleOntree* apple = GetCurrentApple();
    AppleHeaven* open = m_AppleHeaven;
    if (open && apple) {
        plat::Transform* t = open->transform();
        // The last roll's flight may still be running and would pull the apple away from the place
        // set next.
        Tweens::Kill(t);
        t->SetPosition(apple->transform()->position());
        t->SetRotation(apple->transform()->rotation());
        t->SetLocalScale(Vec3(1, 1, 1));
        ShowObject(open->gameObject(), true);
        open->StopAllCoroutines();
        open->ResetLayers();
    }
    if (apple) {
        apple->OnEarn();
        ++m_applesPicked;
    }
    SpawnCandy(kSteaksPerRoll);
    if (open && m_pointOnpenBox) {
        plat::Transform* t = open->transform();
        Tweens::Move(t, m_pointOnpenBox->position(), 0.5f).SetEase(plat::Ease::OutExpo);
        Tweens::Rotate(t, m_pointOnpenBox->rotation(), 0.5f);
        // The peel waits for full size, because CoPeel pulses around the scale it finds when it
        // starts.
        Tweens::Scale(t, m_pointOnpenBox->localScale(), 0.5f).OnComplete([open] {
            open->PlayAnim();
        });
    }
}

void HeavenEvent::OnCloseBox() {
    if (m_AppleHeaven) ShowObject(m_AppleHeaven->gameObject(), false);
}

void HeavenEvent::SpawnCandy(int num) {
    StartCoroutine(CoSpawnCandy(num));
}

plat::Routine HeavenEvent::CoSpawnCandy(int num) {
    // Places not yet used by this call; removing each drawn one keeps its steaks apart, and
    // running out ends the loop early.
    std::vector<size_t> free;
    for (size_t i = 0; i < m_startPosCandy.size(); ++i)
        if (m_startPosCandy[i]) free.push_back(i);
    const Vec3 from = m_candySpawn ? m_candySpawn->position() : Vec3(0, 10, 0);
    for (int i = 0; i < num && !free.empty(); ++i) {
        plat::GameObject* steak = plat::ObjectPool::Spawn("Steak", from, plat::Quat::identity());
        if (!steak) co_return;
        m_listCandy.push_back(steak);
        ++m_steaksSpawned;
        // Each steak takes two draws, place then pause, so adding or reordering draws changes what
        // a seeded source gives later.
        const size_t k = static_cast<size_t>(Draw().Int(0, static_cast<int>(free.size())));
        Tweens::Move(steak->transform(), m_startPosCandy[free[k]]->position(), 0.5f);
        free.erase(free.begin() + static_cast<std::ptrdiff_t>(k));
        co_await plat::WaitForSeconds(0.1f + 0.001f * static_cast<float>(Draw().Int(0, 101)));
    }
}

int HeavenEvent::SteaksEaten() const {
    return m_snake ? m_snake->m_eaten : 0;
}

std::vector<std::string> HeavenEvent::CheckScene() const {
    std::vector<std::string> missing;
    auto need = [&missing](bool ok, const char* what) {
        if (!ok) missing.emplace_back(what);
    };
    need(m_Tree != nullptr, "m_Tree");
    need(!m_listTreeLevel.empty(), "m_listTreeLevel");
    for (const plat::GameObject* o : m_listTreeLevel) need(o != nullptr, "tree look");
    need(!m_ListAppOnTree.empty(), "m_ListAppOnTree");
    for (const InfoAppleOnTree& s : m_ListAppOnTree)
        need(!s.m_arrAppleOnLevel.empty(), "apples of a rank");
    need(m_AppleHeaven != nullptr && m_AppleHeaven->m_listObjShow.size() >= 2, "m_AppleHeaven");
    need(m_pointOnpenBox != nullptr, "m_pointOnpenBox");
    // With three places CoSpawnCandy would stop after three steaks.
    need(m_startPosCandy.size() >= kSteaksPerRoll, "m_startPosCandy (5 places)");
    need(m_candySpawn != nullptr, "m_candySpawn");
    need(m_snake != nullptr, "m_snake");
    return missing;
}

}  // namespace mh
