// The five day scripts of bank 1. Each writes "Day" + world one day ahead as
// soon as its room is open or its first hire is done, so that a restart
// that day plays the next day's script; the in-memory day is left alone.

#include "characters/AICustomer.h"
#include "characters/AIForkLift.h"
#include "characters/AILoanOffice.h"
#include "characters/AISecurity.h"
#include "characters/AIStaff.h"
#include "characters/AIThief.h"
#include "core/GameManager.h"
#include "core/InfoEmployee.h"
#include "core/PlayerInfo.h"
#include "core/Yielders.h"
#include "events/RobberyEvent.h"
#include "platform/Animator.h"
#include "platform/NavigationAgent.h"
#include "platform/PlayerPrefs.h"
#include "platform/Pool.h"
#include "platform/Ui.h"
#include "popups/PopupQuest.h"
#include "popups/PopupUpgradeRoom.h"
#include "progression/TutorialControl.h"
#include "progression/TutorialHud.h"
#include "rooms/LoanControl.h"
#include "rooms/MoneyPrint.h"
#include "rooms/Room.h"
#include "rooms/RoomCamera.h"
#include "rooms/RoomRecords.h"
#include "rooms/SecurityControl.h"
#include "rooms/TransactionOffice.h"
#include "rooms/UpgradeObject.h"
#include "ui/CameraHandler.h"
#include "ui/UIManager.h"
#include "ui/UIPopup.h"

