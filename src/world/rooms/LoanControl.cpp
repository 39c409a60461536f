/*
 * Runs the VIP loan office, from a visitor's arrival by helicopter to the payout of the loans the
 * player accepted. StartEvent begins a visit, ShowEvent draws the offer into m_currLoan and opens
 * its popup, and EndEvent closes it, saves an accepted deal and sends everyone away. While an
 * offer is shown cash changes are on hold, so a shown offer has to end through EndEvent, which
 * releases them. Accepted deals live in PlayerInfo and are measured again at every UpdateTextTime
 * event. LoanRules holds the arithmetic and takes its random draws as arguments, so equal inputs
 * give equal offers.
 */
#include "rooms/LoanControl.h"

#include <algorithm>
#include <cmath>

#include "characters/AILoanOffice.h"
#include "characters/AIManager.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/GlobalConfig.h"
#include "core/LocalizeManager.h"
#include "core/PlayerInfo.h"
#include "core/SaveKeys.h"
#include "core/Wallet.h"
#include "platform/Engine.h"
#include "platform/Particles.h"
#include "platform/PlayerPrefs.h"
#include "platform/Random.h"
#include "platform/Tween.h"
#include "rooms/Room.h"
#include "rooms/RoomCamera.h"
#include "rooms/RoomRecords.h"
#include "rooms/TransactionOffice.h"
#include "rooms/UpgradeObject.h"
#include "ui/CameraHandler.h"
#include "ui/UIManager.h"

