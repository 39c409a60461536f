/*
 * Gives a room as plain text and data, and performs hire, fire, unlock and buy on it by index.
 * DescribeRoom takes a snapshot that Lines turns into text; the snapshot does not follow later
 * changes, so it has to be taken again after an action. Hiring and firing act on the room
 * directly, while unlocking and buying drive the game's own popups so that their checks and
 * payment apply. Each action reports success by reading the room's state afterwards.
 */
#include "popups/RoomPanel.h"

#include "core/BigNumber.h"
#include "core/GameManager.h"
#include "core/InfoEmployee.h"
#include "core/PlayerInfo.h"
#include "platform/Engine.h"
#include "popups/PopupUnlockRoom.h"
#include "popups/PopupUpgradeRoom.h"
#include "rooms/LockRoom.h"
#include "rooms/Room.h"
#include "rooms/RoomCamera.h"
#include "rooms/RoomRecords.h"
#include "rooms/UpgradeObject.h"

namespace mh {
namespace {

/// The scene's popup of type T, made on an object "RoomPopups" when the scene
/// has none (a debug window without the game's UI).
template <typename T>
T* EnsurePopup() {
    if (T* popup = T::Instance()) return popup;
    plat::GameObject* holder = plat::Engine::Get().CreateObject("RoomPopups");
    return holder->AddComponent<T>();
}

}  // namespace

// A closed room gives its lock lines and returns early. An open one gives its upgrade share,
// status and objects; the staff entries are not among the lines. An object reads "MAX" when full,
// otherwise its price, with " (short)" added when it cannot be bought.
std::vector<std::string> RoomPanel::Lines() const {
    std::vector<std::string> lines;
    lines.push_back(title.empty() ? EnumUtil::ToString(type) : title);
    if (!open) {
        lines.push_back("Locked");
        lines.push_back("Price: " + (unlockPrice.empty() ? std::string("-") : unlockPrice));
        if (!unlockText.empty()) lines.push_back(unlockText);
        lines.push_back(canOpen ? "Can be bought" : "Cannot be bought yet");
        return lines;
    }
    lines.push_back("Upgraded " + std::to_string(percentUpgrade) + "%");
    for (const std::string& s : status) lines.push_back(s);
    for (const Item& item : items)
        lines.push_back(
            item.name + "  Lv." + std::to_string(item.level) + "  " +
            (item.full ? std::string("MAX") : item.price + (item.canBuy ? "" : " (short)")));
    return lines;
}

// Keeps the room's slot order and skips null and unopened slots, so an index here is not an index
// into m_listInfoEmployee: with slots 0 and 2 open, index 1 means slot 2. DescribeRoom,
// HireFromPanel and FireFromPanel share this list, which keeps their indices matched. The pointers
// stay owned by the room.
std::vector<InfoEmployee*> OpenedSlots(const Room& room) {
    std::vector<InfoEmployee*> out;
    for (const auto& slot : room.m_listInfoEmployee)
        if (slot && slot->m_canHire) out.push_back(slot.get());
    return out;
}

RoomPanel DescribeRoom(Room& room) {
    RoomPanel panel;
    panel.title = room.m_title;
    panel.type = room.m_type;
    panel.open = room.m_isOpen;
    if (!room.m_isOpen) {
        if (LockRoom* lock = room.m_lock.get()) {
            BigNumber price = lock->m_BpriceUnlock;
            // A price of zero leaves the text empty, which Lines prints as "-".
            if (price.IsBiggerAndNotEquals(BigNumber(0, 0)))
                panel.unlockPrice = price.To3LengthString();
            LockRoom::Offer offer = lock->GetOffer();
            panel.canOpen = offer.canOpen;
            panel.unlockText = offer.text;
        }
        return panel;
    }
    // Refreshes the status texts before they are read below, so describing a room also updates it.
    room.OnUpdateStatus();
    for (size_t i = 0; i < room.m_arrValueStatus.size(); ++i) {
        const std::string& value = room.m_arrValueStatus[i];
        if (value.empty()) continue;
        std::string label = i < room.m_listIconStatus.size() ? room.m_listIconStatus[i]
                                                             : "line " + std::to_string(i);
        panel.status.push_back(label + ": " + value);
    }
    room.StartGetInfoRoom();
    // Rounds to the nearest whole percent: a share of 0.456 gives 45.6 + 0.5 = 46.1, cut to 46.
    panel.percentUpgrade = static_cast<int>(room.GetPercentUpgrade() * 100 + 0.5f);
    for (UpgradeObject* obj : room.m_ArrObjUpgrade) {
        if (!obj) continue;
        RoomPanel::Item item;
        item.name = EnumUtil::ToString(obj->m_UpgradeName) + " " + std::to_string(obj->m_id);
        // The level shown is one below the stored one: m_CurLevel 4 is listed as Lv.3.
        item.level = obj->m_CurLevel - 1;
        item.full = obj->IsUpgadeFull();
        if (!item.full) {
            item.price = obj->GetPrice().To3LengthString();
            item.canBuy = obj->IsCanBuy();
        }
        panel.items.push_back(item);
    }
    // Read once and compared with each slot separately, so two slots can both show as hireable
    // when the cash covers only one of them.
    const BigNumber cash = RoomRecords::Get().TotalMoney();
    for (InfoEmployee* slot : OpenedSlots(room)) {
        RoomPanel::Staff st;
        st.name = EnumUtil::ToString(slot->m_Type) + " " + std::to_string(slot->m_Id);
        st.hireCost = BigNumber(slot->m_HireCost).To3LengthString();
        st.hired = slot->m_isHire;
        st.canHire = !slot->m_isHire && cash.IsBiggerThan(slot->m_HireCost);
        panel.staff.push_back(st);
    }
    return panel;
}

bool HireFromPanel(Room& room, int index) {
    auto slots = OpenedSlots(room);
    if (!room.m_isOpen || index < 0 || index >= static_cast<int>(slots.size())) return false;
    InfoEmployee* slot = slots[index];
    // Unlike the hire button this checks the cash first: the cash total never
    // goes below zero, so an unchecked hire would be free.
    if (slot->m_isHire || !RoomRecords::Player() ||
        !RoomRecords::Get().TotalMoney().IsBiggerThan(slot->m_HireCost))
        return false;
    // Copied before the hire, so the amount paid is the one just checked even if hiring changes
    // the slot. It is paid as a negative amount in the same unit: 2.5 of unit 1 becomes -2.5 of
    // unit 1.
    const BigNumber cost = slot->m_HireCost;
    room.OnHireEmployees(slot->m_Type, slot->m_Id);
    RoomRecords::Get().SaveMoney(BigNumber(-cost.number, cost.units), TypeEarning::UseMoney);
    return room.CheckIsHire(slot->m_Type, slot->m_Id);
}

// Refuses an index outside the open slots or a slot with nobody hired. No money moves here.
bool FireFromPanel(Room& room, int index) {
    auto slots = OpenedSlots(room);
    if (index < 0 || index >= static_cast<int>(slots.size()) || !slots[index]->m_isHire)
        return false;
    room.OnFireEmployees(slots[index]->m_Type, slots[index]->m_Id);
    return !room.CheckIsHire(slots[index]->m_Type, slots[index]->m_Id);
}

bool UnlockFromPanel(Room& room) {
    if (room.m_isOpen) return true;
    // The popup must exist before the room is selected, because m_unlockShown is read straight
    // after the selection. When the unlock button is not shown, nothing is clicked and the result
    // is false.
    PopupUnlockRoom* popup = EnsurePopup<PopupUnlockRoom>();
    SelectRoom(&room);
    if (popup->m_unlockShown) popup->OnClickUnlock();
    return room.m_isOpen;
}

// Here index is a position in m_ArrObjUpgrade itself, null entries included.
bool BuyFromPanel(Room& room, int index) {
    if (!room.m_isOpen || index < 0 || index >= static_cast<int>(room.m_ArrObjUpgrade.size()))
        return false;
    UpgradeObject* obj = room.m_ArrObjUpgrade[index];
    if (!obj) return false;
    PopupUpgradeRoom* popup = EnsurePopup<PopupUpgradeRoom>();
    SelectRoom(&room);
    // Binds the object to the detail panel, since OnClickUpgrade buys whatever the panel shows;
    // false skips scrolling the grid.
    popup->OnClickSelect(index, false);
    int before = obj->m_CurLevel;
    if (UIUpgradeItem* item = popup->m_infoShowUpgrade.get()) item->OnClickUpgrade();
    // A refused purchase leaves the level unchanged and so returns false, as does a popup without
    // a detail panel.
    return obj->m_CurLevel > before;
}

}  // namespace mh
