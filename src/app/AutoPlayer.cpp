#include "app/AutoPlayer.h"

#include <algorithm>
#include <optional>

#include "app/AdStandIn.h"
#include "core/CardManager.h"
#include "core/EnumUtil.h"
#include "core/GameManager.h"
#include "core/InfoEmployee.h"
#include "core/PlayerInfo.h"
#include "core/TimeControl.h"
#include "platform/Engine.h"
#include "platform/PlayerPrefs.h"
#include "platform/Random.h"
#include "platform/SceneSingleton.h"
#include "popups/PopupBoosts.h"
#include "popups/PopupComeBack.h"
#include "popups/PopupLoanBook.h"
#include "popups/PopupLoanEvent.h"
#include "popups/PopupRemoveAds.h"
#include "popups/PopupTechnology.h"
#include "popups/PopupUnlockRoom.h"
#include "popups/PopupWatchAds.h"
#include "popups/RoomPanel.h"
#include "rooms/CruiseControl.h"
#include "rooms/LockRoom.h"
#include "rooms/OilRig.h"
#include "rooms/Room.h"
#include "rooms/RoomCamera.h"
#include "rooms/RoomControllers.h"
#include "rooms/TechnologyControl.h"
#include "rooms/UpgradeObject.h"
#include "services/AdsController.h"
#include "ui/HudTargets.h"
#include "ui/PlayScene.h"
#include "ui/UIButton.h"
#include "ui/UIButtonBuy.h"
#include "ui/UIManager.h"

