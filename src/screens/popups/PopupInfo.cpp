/*
 * Fills the statistics popup from the player's records and the scene's rooms, and fills each room
 * row. A refresh runs on every showing and on the ResetTime event: it writes the money texts,
 * makes the rows if there are none yet, hides them all, then walks the sorted rooms once, adding
 * up upgrades and staff while handing each room to the next free row. The totals gathered in that
 * walk feed the staff count and the upgrade bar, so those come after it. A row's button closes the
 * popup and selects the row's room.
 */
#include "popups/PopupInfo.h"

#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/NumberFormat.h"
#include "core/PlayerInfo.h"
#include "platform/Pool.h"
#include "popups/PopupTexts.h"
#include "rooms/Room.h"
#include "rooms/RoomCamera.h"
#include "ui/UIManager.h"

namespace mh {

namespace statistics {

// Three passes over the same list keep scene order inside each group, and their conditions exclude
// one another, so a room is listed once. Whether a room that earns nothing is open plays no part
// in its place.
std::vector<Room*> SortRoom(const std::vector<Room*>& rooms) {
    std::vector<Room*> out;
    for (Room* r : rooms)
        if (r && r->m_CanIncome && r->m_isOpen) out.push_back(r);
    for (Room* r : rooms)
        if (r && r->m_CanIncome && !r->m_isOpen) out.push_back(r);
    for (Room* r : rooms)
        if (r && !r->m_CanIncome) out.push_back(r);
    return out;
}

// The test for a positive divisor avoids dividing by zero; the result is not capped, so a caller
// that needs at most 1 must clamp it.
double Share(double bought, double buyable) {
    return buyable > 0 ? bought / buyable : 0;
}

std::string PercentText(double share) {
    // Two decimals at most, so float noise ("57.000004") never shows.
    return NumberFormat::FormatShortest(NumberFormat::RoundHalfEven(share * 100, 2)) + "%";
}

}  // namespace statistics

namespace {

constexpr const char* kRowTemplate = "ItemRoomInfo";

void SetFill(plat::Image* img, float v) {
    if (img) img->SetFillAmount(v);
}

}  // namespace

// ---- a row ----------------------------------------------------------------------------------

void ItemRoomInfo::Awake() {
    // m_wired keeps a repeated Awake from adding a second listener, which would run OnGoRoom twice
    // per tap. It is set only once a button exists, and the listener holds a Ref so that a tap
    // after the row is gone does nothing.
    if (m_wired || !m_btnGoRoom) return;
    m_wired = true;
    plat::Ref<ItemRoomInfo> self(this);
    m_btnGoRoom->onClick.AddListener([self] {
        if (!self) return;
        PlayClick();
        self->OnGoRoom();
    });
}

void ItemRoomInfo::OnSetupInfo(Room* room) {
    m_room = room;
    if (!room) return;
    m_title = room->m_title;
    SetWidgetText(m_txtTitle, m_title);
    m_locked = !room->m_isOpen;
    ShowWidget(m_objLock, m_locked);
    ShowWidget(m_objUnlock, !m_locked);
    // A locked room ends here, so m_income, m_fill and m_percent keep their earlier values and
    // describe the room only while m_locked is false.
    if (m_locked) {
        m_lock = room->m_title + " " + PopupText("UI_PopUp_Lbl_Not_Unlocked", "is not open yet");
        SetWidgetText(m_txtLock, m_lock);
        return;
    }
    // Without a game manager or player record the income shows as zero.
    GameManager* gm = GameManager::Instance();
    BigNumber income =
        gm && gm->m_PlayerInfo ? gm->m_PlayerInfo->GetRoomIncome(room->m_type) : BigNumber(0, 0);
    income.FixNumber();
    m_income = income.To3LengthString();
    SetWidgetText(m_txtIncome, m_income);
    m_fill = room->GetPercentUpgrade();
    SetFill(m_imagFillUpgrade, m_fill);
    m_percent = statistics::PercentText(m_fill);
    SetWidgetText(m_txtPercentUpgrade, m_percent);
}

void ItemRoomInfo::OnGoRoom() {
    if (!m_room) return;
    // The room's popup (or its lock's offer) takes this popup's place.
    if (UIManager* ui = UIManager::Instance()) ui->HidePopup(PopupName::PopupInfo);
    SelectRoom(m_room);
}

// ---- the popup --------------------------------------------------------------------------------

void PopupInfo::Start() {
    // Registered once in Start, while OnEnable refreshes at each showing; the event also refreshes
    // a popup that stays open over midnight.
    EventManager::StartListening(GameEvents::ResetTime, this, [this] { OnSetupInfo(); });
}

void PopupInfo::OnEnable() {
    OnSetupInfo();
}

void PopupInfo::OnSetupInfo() {
    GameManager* gm = GameManager::Instance();
    PlayerInfo* p = gm ? gm->m_PlayerInfo : nullptr;
    // Without a player record nothing is touched, so the popup keeps what it last showed.
    if (!p) return;
    m_day = std::to_string(p->m_Day);
    SetWidgetText(m_txtDay, m_day);
    m_totalIncome = p->m_BTotalMoneyIncome.To3LengthString();
    SetWidgetText(m_txtTotalIncome, m_totalIncome);
    m_dayIncome = p->m_BLastDayIncome.To3LengthString();
    SetWidgetText(m_txtDayIncome, m_dayIncome);
    // Wages are booked as a negative amount; they show without the sign.
    BigNumber wage = p->GetLastDayWageCost();
    wage.Times(-1);
    m_wage = wage.To3LengthString();
    SetWidgetText(m_txtWageCost, m_wage);
    BigNumber profit = p->GetLastDayProfit();
    m_loss = !profit.IsBiggerThan(BigNumber(0, 0));
    m_profit = profit.To3LengthString();
    SetWidgetText(m_txtProfit, m_profit);
    if (m_txtProfit) m_txtProfit->color = m_arrColorText[m_loss ? 1 : 0];

    // Rows are made once, as many as the popup has room for.
    if (m_listItemRoom.empty()) {
        plat::Transform* parent = m_rows ? m_rows : transform();
        for (int i = 0; i < m_rowCount; ++i) {
            plat::GameObject* o =
                plat::ObjectPool::Spawn(kRowTemplate, plat::Vec3(), plat::Quat::identity(), parent);
            if (!o) o = plat::Engine::Get().CreateObject(kRowTemplate, parent);
            o->transform()->SetParent(parent, false);
            o->transform()->SetLocalScale(plat::Vec3(1, 1, 1));
            ItemRoomInfo* row = o->GetComponent<ItemRoomInfo>();
            m_listItemRoom.push_back(row ? row : o->AddComponent<ItemRoomInfo>());
        }
    }
    // Hiding every row first means that a refresh with fewer rooms leaves no old row showing; the
    // walk below turns on just the rows it fills.
    for (ItemRoomInfo* row : m_listItemRoom) row->gameObject()->SetActive(false);

    std::vector<Room*> rooms;
    // An entry that is not a Room becomes null in the cast, and SortRoom drops it.
    for (RoomBase* r : gm->m_listRoom) rooms.push_back(dynamic_cast<Room*>(r));
    double bought = 0, buyable = 0;
    m_hired = 0;
    m_slots = 0;
    m_rowsShown = 0;
    for (Room* room : statistics::SortRoom(rooms)) {
        room->StartGetInfoRoom();
        // Locked rooms add to buyable but not to bought, and rooms beyond the last row still count
        // in all totals. An open room with 3 of 10 upgrades and a locked one with 10 give 3 / 20,
        // shown as 15%.
        if (room->m_isOpen) bought += room->m_curUpgrade;
        buyable += room->m_maxUpgrade;
        m_hired += room->GetTotalEmployeeActive();
        m_slots += static_cast<int>(room->m_listInfoEmployee.size());
        if (m_rowsShown < static_cast<int>(m_listItemRoom.size())) {
            ItemRoomInfo* row = m_listItemRoom[m_rowsShown++];
            row->gameObject()->SetActive(true);
            row->OnSetupInfo(room);
        }
    }
    m_employees = std::to_string(m_hired) + "/" + std::to_string(m_slots);
    SetWidgetText(m_txtEmployees, m_employees);

    // The target: the lifetime income over the world's target.
    const double target = p->GetBaseStats(BaseStats::BaseTargetMoney).GetDoubleValue();
    const double progress = statistics::Share(p->m_BTotalMoneyIncome.GetDoubleValue(), target);
    m_fillIncome = static_cast<float>(std::min(progress, 1.0));
    SetFill(m_imgFillIncome, m_fillIncome);
    m_percentIncome = progress >= 1 ? PopupText("UI_Label_Completed", "Completed") + "!"
                                    : statistics::PercentText(progress);
    SetWidgetText(m_txtPercentIncome, m_percentIncome);

    const double share = statistics::Share(bought, buyable);
    m_fillUpgrade = static_cast<float>(share);
    SetFill(m_imgFillUpgrade, m_fillUpgrade);
    m_percentUpgrade = statistics::PercentText(share);
    SetWidgetText(m_txtPercentUpgrade, m_percentUpgrade);
    // Comes last, once the rows are switched on or off and their texts are set.
    if (m_layout) m_layout->Rebuild();
}

}  // namespace mh
