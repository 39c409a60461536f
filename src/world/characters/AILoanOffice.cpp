/*
 * Moves the boss, secretary and guard by one scheme: a move method raises a flag and navigates,
 * Update sees the arrival by distance and lowers the flag, and a routine or pose follows. The
 * visitor works differently: his whole visit is one routine that waits inside WalkTo, and it leads
 * the boss along by calling MoveShakeHand and MoveInEvent and by polling m_canShakeHand. Orders
 * that interrupt a character stop its running routines, since one left over would later start a
 * walk of its own. The agent is off while a character is placed by hand and on again before the
 * next walk.
 */
#include "characters/AILoanOffice.h"
#include "characters/AIManager.h"

#include "core/GameManager.h"
#include "core/IngameEventManager.h"
#include "core/PlayerInfo.h"
#include "platform/NavigationAgent.h"
#include "platform/Random.h"
#include "platform/Tween.h"
#include "rooms/LoanControl.h"
#include "rooms/Room.h"

namespace mh {
namespace {

// Both pointers are dereferenced, so callers test optional points first.
float Dist(const plat::Transform* a, const plat::Transform* b) {
    return plat::Vec3::Distance(a->position(), b->position());
}

// Props, models and shadows are optional links; the null test here spares each caller one.
void SetShown(plat::GameObject* o, bool on) {
    if (o) o->SetActive(on);
}

void AgentOn(AIControl& c, bool on) {
    if (c.m_navmeshAgent) c.m_navmeshAgent->SetEnabled(on);
}

/// Places the character at `p` (with the agent moved along when it is on).
void PlaceAt(AIControl& c, const plat::Transform* p) {
    // A missing point leaves position and rotation as they were, so a PointAt result can be passed
    // in untested.
    if (!p) return;
    // Warp is used only for an active agent standing on the mesh; otherwise the transform is
    // written directly. The rotation is set either way.
    if (c.m_navmeshAgent && c.m_navmeshAgent->isActiveAndEnabled() &&
        c.m_navmeshAgent->isOnNavMesh())
        c.m_navmeshAgent->Warp(p->position());
    else
        c.transform()->SetPosition(p->position());
    c.transform()->SetRotation(p->rotation());
}

// Without a game manager the answer is no, and the passage steps of world one are left out.
bool IsWorldOne() {
    GameManager* gm = GameManager::Instance();
    return gm && gm->m_idScene == 1;
}

// Turns an index past the end into null, which the walks treat as a step to skip: with three
// points, index 3 gives null and WalkTo returns at once.
plat::Transform* PointAt(const std::vector<plat::Transform*>& list, size_t i) {
    return i < list.size() ? list[i] : nullptr;
}

}  // namespace

// ---- the boss -----------------------------------------------------------------------------

void AIBoss::Awake() {
    // Where the scene placed him is his desk seat. Later chair walks aim at this position and
    // OnSitDown gets these angles, so both must be stored before he first moves.
    AIControl::Awake();
    m_PosStart = transform()->position();
    m_RotStart = transform()->localEulerAngles();
}

void AIBoss::Init() {}

// Update tests each flag by itself, so a flag left over from an older walk could fire during the
// new one and start a second routine.
void AIBoss::AllWalksOff() {
    m_movingToChair = m_movingEvent = m_movingGolf = m_movingRandom = m_movingShakeHand =
        m_movingOutBank = false;
}

// The ball is not among these props: it is shown and hidden by the golf and desk routines
// separately.
void AIBoss::HideProps() {
    SetShown(m_pen, false);
    SetShown(m_phone, false);
    SetShown(m_golfClubs, false);
}

void AIBoss::OnEnable() {
    AllWalksOff();
    HideProps();
    SetShown(m_golfball, false);
    m_checkTut = false;
    StartCoroutine(CoEnable());
}

// The first walk is chosen a tenth of a second after enabling, by the value m_Playing has then: he
// wanders while an event plays and otherwise goes to his desk.
plat::Routine AIBoss::CoEnable() {
    co_await plat::WaitForSeconds(0.1f);
    if (IngameEventManager::m_Playing)
        MoveRandom();
    else
        MoveInChair();
}

// The arrival is handled in Update, which sits him down and starts WaitToGolf, so each chair walk
// leads back into the desk routine.
void AIBoss::MoveInChair() {
    AgentOn(*this, true);
    m_movingToChair = true;
    PlayClip(HUMAN_CLIP::move);
    Navigate(m_PosStart);
}

// One round at the desk. Normally he writes for 5 to 15 seconds and then draws what comes next;
// during the tutorial the writing is skipped and the phone is forced, so he never leaves the seat
// by himself.
plat::Routine AIBoss::WaitToGolf() {
    co_await plat::WaitForSeconds(1);
    SetShown(m_phone, false);
    SetShown(m_golfball, false);
    if (!m_checkTut) {
        SetShown(m_pen, true);
        PlayClip(HUMAN_CLIP::idle_writing);
        co_await plat::WaitForSeconds(plat::Random::Range(5.0f, 15.0f));
    }
    SetShown(m_pen, false);
    // The upper bound is exclusive, as the index draw in MoveRandom also needs: 0 is golf, 1 a
    // stroll and 2 the phone.
    const int choice = m_checkTut ? 2 : plat::Random::Range(0, 3);
    if (choice == 2) {
        SetShown(m_phone, true);
        PlayClip(HUMAN_CLIP::bank_boss_talking_phone);
        co_await plat::WaitForSeconds(2);
        // The phone stays in view for about 3 seconds: 2 here and the 1 second wait that opens the
        // next round, which then hides it.
        StartCoroutine(WaitToGolf());
    } else if (choice == 1) {
        OnStandUp();
        MoveRandom();
    } else {
        OnStandUp();
        co_await plat::WaitForSeconds(0.5f);
        MoveInGolf();
    }
}

// The fallbacks end at the desk: MoveInGolf turns to this method when it has no golf point, and
// this one turns to the chair when it has no stroll points.
void AIBoss::MoveRandom() {
    m_movingGolf = false;
    HideProps();
    AgentOn(*this, true);
    if (m_listPosRandom.empty()) {
        MoveInChair();
        return;
    }
    m_movingRandom = true;
    PlayClip(HUMAN_CLIP::move);
    plat::Transform* p = m_listPosRandom[plat::Random::Range(0, int(m_listPosRandom.size()))];
    // A null entry aims at the desk position, but as a stroll: he stands there on arrival and does
    // not sit down.
    m_posRandom = p ? p->position() : m_PosStart;
    Navigate(m_posRandom);
}

// Stands him at the stroll point for 4 to 6 seconds in all, then picks the next walk. While an
// event plays he only strolls on, with no golf or desk.
plat::Routine AIBoss::OnStand() {
    AgentOn(*this, false);
    const int d = plat::Random::Range(-1, 2);
    co_await plat::NextFrame();
    PlayClip(plat::Random::Range(0, 2) == 0 ? HUMAN_CLIP::idle_stand_2 : HUMAN_CLIP::idle_stand_3);
    co_await plat::WaitForSeconds(1);
    // The draw gives -1, 0 or 1, so he turns at -10, 0 or 10 degrees per second; over 5 seconds
    // that is 50 degrees at most. Update does the turning.
    m_turn = d * 10.0f;
    co_await plat::WaitForSeconds(plat::Random::Range(3.0f, 5.0f));
    // Update rotates him whenever this is not zero, so it is cleared before the next walk begins.
    m_turn = 0;
    if (IngameEventManager::m_Playing)
        MoveRandom();
    else if (plat::Random::Range(0, 2) == 0)
        MoveInGolf();
    else
        MoveInChair();
}

void AIBoss::MoveInGolf() {
    HideProps();
    if (!m_BossGolfPoint) {
        MoveRandom();
        return;
    }
    m_movingGolf = true;
    PlayClip(HUMAN_CLIP::move);
    Navigate(m_BossGolfPoint->position());
}

plat::Routine AIBoss::OnGolf() {
    AgentOn(*this, false);
    co_await plat::NextFrame();
    LoanControl* loan = LoanControl::Find();
    // Whether he may play is decided only after he has walked there: below golf level 2, or
    // without a ball, he strolls on.
    if (!loan || loan->m_levelGolf < 2 || !m_golfball) {
        MoveRandom();
        co_return;
    }
    PlaceAt(*this, m_BossGolfPoint);
    // The last shot left the ball at the hole, so it goes back to its start before it is shown.
    if (m_golfPoint) m_golfball->transform()->SetPosition(m_golfPoint->position());
    SetShown(m_golfball, true);
    SetShown(m_golfClubs, true);
    PlayClip(HUMAN_CLIP::bank_boss_play_golf_idle);
    co_await plat::WaitForSeconds(plat::Random::Range(2.0f, 5.0f));
    PlayClip(HUMAN_CLIP::bank_boss_play_golf_swing);
    ++m_golfPlayed;
    // The ball leaves 0.7 seconds into the swing. Its roll takes 1 second, matched by the wait
    // after it, so it vanishes as it arrives.
    co_await plat::WaitForSeconds(0.7f);
    if (m_pointHoleGolf)
        plat::Tweens::Move(m_golfball->transform(), m_pointHoleGolf->position(), 1);
    co_await plat::WaitForSeconds(1);
    SetShown(m_golfball, false);
    SetShown(m_golfClubs, false);
    AgentOn(*this, true);
    if (plat::Random::Range(0, 2) == 0)
        MoveInChair();
    else
        MoveRandom();
}

// Asks for a path before the visit depends on him; a partial path counts as unreachable. Though
// const, it switches a disabled agent on for the query and leaves it on.
bool AIBoss::CanReachShakeHand() const {
    if (!m_pointShakeHand || !m_navmeshAgent) return false;
    plat::NavAgent* agent = m_navmeshAgent;
    if (!agent->isActiveAndEnabled()) agent->SetEnabled(true);
    if (!agent->isOnNavMesh()) return false;
    plat::NavPath path;
    return agent->CalculatePath(m_pointShakeHand->position(), path) &&
           path.status == plat::NavPathStatus::Complete;
}

void AIBoss::MoveShakeHand() {
    // Lowered before the walk because the visitor's routine polls it: a value left true from an
    // earlier handshake would let that routine go on before the boss has arrived.
    m_canShakeHand = false;
    // Ends a desk, stroll or golf routine that would otherwise send him elsewhere in the middle of
    // the visit.
    StopAllCoroutines();
    AllWalksOff();
    m_movingShakeHand = true;
    HideProps();
    AgentOn(*this, true);
    PlayClip(HUMAN_CLIP::move);
    if (m_pointShakeHand) Navigate(m_pointShakeHand->position());
}

void AIBoss::MoveInEvent() {
    StopAllCoroutines();
    AllWalksOff();
    m_movingEvent = true;
    HideProps();
    AgentOn(*this, true);
    PlayClip(HUMAN_CLIP::move);
    if (m_EventPoint) Navigate(m_EventPoint->position());
}

// Uses the ordinary chair flag for the way back, so his arrival starts WaitToGolf and his daily
// round resumes with no further call.
void AIBoss::MoveOutEvent() {
    m_movingShakeHand = false;
    m_movingEvent = false;
    m_canShakeHand = false;
    HideProps();
    m_movingToChair = true;
    OnStandUp();
    PlayClip(HUMAN_CLIP::move);
    Navigate(m_PosStart);
}

// The running round is stopped so that the next one, started on arrival at the chair, sees the
// tutorial flag from its first step and goes straight to the phone.
void AIBoss::Ontut() {
    StopAllCoroutines();
    m_checkTut = true;
    SetShown(m_golfball, false);
    MoveInChair();
}

// Cuts the phoning short; the round that starts at the chair writes first and may draw golf or a
// stroll again.
void AIBoss::EndTut() {
    StopAllCoroutines();
    m_checkTut = false;
    MoveInChair();
}

// Each arrival lowers its flag before anything else, so it is handled once per walk and not again
// in each frame he stands within reach.
void AIBoss::Update() {
    plat::Transform* t = transform();
    const plat::Vec3 pos = t->position();
    if (m_turn != 0)
        t->SetLocalRotation(t->localRotation() *
                            plat::Quat::Euler(0, m_turn * plat::Time::deltaTime(), 0));
    if (m_movingToChair && plat::Vec3::Distance(pos, m_PosStart) < kChairReach) {
        m_movingToChair = false;
        OnSitDown(m_PosStart, m_RotStart, 0.45f);
        StartCoroutine(WaitToGolf());
    }
    if (m_movingRandom && plat::Vec3::Distance(pos, m_posRandom) <= kStopReach) {
        m_movingRandom = false;
        StartCoroutine(OnStand());
    }
    if (m_movingGolf && m_BossGolfPoint && Dist(t, m_BossGolfPoint) < kGolfReach) {
        m_movingGolf = false;
        StartCoroutine(OnGolf());
    }
    // The handshake flag goes up last, when he has stopped and faces the right way, because the
    // visitor's routine continues as soon as it sees it.
    if (m_movingShakeHand && m_pointShakeHand && Dist(t, m_pointShakeHand) < kChairReach) {
        m_movingShakeHand = false;
        StopNavmesh();
        t->SetRotation(m_pointShakeHand->rotation());
        m_canShakeHand = true;
    }
    // No routine follows here: he sits and listens until another call moves him.
    if (m_movingEvent && m_EventPoint && Dist(t, m_EventPoint) <= kStopReach) {
        m_movingEvent = false;
        OnSitDown(m_EventPoint->position(), m_EventPoint->localEulerAngles(), 0.4f);
        PlayClip(HUMAN_CLIP::bank_boss_listening);
    }
}

// ---- the visitor ----------------------------------------------------------------------------

void AICelebirty::Start() {
    ShowModel(false);
}

// Hides all skins first, so none from the previous visitor stays on, then shows the one chosen by
// the player's current loan id, or the first without player data.
void AICelebirty::ShowModel(bool on) {
    for (plat::GameObject* s : m_listSkin) SetShown(s, false);
    if (on) {
        GameManager* gm = GameManager::Instance();
        ShowSkin(gm && gm->m_PlayerInfo ? gm->m_PlayerInfo->m_currIdInfoLoan : 0);
    }
    SetShown(m_shadows, on);
}

// With four skins, both -1 and 4 show skin 0.
void AICelebirty::ShowSkin(int index) {
    if (m_listSkin.empty()) return;
    if (index < 0 || index >= static_cast<int>(m_listSkin.size())) index = 0;
    for (size_t i = 0; i < m_listSkin.size(); ++i) SetShown(m_listSkin[i], int(i) == index);
}

void AICelebirty::MoveIn() {
    StopAllCoroutines();
    StartCoroutine(CoMoveIn());
}

// A null point ends the walk at once, so a short point list skips steps. The wait has no time
// limit; MoveIn and MoveOut end it by stopping all routines.
plat::Routine AICelebirty::WalkTo(plat::Transform* point) {
    if (!point) co_return;
    PlayClip(HUMAN_CLIP::move);
    Navigate(point->position());
    // Walks without a complete path wait here until the visit is ended.
    auto there = plat::WaitUntil([this, point] { return Dist(transform(), point) <= kReach; });
    co_await there;
}

plat::Routine AICelebirty::CoMoveIn() {
    m_movingIn = true;
    m_stage = Stage::WalkingIn;
    LoanControl* loan = LoanControl::Instance();
    // With the agent off, PlaceAt writes the transform directly. The agent comes back a frame
    // later, before the first walk needs it.
    AgentOn(*this, false);
    PlaceAt(*this, PointAt(m_listPoint, 0));
    ShowModel(true);
    PlayClip(HUMAN_CLIP::move);
    co_await plat::NextFrame();
    AgentOn(*this, true);
    co_await WalkTo(PointAt(m_listPoint, 1));
    co_await plat::NextFrame();
    // In world one the stretch from point 1 to point 2 is a 1 second slide with the agent off;
    // PlaceAt then fixes the exact end and rotation. In other worlds he walks from point 1
    // straight to point 3.
    if (IsWorldOne() && PointAt(m_listPoint, 2)) {
        plat::Transform* p2 = m_listPoint[2];
        AgentOn(*this, false);
        plat::Tweens::Move(transform(), p2->position(), 1);
        co_await plat::WaitForSeconds(1);
        PlaceAt(*this, p2);
        co_await plat::NextFrame();
        AgentOn(*this, true);
    }
    co_await WalkTo(PointAt(m_listPoint, 3));
    m_stage = Stage::AtDoor;
    AISecretary* secretary = loan->m_Secretary;
    // He pauses at the door for 1.25 seconds only when a secretary is on duty there.
    if (secretary && secretary->isActiveAndEnabled() && secretary->IsShown()) {
        co_await plat::WaitForSeconds(0.25f);
        PlayClip(HUMAN_CLIP::idle_stand);
        co_await plat::WaitForSeconds(1);
        PlayClip(HUMAN_CLIP::move);
    }
    AIBoss* boss = loan->m_Boss;
    // A boss who cannot reach the handshake point would leave the visitor
    // waiting for ever: the visit ends as a decline instead.
    if (!boss || !boss->CanReachShakeHand()) {
        m_movingIn = false;
        loan->EndEvent(false);
        co_return;
    }
    // Boss and visitor now walk at the same time. If the visitor is first, he waits below on
    // m_canShakeHand; if the boss is first, the flag is already up and that wait passes.
    boss->MoveShakeHand();
    if (AIManager* manager = loan->ActiveManager()) manager->OnSecretaryMoveEvent();
    m_stage = Stage::ToHandshake;
    co_await WalkTo(PointAt(m_listPoint, 4));
    m_movingIn = false;
    auto ready = plat::WaitUntil([boss] { return boss->m_canShakeHand; });
    co_await ready;
    co_await plat::NextFrame();
    co_await plat::WaitForSeconds(0.25f);
    m_stage = Stage::Handshake;
    boss->PlayClip(HUMAN_CLIP::stand_shake_hand);
    PlayClip(HUMAN_CLIP::stand_shake_hand);
    loan->ShowEvent();
    co_await plat::WaitForSeconds(1.5f);
    // The boss leaves for the offer seat as the visitor starts for his own, so neither waits for
    // the other here.
    boss->MoveInEvent();
    m_stage = Stage::ToSeat;
    plat::Transform* seat = PointAt(m_listPoint, 5);
    co_await WalkTo(seat);
    if (seat) OnSitDown(seat->position(), seat->localEulerAngles(), 0.3f);
    co_await plat::WaitForSeconds(0.25f);
    PlayClip(HUMAN_CLIP::bank_celeb_talking);
    boss->PlayClip(HUMAN_CLIP::bank_boss_listening);
    m_stage = Stage::Talking;
}

// May come at any stage of the visit: stopping the routines ends CoMoveIn wherever it is waiting.
void AICelebirty::MoveOut() {
    StopAllCoroutines();
    StartCoroutine(CoMoveOut());
}

// Takes the points backwards but skips the door and the handshake: from the seat to point 2, in
// world one on to point 1, then to point 0.
plat::Routine AICelebirty::CoMoveOut() {
    m_stage = Stage::WalkingOut;
    m_movingIn = false;
    OnStandUp();
    co_await plat::NextFrame();
    co_await WalkTo(PointAt(m_listPoint, 2));
    co_await plat::NextFrame();
    if (IsWorldOne() && PointAt(m_listPoint, 1)) {
        // On the way out the passage is a jump followed by a 1 second pause, not the slide used on
        // the way in.
        AgentOn(*this, false);
        PlaceAt(*this, m_listPoint[1]);
        co_await plat::WaitForSeconds(1);
        AgentOn(*this, true);
    }
    co_await WalkTo(PointAt(m_listPoint, 0));
    co_await plat::WaitForSeconds(0.25f);
    ShowModel(false);
    m_stage = Stage::Hidden;
    // The helicopter is sent off only once he is hidden; without an office or a helicopter the
    // visit simply ends.
    if (LoanControl* loan = LoanControl::Find(); loan && loan->m_Helicopter)
        loan->m_Helicopter->MoveOut();
}

// ---- the secretary --------------------------------------------------------------------------

void AISecretary::Init() {}

void AISecretary::Start() {
    Show(false);
}

// The desk is the last point, whatever the length of the list, and null when the list is empty.
plat::Transform* AISecretary::Desk() const {
    return m_listPoint.empty() ? nullptr : m_listPoint.back();
}

void AISecretary::Show(bool on) {
    SetShown(m_model, on);
    SetShown(m_shadows, on);
    // Without a model, m_seated is part of what IsShown reports, so hiding her must clear it;
    // showing her does not set it.
    if (!m_model) m_seated = m_seated && on;
}

// Without a model she counts as shown while walking in or seated, but not while walking out, so a
// second order to leave is then ignored.
bool AISecretary::IsShown() const {
    return m_model ? m_model->activeSelf() : (m_movingInBank || m_seated);
}

void AISecretary::MoveInBank() {
    GameManager* gm = GameManager::Instance();
    Room* room = gm ? gm->GetRoom<Room>(ROOM_TYPE::VIPLoan) : nullptr;
    if (!room || !room->m_isOpen || !gameObject()->activeInHierarchy()) return;
    StopAllCoroutines();
    AgentOn(*this, false);
    PlaceAt(*this, PointAt(m_listPoint, 0));
    Show(true);
    // Must be cleared now: she has just been placed at the door, and with the flag of an
    // unfinished way out still up, Update would hide her there at once.
    m_movingOutBank = false;
    m_movingInBank = true;
    m_seated = false;
    StartCoroutine(CoMoveIn());
}

plat::Routine AISecretary::CoMoveIn() {
    PlayClip(HUMAN_CLIP::move);
    co_await plat::NextFrame();
    AgentOn(*this, true);
    // The passage needs four points, so that 1 and 2 are not the desk: in a list of three, index 2
    // would be the desk itself.
    if (IsWorldOne() && m_listPoint.size() > 3) {
        plat::Transform* p1 = m_listPoint[1];
        Navigate(p1->position());
        auto there = plat::WaitUntil([this, p1] { return Dist(transform(), p1) <= kReach; });
        co_await there;
        co_await plat::NextFrame();
        AgentOn(*this, false);
        PlaceAt(*this, m_listPoint[2]);
        co_await plat::WaitForSeconds(1);
        AgentOn(*this, true);
        co_await plat::NextFrame();
    }
    // The routine ends with this walk; Update seats her when she is near the desk.
    if (plat::Transform* desk = Desk()) Navigate(desk->position());
}

void AISecretary::MoveOutBank() {
    if (!IsShown() || !gameObject()->activeInHierarchy()) return;
    StopAllCoroutines();
    StartCoroutine(CoMoveOut(true));
}

plat::Routine AISecretary::CoMoveOut(bool) {
    // She may be called away while still walking in; with this flag left up, Update could seat her
    // as she passes the desk.
    m_movingInBank = false;
    m_movingOutBank = true;
    m_seated = false;
    AgentOn(*this, true);
    OnStandUp();
    co_await plat::NextFrame();
    PlayClip(HUMAN_CLIP::move);
    // The passage in reverse: she walks to point 2, is placed at point 1 and waits a second before
    // going on to the door.
    if (IsWorldOne() && m_listPoint.size() > 3) {
        plat::Transform* p2 = m_listPoint[2];
        Navigate(p2->position());
        auto there = plat::WaitUntil([this, p2] { return Dist(transform(), p2) <= kReach; });
        co_await there;
        co_await plat::NextFrame();
        AgentOn(*this, false);
        PlaceAt(*this, m_listPoint[1]);
        co_await plat::WaitForSeconds(1);
        AgentOn(*this, true);
    }
    if (plat::Transform* door = PointAt(m_listPoint, 0)) Navigate(door->position());
}

// Keeps going by starting its own successor: the first stretch comes 10 to 50 seconds after she
// sits down from a walk, later ones after 30 to 50 more. The stop of all routines when she leaves
// ends the chain.
plat::Routine AISecretary::CoStretch(float seconds) {
    co_await plat::WaitForSeconds(seconds);
    if (auto* a = animator()) a->Play("Stretch");
    ++m_stretches;
    if (gameObject()->activeInHierarchy()) {
        co_await plat::WaitForSeconds(1.5f);
        PlayClip(HUMAN_CLIP::idle_typing);
        StartCoroutine(CoStretch(plat::Random::Range(30.0f, 50.0f)));
    }
}

// Seats her at the desk at once, with no walk from the door; an unfinished walk is dropped so that
// Update does not act on it.
void AISecretary::OnHire() {
    StopAllCoroutines();
    AgentOn(*this, false);
    Show(true);
    m_movingInBank = m_movingOutBank = false;
    if (plat::Transform* desk = Desk()) OnSitDown(desk->position(), desk->localEulerAngles(), 0.3f);
    m_seated = true;
    PlayClip(HUMAN_CLIP::idle_typing);
}

void AISecretary::OnFire() {
    // She may be hidden (off duty): nothing to walk out of then.
    if (!IsShown() || !gameObject()->activeInHierarchy()) return;
    StopAllCoroutines();
    StartCoroutine(CoMoveOut(false));
}

void AISecretary::Update() {
    plat::Transform* desk = Desk();
    if (m_movingInBank && desk && Dist(transform(), desk) < kReach) {
        m_movingInBank = false;
        OnSitDown(desk->position(), desk->localEulerAngles(), 0.3f);
        m_seated = true;
        PlayClip(HUMAN_CLIP::idle_typing);
        StartCoroutine(CoStretch(plat::Random::Range(10.0f, 50.0f)));
    }
    plat::Transform* door = PointAt(m_listPoint, 0);
    // The door counts as reached at 0.5, twice the desk's reach; she is then only hidden, and her
    // object stays active.
    if (m_movingOutBank && door && Dist(transform(), door) < 0.5f) {
        m_movingOutBank = false;
        Show(false);
    }
}

// ---- the door guard -------------------------------------------------------------------------

void AIVipLoanSecurity::OnEnable() {
    // Update deactivates him at the end of his way out, so activating the object again is enough
    // to send him back to his post.
    MoveToWork();
}

void AIVipLoanSecurity::MoveToWork() {
    SetShown(m_gun, false);
    OnResetAI();
    // Off while he is put at the start point, on again before he navigates.
    AgentOn(*this, false);
    PlaceAt(*this, m_startPos);
    m_movingOutBank = false;
    m_atPost = false;
    m_isWorking = true;
    m_movingToWork = true;
    PlayClip(HUMAN_CLIP::move);
    AgentOn(*this, true);
    if (m_workingPos) Navigate(m_workingPos->position());
}

plat::Routine AIVipLoanSecurity::CoHoldGun() {
    co_await plat::NextFrame();
    PlayClip(HUMAN_CLIP::hold_gun_idle);
}

void AIVipLoanSecurity::MoveOutbank() {
    SetShown(m_gun, false);
    OnResetAI();
    m_isWorking = false;
    m_atPost = false;
    // Also ends a CoHoldGun still waiting for its frame, which would put the gun pose over the
    // walk.
    StopAllCoroutines();
    m_movingToWork = false;
    m_movingOutBank = true;
    PlayClip(HUMAN_CLIP::move);
    AgentOn(*this, true);
    if (m_startPos) Navigate(m_startPos->position());
}

void AIVipLoanSecurity::Update() {
    if (m_movingToWork && m_workingPos && Dist(transform(), m_workingPos) < kPostReach) {
        m_movingToWork = false;
        AgentOn(*this, false);
        // Removes the remaining distance of up to 0.25 and gives him the rotation of the post.
        PlaceAt(*this, m_workingPos);
        SetShown(m_gun, true);
        m_atPost = true;
        StartCoroutine(CoHoldGun());
    }
    if (m_movingOutBank && m_startPos && Dist(transform(), m_startPos) < kOutReach) {
        m_movingOutBank = false;
        AgentOn(*this, false);
        gameObject()->SetActive(false);
    }
}

}  // namespace mh
