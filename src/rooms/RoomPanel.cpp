/*
 * Describes a room as plain data and text for a panel, and unlocks rooms or buys upgrades from it.
 * DescribeRoom fills a RoomPanel and Lines turns that into text. UnlockFromPanel and BuyFromPanel
 * don't change the room themselves: they select it and press the buttons of the game's own popups,
 * then report success by looking at the room or object afterwards.
 */
#include "rooms/RoomPanel.h"

#include "core/BigNumber.h"
#include "core/GameManager.h"
#include "platform/Engine.h"
#include "popups/PopupUnlockRoom.h"
#include "popups/PopupUpgradeRoom.h"
#include "rooms/LockRoom.h"
#include "rooms/Room.h"
#include "rooms/RoomCamera.h"
#include "rooms/UpgradeObject.h"

namespace mh {
namespace {

/// The scene's popup of type T, made on an object "RoomPopups" when the scene
/// has none (a debug window without the game's UI).
template <typename T>
T* EnsurePopup() {
    // An existing popup is reused; a holder object is created only when Instance finds none.
    if (T* popup = T::Instance()) return popup;
    plat::GameObject* holder = plat::Engine::Get().CreateObject("RoomPopups");
    return holder->AddComponent<T>();
}

}  // namespace

std::vector<std::string> RoomPanel::Lines() const {
    std::vector<std::string> lines;
    lines.push_back(title.empty() ? EnumUtil::ToString(type) : title);
    if (!open) {
        lines.push_back("Locked");
        lines.push_back("Price: " + (unlockPrice.empty() ? std::string("-") : unlockPrice));
        if (!unlockText.empty()) lines.push_back(unlockText);
        lines.push_back(canOpen ? "Can be bought" : "Cannot be bought yet");
        // A locked room stops here: upgrade percentage, status and items belong to open rooms.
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

RoomPanel DescribeRoom(Room& room) {
    RoomPanel panel;
    panel.title = room.m_title;
    panel.type = room.m_type;
    panel.open = room.m_isOpen;
    if (!room.m_isOpen) {
        if (LockRoom* lock = room.m_lock.get()) {
            BigNumber price = lock->m_BpriceUnlock;
            // A price that is not above zero leaves unlockPrice empty, which Lines prints as "-".
            if (price.IsBiggerAndNotEquals(BigNumber(0, 0)))
                panel.unlockPrice = price.To3LengthString();
            LockRoom::Offer offer = lock->GetOffer();
            panel.canOpen = offer.canOpen;
            panel.unlockText = offer.text;
        }
        return panel;
    }
    // Called before m_arrValueStatus is read, so the room can bring its status values up to date.
    room.OnUpdateStatus();
    for (size_t i = 0; i < room.m_arrValueStatus.size(); ++i) {
        const std::string& value = room.m_arrValueStatus[i];
        // Skipped values keep their index, so the labels after them still match their own icons.
        if (value.empty()) continue;
        std::string label = i < room.m_listIconStatus.size() ? room.m_listIconStatus[i]
                                                             : "line " + std::to_string(i);
        panel.status.push_back(label + ": " + value);
    }
    room.StartGetInfoRoom();
    // Adding 0.5 before the cast rounds to the nearest whole percent: 0.456 becomes 46.1 and then
    // 46.
    panel.percentUpgrade = static_cast<int>(room.GetPercentUpgrade() * 100 + 0.5f);
    for (UpgradeObject* obj : room.m_ArrObjUpgrade) {
        if (!obj) continue;
        RoomPanel::Item item;
        item.name = EnumUtil::ToString(obj->m_UpgradeName) + " " + std::to_string(obj->m_id);
        // The panel's level is one below the stored one: m_CurLevel 1 is listed as Lv.0.
        item.level = obj->m_CurLevel - 1;
        item.full = obj->IsUpgadeFull();
        // A fully upgraded object keeps its price empty, and Lines prints MAX in its place.
        if (!item.full) {
            item.price = obj->GetPrice().To3LengthString();
            item.canBuy = obj->IsCanBuy();
        }
        panel.items.push_back(item);
    }
    return panel;
}

bool UnlockFromPanel(Room& room) {
    // An open room counts as success without touching any popup.
    if (room.m_isOpen) return true;
    // The popup must exist before SelectRoom, because the lock's tap asks for it to be shown.
    PopupUnlockRoom* popup = EnsurePopup<PopupUnlockRoom>();
    SelectRoom(&room);
    if (popup->m_unlockShown) popup->OnClickUnlock();
    // The room's own flag is the answer, so a refused purchase returns false.
    return room.m_isOpen;
}

bool BuyFromPanel(Room& room, int index) {
    if (!room.m_isOpen || index < 0 || index >= static_cast<int>(room.m_ArrObjUpgrade.size()))
        return false;
    UpgradeObject* obj = room.m_ArrObjUpgrade[index];
    if (!obj) return false;
    PopupUpgradeRoom* popup = EnsurePopup<PopupUpgradeRoom>();
    SelectRoom(&room);
    popup->OnClickSelect(index, false);
    // Taken before the click; comparing levels afterwards tells whether the upgrade really
    // happened.
    int before = obj->m_CurLevel;
    if (UIUpgradeItem* item = popup->m_infoShowUpgrade.get()) item->OnClickUpgrade();
    return obj->m_CurLevel > before;
}

}  // namespace mh
