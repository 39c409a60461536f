#pragma once
// The room popup (popup 30): the selected room's equipment tab (a grid of its
// upgrade objects and a detail panel with the next level's gain, price and
// buy button), its status rows and upgrade progress, the staff tab (its open
// slots, hire and fire) and the manager tab (the assigned card and its
// bonuses in this room).
//
// The widgets are authored in the play canvas (data/prefabs/PlayCanvas.json)
// and every widget field may be null: a popup made in code keeps the plain
// values (texts, flags) that the widgets would show, which is what the rooms
// and the tests read.

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "core/BigNumber.h"
#include "core/ProgressionEnums.h"
#include "core/RoomEnums.h"
#include "platform/Object.h"
#include "platform/Ui.h"
#include "rooms/RoomPopups.h"

namespace mh {

class InfoEmployee;
class Room;
class UpgradeObject;
class UIButtonClose;

/// One status row: the room's status icon and its text.
class ItemStatusInfo : public plat::Component {
  public:
    plat::Image* m_icon = nullptr;
    plat::Text* m_txtValue = nullptr;
    /// Sets the icon and the text.
    void OnSetInfo(const std::string& sprite, const std::string& value);
};

/// One object button of the equipment grid.
class UIButtonUpgradeRoom : public plat::Component {
  public:
    plat::Text* m_txtShowLevel = nullptr;
    plat::GameObject* m_maxLevel = nullptr;  ///< shown at the top level
    plat::Image* m_imgIcon = nullptr;
    plat::Image* m_imgGround = nullptr;
    plat::Image* m_imgGroundLv = nullptr;
    /// Level badge sprites: [0] the next level is affordable, [1] it is not.
    std::array<std::string, 2> m_arrSpriteLv{"lv_can", "lv_cannot"};
    int m_id = 0;  ///< index in the popup's m_listBtnSelect
    plat::Ref<UpgradeObject> m_upgradeObject;

    // What the button shows.
    std::string m_levelText;  ///< level - 1, or "+" while not built
    bool m_showMax = false;
    std::string m_ground;  ///< background sprite
    bool m_affordable = false;

    /// m_id and the tap handler.
    void OnSetup(int id);
    /// Icon, level text or max marker, background from the bound object.
    void OnSetInfo();
    /// The level badge: affordable when the cash is at least the price.
    void OnCheckBuy();
    /// Click sound, "ClickButtonSelect", then the popup selects this object.
    void OnClick(int id);

    void Start() override;
};

/// The popup's detail panel of one upgrade object.
class UIUpgradeItem : public plat::Component {
  public:
    /// The object shown; null when none.
    plat::Ref<UpgradeObject> m_objectUpgrade;
    int m_id = -1;  ///< its index in the selected room's objects

    // Widgets (null in a popup made in code).
    plat::Button* m_btnUpgrade = nullptr;
    plat::Text* m_price = nullptr;
    plat::Text* m_title = nullptr;
    plat::Text* m_des = nullptr;
    plat::Image* m_icon = nullptr;
    plat::Image* m_iconUpgrade = nullptr;
    plat::Text* m_txtvalueUpgrade = nullptr;
    plat::Text* m_txtBtnBuy = nullptr;
    plat::Text* m_txtShowLv = nullptr;
    plat::GameObject* m_maxUpgrade = nullptr;

    // What the panel shows, refreshed by UpdatePrice.
    std::string m_txtLevel;  ///< "Lv." and the level shown (m_CurLevel - 1), or "Max"
    std::string m_txtTitle, m_txtDescription;
    std::string m_txtPrice;   ///< short money text; empty when full
    std::string m_txtButton;  ///< the buy button's text
    std::string m_txtGain;    ///< "+" and the next level's gain; empty when hidden
    bool m_isFull = false;
    bool m_canBuy = false;  ///< the buy button is enabled
    int m_refreshes = 0;    ///< UpdatePrice calls (tests)

    /// Binds object m_id of the selected room, then UpdatePrice and OnBuy.
    /// Without such an object the panel keeps what it showed.
    void SetupItem();
    /// Refreshes level, texts, gain, price and the buy button from the object.
    void UpdatePrice();
    /// The buy button is enabled exactly while the price is affordable.
    void OnBuy();
    /// The next level's gain: "+" and its short text (the text alone when
    /// negative); hidden when the object shows no gain or |gain| <= 0.001.
    void OnSetValueUpgrade(UpgradeObject& obj);
    /// The buy button: fires "OnUpgrade", buys, refreshes the panel, the
    /// object buttons and the status rows. The cash is tested again here, so
    /// a button left enabled by a stale refresh sells nothing.
    void OnClickUpgrade();

