#include "popups/PopupUpgradeRoom.h"

#include "core/EventManager.h"
#include "core/GameManager.h"
#include "platform/SceneSingleton.h"
#include "rooms/Room.h"
#include "rooms/UpgradeObject.h"
#include "ui/UIManager.h"

namespace mh {
namespace {

template <typename T>
const T* At(const std::vector<T>& list, int i) {
    return i >= 0 && i < static_cast<int>(list.size()) ? &list[i] : nullptr;
}

}  // namespace

// ---- detail panel -----------------------------------------------------------------------------

void UIUpgradeItem::UpdatePrice() {
    ++m_refreshes;
    UpgradeObject* obj = m_objectUpgrade.get();
    if (!obj) return;
    const int L = obj->m_CurLevel;
    m_txtLevel = "Lv." + std::to_string(L - 1);
    const std::string* title = At(obj->m_ListTitle, L);
    const std::string* description = At(obj->m_ListDescription, L);
    m_txtTitle = title ? *title : obj->m_Title;
    m_txtDescription = description ? *description : obj->m_Description;
    m_isFull = obj->IsUpgadeFull();
    if (m_isFull) {
        m_txtPrice.clear();
        m_canBuy = false;
        m_txtButton.clear();
        return;
    }
    m_txtPrice = obj->GetPrice().To3LengthString();
    m_canBuy = obj->IsCanBuy();
    const std::string* button = At(obj->m_listStrBtnBuy, L - 1);
    m_txtButton = button ? *button : "UPGRADE";
}

void UIUpgradeItem::OnClickUpgrade() {
    UpgradeObject* obj = m_objectUpgrade.get();
    if (!obj || obj->IsUpgadeFull() || !obj->IsCanBuy()) return;
    EventManager::TriggerEvent(GameEvents::OnUpgrade);
    obj->Upgrade();
    UpdatePrice();
    if (PopupUpgradeRoom* popup = PopupUpgradeRoom::Instance())
        popup->OnSetStatus(obj->m_Room.get());
}

// ---- popup ------------------------------------------------------------------------------------

void PopupUpgradeRoom::UpdatePrice() {
    if (UIUpgradeItem* item = m_infoShowUpgrade.get()) item->UpdatePrice();
}

PopupUpgradeRoom* PopupUpgradeRoom::Instance() {
    return plat::SceneSingleton<PopupUpgradeRoom>::GetOrFindInactive();
}

void PopupUpgradeRoom::Awake() {
    plat::SceneSingleton<PopupUpgradeRoom>::Publish(this, this);
    plat::SceneSingleton<IRoomPopup>::Publish(this, this);
    if (!m_infoShowUpgrade) m_infoShowUpgrade = GetComponentInChildren<UIUpgradeItem>(true);
    if (!m_infoShowUpgrade) m_infoShowUpgrade = gameObject()->AddComponent<UIUpgradeItem>();
}

bool PopupUpgradeRoom::IsShowing() const {
    if (!isActiveAndEnabled()) return false;
    UIManager* ui = UIManager::Instance();
    return !ui || ui->IsOpen(PopupName::PopupUpgradeRoom);
}

bool PopupUpgradeRoom::IsShowingObject(const UpgradeObject* obj) const {
    const UIUpgradeItem* item = m_infoShowUpgrade.get();
    return obj && item && item->m_objectUpgrade.get() == obj && IsShowing();
}

void PopupUpgradeRoom::OnSetStatus(Room* room) {
    if (!room) return;
    ++m_statusRefreshes;
    room->OnUpdateStatus();
    m_statusRows.clear();
    for (size_t i = 0; i < room->m_listIconStatus.size(); ++i)
        if (i < room->m_arrValueStatus.size() && !room->m_arrValueStatus[i].empty())
            m_statusRows.emplace_back(room->m_listIconStatus[i], room->m_arrValueStatus[i]);
    room->StartGetInfoRoom();
    m_fillUpgrade = room->GetPercentUpgrade();
}

void PopupUpgradeRoom::OnShowNoti(bool canShow) {
    bool show = false;
    if (Room* room = Room::Selected(); room && canShow)
        for (const auto& slot : room->m_listInfoEmployee)
            if (slot && slot->m_canHire && !slot->m_isHire) show = true;
    m_notiEmployees = show;
}

void PopupUpgradeRoom::OnClickSelect(int id, bool /*isAuto*/) {
    UIUpgradeItem* item = m_infoShowUpgrade.get();
    if (!item) return;
    item->m_id = id;
    Room* room = Room::Selected();
    UpgradeObject* obj = nullptr;
    if (room && id >= 0 && id < static_cast<int>(room->m_ArrObjUpgrade.size()))
        obj = room->m_ArrObjUpgrade[id];
    item->m_objectUpgrade = obj;
    item->UpdatePrice();
    if (obj) obj->LookAtObject();
}

}  // namespace mh
