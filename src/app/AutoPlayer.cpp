#include "app/AutoPlayer.h"

#include <algorithm>
#include <optional>

#include "app/AdStandIn.h"
#include "characters/AIThief.h"
#include "core/CardDraw.h"
#include "core/CardManager.h"
#include "core/CardRanking.h"
#include "core/EnumUtil.h"
#include "core/GameManager.h"
#include "core/GlobalConfig.h"
#include "core/InfoEmployee.h"
#include "core/IngameEventManager.h"
#include "core/IngameEventRules.h"
#include "core/PlayerInfo.h"
#include "core/RoomBase.h"
#include "core/TimeControl.h"
#include "core/WorldSeams.h"
#include "events/IEMachine.h"
#include "events/RobberyEvent.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/PlayerPrefs.h"
#include "platform/Random.h"
#include "platform/SceneSingleton.h"
#include "popups/CardScreens.h"
#include "popups/EventScreens.h"
#include "popups/PopupBoosts.h"
#include "popups/PopupComeBack.h"
#include "popups/PopupLoanBook.h"
#include "popups/PopupLoanEvent.h"
#include "popups/PopupQuest.h"
#include "popups/PopupRemoveAds.h"
#include "popups/PopupShop.h"
#include "popups/PopupSyncData.h"
#include "popups/PopupTechnology.h"
#include "popups/PopupUnlockRoom.h"
#include "popups/PopupUpgradeRoom.h"
#include "popups/PopupWatchAds.h"
#include "popups/RoomPanel.h"
#include "popups/TimedOffers.h"
#include "progression/TutorialControl.h"
#include "progression/TutorialHud.h"
#include "progression/WorldMap.h"
#include "rooms/CruiseControl.h"
#include "rooms/LockRoom.h"
#include "rooms/OilRig.h"
#include "rooms/Room.h"
#include "rooms/RoomCamera.h"
#include "rooms/RoomControllers.h"
#include "rooms/TechnologyControl.h"
#include "rooms/UpgradeObject.h"
#include "services/AdsController.h"
#include "ui/CameraHandler.h"
#include "ui/HudTargets.h"
#include "ui/PlayScene.h"
#include "ui/PopupMessage.h"
#include "ui/UIButton.h"
#include "ui/UIButtonBuy.h"
#include "ui/UIButtonClose.h"
#include "ui/UICanvas.h"
#include "ui/UIManager.h"
#include "ui/UIPopup.h"

