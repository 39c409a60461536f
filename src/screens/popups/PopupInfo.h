#pragma once
// The bank statistics popup: the day, the lifetime and yesterday's income,
// wages and profit, the staff hired out of every staff slot, the progress
// towards the world's income target, the share of room upgrades bought, and
// one row per room (yesterday's income and its upgrade share, or a locked
// notice) whose button flies the camera to the room and opens its popup.
// Rebuilt each time it is shown and at every game midnight ("ResetTime").
//
// Rows are pooled "ItemRoomInfo" objects made at the first refresh, at most
// m_rowCount of them; rooms beyond the last row are not listed. Every widget
// field may be null: the popup and its rows keep the plain texts they show.

#include <array>
#include <string>
#include <vector>

#include "platform/Object.h"
#include "platform/Ui.h"

namespace mh {

class Room;

namespace statistics {

/// The rooms in row order: the open rooms that earn money, then the locked
/// ones that earn money, then every room that does not (m_CanIncome false),
/// each pass in scene order. Null entries are dropped.
std::vector<Room*> SortRoom(const std::vector<Room*>& rooms);
/// bought / buyable; 0 with nothing buyable.
double Share(double bought, double buyable);
/// A share as a per-cent text with at most two decimals, halves to even:
/// 0.57 shows "57%", 0.12345 "12.34%".
std::string PercentText(double share);

}  // namespace statistics

/// One room row.
class ItemRoomInfo : public plat::Component {
  public:
    plat::Text* m_txtTitle = nullptr;
    plat::Text* m_txtIncome = nullptr;
    plat::Text* m_txtPercentUpgrade = nullptr;
    plat::Text* m_txtLock = nullptr;
    plat::Image* m_imagFillUpgrade = nullptr;
    plat::Button* m_btnGoRoom = nullptr;
    plat::GameObject* m_objLock = nullptr;
    plat::GameObject* m_objUnlock = nullptr;

    Room* m_room = nullptr;
    std::string m_title, m_income, m_percent, m_lock;
    float m_fill = 0;
    bool m_locked = false;

    void OnSetupInfo(Room* room);
    /// The row's button: the camera flies to the room, which then opens its
    /// popup (or its lock's offer); this popup closes.
    void OnGoRoom();

    void Awake() override;

  private:
    bool m_wired = false;
};

class PopupInfo : public plat::Component {
  public:
    plat::Text* m_txtDay = nullptr;
    plat::Text* m_txtTotalIncome = nullptr;
    plat::Text* m_txtDayIncome = nullptr;
    plat::Text* m_txtWageCost = nullptr;
    plat::Text* m_txtProfit = nullptr;
    plat::Text* m_txtEmployees = nullptr;
    plat::Text* m_txtPercentIncome = nullptr;
    plat::Text* m_txtPercentUpgrade = nullptr;
    plat::Image* m_imgFillIncome = nullptr;
    plat::Image* m_imgFillUpgrade = nullptr;
    /// The rows' parent (the content of the scroll view).
    plat::Transform* m_rows = nullptr;
    /// The number of room rows (editor data).
    int m_rowCount = 16;
    /// Profit colours: [0] zero or more, [1] a loss.
    std::array<plat::Color, 2> m_arrColorText{plat::Color{0.15f, 0.6f, 0.2f, 1},
                                              plat::Color{0.85f, 0.2f, 0.15f, 1}};
    plat::LayoutGroup* m_layout = nullptr;

    std::vector<ItemRoomInfo*> m_listItemRoom;
    /// What the popup shows, with or without widgets.
    std::string m_day, m_totalIncome, m_dayIncome, m_wage, m_profit, m_employees;
    std::string m_percentIncome, m_percentUpgrade;
    float m_fillIncome = 0, m_fillUpgrade = 0;
    bool m_loss = false;
    int m_hired = 0, m_slots = 0;
    int m_rowsShown = 0;

    /// Rebuilds the whole popup.
    void OnSetupInfo();

    void Start() override;
    void OnEnable() override;
};

}  // namespace mh
