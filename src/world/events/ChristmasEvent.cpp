/*
 * Runs the Christmas scene from a few outside triggers. GameAppear dresses the tree, fence and
 * boxes for the saved rank, OnSetLevelTree reacts to rank changes, OnOpenBox plays one opening and
 * lays out candies, and the EndMoneyPrint event starts the night visit. Openings and visits are
 * coroutines that start tweens and then wait out matching times, so durations in the two must be
 * changed together. They share the gift box list, which openings empty and the visit refills, and
 * m_listCandy, which openings fill and the visit clears.
 */
#include "events/ChristmasEvent.h"

#include <algorithm>
#include <cmath>

#include "core/CardDraw.h"
#include "core/EventManager.h"
#include "core/EventSceneRules.h"
#include "core/GameManager.h"
#include "core/IngameEventManager.h"
#include "core/IngameEventRules.h"
#include "core/PlayerInfo.h"
#include "events/HeavenEvent.h"
#include "events/IEMachine.h"
#include "platform/Pool.h"
#include "platform/SceneSingleton.h"
#include "platform/Tween.h"
#include "ui/CameraHandler.h"
#include "ui/UIManager.h"

namespace mh {

namespace {

using plat::Tweens;
using plat::Vec3;

constexpr float kSleighFlight = 15.0f;  ///< seconds of each sleigh flight
constexpr int kCandiesPerRoll = 5;

/// The sleigh's way: its container's child points in order, the last repeated.
std::vector<Vec3> PathOf(const plat::Transform* container) {
    // Three children A, B, C give A, B, C, C: four points, the number CoFlySleigh asks for before
    // it switches on its last path option. A null or childless container gives an empty path.
    std::vector<Vec3> pts;
    if (!container) return pts;
    for (const plat::Transform* c : container->children()) pts.push_back(c->position());
    if (!pts.empty()) pts.push_back(pts.back());
    return pts;
}

}  // namespace

// ---- gift box ------------------------------------------------------------------------------

void GiftBoxEvent::Awake() {
    // Place and scale are recorded once, so the box must already stand at its final place here;
    // OnDropGift lands on this position and ResetState returns to this scale.
    m_StartPos = transform()->position();
    m_startScale = transform()->localScale();
}

void GiftBoxEvent::SetSkin(int id) {
    // With no looks the upper bound below would be -1, under the lower bound, which std::clamp
    // does not allow.
    if (m_listSkin.empty()) return;
    // Ids out of range land on the nearest look: with three looks, 7 becomes 2 and -1 becomes 0.
    m_idSkin = std::clamp(id, 0, static_cast<int>(m_listSkin.size()) - 1);
    for (size_t i = 0; i < m_listSkin.size(); ++i)
        ShowObject(m_listSkin[i], static_cast<int>(i) == m_idSkin);
}

void GiftBoxEvent::RandomSkin(DrawSource& draw) {
    if (m_listSkin.empty()) return;
    SetSkin(draw.Int(0, static_cast<int>(m_listSkin.size())));
}

void GiftBoxEvent::RandomRotate(DrawSource& draw) {
    Vec3 e = transform()->localEulerAngles();
    // Added to the present yaw, so repeated refills turn the box on from where it stood, not from
    // a fixed angle.
    e.y += static_cast<float>(draw.Int(0, 360));
    transform()->SetLocalEulerAngles(e);
}

void GiftBoxEvent::ResetState() {
    m_state = "Idle";
    transform()->SetLocalScale(m_startScale);
}

void GiftBoxEvent::OpenGift() {
    m_state = "Open";
    // The lid pops: a short swell and back.
    Tweens::Scale(transform(), transform()->localScale() * 1.2f, 0.15f)
        .SetLoops(2, plat::LoopType::Yoyo);
}

void GiftBoxEvent::OnDropGift(float time) {
    // Measured from the recorded place, not the current one, so repeated drops do not lift the box
    // higher each time.
    transform()->SetPosition(m_StartPos + Vec3(0, 10, 0));
    Tweens::Move(transform(), m_StartPos, time).SetEase(plat::Ease::OutBounce);
}

// ---- Santa -----------------------------------------------------------------------------------

plat::Routine SantaClaus::Walk(Vec3 to) {
    // Travel time follows from distance: 5 units at the default speed of 2 take 2.5 s. The floor
    // of 0.1 keeps a zero or negative speed from dividing by zero or giving a negative time.
    const float d = (to - transform()->position()).Length();
    const float t = d / std::max(m_speed, 0.1f);
    if (t > 0) {
        // The aim point is taken at his own height, so he turns without tilting up or down.
        transform()->LookAt(Vec3(to.x, transform()->position().y, to.z));
        Tweens::Move(transform(), to, t).SetEase(plat::Ease::Linear);
        co_await plat::WaitForSeconds(t);
    }
    // Sets the exact end, since the wait and the tween need not finish on the same frame; it also
    // covers a zero distance.
    transform()->SetPosition(to);
}

// ---- hats ------------------------------------------------------------------------------------

void ChooseHatEvent::Start() {
    // All hats go off first, so at most one is shown afterwards. The choice is made once, in
    // Start, and a list too short for the wanted index leaves the head bare.
    for (plat::GameObject* h : m_listHatEventSkin) ShowObject(h, false);
    const bool inEvent = IngameEventManager::m_Playing;
    if (inEvent) {
        // The Heaven hat in the Heaven scene, else the Christmas hat.
        const size_t k = HeavenEvent::Instance() ? 1 : 0;
        if (k < m_listHatEventSkin.size()) ShowObject(m_listHatEventSkin[k], true);
    }
    ShowObject(m_skin, inEvent);
}

// ---- the scene -------------------------------------------------------------------------------

ChristmasEvent* ChristmasEvent::Instance() {
    return plat::SceneSingleton<ChristmasEvent>::Get();
}

void ChristmasEvent::Awake() {
    plat::SceneSingleton<ChristmasEvent>::Publish(this, this);
    // Published a second time under the general scene type, so that callers can reach it without
    // knowing which event is running.
    plat::SceneSingleton<IngameEventScene>::Publish(this, this);
    if (m_christmasSleigh) ShowObject(m_christmasSleigh->gameObject(), false);
    ShowObject(m_effectSmoke, false);
}

void ChristmasEvent::Start() {
    // Guards against a second Start, which would register both listeners again.
    if (m_subscribed) return;
    m_subscribed = true;
    EventManager::StartListening(GameEvents::GameAppear, this, [this] { GameAppear(); });
    EventManager::StartListening(GameEvents::EndMoneyPrint, this, [this] { OnStartEvent(); });
    // Called directly as well, so the scene is dressed without waiting for the next GameAppear
    // event.
    GameAppear();
}

plat::Transform* ChristmasEvent::TreeTransform() const {
    return m_Tree;
}

void ChristmasEvent::GameAppear() {
    // curLv must be set before the look is shown; later calls to OnSetLevelTree compare the new
    // rank with it.
    curLv = ierules::MachineRank(SavedMachineLevel());
    OnActiveTreeLevel(curLv);
    OnFullFillGiftBox(false);
    if (m_CurrrentgiftBox) ShowObject(m_CurrrentgiftBox->gameObject(), false);
}

void ChristmasEvent::OnActiveTreeLevel(int rank) {
    const int fence = scenerules::FenceIndex(rank, static_cast<int>(m_listMeshFence.size()));
    for (size_t i = 0; i < m_listMeshFence.size(); ++i)
        ShowObject(m_listMeshFence[i], static_cast<int>(i) == fence);
    ShowTreeLook(rank);
}

void ChristmasEvent::PlayTreeState(const std::string& state) {
    // Recorded before the null test, so the state is known even in a scene without a tree.
    m_lastTreeState = state;
    plat::Transform* tree = TreeTransform();
    if (!tree) return;
    if (state == "Wiggle") {
        Wiggle();
    } else {
        // A grow state: the new look rises from the ground.
        tree->SetLocalScale(Vec3(1, 0.3f, 1));
        // The height goes from 0.3 to 1 in 0.6 s, and OutBack carries it slightly past 1 before it
        // settles.
        Tweens::ScaleAxis(tree, 1, 1.0f, 0.6f).SetEase(plat::Ease::OutBack);
    }
}

void ChristmasEvent::OnSetLevelTree(int rank) {
    // RefreshTree decides and the branches below only play the result: no growth shows the current
    // look again with a wiggle, a grow state swaps the look at once, and other growth swaps it
    // after a dip.
    const scenerules::TreeChange c = scenerules::RefreshTree(curLv, rank);
    plat::Transform* tree = TreeTransform();
    if (!c.grows) {
        OnActiveTreeLevel(curLv);
        PlayTreeState("Wiggle");
        return;
    }
    curLv = c.rank;
    if (c.growState) {
        OnActiveTreeLevel(curLv);
        PlayTreeState("Grow_Lv" + std::to_string(curLv));
        if (tree) Tweens::Scale(tree, 0.8f, 0.2f).SetLoops(2, plat::LoopType::Yoyo);
    } else if (tree) {
        // Two yoyo loops of 0.2 s shrink the tree to 0.8 and back, so the new look appears after
        // 0.4 s. The callback reads curLv at that moment, so a rank that came in meanwhile is the
        // one shown.
        Tweens::Scale(tree, 0.8f, 0.2f).SetLoops(2, plat::LoopType::Yoyo).OnComplete([this] {
            OnActiveTreeLevel(curLv);
            PlayTreeState("Wiggle");
        });
    } else {
        // With no tree there is no tween to complete, so the change is applied at once.
        OnActiveTreeLevel(curLv);
        PlayTreeState("Wiggle");
    }
    if (c.fenceBounce && m_MeshFence)
        Tweens::ScaleAxis(m_MeshFence->transform(), 1, 0.5f, 0.2f)
            .SetLoops(2, plat::LoopType::Yoyo)
            .OnComplete([this] { OnActiveTreeLevel(curLv); });
}

GiftBoxEvent* ChristmasEvent::GetCurrentBox() {
    if (m_listGiftBox.empty()) return nullptr;
    std::vector<bool> shown;
    // Null entries count as not shown but keep their place, so the index that PickFromOne returns
    // fits m_listGiftBox.
    for (GiftBoxEvent* b : m_listGiftBox) shown.push_back(b && b->gameObject()->activeSelf());
    return m_listGiftBox[scenerules::PickFromOne(shown, Draw())];
}

void ChristmasEvent::OnOpenBox() {
    PlayTreeState("Wiggle");
    ++m_boxesOpened;
    StartCoroutine(CoOpenBox(GetCurrentBox()));
}

plat::Routine ChristmasEvent::CoOpenBox(GiftBoxEvent* picked) {
    // The picked box itself does not open. One display box takes over its place and look, flies to
    // the opening point and pops there, while the picked one is hidden until a refill.
    GiftBoxEvent* display = m_CurrrentgiftBox;
    if (display && picked) {
        plat::Transform* t = display->transform();
        // Tweens left from the previous opening would go on pulling the display box away from the
        // place set below.
        Tweens::Kill(t);
        t->SetPosition(picked->transform()->position());
        t->SetRotation(picked->transform()->rotation());
        t->SetLocalScale(picked->transform()->localScale());
        ShowObject(display->gameObject(), true);
        display->ResetState();
        // Entry 0 only lends its place: it stays visible and the display box draws a look of its
        // own. Openings can therefore go on when every other box is used up.
        if (picked == m_listGiftBox.front()) {
            display->RandomSkin(Draw());
        } else {
            display->SetSkin(picked->m_idSkin);
            ShowObject(picked->gameObject(), false);
        }
        if (m_pointOnpenBox) {
            Tweens::Move(t, m_pointOnpenBox->position(), 0.5f);
            Tweens::Rotate(t, m_pointOnpenBox->rotation(), 0.5f);
            Tweens::Scale(t, m_pointOnpenBox->localScale(), 0.5f);
        }
    } else if (picked && picked != m_listGiftBox.front()) {
        ShowObject(picked->gameObject(), false);
    }
    // Started without co_await, so the candies fly while the box moves. The box gets 0.5 s to
    // reach its point and another 0.5 s of pause, and the lid pops 1 s after the start.
    StartCoroutine(CoSpawnCandy(kCandiesPerRoll));
    co_await plat::WaitForSeconds(0.5f);
    if (display) display->ResetState();
    co_await plat::WaitForSeconds(0.5f);
    if (display) display->OpenGift();
}

void ChristmasEvent::OnCloseBox() {
    if (m_CurrrentgiftBox) ShowObject(m_CurrrentgiftBox->gameObject(), false);
}

plat::Routine ChristmasEvent::CoSpawnCandy(int num) {
    const int slots = static_cast<int>(m_startPosCandy.size());
    if (slots == 0) co_return;
    const Vec3 from = m_candySpawn ? m_candySpawn->position() : Vec3(0, 10, 0);
    for (int i = 0; i < num; ++i) {
        plat::GameObject* candy =
            plat::ObjectPool::Spawn("CandyEvent", from, plat::Quat::identity());
        // A failed spawn ends the roll early, and the trim at the end is skipped too.
        if (!candy) co_return;
        // Taken before the push, so it is the number of candies already lying there: the first
        // gets 0. PlaceCandy turns it into a slot and a height on the pile.
        const int n = static_cast<int>(m_listCandy.size());
        m_listCandy.push_back(candy);
        ++m_candiesSpawned;
        const scenerules::CandyPlace place = scenerules::PlaceCandy(n, slots, maxcandy);
        const plat::Transform* slot = m_startPosCandy[static_cast<size_t>(place.slot)];
        if (slot)
            Tweens::Move(candy->transform(), slot->position() + Vec3(0, place.raise, 0), 0.5f);
        // The gap varies per candy: a draw of 50 waits 0.15 s.
        co_await plat::WaitForSeconds(0.1f + 0.001f * static_cast<float>(Draw().Int(0, 101)));
    }
    co_await plat::WaitForSeconds(0.5f);
    // With the default maxcandy of 6 and 5 slots, 30 candies stay visible. Later ones are hidden
    // but kept in the list, so the night visit still counts them and returns them to the pool. The
    // wait above lets the last one reach its slot first.
    const size_t keep = static_cast<size_t>(maxcandy * slots);
    for (size_t i = keep; i < m_listCandy.size(); ++i) ShowObject(m_listCandy[i], false);
}

void ChristmasEvent::OnFullFillGiftBox(bool drop, float time) {
    if (drop) {
        // The lambda captures nothing and takes its data as parameters: a coroutine keeps
        // parameters in its own frame, while captures would be gone with the temporary lambda at
        // the first wait.
        StartCoroutine([](ChristmasEvent* self, float t) -> plat::Routine {
            const size_t count = std::max<size_t>(self->m_listGiftBox.size(), 1);
            for (size_t i = 1; i < self->m_listGiftBox.size(); ++i) {
                GiftBoxEvent* b = self->m_listGiftBox[i];
                // Boxes still standing keep their look and cost no waiting time.
                if (!b || b->gameObject()->activeSelf()) continue;
                ShowObject(b->gameObject(), true);
                b->OnDropGift(t);
                b->RandomSkin(self->Draw());
                b->RandomRotate(self->Draw());
                // With 6 entries, time 3 and boxes 1 to 5 hidden, a box starts every 0.5 s, the
                // last one at 2 s. Each falls for the full 3 s, so the last lands at 5 s.
                co_await plat::WaitForSeconds(t / static_cast<float>(count));
            }
        }(this, time));
        return;
    }
    // The immediate fill treats every box alike: entry 0 and boxes already shown get a new look
    // and turn as well.
    for (GiftBoxEvent* b : m_listGiftBox) {
        if (!b) continue;
        ShowObject(b->gameObject(), true);
        b->RandomSkin(Draw());
        b->RandomRotate(Draw());
    }
}

void ChristmasEvent::OnStartEvent() {
    // An event that comes during a visit is dropped, not queued. The null tests here are what let
    // CoNightVisit and CoFlySleigh use the sleigh and Santa unchecked.
    if (m_visiting || !m_christmasSleigh || !m_santaClaus) return;
    m_visiting = true;
    StartCoroutine(CoNightVisit());
}

plat::Routine ChristmasEvent::CoFlySleigh(plat::Transform* path, float time) {
    ChristmasSleigh* sleigh = m_christmasSleigh;
    sleigh->m_reindeerState = "Run";
    std::vector<Vec3> pts = PathOf(path);
    // The flight begins at the second point when there is one, so the first child is not where the
    // sleigh appears.
    if (!pts.empty()) sleigh->transform()->SetPosition(pts.size() > 1 ? pts[1] : pts[0]);
    Tweens::Path(sleigh->transform(), pts, time,
                 {plat::PathType::CatmullRom, true, pts.size() >= 4})
        .SetEase(plat::Ease::Linear);
    // The routine's length comes from this wait, not from the tween, so both must use the same
    // time.
    co_await plat::WaitForSeconds(time);
    sleigh->m_reindeerState = "Idle";
}

plat::Routine ChristmasEvent::CoNightVisit() {
    ChristmasSleigh* sleigh = m_christmasSleigh;
    SantaClaus* santa = m_santaClaus;
    plat::Transform* st = santa->transform();
    ShowObject(sleigh->gameObject(), true);
    // There are two Santas, the rider on the sleigh and the walking one, and just one is shown at
    // a time; they change places after landing and before take-off.
    ShowObject(sleigh->m_Santa, true);
    ShowObject(m_effectSmoke, false);
    ShowObject(santa->gameObject(), false);
    co_await CoFlySleigh(m_pointSleigh_MoveIn, kSleighFlight);
    co_await plat::WaitForSeconds(0.2f);
    ShowObject(sleigh->m_Santa, false);
    ShowObject(santa->gameObject(), true);

    // Way in: from the landing point to the chimney and down to the fireplace.
    const auto& chimney = santa->m_arrPointInChimney;
    if (santa->m_startPoint) {
        st->SetPosition(santa->m_startPoint->position());
        st->SetRotation(santa->m_startPoint->rotation());
    }
    co_await plat::NextFrame();
    // With fewer than three chimney points the climb is left out both here and on the way out, and
    // he walks straight between the other points.
    if (chimney.size() >= 3) {
        santa->m_clip = "santa_move";
        co_await santa->Walk(chimney[0]->position());
        santa->m_clip = "santa_jump_down";
        Tweens::Move(st, chimney[1]->position(), 0.5f);
        co_await plat::WaitForSeconds(0.5f);
        Tweens::Move(st, chimney[2]->position(), 1.5f);
        co_await plat::WaitForSeconds(1.5f);
        st->SetPosition(chimney[2]->position());
        st->SetRotation(chimney[2]->rotation());
    }
    co_await plat::NextFrame();
    if (santa->m_point_Box) {
        santa->m_clip = "santa_move_chimney";
        co_await santa->Walk(santa->m_point_Box->position());
    }
    santa->m_clip = "stand_use_atm_idle";
    // Not awaited: boxes can still be falling when he moves on after 2 s.
    OnFullFillGiftBox(true, 3);
    co_await plat::WaitForSeconds(2.0f);
    co_await plat::NextFrame();

    // Without a candy point the candies stay in the list and keep piling up.
    if (!m_listCandy.empty() && santa->m_point_candy) {
        santa->m_clip = "santa_move";
        co_await santa->Walk(santa->m_point_candy->position());
        santa->m_clip = "stand_use_atm_idle";
        for (plat::GameObject* c : m_listCandy) {
            // Brings back the candies hidden above the pile limit, so that they fly to him with
            // the rest.
            ShowObject(c, true);
            // Spreads the flights around 1 s, so the candies do not arrive together: a draw of -50
            // gives 0.5 s.
            const float t = 1.0f + 0.01f * static_cast<float>(Draw().Int(-50, 51));
            Tweens::Move(c->transform(), st->position() + Vec3(0, 0.5f, 0), t);
        }
        co_await plat::WaitForSeconds(1.0f);
        // Walks the list anew after the wait, so candies added meanwhile are returned and counted
        // too. The count has to be taken before the clear.
        for (plat::GameObject* c : m_listCandy) plat::ObjectPool::Despawn(c);
        m_candiesCollected += static_cast<int>(m_listCandy.size());
        m_listCandy.clear();
    }

    // Way out: back up the chimney and to the landing point.
    if (chimney.size() >= 3) {
        santa->m_clip = "santa_move_chimney";
        co_await santa->Walk(chimney[2]->position());
        santa->m_clip = "santa_move";
        Tweens::Move(st, chimney[1]->position(), 1.5f);
        // This wait and the 0.3 s below add up to the 1.5 s climb; the clip changes shortly before
        // the top so that the jump is already playing when he leaves the chimney.
        co_await plat::WaitForSeconds(1.2f);
        santa->m_clip = "santa_jump_down";
        co_await plat::WaitForSeconds(0.3f);
        Tweens::Move(st, chimney[0]->position(), 0.3f);
        co_await plat::WaitForSeconds(0.3f);
        st->SetPosition(chimney[0]->position());
        // The fireplace rotation turned half round, so he faces the opposite way to when he came
        // down.
        st->SetRotation(chimney[2]->rotation() * plat::Quat::Euler(0, 180, 0));
    }
    co_await plat::NextFrame();
    if (santa->m_startPoint) {
        santa->m_clip = "santa_move";
        co_await santa->Walk(santa->m_startPoint->position());
    }

    // The end: Santa back on the sleigh, which flies away.
    ShowObject(sleigh->m_Santa, true);
    ShowObject(santa->gameObject(), false);
    co_await CoFlySleigh(m_pointSleigh_MoveOut, kSleighFlight);
    ShowObject(sleigh->gameObject(), false);
    // Counted only at the very end. Clearing m_visiting last keeps a new visit from starting while
    // the sleigh is still flying off.
    ++m_santaVisits;
    m_visiting = false;
}

std::vector<std::string> ChristmasEvent::CheckScene() const {
    std::vector<std::string> missing;
    auto need = [&missing](bool ok, const char* what) {
        if (!ok) missing.emplace_back(what);
    };
    need(m_Tree != nullptr, "m_Tree");
    // The counts are what a whole scene has, not what the code needs to run: the loops above work
    // with shorter lists.
    need(m_listTreeLevel.size() >= 10, "m_listTreeLevel (10 looks)");
    need(m_listMeshFence.size() >= 6, "m_listMeshFence (6 fences)");
    need(m_MeshFence != nullptr, "m_MeshFence");
    need(m_listGiftBox.size() >= 2, "m_listGiftBox");
    need(m_CurrrentgiftBox != nullptr, "m_CurrrentgiftBox");
    need(m_pointOnpenBox != nullptr, "m_pointOnpenBox");
    need(!m_startPosCandy.empty(), "m_startPosCandy");
    need(m_candySpawn != nullptr, "m_candySpawn");
    need(m_effectSmoke != nullptr, "m_effectSmoke");
    need(m_christmasSleigh != nullptr && m_christmasSleigh->m_Santa != nullptr,
         "m_christmasSleigh");
    // Three children are the least that give PathOf its four points.
    need(m_pointSleigh_MoveIn && m_pointSleigh_MoveIn->childCount() >= 3, "m_pointSleigh_MoveIn");
    need(m_pointSleigh_MoveOut && m_pointSleigh_MoveOut->childCount() >= 3,
         "m_pointSleigh_MoveOut");
    need(m_santaClaus != nullptr, "m_santaClaus");
    // His way points can be read only if he exists; otherwise the single entry above stands for
    // all of them.
    if (m_santaClaus) {
        need(m_santaClaus->m_startPoint != nullptr, "m_santaClaus.m_startPoint");
        need(m_santaClaus->m_arrPointInChimney.size() == 3, "m_santaClaus.m_arrPointInChimney");
        need(m_santaClaus->m_point_Box != nullptr, "m_santaClaus.m_point_Box");
        need(m_santaClaus->m_point_candy != nullptr, "m_santaClaus.m_point_candy");
    }
    // Adds one entry per faulty box, so the same text can appear several times.
    for (const GiftBoxEvent* b : m_listGiftBox) need(b && !b->m_listSkin.empty(), "gift box looks");
    for (const plat::GameObject* o : m_listTreeLevel) need(o != nullptr, "tree look");
    return missing;
}

}  // namespace mh
