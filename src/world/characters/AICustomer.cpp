/*
 * Takes a bank customer through one visit, from the pool and back. StartMoveToQueue begins it;
 * Tick calls ArrivalTests, where each leg that ends starts the next one or a routine: sitting on a
 * chair, or Serve at a counter or machine. MoveOutBank ends every kind of stay except a robbery
 * flight, and ReturnToPool closes the visit. PhysicsStep switches between MOVE and WAIT when
 * somebody stands ahead. The office keeps the shared lists of places, chairs and parking, so each
 * way out has to give back what the customer holds.
 */
#include "characters/AICustomer.h"

#include <algorithm>

#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/PlayerInfo.h"
#include "platform/Engine.h"
#include "platform/NavigationAgent.h"
#include "platform/Pool.h"
#include "platform/Random.h"
#include "rooms/TransactionOffice.h"
#include "ui/FillSprite.h"
#include "ui/FlyCoin.h"

namespace mh {
namespace {

constexpr float kAboveHead = 2.5f, kCoinRise = 5.5f, kEmojiHeight = 2.0f, kCoinScale = 0.3f;
constexpr float kBlockReach = 1.0f;

/// A customer may be positioned at one of at most three queue places ahead
/// of the slot; the fourth and later wait on a chair.
constexpr int kStandingPlaces = 3;

}  // namespace

TransactionOffice* AICustomer::Office() const {
    return TransactionOffice::Instance();
}

// ---- lifecycle ----------------------------------------------------------------------------------

void AICustomer::Awake() {
    m_type = TypeAI::Customer;
    m_roomType = ROOM_TYPE::Customers;
    AIControl::Awake();
    Subscribe();
}

void AICustomer::Init() {
    AIControl::Init();
    // Every theme is switched off here because ShowCustomerSkin touches only the list it is given;
    // parts of other themes would stay visible.
    m_collider = GetComponent<plat::BoxCollider>();
    TurnOffAllSkin();
}

void AICustomer::Start() {
    Subscribe();
}

void AICustomer::Subscribe() {
    // At creation too: a customer spawned in the frame an event fires has
    // not started yet.
    if (m_subscribed) return;
    m_subscribed = true;
    // The listeners stay registered while the customer lies in the pool, which is why each handler
    // first tests isActiveAndEnabled.
    EventManager::StartListening(GameEvents::StartEventRobbery, this,
                                 [this] { StartEventRobbery(); });
    EventManager::StartListening(GameEvents::EndEventRobbery, this, [this] { EndEventRobbery(); });
    EventManager::StartListening(GameEvents::NightTime, this, [this] { NightTime(); });
    EventManager::StartListening(GameEvents::OfficeAddStaff, this, [this] { OnAddStaff(); });
}

void AICustomer::OnEnable() {
    m_startTime = Office()->m_customerWaitTimeToSlot;
    // Also undoes the doubled speed and acceleration that a robbery flight left on the agent in an
    // earlier visit.
    OnResetAI();
    RandomSkin();
    m_isAtm = m_isTrans = m_event = m_isOnbank = m_onChair = m_served = false;
    m_State = HUMAN_STATE::MOVE;
    // -1 stands for no chair held.
    m_idChair = -1;
    skip = skipCount = 0;
    if (m_fxWait) m_fxWait->SetActive(false);
    _fillsprite = nullptr;
}

// MoveOutBank and ReturnToPool may already have removed this customer, so RemoveCustomer has to
// accept one that is in no list.
void AICustomer::OnDisable() {
    // However it left (exit, flight, a scene reset), a pooled customer holds
    // no place in any list.
    if (TransactionOffice* office = TransactionOffice::Find()) office->RemoveCustomer(this);
    m_onChair = false;
}

void AICustomer::OnNavigate() {
    AIControl::OnNavigate();
    PlayClip(HUMAN_CLIP::move);
}

// ---- skins --------------------------------------------------------------------------------------

void AICustomer::TurnOffAllSkin() {
    for (CustomerSkinTheme& theme : m_listCustomerSkin)
        for (CustomerSkin& s : theme.m_listCustomerSkin)
            for (auto* list : {&s.m_listHead, &s.m_listBody, &s.m_listHat})
                for (plat::GameObject* o : *list)
                    if (o) o->SetActive(false);
}

void AICustomer::RandomSkin() {
    // Gives customers different ranks in avoidance, so two that meet do not usually yield to each
    // other equally.
    if (m_navmeshAgent) m_navmeshAgent->avoidancePriority = plat::Random::Range(10, 100);
    if (m_listCustomerSkin.empty()) return;
    GameManager* gm = GameManager::Instance();
    const int world = gm ? gm->m_idScene : 1;
    // World numbers start at 1 and list indexes at 0. A world without a theme keeps the list used
    // before.
    if (world - 1 >= 0 && world - 1 < static_cast<int>(m_listCustomerSkin.size()))
        m_listSkin = m_listCustomerSkin[world - 1].m_listCustomerSkin;
    if (m_listSkin.empty()) return;
    const int s = plat::Random::Range(0, static_cast<int>(m_listSkin.size()));
    const CustomerSkin& skin = m_listSkin[s];
    auto pick = [](const std::vector<plat::GameObject*>& l) {
        return plat::Random::Range(0, static_cast<int>(l.size()));
    };
    const int h = pick(skin.m_listHead), t = pick(skin.m_listHat);
    int b = pick(skin.m_listBody);
    const int r = plat::Random::Range(0, 10);
    // World 3 ignores the body drawn above: 8 and 9 out of 0 to 9 give body 1, the other eight
    // draws body 0.
    if (world == 3) b = plat::Random::Range(0, 10) > 7 ? 1 : 0;
    // Draws 0 to 7 keep the hat, so 8 customers in 10 wear one; -1 shows none.
    ShowCustomerSkin(m_listSkin, s, h, b, r <= 7 ? t : -1);
}

void AICustomer::SetSkin(int idskin, int idHead, int idBody, int idHat) {
    // The look drawn when the customer was enabled may be of another theme.
    TurnOffAllSkin();
    // Index 1 is the theme RandomSkin uses for world 2. With fewer than two themes the present
    // list stays in use.
    if (m_listCustomerSkin.size() > 1) m_listSkin = m_listCustomerSkin[1].m_listCustomerSkin;
    ShowCustomerSkin(m_listSkin, idskin, idHead, idBody, idHat);
}

// Goes through the parts of every skin in the list, switching off as well as on, so an earlier
// look needs no clearing within the same list. An index outside a part list shows nothing of that
// kind.
void ShowCustomerSkin(std::vector<CustomerSkin>& skins, int skin, int head, int body, int hat) {
    auto show = [](std::vector<plat::GameObject*>& parts, bool ofSkin, int chosen) {
        for (int i = 0; i < static_cast<int>(parts.size()); ++i)
            if (parts[i]) parts[i]->SetActive(ofSkin && i == chosen);
    };
    for (int k = 0; k < static_cast<int>(skins.size()); ++k) {
        show(skins[k].m_listBody, k == skin, body);
        show(skins[k].m_listHead, k == skin, head);
        show(skins[k].m_listHat, k == skin && hat >= 0, hat);
    }
}

// ---- the visit ----------------------------------------------------------------------------------

void AICustomer::ClearMoveFlags() {
    // ArrivalTests checks each flag on its own, so one left over from an earlier leg could end a
    // walk that is no longer going on.
    m_movingToSlot = m_movingOutSlot = m_movingToQueue = false;
    m_movingToQueueSlot = m_movingToAtm = m_movingToChair = false;
}

void AICustomer::SetCollider(bool on) {
    if (m_collider) m_collider->SetEnabled(on);
}

void AICustomer::RemoveEmoji() {
    if (plat::GameObject* e = m_emoji.get()) {
        // Detached first, or the pooled object would stay a child of this customer and follow it
        // about. One that is already inactive is not despawned a second time.
        e->transform()->SetParent(nullptr);
        if (e->activeSelf()) plat::ObjectPool::Despawn(e);
    }
    m_emoji = nullptr;
}

void AICustomer::StartMoveToQueue() {
    TransactionOffice* office = Office();
    // ArrivalTests and MoveToSlot read these copies and not the office, so this method has to run
    // before any other leg of the visit.
    m_StartPoint = office->m_CustomerStartPoint;
    m_QueuePoint = office->m_CustomerQueuePoint;
    m_ListSlot = office->m_CustomerListSlot;
    m_OutPoint = office->m_CustomerOutPoint;
    ClearMoveFlags();
    m_movingToQueue = true;
    SetCollider(true);
    if (m_QueuePoint) Navigate(m_QueuePoint->position());
    RemoveEmoji();
}

// Chooses in a fixed order: a machine, then a counter with a standing place or a chair, and the
// way out when no teller is working.
void AICustomer::MoveQueueSlot() {
    TransactionOffice* office = Office();
    m_State = HUMAN_STATE::MOVE;
    // The machine rule: tried once, 20 % while no machine has two waiting.
    if (office->CanQueueAtAtm() && plat::Random::Range(0, 100) < 20) m_isAtm = true;
    if (m_isAtm) {
        // The flag picks the list: false for the machines, true for the counters. m_idSlot serves
        // both, so m_isAtm has to tell which one it indexes.
        m_idSlot = office->GetId(this, false);
        m_AtmPoint = office->m_listAtmPoint[m_idSlot];
        m_movingToAtm = true;
        Navigate(m_AtmPoint->position());
        return;
    }
    if (office->TotalEmployeeActive() > 0) {
        m_idSlot = office->GetId(this, true);
        m_QueueSlotPoint = m_idSlot < static_cast<int>(office->m_listQueuePoint.size())
                               ? office->m_listQueuePoint[m_idSlot]
                               : nullptr;
        // Indexes 0 to 2 stand in the queue; index 3 is the first to look for a chair. If none is
        // to be had, the customer joins the queue on foot.
        if (office->IndexInCounter(m_idSlot, this) >= kStandingPlaces) {
            if (plat::Transform* chair = office->GetPointChair(this, m_idChair)) {
                m_ChairPoint = chair;
                MoveToChair();
                return;
            }
        }
        MoveToQueueSlot();
        return;
    }
    // MoveOutBank leaves the parking place alone, so it is given back here at once instead of on
    // passing the gate.
    MoveOutBank(true);
    FreeParking();
}

void AICustomer::MoveToQueueSlot() {
    m_movingToChair = m_movingToSlot = m_movingOutSlot = m_movingToAtm = false;
    m_movingToQueueSlot = true;
    if (m_QueueSlotPoint) Navigate(m_QueueSlotPoint->position());
}

void AICustomer::MoveToSlot(int idSlot) {
    // An index out of range or an empty entry starts no walk and sets no flag.
    if (idSlot < 0 || idSlot >= static_cast<int>(m_ListSlot.size()) || !m_ListSlot[idSlot]) return;
    SetCollider(true);
    m_movingToSlot = true;
    Navigate(m_ListSlot[idSlot]->position());
}

void AICustomer::MoveToChair() {
    m_movingToSlot = m_movingOutSlot = m_movingToQueueSlot = m_movingToAtm = false;
    m_movingToChair = true;
    // With its box off the customer does not show up in the IsBlockedAhead casts of others on its
    // way to the chair.
    SetCollider(false);
    if (m_ChairPoint) Navigate(m_ChairPoint->position());
}

void AICustomer::LeaveChair() {
    // The chair is freed before its number is forgotten. ChangeIDSlot also calls this for
    // customers without a chair, so FreeChair can be handed -1.
    Office()->FreeChair(m_idChair, this);
    m_idChair = -1;
    m_onChair = false;
}

plat::Routine AICustomer::WaitForOutChair() {
    m_onChair = true;
    SetCollider(false);
    if (m_ChairPoint) OnSitDown(m_ChairPoint->position(), m_ChairPoint->localEulerAngles(), 0.3f);
    // Sits for at least a second, then checks its place at the end of each frame until it is among
    // the first three.
    co_await plat::WaitForSeconds(1.0f);
    while (Office()->IndexInCounter(m_idSlot, this) >= kStandingPlaces) co_await plat::EndOfFrame();
    LeaveChair();
    // Has to precede MoveToQueueSlot, as it puts the customer back on the floor and turns the
    // agent on. The walk clip below replaces the idle one it plays.
    OnStandUp();
    m_State = HUMAN_STATE::MOVE;
    PlayClip(HUMAN_CLIP::move);
    MoveToQueueSlot();
    SetCollider(true);
}

plat::Routine AICustomer::WaitForOutCounter() {
    co_await Serve(false);
}

plat::Routine AICustomer::WaitForOutATM() {
    co_await Serve(true);
}

plat::Routine AICustomer::Serve(bool atAtm) {
    TransactionOffice* office = Office();
    if (!atAtm) office->OffLed(m_idSlot);
    // While set, NightTime and PhysicsStep leave the customer alone, and MoveOutBank knows there
    // is a service to end.
    m_isTrans = true;
    // Besides holding the customer in place, this makes Tick return early, so no arrival or
    // patience test runs during the service.
    if (m_navmeshAgent) m_navmeshAgent->SetEnabled(false);
    plat::Transform* spot =
        atAtm ? m_AtmPoint
              : (m_idSlot < static_cast<int>(m_ListSlot.size()) ? m_ListSlot[m_idSlot] : nullptr);
    if (spot) transform()->SetRotation(spot->rotation());
    SetCollider(true);
    PlayClip(atAtm ? HUMAN_CLIP::stand_use_atm_idle : HUMAN_CLIP::idle_stand);

    const plat::Vec3 head = transform()->position() + plat::Vec3::up() * kAboveHead;
    // A machine takes half the time and, further down, brings half the money: where a counter
    // takes 10 s and earns 100, it takes 5 s and earns 50.
    float t = office->GetTimeTransacition() * (atAtm ? 0.5f : 1.0f);
    if (plat::GameObject* bar = plat::ObjectPool::Spawn("FillSprite", head)) {
        _fillsprite = bar->GetComponent<FillSprite>();
        if (FillSprite* f = _fillsprite.get()) f->Fill(t);
    }
    co_await plat::WaitForSeconds(t);
    // The bar has run its time. Forgetting it here keeps MoveOutBank from treating it as a service
    // that was broken off.
    _fillsprite = nullptr;

    // Worked out only after the wait, so a routine stopped during the service pays nothing.
    BigNumber amount = office->GetMoneyTransaction(false);
    if (atAtm) amount.Times(0.5);
    if (plat::GameObject* coin = plat::ObjectPool::Spawn("CoinFly", head)) {
        coin->transform()->SetLocalScale(plat::Vec3(kCoinScale, kCoinScale, kCoinScale));
        if (FlyCoin* f = coin->GetComponent<FlyCoin>())
            f->Fly(transform()->position() + plat::Vec3::up() * kCoinRise, amount,
                   TypeEarning::Income_ByCustomer);
    }
    office->CountServed();
    // ReturnToPool reads this to tell served customers from those who left without service.
    m_served = true;
    // Called with m_isTrans still set, so the counter light that was switched off at the start
    // comes on again.
    MoveOutBank(false);
    if (!atAtm && office->GetRateSendStuff() >= plat::Random::Range(0, 100)) office->SendStuff();
    GameManager* gm = GameManager::Instance();
    if (PlayerInfo* p = gm ? gm->m_PlayerInfo : nullptr)
        p->AddRandomQuestCount(QuestRandomId::CustomersServed);
    EventManager::TriggerEvent(GameEvents::UpdateTaskComplete);
}

// Gives up everything tied to the counter, machine or chair and heads for the exit. Callers stand
// a seated customer up first, because m_onChair is cleared here without moving the customer.
void AICustomer::MoveOutBank(bool showEmoji) {
    TransactionOffice* office = Office();
    if (m_fxWait) m_fxWait->SetActive(false);
    if (showEmoji) {
        RemoveEmoji();
        std::string name = "Sad" + std::to_string(plat::Random::Range(1, 4));
        if (plat::GameObject* e = plat::ObjectPool::Spawn(
                name, transform()->position() + plat::Vec3::up() * kEmojiHeight,
                plat::Quat::identity(), transform()))
            m_emoji = e;
    } else if (m_isTrans) {
        // Serve switches the light off only at a counter, so only a counter gets it back.
        if (!m_isAtm) office->OnLed(m_idSlot);
    }
    // Leaving ends any service: a bar still filling (a fired teller, a
    // robbery) goes back to the pool and nothing is paid.
    if (FillSprite* f = _fillsprite.get()) f->StartEventRobbery();
    _fillsprite = nullptr;
    m_isTrans = false;
    office->RemoveCustomer(this);
    m_idChair = -1;
    m_onChair = false;
    SetCollider(false);
    // Service turned the agent off, and Tick needs it on to notice the arrival at the exit.
    if (m_navmeshAgent) m_navmeshAgent->SetEnabled(true);
    m_State = HUMAN_STATE::MOVE;
    ClearMoveFlags();
    m_movingOutSlot = true;
    if (m_OutPoint) Navigate(m_OutPoint->position());
    // Has to follow Navigate, whose OnNavigate plays the ordinary walk. Tick leaves the clip alone
    // while m_movingOutSlot is set, so the angry walk lasts.
    if (showEmoji) PlayClip(HUMAN_CLIP::move_angry);
}

void AICustomer::FreeParking() {
    ICustomerArrivals* lot = Office()->m_arrivals;
    // m_isOnbank doubles as the mark of a parking place still held. Clearing it lets the gate, the
    // exit and MoveQueueSlot all call this while the place is given back once.
    if (lot && lot->SkipParking() && m_isOnbank) {
        m_isOnbank = false;
        lot->RemoveCustomerParking(this);
    }
}

void AICustomer::ReturnToPool() {
    ClearMoveFlags();
    TransactionOffice* office = Office();
    if (!m_served) office->CountLeftUnserved();
    if (office->m_arrivals) office->m_arrivals->SpawnCarOut();
    office->RemoveCustomer(this);
    m_idChair = -1;
    m_onChair = false;
    FreeParking();
    // Comes last because the steps above still read m_served and m_isOnbank, which the next
    // OnEnable clears.
    plat::ObjectPool::Despawn(gameObject());
}

// ---- bus ----------------------------------------------------------------------------------------

void AICustomer::NightTime() {
    // A customer being served may finish; Serve then sends it out by itself.
    if (!isActiveAndEnabled() || m_isTrans) return;
    // Stops the chair routine first, which would otherwise stand the customer up again and send it
    // back to the queue.
    StopAllCoroutines();
    if (m_onChair) OnStandUp();
    MoveOutBank(true);
}

void AICustomer::StartEventRobbery() {
    if (!isActiveAndEnabled()) return;
    // Ends a service in the middle of its wait, before the payment.
    StopAllCoroutines();
    m_movingToSlot = m_movingOutSlot = m_movingToQueue = false;
    // Keeps PhysicsStep from putting the state back to MOVE or WAIT. It stays set until the next
    // OnEnable.
    m_event = true;
    if (FillSprite* f = _fillsprite.get()) f->StartEventRobbery();
    _fillsprite = nullptr;
    // Customers within kFleeDistance of the exit run for it; the others crouch where they are
    // until EndEventRobbery.
    const bool nearExit =
        m_OutPoint &&
        plat::Vec3::Distance(transform()->position(), m_OutPoint->position()) <= kFleeDistance;
    if (nearExit) {
        if (m_navmeshAgent) {
            m_navmeshAgent->SetEnabled(true);
            m_navmeshAgent->speed *= 2;
            m_navmeshAgent->acceleration *= 2;
        }
        m_movingOutSlot = true;
        m_State = HUMAN_STATE::RUN_SCARE;
        Navigate(m_OutPoint->position());
        // After Navigate, since OnNavigate would replace the run with the walk clip.
        PlayClip(HUMAN_CLIP::run);
    } else {
        if (m_navmeshAgent) m_navmeshAgent->SetEnabled(false);
        m_State = HUMAN_STATE::SCARE;
        PlayClip(HUMAN_CLIP::sit_down_scare);
    }
    SetCollider(false);
}

void AICustomer::EndEventRobbery() {
    // Runners are already on their way to the exit, and Tick returns them to the pool there.
    if (!isActiveAndEnabled() || m_State == HUMAN_STATE::RUN_SCARE) return;
    if (m_onChair) OnStandUp();
    MoveOutBank(false);
}

void AICustomer::OnAddStaff() {
    if (!isActiveAndEnabled() || !m_onChair) return;
    StopAllCoroutines();
    // Clears m_onChair while the customer still sits; the routine started below stands it up after
    // a short delay.
    LeaveChair();
    Office()->RemoveCustomer(this);
    StartCoroutine(coAutomoveOutChair());
}

plat::Routine AICustomer::coAutomoveOutChair() {
    // A different delay for each, so seated customers do not all rise in the same frame.
    co_await plat::WaitForSeconds(plat::Random::Range(0.1f, 0.5f));
    // ChangeIDSlot stands up only customers with m_onChair set, and OnAddStaff has already cleared
    // it.
    OnStandUp();
    OnResetAI();
    // Must stay the last step: ChangeIDSlot stops all coroutines, this one included.
    ChangeIDSlot();
}

void AICustomer::ChangeIDSlot() {
    StopAllCoroutines();
    OnResetAI();
    TransactionOffice* office = Office();
    if (m_isTrans) {
        // Its teller left mid-service: it walks out unpaid and frees the
        // counter (its light, its list place, the slot).
        MoveOutBank(false);
        return;
    }
    if (office->TotalEmployeeActive() > 0) {
        if (m_onChair) OnStandUp();
        // After the stand-up test above, because it clears the flag that test reads.
        LeaveChair();
        // Leaves the old place before asking for a new one, so the customer is not counted in two
        // queues.
        office->RemoveCustomer(this);
        m_idSlot = office->GetId(this, true);
        m_QueueSlotPoint = m_idSlot < static_cast<int>(office->m_listQueuePoint.size())
                               ? office->m_listQueuePoint[m_idSlot]
                               : nullptr;
        plat::Transform* chair = nullptr;
        if (office->IndexInCounter(m_idSlot, this) >= kStandingPlaces)
            chair = office->GetPointChair(this, m_idChair);
        if (chair) {
            m_ChairPoint = chair;
            MoveToChair();
        } else {
            MoveToQueueSlot();
        }
        StartCoroutine(test());
        return;
    }
    if (m_onChair) OnStandUp();
    MoveOutBank(true);
}

plat::Routine AICustomer::test() {
    // For five seconds customers changing queues do not block those behind them. MoveToSlot
    // switches the box on sooner if the queue place is reached first.
    SetCollider(false);
    co_await plat::WaitForSeconds(5.0f);
    SetCollider(true);
}

// ---- frame and physics step
// -----------------------------------------------------------------------

bool AICustomer::ArrivalTests() {
    // Measured once for all tests. One arrival can set the flag of a later test, so two short legs
    // may end in the same call. False means the customer was turned away or went back to the pool.
    const plat::Vec3 pos = transform()->position();
    auto near = [&](plat::Transform* p, float r) {
        return p && plat::Vec3::Distance(pos, p->position()) < r;
    };
    TransactionOffice* office = Office();
    if (m_movingToQueue && near(m_QueuePoint, kReach)) {
        m_movingToQueue = false;
        ICustomerArrivals* lot = office->m_arrivals;
        // Turned away before m_isOnbank is set, so FreeParking has nothing to give back later.
        if (lot && lot->SkipParking() && !lot->CheckCanParking(this)) {
            MoveOutBank(false);
            return false;
        }
        m_isOnbank = true;
        MoveQueueSlot();
    }
    if (m_movingToSlot && m_idSlot < static_cast<int>(m_ListSlot.size()) &&
        near(m_ListSlot[m_idSlot], kSlotReach)) {
        m_movingToSlot = false;
        StartCoroutine(WaitForOutCounter());
    }
    if (m_movingOutSlot) {
        ICustomerArrivals* lot = office->m_arrivals;
        // The parking place becomes free on passing the gate, ahead of the exit. FreeParking
        // clears m_isOnbank, so this happens once.
        if (lot && lot->SkipParking() && m_isOnbank && near(lot->PointGate(), kGateReach))
            FreeParking();
        if (near(m_OutPoint, kReach)) {
            ReturnToPool();
            return false;
        }
    }
    if (m_movingToQueueSlot && near(m_QueueSlotPoint, kReach)) {
        m_movingToQueueSlot = false;
        // Queue point and counter slot share one index. The customer walks straight on to the
        // counter, and PhysicsStep holds it while somebody stands ahead.
        MoveToSlot(m_idSlot);
    }
    if (m_movingToAtm && near(m_AtmPoint, kReach)) {
        m_movingToAtm = false;
        StartCoroutine(WaitForOutATM());
    }
    if (m_movingToChair && near(m_ChairPoint, kReach)) {
        m_movingToChair = false;
        StartCoroutine(WaitForOutChair());
    }
    return true;
}

void AICustomer::Tick() {
    plat::NavAgent* agent = m_navmeshAgent;
    // An agent that is off suspends everything below; this is how serving, sitting and crouching
    // customers are left in peace.
    if (!agent || !agent->isActiveAndEnabled() || !agent->isOnNavMesh()) return;
    switch (m_State) {
        case HUMAN_STATE::MOVE:
            if (agent->isStopped) {
                agent->isStopped = false;
                PlayClip(HUMAN_CLIP::move);
            }
            // Puts the walk back after another clip, but not on the way out, where the angry walk
            // may be playing.
            if (!m_movingOutSlot && currentClip() != "move") PlayClip(HUMAN_CLIP::move);
            ArrivalTests();
            break;
        case HUMAN_STATE::WAIT:
            if (!agent->isStopped) {
                agent->isStopped = true;
                PlayClip(HUMAN_CLIP::idle_stand);
            }
            if (m_fxWait) m_fxWait->SetActive(true);
            // Patience runs down only while waiting and is refilled only by OnEnable, so separate
            // waits add up: with 20 s, two waits of 8 s leave 4 s.
            if (m_startTime <= 0)
                MoveOutBank(true);
            else
                m_startTime -= plat::Engine::Get().deltaTime();
            break;
        case HUMAN_STATE::SCARE:
            agent->isStopped = true;
            break;
        case HUMAN_STATE::RUN_SCARE:
            agent->isStopped = false;
            if (currentClip() != "run") PlayClip(HUMAN_CLIP::run);
            // This state does not go through ArrivalTests, so it needs its own test for the exit.
            if (m_OutPoint &&
                plat::Vec3::Distance(transform()->position(), m_OutPoint->position()) < kReach)
                ReturnToPool();
            break;
        default:
            break;
    }
}

bool AICustomer::IsBlockedAhead() const {
    plat::Vec3 dir = transform()->forward();
    dir.y = 0;
    const float len = dir.Length();
    // Facing straight up or down leaves no horizontal direction, and dividing by its length would
    // fail.
    if (len < 1e-4f) return false;
    // From the middle of its own box, which the cast then ignores: a line at
    // the feet would graze the boxes' bottom faces.
    plat::Vec3 from = transform()->position();
    if (m_collider) from.y = m_collider->bounds().center.y;
    // Scales the flattened direction to exactly kBlockReach: a length of 0.5 is multiplied by 2.
    const plat::Vec3 to = from + dir * (kBlockReach / len);
    const int mask = plat::LayerMask::GetMask({"Customer"});
    return plat::Physics::Linecast(from, to, mask);
}

void AICustomer::PhysicsStep() {
    // Customers leaving, caught in a robbery, heading for a chair or still coming to the queue
    // point never stop for others.
    if (!isActiveAndEnabled() || m_movingOutSlot || m_event || m_movingToChair || m_movingToQueue)
        return;
    if (m_State != HUMAN_STATE::MOVE && m_State != HUMAN_STATE::WAIT) return;
    if (m_isTrans || m_onChair) return;
    // The pause is counted in physics steps, and the way ahead is not tested until it has run out.
    if (skip > 0) {
        --skip;
        return;
    }
    if (IsBlockedAhead()) {
        m_State = HUMAN_STATE::WAIT;
        // On the last leg to a counter or machine the customer waits as long as it is blocked and
        // does not push on.
        if (m_movingToSlot || m_movingToAtm) return;
        // The first block starts one pause. If the way is still blocked afterwards, skipCount is 1
        // and the state returns to MOVE, so the customer presses on and a queue cannot lock up for
        // good.
        if (skipCount <= 0) {
            skip = kBlockPause;
            ++skipCount;
        } else {
            m_State = HUMAN_STATE::MOVE;
        }
        return;
    }
    // A clear way ends the episode, so the next block gets a full pause again.
    skip = 0;
    skipCount = 0;
    m_State = HUMAN_STATE::MOVE;
    if (m_fxWait) m_fxWait->SetActive(false);
}

}  // namespace mh