namespace mh {

// ---- rules ------------------------------------------------------------------------------

namespace LoanRules {
namespace {
// Minutes of a 1440-minute day: 720 is 12:00 and 330 is 05:30.
constexpr int kNoon = 720, kDayStart = 330, kDay = 1440;
}

// A player without income yesterday still gets an offer, because anything not above kMinAmount is
// raised to it.
BigNumber Amount(const BigNumber& lastDayIncome, float rate) {
    BigNumber amount = lastDayIncome;
    amount.Times(rate);
    if (!amount.IsBiggerThan(kMinAmount)) amount = kMinAmount;
    return amount;
}

// Example: an amount of 1000 with periodDraw 5 runs 3 days and pays 1000 * 2.5 = 2500; a bonusRate
// of 10 adds 250, making 2750. The bonus is taken on the payout, not on the amount lent.
LoanData MakeOffer(const OfferInputs& in, const Draws& d) {
    BigNumber amount = Amount(in.lastDayIncome, d.rate);
    const int period = d.periodDraw == 5 ? 3 : 2;
    BigNumber payout = amount;
    payout.Times(1 + 0.5 * period);
    BigNumber bonus = payout;
    bonus.Times(in.bonusRate / 100.0);
    payout.Add(bonus);
    // reduceRisk is added, so it takes a negative value to lower the risk: a draw of 7.8 with -2
    // gives 7 - 2 = 5.
    const float risk = std::floor(d.risk) + in.reduceRisk;
    // Both numbers are fixed up before they are split, because LoanData keeps the number and its
    // unit in separate fields.
    amount.FixNumber();
    payout.FixNumber();
    LoanData l;
    l.m_idInfo = in.visitor;
    l.m_day = in.day;
    l.m_Amount = amount.number;
    l.m_AmountUnit = amount.units;
    l.m_Period = period;
    l.m_Risk = std::max(risk, 0.0f);
    l.m_Payout = payout.number;
    l.m_PayoutUnit = payout.units;
    // Despite its name, 1 means the loan will pay and 0 that it fails. With risk 5, a chance of 5
    // or less fails and 6 or more pays. The outcome is settled here, when the offer is made, and a
    // tutorial offer pays whatever the draw.
    l.m_checkFail = (risk < static_cast<float>(d.chance) || in.onTutorial) ? 1 : 0;
    l.m_idScene = in.world;
    return l;
}

// Counted from noon of the loan's day. Period 2 gives 720 + 2880 = 3600 minutes, which ends at
// midnight after the second following day; a decreaseLoanTime of 0.1 takes off 360 and leaves
// 3240.
int Length(int period, float decreaseLoanTime) {
    if (period <= 0) return 0;
    const int base = kNoon + kDay * period;
    return base - static_cast<int>(std::trunc(decreaseLoanTime * static_cast<float>(base)));
}

// A minute before 05:30 belongs to the night of a day whose number has not moved on yet, hence the
// extra day. For a loan of day 2 at minute 0 of day 4 this gives 3 * 1440 + 0 - 720 = 3600. On the
// loan's own morning the result is negative. The 64-bit sum and the clamp keep extreme day numbers
// from overflowing the int.
int Elapsed(int today, int loanDay, int minute) {
    const long long days = static_cast<long long>(today) - loanDay + (minute < kDayStart ? 1 : 0);
    const long long e = days * kDay + minute - kNoon;
    return static_cast<int>(std::clamp<long long>(e, -kDay * 1000LL, 1LL << 30));
}

// Not clamped: it is below 0 before noon of the first day and above 1 once the loan is overdue. A
// length of 0 counts as finished, which also avoids the division.
float Progress(int elapsed, int length) {
    if (length <= 0) return 1;
    return static_cast<float>(elapsed) / static_cast<float>(length);
}

// Period 0 needs its own test. A loan closed early on its first morning has length 0 but an
// elapsed time of, say, -120, and would otherwise not count as complete.
bool IsComplete(int elapsed, int length, int period) {
    return period == 0 || elapsed >= length;
}

}  // namespace LoanRules

// ---- helicopter -----------------------------------------------------------------------

void Helicopter::Awake() {
    // Kept because the departure tilts and turns the helicopter; CoMoveIn restores this pose
    // before the next landing.
    m_startRot = transform()->localEulerAngles();
}

// The rotor's speed changes in proportion to itself. Slowing down therefore never quite reaches
// zero and is cut off at 0.01, and speeding up can't begin from zero, which is why CoMoveOut first
// sets a small speed.
void Helicopter::Update() {
    const float dt = plat::Time::deltaTime();
    if (m_dowSpeed) {
        m_tempSpeed -= m_tempSpeed * dt;
        if (m_tempSpeed <= 0.01f) m_tempSpeed = 0;
    } else if (m_tempSpeed < m_speedRotate) {
        m_tempSpeed = std::min(m_speedRotate, m_tempSpeed + m_tempSpeed * dt);
    }
    const float step = m_tempSpeed * dt;
    if (m_Blade)
        m_Blade->SetLocalRotation(m_Blade->localRotation() * plat::Quat::Euler(0, step, 0));
    if (m_BladeSmall)
        m_BladeSmall->SetLocalRotation(m_BladeSmall->localRotation() *
                                       plat::Quat::Euler(step, 0, 0));
}

// Takes 8 seconds: the approach fills the first 5, and the descent starts at second 3 and ends at
// second 8. CoStartEvent's wait of 9 seconds relies on this length.
plat::Routine Helicopter::CoMoveIn() {
    m_tempSpeed = m_speedRotate;
    m_dowSpeed = false;
    m_landed = false;
    transform()->SetLocalEulerAngles(m_startRot);
    if (m_posIn) {
        const plat::Vec3 in = m_posIn->position();
        plat::Tweens::LocalMoveX(transform(), in.x, 5).SetEase(plat::Ease::OutSine);
        plat::Tweens::LocalMoveZ(transform(), in.z, 5).SetEase(plat::Ease::OutSine);
    }
    co_await plat::WaitForSeconds(3);
    if (m_posIn) {
        plat::Tweens::LocalMoveY(transform(), m_posIn->position().y, 5)
            .SetEase(plat::Ease::OutSine);
        plat::Tweens::LocalRotate(transform(), m_posIn->localEulerAngles(), 3)
            .SetEase(plat::Ease::OutSine);
    }
    co_await plat::WaitForSeconds(5);
    // The rotor runs down in Update from here on, after the touchdown.
    m_dowSpeed = true;
    m_landed = true;
}

void Helicopter::MoveOut() {
    if (!gameObject()->activeInHierarchy()) return;
    StartCoroutine(CoMoveOut());
}

// Times from the start: tilt at 3 s, climb at 3.5 s, turn to the exit pose at 5 s, fly off at 7 s,
// gone at 17 s.
plat::Routine Helicopter::CoMoveOut() {
    m_landed = false;
    // A twentieth of full speed is the seed that Update multiplies; growing by its own size per
    // second, it reaches full speed in about 3 seconds, when the helicopter tilts.
    m_tempSpeed = m_speedRotate / 20;
    m_dowSpeed = false;
    co_await plat::WaitForSeconds(3);
    plat::Tweens::LocalRotate(transform(), plat::Vec3(8, 0, 0), 1.5f);
    co_await plat::WaitForSeconds(0.5f);
    if (m_posOut) plat::Tweens::LocalMoveY(transform(), m_posOut->position().y, 4);
    co_await plat::WaitForSeconds(1.5f);
    if (m_posOut) plat::Tweens::LocalRotate(transform(), m_posOut->localEulerAngles(), 4);
    co_await plat::WaitForSeconds(2);
    if (m_posOut) {
        plat::Tweens::LocalMoveX(transform(), m_posOut->position().x, 12);
        plat::Tweens::LocalMoveZ(transform(), m_posOut->position().z, 12);
    }
    co_await plat::WaitForSeconds(10);
    // The 12-second flight has about 2 seconds left at this point. Unless stopped, its tweens
    // could go on moving the transform after the helicopter is switched off.
    plat::Tweens::Kill(transform());
    gameObject()->SetActive(false);
}

// ---- the controller -------------------------------------------------------------------

namespace {

GameManager* Gm() {
    return GameManager::Instance();
}
PlayerInfo* Player() {
    GameManager* gm = Gm();
    return gm ? gm->m_PlayerInfo : nullptr;
}
int World() {
    GameManager* gm = Gm();
    return gm ? gm->m_idScene : 1;
}
int Today() {
    PlayerInfo* p = Player();
    return p ? p->m_Day : 1;
}

// A static object, so the reference InfoOf hands out stays valid after the call.
const VIPInfo& Placeholder() {
    static const VIPInfo info{-1, "VIP", "", "card_vip", "icon_vip"};
    return info;
}

// These objects feed m_bonusRate and those of IsRiskObject feed m_reduceRisk. The two sets don't
// overlap, so AddValue changes at most one total per call.
bool IsBonusObject(UPGRADE_NAME n) {
    return n == UPGRADE_NAME::VIPLoan_Chair || n == UPGRADE_NAME::VIPLoan_Carpet ||
           n == UPGRADE_NAME::VIPLoan_ArtStuff;
}
bool IsRiskObject(UPGRADE_NAME n) {
    return n == UPGRADE_NAME::VIPLoan_BookShelf || n == UPGRADE_NAME::VIPLoan_MiniGoft;
}

}  // namespace

LoanControl* LoanControl::Instance() {
    return plat::SceneSingleton<LoanControl>::GetOrCreate("LoanControl");
}

LoanControl* LoanControl::Find() {
    return plat::SceneSingleton<LoanControl>::Get();
}

void LoanControl::Awake() {
    JoinAsController(this, ControllerKind::LoanControl, GameAppearStep::LoanControl);
    // An offer left open when the last scene went away must not keep
    // dropping this scene's money changes.
    GameManager::m_LoanOpening = false;
    Wallet::Discard();
}

void LoanControl::Start() {
    LogSceneProblems(CheckScene(), *this);
    if (UIManager* ui = UIManager::Instance()) m_noti = ui->m_NotiLoan;
    if (!m_room) m_room = Gm() ? Gm()->GetRoom<Room>(ROOM_TYPE::VIPLoan) : nullptr;
    // Guards against a second Start, which would register the three handlers again.
    if (m_subscribed) return;
    m_subscribed = true;
    EventManager::StartListening(GameEvents::StartMoveWorking, this, [this] { StartWorking(); });
    EventManager::StartListening(GameEvents::NightTime, this, [this] { NightTime(); });
    EventManager::StartListening(GameEvents::UpdateTextTime, this, [this] { OnProcessLoan(); });
}

void LoanControl::OnDestroy() {
    plat::SceneSingleton<LoanControl>::Withdraw(this);
}

// Describes problems without stopping anything. The secretary and the door guard are optional, so
// they are checked just when present.
std::vector<std::string> LoanControl::CheckScene() const {
    std::vector<std::string> problems;
    GameManager* gm = Gm();
    if (!gm || !gm->GetRoom<Room>(ROOM_TYPE::VIPLoan)) return problems;  // no office in this world
    if (!m_Boss || !m_Celebirty || !m_Helicopter)
        problems.push_back("loan office: boss, visitor or helicopter missing (no visit can play)");
    if (m_listLoanInfo.empty()) problems.push_back("loan office: no visitors listed");
    if (m_Celebirty && m_Celebirty->m_listPoint.size() < 6)
        problems.push_back("loan office: the visitor needs 6 way points, has " +
                           std::to_string(m_Celebirty->m_listPoint.size()));
    if (m_Celebirty && !m_listLoanInfo.empty() &&
        m_Celebirty->m_listSkin.size() != m_listLoanInfo.size())
        problems.push_back("loan office: " + std::to_string(m_listLoanInfo.size()) +
                           " visitors but " + std::to_string(m_Celebirty->m_listSkin.size()) +
                           " visitor skins");
    if (m_Boss && (!m_Boss->m_pointShakeHand || !m_Boss->m_EventPoint))
        problems.push_back("loan office: the boss's handshake or offer seat is missing");
    if (m_Helicopter && (!m_Helicopter->m_posIn || !m_Helicopter->m_posOut))
        problems.push_back("loan office: the helicopter's landing or departure pose is missing");
    if (m_Secretary && m_Secretary->m_listPoint.empty())
        problems.push_back("loan office: the secretary has no way points");
    if (m_vipLoanSecurity && (!m_vipLoanSecurity->m_startPos || !m_vipLoanSecurity->m_workingPos))
        problems.push_back("loan office: the door guard's start or post is missing");
    return problems;
}

// The flag and the object are switched off together, because SetNotice compares against both. The
// room is looked up afresh even if Start has found it.
void LoanControl::GameAppear() {
    if (UIManager* ui = UIManager::Instance(); ui && !m_noti) m_noti = ui->m_NotiLoan;
    if (m_noti) m_noti->SetActive(false);
    m_notiOn = false;
    m_room = Gm() ? Gm()->GetRoom<Room>(ROOM_TYPE::VIPLoan) : nullptr;
}

// ---- visitors ---------------------------------------------------------------------------

const VIPInfo& LoanControl::InfoOf(int idInfo) const {
    // Covers the -1 that ResetLoanData leaves in a cleared entry as well as an index past the end
    // of the list.
    if (idInfo < 0 || idInfo >= static_cast<int>(m_listLoanInfo.size())) return Placeholder();
    return m_listLoanInfo[idInfo];
}

// A saved index that no longer fits starts over: with 5 visitors, 5 becomes 0. With an empty list
// a non-negative index passes unchanged, and InfoOf answers it with the placeholder.
int LoanControl::CurrentVisitor() const {
    PlayerInfo* p = Player();
    const int n = static_cast<int>(m_listLoanInfo.size());
    const int id = p ? p->m_currIdInfoLoan : 0;
    return (id < 0 || (n > 0 && id >= n)) ? 0 : id;
}

std::string LoanControl::GetDescriptionVIPLocalize(const VIPInfo& info) const {
    return LocalizeManager::Text("Vip_Description_" + std::to_string(info.m_Id));
}

// ---- the visit ----------------------------------------------------------------------------

void LoanControl::StartEvent() {
    // m_isLoan stays set until CoEndEvent clears it, so a repeated call during a visit does
    // nothing.
    if (m_isLoan) return;
    m_isLoan = true;
    m_offerShown = false;
    ++m_visitsStarted;
    StartCoroutine(CoStartEvent());
}

plat::Routine LoanControl::CoStartEvent() {
    if (m_Helicopter) {
        m_Helicopter->gameObject()->SetActive(true);
        // Started on the helicopter rather than on this controller, so the StopAllCoroutines in
        // EndEvent doesn't break off a landing.
        m_Helicopter->StartCoroutine(m_Helicopter->CoMoveIn());
    }
    co_await plat::WaitForSeconds(9);
    if (m_Celebirty) {
        m_Celebirty->MoveIn();
    } else {
        // A scene without a visitor goes straight to the offer.
        ShowEvent();
    }
}

void LoanControl::ShowEvent() {
    StartCoroutine(CoShowEvent());
}

// Waits for other popups to close, turns the camera to the room, then waits for the visitor to be
// talking before the offer is drawn. EndEvent can cancel it at each wait, and until m_offerShown
// is set there is no hold to undo.
plat::Routine LoanControl::CoShowEvent() {
    GameManager* gm = Gm();
    if (gm) gm->m_deltatime = 0;
    UIManager* ui = UIManager::Instance();
    // One popup may remain open; the main menu is hidden right after this.
    auto fewPopups = plat::WaitUntil([ui] { return !ui || ui->OpenPopups().size() <= 1; });
    co_await fewPopups;
    if (ui) {
        ui->HideAll(PopupName::PopupMainMenu);
        ui->HidePopup(PopupName::PopupMainMenu);
    }
    CameraHandler* cam = CameraHandler::Find();
    if (cam) {
        cam->m_CanTouch = false;
        cam->OnResetpan();
    }
    co_await plat::EndOfFrame();
    if (gm && gm->m_onTutorial) {
        co_await plat::WaitForSeconds(2.5f);
    } else {
        LookAtRoom();
        co_await plat::WaitForSeconds(0.25f);
    }
    AICelebirty* visitor = m_Celebirty;
    // Either the stage or the running clip is enough. Without a visitor the wait ends at once.
    auto talking = plat::WaitUntil([visitor] {
        return !visitor || visitor->m_stage == AICelebirty::Stage::Talking ||
               visitor->currentClip() == "bank_celeb_talking";
    });
    co_await talking;
    // Set a second time because other code may have given touch back during the waits above.
    if (cam) cam->m_CanTouch = false;
    // The order matters: the deal must be in m_currLoan before the popup opens, and m_offerShown
    // must be set for EndEvent to release the hold that follows.
    SetupLoan();
    m_offerShown = true;
    GameManager::m_LoanOpening = true;
    // The cash stands still while the player weighs the offer; every change
    // meanwhile waits and lands when the offer closes.
    RoomRecords::HoldCashChanges();
    if (ui) ui->ShowPopup(PopupName::PopupLoanEvent);
}

void LoanControl::LookAtRoom() {
    if (!m_room) return;
    RoomCamera::Look(m_room->transform()->position(), RoomCamera::Zoom(0), 0);
}

// Makes its own random draw, so two calls can differ and neither has to match the amount in
// m_currLoan. The max keeps the range valid when the stat is below 1.
BigNumber LoanControl::GetAmountLoan() const {
    PlayerInfo* p = Player();
    const float top =
        p ? static_cast<float>(p->GetBaseStats(BaseStats::RateRewardMoneyOnday).GetDoubleValue())
          : 1.0f;
    const float rate = plat::Random::Range(1.0f, std::max(1.0f, top));
    return LoanRules::Amount(p ? p->m_BLastDayIncome : BigNumber(), rate);
}

// In percentage points: research of 0.05 and 0.10 gives 15, and with an m_bonusRate of 20 and no
// card the result is 35, which MakeOffer turns into a payout 1.35 times as large. The card's share
// is divided by VIPLOAN_RATE first.
double LoanControl::GetBonusRate() const {
    const float research = 100.0f * (ResearchBonus(RESEARCH_NAME::Increase_Income_VipLoan) +
                                     ResearchBonus(RESEARCH_NAME::Increase_GlobalIncome));
    const float card =
        m_room ? static_cast<float>(100.0 * m_room->GetCardStat(CARD_ABILITY::INCOME_INCREASED)) /
                     GlobalConfig::VIPLOAN_RATE
               : 0.0f;
    return static_cast<double>(research + static_cast<float>(m_bonusRate) + card);
}

void LoanControl::SetupLoan() {
    PlayerInfo* p = Player();
    GameManager* gm = Gm();
    LoanRules::Draws d;
    const float top =
        p ? static_cast<float>(p->GetBaseStats(BaseStats::RateRewardMoneyOnday).GetDoubleValue())
          : 1.0f;
    d.rate = plat::Random::Range(1.0f, std::max(1.0f, top));
    d.periodDraw = plat::Random::Range(2, 6);
    // Needs periodDraw first: the three-day deal, draw 5, has a lowest risk of 3 instead of 2.
    d.risk = plat::Random::Range(d.periodDraw == 5 ? 3.0f : 2.0f, 15.0f);
    d.chance = plat::Random::Range(1, 101);
    LoanRules::OfferInputs in;
    in.lastDayIncome = p ? p->m_BLastDayIncome : BigNumber();
    in.bonusRate = GetBonusRate();
    in.reduceRisk = m_reduceRisk;
    in.onTutorial = gm && gm->m_onTutorial;
    in.visitor = CurrentVisitor();
    in.day = Today();
    in.world = World();
    m_currLoan = LoanRules::MakeOffer(in, d);
    ++m_offersMade;
}

// Ends a visit at whatever point it has reached, also from NightTime before an offer exists.
// Accepting then counts as declining, since m_currLoan would not hold this visit's deal.
void LoanControl::EndEvent(bool isAccept) {
    // Today is noted for a refused visit as well as for an accepted one.
    plat::PlayerPrefs::SetInt(SaveKeys::Key("CheckVipLoan", World()), Today());
    const bool offered = m_offerShown;
    m_offerShown = false;
    // Just a shown offer has put cash changes on hold, so an earlier end has nothing to release.
    if (offered) {
        GameManager::m_LoanOpening = false;
        RoomRecords::ReleaseCashChanges();
    }
    if (isAccept && offered) {
        if (PlayerInfo* p = Player()) p->AddRandomQuestCount(QuestRandomId::AcceptLoan);
        EventManager::TriggerEvent(GameEvents::UpdateTaskComplete);
        if (m_fxAccept) m_fxAccept->Play();
        SaveData();
        ++m_loansAccepted;
    } else {
        ++m_loansDeclined;
    }
    if (CameraHandler* cam = CameraHandler::Find()) cam->OnCanTouch();
    if (UIManager* ui = UIManager::Instance()) {
        if (ui->IsOpen(PopupName::PopupLoanEvent)) ui->HidePopup(PopupName::PopupLoanEvent);
        ui->ShowPopup(PopupName::PopupMainMenu);
    }
    LookAtRoom();
    // Must come before CoEndEvent starts, or it would stop that too. It also cancels a CoShowEvent
    // that is still waiting, which would otherwise open the popup after the visit is over.
    StopAllCoroutines();
    StartCoroutine(CoEndEvent(isAccept && offered));
}

plat::Routine LoanControl::CoEndEvent(bool isAccept) {
    // Their own routines are stopped first, so an unfinished walk or talk doesn't compete with the
    // clips and exits below.
    if (m_Boss) m_Boss->StopAllCoroutines();
    if (m_Celebirty) m_Celebirty->StopAllCoroutines();
    co_await plat::EndOfFrame();
    // From here StartEvent accepts a new visit, although the boss and the visitor are still on
    // their way out.
    m_isLoan = false;
    if (!isAccept) {
        if (m_Boss) m_Boss->PlayClip(HUMAN_CLIP::stand_dissapprove);
        if (m_Celebirty) m_Celebirty->PlayClip(HUMAN_CLIP::stand_dissappoint);
        co_await plat::WaitForSeconds(2);
    }
    if (m_Boss) {
        m_Boss->PlayClip(HUMAN_CLIP::move);
        m_Boss->MoveOutEvent();
    }
    if (m_Celebirty) {
        m_Celebirty->PlayClip(HUMAN_CLIP::move);
        // With a visitor present the helicopter isn't started here; it is sent off directly just
        // when there is no visitor.
        m_Celebirty->MoveOut();
    } else if (m_Helicopter) {
        m_Helicopter->MoveOut();
    }
    co_await plat::WaitForSeconds(2);
    if (AIManager* manager = ActiveManager()) manager->OnSecretaryOutEvent();
}

AIManager* LoanControl::ActiveManager() const {
    return m_room && m_room->ManagerActive() ? m_room->m_AIManagerAssign.get() : nullptr;
}

void LoanControl::SaveData() {
    PlayerInfo* p = Player();
    if (!p) return;
    const LoanData& l = m_currLoan;
    // ResetLoanData leaves a cleared entry with day 0, and 0 is the key passed here for the new
    // deal. The other callers pass the day of an existing loan.
    p->SetLoanData(0, l.m_idInfo, l.m_day, BigNumber(l.m_Amount, l.m_AmountUnit), l.m_Period,
                   l.m_Risk, BigNumber(l.m_Payout, l.m_PayoutUnit), l.m_checkFail);
    const int n = static_cast<int>(m_listLoanInfo.size());
    // Runs for accepted deals alone, so a refused visitor is the one who comes next time. After
    // the last visitor it wraps, with 5 visitors from 4 to 0; an empty list also gives 0.
    int next = CurrentVisitor() + 1;
    if (next > n - 1) next = 0;
    p->m_currIdInfoLoan = next;
    plat::PlayerPrefs::SetInt(SaveKeys::Key("LoanInfoID", World()), next);
}

void LoanControl::ResetLoanData(int idDay) {
    // The visitor index of -1 is what makes LiveLoans skip the entry.
    if (PlayerInfo* p = Player()) p->SetLoanData(idDay, -1, 0, BigNumber(), 0, 0, BigNumber(), 0);
}

// ---- deals ----------------------------------------------------------------------------------

int LoanControl::LengthOf(const LoanData& loan) const {
    // Worked out on each call and not stored with the loan, so new research also shortens loans
    // that are already running.
    return LoanRules::Length(loan.m_Period, ResearchBonus(RESEARCH_NAME::Decrease_LoanTime));
}

int LoanControl::ElapsedOf(const LoanData& loan) const {
    GameManager* gm = Gm();
    return LoanRules::Elapsed(Today(), loan.m_day, gm ? gm->m_TimeCount : 0);
}

bool LoanControl::IsComplete(const LoanData& loan) const {
    return LoanRules::IsComplete(ElapsedOf(loan), LengthOf(loan), loan.m_Period);
}

// The pointers lead into the player's own loan entries, so a SetLoanData call changes what they
// show. Loans taken in another world are left out.
std::vector<LoanData*> LoanControl::LiveLoans() const {
    std::vector<LoanData*> out;
    PlayerInfo* p = Player();
    if (!p) return out;
    const int w = World();
    for (LoanData& l : p->m_LoanAccepts)
        if (l.m_idInfo >= 0 && l.m_idScene == w) out.push_back(&l);
    return out;
}

bool LoanControl::HasCompleteLoan() const {
    for (const LoanData* l : LiveLoans())
        if (IsComplete(*l)) return true;
    return false;
}

// The book's rows are matched by the loan's day. The notice is updated even when no book is there
// to fill.
void LoanControl::OnProcessLoan() {
    ILoanBookRows* book = plat::SceneSingleton<ILoanBookRows>::Get();
    bool anyComplete = false;
    for (const LoanData* l : LiveLoans()) {
        const int e = ElapsedOf(*l), m = LengthOf(*l);
        if (book) book->FillRow(l->m_day, LoanRules::Progress(e, m));
        if (LoanRules::IsComplete(e, m, l->m_Period)) anyComplete = true;
    }
    SetNotice(anyComplete);
}

void LoanControl::SetNotice(bool on) {
    // The object's real state is compared too, so the notice is corrected if something else has
    // switched it.
    if (on == m_notiOn && (!m_noti || m_noti->activeSelf() == on)) return;
    m_notiOn = on;
    if (m_noti) m_noti->SetActive(on);
}

// Returns true for a failed loan as well, which is removed without paying. False means that no
// loan of that day is complete.
bool LoanControl::CollectLoan(int idDay) {
    for (LoanData* l : LiveLoans()) {
        if (l->m_day != idDay || !IsComplete(*l)) continue;
        // The outcome and the payout are copied before ResetLoanData, which clears the entry `l`
        // points at.
        const bool pays = l->m_checkFail == 1;
        const BigNumber payout(l->m_Payout, l->m_PayoutUnit);
        ResetLoanData(idDay);
        if (pays) {
            RoomRecords::Get().SaveMoney(payout, TypeEarning::Income_VipLoan);
            ++m_loansPaid;
            m_paidOut.Add(payout);
            m_paidOut.FixNumber();
        } else {
            ++m_loansDeleted;
        }
        OnProcessLoan();
        return true;
    }
    return false;
}

// Rewrites the loan with period 0, which IsComplete accepts at once, and with outcome 1, so a deal
// drawn to fail now pays in full. The money still has to be fetched through CollectLoan.
bool LoanControl::FinishLoanEarly(int idDay) {
    PlayerInfo* p = Player();
    if (!p) return false;
    for (LoanData* l : LiveLoans()) {
        if (l->m_day != idDay) continue;
        // A copy, since the entry is overwritten while its old values are being passed.
        const LoanData copy = *l;
        p->SetLoanData(copy.m_day, copy.m_idInfo, copy.m_day,
                       BigNumber(copy.m_Amount, copy.m_AmountUnit), 0, copy.m_Risk,
                       BigNumber(copy.m_Payout, copy.m_PayoutUnit), 1);
        OnProcessLoan();
        return true;
    }
    return false;
}

// ---- working hours and staff ----------------------------------------------------------------

void LoanControl::StartWorking() {
    m_isWorking = true;
    if (!m_room) return;
    // The secretary comes in just when the room is open; the guard below needs no more than to be
    // hired.
    if (m_room->m_isOpen && m_isActiveSecretary && m_Secretary) m_Secretary->MoveInBank();
    if (m_isActiveSecurity && m_vipLoanSecurity) m_vipLoanSecurity->gameObject()->SetActive(true);
}

void LoanControl::NightTime() {
    m_isWorking = false;
    // Closes a visit still in progress as refused, which also releases any cash on hold, before
    // the staff leave.
    if (m_isLoan) EndEvent(false);
    if (m_isActiveSecretary && m_Secretary) m_Secretary->MoveOutBank();
    if (m_isActiveSecurity && m_vipLoanSecurity &&
        m_vipLoanSecurity->gameObject()->activeInHierarchy())
        m_vipLoanSecurity->MoveOutbank();
}

// Outside the teller office's working hours just the flag is set, and StartWorking brings the
// secretary in later.
void LoanControl::HireEmployee() {
    m_isActiveSecretary = true;
    TransactionOffice* office = TransactionOffice::Find();
    if (office && office->m_isWorking && m_Secretary) m_Secretary->OnHire();
}

void LoanControl::FireEmployee() {
    // Cleared first, so StartWorking and NightTime no longer move a secretary who has been
    // dismissed.
    m_isActiveSecretary = false;
    GameManager* gm = Gm();
    if (gm && gm->m_isDay && m_Secretary) m_Secretary->OnFire();
    if (m_room) m_room->SetHireEmployees(Employees_Type::VIPLoan_Secretary, 0, false);
}

void LoanControl::OnHireSecurity() {
    m_isActiveSecurity = true;
    if (!m_isWorking || !m_vipLoanSecurity) return;
    // A guard who is still active, for instance one fired a moment ago and walking out, is sent
    // back to the post. Otherwise switching the object on brings him in, as in StartWorking.
    if (m_vipLoanSecurity->gameObject()->activeSelf())
        m_vipLoanSecurity->MoveToWork();
    else
        m_vipLoanSecurity->gameObject()->SetActive(true);
}

void LoanControl::OnFireSecurity() {
    m_isActiveSecurity = false;
    if (m_isWorking && m_vipLoanSecurity && m_vipLoanSecurity->gameObject()->activeInHierarchy())
        m_vipLoanSecurity->MoveOutbank();
    if (m_room) m_room->SetHireEmployees(Employees_Type::VIPLoan_Security, 0, false);
}

void LoanControl::OnHireStaff(Employees_Type type, int) {
    if (type == Employees_Type::VIPLoan_Secretary) HireEmployee();
    if (type == Employees_Type::VIPLoan_Security) OnHireSecurity();
}

void LoanControl::OnFireStaff(Employees_Type type, int) {
    if (type == Employees_Type::VIPLoan_Secretary) FireEmployee();
    if (type == Employees_Type::VIPLoan_Security) OnFireSecurity();
}

// ---- upgrades -------------------------------------------------------------------------------

void LoanControl::AddValue(UPGRADE_NAME name, mh::UpgradeObject* obj, int index) {
    // An index without a value adds nothing.
    if (!obj || index < 0 || index >= static_cast<int>(obj->m_BValueUpgrade.size())) return;
    const double v = obj->m_BValueUpgrade[index].GetDoubleValue();
    // Values accumulate, so applying the same level twice counts it twice. The bonus loses its
    // fraction at each step, 2.9 adding 2, while the risk keeps it.
    if (IsBonusObject(name)) m_bonusRate += static_cast<int>(std::trunc(v));
    if (IsRiskObject(name)) m_reduceRisk += static_cast<float>(v);
}

void LoanControl::ApplyLevel(UPGRADE_NAME name, int level, mh::UpgradeObject* obj) {
    if (!obj) return;
    // The level is used directly as the index, so level 2 adds entry 2 and level 0 adds nothing.
    if (level > 0) AddValue(name, obj, level);
    if (name == UPGRADE_NAME::VIPLoan_MiniGoft) m_levelGolf = level;
}

void LoanControl::RestoreLoaded(UPGRADE_NAME name, int /*level*/, mh::UpgradeObject* /*obj*/) {
    // The secretary's and the guard's places come with the chair, at any
    // level, with their saved hires.
    if (name != UPGRADE_NAME::VIPLoan_Chair) return;
    // The saved hires are read from the room, so it is fetched here if neither Start nor
    // GameAppear has set it yet.
    if (!m_room) m_room = Gm() ? Gm()->GetRoom<Room>(ROOM_TYPE::VIPLoan) : nullptr;
    if (!m_room) return;
    m_room->SetCanHireEmployees(Employees_Type::VIPLoan_Secretary, 0, true);
    m_room->SetCanHireEmployees(Employees_Type::VIPLoan_Security, 0, true);
    m_isActiveSecretary = m_room->CheckIsHire(Employees_Type::VIPLoan_Secretary, 0);
    m_isActiveSecurity = m_room->CheckIsHire(Employees_Type::VIPLoan_Security, 0);
}

// The order is fixed: income bonus first, risk change second, the latter with the sign it is
// stored with.
std::vector<std::string> LoanControl::StatusValues(ROOM_TYPE) {
    return {StatusText::Rounded2(GetBonusRate()) + "%", StatusText::Rounded2(m_reduceRisk) + "%"};
}

}  // namespace mh
