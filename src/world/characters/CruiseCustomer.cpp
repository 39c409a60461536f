/*
 * Leads a guest through a chain of timed path tweens in which the end of one step calls the next,
 * so no Update is needed. OnMoveToRuller goes on to OnRuller and OnPool, OnMoveToPool to
 * OnPoolNotUseRuller; both branches meet in OnMoveOutFromPool and end in OnDespawn. The two
 * small-cruise walks are single legs that end in the pool. m_tween holds the walk in progress.
 */
#include "characters/CruiseCustomer.h"

#include "core/EnumUtil.h"
#include "platform/Pool.h"
#include "platform/View.h"
#include "rooms/CruiseControl.h"

namespace mh {

void CruiseCustomer::OnEnable() {
    // A pooled guest may have been put away while its swim effect was on.
    Show(m_fxSwim, false);
    // Placed by the pool with its spawn point's rotation: only that turn
    // about the vertical axis is kept. From here the walks keep it upright.
    transform()->SetLocalEulerAngles(plat::Vec3(0, transform()->localEulerAngles().y, 0));
}

void CruiseCustomer::Show(plat::GameObject* o, bool shown) {
    if (o) o->SetActive(shown);
}

void CruiseCustomer::Play(HUMAN_CLIP clip) {
    m_clip = EnumUtil::ToString(clip);
    // The guest has no animator: its body shows the clip as the view's pose.
    if (auto* view = GetComponent<plat::View>())
        view->pose = clip == HUMAN_CLIP::move             ? "Walk"
                     : clip == HUMAN_CLIP::sit_down_scare ? "Scared"
                                                          : "Idle";
}

void CruiseCustomer::Walk(plat::Transform* route, float seconds, std::function<void()> done) {
    // Two tweens on one transform would both set its position, so the old walk ends before the new
    // one begins.
    m_tween.Kill();
    std::vector<plat::Vec3> points;
    for (plat::Transform* t : CruiseControl::GetPoint(route)) points.push_back(t->position());
    if (points.empty()) {
        // A route the scene lacks: the step is skipped rather than stuck.
        m_tween = plat::Tweens::DelayedCall(this, seconds, std::move(done));
        return;
    }
    // With the last point doubled, a route of one point still gives the tween two.
    points.push_back(points.back());
    plat::PathOptions along;
    along.type = plat::PathType::CatmullRom;
    along.orientToPath = true;
    along.upright = true;  // the path may climb and fall: the guest stays upright
    m_tween = plat::Tweens::Path(transform(), std::move(points), seconds, along)
                  .SetEase(plat::Ease::Linear)
                  .OnComplete(std::move(done));
}

void CruiseCustomer::OnMoveToRuller() {
    Show(m_shadow, true);
    Play(HUMAN_CLIP::move);
    Walk(CruiseControl::Instance()->GetListPointMoveRuller(), kWalkSeconds, [this] { OnRuller(); });
}

void CruiseCustomer::OnRuller() {
    Show(m_shadow, false);
    Play(HUMAN_CLIP::sit_down_scare);
    Walk(CruiseControl::Instance()->GetListPointOnRuller(), kRideSeconds, [this] { OnPool(); });
}

void CruiseCustomer::OnPool() {
    Show(m_fxSwim, true);
    Show(m_shadow, false);
    Play(HUMAN_CLIP::swim);
    Walk(CruiseControl::Instance()->GetListPointOnPool(), kSwimSeconds,
         [this] { OnMoveOutFromPool(); });
}

void CruiseCustomer::OnMoveToPool() {
    Show(m_shadow, true);
    Play(HUMAN_CLIP::move);
    Walk(CruiseControl::Instance()->GetListPointMovePool(), kWalkSeconds,
         [this] { OnPoolNotUseRuller(); });
}

void CruiseCustomer::OnPoolNotUseRuller() {
    Show(m_fxSwim, true);
    Show(m_shadow, false);
    // The walk starts at once, but the swim clip follows a second later; until then the clip set
    // by OnMoveToPool stays on. Of the 10 s in the pool about 9 are therefore played as swimming.
    StartCoroutine(coOnPoolNotUseRuller());
}

plat::Routine CruiseCustomer::coOnPoolNotUseRuller() {
    Walk(CruiseControl::Instance()->GetListPointOnPoolNotUseRoller(), kSwimSeconds,
         [this] { OnMoveOutFromPool(); });
    co_await plat::WaitForSeconds(1);
    Play(HUMAN_CLIP::swim);
}

void CruiseCustomer::OnMoveOutFromPool() {
    Show(m_fxSwim, false);
    Show(m_shadow, true);
    Play(HUMAN_CLIP::move);
    Walk(CruiseControl::Instance()->GetListPointMoveOut(0), kLeaveSeconds, [this] { OnDespawn(); });
}

void CruiseCustomer::OnDespawn() {
    // Find may give null; the guest then still goes back to the pool.
    if (CruiseControl* c = CruiseControl::Find()) c->RemoveCustomer(this);
    plat::ObjectPool::Despawn(gameObject());
}

void CruiseCustomer::OnMoveOutSmallCruise() {
    Show(m_shadow, true);
    Play(HUMAN_CLIP::move);
    // Goes to the pool directly, without the RemoveCustomer call that OnDespawn makes for guests.
    Walk(CruiseControl::Instance()->m_PointMoveOutSmallCruise, kBoatWalkSeconds,
         [this] { plat::ObjectPool::Despawn(gameObject()); });
}

void CruiseCustomer::OnMoveInSmallCruise() {
    Show(m_shadow, true);
    Play(HUMAN_CLIP::move);
    Walk(CruiseControl::Instance()->m_PointMoveInSmallCruise, kBoatWalkSeconds,
         [this] { plat::ObjectPool::Despawn(gameObject()); });
}

}  // namespace mh