namespace mh {

using namespace tutorial;

namespace {

/// The room list's entries the scripts address: 0 money printing, 1 day
/// security, 2 teller counters, 3 VIP loan, 4 night security.
Room* Entry(int i) {
    GameManager* gm = GameManager::Instance();
    if (!gm || i < 0 || i >= static_cast<int>(gm->m_listRoom.size())) return nullptr;
    // The list is in room-kind order; the kinds 0 to 4 are those entries.
    return gm->GetRoom<Room>(static_cast<ROOM_TYPE>(i));
}

plat::Vec3 PositionOf(const plat::Component* c) {
    return c ? c->transform()->position() : plat::Vec3{};
}

void WriteDayAhead(int day) {
    GameManager* gm = GameManager::Instance();
    const int world = gm ? gm->m_idScene : 1;
    plat::PlayerPrefs::SetInt("Day" + std::to_string(world), day);
}

void ShowOverlay() {
    if (UIManager* ui = UIManager::Instance()) ui->ShowPopup(PopupName::PopupTutorial);
}

void HideOverlay() {
    if (UIManager* ui = UIManager::Instance()) ui->HidePopup(PopupName::PopupTutorial, true);
}

/// The hand on `target` (the choose hand for HUD buttons, else the buy hand).
void Hand(plat::GameObject* target, bool choose) {
    ShowOverlay();
    if (PopupTutorial* p = PopupTutorial::Find()) {
        // The overlay draws over the popup whose button it points at.
        p->transform()->SetAsLastSibling();
        p->SetHandPos(target, choose);
    }
}

void ParkHand() {
    Hand(nullptr, false);
}

plat::GameObject* ObjectOf(const plat::Component* c) {
    return c ? c->gameObject() : nullptr;
}

PopupUpgradeRoom* RoomPopup() {
    return PopupUpgradeRoom::Instance();
}

plat::GameObject* UpgradeButton() {
    PopupUpgradeRoom* p = RoomPopup();
    return p && p->m_infoShowUpgrade ? ObjectOf(p->m_infoShowUpgrade->m_btnUpgrade) : nullptr;
}

/// On the staff tab the panel's button hires.
plat::GameObject* HireButton() {
    PopupUpgradeRoom* p = RoomPopup();
    return p && p->m_showInfoEmployees ? ObjectOf(p->m_showInfoEmployees->m_btnHire) : nullptr;
}

bool StaffPanelShown() {
    PopupUpgradeRoom* p = RoomPopup();
    return p && p->m_ObjEmployees && p->m_ObjEmployees->activeInHierarchy();
}

void Select(Room* room) {
    if (room) SelectRoom(room);
}

void HideRoomPopup() {
    if (UIManager* ui = UIManager::Instance()) ui->HidePopup(PopupName::PopupUpgradeRoom, true);
}

void SetShown(plat::GameObject* obj, bool on) {
    if (obj) obj->SetActive(on);
}

void StopCamera() {
    if (CameraHandler* cam = CameraHandler::Find()) cam->StopCameraRoutines();
}

void ResetPan() {
    if (CameraHandler* cam = CameraHandler::Find()) cam->OnResetpan();
}

void UnlockEffect(Room* room) {
    if (!room) return;
    plat::ObjectPool::Spawn("FxConfetti", room->transform()->position());
    room->SetCanSelect(true);
}

RobberyEvent* Robbery() {
    GameManager* gm = GameManager::Instance();
    return gm ? dynamic_cast<RobberyEvent*>(gm->m_RobberyEvent) : nullptr;
}

AIThief* FirstRobber() {
    RobberyEvent* r = Robbery();
    return r && !r->m_listThief.empty() ? r->m_listThief[0] : nullptr;
}

}  // namespace

namespace {

/// Waits until `done`, with the hand on `button`. While that button cannot
/// take a tap (its price is above the cash), the clock the script stopped
/// runs, so the bank earns what the purchase needs; it stops again once the
/// button can be pressed.
plat::Routine WaitForPurchase(std::function<bool()> done,
                              std::function<plat::GameObject*()> button) {
    GameManager* gm = GameManager::Instance();
    const bool stopped = gm && gm->m_deltatime == 0;
    while (!done()) {
        if (stopped) {
            plat::GameObject* b = button();
            auto* target = b ? b->GetComponent<plat::Button>() : nullptr;
            if (target && !target->IsInteractable())
                RestoreClock();
            else
                StopClock();
        }
        co_await plat::NextFrame();
    }
    if (stopped) StopClock();
}

}  // namespace

plat::Routine TutorialControl::HireFirst(Room* room) {
    auto slot = [room]() -> const InfoEmployee* {
        return room && !room->m_listInfoEmployee.empty() ? room->m_listInfoEmployee[0].get()
                                                         : nullptr;
    };
    // Without a room there is nothing to wait for.
    auto hired = [slot] { return !slot() || slot()->m_isHire; };
    auto slotOpen = [slot] { return slot() && slot()->m_canHire; };
    UIManager* ui = UIManager::Instance();
    auto roomPopupOpen = [ui, room] {
        return ui && ui->IsOpen(PopupName::PopupUpgradeRoom) && Room::Selected() == room &&
               RoomPopup();
    };
    // Nothing but the banner, the hand and the menu in front of the bank.
    auto quiet = [ui] {
        if (!ui) return true;
        for (PopupName id : ui->OpenPopups())
            if (id != PopupName::PopupMainMenu && id != PopupName::PopupMessage &&
                id != PopupName::PopupTutorial)
                return false;
        return true;
    };
    // What the next purchase costs is in the bank: the post's next level,
    // then the hire.
    auto affordable = [room, slot, slotOpen] {
        if (!slotOpen()) {
            UpgradeObject* post =
                room->m_ArrObjUpgrade.empty() ? nullptr : room->m_ArrObjUpgrade[0];
            return !post || post->IsCanBuy();
        }
        return RoomRecords::Get().TotalMoney().IsBiggerThan(slot()->m_HireCost);
    };
    GameManager* gm = GameManager::Instance();
    CameraHandler* cam = CameraHandler::Find();
    const bool stopped = gm && gm->m_deltatime == 0;
    const bool touch = !cam || cam->m_CanTouch;
    plat::GameObject* pointed = nullptr;
    bool pointing = false, earning = false;
    auto point = [&](plat::GameObject* target) {
        if (pointing && target == pointed) return;
        Hand(target, false);
        pointed = target;
        pointing = true;
    };
    while (!hired()) {
        if (!affordable()) {
            // The price is above the cash: the bank earns it first, and the
            // player plays on meanwhile (the clock running, touch on, the hand
            // away); the hand comes back once the purchase can be paid.
            if (!earning) {
                earning = true;
                pointing = false;
                HideOverlay();
                RestoreClock();
                TouchOn();
            }
            co_await plat::NextFrame();
            continue;
        }
        if (earning) {
            // Back to the purchase: what the player opened meanwhile closes.
            earning = false;
            HidePopups();
            if (stopped) StopClock();
            if (!touch) TouchOff();
        }
        if (!roomPopupOpen()) {
            // Something closed the room popup (the player while the bank
            // earned, a new day's banner, an incident, the come-back money):
            // it opens again once the screen is clear.
            pointing = false;
            if (quiet()) {
                Select(room);
                co_await Yielders::Get(0.5f);
            } else {
                co_await plat::NextFrame();
            }
            continue;
        }
        PopupUpgradeRoom* p = RoomPopup();
        if (!slotOpen()) {
            // Its post comes first: the room's first object, on the equipment
            // tab (our rooms open a staff slot only with its post).
            if (p->m_tab != 0) {
                point(ObjectOf(p->m_btnEquipment));
            } else {
                if (!pointing || pointed != UpgradeButton()) p->OnClickSelect(0, false);
                point(UpgradeButton());
            }
        } else if (!StaffPanelShown()) {
            point(ObjectOf(p->m_btnEmployee));
        } else {
            point(HireButton());
        }
        co_await plat::NextFrame();
    }
    // Hired while the bank earned (the player did it on his own): the game
    // goes back to the script's hold.
    if (earning) {
        if (stopped) StopClock();
        if (!touch) TouchOff();
    }
    if (stopped) StopClock();
}

// ---- day 1: the teller counter, its first teller, two customers, quests and research ----------

plat::Routine TutorialControl::CoPlayDay_1() {
    UIManager* ui = UIManager::Instance();
    CameraHandler* cam = CameraHandler::Find();
    // Played again after a restart, the day may find its teller hired
    // before; the morning leaves him to the tutorial, so he comes in now.
    if (TransactionOffice* office = TransactionOffice::Find()) office->BringInHiredStaff();
    Shop(false);
    SetShown(m_btnQuest, false);
    SetShown(m_btnTech, false);
    if (cam) cam->ZoomOutSize();
    TouchOff();
    StopClock();
    co_await TextStep("Tutorial_Day1_Opening", true);
    co_await Yielders::EndOfFrame();

    if (m_animTargetProcess) m_animTargetProcess->Play("Play");
    co_await Yielders::Get(0.5f);
    co_await TextStep("Tutorial_Day1_ProgressTracker", false, false);
    if (m_animTargetProcess) m_animTargetProcess->Play("PlayOff");
    Room* tellers = Entry(static_cast<int>(ROOM_TYPE::Customers));
    Look(PositionOf(tellers), false);
    co_await Yielders::Get(0.25f);

    co_await ArrowStep(PositionOf(tellers) + plat::Vec3{-2, 1, 2}, "Tutorial_Day1_BuildUp_Counter",
                       false);
    HidePopups();
    HideBanner();
    Select(tellers);
    co_await Yielders::Get(0.5f);
    Hand(UpgradeButton(), false);
    m_isClickButton = false;
    co_await WaitForPurchase([this] { return m_isClickButton; }, [] { return UpgradeButton(); });

    HideOverlay();
    co_await TextStep("Tutorial_Day1_HireEmployee", true);
    TransactionOffice* office = TransactionOffice::Find();
    if (office) office->m_isWorking = true;
    co_await HireFirst(tellers);

    HidePopups();
    HideMainMenu();
    ParkHand();
    co_await Yielders::Get(0.5f);
    HidePopups();
    HideMainMenu();
    WriteDayAhead(2);
    RestoreClock();
    co_await Yielders::Get(0.5f);

    // Two customers of the tutorial's own: the first followed to its counter.
    const plat::Vec3 spawn = m_posSpawnCustomer ? m_posSpawnCustomer->position()
                             : office && office->m_CustomerStartPoint
                                 ? office->m_CustomerStartPoint->position()
                                 : PositionOf(tellers);
    plat::GameObject* first = plat::ObjectPool::Spawn("Customer", spawn);
    AICustomer* customer = first ? first->GetComponent<AICustomer>() : nullptr;
    if (customer) customer->PlayClip(HUMAN_CLIP::move);
    HidePopups();
    HideBanner();
    TouchOff();
    Look(spawn, true);
    co_await Yielders::Get(0.9f);
    AICustomer* held = customer;
    if (customer) customer->StartMoveToQueue();
    co_await Follow(customer ? customer->transform() : nullptr, 0,
                    [held] { return held && !held->m_isTrans; });
    if (plat::GameObject* second = plat::ObjectPool::Spawn("Customer", spawn))
        if (AICustomer* c = second->GetComponent<AICustomer>()) c->StartMoveToQueue();
    co_await Yielders::EndOfFrame();
    co_await Yielders::Get(0.5f);
    co_await plat::WaitWhile([held] { return held && held->m_isTrans; });

    if (ui) ui->ShowPopup(PopupName::PopupMessage);
    StopClock();
    StartCoroutine(CoWriteText(Text("Tutorial_Day1_Upgrade_Counter"), true, false));
    co_await plat::WaitWhile([this] { return m_writeText; });
    RestoreClock();
    m_isTouch = false;
    co_await plat::WaitUntil([this] { return m_isTouch; });
    HideBanner();
    co_await Yielders::EndOfFrame();

    Select(tellers);
    ParkHand();
    co_await Yielders::Get(0.5f);
    StopClock();
    if (PopupUpgradeRoom* p = RoomPopup()) p->OnClickSelect(0, false);
    Hand(UpgradeButton(), false);
    co_await ClickWait();

    HidePopups();
    HideBanner();
    co_await Yielders::EndOfFrame();
    co_await TextStep("Tutorial_Day1_CongratPopUp", true);
    co_await Yielders::Get(0.5f);

    SetShown(m_btnQuest, true);
    co_await TextStep("Tutorial_Day1_Quest", true);
    HidePopups();
    ShowMainMenu();
    Hand(m_btnQuest, true);
    co_await ClickWait();

    PopupQuest* quests = PopupQuest::Instance();
    auto claim = [quests]() -> plat::GameObject* {
        return quests && !quests->m_listItemTask.empty() && quests->m_listItemTask[0]
                   ? ObjectOf(quests->m_listItemTask[0]->m_btnClaim)
                   : nullptr;
    };
    Hand(claim(), false);
    co_await Yielders::Get(0.5f);
    Hand(claim(), false);
    co_await ClickWait();
    Hand(ui && ui->m_popupQuest ? ObjectOf(ui->m_popupQuest->m_btnClose) : nullptr, true);
    co_await plat::WaitWhile([ui] {
        return ui && ui->m_popupQuest && ui->m_popupQuest->gameObject()->activeInHierarchy();
    });

    HidePopups();
    HideBanner();
    SetShown(m_btnTech, true);
    co_await Yielders::Get(0.5f);
    co_await TextStep("Tutorial_Day1_Tech", true);
    HidePopups();
    ShowMainMenu();
    // The overlay stays open on the research button, which closes every
    // popup itself before it opens the research tree.
    Hand(m_btnTech, true);

    FinishDay(1, "Customers");
}

// ---- day 2: money printing and its first forklift

plat::Routine TutorialControl::CoPlayDay_2() {
    Shop(false);
    co_await Yielders::Get(5);
    TouchOff();
    ResetPan();
    StopClock();
    co_await Yielders::EndOfFrame();
    Room* print = Entry(static_cast<int>(ROOM_TYPE::MoneyPrint));
    StopCamera();
    HidePopups();
    Look(PositionOf(print), false);
    co_await Yielders::Get(0.25f);
    HidePopups();
    HideBanner();
    Look(PositionOf(print), false);
    co_await FreeUnlockOffer("Tutorial_Day2_MoneyPrint_Open");

    HidePopups();
    HideBanner();
    HideMainMenu();
    WriteDayAhead(3);
    co_await Yielders::Get(0.5f);
    UnlockEffect(print);
    Look(PositionOf(print), false);
    HidePopups();
    co_await ArrowStep(PositionOf(print), "Tutorial_Day2_MoneyPrint_Hire", false);

    HideBanner();
    Select(print);
    if (Room* night = RoomOf(static_cast<int>(ROOM_TYPE::NightSecurity))) night->SetCanSelect(true);
    ParkHand();
    co_await Yielders::Get(0.5f);
    MoneyPrint* mp = MoneyPrint::Find();
    co_await HireFirst(print);
    ParkHand();
    HideRoomPopup();
    co_await Yielders::Get(0.5f);

    HidePopups();
    RestoreClock();
    if (mp) mp->StartDay();
    co_await Yielders::Get(2);
    AIForkLift* lift = mp && !mp->m_listForkLift.empty() ? mp->m_listForkLift[0] : nullptr;
    Look(PositionOf(lift), true);
    co_await Yielders::Get(0.5f);
    AIForkLift* held = lift;
    co_await Follow(lift ? lift->transform() : nullptr, 1,
                    [held] { return held && !held->m_isGetMoney; });
    co_await Yielders::Get(0.5f);
    Look(PositionOf(print), false);
    RestoreClock();
    co_await Yielders::Get(0.5f);

    ShowMainMenu();
    FinishDay(2, "MoneyPrint");
}

// ---- day 3: a robbery lost, day security and its first guard, a robbery won

plat::Routine TutorialControl::WatchRobbery() {
    // The robbery started just now: its robbers are there a moment later.
    co_await plat::WaitUntil([] { return !Robbery() || FirstRobber(); });
    TouchOff();
    HidePopups();
    HideBanner();
    HideMainMenu();
    co_await Yielders::EndOfFrame();
    ResetPan();
    StopCamera();
    AIThief* robber = FirstRobber();
    Look(PositionOf(robber), true);
    co_await Yielders::Get(0.5f);
    m_checkEvent = false;
    co_await Follow(robber ? robber->transform() : nullptr, 0,
                    [robber] { return robber && robber->m_movingIn; });
    co_await plat::WaitUntil([this] { return m_checkEvent || !Robbery(); });
    co_await Yielders::EndOfFrame();
}

plat::Routine TutorialControl::CoPlayDay_3() {
    co_await Yielders::Get(0.1f);
    RestoreClock();
    co_await Yielders::Get(30);
    if (RobberyEvent* r = Robbery()) r->StartEvent();
    co_await Yielders::Get(1);
    Shop(false);
    co_await WatchRobbery();

    StopClock();
    Room* security = Entry(static_cast<int>(ROOM_TYPE::DaySecurity));
    Look(PositionOf(security), false);
    co_await Yielders::Get(0.25f);
    HidePopups();
    HideBanner();
    co_await FreeUnlockOffer("Tutorial_Day3_Security_Unlock");
    HideMainMenu();
    HidePopups();
    WriteDayAhead(4);
    co_await Yielders::Get(0.5f);
    UnlockEffect(security);
    co_await Yielders::Get(0.5f);
    HidePopups();
    co_await ArrowStep(PositionOf(security), "Tutorial_Day3_Security_Hire", false);

    HideBanner();
    Select(security);
    ParkHand();
    co_await Yielders::Get(0.5f);
    SecurityControl* guards = SecurityControl::Find();
    co_await HireFirst(security);
    ParkHand();
    HideRoomPopup();
    co_await Yielders::Get(0.5f);

    HidePopups();
    AISecurity* guard =
        guards && !guards->m_listSecurity.empty() ? guards->m_listSecurity[0] : nullptr;
    if (guard && m_posSpawnCustomer) {
        // Moved on its walking mesh, so it walks on from there.
        if (guard->m_navmeshAgent)
            guard->m_navmeshAgent->Warp(m_posSpawnCustomer->position());
        else
            guard->transform()->SetPosition(m_posSpawnCustomer->position());
    }
    Look(PositionOf(guard), true);
    co_await Yielders::Get(0.5f);
    TouchOff();
    {
        AISecurity* held = guard;
        co_await Follow(guard ? guard->transform() : nullptr, 0,
                        [held] { return held && held->m_movingToRoom; });
    }
    ShowMainMenu();
    TouchOn();
    co_await Yielders::EndOfFrame();

    if (RobberyEvent* r = Robbery()) r->StartEvent();
    co_await WatchRobbery();

    StopClock();
    HidePopups();
    HideBanner();
    co_await TextStep("Tutorial_Day3_WinFight", true);
    Look(PositionOf(RoomOf(static_cast<int>(ROOM_TYPE::Customers))), false);
    ShowMainMenu();
    FinishDay(3, "DaySecurity");
}

// ---- day 4: the VIP-loan room, the first visit and the loan book

plat::Routine TutorialControl::CoPlayDay_4() {
    Shop(false);
    co_await Yielders::Get(0.1f);
    RestoreClock();
    co_await Yielders::Get(5);
    TouchOff();
    ResetPan();
    HidePopups();
    HideBanner();
    HideMainMenu();
    StopCamera();
    Room* vip = Entry(static_cast<int>(ROOM_TYPE::VIPLoan));
    Look(PositionOf(vip), false);
    co_await Yielders::Get(0.25f);
    Look(PositionOf(vip), false);
    StopClock();
    co_await FreeUnlockOffer("Tutorial_Day4_Loan");

    RestoreClock();
    if (UIManager* ui = UIManager::Instance()) ui->HidePopup(PopupName::PopupUnlockRoom, true);
    LoanControl* loan = LoanControl::Find();
    WriteDayAhead(5);
    co_await Yielders::Get(0.5f);
    UnlockEffect(vip);
    if (loan) loan->StartEvent();
    co_await Yielders::Get(2);

    HidePopups();
    HideBanner();
    HideMainMenu();
    Helicopter* heli = loan ? loan->m_Helicopter : nullptr;
    Look(PositionOf(heli), false, true);
    co_await Yielders::Get(0.35f);
    {
        AICelebirty* visitor = loan ? loan->m_Celebirty : nullptr;
        co_await Follow(heli ? heli->transform() : nullptr, 2, [visitor] {
            return visitor && !visitor->gameObject()->activeInHierarchy();
        });
        co_await Yielders::Get(0.5f);
        Look(PositionOf(visitor), true, true);
        co_await Yielders::Get(0.25f);
        co_await Follow(visitor ? visitor->transform() : nullptr, 2,
                        [visitor] { return visitor && visitor->m_movingIn; });
    }
    co_await plat::WaitWhile([loan] { return loan && loan->m_isLoan; });
    co_await Yielders::Get(0.5f);

    SetShown(m_btnLoanbook, true);
    TouchOff();
    co_await TextStep("Tutorial_Day4_LoanBook", true);
    HidePopups();
    ShowMainMenu();
    Hand(m_btnLoanbook, true);
    co_await ClickWait();
    HidePopups();
    HideBanner();
    ShowMainMenu();
    if (UIManager* ui = UIManager::Instance()) ui->ShowPopup(PopupName::PopupLoanBook);
    FinishDay(4, "VIPLoan");
}

// ---- day 5: the night intruder and the night-security room

plat::Routine TutorialControl::CoPlayDay_5() {
    co_await Yielders::EndOfFrame();
    if (CameraHandler* cam = CameraHandler::Find()) cam->m_CanTouch = true;
    co_await Yielders::Get(15);
    ShowAdButton();
    m_checkEvent = false;
    // Day 5's night brings the intruder. A script that started too late for
    // it (it waited behind another tutorial) does not wait for a night that
    // will not come: it points at night security and ends the tutorial.
    GameManager* gm = GameManager::Instance();
    auto pastDay5 = [gm] { return gm && gm->m_PlayerInfo && gm->m_PlayerInfo->m_Day > 5; };
    co_await plat::WaitUntil([this, pastDay5] { return m_checkEvent || pastDay5(); });
    UIManager* ui = UIManager::Instance();
    auto resultOpen = [ui] {
        return ui && ui->m_popupResultEvent &&
               ui->m_popupResultEvent->gameObject()->activeInHierarchy();
    };
    if (m_checkEvent) {
        co_await plat::WaitUntil([resultOpen, pastDay5] { return resultOpen() || pastDay5(); });
        co_await Yielders::EndOfFrame();
        co_await plat::WaitWhile(resultOpen);
        co_await Yielders::EndOfFrame();
    }

    HidePopups();
    HideBanner();
    Room* night = Entry(static_cast<int>(ROOM_TYPE::NightSecurity));
    if (night) night->SetCanSelect(true);
    Look(PositionOf(night), false);
    co_await Yielders::Get(0.25f);
    Look(PositionOf(night), false);
    if (ui) ui->ShowPopup(PopupName::PopupMessage);
    if (m_arrow) {
        m_arrow->transform()->SetPosition(PositionOf(night));
        m_arrow->SetActive(true);
    }
    m_canChooseRoom = true;
    // A tap during the typing counts as the tap here.
    m_isTouch = false;
    StartCoroutine(CoWriteText(Text("Tutorial_Day5_Thief"), false, false));
    co_await plat::WaitWhile([this] { return m_writeText; });
    co_await plat::WaitUntil([this] { return m_isTouch; });
    co_await plat::WaitWhile([this] { return m_canChooseRoom; });
    if (m_arrow) m_arrow->SetActive(false);
    HideBanner();
    Select(night);
    EndDay(5, nullptr);
    if (GameManager* gm = GameManager::Instance()) gm->m_onTutorial = false;
}

}  // namespace mh