    void Awake() override;
    void Start() override;
};

/// One slot button of the staff tab.
class UIButtonHireEmployee : public plat::Component {
  public:
    int m_idBtn = 0;
    plat::Image* m_imgIcon = nullptr;
    plat::Image* m_imgGround = nullptr;
    /// Background sprites: [0] selected, [1] not selected.
    std::array<std::string, 2> m_arrSpriteGround{"slot_selected", "slot_normal"};
    plat::GameObject* m_imgNoti = nullptr;
    plat::GameObject* m_txtEmpty = nullptr;
    InfoEmployee* m_InfoEmpLoyee = nullptr;

    void OnSetup(int id);
    /// Binds slot m_idBtn of the selected room and shows it.
    void OnSetInfo();
    void OnSetInfoButton(bool isSelected, bool isHire);
    void OnClickSelected(int id);
};

/// The staff tab's detail panel of one slot.
class UIHireItem : public plat::Component {
  public:
    int m_id = 0;
    plat::Text* m_txtPriceHire = nullptr;
    plat::Text* m_txtName = nullptr;
    plat::Text* m_txtWage = nullptr;
    plat::GameObject* m_wageLine = nullptr;
    plat::Image* m_icon = nullptr;
    plat::Button* m_btnFire = nullptr;
    plat::Button* m_btnHire = nullptr;
    InfoEmployee* m_infoEmployee = nullptr;
    BigNumber m_Bprice;

    // What the panel shows.
    std::string m_name, m_wage, m_price;
    bool m_hireShown = false, m_fireShown = false;
    bool m_canHire = false;  ///< the hire button is enabled

    /// Shows slot `id` of the selected room. A slot that is not open shows the
    /// empty panel: nothing can be hired into a slot the room has not built.
    void SetupItem(int id);
    /// Clears the picture and name, hides the wage line and both buttons.
    void SetEmptyEmployee();
    /// Price text, and the hire button enabled while the cash covers it.
    void OnUpdateBuy();
    /// Hires into the shown slot and pays its cost after the worker is placed.
    /// Refused for a slot that is not open, hired already or not affordable.
    void OnClickHire();
    /// Dismisses the shown slot's worker; nothing is refunded.
    void OnClickFire();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
};

/// One ability line of the manager tab.
class CardAbility : public plat::Component {
  public:
    plat::Image* m_Icon = nullptr;
    plat::Text* m_Desc = nullptr;
    plat::Text* m_TextAdd = nullptr;
};

class PopupUpgradeRoom : public plat::Component, public IRoomPopup {
  public:
    /// The scene's room popup, or null.
    static PopupUpgradeRoom* Instance();

    /// Object buttons to a row of the grid, and slot buttons to a row.
    static constexpr int kColumns = 4;
    /// Growth of the progress bar per second of scaled time.
    static constexpr float kFillPerSecond = 0.25f;

    // ---- widgets (null in a popup made in code) ----
    plat::Text* m_txtTitle = nullptr;
    plat::Image* m_Icon = nullptr;
    std::vector<ItemStatusInfo*> m_listStatus;
    plat::Ref<UIUpgradeItem> m_infoShowUpgrade;
    std::vector<UIButtonUpgradeRoom*> m_listBtnSelect;
    std::string m_btn_UpgradeItem_Normal = "item_normal";
    std::string m_btn_UpgradeItem_Selected = "item_selected";
    std::string m_btn_UpgradeItem_Unlock = "item_unlock";
    /// Icon tints: [0] unselected button, [1] selected.
    std::vector<plat::Color> m_listColorIcon;
    plat::ScrollRect* m_scrollRect = nullptr;
    plat::ScrollRect* m_scrollRectEmployee = nullptr;
    plat::Image* m_imgFillUpgrade = nullptr;
    plat::Button* m_btnEquipment = nullptr;
    plat::Button* m_btnEmployee = nullptr;
    plat::Button* m_btnManager = nullptr;
    plat::RectTransform* m_imgGroundBtnTab = nullptr;
    plat::GameObject* m_imgNoti = nullptr;
    plat::GameObject* m_imgNotiManager = nullptr;
    UIButtonClose* m_ButtonClose = nullptr;
    plat::GameObject* m_ObjEquipment = nullptr;
    plat::GameObject* m_ObjEmployees = nullptr;
    plat::GameObject* m_ObjManager = nullptr;
    plat::Ref<UIHireItem> m_showInfoEmployees;
    std::vector<UIButtonHireEmployee*> m_listBtnSelectEmployee;
    plat::GameObject* m_AssignedCard = nullptr;
    plat::GameObject* m_AssignedCardEmpty = nullptr;
    plat::Text* m_TextButtonAssign = nullptr;
    plat::GameObject* m_AssignedGo = nullptr;
    plat::GameObject* m_UnAssignedGo = nullptr;
    plat::Text* m_AssignedName = nullptr;
    plat::Image* m_AssignedAvatar = nullptr;
    std::vector<CardAbility*> m_CardAbilities;
    plat::RectTransform* m_AbilityContent = nullptr;
    plat::Button* m_btnAssign = nullptr;
    plat::Button* m_btnViewCard = nullptr;  ///< the assigned card's tile: opens its detail
    /// Ability icons: 0 to 5 by CARD_ABILITY, 6 the VIP tip.
    std::vector<std::string> m_CardAbilitySprites{"ab_income", "ab_cost",   "ab_speed", "ab_move",
                                                  "ab_attack", "ab_defend", "ab_tip"};

