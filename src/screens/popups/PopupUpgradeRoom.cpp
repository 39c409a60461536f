/*
 * Shows the selected room's upgradable objects as a row of buttons, a detail panel for the picked
 * one, status rows and a progress bar. OnOpenRoom fills it all from Room::Selected(). A button
 * click goes through OnClickSelect, which points the panel at an object and redraws the buttons.
 * Buying in the panel upgrades the object and then refreshes panel, buttons and status. Coin
 * events refresh just what depends on the cash, and the tabs switch between equipment, employees
 * and manager.
 */
#include "popups/PopupUpgradeRoom.h"

#include <algorithm>
#include <cmath>

#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/InfoEmployee.h"
#include "core/LocalizeManager.h"
#include "core/PlayerInfo.h"
#include "platform/Animator.h"
#include "platform/SceneSingleton.h"
#include "popups/PopupTexts.h"
#include "rooms/Room.h"
#include "rooms/RoomRecords.h"
#include "rooms/UpgradeObject.h"
#include "ui/UIManager.h"

namespace mh {
namespace {

template <typename T>
const T* At(const std::vector<T>& list, int i) {
    // Null for an index outside the list, which lets callers fall back to a default. The result
    // points into the list, so it must not be kept across changes to it.
    return i >= 0 && i < static_cast<int>(list.size()) ? &list[i] : nullptr;
}

int CountOf(const Room* room) {
    return room ? static_cast<int>(room->m_ArrObjUpgrade.size()) : 0;
}

UpgradeObject* ObjectOf(Room* room, int id) {
    // Null has three causes: no room, an id out of range, or an empty slot in the room's array.
    return room && id >= 0 && id < CountOf(room) ? room->m_ArrObjUpgrade[id] : nullptr;
}

}  // namespace

// ---- a status row -----------------------------------------------------------------------------

void ItemStatusInfo::OnSetInfo(const std::string& sprite, const std::string& value) {
    if (m_icon) m_icon->sprite = sprite;
    SetWidgetText(m_txtValue, value);
}

// ---- an object button -------------------------------------------------------------------------

void UIButtonUpgradeRoom::OnSetup(int id) {
    m_id = id;
    auto* button = GetComponent<plat::Button>();
    if (!button) return;
    plat::Ref<UIButtonUpgradeRoom> self(this);
    // Each OnSetup call adds one more listener, so a second call on the same button would handle a
    // click twice. The captured id is the button's index in the popup's list and the object's
    // index in the room.
    button->onClick.AddListener([self, id] {
        if (self) self->OnClick(id);
    });
}

void UIButtonUpgradeRoom::Start() {
    EventManager::StartListening(GameEvents::UpdateTextCoin, this, [this] { OnCheckBuy(); });
}

void UIButtonUpgradeRoom::OnSetInfo() {
    UpgradeObject* obj = m_upgradeObject.get();
    PopupUpgradeRoom* popup = PopupUpgradeRoom::Instance();
    // The popup is needed as well as the object, since it holds the ground sprites, the tints and
    // the current selection.
    if (!obj || !popup) return;
    if (m_imgIcon) m_imgIcon->sprite = obj->m_icon;
    const bool full = obj->IsUpgadeFull();
    m_showMax = full;
    ShowWidget(m_maxLevel, full);
    // The number shown is one below m_CurLevel: level 1 shows "+", level 2 shows "1", level 5
    // shows "4". A full object shows the max badge instead of a number.
    m_levelText = full                  ? std::string()
                  : obj->m_CurLevel > 1 ? std::to_string(obj->m_CurLevel - 1)
                                        : std::string("+");
    SetWidgetText(m_txtShowLevel, m_levelText);
    ShowWidget(m_txtShowLevel, !full);
    const UIUpgradeItem* panel = popup->m_infoShowUpgrade.get();
    const bool selected = panel && panel->m_id == m_id;
    // Selection comes first, so a selected object at level 1 gets the Selected sprite and not the
    // Unlock one.
    m_ground = selected                        ? popup->m_btn_UpgradeItem_Selected
               : obj->m_CurLevel == 1 && !full ? popup->m_btn_UpgradeItem_Unlock
                                               : popup->m_btn_UpgradeItem_Normal;
    if (m_imgGround) {
        m_imgGround->sprite = m_ground;
        // Entry 1 is the selected tint and entry 0 the plain one; if the list is too short, the
        // colour stays as it is.
        if (const plat::Color* tint = At(popup->m_listColorIcon, selected ? 1 : 0))
            m_imgGround->color = *tint;
    }
    OnCheckBuy();
}

void UIButtonUpgradeRoom::OnCheckBuy() {
    UpgradeObject* obj = m_upgradeObject.get();
    if (!obj) return;
    // A top-level object's price is 0, so it counts as affordable.
    m_affordable = RoomRecords::Get().TotalMoney().IsBiggerThan(obj->GetPrice());
    // m_arrSpriteLv must hold two sprites: 0 for affordable, 1 for not affordable.
    if (m_imgGroundLv) m_imgGroundLv->sprite = m_arrSpriteLv[m_affordable ? 0 : 1];
}

void UIButtonUpgradeRoom::OnClick(int id) {
    PlayClick();
    EventManager::TriggerEvent(GameEvents::ClickButtonSelect);
    // Passing false marks a player's click, so the list is not scrolled under the finger.
    if (PopupUpgradeRoom* popup = PopupUpgradeRoom::Instance()) popup->OnClickSelect(id, false);
}

// ---- detail panel -----------------------------------------------------------------------------

void UIUpgradeItem::Awake() {
    if (!m_btnUpgrade) return;
    plat::Ref<UIUpgradeItem> self(this);
    m_btnUpgrade->onClick.AddListener([self] {
        if (!self) return;
        PlayClick();
        self->OnClickUpgrade();
    });
}

void UIUpgradeItem::Start() {
    EventManager::StartListening(GameEvents::UpdateTextCoin, this, [this] { OnBuy(); });
}

void UIUpgradeItem::SetupItem() {
    // Cleared first, so an id without an object leaves the panel empty, and UpdatePrice, OnBuy and
    // OnClickUpgrade then do nothing harmful to the previous object.
    m_objectUpgrade = nullptr;
    Room* room = Room::Selected();
    UpgradeObject* obj = ObjectOf(room, m_id);
    if (!obj) return;
    m_objectUpgrade = obj;
    // OnClickUpgrade later reads this link to know which room's status to refresh.
    obj->m_Room = room;
    if (m_icon) m_icon->sprite = obj->m_icon;
    UpdatePrice();
    OnBuy();
}

// Rebuilds the panel's texts and button from the object's current level, so it has to run after
// each level change; OnBuy covers changes of cash alone.
void UIUpgradeItem::UpdatePrice() {
    ++m_refreshes;
    UpgradeObject* obj = m_objectUpgrade.get();
    if (!obj) return;
    const int L = obj->m_CurLevel;
    const LocalizeManager* loc = LocalizeManager::Instance();
    const bool english = !loc || loc->IsEnglish();
    // The same offset as on the buttons: m_CurLevel 3 reads "Lv.2". English skips the lookup and
    // uses the fixed prefix.
    m_txtLevel = (english ? std::string("Lv.") : PopupText("UI_PopUp_IEMachine_Level", "Lv.")) +
                 std::to_string(L - 1);
    m_isFull = obj->IsUpgadeFull();
    ShowWidget(m_maxUpgrade, m_isFull);
    ShowWidget(m_btnUpgrade, !m_isFull);
    // A full object has nothing left to sell: gain, price and button word are emptied, "Max"
    // replaces the level, and m_canBuy is false so the button is disabled as well as hidden.
    if (m_isFull) {
        ShowWidget(m_iconUpgrade, false);
        m_txtGain.clear();
        SetWidgetText(m_txtvalueUpgrade, m_txtGain);
        m_txtLevel = PopupText("UI_Max", "Max");
        m_txtPrice.clear();
        m_canBuy = false;
        m_txtButton.clear();
    } else {
        OnSetValueUpgrade(*obj);
        m_txtPrice = obj->GetPrice().To3LengthString();
        m_canBuy = obj->IsCanBuy();
        // At m_CurLevel 1 this reads entry 0. "BUY" and "BUILD UP" serve as keys for localised
        // words, other entries are shown as written, and a level past the list falls back to
        // "Upgrade".
        const std::string* word = At(obj->m_listStrBtnBuy, L - 1);
        if (!word)
            m_txtButton = Upper(PopupText("UI_Btn_Upgrade", "Upgrade"));
        else if (*word == "BUY")
            m_txtButton = Upper(PopupText("UI_Btn_Buy", "Buy"));
        else if (*word == "BUILD UP")
            m_txtButton = Upper(PopupText("UI_Btn_BuildUp", "Build up"));
        else
            m_txtButton = *word;
    }
    SetWidgetText(m_txtShowLv, m_txtLevel);
    SetWidgetText(m_price, m_txtPrice);
    SetWidgetText(m_txtBtnBuy, m_txtButton);
    if (m_btnUpgrade) m_btnUpgrade->interactable = m_canBuy;
    // Both lists are indexed by m_CurLevel itself, unlike the button words: at level 1 they give
    // entry 1. Past their end the object's general description and title are used.
    const std::string* description = At(obj->m_ListDescription, L);
    const std::string* title = At(obj->m_ListTitle, L);
    m_txtDescription = description ? *description : obj->m_Description;
    m_txtTitle = title ? *title : obj->m_Title;
    SetWidgetText(m_des, m_txtDescription);
    SetWidgetText(m_title, m_txtTitle);
}

void UIUpgradeItem::OnBuy() {
    UpgradeObject* obj = m_objectUpgrade.get();
    // For a full object, UpdatePrice has already set m_canBuy to false, and leaving here keeps it
    // that way.
    if (!obj || obj->IsUpgadeFull()) return;
    m_canBuy = obj->IsCanBuy();
    if (m_btnUpgrade) m_btnUpgrade->interactable = m_canBuy;
}

void UIUpgradeItem::OnSetValueUpgrade(UpgradeObject& obj) {
    m_txtGain.clear();
    bool shown = false;
    // The gain is the entry at m_CurLevel; it is null when the object does not show gains or the
    // list has no such entry.
    if (const BigNumber* gain =
            obj.m_isShowValueUpgrade ? At(obj.m_BValueUpgrade, obj.m_CurLevel) : nullptr) {
        const double v = BigNumber(*gain).GetDoubleValue();
        // Gains within 0.001 of zero are treated as none: 0.0005 leaves the text empty and hides
        // the icon.
        if (std::fabs(v) > 0.001) {
            shown = true;
            obj.SetSpriteIcon(m_iconUpgrade);
            const std::string text = BigNumber(*gain).To3LengthString();
            // Only a positive gain gets a "+" in front; a negative one keeps its formatted text.
            m_txtGain = v > 0 ? "+" + text : text;
        }
    }
    if (!shown) ShowWidget(m_iconUpgrade, false);
    SetWidgetText(m_txtvalueUpgrade, m_txtGain);
}

void UIUpgradeItem::OnClickUpgrade() {
    UpgradeObject* obj = m_objectUpgrade.get();
    // Tested again at the click, because the button's state dates from the last refresh.
    if (!obj || obj->IsUpgadeFull() || !obj->IsCanBuy()) return;
    if (UIManager* ui = UIManager::Instance(); ui && ui->m_fxButton && m_btnUpgrade) {
        // The UIManager has one button effect, so it is moved onto this button before it plays.
        ui->m_fxButton->transform()->SetPosition(m_btnUpgrade->transform()->position());
        if (auto* anim = ui->m_fxButton->GetComponent<plat::Animator>()) anim->Play("Play");
    }
    EventManager::TriggerEvent(GameEvents::OnUpgrade);
    // The refreshes below read the object's new level, so the upgrade has to come before them.
    obj->Upgrade();
    UpdatePrice();
    if (PopupUpgradeRoom* popup = PopupUpgradeRoom::Instance()) {
        popup->OnUpdateButton();
        popup->OnSetStatus(obj->m_Room.get());
    }
}

// ---- popup ------------------------------------------------------------------------------------

PopupUpgradeRoom* PopupUpgradeRoom::Instance() {
    return plat::SceneSingleton<PopupUpgradeRoom>::GetOrFindInactive();
}

void PopupUpgradeRoom::Awake() {
    plat::SceneSingleton<PopupUpgradeRoom>::Publish(this, this);
    plat::SceneSingleton<IRoomPopup>::Publish(this, this);
    // An assigned panel is kept, otherwise one is looked for among the children, and as a last
    // resort one is added. After Awake both panels exist, even in a popup made in code.
    if (!m_infoShowUpgrade) m_infoShowUpgrade = GetComponentInChildren<UIUpgradeItem>(true);
    if (!m_infoShowUpgrade) m_infoShowUpgrade = gameObject()->AddComponent<UIUpgradeItem>();
    if (!m_showInfoEmployees) m_showInfoEmployees = GetComponentInChildren<UIHireItem>(true);
    if (!m_showInfoEmployees) m_showInfoEmployees = gameObject()->AddComponent<UIHireItem>();
    // The position in the list becomes the button's id, so the order of the list must match the
    // order of the room's objects.
    for (size_t i = 0; i < m_listBtnSelect.size(); ++i)
        if (m_listBtnSelect[i]) m_listBtnSelect[i]->OnSetup(static_cast<int>(i));
    for (size_t i = 0; i < m_listBtnSelectEmployee.size(); ++i)
        if (m_listBtnSelectEmployee[i]) m_listBtnSelectEmployee[i]->OnSetup(static_cast<int>(i));
    plat::Ref<PopupUpgradeRoom> self(this);
    // Binds one tab button to its index for OnChangeImageBtnTab: 0 equipment, 1 employees, 2
    // manager. A missing button is skipped.
    auto tab = [self](plat::Button* b, int index) {
        if (!b) return;
        b->onClick.AddListener([self, index] {
            if (!self) return;
            PlayClick();
            self->OnChangeImageBtnTab(index);
        });
    };
    tab(m_btnEquipment, 0);
    tab(m_btnEmployee, 1);
    tab(m_btnManager, 2);
    if (m_btnAssign)
        m_btnAssign->onClick.AddListener([self] {
            if (self) self->OnAssignCardClick();
        });
    if (m_btnViewCard)
        m_btnViewCard->onClick.AddListener([self] {
            if (self) self->OnViewCardClick();
        });
}

void PopupUpgradeRoom::Start() {
    // The money moves the buttons' affordability (they listen themselves).
}

void PopupUpgradeRoom::OnEnable() {
    OnOpenRoom();
}

void PopupUpgradeRoom::OnDestroy() {
    plat::SceneSingleton<PopupUpgradeRoom>::Withdraw(this);
    plat::SceneSingleton<IRoomPopup>::Withdraw(this);
}

void PopupUpgradeRoom::UpdatePrice() {
    if (UIUpgradeItem* item = m_infoShowUpgrade.get()) item->UpdatePrice();
}

bool PopupUpgradeRoom::IsShowing() const {
    if (!isActiveAndEnabled()) return false;
    UIManager* ui = UIManager::Instance();
    // Without a UIManager, being active is enough to count as showing.
    return !ui || ui->IsOpen(PopupName::PopupUpgradeRoom);
}

bool PopupUpgradeRoom::IsShowingObject(const UpgradeObject* obj) const {
    const UIUpgradeItem* item = m_infoShowUpgrade.get();
    // The test of obj comes first, since a null would otherwise match a panel that has no object.
    return obj && item && item->m_objectUpgrade.get() == obj && IsShowing();
}

void PopupUpgradeRoom::OnOpenRoom() {
    OnChangeImageBtnTab(0);
    Room* room = Room::Selected();
    // Recorded even when it is null, so FollowSelection sees no difference and does not refill
    // until the selection changes.
    m_filledFor = room;
    if (!room) return;
    room->StartGetInfoRoom();
    const int n = CountOf(room);
    // Division rounded up, with at least one row. If kColumns were 4, 9 objects would give (9 + 3)
    // / 4 = 3 rows, and 0 objects would give 1.
    m_numRow = std::max(1, (n + kColumns - 1) / kColumns);
    SetWidgetText(m_txtTitle, Upper(room->m_title));
    for (size_t i = 0; i < m_listBtnSelect.size(); ++i) {
        UIButtonUpgradeRoom* b = m_listBtnSelect[i];
        if (!b) continue;
        const bool shown = static_cast<int>(i) < n;
        b->gameObject()->SetActive(shown);
        // Buttons beyond the room's objects drop their reference, so a coin event finds nothing to
        // update on them.
        b->m_upgradeObject = shown ? room->m_ArrObjUpgrade[i] : nullptr;
        if (shown) b->OnSetInfo();
    }
    OnSetStatus(room);
    // Selects the first object and redraws the buttons: the loop above drew them while the panel
    // could still hold the id picked in the previous room.
    OnClickSelect(0, true);
    // The bar starts at the room's share at once, not from where it was.
    m_fillUpgrade = m_fillTarget = room->GetPercentUpgrade();
    // OnSetStatus may just have started CoFill; clearing the flag ends its loop at the next check.
    m_filling = false;
    if (m_imgFillUpgrade) m_imgFillUpgrade->SetFillAmount(m_fillUpgrade);
}

void PopupUpgradeRoom::FollowSelection() {
    // Showing it again while it is still active does not enable it again.
    if (isActiveAndEnabled() && m_filledFor != Room::Selected()) OnOpenRoom();
}

void PopupUpgradeRoom::OnUpdateButton() {
    const int n = CountOf(Room::Selected());
    // Bounded by both counts, as the room may have more objects than there are buttons, or fewer.
    for (int i = 0; i < n && i < static_cast<int>(m_listBtnSelect.size()); ++i)
        if (m_listBtnSelect[i]) m_listBtnSelect[i]->OnSetInfo();
}

void PopupUpgradeRoom::OnSetStatus(Room* room) {
    if (!room) return;
    ++m_statusRefreshes;
    room->OnUpdateStatus();
    m_statusRows.clear();
    // The longer of the two lists is walked. With 2 icons and 4 row widgets, rows 2 and 3 are
    // visited just to be hidden; with more icons than widgets, the extra rows still reach
    // m_statusRows.
    const size_t rows = std::max(room->m_listIconStatus.size(), m_listStatus.size());
    for (size_t i = 0; i < rows; ++i) {
        // A row needs an icon, a value at the same index, and a value that is not empty.
        const bool shown = i < room->m_listIconStatus.size() && i < room->m_arrValueStatus.size() &&
                           !room->m_arrValueStatus[i].empty();
        if (shown) m_statusRows.emplace_back(room->m_listIconStatus[i], room->m_arrValueStatus[i]);
        if (i >= m_listStatus.size() || !m_listStatus[i]) continue;
        m_listStatus[i]->gameObject()->SetActive(shown);
        if (shown) m_listStatus[i]->OnSetInfo(room->m_listIconStatus[i], room->m_arrValueStatus[i]);
    }
    OnFillUpgrade(room->GetPercentUpgrade());
}

// Moves the bar to a new share. A drop is applied at once (0.6 to 0.4 jumps), while a rise is
// animated by CoFill. If CoFill is already running, changing m_fillTarget is enough, and no second
// routine is started.
void PopupUpgradeRoom::OnFillUpgrade(float value) {
    m_fillTarget = value;
    if (m_fillUpgrade >= value) {
        m_fillUpgrade = value;
        m_filling = false;
    } else if (!m_filling && isActiveAndEnabled()) {
        m_filling = true;
        StartCoroutine(CoFill());
    } else if (!isActiveAndEnabled()) {
        // An inactive popup starts no coroutine, so the bar takes its final value directly.
        m_fillUpgrade = value;
    }
    if (m_imgFillUpgrade) m_imgFillUpgrade->SetFillAmount(m_fillUpgrade);
}

plat::Routine PopupUpgradeRoom::CoFill() {
    // The target is read on each pass, so a share raised during the animation extends the same
    // run.
    while (m_filling && m_fillUpgrade < m_fillTarget) {
        m_fillUpgrade += kFillPerSecond * plat::Time::deltaTime();
        // A long frame can step past the target, so the value is cut back to it, which also ends
        // the loop.
        if (m_fillUpgrade >= m_fillTarget) m_fillUpgrade = m_fillTarget;
        if (m_imgFillUpgrade) m_imgFillUpgrade->SetFillAmount(m_fillUpgrade);
        co_await plat::NextFrame();
    }
    m_filling = false;
}

float PopupUpgradeRoom::ScrollFor(int id, int rows) {
    // With a single row there is nothing to scroll, and the division below would be by zero.
    if (rows <= 1) return 1;
    // 1 is the top of the list and 0 the bottom. The integer division turns the id into a row:
    // with 3 rows, an id in the second gives 1 - 1/2 = 0.5 and one in the last gives 0.
    const float v =
        1 - static_cast<float>(std::max(id, 0) / kColumns) / static_cast<float>(rows - 1);
    return std::clamp(v, 0.f, 1.f);
}

plat::Routine PopupUpgradeRoom::CoScroll(plat::ScrollRect* scroll, float value) {
    // Held as a Ref and tested after the wait, since the scroll view may be gone by the end of the
    // frame.
    plat::Ref<plat::ScrollRect> target(scroll);
    co_await plat::EndOfFrame();
    if (target) target->SetNormalizedPosition({0, value});
}

void PopupUpgradeRoom::OnClickSelect(int id, bool isAuto) {
    UIUpgradeItem* item = m_infoShowUpgrade.get();
    if (!item) return;
    // The id has to be set before SetupItem, which looks the object up by it, and before
    // OnUpdateButton, where each button compares itself with it.
    item->m_id = id;
    item->SetupItem();
    OnUpdateButton();
    Room* room = Room::Selected();
    if (UpgradeObject* obj = ObjectOf(room, id)) obj->LookAtObject();
    // Only an automatic selection scrolls to the object's row; after a click the list stays where
    // the player left it.
    if (isAuto && m_scrollRect && isActiveAndEnabled())
        StartCoroutine(CoScroll(m_scrollRect, ScrollFor(id, m_numRow)));
}

void PopupUpgradeRoom::OnChangeImageBtnTab(int t) {
    Room* room = Room::Selected();
    // Which tabs are offered is worked out on every call, before the requested tab is handled, so
    // it follows the room now selected.
    m_staffTabShown = room && !room->m_listInfoEmployee.empty();
    GameManager* gm = GameManager::Instance();
    // The manager tab needs a room type that supports managers and a player who owns a card.
    m_managerTabShown = room && IsSupportManager(room->m_type) && gm && gm->m_PlayerInfo &&
                        gm->m_PlayerInfo->IsOwnedOneCard();
    ShowWidget(m_btnEmployee, m_staffTabShown);
    ShowWidget(m_btnManager, m_managerTabShown);
    plat::Button* highlight = m_btnEquipment;
    if (t == 1) {
        // With no staff in the room the request is dropped, and the current tab and its panels
        // stay as they are.
        if (!m_staffTabShown) return;
        m_tab = 1;
        ShowWidget(m_ObjEmployees, true);
        ShowWidget(m_ObjManager, false);
        ShowWidget(m_ObjEquipment, false);
        OnStartSetEmployee();
        // The hiring badge is turned off while the employee tab itself is open; the other two tabs
        // work it out again.
        OnShowNoti(false);
        highlight = m_btnEmployee;
        ShowNotiManager();
    } else if (t == 2) {
        m_tab = 2;
        ShowWidget(m_ObjManager, true);
        ShowWidget(m_ObjEmployees, false);
        ShowWidget(m_ObjEquipment, false);
        OnShowNoti(true);
        highlight = m_btnManager;
        RefreshManager();
    } else {
        // Any index other than 1 or 2 ends here, so equipment is the default view.
        m_tab = 0;
        ShowWidget(m_ObjEquipment, true);
        ShowWidget(m_ObjEmployees, false);
        ShowWidget(m_ObjManager, false);
        OnShowNoti(true);
        ShowNotiManager();
    }
    if (m_imgGroundBtnTab && highlight && isActiveAndEnabled())
        StartCoroutine(CoMoveTabHighlight(highlight));
}

plat::Routine PopupUpgradeRoom::CoMoveTabHighlight(plat::Button* tab) {
    plat::Ref<plat::Button> target(tab);
    co_await plat::EndOfFrame();
    // The position is read after the wait, once the frame's changes to the tab buttons are in
    // place; the button and the highlight are both checked again.
    auto* to = target ? target->GetComponent<plat::RectTransform>() : nullptr;
    if (to && m_imgGroundBtnTab) m_imgGroundBtnTab->anchoredPosition = to->anchoredPosition;
}

void PopupUpgradeRoom::OnShowNoti(bool canShow) {
    bool show = false;
    // The badge shows when at least one slot can be hired and is not hired yet. Empty slots are
    // skipped, and with no room or canShow false the badge is switched off.
    if (Room* room = Room::Selected(); room && canShow)
        for (const auto& slot : room->m_listInfoEmployee)
            if (slot && slot->m_canHire && !slot->m_isHire) show = true;
    m_notiEmployees = show;
    ShowWidget(m_imgNoti, show);
}

}  // namespace mh
