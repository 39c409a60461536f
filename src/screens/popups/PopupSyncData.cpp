/*
 * Shows the player's pending cloud copy beside the local state and passes the answer on to
 * PlayerInfo. OnEnable parses the offer and hands it to Show, which fills the texts. OnSync and
 * OnKeep settle the offer before they hide the prompt, because hiding runs OnDisable, which
 * declines an offer that is still pending.
 */
#include "popups/PopupSyncData.h"

#include "core/GameManager.h"
#include "core/GameScreen.h"
#include "core/PlayerInfo.h"
#include "core/UiEnums.h"
#include "platform/SceneSingleton.h"
#include "platform/Utf8.h"
#include "popups/PopupTexts.h"

namespace mh {
namespace {

PlayerInfo* Player() {
    GameManager* gm = GameManager::Instance();
    return gm ? gm->m_PlayerInfo : nullptr;
}

/// "day 14, cash 321K, income 900M" of one state.
std::string Figures(int day, BigNumber cash, BigNumber income) {
    // Both amounts are by-value copies, so adjusting them here leaves the player's own balance
    // untouched.
    cash.FixNumber();
    income.FixNumber();
    return "day " + std::to_string(day) + ", cash " + cash.To3LengthString() + ", income " +
           income.To3LengthString();
}

}  // namespace

PopupSyncData* PopupSyncData::Instance() {
    return plat::SceneSingleton<PopupSyncData>::GetOrFindInactive();
}

void PopupSyncData::Awake() {
    plat::SceneSingleton<PopupSyncData>::Publish(this, this);
    plat::Ref<PopupSyncData> self(this);
    // A button that is not set is skipped, and the Ref makes a tap after the prompt is destroyed
    // do nothing.
    auto wire = [self](plat::Button* b, auto fn) {
        if (b)
            b->onClick.AddListener([self, fn] {
                if (self) fn(*self.get());
            });
    };
    wire(m_btnSync, [](PopupSyncData& p) { p.OnSync(); });
    wire(m_btnKeep, [](PopupSyncData& p) { p.OnKeep(); });
}

void PopupSyncData::OnDestroy() {
    plat::SceneSingleton<PopupSyncData>::Withdraw(this);
}

void PopupSyncData::OnEnable() {
    PlayerInfo* player = Player();
    // Enabled without an offer, the prompt keeps the texts it has.
    if (!player || !player->PendingRestore()) return;
    const auto& offer = *player->PendingRestore();
    // A document that does not parse skips Show, so the fields stay as they were.
    if (auto record = UserData::FromJson(offer.document)) Show(*record, offer.world);
}

void PopupSyncData::Show(const UserData& data, int world) {
    m_WorldReached = world;
    info = data;
    BigNumber income(data.m_TotalMoneyIncome, data.m_TotalMoneyIncomeUnit);
    income.FixNumber();
    m_descText = PopupText("UI_PopUp_SyncData_Info",
                           "A saved game from day {0} with {1} income was found. Load it?");
    // {0} takes the day and {1} the income, so a translation may put them in either order.
    plat::Utf8::ReplaceAll(m_descText, "{0}", std::to_string(data.m_Day));
    plat::Utf8::ReplaceAll(m_descText, "{1}", income.To3LengthString());
    m_compareText =
        "Saved game: " +
        Figures(data.m_Day, BigNumber(data.m_TotalMoney, data.m_TotalMoneyUnit), income);
    // With no player to compare with, the text ends after the saved game's line.
    if (PlayerInfo* player = Player())
        m_compareText += "\nThis device: " +
                         Figures(player->m_Day, player->m_BTotalMoney, player->m_BTotalMoneyIncome);
    SetWidgetText(m_TextDesc, m_descText);
    SetWidgetText(m_txtCompare, m_compareText);
}

void PopupSyncData::OnSync() {
    PlayClick();
    // Taken before the prompt hides: hiding declines whatever is still on offer.
    PlayerInfo* player = Player();
    // The main menu opens here just when the copy was not taken.
    if (!player || !player->AcceptRestore()) GameScreen::Get().ShowPopup(PopupName::PopupMainMenu);
    GameScreen::Get().HidePopup(PopupName::PopupSyncData);
}

void PopupSyncData::OnKeep() {
    PlayClick();
    // Declined before hiding, so the answer is already given when OnDisable runs.
    if (PlayerInfo* player = Player()) player->DeclineRestore();
    GameScreen::Get().ShowPopup(PopupName::PopupMainMenu);
    GameScreen::Get().HidePopup(PopupName::PopupSyncData);
}

// Runs after OnSync and OnKeep as well; the pending check limits it to an offer nobody has
// answered.
void PopupSyncData::OnDisable() {
    // Closed without an answer (its close button): the device's state stays
    // and is pushed again from now on.
    if (PlayerInfo* player = Player())
        if (player->PendingRestore()) player->DeclineRestore();
}

}  // namespace mh
