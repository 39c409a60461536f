/*
 * Builds and drives three views of the seasonal event's league: the paged ranking, a small rank
 * label, and the popup that pays out an ended event. They share IELeaderboardManager's data,
 * IngameEventManager's current event and the player. The ranking reloads on enable and on
 * LeaderboardChanged, submitting the player's score before it reads places and fills its fixed set
 * of rows. The claim popup runs its own timer, asks for the league while the place is unknown, and
 * after a time limit lets the player claim without one. Widgets are built in code once, before
 * anything fills them.
 */
#include "popups/IELeaderboard.h"

#include <algorithm>

#include "core/CardManager.h"
#include "core/EventEndClaim.h"
#include "core/EventManager.h"
#include "core/GameEvents.h"
#include "core/GameManager.h"
#include "core/GameScreen.h"
#include "core/IELeaderboardManager.h"
#include "core/IngameEventManager.h"
#include "core/PlayerInfo.h"
#include "core/UiEnums.h"
#include "platform/Engine.h"
#include "popups/CardWidgets.h"
#include "popups/PopupTexts.h"

namespace mh {
namespace {

PlayerInfo* Player() {
    GameManager* gm = GameManager::Instance();
    return gm ? gm->m_PlayerInfo : nullptr;
}

const plat::Color kDefaultColor{0.93f, 0.90f, 0.84f, 1};
const plat::Color kMyColor{0.99f, 0.85f, 0.45f, 1};
// Indexed by rank - 1, so only ranks 1 to 3 may be looked up here.
const plat::Color kMedalColors[3] = {
    {0.95f, 0.75f, 0.10f, 1}, {0.75f, 0.78f, 0.82f, 1}, {0.80f, 0.50f, 0.25f, 1}};
const plat::Color kInk{0.20f, 0.16f, 0.12f, 1};

/// The reward tier of place `rank`: "2 cards + x300", "x40", or "" (none,
/// also in a local league, which pays no place reward).
std::string RewardText(int rank) {
    // Place rewards stop at rank 100. The zero income passed below is enough because only the
    // cards and the place diamonds are read from the result, not the milestones.
    const IngameEventConfig* config = IngameEventManager::CurrentEvent();
    const IELeaderboardManager* m = IELeaderboardManager::Instance();
    if (!config || rank < 1 || rank > 100 || (m && m->m_Local)) return {};
    const EventClaimRewards r = ClaimRewardsFor(*config, rank, BigNumber(), true);
    std::string text;
    if (!r.cards.empty())
        text = std::to_string(r.cards.size()) + (r.cards.size() == 1 ? " card + " : " cards + ");
    return text + "x" + std::to_string(r.rankDiamonds);
}

// Gives an empty name when there is no CardManager or the index is out of range. The negative test
// has to come before the cast to size_t, where -1 would wrap to a huge index.
std::string AvatarSprite(int avatar) {
    const CardManager* cards = CardManager::Instance();
    if (!cards || avatar < 0 || avatar >= static_cast<int>(cards->m_CardAvatarSprites.size()))
        return {};
    return cards->m_CardAvatarSprites[static_cast<std::size_t>(avatar)];
}

// The labels are children of the background panel, so hiding m_Bg hides the whole row. A row is 74
// high and Build places rows 80 apart, which leaves a gap of 6.
IELeaderboardItem MakeRow(plat::Transform* parent, const std::string& name, plat::Vec2 pos) {
    IELeaderboardItem row;
    row.m_Bg = widgets::Panel(parent, name, pos, {860, 74}, kDefaultColor);
    plat::Transform* t = row.m_Bg->transform();
    row.m_TextRank = widgets::Label(t, "Rank", {-370, 0}, {100, 70}, "", 34);
    row.m_ImageAvatar = widgets::Panel(t, "Avatar", {-280, 0}, {64, 64}, plat::Color::white());
    row.m_TextName = widgets::Label(t, "Name", {-60, 0}, {340, 70}, "", 30);
    row.m_TextName->alignment = "MiddleLeft";
    row.m_TextMoney = widgets::Label(t, "Money", {180, 0}, {160, 70}, "", 30);
    row.m_TextReward = widgets::Label(t, "Reward", {340, 0}, {180, 70}, "", 26);
    for (plat::Text* text : {row.m_TextRank, row.m_TextName, row.m_TextMoney, row.m_TextReward})
        text->color = kInk;
    return row;
}

}  // namespace

// Fills one row for a league entry or for the player's own line. The player is recognised by
// unique id, not by name, and sees the current profile name instead of the one stored in the
// entry.
void IELeaderboardItem::Setup(int rank, const std::string& uniqueId, const std::string& name,
                              BigNumber income, int avatar) {
    SetWidgetText(m_TextRank, std::to_string(rank));
    PlayerInfo* player = Player();
    const bool mine = player && uniqueId == player->GetUniqueID();
    if (m_Bg) {
        m_Bg->color = rank >= 1 && rank <= 3 ? kMedalColors[rank - 1] : kDefaultColor;
        // Applied after the medal colour, so the player's own row keeps its highlight even in
        // places 1 to 3.
        if (mine) m_Bg->color = kMyColor;
    }
    SetWidgetText(m_TextName, mine ? player->GetUserName() : name);
    // income is a by-value parameter, so normalising it for display leaves the caller's number
    // unchanged.
    income.FixNumber();
    SetWidgetText(m_TextMoney, income.To3LengthString());
    SetWidgetText(m_TextReward, RewardText(rank));
    if (m_ImageAvatar) m_ImageAvatar->sprite = AvatarSprite(avatar);
}

void IELeaderboard::Awake() {
    Build();
}

// Called from both Awake and OnEnable; m_built makes the later call a no-op. Without it a second
// set of rows would be appended to m_Ranks and drawn over the first.
void IELeaderboard::Build() {
    if (m_built) return;
    m_built = true;
    plat::Transform* root = transform();
    m_LoadingGO = widgets::Label(root, "Loading", {0, 0}, {800, 100},
                                 PopupText("UI_Leaderboard_Loading", "Loading the league..."), 40)
                      ->gameObject();
    m_FetchedGO = widgets::Rect(root, "List", {0, 0}, {900, 1100})->gameObject();
    plat::Transform* list = m_FetchedGO->transform();
    m_TextLeague = widgets::Label(list, "League", {0, 500}, {880, 60}, "", 34);
    for (int i = 0; i < kRowsPerPage; ++i) {
        // Row 0 sits at y 420 and row 9 at 420 - 720 = -300, with its lower edge at -337. The page
        // buttons reach up to -350, so more than ten rows would overlap them.
        m_Ranks.push_back(
            MakeRow(list, "Row" + std::to_string(i), {0, 420 - static_cast<float>(i) * 80}));
    }
    m_BtnPrev = widgets::Button(list, "BtnPrev", {-300, -390}, {200, 80}, "<", kDefaultColor);
    m_BtnNext = widgets::Button(list, "BtnNext", {300, -390}, {200, 80}, ">", kDefaultColor);
    m_TextPage = widgets::Label(list, "Page", {0, -390}, {300, 80}, "", 30);
    m_MyRank = MakeRow(list, "MyRank", {0, -480});
    plat::Ref<IELeaderboard> self(this);
    m_BtnPrev->onClick.AddListener([self] {
        if (self) self->ShowPage(self->m_Page - 1);
    });
    m_BtnNext->onClick.AddListener([self] {
        if (self) self->ShowPage(self->m_Page + 1);
    });
}

void IELeaderboard::Start() {
    plat::Ref<IELeaderboard> self(this);
    // A hidden board ignores the event, since OnEnable reloads it when it is shown again. The
    // component is also the key by which OnDestroy removes the listener.
    EventManager::StartListening(GameEvents::LeaderboardChanged, this, [self] {
        if (self && self->gameObject()->activeInHierarchy()) self->Reload();
    });
}

void IELeaderboard::OnDestroy() {
    EventManager::StopListening(GameEvents::LeaderboardChanged, this);
}

void IELeaderboard::OnEnable() {
    Build();
    // Opening the board starts at the first page, while a reload from the event keeps the page
    // being viewed.
    m_Page = 0;
    Reload();
}

void IELeaderboard::Reload() {
    IELeaderboardManager* m = IELeaderboardManager::Instance();
    // Both flags are needed before the list replaces the loading label; until then nothing below
    // touches the rows.
    const bool ready = m && m->m_Fetched && m->m_Synced;
    ShowWidget(m_LoadingGO, !ready);
    ShowWidget(m_FetchedGO, ready);
    if (!ready) return;
    // Must come before the reads below, so that the player's place and the page come from data
    // that includes the current score.
    m->SubmitScoreAndSortData();
    SetWidgetText(
        m_TextLeague,
        m->m_Local
            ? PopupText("UI_Leaderboard_Local", "A local league: only you play on this device")
            : PopupText("UI_Leaderboard_League", "League") + " " +
                  std::to_string(m->m_CurrentLeague) + " - " + std::to_string(m->m_UserCount) +
                  " " + PopupText("UI_Leaderboard_Players", "players"));
    PlayerInfo* player = Player();
    if (player) {
        const int mine = m->m_LeaderboardData.GetMyRank(player->GetUniqueID());
        m_MyRank.Setup(mine, player->GetUniqueID(), player->GetUserName(),
                       IngameEventManager::EventScore(*player), player->GetUserAvatar());
    }
    ShowPage(m_Page);
}

// Shows one page of the top list; any page number may be passed, as it is clamped. The page count
// rounds up: with 10 rows a page, 25 entries give (25 + 9) / 10 = 3 pages. An empty list still
// counts as one page with every row hidden.
void IELeaderboard::ShowPage(int page) {
    IELeaderboardManager* m = IELeaderboardManager::Instance();
    // One arm is a newly built vector, so the conditional yields a temporary; binding it to a
    // const reference keeps it alive until the method returns.
    const auto& top = m ? m->m_LeaderboardData.GetTop100() : std::vector<LeaderboardInfo>{};
    const int pages = std::max(1, (static_cast<int>(top.size()) + kRowsPerPage - 1) / kRowsPerPage);
    m_Page = std::clamp(page, 0, pages - 1);
    for (int i = 0; i < kRowsPerPage; ++i) {
        // The list index also gives the place, so the entries must already be in rank order. With
        // 10 rows a page, page 2 and row 3 give index 23, shown as place 24.
        const std::size_t at = static_cast<std::size_t>(m_Page * kRowsPerPage + i);
        IELeaderboardItem& row = m_Ranks[static_cast<std::size_t>(i)];
        const bool shown = at < top.size();
        ShowWidget(row.m_Bg, shown);
        if (shown) {
            const auto& e = top[at];
            row.Setup(static_cast<int>(at) + 1, e.uniqueId, e.userName, e.money, e.avatar);
        }
    }
    SetWidgetText(m_TextPage, std::to_string(m_Page + 1) + " / " + std::to_string(pages));
    if (m_BtnPrev) m_BtnPrev->interactable = m_Page > 0;
    if (m_BtnNext) m_BtnNext->interactable = m_Page + 1 < pages;
}

void IEButonLeaderboard::Awake() {
    plat::Transform* t = transform();
    m_TextRank = widgets::Label(t, "Rank", {0, -50}, {140, 44}, "", 32);
    m_TextRank->bold = true;
    m_Loading = widgets::Label(t, "Loading", {0, -50}, {140, 44}, "...", 32)->gameObject();
}

// Polls the rank text each frame. Both labels occupy the same spot, and an empty text is what
// brings up the dots.
void IEButonLeaderboard::Update() {
    IELeaderboardManager* m = IELeaderboardManager::Instance();
    const std::string text = m ? m->RankText() : std::string();
    SetWidgetText(m_TextRank, text);
    ShowWidget(m_Loading, text.empty());
}

void PopupIEEndedClaim::Awake() {
    Build();
}

void PopupIEEndedClaim::Build() {
    // m_TextEventName doubles as the "already built" mark, since Awake and OnEnable both call
    // this.
    if (m_TextEventName) return;
    plat::Transform* panel = transform()->Find("Panel");
    if (!panel) panel = transform();
    m_TextEventName = widgets::Label(panel, "EventName", {0, 380}, {800, 80}, "", 48);
    m_TextYouGot = widgets::Label(panel, "YouGot", {0, 260}, {800, 70}, "", 40);
    m_TextRewards = widgets::Label(panel, "Rewards", {0, 60}, {820, 300}, "", 32);
    // Shares its position with the loading label below. Refresh never shows both: loading needs a
    // rank under 1, this notice a rank of at least 1.
    m_TextNoChampion = widgets::Label(
        panel, "NoChampion", {0, 170}, {820, 60},
        PopupText("UI_EventEndedClaim_No_Champion", "No place reward this time"), 30);
    m_Loading = widgets::Label(panel, "Loading", {0, 170}, {800, 60},
                               PopupText("UI_Leaderboard_Loading", "Loading the league..."), 32)
                    ->gameObject();
    m_ButtonClaim =
        widgets::Button(panel, "BtnClaim", {0, -300}, {360, 110},
                        PopupText("UI_EventEndedClaim_Claim", "Claim"), {0.45f, 0.80f, 0.35f, 1});
    plat::Ref<PopupIEEndedClaim> self(this);
    m_ButtonClaim->onClick.AddListener([self] {
        if (self) self->OnClaim();
    });
}

// The place to claim with: below 1 means not known yet, 1 to 100 can earn a place reward, and 101
// stands for no place. A real rank from the manager takes precedence over the 101 fallback, even
// after the time limit.
int PopupIEEndedClaim::Rank() const {
    IELeaderboardManager* m = IELeaderboardManager::Instance();
    const int r = m ? m->GetMyRankFromLeaderboard() : -1;
    // No league came in time (offline, or no league was ever joined): the
    // milestones pay without a place.
    if (r < 1 && m_waited >= kGiveUpSeconds) return 101;
    return r;
}

void PopupIEEndedClaim::OnEnable() {
    Build();
    m_Clicked = false;
    m_waited = 0;
    m_nextCheck = kRetrySeconds;
    Refresh();
}

void PopupIEEndedClaim::Update() {
    if (Rank() >= 1) return;
    // Unscaled time keeps the wait running even when the game's time scale is zero.
    m_waited += plat::Time::unscaledDeltaTime();
    m_nextCheck -= plat::Time::unscaledDeltaTime();
    // The second condition lets the frame that reaches the time limit through, whatever the retry
    // timer says. Refresh then sees rank 101 and enables the claim button.
    if (m_nextCheck > 0 && m_waited < kGiveUpSeconds) return;
    m_nextCheck = kRetrySeconds;
    // Ask for the league (and a league to join) rather than only wait.
    if (IELeaderboardManager* m = IELeaderboardManager::Instance()) {
        // A league's board can only be fetched once the league is known, so without one the
        // request is for the league itself.
        if (m->m_CurrentLeague > 0) {
            m->FetchLeaderboard();
        } else {
            m->FetchCurrentLeague();
        }
    }
    Refresh();
}

void PopupIEEndedClaim::Refresh() {
    const IngameEventConfig* config = IngameEventManager::CurrentEvent();
    PlayerInfo* player = Player();
    if (!config || !player) return;
    SetWidgetText(m_TextEventName,
                  PopupText("Event_" + config->m_EventName + "_Name", config->m_EventName));
    const int r = Rank();
    IELeaderboardManager* m = IELeaderboardManager::Instance();
    const bool local = m && m->m_Local;
    // A local league passes false here, as in OnClaim, so the rewards listed and the rewards paid
    // follow the same rule.
    const EventClaimRewards rewards =
        ClaimRewardsFor(*config, r, SavedEventIncome(*player), !local);
    ShowWidget(m_Loading, r < 1);
    // For example, rank 42 in a shared league shows neither notice, while rank 101, or rank 1 in a
    // local league, shows this one.
    ShowWidget(m_TextNoChampion, r > 100 || (r >= 1 && local));
    if (m_ButtonClaim) m_ButtonClaim->interactable = r >= 1 && !m_Clicked;
    SetWidgetText(m_TextYouGot, r < 1
                                    ? std::string()
                                    : PopupText("UI_EventEndedClaim_You_Finished", "You finished") +
                                          " #" + std::to_string(r));
    std::string lines;
    if (!rewards.cards.empty())
        lines += std::to_string(rewards.cards.size()) + " champion card(s)\n";
    if (rewards.rankDiamonds > 0)
        lines += "x" + std::to_string(rewards.rankDiamonds) + " diamonds\n";
    for (const auto& ms : rewards.milestones) {
        lines +=
            "x" + std::to_string(ms.m_RewardAmount) + " " + EnumUtil::ToString(ms.m_Reward) + "\n";
    }
    if (r >= 1 && lines.empty()) lines = "-";
    SetWidgetText(m_TextRewards, lines);
}

// Reads the rank, event and player again instead of relying on what Refresh last displayed.
// m_Clicked is set only after these checks, so a tap that comes too early does not use up the
// claim; once set, it blocks a second payout until the popup is next enabled.
void PopupIEEndedClaim::OnClaim() {
    if (m_Clicked) return;
    const int r = Rank();
    const IngameEventConfig* config = IngameEventManager::CurrentEvent();
    PlayerInfo* player = Player();
    if (r < 1 || !config || !player) return;
    m_Clicked = true;
    PlayClick();
    IELeaderboardManager* m = IELeaderboardManager::Instance();
    // A copy, so the claim does not depend on the manager's current event staying the same while
    // it runs.
    const IngameEventConfig claimed = *config;
    // The callback captures nothing and looks the manager up when it runs, so it does not need
    // this popup, which is hidden just below.
    ClaimEndedEvent(*player, claimed, r, !(m && m->m_Local), m, [] {
        if (IngameEventManager* events = IngameEventManager::Instance())
            events->CheckEventAvailable();
    });
    GameScreen::Get().HidePopup(PopupName::PopupIEEndedClaim);
}

}  // namespace mh
