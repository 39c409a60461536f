/*
 * Runs a visitor's stay as a chain of walks and timed stops. WalkTo raises one of the m_moving
 * flags; Update watches that flag's target and on arrival starts the matching coroutine, which
 * waits, releases any place it held and calls OnEntertainment for the next turn. OnEntertainment
 * counts down m_numPlay and either sends the visitor out or picks an activity through OnSetPlay.
 * Chair and food places are held in CruiseControl's lists, so both the normal end of a stay and
 * OnDisable must release them.
 */
#include "characters/AIEntertainmentCustomer.h"

#include <algorithm>

#include "platform/NavigationAgent.h"
#include "platform/Pool.h"
#include "platform/Random.h"
#include "rooms/CruiseControl.h"

namespace mh {
namespace {

constexpr float kArriveWide = 0.5f, kArriveNear = 0.25f, kSeatHeight = 0.3f, kDjSpread = 3;

float Distance(const plat::Vec3& a, const plat::Vec3& b) {
    return (a - b).Length();
}

// Shows entry `shown` alone; -1 matches no index and so hides the whole list. Null entries are
// skipped but keep their index.
void SetAll(const std::vector<plat::GameObject*>& list, int shown) {
    for (int i = 0; i < static_cast<int>(list.size()); ++i)
        if (list[i]) list[i]->SetActive(i == shown);
}

/// Removes `who` from place `id`'s holders; nothing for an index outside the places.
void Leave(std::vector<CustomerWait>& places, int id, AIEntertainmentCustomer* who) {
    if (id >= 0 && id < static_cast<int>(places.size())) std::erase(places[id].m_listCustomer, who);
}

}  // namespace

// Hides every part of every theme, hats included; RandomSkin does not touch the hats, so they stay
// hidden with random looks.
void AIEntertainmentCustomer::Init() {
    for (const CustomerSkinTheme& theme : m_listCustomerSkin)
        for (const CustomerSkin& skin : theme.m_listCustomerSkin)
            for (const auto* list : {&skin.m_listHead, &skin.m_listBody, &skin.m_listHat})
                SetAll(*list, -1);
}

void AIEntertainmentCustomer::OnEnable() {
    // The upper bound is exclusive, giving 4, 5 or 6. With 4, OnEntertainment sees 4, 3 and 2 and
    // starts three turns, then sees 1 and sends the visitor out.
    m_numPlay = plat::Random::Range(4, 7);
    m_turns.clear();
    OnResetAI();
    RandomSkin();
}

void AIEntertainmentCustomer::OnDisable() {
    // Taken away mid-stay (back to the pool, the scene ends): the place it
    // held must not stay taken by nobody.
    ReleaseChair();
    ReleaseFood();
    ClearFlags();
}

void AIEntertainmentCustomer::RandomSkin() {
    if (m_navmeshAgent) m_navmeshAgent->avoidancePriority = plat::Random::Range(10, 100);
    if (m_listCustomerSkin.empty()) return;
    m_listSkin = m_listCustomerSkin[0].m_listCustomerSkin;
    if (m_listSkin.empty()) return;
    const int record = plat::Random::Range(0, static_cast<int>(m_listSkin.size()));
    const CustomerSkin& s = m_listSkin[record];
    const int head = plat::Random::Range(0, static_cast<int>(s.m_listHead.size()));
    const int body = plat::Random::Range(0, static_cast<int>(s.m_listBody.size()));
    ShowSkin(m_listSkin, record, head, body);
}

void AIEntertainmentCustomer::ShowSkin(const std::vector<CustomerSkin>& skins, int record, int head,
                                       int body) {
    for (int r = 0; r < static_cast<int>(skins.size()); ++r) {
        SetAll(skins[r].m_listBody, r == record ? body : -1);
        SetAll(skins[r].m_listHead, r == record ? head : -1);
    }
}

void AIEntertainmentCustomer::SetSkin(int idskin, int idHead, int idBody, int idHat) {
    // With a single theme m_listSkin stays as RandomSkin left it, so the index test below runs
    // against whichever list is in use.
    if (m_listCustomerSkin.size() >= 2) m_listSkin = m_listCustomerSkin[1].m_listCustomerSkin;
    if (idskin < 0 || idskin >= static_cast<int>(m_listSkin.size())) return;
    ShowSkin(m_listSkin, idskin, idHead, idBody);
    SetAll(m_listSkin[idskin].m_listHat, idHat);
}

void AIEntertainmentCustomer::ClearFlags() {
    m_movingIn = m_movingOut = m_movingToChair = m_movingToFood = m_movingToDj = false;
}

// Every walk goes through here: clearing all flags before raising one keeps at most one set, which
// Update's else-if chain counts on. `flag` must point to one of this visitor's own m_moving
// members.
void AIEntertainmentCustomer::WalkTo(const plat::Vec3& target, bool* flag) {
    ClearFlags();
    *flag = true;
    if (m_navmeshAgent && !m_navmeshAgent->enabled()) m_navmeshAgent->SetEnabled(true);
    Navigate(target);
}

void AIEntertainmentCustomer::OnNavigate() {
    AIControl::OnNavigate();
    PlayClip(HUMAN_CLIP::move);
}

void AIEntertainmentCustomer::MoveIn() {
    if (!m_OutPoint)
        if (CruiseControl* c = CruiseControl::Find()) {
            m_OutPoint = c->m_OutPoint;
            m_InPoint = c->m_InPoint;
        }
    WalkTo(m_InPoint ? m_InPoint->position() : transform()->position(), &m_movingIn);
}

void AIEntertainmentCustomer::MoveOut() {
    WalkTo(m_OutPoint ? m_OutPoint->position() : transform()->position(), &m_movingOut);
}

int AIEntertainmentCustomer::OnEntertainment(int oldPlay) {
    const int left = m_numPlay--;
    if (left < 2) {
        MoveOut();
        return -1;
    }
    // The previous activity is left out of the draw only; a fallback in OnSetPlay can still lead
    // back to it, for example when a chair is drawn after food and none is free.
    std::vector<int> choices;
    for (int p : {kChair, kFood, kDj})
        if (p != oldPlay) choices.push_back(p);
    return OnSetPlay(choices[plat::Random::Range(0, static_cast<int>(choices.size()))]);
}

// An activity without a free place falls through to the next: chair, food, dance. Dancing needs no
// place, so a turn always starts something. m_turns records the activity really started, not the
// one asked for.
int AIEntertainmentCustomer::OnSetPlay(int play) {
    CruiseControl* c = CruiseControl::Instance();
    if (play == kChair) {
        if (plat::Transform* chair = c->GetPointChair(this)) {
            m_ChairPoint = chair;
            m_turns.push_back(kChair);
            WalkTo(chair->position(), &m_movingToChair);
            return kChair;
        }
        play = kFood;
    }
    if (play == kFood) {
        if (plat::Transform* food = c->GetPointFood(this)) {
            m_FoodPoint = food;
            m_turns.push_back(kFood);
            WalkTo(food->position(), &m_movingToFood);
            return kFood;
        }
    }
    const plat::Vec3 dj = c->m_djPoint ? c->m_djPoint->position() : transform()->position();
    // Each dancer gets its own spot in a square round the DJ point, up to 3 units off on x and z,
    // at that point's height.
    m_DjPoint = dj + plat::Vec3(plat::Random::Range(-kDjSpread, kDjSpread), 0,
                                plat::Random::Range(-kDjSpread, kDjSpread));
    m_turns.push_back(kDj);
    WalkTo(m_DjPoint, &m_movingToDj);
    return kDj;
}

// Each branch drops its flag before acting; otherwise the next frame could find the visitor still
// in range and start the same stay again.
void AIEntertainmentCustomer::Update() {
    const plat::Vec3 at = transform()->position();
    if (m_movingIn && m_InPoint && Distance(at, m_InPoint->position()) < kArriveWide) {
        m_movingIn = false;
        OnEntertainment(-1);
    } else if (m_movingOut && m_OutPoint && Distance(at, m_OutPoint->position()) < kArriveWide) {
        m_movingOut = false;
        plat::ObjectPool::Despawn(gameObject());
    } else if (m_movingToChair && m_ChairPoint &&
               Distance(at, m_ChairPoint->position()) < kArriveWide) {
        m_movingToChair = false;
        OnChair();
    } else if (m_movingToDj && Distance(at, m_DjPoint) < kArriveNear) {
        StopNavmesh();
        m_movingToDj = false;
        OnDj();
    } else if (m_movingToFood && m_FoodPoint &&
               Distance(at, m_FoodPoint->position()) < kArriveNear) {
        StopNavmesh();
        m_movingToFood = false;
        OnFood();
    }
}

void AIEntertainmentCustomer::OnChair() {
    StartCoroutine(coChair());
}

void AIEntertainmentCustomer::OnFood() {
    StartCoroutine(coFood());
}

void AIEntertainmentCustomer::OnDj() {
    StartCoroutine(coDj());
}

// The id goes back to -1 even when no controller is found, and Leave ignores -1, so a second
// release changes nothing.
void AIEntertainmentCustomer::ReleaseChair() {
    if (CruiseControl* c = CruiseControl::Find()) Leave(c->m_arrCustomerOnChair, m_idChair, this);
    m_idChair = -1;
}

void AIEntertainmentCustomer::ReleaseFood() {
    if (CruiseControl* c = CruiseControl::Find()) Leave(c->m_arrCustomerOnFood, m_idFood, this);
    m_idFood = -1;
}

plat::Routine AIEntertainmentCustomer::coChair() {
    if (m_ChairPoint)
        OnSitDown(m_ChairPoint->position(), m_ChairPoint->localEulerAngles(), kSeatHeight);
    co_await plat::WaitForSeconds(plat::Random::Range(5.0f, 10.0f));
    OnStandUp();
    ReleaseChair();
    OnEntertainment(kChair);
}

plat::Routine AIEntertainmentCustomer::coFood() {
    if (m_FoodPoint) {
        transform()->SetPosition(m_FoodPoint->position());
        transform()->SetRotation(m_FoodPoint->rotation());
    }
    PlayClip(HUMAN_CLIP::stand_shake_hand);
    co_await plat::WaitForSeconds(plat::Random::Range(2.0f, 5.0f));
    ReleaseFood();
    OnEntertainment(kFood);
}

plat::Routine AIEntertainmentCustomer::coDj() {
    static constexpr HUMAN_CLIP kDances[] = {
        HUMAN_CLIP::stand_dancing_1, HUMAN_CLIP::stand_dancing_2, HUMAN_CLIP::stand_dancing_3};
    // Range gives 1 to 3, less 1 for the array index 0 to 2.
    PlayClip(kDances[plat::Random::Range(1, 4) - 1]);
    co_await plat::WaitForSeconds(plat::Random::Range(4.0f, 8.0f));
    OnEntertainment(kDj);
}

}  // namespace mh
