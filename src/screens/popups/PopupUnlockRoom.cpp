#include "popups/PopupUnlockRoom.h"

#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/IngameEventManager.h"
#include "platform/Pool.h"
#include "platform/SceneSingleton.h"
#include "rooms/Room.h"
#include "rooms/RoomControllers.h"
#include "rooms/RoomRecords.h"
#include "ui/UIManager.h"

namespace mh {
namespace {}  // namespace

PopupUnlockRoom* PopupUnlockRoom::Instance() {
    return plat::SceneSingleton<PopupUnlockRoom>::GetOrFindInactive();
}

void PopupUnlockRoom::Awake() {
    plat::SceneSingleton<PopupUnlockRoom>::Publish(this, this);
    plat::SceneSingleton<IUnlockPopup>::Publish(this, this);
}

void PopupUnlockRoom::Start() {
    EventManager::StartListening(GameEvents::UpdateTextCoin, this, [this] { CheckBuy(); });
}

void PopupUnlockRoom::StartSetup(bool free) {
    m_freeForm = free;
}

void PopupUnlockRoom::OnOpen(bool canOpen, const std::string& content, const BigNumber& price,
                             ROOM_TYPE type) {
    m_txtContent = content;
    m_canOpen = canOpen;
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
}

void PopupUnlockRoom::CheckBuy() {
    bool offer = m_canOpen && m_Bprice.IsBiggerThan(BigNumber(0, 0)) &&
                 RoomRecords::Get().TotalMoney().IsBiggerThan(m_Bprice);
    m_unlockShown = offer;
    m_closeShown = !offer;
}

void PopupUnlockRoom::OnClickUnlock() {
    if (!RoomRecords::Get().TotalMoney().IsBiggerThan(m_Bprice)) return;
    GameManager* gm = GameManager::Instance();
    Room* room = gm ? gm->GetRoom(m_curTypeRoom) : nullptr;
    if (!room) return;
    EventManager::TriggerEvent(GameEvents::UnlockRoom);
    BigNumber pay = m_Bprice;
    pay.number = -pay.number;
    RoomRecords::Get().SaveMoney(pay, TypeEarning::UseMoney);
    plat::ObjectPool::Spawn("FxConfetti", room->transform()->position());
    m_closeShown = false;
    if (UIManager* ui = UIManager::Instance()) ui->HidePopup(PopupName::PopupUnlockRoom);
    room->SetCanSelect(true);
    switch (m_curTypeRoom) {
        case ROOM_TYPE::FileAssessment:
        case ROOM_TYPE::ObjectEvaluation:
            EventManager::TriggerEvent(GameEvents::SendStuff);
            break;
        case ROOM_TYPE::MoneyPrint:
            if (RoomController* c = RoomControllers::ForRoom(ROOM_TYPE::MoneyPrint))
                c->OnRoomBought(*room);
            if (!IngameEventManager::m_Playing)
                if (Room* night = gm->GetRoom(ROOM_TYPE::NightSecurity)) night->SetCanSelect(true);
            break;
        default:
            break;
    }
}

}  // namespace mh
