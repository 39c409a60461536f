/*
 * Writes one game value, chosen by m_LabelName, into a text. Start subscribes UpdateText to the
 * matching bus event and also runs it once after a short delay. For the two loss labels OnEnable
 * starts a delayed UpdateLoseMoney at each showing. Both refreshes write through SetText, which
 * does nothing without a text.
 */
#include "ui/UILabel.h"

#include <cstdio>
#include <utility>

#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/IngameEventManager.h"
#include "core/PlayerInfo.h"
#include "core/Wallet.h"
#include "core/Yielders.h"

namespace mh {
namespace {
/// Labels refresh this long after they start or show, once the values they
/// read have been loaded.
constexpr float kRefreshDelay = 0.1f;

/// The bus event each counter refreshes on.
constexpr std::pair<LabelName, BusEvent> kRefreshEvents[] = {
    {LabelName::LabelAllGold, GameEvents::UpdateTextCoin},
    {LabelName::LabelTime, GameEvents::UpdateTextTime},
    {LabelName::LabelAllLight, GameEvents::UpdateTextLight},
    {LabelName::LabelAllDiamond, GameEvents::UpdateTextDiamond},
    {LabelName::LabelAllIEToken, GameEvents::UpdateTextIEToken},
    {LabelName::LabelAllCardPiece, GameEvents::UpdateTextCardPiece},
};

// These two kinds have no row in kRefreshEvents and no case in UpdateText, so their content comes
// only from UpdateLoseMoney.
bool ShowsLoss(LabelName n) {
    return n == LabelName::LabelLoseMoneyByRobbery || n == LabelName::LabelLoseMoneyByIntruder;
}

PlayerInfo* Player() {
    GameManager* gm = GameManager::Instance();
    return gm ? gm->m_PlayerInfo : nullptr;
}
}  // namespace

std::string UILabel::ClockText(int minute) {
    // The remainder keeps the sign in C++, so a day is added before the second one to land in 0 to
    // 1439: -10 stays -10, becomes 1430 and reads "23:50".
    int m = ((minute % 1440) + 1440) % 1440;
    // Since m is below 1440, the text is five characters plus the terminator and fits.
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d:%02d", m / 60, m % 60);
    return buf;
}

void UILabel::Awake() {
    if (!m_Text) m_Text = GetComponent<plat::Text>();
}

void UILabel::OnEnable() {
    if (ShowsLoss(m_LabelName)) StartCoroutine(CoRefresh(&UILabel::UpdateLoseMoney));
}

void UILabel::Start() {
    const BusEvent* event = nullptr;
    for (const auto& [name, refreshOn] : kRefreshEvents)
        if (name == m_LabelName) event = &refreshOn;
    // A kind without a row leaves event null and gets no subscription, only the delayed refresh
    // below.
    if (event) EventManager::StartListening(*event, this, [this] { UpdateText(); });
    StartCoroutine(CoRefresh(&UILabel::UpdateText));
}

// Takes the refresh as a member pointer, so OnEnable and Start share one delay while running
// different methods.
plat::Routine UILabel::CoRefresh(void (UILabel::*refresh)()) {
    co_await Yielders::Get(kRefreshDelay);
    (this->*refresh)();
}

void UILabel::SetText(std::string text) {
    if (m_Text) m_Text->text = std::move(text);
}

void UILabel::UpdateText() {
    PlayerInfo* p = Player();
    switch (m_LabelName) {
        case LabelName::LabelAllGold:
            // A copy: drawing the cash never writes it.
            if (p) {
                BigNumber cash = Wallet::Cash();
                cash.FixNumber();
                SetText(cash.To3LengthString());
            }
            break;
        case LabelName::LabelTime:
            if (GameManager* gm = GameManager::Instance()) SetText(ClockText(gm->m_TimeCount));
            break;
        case LabelName::LabelAllLight:
            // Inside an event world the event's own light is spent and shown.
            if (p)
                SetText(std::to_string(IngameEventManager::m_Playing ? p->m_IngameEvent.m_Light
                                                                     : p->m_TotalLight));
            break;
        case LabelName::LabelAllDiamond:
            if (p) SetText(std::to_string(p->m_TotalDiamond));
            break;
        case LabelName::LabelAllIEToken:
            // Outside an event world the text is left as it was; the card pieces below follow the
            // same rule.
            if (p && IngameEventManager::m_Playing)
                SetText(std::to_string(p->m_IngameEvent.m_Token));
            break;
        case LabelName::LabelAllCardPiece:
            if (p && IngameEventManager::m_Playing)
                SetText(std::to_string(p->m_IngameEvent.m_CardPiece));
            break;
        default:
            break;
    }
}

void UILabel::UpdateLoseMoney() {
    // Without a GameManager the label keeps its text instead of showing a zero loss.
    if (GameManager* gm = GameManager::Instance()) {
        BigNumber loss = gm->LoseMoney();
        SetText(loss.To3LengthString());
    }
}

}  // namespace mh
