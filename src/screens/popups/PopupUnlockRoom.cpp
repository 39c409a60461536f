/*
 * Runs an unlock popup with two forms. In the priced one, OnOpen stores the offer, CheckBuy picks
 * between the unlock and close buttons and runs again on UpdateTextCoin, and OnClickUnlock tests
 * the cash once more, pays and opens the room. In the free one, SetText starts a coroutine that
 * types the text, and Update raises its speed on a press. Values go into plain members first and
 * from there to the widgets.
 */
#include "popups/PopupUnlockRoom.h"

#include "popups/TimedOffers.h"

#include <algorithm>

#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/IngameEventManager.h"
#include "core/Yielders.h"
#include "platform/Input.h"
#include "platform/Pool.h"
#include "platform/SceneSingleton.h"
#include "popups/PopupTexts.h"
#include "progression/TutorialControl.h"
#include "rooms/Room.h"
#include "rooms/RoomControllers.h"
#include "rooms/RoomRecords.h"
#include "ui/UIManager.h"

namespace mh {
namespace {

/// The room opened with the file or object room starts the intern side
/// tutorial while the intern room is closed; the tutorial has no script for
/// it yet, so this only decides when it would start.
bool InternRoomClosed(GameManager& gm) {
    // A scene with no intern room answers false, so no tutorial is asked for there.
    Room* intern = gm.GetRoom<Room>(ROOM_TYPE::Intern);
    return intern && !intern->m_isOpen;
}

}  // namespace

PopupUnlockRoom* PopupUnlockRoom::Instance() {
    return plat::SceneSingleton<PopupUnlockRoom>::GetOrFindInactive();
}

void PopupUnlockRoom::Awake() {
    // Published under its own type and under IUnlockPopup, so code that knows just the interface
    // finds it too; OnDestroy must withdraw both.
    plat::SceneSingleton<PopupUnlockRoom>::Publish(this, this);
    plat::SceneSingleton<IUnlockPopup>::Publish(this, this);
    if (m_btnPriceUnlock) {
        plat::Ref<PopupUnlockRoom> self(this);
        m_btnPriceUnlock->onClick.AddListener([self] {
            if (!self) return;
            PlayClick();
            self->OnClickUnlock();
        });
    }
}

void PopupUnlockRoom::OnDestroy() {
    plat::SceneSingleton<PopupUnlockRoom>::Withdraw(this);
    plat::SceneSingleton<IUnlockPopup>::Withdraw(this);
}

void PopupUnlockRoom::Start() {
    EventManager::StartListening(GameEvents::UpdateTextCoin, this, [this] { CheckBuy(); });
}

void PopupUnlockRoom::Update() {
    // The first press lifts the speed from 1 to 5; after that the test fails and further presses
    // change nothing.
    if (m_coTime <= 4 && plat::Input::GetMouseButtonDown(0)) m_coTime = kFastLetters;
}

void PopupUnlockRoom::StartSetup(bool free) {
    m_freeForm = free;
    ShowWidget(m_FreeUnlock, free);
    ShowWidget(m_PriceUnlock, !free);
}

void PopupUnlockRoom::OnOpen(bool canOpen, const std::string& content, const BigNumber& price,
                             ROOM_TYPE type) {
    m_txtContent = content;
    SetWidgetText(m_labelContent, content);
    m_canOpen = canOpen;
    GameManager* gm = GameManager::Instance();
    Room* room = gm ? gm->GetRoom<Room>(type) : nullptr;
    m_txtTitle = room ? room->m_title : std::string();
    SetWidgetText(m_labelTitle, m_txtTitle);
    // CheckBuy reads m_canOpen and m_Bprice, so both are stored before it is called. In the other
    // case m_canOpen is false, so a later coin event still ends with just the close button.
    if (canOpen) {
        m_priceShown = true;
        m_txtAmount = BigNumber(price).To3LengthString();
        m_curTypeRoom = type;
        m_Bprice = price;
        CheckBuy();
    } else {
        m_Bprice = BigNumber(0, 0);
        m_unlockShown = false;
        m_priceShown = false;
        m_txtAmount.clear();
        m_closeShown = true;
    }
    SetWidgetText(m_labelAmount, m_txtAmount);
    // Toggles the label's parent, so whatever is grouped with the amount appears and disappears
    // with it.
    if (m_labelAmount) ShowWidget(m_labelAmount->transform()->parent()->gameObject(), m_priceShown);
    ShowWidget(m_btnPriceUnlock, m_unlockShown);
    ShowWidget(m_btnClose, m_closeShown);
}

void PopupUnlockRoom::CheckBuy() {
    // A price of 0 on an openable room is a free unlock through the same button.
    const bool offer = m_canOpen && m_Bprice.IsBiggerThan(BigNumber(0, 0)) &&
                       RoomRecords::Get().TotalMoney().IsBiggerThan(m_Bprice);
    m_unlockShown = offer;
    m_closeShown = !offer;
    ShowWidget(m_btnPriceUnlock, m_unlockShown);
    ShowWidget(m_btnClose, m_closeShown);
}

void PopupUnlockRoom::OnClickUnlock() {
    // The cash test is repeated here instead of relying on the button being hidden, and it comes
    // before anything is spent.
    if (!m_canOpen || !RoomRecords::Get().TotalMoney().IsBiggerThan(m_Bprice)) return;
    GameManager* gm = GameManager::Instance();
    Room* room = gm ? gm->GetRoom<Room>(m_curTypeRoom) : nullptr;
    if (room) {
        EventManager::TriggerEvent(GameEvents::UnlockRoom);
        // A copy: the lock keeps its own price.
        BigNumber pay = m_Bprice;
        // Spending is a negative amount: a price whose number is 5 is saved as -5 under UseMoney.
        pay.number = -pay.number;
        RoomRecords::Get().SaveMoney(pay, TypeEarning::UseMoney);
        plat::ObjectPool::Spawn("FxConfetti", room->transform()->position());
        m_closeShown = false;
        ShowWidget(m_btnClose, false);
        if (UIManager* ui = UIManager::Instance()) ui->HidePopup(PopupName::PopupUnlockRoom);
        // Read before SetCanSelect, so the answer describes the rooms as they were before this
        // unlock.
        const bool internClosed = InternRoomClosed(*gm);
        room->SetCanSelect(true);
        switch (m_curTypeRoom) {
            case ROOM_TYPE::FileAssessment:
            case ROOM_TYPE::ObjectEvaluation:
                EventManager::TriggerEvent(GameEvents::SendStuff);
                if (internClosed && gm->m_tutorial) {
                    // Set even when no TutorialControl is found, so the request stays visible on
                    // the popup.
                    m_internTutorialAsked = true;
                    if (TutorialControl* tut = TutorialControl::Find()) tut->OnTutOpenIntern();
                }
                break;
            case ROOM_TYPE::OilRig:
                if (gm->m_idScene == 3)
                    if (ManagerPack* pack = ManagerPack::Instance()) pack->StartShowManagerPack();
                break;
            case ROOM_TYPE::MoneyPrint:
                if (RoomController* c = RoomControllers::ForRoom(ROOM_TYPE::MoneyPrint))
                    c->OnRoomBought(*room);
                // The night security room becomes selectable together with this one, except while
                // an in-game event is playing.
                if (!IngameEventManager::m_Playing)
                    if (Room* night = gm->GetRoom<Room>(ROOM_TYPE::NightSecurity))
                        night->SetCanSelect(true);
                break;
            default:
                break;
        }
    }
    EventManager::TriggerEvent(GameEvents::UpdateTaskComplete);
}

void PopupUnlockRoom::SetText(const std::string& content) {
    // Cleared here because the coroutine waits half a second before its first letters, and the old
    // text would stay up until then.
    m_txtFreeContent.clear();
    SetWidgetText(m_labelFreeContent, m_txtFreeContent);
    StartCoroutine(CoSetText(content));
}

// The text is taken by value: the coroutine outlives the SetText call, so a reference could
// dangle.
plat::Routine PopupUnlockRoom::CoSetText(std::string content) {
    m_freeButtonShown = false;
    ShowWidget(m_btnFreeUnlock, false);
    co_await Yielders::Get(0.5f);
    size_t n = 0;
    while (true) {
        // m_coTime is read on each pass, so a press in mid-text takes effect at the next step. The
        // minimum of 1 keeps the loop moving if the field is 0 or negative. With "aéb" (4 bytes)
        // at speed 1, n = 2 falls inside the é and moves on to 3, showing "aé".
        n += static_cast<size_t>(std::max(m_coTime, 1));
        // Never cut a letter's UTF-8 bytes apart.
        while (n < content.size() && (static_cast<unsigned char>(content[n]) & 0xC0) == 0x80) ++n;
        // The last step, or an empty text at once, leaves the loop; the full text and the button
        // follow below.
        if (n >= content.size()) break;
        m_txtFreeContent = content.substr(0, n);
        SetWidgetText(m_labelFreeContent, m_txtFreeContent);
        co_await plat::EndOfFrame();
    }
    m_txtFreeContent = content;
    SetWidgetText(m_labelFreeContent, m_txtFreeContent);
    m_freeButtonShown = true;
    ShowWidget(m_btnFreeUnlock, true);
}

}  // namespace mh
