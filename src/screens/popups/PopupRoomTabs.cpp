// The room popup's staff and manager tabs.

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/CardManager.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/GlobalConfig.h"
#include "core/InfoEmployee.h"
#include "core/PlayerInfo.h"
#include "platform/Animator.h"
#include "popups/PopupTexts.h"
#include "popups/PopupUpgradeRoom.h"
#include "rooms/Room.h"
#include "rooms/RoomRecords.h"
#include "ui/UIManager.h"

namespace mh {
namespace {

/// The price line (the coin and the amount): shown only with a slot to hire.
void ShowPriceLine(plat::Text* price, bool show) {
    if (!price) return;
    // Switching the label's parent takes the coin along with the amount; switching the label alone
    // would leave the coin standing by itself.
    plat::Transform* line = price->transform()->parent();
    if (line) line->gameObject()->SetActive(show);
}

// Looks a slot up by its place in the room's list. No room, a negative or too large id and an
// empty entry all give null, so callers test one pointer. The slot stays owned by the list entry
// and the pointer is only borrowed.
InfoEmployee* SlotOf(Room* room, int id) {
    if (!room || id < 0 || id >= static_cast<int>(room->m_listInfoEmployee.size())) return nullptr;
    return room->m_listInfoEmployee[id].get();
}

int SlotCount(const Room* room) {
    return room ? static_cast<int>(room->m_listInfoEmployee.size()) : 0;
}

void PlayButtonFx(plat::Button* at) {
    UIManager* ui = UIManager::Instance();
    if (!ui || !ui->m_fxButton || !at) return;
    // One effect object serves the buttons, so it is moved onto the tapped one before it plays.
    ui->m_fxButton->transform()->SetPosition(at->transform()->position());
    if (auto* anim = ui->m_fxButton->GetComponent<plat::Animator>()) anim->Play("Play");
}

/// A card bonus as the card screens write it: a whole number, or one decimal.
std::string FormatStat(double v) {
    char buf[32];
    // The tolerance absorbs rounding noise from floating-point sums: 3.0000000000000004 prints as
    // "3". 12.5 prints as "12.5", while 12.04 is not whole and prints as "12.0".
    if (std::fabs(v - std::round(v)) < 1e-9)
        std::snprintf(buf, sizeof buf, "%.0f", v);
    else
        std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

// The ability's enum number indexes this table and the fallback table below, so the two must keep
// the same order and length. UpdateAbilitySummary checks that number against the size of
// m_abilityLines only, so both tables need an entry for each index below that size.
const char* const kAbilityIds[] = {
    "UI_Card_AbilityToDisplay_Income",          "UI_Card_AbilityToSummary_CostReduced",
    "UI_Card_AbilityToDisplay_ProductionSpeed", "UI_Card_AbilityToDisplay_MoveSpeed",
    "UI_Card_AbilityToDisplay_Attack",          "UI_Card_AbilityToDisplay_Defend"};
const char* const kAbilityFallback[] = {"Income",     "Upgrade cost", "Production speed",
                                        "Move speed", "Attack",       "Defence"};

}  // namespace

// ---- a slot button ----------------------------------------------------------------------------

void UIButtonHireEmployee::OnSetup(int id) {
    m_idBtn = id;
    auto* button = GetComponent<plat::Button>();
    if (!button) return;
    plat::Ref<UIButtonHireEmployee> self(this);
    // The listener keeps a Ref and tests it on each tap, so a tap that comes after the button's
    // component is gone does nothing. Each run of OnSetup adds a listener, so a second run would
    // make one tap select twice.
    button->onClick.AddListener([self, id] {
        if (!self) return;
        PlayClick();
        self->OnClickSelected(id);
    });
}

// Redraws the button from its slot in the selected room. Whether it looks selected is not stored
// here: it is worked out by comparing the panel's m_id with this button's index. Without a slot
// the button keeps its last look.
void UIButtonHireEmployee::OnSetInfo() {
    m_InfoEmpLoyee = SlotOf(Room::Selected(), m_idBtn);
    if (!m_InfoEmpLoyee) return;
    if (m_imgIcon && !m_InfoEmpLoyee->m_ArrIcon.empty() && !m_InfoEmpLoyee->m_ArrIcon[0].empty())
        m_imgIcon->sprite = m_InfoEmpLoyee->m_ArrIcon[0];
    PopupUpgradeRoom* popup = PopupUpgradeRoom::Instance();
    const UIHireItem* panel = popup ? popup->m_showInfoEmployees.get() : nullptr;
    OnSetInfoButton(panel && panel->m_id == m_idBtn, m_InfoEmpLoyee->m_isHire);
}

// Selection moves the ground from 0 to -2 and the icon from 6.5 to 0, so both sink together. An
// unhired slot fades its icon to 30% and shows the empty label and the notice mark, whether or not
// it is selected.
void UIButtonHireEmployee::OnSetInfoButton(bool isSelected, bool isHire) {
    if (m_imgGround) {
        m_imgGround->sprite = m_arrSpriteGround[isSelected ? 0 : 1];
        if (auto* rt = m_imgGround->GetComponent<plat::RectTransform>())
            rt->anchoredPosition = {0, isSelected ? -2.f : 0.f};
    }
    if (m_imgIcon) {
        if (auto* rt = m_imgIcon->GetComponent<plat::RectTransform>())
            rt->anchoredPosition = {0, isSelected ? 0.f : 6.5f};
        m_imgIcon->color.a = isHire ? 1.f : 0.3f;
    }
    ShowWidget(m_txtEmpty, !isHire);
    ShowWidget(m_imgNoti, !isHire);
}

void UIButtonHireEmployee::OnClickSelected(int id) {
    if (PopupUpgradeRoom* popup = PopupUpgradeRoom::Instance()) popup->OnClickSelectEmployees(id);
}

// ---- the slot panel ---------------------------------------------------------------------------

void UIHireItem::Awake() {
    plat::Ref<UIHireItem> self(this);
    if (m_btnHire)
        m_btnHire->onClick.AddListener([self] {
            if (!self) return;
            PlayClick();
            self->OnClickHire();
        });
    if (m_btnFire)
        m_btnFire->onClick.AddListener([self] {
            if (!self) return;
            PlayClick();
            self->OnClickFire();
        });
}

void UIHireItem::Start() {
    // A coin change can turn the hire button on or off while the panel stands open. The event may
    // also come with no slot loaded, which OnUpdateBuy passes over.
    EventManager::StartListening(GameEvents::UpdateTextCoin, this, [this] { OnUpdateBuy(); });
}

void UIHireItem::OnEnable() {
    OnUpdateBuy();
}

// Fills the panel from slot `id` of the selected room. m_id is stored before the slot is checked,
// so the buttons can still compare against it when the slot is missing or closed and the panel
// goes to its empty view.
void UIHireItem::SetupItem(int id) {
    m_id = id;
    m_infoEmployee = SlotOf(Room::Selected(), id);
    if (!m_infoEmployee || !m_infoEmployee->m_canHire) {
        SetEmptyEmployee();
        return;
    }
    // SetEmptyEmployee hides both lines and makes the icon transparent, so a panel coming back
    // from the empty view has to restore them here.
    ShowWidget(m_wageLine, true);
    ShowPriceLine(m_txtPriceHire, true);
    const InfoEmployee& slot = *m_infoEmployee;
    if (m_icon) {
        // Without pictures of its own the slot keeps the authored one.
        if (!slot.m_ArrIcon.empty() && !slot.m_ArrIcon[0].empty())
            m_icon->sprite = slot.m_ArrIcon[0];
        m_icon->color.a = 1;
    }
    m_name = slot.m_Name;
    m_wage = BigNumber(slot.m_WageCost).To3LengthString();
    SetWidgetText(m_txtName, m_name);
    SetWidgetText(m_txtWage, m_wage);
    m_fireShown = slot.m_isHire;
    m_hireShown = !slot.m_isHire;
    ShowWidget(m_btnFire, m_fireShown);
    ShowWidget(m_btnHire, m_hireShown);
    // OnUpdateBuy reads both m_infoEmployee and m_Bprice, so the two must be set before it is
    // called, or it would judge the previous slot's price.
    m_Bprice = slot.m_HireCost;
    OnUpdateBuy();
}

void UIHireItem::SetEmptyEmployee() {
    // With the slot cleared, later coin events return early in OnUpdateBuy and cannot write a
    // price back into the empty panel.
    m_infoEmployee = nullptr;
    if (m_icon) m_icon->color.a = 0;
    // No slot opens before its post is bought: the panel says so rather
    // than showing a blank figure and a coin with no amount.
    m_name = PopupText("UI_PopUp_UpgradeRoom_NoPost",
                       "No post to staff yet: buy one on the equipment tab.");
    m_wage.clear();
    m_price.clear();
    SetWidgetText(m_txtName, m_name);
    SetWidgetText(m_txtPriceHire, m_price);
    ShowPriceLine(m_txtPriceHire, false);
    ShowWidget(m_wageLine, false);
    m_hireShown = m_fireShown = m_canHire = false;
    ShowWidget(m_btnFire, false);
    ShowWidget(m_btnHire, false);
}

void UIHireItem::OnUpdateBuy() {
    if (!m_infoEmployee) return;
    m_price = BigNumber(m_Bprice).To3LengthString();
    SetWidgetText(m_txtPriceHire, m_price);
    // This is the same test OnClickHire makes, so an enabled button and an accepted tap agree as
    // long as the money has not changed in between.
    m_canHire = RoomRecords::Get().TotalMoney().IsBiggerThan(m_Bprice);
    if (m_btnHire) m_btnHire->interactable = m_canHire;
}

void UIHireItem::OnClickHire() {
    Room* room = Room::Selected();
    InfoEmployee* slot = SlotOf(room, m_id);
    // The slot is looked up and checked again at the tap, because it may have changed since the
    // panel was drawn.
    if (!slot || !slot->m_canHire || slot->m_isHire) return;
    // The cost is copied before the hire, so the amount charged is the amount checked, whatever
    // the room does to the slot.
    const BigNumber cost = slot->m_HireCost;
    if (!RoomRecords::Get().TotalMoney().IsBiggerThan(cost)) return;
    PlayButtonFx(m_btnHire);
    room->OnHireEmployees(slot->m_Type, slot->m_Id);
    PopupUpgradeRoom* popup = PopupUpgradeRoom::Instance();
    if (popup) popup->OnUpdateBtnSelectEmployee();
    // Reading the slot again swaps the hire button for the fire button if the room has marked it
    // hired.
    SetupItem(m_id);
    // Spending is booked as a negative amount: a cost whose number is 5 is passed with -5, the
    // rest of the value unchanged. The status is refreshed only after this, so it sees the money
    // already spent.
    BigNumber pay = cost;
    pay.number = -pay.number;
    RoomRecords::Get().SaveMoney(pay, TypeEarning::UseMoney);
    if (popup) popup->OnSetStatus(room);
}

// Follows the order of OnClickHire, with buttons, then panel, then status, but has no price test
// and books no money itself. A slot that is not hired is left alone.
void UIHireItem::OnClickFire() {
    Room* room = Room::Selected();
    InfoEmployee* slot = SlotOf(room, m_id);
    if (!slot || !slot->m_isHire) return;
    PlayButtonFx(m_btnHire);
    room->OnFireEmployees(slot->m_Type, slot->m_Id);
    PopupUpgradeRoom* popup = PopupUpgradeRoom::Instance();
    if (popup) popup->OnUpdateBtnSelectEmployee();
    SetupItem(m_id);
    if (popup) popup->OnSetStatus(room);
}

// ---- the staff tab ----------------------------------------------------------------------------

int PopupUpgradeRoom::FirstSlotToShow(const Room& room) {
    // An open slot without staff wins over a staffed one. Closed, hired, unhired gives 2; closed,
    // hired, hired gives 1; with no open slot the result is -1, which the caller must handle.
    int firstEmpty = -1, firstOpen = -1;
    for (int i = 0; i < SlotCount(&room); ++i) {
        const InfoEmployee* slot = room.m_listInfoEmployee[i].get();
        if (!slot || !slot->m_canHire) continue;
        if (firstOpen < 0) firstOpen = i;
        if (!slot->m_isHire && firstEmpty < 0) firstEmpty = i;
    }
    // Every open slot staffed: the first open one (slot 0 may still be
    // closed, as the cruise ship's crew cabins are while its captain works).
    return firstEmpty >= 0 ? firstEmpty : firstOpen;
}

void PopupUpgradeRoom::OnStartSetEmployee() {
    Room* room = Room::Selected();
    if (!room) return;
    int open = 0;
    for (const auto& slot : room->m_listInfoEmployee)
        if (slot && slot->m_canHire) ++open;
    const int first = FirstSlotToShow(*room);
    // With no slot open this asks for slot 0, which is closed or absent too, so the panel shows
    // its empty message.
    OnClickSelectEmployees(first < 0 ? 0 : first);
    // Rounds up to whole rows: if kColumns were 4, five open slots would give (5 + 3) / 4 = 2
    // rows.
    const int rows = (open + kColumns - 1) / kColumns;
    if (m_scrollRectEmployee && isActiveAndEnabled())
        StartCoroutine(CoScroll(m_scrollRectEmployee, ScrollFor(std::max(first, 0), rows)));
}

void PopupUpgradeRoom::OnClickSelectEmployees(int id) {
    // The panel has to take the new id first, since the buttons read it to decide which of them is
    // selected.
    if (UIHireItem* panel = m_showInfoEmployees.get()) panel->SetupItem(id);
    OnUpdateBtnSelectEmployee();
}

void PopupUpgradeRoom::OnUpdateBtnSelectEmployee() {
    Room* room = Room::Selected();
    const int s = SlotCount(room);
    // Buttons and slots are matched by index, and the loop runs over the buttons. With three
    // slots, the button at index 3 finds none and is hidden, as is a button whose slot is closed.
    for (int i = 0; i < static_cast<int>(m_listBtnSelectEmployee.size()); ++i) {
        UIButtonHireEmployee* b = m_listBtnSelectEmployee[i];
        if (!b) continue;
        const InfoEmployee* slot = i < s ? room->m_listInfoEmployee[i].get() : nullptr;
        const bool open = slot && slot->m_canHire;
        b->gameObject()->SetActive(open);
        if (open) b->OnSetInfo();
    }
}

// ---- the manager tab --------------------------------------------------------------------------

bool PopupUpgradeRoom::IsSupportManager(ROOM_TYPE type) {
    // The types named here have no manager. A new room type counts as supported until it is added
    // to this list.
    return type != ROOM_TYPE::NightSecurity && type != ROOM_TYPE::ParkingLot &&
           type != ROOM_TYPE::DEFAULT;
}

namespace {

// Gives 0 when the room, the game manager or the player is missing. Callers take a value of 0 or
// below as no card.
int AssignedCard(const Room* room) {
    GameManager* gm = GameManager::Instance();
    if (!room || !gm || !gm->m_PlayerInfo) return 0;
    return gm->m_PlayerInfo->GetAssignedCardFromRoom(room->m_type, gm->m_idScene, 0);
}

}  // namespace

void PopupUpgradeRoom::RefreshManager() {
    Room* room = Room::Selected();
    const int card = AssignedCard(room);
    m_assignedCard = card > 0 ? card : 0;
    // Lines left from the previous card are wiped first, because each UpdateAbilitySummary call
    // writes a single line.
    for (auto& line : m_abilityLines) line = {};
    if (card <= 0) {
        ShowWidget(m_AssignedCard, false);
        ShowWidget(m_AssignedCardEmpty, true);
        m_assignLabel = PopupText("UI_Btn_Card_Assign", "Assign");
        ShowWidget(m_AssignedGo, false);
        ShowWidget(m_UnAssignedGo, true);
        m_assignedName.clear();
    } else {
        ShowWidget(m_AssignedCard, true);
        ShowWidget(m_AssignedCardEmpty, false);
        m_assignLabel = PopupText("UI_Btn_Card_Replace", "Replace");
        ShowWidget(m_AssignedGo, true);
        ShowWidget(m_UnAssignedGo, false);
        const CardManager* cards = CardManager::Instance();
        const Card* def = cards ? cards->GetCard(card) : nullptr;
        m_assignedName = def ? def->m_CardName : std::string();
        SetWidgetText(m_AssignedName, m_assignedName);
        if (m_AssignedAvatar) m_AssignedAvatar->sprite = "avatar_" + std::to_string(card);
        for (CARD_ABILITY a :
             {CARD_ABILITY::INCOME_INCREASED, CARD_ABILITY::COST_REDUCED,
              CARD_ABILITY::PRODUCTION_SPEED_INCREASED, CARD_ABILITY::MOVE_SPEED_INCREASED,
              CARD_ABILITY::ATTACK_INCREASED, CARD_ABILITY::DEFEND_INCREASED})
            UpdateAbilitySummary(room ? room->m_type : ROOM_TYPE::DEFAULT, card, a);
        if (m_AbilityContent) m_AbilityContent->anchoredPosition = {0, 0};
    }
    SetWidgetText(m_TextButtonAssign, m_assignLabel);
    ShowNotiManager();
}

void PopupUpgradeRoom::UpdateAbilitySummary(ROOM_TYPE room, int cardId, CARD_ABILITY ability) {
    const int a = ToInt(ability);
    // The enum number is used as an index from here on, so one outside the stored lines is refused
    // before it reaches a table.
    if (a < 0 || a >= static_cast<int>(m_abilityLines.size())) return;
    GameManager* gm = GameManager::Instance();
    const double v =
        gm && gm->m_PlayerInfo ? gm->m_PlayerInfo->GetCardStat(room, cardId, ability) : 0;
    CardAbility* line = a < static_cast<int>(m_CardAbilities.size()) ? m_CardAbilities[a] : nullptr;
    auto set = [&](int index, int sprite, std::string label, std::string value) {
        // The text is recorded before the widget is looked up, so m_abilityLines holds the line
        // even where there is no widget to show it.
        m_abilityLines[index] = {label, value};
        CardAbility* l =
            index < static_cast<int>(m_CardAbilities.size()) ? m_CardAbilities[index] : nullptr;
        if (!l) return;
        l->gameObject()->SetActive(true);
        if (l->m_Icon && sprite < static_cast<int>(m_CardAbilitySprites.size()))
            l->m_Icon->sprite = m_CardAbilitySprites[sprite];
        SetWidgetText(l->m_Desc, label);
        SetWidgetText(l->m_TextAdd, value);
    };
    // A bonus of zero or less hides its line. A missing player gives 0 and ends here too.
    if (v <= 0) {
        m_abilityLines[a] = {};
        ShowWidget(line, false);
        return;
    }
    if (ability == CARD_ABILITY::INCOME_INCREASED && room == ROOM_TYPE::Intern) {
        set(0, 3, PopupText("UI_Card_AbilityToDisplay_MoveSpeed", "Move speed"),
            "+" + FormatStat(v) + "%");
    } else if (ability == CARD_ABILITY::INCOME_INCREASED && room == ROOM_TYPE::VIPLoan) {
        set(0, 6, PopupText("UI_Card_AbilityToSummary_TipVIP", "Loan bonus"),
            "+" + FormatStat(v / GlobalConfig::VIPLOAN_RATE) + "%");
    } else {
        set(a, a, PopupText(kAbilityIds[a], kAbilityFallback[a]),
            std::string(ability == CARD_ABILITY::COST_REDUCED ? "-" : "+") + FormatStat(v) + "%");
    }
}

void PopupUpgradeRoom::ShowNotiManager() {
    // The flag says that a manager is lacking, whichever tab is open; the mark itself also needs
    // the manager tab to be shown.
    m_notiManager = AssignedCard(Room::Selected()) <= 0;
    ShowWidget(m_imgNotiManager, m_notiManager && m_managerTabShown);
}

void PopupUpgradeRoom::OnAssignCardClick() {
    PlayClick();
    if (UIManager* ui = UIManager::Instance()) ui->ShowPopup(PopupName::PopupCardAssign);
}

}  // namespace mh