namespace app {
namespace {

using mh::BigNumber;
using mh::PopupName;
using mh::Room;

/// Frames of a game minute at the normal step (a day is 17,280 frames).
constexpr long long kFramesPerMinute = 12;

/// Popups that stand open without waiting for an answer: the base popup, the
/// HUD, and the two the autoplayer opens and closes itself.
bool WaitsForAnswer(PopupName id) {
    switch (id) {
        case PopupName::PopupMessage:
        case PopupName::PopupMainMenu:
        case PopupName::PopupUpgradeRoom:
        case PopupName::PopupUnlockRoom:
        case PopupName::PopupLoanBook:
        case PopupName::PopupTechnologies:
            return false;
        default:
            return true;
    }
}

/// The close button of a popup: hides it (it stays on the stack while its
/// hide animation plays), and the HUD comes back unless another popup still
/// waits for an answer.
void ClosePopup(PopupName id) {
    mh::UIManager* ui = mh::UIManager::Instance();
    if (!ui || !ui->IsOpen(id)) return;
    ui->HidePopup(id);
    const std::vector<PopupName> open = ui->OpenPopups();
    if (std::none_of(open.begin(), open.end(),
                     [id](PopupName o) { return o != id && WaitsForAnswer(o); }))
        ui->ShowPopup(PopupName::PopupMainMenu);
}

/// A tap on a shown button that takes taps; false when it cannot take one.
bool Tap(plat::Button* b) {
    if (!b || !b->gameObject()->activeInHierarchy() || !b->IsInteractable()) return false;
    // A HUD-kind button acts through its UIButton, the others through their listeners.
    if (auto* hud = b->GetComponent<mh::UIButton>())
        hud->OnClick();
    else
        b->Click();
    return true;
}

/// The come-back offer: the video doubling when a video is ready, else the
/// five-fold for diamonds when they suffice, else the plain collect. False
/// while no button takes taps yet (the popup's opening guard).
bool AnswerComeBack() {
    mh::PopupComeBack* p = mh::PopupComeBack::Instance();
    if (!p || p->m_videoAsked) return false;
    if (Tap(p->m_btnAdsX2)) return true;
    if (p->m_btnX5)
        if (auto* buy = p->m_btnX5->GetComponent<mh::UIButtonBuy>();
            buy && buy->CheckCanBuy() && p->m_priceDiamond <= 15 && Tap(p->m_btnX5))
            return true;
    return Tap(p->m_btnCollect) || Tap(p->m_btnClose);
}

/// Double earnings: a video while less than ten minutes are left.
constexpr std::int64_t kExtendBelowMs = 10 * 60 * 1000;

bool BoostWanted() {
    const mh::TimeControl* time = mh::TimeControl::Instance();
    const mh::AdsController* ads = mh::AdsController::Instance();
    return ads && ads->IsRewardVideoLoaded() &&
           (!time->m_isX2Earning || time->m_DeltaTimeX2 < kExtendBelowMs);
}

/// Presses the free-money offer's watch button; false when it cannot take a tap.
bool PressWatch() {
    mh::PopupWatchAds* offer = mh::PopupWatchAds::Instance();
    if (!offer || offer->m_btnWatchAds.empty() || !offer->m_btnWatchAds[0]) return false;
    plat::Button* watch = offer->m_btnWatchAds[0];
    auto* button = watch->GetComponent<mh::UIButton>();
    if (!watch->interactable || !button) return false;
    button->OnClick();
    return true;
}

/// The shown HUD button of that kind, or null.
mh::UIButton* HudButton(mh::ButtonName name) {
    for (mh::UIButton* b : plat::Engine::Get().FindObjectsOfType<mh::UIButton>())
        if (b->m_ButtonName == name && b->gameObject()->activeInHierarchy()) return b;
    return nullptr;
}

/// One thing the autoplayer could buy now.
struct Candidate {
    int tier = 0;  ///< 1 to 4, the rule's order
    AutoAction::Kind kind = AutoAction::Kind::Level;
    Room* room = nullptr;
    int index = 0;  ///< the object's index in the room, or the slot's in its open slots
    BigNumber price;
    BigNumber wage;  ///< a hire's daily wage
    std::string what;
};

std::vector<Room*> Rooms(const mh::GameManager& gm) {
    std::vector<Room*> out;
    for (mh::RoomBase* r : gm.m_listRoom)
        if (r) out.push_back(static_cast<Room*>(r));
    return out;
}

/// The day's wages of every hired slot of the open rooms.
BigNumber DailyWages(const mh::GameManager& gm) {
    BigNumber sum(0, 0);
    for (Room* room : Rooms(gm)) {
        if (!room->m_isOpen) continue;
        for (const auto& slot : room->m_listInfoEmployee)
            if (slot && slot->m_canHire && slot->m_isHire) sum.Add(slot->m_WageCost);
    }
    return sum;
}

/// The intern room carries the items an open appraisal room earns from.
bool CarriesForEarning(const mh::GameManager& gm, const Room& room) {
    if (room.m_type != mh::ROOM_TYPE::Intern) return false;
    for (mh::ROOM_TYPE t : {mh::ROOM_TYPE::FileAssessment, mh::ROOM_TYPE::ObjectEvaluation})
        if (mh::RoomBase* r = gm.GetRoom<mh::RoomBase>(t); r && r->m_isOpen) return true;
    return false;
}

/// The daily wage a room's unlock brings at once: the cruise ship hires its
/// captain, into a slot its setup opens, the day it opens (the oil rooms' and
/// the laundry's first hires draw wages only once a cabin or machine opens
/// their slots). Zero for every other room.
BigNumber OpeningWage(const Room& room) {
    const mh::RoomController* controller = mh::RoomControllers::ForRoom(room.m_type);
    if (room.m_type != mh::ROOM_TYPE::Cruise || !controller || !controller->IsCruise())
        return BigNumber(0, 0);
    for (const auto& slot : room.m_listInfoEmployee)
        if (slot && slot->m_Type == mh::Employees_Type::Cruise_Captain && slot->m_Id == 0)
            return slot->m_WageCost;
    return BigNumber(0, 0);
}

std::vector<Candidate> Candidates(const mh::GameManager& gm) {
    std::vector<Candidate> out;
    for (Room* room : Rooms(gm)) {
        const bool earns = mh::EarningOfRoom(room->m_type).has_value();
        const bool carries = CarriesForEarning(gm, *room);
        if (!room->m_isOpen) {
            mh::LockRoom* lock = room->m_lock.get();
            if (!lock) continue;
            const mh::LockRoom::Offer offer = lock->GetOffer();
            // A free lock is the tutorial's to open, not a purchase; the
            // intern room's is free and waits for an appraisal room.
            if (!offer.call || !offer.canOpen ||
                (!carries && !lock->m_BpriceUnlock.IsBiggerAndNotEquals(BigNumber(0, 0))))
                continue;
            // A room whose opening wage is above the last day's profit would
            // leave the bank paying out more than it earns: not yet.
            const BigNumber wage = OpeningWage(*room);
            if (wage.IsBiggerAndNotEquals(gm.m_PlayerInfo->GetLastDayProfit())) continue;
            out.push_back({carries ? 1 : 3, AutoAction::Kind::Unlock, room, 0, lock->m_BpriceUnlock,
                           wage, mh::EnumUtil::ToString(room->m_type)});
            continue;
        }
        for (size_t i = 0; i < room->m_ArrObjUpgrade.size(); ++i) {
            mh::UpgradeObject* obj = room->m_ArrObjUpgrade[i];
            if (!obj || obj->IsUpgadeFull()) continue;
            out.push_back({earns ? 1 : 4,
                           AutoAction::Kind::Level,
                           room,
                           static_cast<int>(i),
                           obj->GetPrice(),
                           {},
                           mh::EnumUtil::ToString(obj->m_UpgradeName) + " " +
                               std::to_string(obj->m_id) + " to level " +
                               std::to_string(obj->m_CurLevel)});
        }
        const auto slots = mh::OpenedSlots(*room);
        for (size_t i = 0; i < slots.size(); ++i) {
            if (slots[i]->m_isHire) continue;
            out.push_back(
                {earns || carries ? 1 : 2, AutoAction::Kind::Hire, room, static_cast<int>(i),
                 slots[i]->m_HireCost, slots[i]->m_WageCost,
                 mh::EnumUtil::ToString(slots[i]->m_Type) + " " + std::to_string(slots[i]->m_Id)});
        }
    }
    return out;
}

/// The late rooms (laundry, oil rig, oil complex, cruise ship) cost far more
/// than a day of levels: once the vault is open, the cheapest of them on offer
/// is saved for while its price is within a third of the world's lifetime
/// income. Its unlock comes first (tier 0) and everything else is paid only
/// from the cash above its price. Null when nothing is saved for.
Candidate* SavingFor(const mh::GameManager& gm, std::vector<Candidate>& all) {
    mh::RoomBase* vault = gm.GetRoom<mh::RoomBase>(mh::ROOM_TYPE::Vault);
    if (!vault || !vault->m_isOpen || !gm.m_PlayerInfo) return nullptr;
    Candidate* pick = nullptr;
    for (Candidate& c : all) {
        if (c.kind != AutoAction::Kind::Unlock) continue;
        switch (c.room->m_type) {
            case mh::ROOM_TYPE::MoneyLaundry:
            case mh::ROOM_TYPE::OilRig:
            case mh::ROOM_TYPE::OilComplex:
            case mh::ROOM_TYPE::Cruise:
                if (!pick || pick->price.IsBiggerAndNotEquals(c.price)) pick = &c;
                break;
            default:
                break;
        }
    }
    if (!pick) return nullptr;
    BigNumber reach = pick->price;
    reach.Times(3);
    return gm.m_PlayerInfo->m_BTotalMoneyIncome.IsBiggerThan(reach) ? pick : nullptr;
}

/// Days a cycle room's level pays for itself within which it is saved for.
/// A level elsewhere at the same price pays back in about ten days, while
/// the oil rooms' pump objects, which add a pump as well as income, pay back
/// in four to seven: bought cheapest first, they were never reached.
constexpr double kQuickPaybackDays = 8;

/// What a room paid by emitters on a fixed cycle shows of its income.
struct CycleIncome {
    int shown = 0;          ///< emitters (pumps) running
    int more = 0;           ///< emitters the candidate's purchase shows as well
    double cycle = 0;       ///< seconds of one cycle
    double perCycle = 0;    ///< one payment now
    double multiplier = 1;  ///< the payment over its base (research, card)
};

template <class Emitter>
int Shown(const std::vector<Emitter*>& list) {
    int n = 0;
    for (const Emitter* e : list)
        if (e && e->gameObject()->activeInHierarchy()) ++n;
    return n;
}

/// The cycle income of the candidate's room (the oil rig, the oil complex,
/// the cruise ship); nothing for other rooms or a purchase of another kind.
std::optional<CycleIncome> CycleIncomeOf(const Candidate& c) {
    if (c.kind != AutoAction::Kind::Level) return std::nullopt;
    const mh::UpgradeObject* obj = c.room->m_ArrObjUpgrade[c.index];
    CycleIncome out;
    mh::BigNumber earn, base;
    if (c.room->m_type == mh::ROOM_TYPE::Cruise) {
        mh::CruiseControl* ship = mh::CruiseControl::Find();
        if (!ship || ship->IsHeaven()) return std::nullopt;
        out.shown = Shown(ship->m_listCruiseMoney);
        out.cycle = ship->GetCollectMoneyTime();
        earn = ship->GetMoneyEarn(false);
        base = ship->m_income.m_base;
    } else {
        mh::OilRoomControl* oil = nullptr;
        if (c.room->m_type == mh::ROOM_TYPE::OilRig) oil = mh::OilRig::Find();
        if (c.room->m_type == mh::ROOM_TYPE::OilComplex) oil = mh::OilRigComplex::Find();
        if (!oil) return std::nullopt;
        out.shown = Shown(oil->m_listPump);
        out.cycle = oil->GetCollectMoneyTime();
        earn = oil->GetMoneyEarn(false);
        base = oil->m_income.m_base;
        // A pump object's first purchase shows pump id + 1.
        const mh::OilRoomTraits& t = oil->Traits();
        const size_t pump = static_cast<size_t>(obj->m_id) + 1;
        if ((obj->m_UpgradeName == t.pump || obj->m_UpgradeName == t.offshorePump) &&
            obj->m_CurLevel == 1 && pump < oil->m_listPump.size() && oil->m_listPump[pump] &&
            !oil->m_listPump[pump]->gameObject()->activeSelf())
            out.more = 1;
    }
    out.perCycle = earn.GetDoubleValue();
    if (base.GetDoubleValue() > 0) out.multiplier = out.perCycle / base.GetDoubleValue();
    if (out.cycle <= 0) return std::nullopt;
    return out;
}

/// Game days the candidate's purchase takes to pay for itself: a level adds
/// its value (times the room's multiplier) to every running emitter's
/// payment, and a new pump earns the whole new payment.
std::optional<double> PaybackDays(const mh::GameManager& gm, const Candidate& c) {
    const std::optional<CycleIncome> income = CycleIncomeOf(c);
    if (!income) return std::nullopt;
    const mh::UpgradeObject* obj = c.room->m_ArrObjUpgrade[c.index];
    // The purchase from level L adds the value of row L.
    const size_t row = static_cast<size_t>(std::max(0, obj->m_CurLevel));
    const double added = row < obj->m_BValueUpgrade.size()
                             ? obj->m_BValueUpgrade[row].GetDoubleValue() * income->multiplier
                             : 0;
    const double perSecond =
        (income->shown * added + income->more * (income->perCycle + added)) / income->cycle;
    const double step = gm.m_startDeltatime > 0 ? gm.m_startDeltatime : 5;
    const double perDay = perSecond * 1440 / step;  // a day is 1440 / step seconds
    if (perDay <= 0) return std::nullopt;
    return c.price.GetDoubleValue() / perDay;
}

/// The levels of the rooms paid by cycles (the oil rooms, the cruise ship)
/// are the only ones whose return can be read off the game: the cheapest of
/// those that pay for themselves within kQuickPaybackDays is saved for like a
/// late room (once a room runs several pumps nearly all its levels qualify,
/// and the cheapest is back soonest). Null when none qualifies.
Candidate* QuickCycleLevel(const mh::GameManager& gm, std::vector<Candidate>& all) {
    Candidate* pick = nullptr;
    for (Candidate& c : all) {
        if (pick && !pick->price.IsBiggerAndNotEquals(c.price)) continue;
        const std::optional<double> days = PaybackDays(gm, c);
        if (days && *days <= kQuickPaybackDays) pick = &c;
    }
    return pick;
}

bool Affordable(const Candidate& c, const BigNumber& cash, const BigNumber& wages) {
    BigNumber need = c.price;
    need.Add(wages).Add(c.wage);
    return cash.IsBiggerThan(need);
}

/// Taps the room and presses the button the candidate names. True when the
/// purchase went through.
bool Perform(const Candidate& c) {
    switch (c.kind) {
        case AutoAction::Kind::Level:
            // A tap on the room, the object's entry, the buy button.
            return mh::BuyFromPanel(*c.room, c.index);
        case AutoAction::Kind::Hire:
            mh::SelectRoom(c.room);
            return mh::HireFromPanel(*c.room, c.index);
        case AutoAction::Kind::Unlock: {
            mh::SelectRoom(c.room);
            if (mh::PopupUnlockRoom* popup = mh::PopupUnlockRoom::Instance())
                popup->OnClickUnlock();
            return c.room->m_isOpen;
        }
        case AutoAction::Kind::Answer:
        case AutoAction::Kind::Research:
            break;
    }
    return false;
}

}  // namespace

const char* KindName(AutoAction::Kind kind) {
    switch (kind) {
        case AutoAction::Kind::Level:
            return "level";
        case AutoAction::Kind::Hire:
            return "hire";
        case AutoAction::Kind::Unlock:
            return "unlock";
        case AutoAction::Kind::Answer:
            return "answer";
        case AutoAction::Kind::Research:
            return "research";
    }
    return "";
}

std::vector<AutoAction> AutoPlayer::TakeActions() {
    std::vector<AutoAction> out;
    out.swap(m_actions);
    return out;
}

void AutoPlayer::Tick() {
    // A video is watched to its end at once.
    if (mh::SimulatedAdService* ads = AdStandIn(); ads && ads->Playing()) ads->Finish();
    mh::GameManager* gm = mh::GameManager::Instance();
    if (!gm || !gm->m_PlayerInfo || !mh::PlayScene::isAppear) return;
    const int minute = gm->m_PlayerInfo->m_Day * 1440 + gm->m_TimeCount;
    const long long frame = plat::Time::frameCount();
    const bool stopped = gm->m_deltatime == 0;
    if (minute == m_lastMinute && !(stopped && frame - m_lastFrame >= kFramesPerMinute)) return;
    m_lastMinute = minute;
    m_lastFrame = frame;
    if (!Answer() && !Research() && !CollectLoans() && !TakeAssistant() && !AssignManager() &&
        !OpenFreeMoney() && !OpenDoubleEarnings())
        Purchase();
}

bool AutoPlayer::AssignManager() {
    mh::GameManager* gm = mh::GameManager::Instance();
    mh::CardManager* cards = mh::CardManager::Instance();
    Room* tellers = gm ? gm->GetRoom<mh::Room>(mh::ROOM_TYPE::Customers) : nullptr;
    if (!tellers || !cards || tellers->m_CardAssign || gm->m_PlayerInfo->m_Day < 4) return false;
    for (const mh::Card& card : cards->m_Cards) {
        if (card.m_Room != mh::CARD_ROOM::CUSTOMER) continue;
        // Assigning the card sends it to the room as well (Room::OnAssign).
        gm->m_PlayerInfo->AssignCardToRoom(mh::ROOM_TYPE::Customers, gm->m_idScene, card.m_Id);
        return true;
    }
    return false;
}

bool AutoPlayer::TakeAssistant() {
    mh::GameManager* gm = mh::GameManager::Instance();
    if (!gm || !gm->m_Assistant || gm->m_PlayerInfo->m_Day < 3 || !gm->m_isDay ||
        plat::PlayerPrefs::GetInt("AssitantManager", 0) == 1)
        return false;
    gm->OnBuyAssitantManager();
    return true;
}

bool AutoPlayer::OpenFreeMoney() {
    mh::UIManager* ui = mh::UIManager::Instance();
    const mh::AdsController* ads = mh::AdsController::Instance();
    if (!ui || !ui->IsIdle() || !ui->m_Ads || !ui->m_Ads->activeInHierarchy() || !ads ||
        !ads->IsRewardVideoLoaded())
        return false;
    auto* button = ui->m_Ads->GetComponent<mh::UIButton>();
    if (!button) return false;
    button->OnClick();
    return ui->IsOpen(PopupName::PopupWatchAds);
}

bool AutoPlayer::OpenDoubleEarnings() {
    mh::UIManager* ui = mh::UIManager::Instance();
    if (!ui || !ui->IsIdle() || !BoostWanted()) return false;
    for (mh::UIButton* b : plat::Engine::Get().FindObjectsOfType<mh::UIButton>(false))
        if (b->m_ButtonName == mh::ButtonName::Button_DoubleEarnings)
            if (Tap(b->GetComponent<plat::Button>()))
                return ui->IsOpen(PopupName::PopupDoubleEarnings);
    return false;
}

bool AutoPlayer::Answer() {
    mh::UIManager* ui = mh::UIManager::Instance();
    mh::GameManager* gm = mh::GameManager::Instance();
    if (!ui || !gm) return false;
    // A further-ahead cloud copy on offer is taken, as its sync button does.
    if (gm->m_PlayerInfo && gm->m_PlayerInfo->PendingRestore()) {
        gm->m_PlayerInfo->AcceptRestore();
        return true;
    }
    const std::vector<PopupName> open = ui->OpenPopups();
    auto top = std::find_if(open.rbegin(), open.rend(), WaitsForAnswer);
    if (top == open.rend()) return false;
    const PopupName id = *top;
    switch (id) {
        case PopupName::PopupComeBack:
            if (mh::PopupComeBack::Instance()) {
                // Waits (the clock it stopped still counts minutes by frames)
                // until its buttons take taps.
                if (!AnswerComeBack()) return true;
            } else {
                // Without the popup's own collect, closing it is what is left;
                // the clock it stopped runs again.
                ClosePopup(id);
                gm->RestoreDeltatime();
            }
            break;
        case PopupName::PopupLoanEvent:
            if (auto* loan = mh::FindTarget<mh::ILoanOffer>()) {
                if (mh::PopupLoanEvent::CanAfford()) {
                    loan->OnAccept(false);
                } else {
                    // The free answer: the video's reward accepts the loan a
                    // few frames later, so the offer stays open meanwhile. An
                    // offer still open a minute's frames after its video was
                    // asked for (no video, the remove-ads offer instead) is
                    // declined, so the clock never stays stopped.
                    const mh::AdsController* ads = mh::AdsController::Instance();
                    const auto* popup = dynamic_cast<const mh::PopupLoanEvent*>(loan);
                    if (!ads || !ads->IsRewardVideoLoaded() || (popup && popup->m_videoAsked)) {
                        loan->OnDeny();
                    } else {
                        loan->OnAcceptAds();
                        return true;
                    }
                }
            } else {
                ClosePopup(id);
            }
            break;
        case PopupName::PopupWatchAds:
            // The free-money offer: watch its video when one is ready.
            if (!PressWatch()) ClosePopup(id);
            break;
        case PopupName::PopupRemoveAds:
            // In place of the tenth video: watch it, so later videos play.
            if (auto* offer = mh::PopupRemoveAds::Instance(); offer && offer->m_OpenType == 0)
                offer->OnContinueAd();
            else
                ClosePopup(id);
            break;
        case PopupName::PopupBuyAssistant:
            // The assistant offer in front of the come-back money: taken.
            if (auto* offer = mh::PopupBuyAssistant::Instance(); !offer || !Tap(offer->m_btnBuy))
                ClosePopup(id);
            break;
        case PopupName::PopupDoubleEarnings:
            if (auto* boost = mh::PopupDoubleEarnings::Instance(); boost && BoostWanted())
                Tap(boost->m_btnAds);
            ClosePopup(id);
            break;
        case PopupName::PopupTimeWarp:
            if (auto* warp = mh::FindTarget<mh::ITimewarpPopup>(); !warp || !warp->GetMoney())
                ClosePopup(id);
            break;
        default:
            ClosePopup(id);
            break;
    }
    // A popup that would not close must not take every minute of the run;
    // the come-back popup stays while its doubling video plays.
    const auto* comeBack = mh::PopupComeBack::Instance();
    if (ui->IsOpen(id) && !(id == PopupName::PopupComeBack && comeBack && comeBack->m_videoAsked))
        ui->HidePopup(id, true);
    AutoAction a;
    a.kind = AutoAction::Kind::Answer;
    a.what = mh::EnumUtil::ToString(id);
    a.day = gm->m_PlayerInfo->m_Day;
    a.minute = gm->m_TimeCount;
    m_actions.push_back(a);
    ++m_count;
    return true;
}

bool AutoPlayer::Research() {
    mh::UIManager* ui = mh::UIManager::Instance();
    mh::TechnologyControl* tech = mh::TechnologyControl::Instance();
    mh::GameManager* gm = mh::GameManager::Instance();
    if (!ui || !tech || !gm) return false;
    if (!ui->IsOpen(PopupName::PopupTechnologies)) {
        // Something to do: a claim, a skip on offer, or a research the light pays for.
        const mh::AdsController* ads = mh::AdsController::Instance();
        const bool skip = tech->m_isReseach && ((ads && ads->IsRewardVideoLoaded()) ||
                                                tech->m_delaTimeRemaining <= 5 * 60'000);
        // The HUD's notice says a research is affordable; it is looked at
        // again only when the light changes, so with light on hand (the
        // HUD's counter) the tree is also looked at once a day.
        const int day = gm->m_PlayerInfo->m_Day;
        const bool start =
            !tech->m_isReseach && !tech->m_isCompleteReseach &&
            (tech->IsNoticeShown() || (gm->m_PlayerInfo->m_TotalLight > 0 && day != m_researchDay));
        if (!ui->IsIdle() || !(tech->m_isCompleteReseach || skip || start)) return false;
        if (start) m_researchDay = day;
        // The HUD's research button; the popup acts from the next minute on,
        // once its panel has had a frame.
        mh::UIButton* button = HudButton(mh::ButtonName::Button_Tech);
        if (!button) return false;
        button->OnClick();
        return ui->IsOpen(PopupName::PopupTechnologies);
    }
    mh::PopupTechnology* popup = mh::PopupTechnology::Instance();
    mh::UIInfoUpgradeTech* panel = popup ? popup->m_infoUpgrade.get() : nullptr;
    std::string what;
    if (panel) {
        const mh::ResearchInfo* shown =
            panel->m_ItemUpgrade ? panel->m_ItemUpgrade->Info() : nullptr;
        const std::string name = shown ? mh::EnumUtil::ToString(shown->m_reseachName) : "";
        if (Tap(panel->m_btnClaim)) {
            what = "claim " + name;
        } else if (Tap(panel->m_btnfree)) {
            what = "finish free " + name;
        } else if (Tap(panel->m_btnAccelerate)) {
            // The skip group opens; its video button takes a tap with a video loaded.
            if (Tap(panel->m_btnAdsSkipResearch)) what = "skip by video " + name;
        } else if (!tech->m_isReseach && !tech->m_isCompleteReseach) {
            // The cheapest node the light pays for: a tap on it, then start.
            mh::ItemButtonUpgradeTech* pick = nullptr;
            for (mh::ItemButtonUpgradeTech* node : popup->m_itemButtonUpgradeTeches)
                if (node->IsCanReseach() && (!pick || node->GetPrice() < pick->GetPrice()))
                    pick = node;
            if (pick && Tap(pick->m_btnSelected) && Tap(panel->m_btnReseach) && tech->m_isReseach)
                what = "start " + mh::EnumUtil::ToString(pick->Info()->m_reseachName) + " for " +
                       std::to_string(static_cast<int>(pick->GetPrice())) + " light";
        }
    }
    ClosePopup(PopupName::PopupTechnologies);
    if (what.empty()) return true;
    AutoAction a;
    a.kind = AutoAction::Kind::Research;
    a.what = what;
    a.day = gm->m_PlayerInfo->m_Day;
    a.minute = gm->m_TimeCount;
    m_actions.push_back(a);
    ++m_count;
    return true;
}

bool AutoPlayer::CollectLoans() {
    mh::UIManager* ui = mh::UIManager::Instance();
    mh::LoanControl* loan = mh::LoanControl::Find();
    if (!ui || !loan) return false;
    const bool open = ui->IsOpen(PopupName::PopupLoanBook);
    if (!open) {
        if (!loan->HasCompleteLoan()) return false;
        ui->ShowPopup(PopupName::PopupLoanBook);  // the HUD's loan-book button
        return true;
    }
    // The rows are built at the end of the frame the book opened in.
    auto* book = plat::SceneSingleton<mh::PopupLoanBook>::Get();
    int collected = 0;
    if (book)
        for (mh::ItemLoanBook* row : book->Rows())
            if (row->m_resultShown) {
                const bool pays = row->m_isDone;
                row->OnclickResult();
                ++collected;
                AutoAction a;
                a.kind = AutoAction::Kind::Answer;
                a.room = mh::ROOM_TYPE::VIPLoan;
                a.what = pays ? "collect loan " + row->m_payout : std::string("delete failed loan");
                a.day = mh::GameManager::Instance()->m_PlayerInfo->m_Day;
                a.minute = mh::GameManager::Instance()->m_TimeCount;
                m_actions.push_back(a);
                ++m_count;
            }
    ClosePopup(PopupName::PopupLoanBook);
    return collected > 0;
}

bool AutoPlayer::Purchase() {
    mh::GameManager* gm = mh::GameManager::Instance();
    const BigNumber cash = gm->m_PlayerInfo->m_BTotalMoney;
    const BigNumber wages = DailyWages(*gm);
    std::vector<Candidate> all = Candidates(*gm);
    BigNumber kept = wages;
    Candidate* saved = SavingFor(*gm, all);
    if (!saved) saved = QuickCycleLevel(*gm, all);
    if (saved) {
        saved->tier = 0;
        kept.Add(saved->price);
    }
    std::vector<Candidate> affordable;
    for (Candidate& c : all)
        if (Affordable(c, cash, c.tier == 0 ? wages : kept)) affordable.push_back(std::move(c));
    if (affordable.empty()) return false;
    const int tier = std::min_element(affordable.begin(), affordable.end(), [](auto& a, auto& b) {
                         return a.tier < b.tier;
                     })->tier;
    std::erase_if(affordable, [tier](const Candidate& c) { return c.tier != tier; });
    // The cheapest, in the order the rooms and objects are listed.
    std::stable_sort(affordable.begin(), affordable.end(), [](const auto& a, const auto& b) {
        return b.price.IsBiggerAndNotEquals(a.price);
    });
    size_t ties = 1;
    while (ties < affordable.size() && affordable[ties].price.CompareTo(affordable[0].price) == 0)
        ++ties;
    const Candidate& pick =
        affordable[ties > 1 ? plat::Random::Range(0, static_cast<int>(ties)) : 0];

    const bool done = Perform(pick);
    ClosePopup(PopupName::PopupUpgradeRoom);
    ClosePopup(PopupName::PopupUnlockRoom);
    if (!done) return false;
    AutoAction a;
    a.kind = pick.kind;
    a.room = pick.room->m_type;
    a.what = pick.what;
    a.price = pick.price;
    a.day = gm->m_PlayerInfo->m_Day;
    a.minute = gm->m_TimeCount;
    m_actions.push_back(a);
    ++m_count;
    return true;
}

}  // namespace app