    // ---- what the popup shows ----
    int m_numRow = 1;  ///< rows of the object grid at this opening
    int m_tab = 0;     ///< 0 equipment, 1 staff, 2 manager
    /// (icon, text) of each status row shown.
    std::vector<std::pair<std::string, std::string>> m_statusRows;
    float m_fillUpgrade = 0;       ///< the progress bar now, 0 to 1
    float m_fillTarget = 0;        ///< where it grows to
    bool m_notiEmployees = false;  ///< the staff tab's notice is shown
    bool m_notiManager = false;    ///< the manager tab's notice is shown
    bool m_staffTabShown = false, m_managerTabShown = false;
    const Room* m_filledFor = nullptr;  ///< the room OnOpenRoom last filled it for
    int m_statusRefreshes = 0;          ///< OnSetStatus calls
    /// The manager tab: the assigned card (0: none), its name, and the
    /// (label, value) of each ability line shown, by CARD_ABILITY (empty: hidden).
    int m_assignedCard = 0;
    std::string m_assignedName, m_assignLabel;
    std::array<std::pair<std::string, std::string>, 6> m_abilityLines;

    // ---- IRoomPopup ----
    bool IsShowing() const override;
    bool IsShowingObject(const UpgradeObject* obj) const override;
    /// Rebuilds the room's status lines and shows one row per icon whose text
    /// exists and is not empty; the bar moves towards the upgrade share.
    void OnSetStatus(Room* room) override;
    void UpdatePrice() override;
    /// Shows the staff notice when `canShow` and a slot of the selected room
    /// is open and not hired; hides it otherwise.
    void OnShowNoti(bool canShow) override;
    /// Shows object `id` of the selected room in the panel and previews it;
    /// `isAuto` also scrolls the grid to its row.
    void OnClickSelect(int id, bool isAuto) override;

    // ---- equipment tab ----
    /// Rebuilds everything from the selected room (each showing).
    void OnOpenRoom();
    void FollowSelection() override;
    /// Refreshes every object button of the selected room.
    void OnUpdateButton();
    /// Moves the bar towards `value`: it grows at kFillPerSecond and drops
    /// to a lower value at once.
    void OnFillUpgrade(float value);
    /// 0 equipment, 1 staff (only while its button shows), 2 manager.
    void OnChangeImageBtnTab(int tabIndex);
    /// The grid's vertical scroll position (1 top, 0 bottom) for item `id`
    /// in `rows` rows: a single row stays at the top; clamped to [0, 1].
    static float ScrollFor(int id, int rows);

    // ---- staff tab ----
    /// Shows the open slots and selects the first open empty one (else 0).
    void OnStartSetEmployee();
    void OnClickSelectEmployees(int id);
    void OnUpdateBtnSelectEmployee();
    /// The slot the staff tab opens on: the first open empty slot, else the
    /// first open slot; -1 when the room has no open slot.
    static int FirstSlotToShow(const Room& room);

    // ---- manager tab ----
    void RefreshManager();
    void UpdateAbilitySummary(ROOM_TYPE room, int cardId, CARD_ABILITY ability);
    void ShowNotiManager();
    /// Opens the card assignment popup (54) over this one.
    void OnAssignCardClick();
    /// Opens the assigned card's detail (51) over this one.
    void OnViewCardClick();
    /// Room kinds that take a manager: every kind but night security and parking.
    static bool IsSupportManager(ROOM_TYPE type);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

  private:
    plat::Routine CoFill();
    plat::Routine CoScroll(plat::ScrollRect* scroll, float value);
    plat::Routine CoMoveTabHighlight(plat::Button* tab);
    bool m_filling = false;
};

}  // namespace mh