namespace app {
namespace {

using mh::BigNumber;
using mh::PopupName;
using mh::Room;

/// Frames of a game minute at the normal step (a day is 17,280 frames).
constexpr long long kFramesPerMinute = 12;

/// Popups that stand open without waiting for an answer: the base popup, the
/// HUD, and those the autoplayer acts in over several looks and closes itself.
/// The card screens are not among them: their flows run within one look, and
/// their close buttons take taps only half a second later, so they are closed
/// as any other popup is, by the looks that follow.
bool WaitsForAnswer(PopupName id) {
    switch (id) {
        case PopupName::PopupMessage:
        case PopupName::PopupMainMenu:
        case PopupName::PopupUpgradeRoom:
        case PopupName::PopupUnlockRoom:
        case PopupName::PopupLoanBook:
        case PopupName::PopupTechnologies:
        case PopupName::PopupQuest:
        case PopupName::PopupWorldMap:
        case PopupName::PopupWaiting:
        case PopupName::PopupIE:
        case PopupName::PopupIEMachine:
        case PopupName::PopupLeaveIE:
        case PopupName::PopupBuyIEToken:
        case PopupName::PopupIEEnded:
        case PopupName::PopupRobberyEvent:  // the fight: its robbers are tapped
        case PopupName::PopupTutorial:
            return false;
        default:
            return true;
    }
}

AutoPlayer::InputObserver& Observer() {
    static AutoPlayer::InputObserver observer;
    return observer;
}

void Notify(AutoInput::Kind kind, std::string what, const plat::Button* button) {
    if (Observer()) Observer()(AutoInput{kind, std::move(what), button, {}});
}

/// A tap on the screen at `point` (pixels, bottom-left origin), fed as a
/// finger's press and release: the game reads it as a player's tap.
bool TapScreen(plat::Vec2 point, std::string what) {
    if (point.x < 0 || point.y < 0 || point.x > plat::Screen::width() ||
        point.y > plat::Screen::height())
        return false;
    if (Observer()) Observer()(AutoInput{AutoInput::Kind::Screen, std::move(what), nullptr, point});
    constexpr int kFinger = 7;  // apart from the mouse's finger 0
    plat::Input::FeedTouch(kFinger, plat::TouchPhase::Began, point);
    plat::Input::FeedTouch(kFinger, plat::TouchPhase::Ended, point);
    return true;
}

/// A tap on a button: taken only while the button is shown and takes taps,
/// as a finger's would be. Every press of the autoplayer comes through here.
bool Tap(plat::Button* button, std::string what) {
    if (!button || !button->IsInteractable()) return false;
    Notify(AutoInput::Kind::Button, std::move(what), button);
    return button->Click();
}

bool Tap(const plat::Component* on, std::string what) {
    return on && Tap(on->gameObject()->GetComponent<plat::Button>(), std::move(what));
}

bool Tap(plat::GameObject* on, std::string what) {
    return on && Tap(on->GetComponent<plat::Button>(), std::move(what));
}

/// A tap on a room in the bank (or on its lock): only with nothing open in
/// front of the game, as the popups' dim takes every tap meanwhile.
bool TapRoom(Room& room) {
    mh::UIManager* ui = mh::UIManager::Instance();
    if (!ui || !ui->IsIdle()) return false;
    if (!room.m_isOpen && !(room.m_lock && room.m_lock->gameObject()->activeInHierarchy()))
        return false;
    Notify(AutoInput::Kind::Room, mh::EnumUtil::ToString(room.m_type), nullptr);
    mh::SelectRoom(&room);
    return true;
}

/// A tap at a screen point (pixels, bottom-left origin), as a finger's: a
/// press and a release the next frames see.
void TapPoint(plat::Vec2 at, std::string what) {
    Notify(AutoInput::Kind::Point, std::move(what), nullptr);
    plat::Input::FeedMouseMove(at);
    plat::Input::FeedMouseButton(0, true);
    plat::Input::FeedMouseButton(0, false);
}

/// The button drawn under a screen point, front first, or null.
plat::Button* ButtonAt(plat::Vec2 at) {
    for (plat::Graphic* g : plat::EventSystem::RaycastAll(at))
        for (plat::Transform* t = g->transform(); t; t = t->parent())
            if (auto* b = t->gameObject()->GetComponent<plat::Button>()) return b;
    return nullptr;
}

/// The centre of a UI object on the screen, in pixels.
bool ScreenCentre(const plat::GameObject* obj, plat::Vec2& out) {
    const auto* rt = obj ? obj->GetComponent<plat::RectTransform>() : nullptr;
    const plat::Canvas* canvas = nullptr;
    for (const plat::Transform* t = obj ? obj->transform() : nullptr; t && !canvas; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<plat::Canvas>(); c && c->isRootCanvas())
            canvas = c;
    if (!rt || !canvas) return false;
    const plat::Rect r = rt->rect();
    out = plat::Vec2{r.x + r.width * 0.5f, r.y + r.height * 0.5f} * canvas->scaleFactor();
    return true;
}

/// The close button of an open popup (the popup's own, else a close button
/// inside it). Its button takes taps half a second after the popup showed:
/// false until then.
bool ClosePopup(PopupName id) {
    mh::UIManager* ui = mh::UIManager::Instance();
    if (!ui || !ui->IsOpen(id) || !ui->m_CurrentCanvas) return false;
    mh::UIPopup* popup = ui->m_CurrentCanvas->GetPopup(id);
    if (!popup) return false;
    if (popup->m_btnClose) return Tap(popup->m_btnClose, "close " + mh::EnumUtil::ToString(id));
    for (mh::UIButtonClose* close :
         popup->gameObject()->GetComponentsInChildren<mh::UIButtonClose>())
        if (close->m_PopupName == id) return Tap(close, "close " + mh::EnumUtil::ToString(id));
    return false;
}

/// Opens the chests waiting in the opening popup: "open all" when there are
/// several, else the one "open"; true when one opened.
bool OpenWaitingChests() {
    mh::PopupCardOpen* open = mh::PopupCardOpen::Instance();
    if (!open) return false;
    const int n = open->m_Opened;
    if (!Tap(open->m_ButtonOpenAll, "open all")) Tap(open->m_ButtonOpen, "open");
    return open->m_Opened > n;
}

/// Presses the free-money offer's watch button; false when it cannot take a tap.
bool PressWatch() {
    mh::PopupWatchAds* offer = mh::PopupWatchAds::Instance();
    if (!offer || offer->m_btnWatchAds.empty()) return false;
    return Tap(offer->m_btnWatchAds[0], "watch video");
}

/// The come-back offer: the video doubling when a video is ready, else the
/// five-fold for diamonds when they suffice and cost the least, else the
/// plain collect. False while no button takes taps yet (the popup's opening
/// guard) or while its doubling video plays.
bool AnswerComeBack() {
    mh::PopupComeBack* p = mh::PopupComeBack::Instance();
    if (!p || p->m_videoAsked) return false;
    if (Tap(p->m_btnAdsX2, "double the offline money by video")) return true;
    if (p->m_btnX5)
        if (auto* buy = p->m_btnX5->GetComponent<mh::UIButtonBuy>();
            buy && buy->CheckCanBuy() && p->m_priceDiamond <= 15 &&
            Tap(p->m_btnX5, "five times the offline money for diamonds"))
            return true;
    return Tap(p->m_btnCollect, "collect the offline money");
}

/// Double earnings: a video while less than ten minutes are left.
constexpr std::int64_t kExtendBelowMs = 10 * 60 * 1000;

bool BoostWanted() {
    const mh::TimeControl* time = mh::TimeControl::Instance();
    const mh::AdsController* ads = mh::AdsController::Instance();
    return ads && ads->IsRewardVideoLoaded() &&
           (!time->m_isX2Earning || time->m_DeltaTimeX2 < kExtendBelowMs);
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
    int index = 0;  ///< the object's or the staff slot's index in the room's list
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
        for (size_t i = 0; i < room->m_listInfoEmployee.size(); ++i) {
            const mh::InfoEmployee* slot = room->m_listInfoEmployee[i].get();
            if (!slot || !slot->m_canHire || slot->m_isHire) continue;
            out.push_back(
                {earns || carries ? 1 : 2, AutoAction::Kind::Hire, room, static_cast<int>(i),
                 slot->m_HireCost, slot->m_WageCost,
                 mh::EnumUtil::ToString(slot->m_Type) + " " + std::to_string(slot->m_Id)});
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

/// The first level of an object not built yet: a room's start is never held
/// back behind another room's price.
bool IsFirstLevel(const Candidate& c) {
    return c.kind == AutoAction::Kind::Level && c.room->m_ArrObjUpgrade[c.index]->m_CurLevel <= 1;
}

/// The camera as the player left it. The stand-in's taps fly the camera to
/// each room and object it buys for, about once a game minute, which in the
/// window would keep the view in close-ups and take the wheel and the drag
/// from the player; the purchase over, the view goes back to where it was.
class KeepCamera {
  public:
    KeepCamera() {
        if (!m_handler || !m_handler->m_cam) return;
        m_position = m_handler->transform()->localPosition();
        m_size = m_handler->m_cam->orthographicSize;
        m_canTouch = m_handler->m_CanTouch;
        m_flying = m_handler->Flying();
        m_flights = m_handler->Flights();
    }
    ~KeepCamera() {
        // Only a flight its taps started is undone: one the game was flying
        // already (the opening look, an incident's camera) goes on.
        if (!m_handler || !m_handler->m_cam || m_handler->Flights() == m_flights) return;
        m_handler->StopCameraRoutines();
        m_handler->transform()->SetLocalPosition(m_position);
        m_handler->m_cam->orthographicSize = m_size;
        m_handler->m_CanTouch = m_canTouch;
        // A flight the purchase's popup cut short (the opening look, the one
        // back from a popup) goes on to the overview, which gives touch back.
        if (m_flying) m_handler->LookAtOverview(0.5f);
    }
    KeepCamera(const KeepCamera&) = delete;
    KeepCamera& operator=(const KeepCamera&) = delete;

  private:
    plat::Ref<mh::CameraHandler> m_handler{mh::CameraHandler::Find()};
    plat::Vec3 m_position;
    float m_size = 0;
    bool m_canTouch = false;
    bool m_flying = false;
    int m_flights = 0;
};

bool Affordable(const Candidate& c, const BigNumber& cash, const BigNumber& wages) {
    BigNumber need = c.price;
    need.Add(wages).Add(c.wage);
    return cash.IsBiggerThan(need);
}

/// Buys the candidate in the open popup through its buttons: the object's
/// button and buy, the staff tab, the slot's button and hire, or the unlock
/// popup's unlock. True when the purchase went through.
bool PerformInPopup(const Candidate& c) {
    mh::UIManager* ui = mh::UIManager::Instance();
    if (c.kind == AutoAction::Kind::Unlock) {
        mh::PopupUnlockRoom* popup = mh::PopupUnlockRoom::Instance();
        if (!popup || !ui->IsOpen(PopupName::PopupUnlockRoom) ||
            popup->m_curTypeRoom != c.room->m_type)
            return false;
        return Tap(popup->m_btnPriceUnlock, "unlock") && c.room->m_isOpen;
    }
    mh::PopupUpgradeRoom* popup = mh::PopupUpgradeRoom::Instance();
    if (!popup || !ui->IsOpen(PopupName::PopupUpgradeRoom) || Room::Selected() != c.room)
        return false;
    if (c.kind == AutoAction::Kind::Level) {
        if (popup->m_tab != 0 && !Tap(popup->m_btnEquipment, "equipment tab")) return false;
        mh::UpgradeObject* obj = c.room->m_ArrObjUpgrade[c.index];
        mh::UIUpgradeItem* item = popup->m_infoShowUpgrade.get();
        if (!item || c.index >= static_cast<int>(popup->m_listBtnSelect.size())) return false;
        if (item->m_objectUpgrade.get() != obj &&
            !Tap(popup->m_listBtnSelect[c.index], "object " + std::to_string(c.index)))
            return false;
        const int before = obj->m_CurLevel;
        return Tap(item->m_btnUpgrade, "buy") && obj->m_CurLevel > before;
    }
    if (popup->m_tab != 1 && !Tap(popup->m_btnEmployee, "staff tab")) return false;
    mh::UIHireItem* panel = popup->m_showInfoEmployees.get();
    if (!panel) return false;
    if (panel->m_id != c.index || !panel->m_hireShown) {
        mh::UIButtonHireEmployee* shown = nullptr;
        for (mh::UIButtonHireEmployee* b : popup->m_listBtnSelectEmployee)
            if (b && b->m_idBtn == c.index) shown = b;
        if (!Tap(shown, "slot " + std::to_string(c.index))) return false;
    }
    return Tap(panel->m_btnHire, "hire") && c.room->m_listInfoEmployee[c.index]->m_isHire;
}

/// The HUD button a badge sits on.
plat::Button* ButtonOf(plat::GameObject* badge) {
    plat::Transform* parent = badge ? badge->transform()->parent() : nullptr;
    return parent ? parent->gameObject()->GetComponent<plat::Button>() : nullptr;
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
        case AutoAction::Kind::Claim:
            return "claim";
        case AutoAction::Kind::Travel:
            return "travel";
    }
    return "";
}

std::vector<AutoAction> AutoPlayer::TakeActions() {
    std::vector<AutoAction> out;
    out.swap(m_actions);
    return out;
}

void AutoPlayer::SetInputObserver(InputObserver observer) {
    Observer() = std::move(observer);
}

void AutoPlayer::Record(AutoAction a) {
    const mh::GameManager* gm = mh::GameManager::Instance();
    a.day = gm->m_PlayerInfo->m_Day;
    a.minute = gm->m_TimeCount;
    m_actions.push_back(std::move(a));
    ++m_count;
}

AutoPlayer::AutoPlayer() : m_previousCamera(mh::RoomCamera::Get()) {
    mh::RoomCamera::Install(&m_still);
}

AutoPlayer::~AutoPlayer() {
    if (mh::RoomCamera::Get() == &m_still) mh::RoomCamera::Install(m_previousCamera);
}

float AutoPlayer::StillCamera::ZoomBound(int i) const {
    // The scene camera's bounds, as the rooms would read them without it.
    if (const mh::CameraHandler* handler = mh::CameraHandler::Find())
        return handler->ZoomBounds[i <= 0 ? 0 : 1];
    return mh::RoomCamera::kDefaultZoomBounds[i <= 0 ? 0 : 1];
}

void AutoPlayer::Tick() {
    // A video is watched to its end at once.
    if (mh::SimulatedAdService* ads = AdStandIn(); ads && ads->Playing()) {
        Notify(AutoInput::Kind::VideoEnd, "video watched to its end", nullptr);
        ads->Finish();
    }
    mh::GameManager* gm = mh::GameManager::Instance();
    if (!gm || !gm->m_PlayerInfo || !mh::PlayScene::isAppear) return;
    const int minute = gm->m_PlayerInfo->m_Day * 1440 + gm->m_TimeCount;
    const long long frame = plat::Time::frameCount();
    const bool stopped = gm->m_deltatime == 0;
    if (minute == m_lastMinute && !(stopped && frame - m_lastFrame >= kFramesPerMinute)) return;
    m_lastMinute = minute;
    m_lastFrame = frame;
    m_travelledTo = 0;
    // A robbery's fight takes its taps first, even while a tutorial script
    // runs (day 3's asks for them).
    if (FightRobbery() || FollowTutorial()) return;
    // Its taps on rooms and the popups' closing would fly the camera; the
    // view stays where the player left it.
    KeepCamera keep;
    if (!PlayEvent() && !Answer() && !Research() && !CollectLoans() && !ClaimQuests() &&
        !Travel() && !OpenFreeMoney() && !OpenDoubleEarnings() && !PlayCards() &&
        !ShopWithDiamonds())
        Purchase();
}

bool AutoPlayer::FightRobbery() {
    mh::GameManager* gm = mh::GameManager::Instance();
    mh::UIManager* ui = mh::UIManager::Instance();
    auto* robbery = gm ? dynamic_cast<mh::RobberyEvent*>(gm->m_RobberyEvent) : nullptr;
    if (!robbery || !robbery->m_isEvent || robbery->m_numSecurity < 1 || !ui ||
        !ui->IsOpen(PopupName::PopupRobberyEvent))
        return false;
    const plat::Camera* cam = plat::Camera::main();
    const std::vector<mh::AIThief*> robbers = robbery->TappableRobbers();
    if (!cam || robbers.empty()) return false;
    for (size_t k = 0; k < robbers.size(); ++k) {
        const mh::AIThief* robber = robbers[(m_robberTurn + k) % robbers.size()];
        // His chest, where a finger would go.
        const plat::Vec3 at =
            cam->WorldToScreenPoint(robber->transform()->position() + plat::Vec3{0, 1.2f, 0});
        if (at.z < cam->nearClipPlane) continue;
        if (TapScreen({at.x, at.y}, "tap a robber")) {
            m_robberTurn = static_cast<int>((m_robberTurn + k + 1) % robbers.size());
            return true;
        }
    }
    return false;
}

bool AutoPlayer::FollowTutorial() {
    mh::UIManager* ui = mh::UIManager::Instance();
    mh::GameManager* gm = mh::GameManager::Instance();
    mh::TutorialControl* tut = mh::TutorialControl::Find();
    if (!ui || !gm || !tut) return false;
    // The hand: the button drawn under it.
    if (mh::PopupTutorial* overlay = mh::PopupTutorial::Find();
        overlay && ui->IsOpen(PopupName::PopupTutorial)) {
        plat::Vec2 at;
        if (overlay->Target() && overlay->HandScreenPoint(at))
            if (plat::Button* b = ButtonAt(at)) {
                // The hand points at purchases too (the first counter, a
                // post, a first hire): what they cost is recorded as such.
                const BigNumber before = gm->m_PlayerInfo->m_BTotalMoney;
                mh::PopupUpgradeRoom* popup = mh::PopupUpgradeRoom::Instance();
                const bool staffTab = popup && popup->m_tab == 1;
                Room* room = Room::Selected();
                // A button it cannot afford yet: the script waits, and so
                // does the stand-in (its other play would close the popup).
                if (!Tap(b, "where the tutorial's hand points")) return !tut->Running().empty();
                BigNumber price = before;
                price.Minus(gm->m_PlayerInfo->m_BTotalMoney);
                if (room && price.IsBiggerAndNotEquals(BigNumber(0, 0)))
                    RecordPurchase(staffTab ? AutoAction::Kind::Hire : AutoAction::Kind::Level,
                                   room->m_type, "tutorial " + b->gameObject()->name(), price);
                return true;
            }
        if (tut->Running().empty()) return false;
    }
    if (tut->Running().empty()) return false;
    // The arrow, where it stands on the screen.
    if (tut->m_canChooseRoom && tut->m_arrow && tut->m_arrow->activeInHierarchy())
        if (const plat::Camera* cam = plat::Camera::main()) {
            const plat::Vec3 p = cam->WorldToScreenPoint(tut->m_arrow->transform()->position() +
                                                         plat::Vec3{0, 5, 0});
            TapPoint({p.x, p.y}, "the tutorial's arrow");
            return true;
        }
    // A finished text waits for a tap: on the banner.
    if (mh::PopupMessage* banner = ui->m_popupMessage; banner && !tut->m_writeText) {
        for (auto [strip, text] : {std::pair{banner->m_Top, banner->m_txtMessageTop},
                                   std::pair{banner->m_Bot, banner->m_txtMessageBot}}) {
            plat::Vec2 at;
            if (strip && strip->activeInHierarchy() && text && !text->text.empty() &&
                text->text == tut->m_shownText && ScreenCentre(strip, at)) {
                TapPoint(at, "the tutorial's text");
                return true;
            }
        }
    }
    // The free unlock the tutorial offers.
    if (mh::PopupUnlockRoom* unlock = mh::PopupUnlockRoom::Instance();
        unlock && ui->IsOpen(PopupName::PopupUnlockRoom) && unlock->m_freeForm &&
        unlock->m_freeButtonShown && Tap(unlock->m_btnFreeUnlock, "free unlock"))
        return true;
    // The gift machine's reward from the roll the tutorial pointed at: collected.
    if (mh::PopupIEMachine* machine = mh::PopupIEMachine::Instance();
        machine && ui->IsOpen(PopupName::PopupIEMachine) && machine->m_RewardPanel &&
        machine->m_RewardPanel->activeSelf() &&
        Tap(machine->m_ButtonCloseReward, "collect the gift"))
        return true;
    // The tutorial holds the game: popups that wait for an answer are still
    // answered (the loan offer it walks through), nothing else is done.
    const mh::CameraHandler* cam = mh::CameraHandler::Find();
    if (gm->m_deltatime == 0 || (cam && !cam->m_CanTouch)) {
        Answer();
        return true;
    }
    return false;
}

bool AutoPlayer::ClaimQuests() {
    mh::UIManager* ui = mh::UIManager::Instance();
    mh::GameManager* gm = mh::GameManager::Instance();
    if (!ui || !gm || !ui->m_popupQuest) return false;
    if (!ui->IsOpen(PopupName::PopupQuest)) {
        if (!ui->IsIdle() || !ui->m_NotiQuest || !ui->m_NotiQuest->activeSelf()) return false;
        return Tap(ButtonOf(ui->m_NotiQuest), "quests");
    }
    mh::PopupQuest* list = mh::PopupQuest::Instance();
    if (!list) return false;
    for (mh::ItemTaskQuest* row : list->m_listItemTask)
        if (row && row->m_claiming) return true;  // the claim plays out first
    for (mh::ItemTaskQuest* row : list->m_listItemTask) {
        if (!row || !row->m_claimShown || !row->m_currentTask) continue;
        const mh::QuestInfo quest = *row->m_currentTask;
        if (!Tap(row->m_btnClaim, "claim the quest")) continue;
        AutoAction a;
        a.kind = AutoAction::Kind::Claim;
        a.room = quest.m_roomTarget ? quest.m_roomTarget->m_type : mh::ROOM_TYPE::DEFAULT;
        a.what = quest.m_name;
        a.reward = mh::EnumUtil::ToString(quest.m_QuestReward);
        a.amount = quest.m_QuestReward == mh::QuestReward::Reward_Money ? 0 : quest.m_valueClaim;
        Record(std::move(a));
        return true;
    }
    return Tap(ui->m_popupQuest->m_btnClose, "close PopupQuest");
}

bool AutoPlayer::PlayEvent() {
    mh::UIManager* ui = mh::UIManager::Instance();
    mh::GameManager* gm = mh::GameManager::Instance();
    if (!ui || !gm || !gm->m_PlayerInfo) return false;
    if (mh::IngameEventManager::m_Playing) return PlayInsideEvent();
    const mh::IngameEventConfig* config = mh::IngameEventManager::CurrentEvent();
    if (ui->IsOpen(PopupName::PopupIE)) {
        mh::PopupIngameEvent* popup = mh::PopupIngameEvent::Instance();
        if (popup && Tap(popup->m_ButtonGo, "join the event")) {
            AutoAction a;
            a.kind = AutoAction::Kind::Travel;
            a.what = "join the event " + mh::IngameEventManager::CurrentEventKey();
            a.amount = mh::GlobalConfig::IE_SCENE_ID;
            Record(std::move(a));
            m_travelledTo = mh::GlobalConfig::IE_SCENE_ID;
            m_eventDay0 = -1;
            m_joinedFromBank = true;
            return true;
        }
        m_eventLooked = gm->m_PlayerInfo->m_Day;
        return ClosePopup(PopupName::PopupIE);
    }
    if (m_eventDone || !config || gm->m_idScene != 1 || !ui->IsIdle() ||
        m_eventLooked == gm->m_PlayerInfo->m_Day || !mh::IngameEventManager::IsEventStarted() ||
        mh::IngameEventManager::IsEventEnded())
        return false;
    const mh::PlayerInfo& p = *gm->m_PlayerInfo;
    const auto now = mh::IngameEventManager::Now();
    if (!now ||
        !mh::ierules::CheckJoin(*config, *now, gm->m_idScene, p.m_BTotalMoneyIncome,
                                p.IsOwned2StarsCard(), mh::GlobalConfig::IE_ENABLE_JOIN_REQUIRE)
             .All())
        return false;
    return Tap(ui->m_ButtonShowIngameEvent, "event");
}

namespace {

/// The shop's free token claim can be had now: one of today's claims is
/// left and the claim is ready, or (`byVideo`) a video is ready to skip its
/// wait.
bool FreeTokensOnOffer(const mh::PlayerInfo& p, bool byVideo) {
    const mh::IngameEventManager* m = mh::IngameEventManager::Instance();
    const mh::AdsController* ads = mh::AdsController::Instance();
    return m && p.m_IngameEvent.m_FreeTokenAvailable > 0 &&
           (m->GetFreeToken() > 0 || (byVideo && ads && ads->IsRewardVideoLoaded()));
}

}  // namespace

bool AutoPlayer::PlayInsideEvent() {
    mh::UIManager* ui = mh::UIManager::Instance();
    mh::GameManager* gm = mh::GameManager::Instance();
    mh::PlayerInfo& p = *gm->m_PlayerInfo;
    if (m_eventDay0 < 0) m_eventDay0 = p.m_Day;
    auto leaveTo = [&] {
        int bank = plat::PlayerPrefs::GetInt("CurrentIdScene", 1);
        return bank >= 1 && bank <= 4 ? bank : 1;
    };
    for (PopupName id : {PopupName::PopupLeaveIE, PopupName::PopupIEEnded}) {
        if (!ui->IsOpen(id) || !ui->m_CurrentCanvas) continue;
        mh::UIPopup* popup = ui->m_CurrentCanvas->GetPopup(id);
        auto* leave = popup ? popup->GetComponent<mh::PopupLeaveIE>() : nullptr;
        const int to = leaveTo();
        if (leave && Tap(leave->m_ButtonLeave, "leave the event")) {
            AutoAction a;
            a.kind = AutoAction::Kind::Travel;
            a.what = "leave the event";
            a.amount = to;
            Record(std::move(a));
            m_travelledTo = to;
            m_eventDone = true;
        }
        return true;
    }
    if (ui->IsOpen(PopupName::PopupIEMachine)) {
        mh::PopupIEMachine* machine = mh::PopupIEMachine::Instance();
        if (!machine) return ClosePopup(PopupName::PopupIEMachine);
        if (machine->m_RewardPanel && machine->m_RewardPanel->activeSelf()) {
            Tap(machine->m_ButtonCloseReward, "collect the gift");
            return true;  // the reward shows first
        }
        if (Tap(machine->m_ButtonRoll, "roll the gift machine")) return true;
        if (Tap(machine->m_ButtonLevelUp, "level up the gift machine")) return true;
        return ClosePopup(PopupName::PopupIEMachine);
    }
    const int minute = p.m_Day * 1440 + gm->m_TimeCount;
    // The claim's video once a game day: today's claims then last a few days.
    const bool videoToday = m_tokenVideoDay != p.m_Day;
    if (ui->IsOpen(PopupName::PopupBuyIEToken)) {
        // One tap a showing: a claim that paid closes the popup itself.
        mh::PopupBuyIEToken* tokens = mh::PopupBuyIEToken::Instance();
        if (!m_tokenAsked && tokens && Tap(tokens->m_ButtonFree, "free tokens")) {
            m_tokenAsked = true;
            m_tokensBefore = p.m_IngameEvent.m_Token;
            return true;
        }
        if (!m_tokenAsked && tokens && m_tokenVideoDay != p.m_Day &&
            Tap(tokens->m_ButtonWatch, "free tokens by video")) {
            m_tokenAsked = true;
            m_tokensBefore = p.m_IngameEvent.m_Token;
            m_tokenVideoDay = p.m_Day;
            return true;
        }
        // Nothing to tap, or a tap that paid nothing (no video played):
        // the offer is looked at again an hour later.
        if (!m_tokenAsked || p.m_IngameEvent.m_Token == m_tokensBefore)
            m_tokenRetryAt = minute + 60;
        return ClosePopup(PopupName::PopupBuyIEToken);
    }
    m_tokenAsked = false;
    if (ui->IsOpen(PopupName::PopupShop)) {
        mh::PopupShop* shop = mh::PopupShop::Instance();
        plat::Transform* free = shop && !shop->m_GroupEventBtns.empty()
                                    ? shop->m_GroupEventBtns[0]->transform()->Find("BtnToken0")
                                    : nullptr;
        if (free && minute >= m_tokenRetryAt && FreeTokensOnOffer(p, videoToday) &&
            Tap(free->gameObject(), "free tokens offer"))
            return true;
        return ClosePopup(PopupName::PopupShop);
    }
    if (!ui->IsIdle()) return false;
    // A visit it made from a bank is short; a run that began inside the
    // event stays until the event ends.
    if ((m_joinedFromBank && p.m_Day - m_eventDay0 >= kEventDays) ||
        mh::IngameEventManager::IsEventEnded())
        return Tap(ui->m_ButtonLeaveEvent, "leave the event");
    if (minute >= m_tokenRetryAt && FreeTokensOnOffer(p, videoToday) && Tap(ui->m_btnShop, "shop"))
        return true;
    const bool canRoll = p.m_IngameEvent.m_Token >= mh::GlobalConfig::IE_MACHINE_ROLL_PRICE;
    const bool canLevel =
        p.m_IngameEvent.m_RNGMachineLevel < mh::GlobalConfig::IE_MAX_MACHINE_LEVEL &&
        p.m_BTotalMoney.IsBiggerThan(
            mh::ierules::LevelUpPrice(p.m_IngameEvent.m_RNGMachineLevel + 1,
                                      mh::ResearchBonus(mh::RESEARCH_NAME::Decrease_Cost_Tree)));
    if (!canRoll && !canLevel) return false;
    mh::IEMachine* machine = plat::Engine::Get().FindObjectOfType<mh::IEMachine>();
    if (!machine) return false;
    // A tap on the machine in the event world, as on a room.
    Notify(AutoInput::Kind::Room, "gift machine", nullptr);
    machine->OnTapped();
    return true;
}

bool AutoPlayer::Travel() {
    mh::UIManager* ui = mh::UIManager::Instance();
    mh::GameManager* gm = mh::GameManager::Instance();
    if (!ui || !gm || !ui->m_popupWorldMap) return false;
    const int world = gm->m_idScene;
    const int look = world * 10000 + gm->m_PlayerInfo->m_Day;
    if (!ui->IsOpen(PopupName::PopupWorldMap)) {
        if (!ui->IsIdle() || !ui->m_NotiWorldMap || !ui->m_NotiWorldMap->activeSelf() ||
            m_mapLooked == look)
            return false;
        return Tap(ButtonOf(ui->m_NotiWorldMap), "world map");
    }
    mh::PopupWorldMap* map = mh::PopupWorldMap::Instance();
    // Card index `world` is the next bank's.
    mh::ItemWorldMap* next = map && world >= 1 && world < static_cast<int>(map->m_listWorld.size())
                                 ? map->m_listWorld[world]
                                 : nullptr;
    if (next && next->m_canOpen &&
        Tap(next->m_btnOnpenWorld, "go to bank " + std::to_string(next->m_id))) {
        AutoAction a;
        a.kind = AutoAction::Kind::Travel;
        a.what = "bank " + std::to_string(next->m_id);
        a.amount = next->m_id;
        Record(std::move(a));
        m_travelledTo = next->m_id;
        return true;
    }
    m_mapLooked = look;
    return Tap(ui->m_popupWorldMap->m_btnClose, "close PopupWorldMap");
}

bool AutoPlayer::OpenFreeMoney() {
    mh::UIManager* ui = mh::UIManager::Instance();
    const mh::AdsController* ads = mh::AdsController::Instance();
    if (!ui || !ui->IsIdle() || !ads || !ads->IsRewardVideoLoaded()) return false;
    return Tap(ui->m_Ads, "free money") && ui->IsOpen(PopupName::PopupWatchAds);
}

bool AutoPlayer::OpenDoubleEarnings() {
    mh::UIManager* ui = mh::UIManager::Instance();
    mh::GameManager* gm = mh::GameManager::Instance();
    // From the second day: the first belongs to the bank's own start.
    if (!ui || !ui->IsIdle() || !gm || gm->m_PlayerInfo->m_Day < 2 || !BoostWanted()) return false;
    return Tap(HudButton(mh::ButtonName::Button_DoubleEarnings), "double earnings") &&
           ui->IsOpen(PopupName::PopupDoubleEarnings);
}

bool AutoPlayer::Answer() {
    mh::UIManager* ui = mh::UIManager::Instance();
    mh::GameManager* gm = mh::GameManager::Instance();
    if (!ui || !gm) return false;
    const std::vector<PopupName> open = ui->OpenPopups();
    auto top = std::find_if(open.rbegin(), open.rend(), WaitsForAnswer);
    if (top == open.rend()) {
        m_waited = 0;
        return false;
    }
    const PopupName id = *top;
    bool answered = false;
    switch (id) {
        case PopupName::PopupSyncData:
            // A further-ahead cloud copy on offer is loaded.
            if (mh::PopupSyncData* sync = mh::PopupSyncData::Instance())
                answered = Tap(sync->m_btnSync, "load the cloud copy");
            break;
        case PopupName::PopupLoanEvent:
            if (auto* loan = dynamic_cast<mh::PopupLoanEvent*>(mh::FindTarget<mh::ILoanOffer>())) {
                const mh::AdsController* ads = mh::AdsController::Instance();
                if (mh::PopupLoanEvent::CanAfford()) {
                    answered = Tap(loan->m_btnAccept, "accept the loan");
                } else if (ads && ads->IsRewardVideoLoaded() && !loan->m_videoAsked) {
                    // The free answer: the video's reward accepts the loan a
                    // few frames later, so the offer stays open meanwhile.
                    if (Tap(loan->m_btnAcceptAds, "accept the loan by video")) return true;
                }
                // No video, or a video asked for a minute ago that did not
                // accept (the remove-ads offer instead): declined, so the
                // clock never stays stopped.
                if (!answered) answered = Tap(loan->m_btnDeny, "decline the loan");
            }
            break;
        case PopupName::PopupWatchAds:
            // The free-money offer: watch its video when one is ready.
            answered = PressWatch();
            break;
        case PopupName::PopupRemoveAds:
            // In place of the tenth video: watch it, so later videos play.
            if (auto* offer = mh::PopupRemoveAds::Instance(); offer && offer->m_OpenType == 0)
                answered = Tap(offer->m_btnWatch, "watch the video");
            break;
        case PopupName::PopupComeBack:
            // Its close would take the money plain: the better ways first.
            if (const auto* p = mh::PopupComeBack::Instance(); p && p->m_videoAsked)
                return true;  // the doubling video's reward pays it
            answered = AnswerComeBack();
            break;
        case PopupName::PopupBuyAssistant:
            // The assistant offer in front of the come-back money: taken.
            if (auto* offer = mh::PopupBuyAssistant::Instance())
                answered = Tap(offer->m_btnBuy, "take the assistant");
            break;
        case PopupName::PopupCardOpen:
            // A chest a video gave waits in its popup: opened, then closed.
            if (const auto* open = mh::PopupCardOpen::Instance(); open && open->m_OpenCount > 0)
                answered = OpenWaitingChests();
            break;
        case PopupName::PopupSaleOff:
        case PopupName::PopupStarterPack:
        case PopupName::PopupManagerPack:
        case PopupName::PopupEventPack:
            // A timed offer: the store takes no payment here, so it is taken.
            for (mh::PopupOffer* offer : plat::Engine::Get().FindObjectsOfType<mh::PopupOffer>())
                if (offer->gameObject()->activeInHierarchy() && !answered)
                    answered = Tap(offer->m_btnBuy, "get the offer");
            break;
        case PopupName::PopupDoubleEarnings:
            // Opened to extend the boost: its video, then the close.
            if (auto* boost = mh::PopupDoubleEarnings::Instance(); boost && BoostWanted())
                Tap(boost->m_btnAds, "extend double earnings by video");
            break;
        default:
            break;
    }
    if (!answered) answered = ClosePopup(id);
    if (!answered) {
        // A close button takes taps half a second after its popup showed.
        // One that never does must not stop the game for the rest of the
        // run: after a game hour's looks the popup is put away, which the
        // input observer is told as what no player could do.
        if (++m_waited < kMinutesToWait) return true;
        Notify(AutoInput::Kind::Forced, "put away " + mh::EnumUtil::ToString(id), nullptr);
        ui->HidePopup(id, true);
    }
    m_waited = 0;
    AutoAction a;
    a.kind = AutoAction::Kind::Answer;
    a.what = mh::EnumUtil::ToString(id);
    Record(std::move(a));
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
        return Tap(button, "research") && ui->IsOpen(PopupName::PopupTechnologies);
    }
    mh::PopupTechnology* popup = mh::PopupTechnology::Instance();
    mh::UIInfoUpgradeTech* panel = popup ? popup->m_infoUpgrade.get() : nullptr;
    std::string what;
    if (panel) {
        const mh::ResearchInfo* shown =
            panel->m_ItemUpgrade ? panel->m_ItemUpgrade->Info() : nullptr;
        const std::string name = shown ? mh::EnumUtil::ToString(shown->m_reseachName) : "";
        if (Tap(panel->m_btnClaim, "claim the research")) {
            what = "claim " + name;
        } else if (Tap(panel->m_btnfree, "finish the research free")) {
            what = "finish free " + name;
        } else if (Tap(panel->m_btnAccelerate, "speed up the research")) {
            // The skip group opens; its video button takes a tap with a video loaded.
            if (Tap(panel->m_btnAdsSkipResearch, "skip the research by video"))
                what = "skip by video " + name;
        } else if (!tech->m_isReseach && !tech->m_isCompleteReseach) {
            // The cheapest node the light pays for: a tap on it, then start.
            mh::ItemButtonUpgradeTech* pick = nullptr;
            for (mh::ItemButtonUpgradeTech* node : popup->m_itemButtonUpgradeTeches)
                if (node->IsCanReseach() && (!pick || node->GetPrice() < pick->GetPrice()))
                    pick = node;
            if (pick && Tap(pick->m_btnSelected, "research node") &&
                Tap(panel->m_btnReseach, "start the research") && tech->m_isReseach)
                what = "start " + mh::EnumUtil::ToString(pick->Info()->m_reseachName) + " for " +
                       std::to_string(static_cast<int>(pick->GetPrice())) + " light";
        }
    }
    ClosePopup(PopupName::PopupTechnologies);
    if (what.empty()) return true;
    AutoAction a;
    a.kind = AutoAction::Kind::Research;
    a.what = what;
    Record(std::move(a));
    return true;
}

bool AutoPlayer::CollectLoans() {
    mh::UIManager* ui = mh::UIManager::Instance();
    mh::LoanControl* loan = mh::LoanControl::Find();
    if (!ui || !loan) return false;
    if (!ui->IsOpen(PopupName::PopupLoanBook)) {
        if (!loan->HasCompleteLoan() || !ui->IsIdle()) return false;
        return Tap(ui->m_btnLoanBook, "loan book");
    }
    // The rows are built at the end of the frame the book opened in.
    auto* book = plat::SceneSingleton<mh::PopupLoanBook>::Get();
    bool collected = false;
    if (book)
        for (mh::ItemLoanBook* row : book->Rows()) {
            if (!row->m_resultShown) continue;
            const bool pays = row->m_isDone;
            const std::string payout = row->m_payout;
            if (!Tap(row->m_btnResult, "loan result")) continue;
            collected = true;
            AutoAction a;
            a.kind = AutoAction::Kind::Answer;
            a.room = mh::ROOM_TYPE::VIPLoan;
            a.what = pays ? "collect loan " + payout : std::string("delete failed loan");
            Record(std::move(a));
        }
    if (!collected) ClosePopup(PopupName::PopupLoanBook);
    return true;
}

namespace {

/// While the tutorial still has days to play, the first hire of each room
/// it opens for free (money printing, day security) is kept back, with the
/// post that hire needs: its scripts wait for that hire with the clock
/// stopped.
BigNumber TutorialReserve(const mh::GameManager& gm) {
    BigNumber keep(0, 0);
    if (!gm.m_onTutorial) return keep;
    for (mh::ROOM_TYPE t : {mh::ROOM_TYPE::MoneyPrint, mh::ROOM_TYPE::DaySecurity}) {
        const Room* room = gm.GetRoom<Room>(t);
        if (!room || room->m_isOpen || room->m_listInfoEmployee.empty() ||
            !room->m_listInfoEmployee[0])
            continue;
        // The hire, and the post it needs first when that is not bought yet.
        BigNumber cost = room->m_listInfoEmployee[0]->m_HireCost;
        if (!room->m_listInfoEmployee[0]->m_canHire && !room->m_ArrObjUpgrade.empty() &&
            room->m_ArrObjUpgrade[0])
            cost.Add(room->m_ArrObjUpgrade[0]->GetPrice());
        if (cost.IsBiggerAndNotEquals(keep)) keep = cost;
    }
    return keep;
}

/// The purchase the rule picks now, or none.
std::optional<Candidate> Choose() {
    mh::GameManager* gm = mh::GameManager::Instance();
    const BigNumber cash = gm->m_PlayerInfo->m_BTotalMoney;
    BigNumber wages = DailyWages(*gm);
    wages.Add(TutorialReserve(*gm));
    std::vector<Candidate> all = Candidates(*gm);
    BigNumber kept = wages;
    Candidate* saved = SavingFor(*gm, all);
    if (!saved) saved = QuickCycleLevel(*gm, all);
    // Saving holds the rest back only for what the cash and a day's profit
    // reach: a price further off would stop every purchase for days.
    if (saved) {
        BigNumber reach = cash;
        const BigNumber profit = gm->m_PlayerInfo->GetLastDayProfit();
        if (profit.IsBiggerAndNotEquals(BigNumber(0, 0))) reach.Add(profit);
        BigNumber need = saved->price;
        need.Add(wages);
        if (need.IsBiggerAndNotEquals(reach)) saved = nullptr;
    }
    if (saved) {
        saved->tier = 0;
        kept.Add(saved->price);
    }
    std::vector<Candidate> affordable;
    for (Candidate& c : all)
        if (Affordable(c, cash, c.tier == 0 || IsFirstLevel(c) ? wages : kept))
            affordable.push_back(std::move(c));
    if (affordable.empty()) return std::nullopt;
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
    return affordable[ties > 1 ? plat::Random::Range(0, static_cast<int>(ties)) : 0];
}

}  // namespace

int AutoPlayer::AffordablePaying() const {
    mh::GameManager* gm = mh::GameManager::Instance();
    if (!gm || !gm->m_PlayerInfo) return 0;
    const BigNumber cash = gm->m_PlayerInfo->m_BTotalMoney;
    const BigNumber wages = DailyWages(*gm);
    int n = 0;
    for (const Candidate& c : Candidates(*gm))
        if (c.tier == 1 && Affordable(c, cash, wages)) ++n;
    return n;
}

bool AutoPlayer::Purchase() {
    mh::UIManager* ui = mh::UIManager::Instance();
    if (!ui) return false;
    const std::optional<Candidate> pick = Choose();
    const bool roomOpen = ui->IsOpen(PopupName::PopupUpgradeRoom);
    const bool unlockOpen = ui->IsOpen(PopupName::PopupUnlockRoom);
    if (roomOpen || unlockOpen) {
        // A popup of an earlier purchase: the next purchase it offers is made
        // in it, and otherwise it is closed first.
        const bool here = pick && (pick->kind == AutoAction::Kind::Unlock ? unlockOpen : roomOpen);
        if (here && PerformInPopup(*pick))
            RecordPurchase(pick->kind, pick->room->m_type, pick->what, pick->price);
        else
            ClosePopup(roomOpen ? PopupName::PopupUpgradeRoom : PopupName::PopupUnlockRoom);
        return true;
    }
    if (!pick || !TapRoom(*pick->room)) return false;
    if (PerformInPopup(*pick))
        RecordPurchase(pick->kind, pick->room->m_type, pick->what, pick->price);
    return true;
}

void AutoPlayer::RecordPurchase(AutoAction::Kind kind, mh::ROOM_TYPE room, std::string what,
                                mh::BigNumber price) {
    AutoAction a;
    a.kind = kind;
    a.room = room;
    a.what = std::move(what);
    a.price = price;
    Record(std::move(a));
}

// ---- manager cards --------------------------------------------------------------------

namespace {

/// Taps the HUD's card button (the one shown); true when the collection opened.
bool OpenCollection() {
    Tap(HudButton(mh::ButtonName::ButtonCardCollection), "cards");
    mh::UIManager* ui = mh::UIManager::Instance();
    return ui && ui->IsOpen(PopupName::PopupCardCollection) && mh::PopupCardCollection::Instance();
}

void CloseCardScreens() {
    for (PopupName id :
         {PopupName::PopupCardOpen, PopupName::PopupCardOpenInfo, PopupName::PopupCardInfo,
          PopupName::PopupCardAssign, PopupName::PopupCardCollection, PopupName::PopupUpgradeRoom})
        ClosePopup(id);
}

}  // namespace

bool AutoPlayer::PlayCards() {
    mh::UIManager* ui = mh::UIManager::Instance();
    mh::GameManager* gm = mh::GameManager::Instance();
    if (!ui || !ui->IsIdle() || !gm || !gm->m_PlayerInfo || !mh::CardManager::Instance())
        return false;
    return OpenFreeChest() || RankUpCard() || AssignBestFit();
}

bool AutoPlayer::OpenFreeChest() {
    mh::PlayerInfo& p = *mh::GameManager::Instance()->m_PlayerInfo;
    // The free chest refills on real time, every three hours, as research
    // and double earnings run on it; a wait is skipped by the chest's video,
    // as theirs are, within today's allowance.
    const bool ready = mh::CardDraw::CanOpen(p, mh::CARD_RARITY::RARE);
    const mh::AdsController* ads = mh::AdsController::Instance();
    // From the second day, as the double earnings: the first belongs to the
    // bank's own start.
    const int day = p.m_Day;
    const bool byVideo = !ready && day >= 2 && day != m_chestVideoDay &&
                         p.m_FreeChestAvailable > 0 && ads && ads->IsRewardVideoLoaded();
    if (!(ready || byVideo) || !OpenCollection()) return false;
    mh::PopupCardCollection* c = mh::PopupCardCollection::Instance();
    bool opened = false;
    if (!c->m_ChestButtons.empty() && Tap(c->m_ChestButtons[0], "free chest"))
        if (mh::PopupCardOpenInfo* info = mh::PopupCardOpenInfo::Instance()) {
            if (ready && Tap(info->m_ButtonOpen, "open the chest")) opened = OpenWaitingChests();
            // The video's reward opens the chest's popup when it ends.
            else if (!ready && Tap(info->m_ButtonOpenAd, "free chest by video")) {
                m_chestVideoDay = day;
                opened = true;
            }
        }
    CloseCardScreens();
    return opened;
}

bool AutoPlayer::RankUpCard() {
    mh::PlayerInfo& p = *mh::GameManager::Instance()->m_PlayerInfo;
    if (p.IsReadyForRankUp() == 0) return false;
    bool any = false;
    for (const mh::CardInfo& r : p.m_CardInfos)
        any |= r.m_Unlocked == 1 && r.m_Rank < 20 && r.IsReadyForRankUp();
    if (!any || !OpenCollection()) return false;
    mh::PopupCardCollection* c = mh::PopupCardCollection::Instance();
    bool ranked = false;
    for (mh::CardTile& t : c->m_Tiles) {
        if (!t.m_RankUp || !t.m_RankUp->gameObject()->activeInHierarchy()) continue;
        if (!Tap(t.m_Button, "card")) continue;
        if (mh::PopupCardInfo* info = mh::PopupCardInfo::Instance()) {
            const int n = info->m_RankUps;
            Tap(info->m_ButtonRankUp, "rank up");
            ranked = info->m_RankUps > n;
        }
        break;
    }
    CloseCardScreens();
    return ranked;
}

bool AutoPlayer::AssignBestFit() {
    mh::GameManager* gm = mh::GameManager::Instance();
    mh::PlayerInfo& p = *gm->m_PlayerInfo;
    mh::CardManager& cards = *mh::CardManager::Instance();
    if (p.GetAmountCardOwned() == 0) return false;
    for (mh::RoomBase* base : gm->m_listRoom) {
        Room* room = dynamic_cast<Room*>(base);
        if (!room || !room->m_isOpen || !mh::CardManager::IsSupportManager(room->m_type)) continue;
        const mh::Card* here =
            cards.GetCard(p.GetAssignedCardFromRoom(room->m_type, gm->m_idScene, 0));
        if (here && here->m_Room == mh::CardManager::GetCardRoomByRoom(room->m_type)) continue;
        int best = 0;
        const std::vector<int> order =
            mh::CardRanking::AssignOrder(p, cards, room->m_type, gm->m_idScene, best);
        // Only a card of the room's kind that works nowhere else: moving one
        // from its own room would leave that room short.
        if (best == 0 || p.GetRoomAssiningCard(gm->m_idScene, order[0]) != mh::ROOM_TYPE::DEFAULT)
            continue;
        // A tap on the room, the manager tab, its assign button, the first tile.
        if (!TapRoom(*room)) continue;
        mh::PopupUpgradeRoom* popup = mh::PopupUpgradeRoom::Instance();
        bool done = false;
        if (popup && Tap(popup->m_btnManager, "manager tab") && Tap(popup->m_btnAssign, "assign"))
            if (mh::PopupCardAssign* assign = mh::PopupCardAssign::Instance();
                assign && !assign->m_Tiles.empty()) {
                const int n = assign->m_Assigned;
                Tap(assign->m_Tiles[0].m_Button, "card");
                Tap(assign->m_ButtonConfirm, "confirm");
                done = assign->m_Assigned > n;
            }
        CloseCardScreens();
        if (!done) continue;
        AutoAction a;
        a.kind = AutoAction::Kind::Answer;
        a.room = room->m_type;
        a.what = "assign manager";
        Record(std::move(a));
        return true;
    }
    return false;
}

// ---- the shop --------------------------------------------------------------------------

bool AutoPlayer::ShopWithDiamonds() {
    mh::UIManager* ui = mh::UIManager::Instance();
    mh::GameManager* gm = mh::GameManager::Instance();
    if (!ui || !ui->IsIdle() || !gm || !gm->m_PlayerInfo) return false;
    mh::PlayerInfo& p = *gm->m_PlayerInfo;
    // Once a game day, keeping a reserve for the come-back offer's x5.
    const int day = gm->m_idScene * 10000 + p.m_Day;
    if (day == m_shopDay) return false;
    const int epic = mh::CardDraw::ChestPrice(mh::CARD_RARITY::EPIC, 1);
    const bool chest = p.m_TotalDiamond >= epic + kDiamondReserve;
    const bool warp = !chest && p.m_TotalDiamond >= 15 + kDiamondReserve;
    if (!chest && !warp) return false;
    m_shopDay = day;
    mh::UIButton* button = HudButton(mh::ButtonName::ButtonShop);
    if (!Tap(button, "shop") || !ui->IsOpen(PopupName::PopupShop)) return false;
    mh::PopupShop* shop = mh::PopupShop::Instance();
    const int before = p.m_TotalDiamond;
    std::string what;
    if (shop && chest && shop->m_ChestButtons.size() > 1 &&
        Tap(shop->m_ChestButtons[1], "chest in the shop")) {
        // The chest popup sells it (only while no key is left); the opening
        // popup opens it.
        mh::PopupCardOpenInfo* info = mh::PopupCardOpenInfo::Instance();
        if (info && Tap(info->m_ButtonBuy, "buy a chest")) {
            if (mh::PopupCardOpen* open = mh::PopupCardOpen::Instance())
                if (!Tap(open->m_ButtonOpenAll, "open all")) Tap(open->m_ButtonOpen, "open");
            what = "chest";
        }
        ClosePopup(PopupName::PopupCardOpen);
        ClosePopup(PopupName::PopupCardOpenInfo);
    }
    if (what.empty() && shop && !shop->m_TimeWarpButtons.empty() &&
        p.m_TotalDiamond >= 15 + kDiamondReserve &&
        Tap(shop->m_TimeWarpButtons[0], "time warp in the shop")) {
        if (mh::PopupTimewarp* offer = mh::PopupTimewarp::Instance())
            Tap(offer->m_btnBuyTimeWarp, "buy the time warp");
        what = "time warp";
    }
    CloseCardScreens();
    ClosePopup(PopupName::PopupTimeWarp);
    ClosePopup(PopupName::PopupShop);
    if (p.m_TotalDiamond >= before) return true;  // it looked, bought nothing
    AutoAction a;
    a.kind = AutoAction::Kind::Answer;
    a.what = "shop: " + what;
    a.amount = before - p.m_TotalDiamond;
    Record(std::move(a));
    return true;
}

}  // namespace app
