/*
 * Drives the screens of a timed event: the HUD changes while it runs, the join popup, the token
 * shop, the gift machine, the milestone views and the icons that fly to the HUD counters. Each
 * screen builds its widgets in Awake, then fills them from the current IngameEventConfig and the
 * PlayerInfo record, and many do so again every frame in Update. Tokens bought or claimed in the
 * shop are what a machine roll spends. A roll credits its reward at once, then a coroutine reveals
 * it and closing the reveal sends out the flyers. EventScreenStats is one shared set of counters
 * for these actions.
 */
#include "popups/EventScreens.h"

#include <algorithm>
#include <cstdio>

#include "core/CardManager.h"
#include "core/EventManager.h"
#include "core/GameEvents.h"
#include "core/GameManager.h"
#include "core/GlobalConfig.h"
#include "core/IngameEventRules.h"
#include "core/PlayerInfo.h"
#include "core/WorldSeams.h"
#include "platform/Engine.h"
#include "platform/Pool.h"
#include "platform/Random.h"
#include "platform/SceneSingleton.h"
#include "platform/Tween.h"
#include "popups/CardWidgets.h"
#include "popups/IELeaderboard.h"
#include "popups/PopupQuest.h"
#include "popups/PopupTexts.h"
#include "rooms/RoomRecords.h"
#include "services/AdsController.h"
#include "services/Analytics.h"
#include "services/CloudManager.h"
#include "ui/PlayScene.h"
#include "ui/SoundManager.h"
#include "ui/UIButton.h"
#include "ui/UIManager.h"

namespace mh {
namespace {

using plat::Color;
using plat::Vec2;

// Pool key for the flying icon. The spawned object must carry a CollectGiftBox component,
// otherwise PopupIEMachine::CoFly has nothing to start on it.
constexpr const char* kFlyerTemplate = "CollectGiftBox";
constexpr const char* kArrivalTemplate = "EffectCollectQuest";
// Caps the icons for one reward. A money reward asks for 20 and gets 8, while a reward of 3 pieces
// gets 3.
constexpr int kMaxFlyers = 8;

PlayerInfo* Player() {
    return RoomRecords::Player();
}

const IngameEventConfig* Config() {
    return IngameEventManager::CurrentEvent();
}

// Falls back to the component's own transform, so callers can use the result without a null check.
plat::Transform* PanelOf(plat::Component* c) {
    plat::Transform* p = c->transform()->Find("Panel");
    return p ? p : c->transform();
}

// Connects a button to a member function without keeping a bare pointer to the screen. The
// listener holds a Ref and tests it on each press, so a press that comes after the screen is gone
// does nothing. A null button is skipped.
template <typename Self>
void Wire(plat::Button* b, Self* self, void (Self::*fn)()) {
    if (!b) return;
    plat::Ref<Self> ref(self);
    b->onClick.AddListener([ref, fn] {
        if (ref) (ref.get()->*fn)();
    });
}

void SetInteractable(plat::Button* b, bool on) {
    if (b) b->interactable = on;
}

/// The localised event text "Event_" + stem + suffix, or `fallback`.
std::string EventText(const std::string& suffix, const std::string& fallback) {
    // With no current event the stem is empty, so the key becomes "Event_" plus the suffix and the
    // lookup still has its fallback.
    const IngameEventConfig* c = Config();
    return PopupText("Event_" + (c ? c->m_EventName : std::string()) + suffix, fallback);
}

/// Yellow, in the colour-tag form the text drawing reads.
std::string ColourTag(const std::string& text) {
    return "<color=#FFEB3B>" + text + "</color>";
}

// Swaps only the first match and returns the text unchanged if there is none. "Ends in {0}" with
// "2h" gives "Ends in 2h", and a translation that lacks "{0}" simply shows no time.
std::string Replace(std::string s, const std::string& what, const std::string& with) {
    const size_t at = s.find(what);
    if (at != std::string::npos) s.replace(at, what.size(), with);
    return s;
}

double ResearchFraction(RESEARCH_NAME name) {
    return static_cast<double>(ResearchBonus(name));
}

// Avatar, amount and tick are all children of one background panel. The screens rely on this: they
// hide an unused slot by switching off the avatar's parent, which takes the amount and tick with
// it. The panel is 40 units taller than it is wide to leave room for the amount, so a size of 84
// gives 84 by 124. The tick starts hidden.
IEMilestoneRewardView MakeRewardView(plat::Transform* parent, const std::string& name, Vec2 pos,
                                     float size) {
    IEMilestoneRewardView v;
    plat::Image* bg =
        widgets::Panel(parent, name, pos, {size, size + 40}, {0.16f, 0.2f, 0.3f, 0.9f});
    v.m_Avatar = widgets::Panel(bg->transform(), "Avatar", {0, 20}, {size * 0.7f, size * 0.7f},
                                Color::white());
    v.m_Amount = widgets::Label(bg->transform(), "Amount", {0, -size / 2}, {size, 40}, "", 28);
    v.m_Tick = widgets::Label(bg->transform(), "Tick", {size / 2 - 18, size / 2}, {40, 40}, "v", 32)
                   ->gameObject();
    v.m_Tick->GetComponent<plat::Text>()->color = {0.4f, 0.95f, 0.45f, 1};
    v.m_Tick->SetActive(false);
    return v;
}

plat::Button* LeaveButton(plat::Transform* panel, Vec2 pos, const std::string& label) {
    plat::Button* b =
        widgets::Button(panel, "BtnLeave", pos, {420, 120}, label, {0.85f, 0.35f, 0.3f, 1});
    // No click listener is added here. The press is identified by the UIButton component and its
    // button name, so changing that name disconnects the leave action.
    b->gameObject()->AddComponent<UIButton>()->m_ButtonName = ButtonName::ButtonLeaveIEConfirm;
    return b;
}

}  // namespace

// The counters live in a function-local static, created on first use and shared by every caller.
// They are not tied to a popup, so they keep counting when screens are closed or destroyed.
EventScreenStats& EventScreenStats::Get() {
    static EventScreenStats stats;
    return stats;
}

std::string MilestoneRewardSprite(IE_Milestone_Reward reward) {
    switch (reward) {
        case IE_Milestone_Reward::EPIC_CV:
            return "icon_chest_epic";
        case IE_Milestone_Reward::LEGEND_CV:
            return "icon_chest_legend";
        case IE_Milestone_Reward::DIAMOND:
            return "icon_diamond";
        case IE_Milestone_Reward::LIGHT:
            return "icon_light";
    }
    // Reached only by a value outside the listed enumerators, for instance one cast from a stored
    // number. The switch has no default, which lets a compiler warn when a new reward kind is
    // added without a case.
    return "icon_light";
}

std::string MachineRewardSprite(IE_RNG_REWARD_TYPE type) {
    switch (type) {
        case IE_RNG_REWARD_TYPE::MONEY:
            return "icon_money";
        case IE_RNG_REWARD_TYPE::CARD:
            return "icon_card_piece";
        case IE_RNG_REWARD_TYPE::LIGHT:
            return "icon_light";
        case IE_RNG_REWARD_TYPE::DIAMOND:
            return "icon_diamond";
    }
    // Same arrangement as in MilestoneRewardSprite: an unlisted value still gets an icon, here the
    // money one.
    return "icon_money";
}

void IEMilestoneRewardView::Setup(const std::string& avatar, int amount) {
    if (m_Avatar) m_Avatar->sprite = avatar;
    SetWidgetText(m_Amount, "x" + std::to_string(amount));
}

// ---- the HUD ----------------------------------------------------------------------------

IngameEventHud* IngameEventHud::Instance() {
    return plat::SceneSingleton<IngameEventHud>::Get();
}

// Must sit on the same object as UIManager, because the event button is found through
// GetComponent. The name and countdown labels are made children of that button, so hiding it in
// Update hides them too.
void IngameEventHud::Awake() {
    plat::SceneSingleton<IngameEventHud>::Publish(this, this);
    // The callback is static and captures nothing. It looks up the SoundManager when it is called,
    // so it does not depend on this HUD object still existing.
    IngameEventManager::m_OnSceneSwitched = [] {
        if (SoundManager* sm = SoundManager::Instance()) sm->StartSetup();
    };
    UIManager* ui = GetComponent<UIManager>();
    if (ui && ui->m_ButtonShowIngameEvent) {
        plat::Transform* b = ui->m_ButtonShowIngameEvent->transform();
        m_AvatarEvent = ui->m_ButtonShowIngameEvent->GetComponent<plat::Image>();
        m_TextEventName = widgets::Label(b, "Name", {0, 46}, {150, 36}, "", 22);
        m_TextCountTime = widgets::Label(b, "Count", {0, -48}, {150, 36}, "", 24);
    }
}

void IngameEventHud::OnLeaveEvent() {
    ++EventScreenStats::Get().leaves;
    // The loading cover goes up before the manager is asked to leave, so the player sees it while
    // the change takes place.
    if (PlayScene* ps = PlayScene::Instance(); ps && ps->m_Loading) ps->m_Loading->SetActive(true);
    if (IngameEventManager* m = IngameEventManager::Instance()) m->OnLeaveEvent();
}

// Decides each frame which HUD widgets belong to the event world and which to the normal one.
// Nothing is touched until PlayScene::isAppear is set. The branch for playing inside the event
// returns early, so the lines after it are for the normal world and undo what that branch did.
void IngameEventHud::Update() {
    // Its neighbour on the HUD object, looked up again only once it is gone.
    UIManager* ui = m_ui.get();
    if (!ui) m_ui = ui = GetComponent<UIManager>();
    IngameEventManager* manager = IngameEventManager::Instance();
    if (!ui || !PlayScene::isAppear) return;
    const IngameEventConfig* config = Config();
    const bool inside = IngameEventManager::m_Playing;
    ShowWidget(ui->m_BtnLeaderboard, inside);
    ShowWidget(ui->m_ButtonLeaveEvent, inside);
    if (inside) {
        if (ui->m_btnWorld && ui->m_btnWorld->activeSelf()) {
            ui->m_btnWorld->SetActive(false);
            // Remembers that the world button was hidden here. On the way back only a button this
            // code hid is shown again; one that was already hidden for another reason stays
            // hidden.
            m_hidWorldButton = true;
        }
        ShowWidget(ui->m_ButtonShowIngameEvent, false);
        GameManager* gm = GameManager::Instance();
        // During the tutorial these two counters are left as they are, neither shown nor hidden.
        if (!(gm && gm->m_onTutorial)) {
            ShowWidget(ui->m_TopToken, true);
            ShowWidget(ui->m_TopCardPiece, true);
        }
        // Moves the statistics button to the loan book button's place. The flag makes this a
        // one-time step, so later changes to either position are not overwritten every frame.
        if (!m_statisticsMoved && ui->m_btnStatictis && ui->m_btnLoanBook) {
            auto* from = ui->m_btnLoanBook->GetComponent<plat::RectTransform>();
            auto* to = ui->m_btnStatictis->GetComponent<plat::RectTransform>();
            if (from && to) to->anchoredPosition = from->anchoredPosition;
            m_statisticsMoved = true;
        }
        if (ui->m_NotiShop && manager && Player()) {
            // Two limits apply to a free claim: the refill must have one ready, and the day's
            // allowance must not be used up. With one ready but 0 left today the badge stays off.
            const bool ready =
                manager->GetFreeToken() > 0 && Player()->m_IngameEvent.m_FreeTokenAvailable > 0;
            ui->m_NotiShop->SetActive(ready);
            if (ready) SetWidgetText(ui->m_NotiShopText, "1");
        }
        ShowWidget(ui->m_ButtonManagerGO, true);
        // Once the event is over its world only offers the way back.
        if (IngameEventManager::IsEventEnded()) ui->ShowPopup(PopupName::PopupIEEnded);
        return;
    }
    if (m_hidWorldButton && ui->m_btnWorld) {
        ui->m_btnWorld->SetActive(true);
        m_hidWorldButton = false;
    }
    ShowWidget(ui->m_TopToken, false);
    ShowWidget(ui->m_TopCardPiece, false);
    ShowWidget(ui->m_ButtonShowIngameEvent, config != nullptr);
    // A missing event has already hidden the button above, so there is nothing left to fill in.
    if (!config || !manager) return;
    const bool started = IngameEventManager::IsEventStarted();
    if (m_AvatarEvent)
        m_AvatarEvent->sprite =
            started ? config->m_EventButtonIcon : config->m_EventButtonIconWaiting;
    SetWidgetText(m_TextEventName, config->m_EventName);
    // Before the start the button counts down to the opening, afterwards to the end. The icon
    // chosen above follows the same flag.
    SetWidgetText(m_TextCountTime, started ? manager->m_TimeEndEvent : manager->m_TimeStartEvent);
}

// ---- the join popup ---------------------------------------------------------------------

PopupIngameEvent* PopupIngameEvent::Instance() {
    return plat::SceneSingleton<PopupIngameEvent>::GetOrFindInactive();
}

void PopupIngameEvent::Awake() {
    plat::SceneSingleton<PopupIngameEvent>::Publish(this, this);
    plat::Transform* panel = PanelOf(this);
    if (plat::Transform* title = panel->Find("Title")) title->gameObject()->SetActive(false);
    m_TextEventName = widgets::Label(panel, "Name", {0, 560}, {800, 90}, "", 52);
    m_TextDesctiption = widgets::Label(panel, "Description", {0, 440}, {860, 130}, "", 32);
    m_TextCountTime = widgets::Label(panel, "Countdown", {0, 320}, {800, 100}, "", 36);
    widgets::Label(panel, "MilestonesTitle", {0, 230}, {800, 50}, "Milestone rewards", 32);
    // Lays out ten slots, nine to a row and 95 units apart. Slot 8 lands at x = -380 + 760 = 380,
    // and slot 9 wraps to x = -380 and 150 units lower. Check later hides the slots that have no
    // milestone.
    for (int i = 0; i < 10; ++i)
        m_Rewards.push_back(MakeRewardView(panel, "Reward" + std::to_string(i),
                                           {-380.0f + 95.0f * (i % 9), 130.0f - 150.0f * (i / 9)},
                                           84));
    widgets::Label(panel, "ChampionTitle", {0, 10}, {800, 50}, "Champion prize", 32);
    m_TextDiamond = widgets::Label(panel, "Diamond", {-220, -60}, {300, 60}, "", 36);
    m_TextCards = widgets::Label(panel, "Cards", {160, -60}, {460, 60}, "", 30);
    m_Requirements = widgets::Rect(panel, "Requirements", {0, -330}, {880, 360})->gameObject();
    // The row order is a contract with Check: 0 is income, 1 is the card, 2 is the date. The date
    // row starts empty because its text depends on the clock and is written there.
    const char* lines[] = {"Bank 1 earned 150K in all", "Own a manager of 2 stars or more", ""};
    for (int i = 0; i < 3; ++i)
        m_TextRequirements.push_back(
            widgets::Label(m_Requirements->transform(), "Requirement" + std::to_string(i),
                           {0, 110.0f - 100.0f * i}, {860, 80}, lines[i], 34));
    m_ButtonGo = widgets::Button(panel, "BtnGo", {0, -470}, {420, 130}, "", {0.3f, 0.7f, 0.35f, 1});
    m_TextButtonGo = widgets::TitleOf(m_ButtonGo);
    Wire(m_ButtonGo, this, &PopupIngameEvent::OnGoToEvent);
    // Loaded once here, since Update formats it every frame.
    m_strCountDown = PopupText("UI_PopUp_IngameEvent_EventEndIn", "Ends in {0}");
}

void PopupIngameEvent::OnEnable() {
    Check();
}

void PopupIngameEvent::Update() {
    IngameEventManager* m = IngameEventManager::Instance();
    if (m)
        SetWidgetText(m_TextCountTime,
                      Replace(m_strCountDown, "{0}", "\n" + ColourTag(m->m_TimeEndEvent)));
    Check();
}

// Runs from OnEnable and again every frame, so the popup switches from the requirement list to the
// join button as soon as the last condition is met. It has two parts: texts that stay fixed for
// the event are written once, and the conditions are tested on each call. Without a config or
// player record it leaves everything as it was.
void PopupIngameEvent::Check() {
    const IngameEventConfig* c = Config();
    PlayerInfo* p = Player();
    if (!c || !p) return;
    if (!m_CallOneTime) {
        // Set only after the config and player checks have passed, so an early call made before
        // the data is there does not use up the one-time fill.
        m_CallOneTime = true;
        // "NULL" serves as a marker for a missing translation. If it comes back, the name from the
        // config is shown in capitals instead; the description below uses the same test and falls
        // back to the config's own text.
        const std::string name = PopupText("Event_" + c->m_EventName + "_Name", "NULL");
        SetWidgetText(m_TextEventName, name == "NULL" ? Upper(c->m_EventName) : name);
        const std::string description = PopupText("Event_Description", "NULL");
        SetWidgetText(m_TextDesctiption, description == "NULL" ? c->m_Description : description);
        SetWidgetText(m_TextDiamond, "x" + std::to_string(c->m_ChampionRewardDiamond));
        SetWidgetText(m_TextCards, "+ " + c->m_ChampionRewardCard1.m_CardName + ", " +
                                       c->m_ChampionRewardCard2.m_CardName);
        for (size_t i = 0; i < m_Rewards.size(); ++i) {
            // With 6 milestones, slots 0 to 5 are filled and slots 6 to 9 are hidden through the
            // avatar's parent panel.
            const bool used = i < c->m_Milestones.size();
            ShowWidget(m_Rewards[i].m_Avatar
                           ? m_Rewards[i].m_Avatar->transform()->parent()->gameObject()
                           : nullptr,
                       used);
            if (used)
                m_Rewards[i].Setup(MilestoneRewardSprite(c->m_Milestones[i].m_Reward),
                                   c->m_Milestones[i].m_RewardAmount);
        }
    }
    const auto now = IngameEventManager::Now();
    const auto req =
        ierules::CheckJoin(*c, now.value_or(0), RoomRecords::World(), p->m_BTotalMoneyIncome,
                           p->IsOwned2StarsCard(), GlobalConfig::IE_ENABLE_JOIN_REQUIRE);
    if (req.All()) {
        ShowWidget(m_Requirements, false);
        ShowWidget(m_ButtonGo, true);
        // The button reads "Go" for a player who has already joined and "Join" for one who has
        // not. Both lead to OnGoToEvent.
        SetWidgetText(m_TextButtonGo, p->m_IngameEvent.m_Joined == 1
                                          ? Upper(PopupText("UI_PopUp_Quest_Btn_Go", "Go"))
                                          : PopupText("UI_PopUp_IngameEvent_BtnJoin", "Join"));
        return;
    }
    // Guards the fixed indices 0 to 2 below, in case the rows have not been built yet.
    if (m_TextRequirements.size() >= 3) {
        m_TextRequirements[0]->color = req.income ? m_PassedColor : m_MissingColor;
        m_TextRequirements[1]->color = req.card ? m_PassedColor : m_MissingColor;
        IngameEventManager* m = IngameEventManager::Instance();
        if (!req.date) {
            // Only the lead-in text is forced to white by the tag. The time after it sits outside
            // the tag and takes the label's own colour.
            SetWidgetText(m_TextRequirements[2],
                          "<color=#FFFFFF>" +
                              PopupText("UI_PopUp_IngameEvent_EventStartIn", "Starts in ") +
                              "</color>" + (m ? m->m_TimeStartEvent : std::string()));
        } else {
            m_TextRequirements[2]->color = m_PassedColor;
            SetWidgetText(m_TextRequirements[2],
                          PopupText("UI_PopUp_IngameEvent_EventStarted", "The event has started"));
        }
    }
    ShowWidget(m_Requirements, true);
    ShowWidget(m_ButtonGo, false);
}

void PopupIngameEvent::OnGoToEvent() {
    PlayClick();
    IngameEventManager* m = IngameEventManager::Instance();
    // Leaves before anything is counted or covered, so a press without a manager or event cannot
    // leave the loading cover up with nothing going on behind it.
    if (!m || !Config()) return;
    ++EventScreenStats::Get().joins;
    if (PlayScene* ps = PlayScene::Instance(); ps && ps->m_Loading) ps->m_Loading->SetActive(true);
    // Ends this popup's own coroutines before the join begins, so none of them carries on during
    // the change of world.
    StopAllCoroutines();
    m->JoinEvent();
}

// ---- leaving ----------------------------------------------------------------------------

void PopupLeaveIE::Awake() {
    plat::Transform* panel = PanelOf(this);
    m_Text = widgets::Label(panel, "Text", {0, 120}, {820, 300},
                            m_Ended ? "The event has ended. Go back to your bank to claim "
                                      "your rewards."
                                    : "Go back to your bank? The event keeps your progress.",
                            38);
    m_ButtonLeave = LeaveButton(panel, {0, -250}, m_Ended ? "Back to the bank" : "Leave");
}

// ---- tokens -----------------------------------------------------------------------------

PopupBuyIEToken* PopupBuyIEToken::Instance() {
    // ButtonBuyToken asks for this popup before showing it, so the lookup has to find it while it
    // is still inactive.
    return plat::SceneSingleton<PopupBuyIEToken>::GetOrFindInactive();
}

// The Buy, Free and Watch buttons share one position. Setup must therefore leave exactly one of
// them visible, or they would overlap and cover each other.
void PopupBuyIEToken::Awake() {
    plat::SceneSingleton<PopupBuyIEToken>::Publish(this, this);
    plat::Transform* panel = PanelOf(this);
    if (plat::Transform* title = panel->Find("Title")) title->gameObject()->SetActive(false);
    m_TextTitle = widgets::Label(panel, "Name", {0, 520}, {800, 90}, "", 48);
    m_TextValue = widgets::Label(panel, "Value", {0, 300}, {800, 120}, "", 72);
    m_TextPrice = widgets::Label(panel, "Price", {0, 160}, {800, 80}, "", 40);
    m_TextCap = widgets::Label(panel, "Cap", {0, 60}, {800, 60}, "", 32);
    m_TextWait = widgets::Label(panel, "Wait", {0, -40}, {800, 80}, "", 34);
    const Color green{0.3f, 0.7f, 0.35f, 1}, blue{0.3f, 0.5f, 0.8f, 1};
    m_ButtonBuy = widgets::Button(panel, "BtnBuy", {0, -250}, {420, 130}, "Buy", blue);
    m_ButtonFree = widgets::Button(panel, "BtnFree", {0, -250}, {420, 130}, "Free", green);
    m_ButtonWatch =
        widgets::Button(panel, "BtnWatch", {0, -250}, {420, 130}, "Watch a video", green);
    m_IconLoadAd = widgets::Label(panel, "LoadAd", {0, -360}, {600, 60}, "Loading a video...", 28)
                       ->gameObject();
    Wire(m_ButtonBuy, this, &PopupBuyIEToken::OnBuy);
    Wire(m_ButtonFree, this, &PopupBuyIEToken::OnFree);
    Wire(m_ButtonWatch, this, &PopupBuyIEToken::OnWatch);
}

void PopupBuyIEToken::OnEnable() {
    // Reopens the popup for a press. OnBuy, OnFree and OnWatchComp set this flag and nothing else
    // shown clears it, so without this line the popup would work only once.
    m_Clicked = false;
    m_strLocalWait = PopupText("UI_PopUp_BuyIEToken_Countdown", "Free again in {0}");
}

// Chooses what the popup sells: 0 is the free claim, 1 the small pack, 2 the large pack. It stores
// m_Price and m_Value, which OnBuy and OnFree later use, so it must run each time the popup is
// opened for a product. Any other id changes no price, amount or button.
void PopupBuyIEToken::Setup(int id) {
    m_Id = id;
    static const char* kStems[] = {"_Shop_Free", "_Shop_Few", "_Shop_Many"};
    if (id >= 0 && id <= 2) SetWidgetText(m_TextTitle, Upper(EventText(kStems[id], "Tokens")));
    if (id == 1 || id == 2) {
        m_Price = id == 1 ? GlobalConfig::IE_FEW_TOKEN_PRICE : GlobalConfig::IE_MANY_TOKEN_PRICE;
        m_Value = id == 1 ? GlobalConfig::IE_FEW_TOKEN_VALUE : GlobalConfig::IE_MANY_TOKEN_VALUE;
        SetWidgetText(m_TextPrice, std::to_string(m_Price) + " diamonds");
        SetWidgetText(m_TextValue, "x" + std::to_string(m_Value));
        ShowWidget(m_ButtonBuy, true);
        ShowWidget(m_ButtonFree, false);
        ShowWidget(m_ButtonWatch, false);
        ShowWidget(m_TextCap, false);
        ShowWidget(m_TextWait, false);
    } else if (id == 0) {
        m_Price = 0;
        m_Value = GlobalConfig::IE_FREE_TOKEN_VALUE;
        SetWidgetText(m_TextPrice, "Free");
        SetWidgetText(m_TextValue, "x" + std::to_string(m_Value));
        ShowWidget(m_ButtonBuy, false);
        IngameEventManager* m = IngameEventManager::Instance();
        // Picks between two ways to get the same amount: claim now if a free token is ready, or
        // watch a video if not. The wait text appears only alongside the video button. A missing
        // manager counts as not ready.
        const bool ready = m && m->GetFreeToken() > 0;
        ShowWidget(m_ButtonFree, ready);
        ShowWidget(m_ButtonWatch, !ready);
        ShowWidget(m_TextWait, !ready);
        if (!ready && m)
            SetWidgetText(m_TextWait,
                          Replace(m_strLocalWait, "{0}", ColourTag(m->GetTimeRefillFreeToken())));
        ShowWidget(m_TextCap, true);
        if (PlayerInfo* p = Player())
            SetWidgetText(m_TextCap,
                          "Left today: " + std::to_string(p->m_IngameEvent.m_FreeTokenAvailable));
    }
    // Comes last because VideoCheck reads whether the watch button is active, and that is decided
    // above.
    VideoCheck();
}

// The watch button can be pressed only while a video is loaded. The loading note needs both
// conditions, a visible watch button and no video, so it never appears for the paid packs, where
// that button is hidden.
void PopupBuyIEToken::VideoCheck() {
    AdsController* ads = AdsController::Instance();
    const bool loaded = ads && ads->IsRewardVideoLoaded();
    SetInteractable(m_ButtonWatch, loaded);
    ShowWidget(m_IconLoadAd, m_ButtonWatch && m_ButtonWatch->gameObject()->activeSelf() && !loaded);
}

void PopupBuyIEToken::Update() {
    // Only the free offer has a running timer and a video to wait for. The choice between Free and
    // Watch is not made again here; it stays as Setup left it until the next call.
    if (m_Id != 0) return;
    IngameEventManager* m = IngameEventManager::Instance();
    if (m && m_TextWait && m_TextWait->gameObject()->activeSelf())
        SetWidgetText(m_TextWait,
                      Replace(m_strLocalWait, "{0}", ColourTag(m->GetTimeRefillFreeToken())));
    VideoCheck();
}

void PopupBuyIEToken::OnBuy() {
    if (m_Clicked) return;
    // Latched before any payment, so a second press while the popup is closing cannot pay twice.
    // OnEnable clears it.
    m_Clicked = true;
    PlayClick();
    PlayerInfo* p = Player();
    UIManager* ui = UIManager::Instance();
    if (!p) return;
    // When the player is short, the popup closes first and then the event is raised, so whatever
    // reacts to it is not underneath this popup. Nothing has been deducted at this point. A
    // balance equal to the price is enough: with 50 diamonds and a price of 50 the test is false
    // and the purchase goes on.
    if (p->m_TotalDiamond < m_Price) {
        if (ui) ui->HidePopup(PopupName::PopupBuyIEToken);
        EventManager::TriggerEvent(GameEvents::NotEnoughDiamond);
        return;
    }
    p->SaveDiamond(-m_Price);
    p->m_IngameEvent.AddToken(m_Value);
    EventScreenStats::Get().tokensGained += m_Value;
    if (ui) ui->HidePopup(PopupName::PopupBuyIEToken);
    // The purchase is already complete here. Logging is optional and is skipped until the cloud
    // service has been initialised.
    if (CloudManager* cloud = CloudManager::Instance(); cloud && cloud->IsInitializeCloud)
        Analytics::LogEvent("diamond_used", "placement", "buy_ie_token_" + std::to_string(m_Value));
}

void PopupBuyIEToken::OnFree() {
    if (m_Clicked) return;
    PlayClick();
    m_Clicked = true;
    PlayerInfo* p = Player();
    IngameEventManager* m = IngameEventManager::Instance();
    if (!p || !m) return;
    // A claim uses up two things: the timed refill and one of the day's allowance. Both must be
    // consumed with the payout, since ButtonBuyToken and the HUD badge look at both.
    m->m_RefillFreeToken.Consume();
    p->m_IngameEvent.ConsumeFreeToken();
    p->m_IngameEvent.AddToken(m_Value);
    EventScreenStats::Get().tokensGained += m_Value;
    if (UIManager* ui = UIManager::Instance()) ui->HidePopup(PopupName::PopupBuyIEToken);
}

// Does not set m_Clicked. Nothing is paid yet, so a video that is not finished leaves the button
// usable; OnWatchComp sets the flag when the tokens are granted.
void PopupBuyIEToken::OnWatch() {
    if (m_Clicked) return;
    PlayClick();
    if (IRewardVideos* ads = FindTarget<IRewardVideos>())
        ads->ShowRewardVideo(RewardVideoType::FREE_IE_TOKEN, nullptr);
}

void PopupBuyIEToken::OnWatchComp() {
    m_Clicked = true;
    PlayerInfo* p = Player();
    IngameEventManager* m = IngameEventManager::Instance();
    if (!p || !m) return;
    // The video is offered when no free token is ready. The refill is therefore reset first and
    // then consumed, which ends in the same two steps as OnFree.
    m->m_RefillFreeToken.Reset();
    m->m_RefillFreeToken.Consume();
    p->m_IngameEvent.ConsumeFreeToken();
    // Uses the configured free amount and not m_Value, so the payout does not depend on which
    // product Setup was last called for.
    p->m_IngameEvent.AddToken(GlobalConfig::IE_FREE_TOKEN_VALUE);
    EventScreenStats::Get().tokensGained += GlobalConfig::IE_FREE_TOKEN_VALUE;
    if (UIManager* ui = UIManager::Instance()) ui->HidePopup(PopupName::PopupBuyIEToken);
}

void ButtonBuyToken::Start() {
    if (!m_btn) m_btn = GetComponent<plat::Button>();
    plat::Ref<ButtonBuyToken> self(this);
    if (m_btn)
        m_btn->onClick.AddListener([self] {
            if (!self) return;
            PlayClick();
            self->OnBuy();
        });
}

void ButtonBuyToken::OnEnable() {
    // A new local date gives the day's free claims back.
    if (m_Id == 0)
        if (PlayerInfo* p = Player()) p->m_IngameEvent.ResetFreeTokensOnNewDate();
    Refresh();
}

// Writes the shop tile for one product, with the same ids as PopupBuyIEToken::Setup. The paid
// tiles need only the config values; the free tile also shows what is left today and whether a
// claim is possible now.
void ButtonBuyToken::Refresh() {
    PlayerInfo* p = Player();
    if (!p) return;
    if (m_Id == 1)
        SetWidgetText(m_TextPrice, std::to_string(GlobalConfig::IE_FEW_TOKEN_PRICE) + " D");
    if (m_Id == 2)
        SetWidgetText(m_TextPrice, std::to_string(GlobalConfig::IE_MANY_TOKEN_PRICE) + " D");
    if (m_Id == 1)
        SetWidgetText(m_TextCount, "x" + std::to_string(GlobalConfig::IE_FEW_TOKEN_VALUE));
    if (m_Id == 2)
        SetWidgetText(m_TextCount, "x" + std::to_string(GlobalConfig::IE_MANY_TOKEN_VALUE));
    if (m_Id != 0) return;
    const int left = p->m_IngameEvent.m_FreeTokenAvailable;
    SetWidgetText(m_TextCount, "x" + std::to_string(GlobalConfig::IE_FREE_TOKEN_VALUE) + " (" +
                                   std::to_string(left) + " left)");
    IngameEventManager* m = IngameEventManager::Instance();
    // The order of these tests matters. A used-up allowance is checked first, because a refill
    // timer would promise a claim that the day's limit does not permit. Then comes the wait for
    // the refill, and "Free" is shown only when neither applies.
    if (left <= 0)
        SetWidgetText(m_TextPrice, PopupText("UI_Shop_Manager_Lbl_OutOffStock", "Sold out"));
    else if (m && m->GetFreeToken() <= 0)
        SetWidgetText(m_TextPrice, m->GetTimeRefillFreeToken());
    else
        SetWidgetText(m_TextPrice, PopupText("UI_Shop_Manager_Lbl_Free", "Free"));
}

void ButtonBuyToken::OnBuy() {
    PlayerInfo* p = Player();
    if (!p) return;
    // A sold-out free tile does not open the popup. Waiting for the refill is no obstacle, because
    // the popup then offers the video.
    if (m_Id == 0 && p->m_IngameEvent.m_FreeTokenAvailable <= 0) return;
    UIManager* ui = UIManager::Instance();
    PopupBuyIEToken* popup = PopupBuyIEToken::Instance();
    if (!ui || !popup) return;
    // Showing comes before Setup: Setup writes to the widgets that Awake builds and uses the wait
    // text that OnEnable loads.
    ui->ShowPopup(PopupName::PopupBuyIEToken);
    popup->Setup(m_Id);
}

// ---- the gift machine -------------------------------------------------------------------

PopupIEMachine* PopupIEMachine::Instance() {
    return plat::SceneSingleton<PopupIEMachine>::GetOrFindInactive();
}

void PopupIEMachine::Awake() {
    plat::SceneSingleton<PopupIEMachine>::Publish(this, this);
    plat::Transform* panel = PanelOf(this);
    if (plat::Transform* title = panel->Find("Title")) title->gameObject()->SetActive(false);
    m_MachineName = widgets::Label(panel, "Name", {0, 560}, {800, 90}, "", 50);
    m_TextLevel = widgets::Label(panel, "Level", {0, 470}, {600, 70}, "", 40);
    // Ten stars, 60 units apart, run from x = -270 to x = 270. Refresh shows the first ones up to
    // the machine's rank.
    for (int i = 0; i < 10; ++i) {
        plat::Text* star = widgets::Label(panel, "Star" + std::to_string(i),
                                          {-270.0f + 60.0f * i, 400}, {56, 56}, "*", 52);
        star->color = {1, 0.85f, 0.2f, 1};
        m_Stars.push_back(star->gameObject());
    }
    widgets::Panel(panel, "FillBack", {0, 330}, {760, 36}, {0.15f, 0.15f, 0.2f, 1});
    // Both bars have the same place and size, and the future bar is created first so that the
    // current one covers it. Only the part the next upgrade would add stays visible: at level 30
    // with 20 more levels, the fills are 0.3 and 0.5 and the strip between them shows.
    m_ProgressFillFuture =
        widgets::Panel(panel, "FillFuture", {0, 330}, {760, 36}, {0.4f, 0.75f, 0.45f, 0.6f});
    m_ProgressFill = widgets::Panel(panel, "Fill", {0, 330}, {760, 36}, {0.3f, 0.8f, 0.35f, 1});
    for (plat::Image* fill : {m_ProgressFillFuture, m_ProgressFill}) {
        fill->type = "Filled";
        fill->fillAmount = 0;
    }
    // Refresh writes these values by index, so the order here must match its entries 0 to 3.
    const char* rows[] = {"Money", "Light", "Manager pieces", "Diamonds"};
    for (int i = 0; i < 4; ++i) {
        widgets::Label(panel, std::string("Status") + rows[i], {-220, 240.0f - 70.0f * i},
                       {360, 60}, rows[i], 32);
        m_StatusInfos.push_back(widgets::Label(panel, std::string("StatusValue") + rows[i],
                                               {200, 240.0f - 70.0f * i}, {440, 60}, "", 32));
    }
    m_TextPrice = widgets::Label(panel, "Price", {-200, -110}, {400, 60}, "", 36);
    m_ButtonLevelUp =
        widgets::Button(panel, "BtnLevelUp", {-200, -200}, {380, 120}, "", {0.3f, 0.5f, 0.8f, 1});
    m_TextLevelUp = widgets::TitleOf(m_ButtonLevelUp);
    m_ButtonMax = widgets::Button(panel, "BtnMax", {-200, -310}, {240, 80}, "Max: off",
                                  {0.4f, 0.4f, 0.45f, 1});
    m_ButtonRoll =
        widgets::Button(panel, "BtnRoll", {200, -200}, {380, 120}, "", {0.3f, 0.7f, 0.35f, 1});
    m_TextRoll = widgets::TitleOf(m_ButtonRoll);
    m_TextTokens = widgets::Label(panel, "Tokens", {200, -110}, {400, 60}, "", 32);
    m_ButtonInfo =
        widgets::Button(panel, "BtnInfo", {200, -310}, {240, 80}, "Odds", {0.4f, 0.4f, 0.45f, 1});
    m_PanelRate =
        widgets::Panel(panel, "PanelRate", {200, -470}, {400, 220}, {0.1f, 0.1f, 0.15f, 0.95f})
            ->gameObject();
    m_TextRates = widgets::Label(m_PanelRate->transform(), "Rates", {0, 0}, {380, 210}, "", 28);
    m_PanelRate->SetActive(false);
    // The reward shown after a roll, over the whole panel.
    m_RewardPanel =
        widgets::Panel(panel, "RewardPanel", {0, 0}, {960, 1300}, {0.05f, 0.05f, 0.1f, 0.92f})
            ->gameObject();
    // Makes the cover catch presses, so the roll and upgrade buttons beneath it cannot be hit
    // while a reward is on show.
    m_RewardPanel->GetComponent<plat::Image>()->raycastTarget = true;
    m_RewardView =
        widgets::Rect(m_RewardPanel->transform(), "RewardView", {0, 120}, {400, 400})->gameObject();
    m_RewardIcon =
        widgets::Panel(m_RewardView->transform(), "Icon", {0, 60}, {220, 220}, Color::white());
    m_RewardAmount =
        widgets::Label(m_RewardView->transform(), "Amount", {0, -120}, {600, 90}, "", 60);
    m_ButtonCloseReward = widgets::Button(m_RewardPanel->transform(), "BtnCollect", {0, -350},
                                          {420, 130}, "Collect", {0.3f, 0.7f, 0.35f, 1});
    m_RewardPanel->SetActive(false);
    Wire(m_ButtonLevelUp, this, &PopupIEMachine::OnLevelUp);
    Wire(m_ButtonRoll, this, &PopupIEMachine::OnRoll);
    Wire(m_ButtonCloseReward, this, &PopupIEMachine::OnCloseReward);
    Wire(m_ButtonMax, this, &PopupIEMachine::OnSwtichMax);
    Wire(m_ButtonInfo, this, &PopupIEMachine::OnShowInfo);
}

// Closing the popup in the middle of a reveal can leave the cover up and m_Rolling set. Both are
// cleared here; otherwise the roll button could stay locked. The reward itself was credited in
// OnRoll.
void PopupIEMachine::OnEnable() {
    ShowWidget(m_RewardPanel, false);
    m_Rolling = false;
    Refresh();
}

// Asks for the number of levels the player's money buys at once and returns it. It also stores the
// total in m_PriceUpgradeMax and writes it to the price label, so calling it changes the screen.
// OnLevelUp relies on count and price coming from the same call.
int PopupIEMachine::CalculateUpgradeMax() {
    PlayerInfo* p = Player();
    if (!p) return 0;
    const auto step = ierules::UpgradeMax(p->m_IngameEvent.m_RNGMachineLevel, p->m_BTotalMoney,
                                          ResearchFraction(RESEARCH_NAME::Decrease_Cost_Tree),
                                          GlobalConfig::IE_MAX_MACHINE_LEVEL);
    m_PriceUpgradeMax = step.price;
    SetWidgetText(m_TextPrice, m_PriceUpgradeMax.To3LengthString());
    return step.levels;
}

// Rebuilds everything that depends on the machine's level: stars, tree, reward ranges and the
// price of the next level. It must run after each level change, because m_PriceUpgrade is computed
// only here while Update and OnLevelUp keep using it. It also closes the odds panel.
void PopupIEMachine::Refresh() {
    PlayerInfo* p = Player();
    const IngameEventConfig* c = Config();
    if (!p || !c) return;
    const int level = p->m_IngameEvent.m_RNGMachineLevel;
    const int rank = ierules::MachineRank(level);
    SetWidgetText(widgets::TitleOf(m_ButtonMax), m_IsMax ? "Max: on" : "Max: off");
    SetWidgetText(m_MachineName, EventText("_MachineName", c->m_MachineName));
    std::string rates;
    for (const IE_RNG_RATE& r : c->m_MachineRNGRate)
        rates += "\n" + EnumUtil::ToString(r.m_Reward) + " " + std::to_string(r.m_Rate) + "%";
    SetWidgetText(m_TextRates, rates);
    SetWidgetText(m_TextRoll, PopupText("Event_Heaven Bank_OpenGift", "Pick") + " (" +
                                  std::to_string(GlobalConfig::IE_MACHINE_ROLL_PRICE) + ")");
    SetWidgetText(m_TextLevel,
                  PopupText("UI_PopUp_IEMachine_Level", "Lv.") + " " + std::to_string(level));
    // Shows progress within the current hundred levels. Level 250 gives 50 / 100 = 0.5, and level
    // 300 starts again at 0.
    if (m_ProgressFill) m_ProgressFill->SetFillAmount((level % 100) / 100.0f);
    for (size_t i = 0; i < m_Stars.size(); ++i) ShowWidget(m_Stars[i], static_cast<int>(i) < rank);
    if (IngameEventScene* scene = IngameEventScene::Instance()) scene->OnSetLevelTree(rank);
    const double income = ResearchFraction(RESEARCH_NAME::Increase_Income_Tree);
    if (m_StatusInfos.size() >= 4) {
        if (!c->m_MachineRNGMoneyValue.empty()) {
            // The range is read from the first and last entries, not searched for. The config list
            // has to run from the lowest to the highest value for the label to read correctly; the
            // light range below works the same way.
            BigNumber low = ierules::MoneyReward(c->m_MachineRNGMoneyValue.front(), level, income);
            BigNumber high = ierules::MoneyReward(c->m_MachineRNGMoneyValue.back(), level, income);
            SetWidgetText(m_StatusInfos[0], low.To3LengthString() + "-" + high.To3LengthString());
        }
        if (!c->m_MachineRNGLightValue.empty())
            SetWidgetText(
                m_StatusInfos[1],
                std::to_string(ierules::LightReward(c->m_MachineRNGLightValue.front(),
                                                    c->m_MachineRNGLightPerRank, rank)) +
                    "-" +
                    std::to_string(ierules::LightReward(c->m_MachineRNGLightValue.back(),
                                                        c->m_MachineRNGLightPerRank, rank)));
        // Matches the payout in OnRoll: at rank 3 with 5 pieces per rank, both give 15.
        SetWidgetText(m_StatusInfos[2], "x" + std::to_string(rank * c->m_MachineRNGCardPerRank));
        SetWidgetText(m_StatusInfos[3], "x" + std::to_string(c->m_MachineRNGDiamond));
    }
    // The price belongs to the level being bought, so a machine at level 10 asks for the price of
    // level 11. It is set before UpdateButtonUpgradeStatus, which compares the player's money with
    // it.
    m_PriceUpgrade =
        ierules::LevelUpPrice(level + 1, ResearchFraction(RESEARCH_NAME::Decrease_Cost_Tree));
    SetWidgetText(m_TextPrice, m_PriceUpgrade.To3LengthString());
    // At the top level the bar is forced to full, since the remainder calculation above would show
    // an empty bar at a multiple of 100. The "Max" label survives later frames because
    // UpdateButtonUpgradeStatus returns early at this level.
    if (level >= GlobalConfig::IE_MAX_MACHINE_LEVEL) {
        SetInteractable(m_ButtonLevelUp, false);
        if (m_ProgressFill) m_ProgressFill->SetFillAmount(1);
        SetWidgetText(m_TextPrice, PopupText("UI_Max", "Max"));
        ShowWidget(m_ButtonMax, false);
    } else {
        ShowWidget(m_ButtonMax, true);
        UpdateButtonUpgradeStatus();
    }
    SetInteractable(m_ButtonRoll,
                    !m_Rolling && p->m_IngameEvent.m_Token >= GlobalConfig::IE_MACHINE_ROLL_PRICE);
    SetWidgetText(m_TextTokens, "Tokens: " + std::to_string(p->m_IngameEvent.m_Token));
    ShowWidget(m_PanelRate, false);
}

// Runs every frame because the player's money changes while the popup is open. It compares that
// money with the stored price of one level, sets the button and label, and previews on the future
// bar where the upgrade would end.
void PopupIEMachine::UpdateButtonUpgradeStatus() {
    PlayerInfo* p = Player();
    if (!p) return;
    const int level = p->m_IngameEvent.m_RNGMachineLevel;
    if (level >= GlobalConfig::IE_MAX_MACHINE_LEVEL) return;
    const std::string label = PopupText("UI_PopUp_IEMachine_LevelUp", "Level up");
    // If even one level is out of reach, the max calculation is skipped and the button shows "+1"
    // and is disabled, whichever mode is on.
    if (!p->m_BTotalMoney.IsBiggerThan(m_PriceUpgrade)) {
        SetWidgetText(m_TextLevelUp, label + "(+1)");
        if (m_ProgressFillFuture) m_ProgressFillFuture->SetFillAmount(0);
        SetInteractable(m_ButtonLevelUp, false);
        return;
    }
    SetInteractable(m_ButtonLevelUp, true);
    int target = level + 1;
    if (m_IsMax) {
        // Also replaces the single-level price on the label with the total for all n levels. The
        // other branch has to write the single price back.
        const int n = CalculateUpgradeMax();
        SetWidgetText(m_TextLevelUp, label + "(+" + std::to_string(n) + ")");
        target = level + n;
    } else {
        SetWidgetText(m_TextLevelUp, label + "(+1)");
        SetWidgetText(m_TextPrice, m_PriceUpgrade.To3LengthString());
    }
    // A target on an exact hundred shows a full bar instead of an empty one: from level 199 one
    // more level gives 200, whose remainder is 0, so 1.0 is used. A target of 250 gives 0.5.
    if (m_ProgressFillFuture)
        m_ProgressFillFuture->SetFillAmount(target % 100 == 0 ? 1.0f : (target % 100) / 100.0f);
}

void PopupIEMachine::Update() {
    PlayerInfo* p = Player();
    if (!p) return;
    UpdateButtonUpgradeStatus();
    SetInteractable(m_ButtonRoll,
                    !m_Rolling && p->m_IngameEvent.m_Token >= GlobalConfig::IE_MACHINE_ROLL_PRICE);
    SetWidgetText(m_TextTokens, "Tokens: " + std::to_string(p->m_IngameEvent.m_Token));
    // The countdown runs all the time and may go far below zero while the panel is closed. That is
    // harmless because OnShowInfo sets it afresh on opening.
    m_TimeHideRate -= plat::Engine::Get().deltaTime();
    if (m_TimeHideRate <= 0) ShowWidget(m_PanelRate, false);
}

void PopupIEMachine::OnShowInfo() {
    PlayClick();
    if (!m_PanelRate) return;
    const bool open = !m_PanelRate->activeSelf();
    m_PanelRate->SetActive(open);
    // Gives the odds seven seconds on screen. Without a new value the next Update would find the
    // timer expired and hide the panel at once.
    if (open) m_TimeHideRate = 7;
}

void PopupIEMachine::OnSwtichMax() {
    PlayClick();
    m_IsMax = !m_IsMax;
    // Refresh puts the single-level price back before the status update, so switching max off does
    // not leave the larger total on the label.
    Refresh();
}

void PopupIEMachine::OnLevelUp() {
    if (IngameEventScene* scene = IngameEventScene::Instance()) {
        scene->PlayEffectUpgrade();
        scene->PlayAnimTree();
    }
    PlayClick();
    PlayerInfo* p = Player();
    if (!p) return;
    const int level = p->m_IngameEvent.m_RNGMachineLevel;
    // Level 900 is the top on both paths: a press that still arrives buys nothing.
    if (level >= GlobalConfig::IE_MAX_MACHINE_LEVEL) return;
    int n = 1;
    BigNumber price = m_PriceUpgrade;
    if (m_IsMax) {
        // Count and total are worked out again at the moment of the press, so they fit the money
        // the player has now and not that of the last frame. In single mode the price stored by
        // Refresh is used and checked against the money first.
        n = CalculateUpgradeMax();
        price = m_PriceUpgradeMax;
    } else if (!p->m_BTotalMoney.IsBiggerThan(m_PriceUpgrade)) {
        return;
    }
    // Stops when no level can be bought, before money or level is touched.
    if (n <= 0) return;
    RoomRecords::Get().SaveMoney(BigNumber(price).Times(-1), TypeEarning::Income_ByAds);
    p->m_IngameEvent.LevelUpMachine(n);
    EventScreenStats::Get().machineLevelUps += n;
    // Computes the price of the next level. Without it a second press would pay the old price
    // again.
    Refresh();
}

// Draws the kind of reward by weight. The weights are copied in the order of m_MachineRNGRate, so
// the picked index can be used directly on that list. If there is no config or nothing can be
// picked, the result is money.
IE_RNG_REWARD_TYPE PopupIEMachine::RandomRewardType() const {
    const IngameEventConfig* c = Config();
    if (!c) return IE_RNG_REWARD_TYPE::MONEY;
    std::vector<int> weights;
    for (const IE_RNG_RATE& r : c->m_MachineRNGRate) weights.push_back(r.m_Rate);
    const int total = ierules::TotalWeight(weights);
    // A random number is drawn only for a positive total, so an empty list does not ask for a
    // number from an empty range.
    const auto k = ierules::WeightedPick(weights, total > 0 ? plat::Random::Range(0, total) : 0);
    return k ? c->m_MachineRNGRate[*k].m_Reward : IE_RNG_REWARD_TYPE::MONEY;
}

namespace {
// Picks an index from the weights and returns the value at the same place in the other list, so
// the two lists must be kept in step. If nothing is picked, or the index lies past the end of the
// values, the result is 1.0: with three weights but two values, a pick of index 2 gives 1.0.
double WeightedValue(const std::vector<int>& weights, const std::vector<double>& values) {
    const int total = ierules::TotalWeight(weights);
    const auto k = ierules::WeightedPick(weights, total > 0 ? plat::Random::Range(0, total) : 0);
    return k && *k < values.size() ? values[*k] : 1.0;
}
}  // namespace

double PopupIEMachine::GetMoneyBonus() const {
    const IngameEventConfig* c = Config();
    return c ? WeightedValue(c->m_MachineRNGMoneyRate, c->m_MachineRNGMoneyValue) : 1.0;
}

double PopupIEMachine::GetLightBonus() const {
    const IngameEventConfig* c = Config();
    return c ? WeightedValue(c->m_MachineRNGLightRate, c->m_MachineRNGLightValue) : 1.0;
}

// Pays for one roll and settles it completely before any animation starts. The token is taken
// first and m_Rolling blocks another roll until the reveal; then kind and amount are drawn,
// credited and counted. The reveal receives only the finished text, while m_typeReward and
// m_numReward are kept for the icon and the flyers.
void PopupIEMachine::OnRoll() {
    PlayerInfo* p = Player();
    const IngameEventConfig* c = Config();
    if (!p || !c || m_Rolling || p->m_IngameEvent.m_Token < GlobalConfig::IE_MACHINE_ROLL_PRICE)
        return;
    PlayClick();
    ShowWidget(m_PanelRate, false);
    p->m_IngameEvent.AddToken(-GlobalConfig::IE_MACHINE_ROLL_PRICE);
    m_Rolling = true;
    p->SetQuestProgress(QuestType::OPEN_GIFT);
    EventScreenStats& stats = EventScreenStats::Get();
    ++stats.rolls;
    stats.tokensSpent += GlobalConfig::IE_MACHINE_ROLL_PRICE;

    // The reward is drawn and credited now; the popup only shows it later,
    // so closing it early loses nothing.
    const int level = p->m_IngameEvent.m_RNGMachineLevel;
    const int rank = ierules::MachineRank(level);
    m_typeReward = RandomRewardType();
    std::string text;
    switch (m_typeReward) {
        case IE_RNG_REWARD_TYPE::MONEY: {
            BigNumber amount = ierules::MoneyReward(
                GetMoneyBonus(), level, ResearchFraction(RESEARCH_NAME::Increase_Income_Tree));
            RoomRecords::Get().SaveMoney(amount, TypeEarning::Income_ByIEMachine);
            stats.moneyWon.Add(amount);
            text = amount.To3LengthString();
            // For money this is just a number of flyers, unrelated to the amount won. The other
            // kinds use their real count, and OnCloseReward caps all of them.
            m_numReward = 20;
            break;
        }
        case IE_RNG_REWARD_TYPE::CARD: {
            const int pieces = rank * c->m_MachineRNGCardPerRank;
            p->m_IngameEvent.AddCardPiece(pieces);
            stats.piecesWon += pieces;
            text = "x" + std::to_string(pieces);
            m_numReward = pieces;
            break;
        }
        case IE_RNG_REWARD_TYPE::LIGHT: {
            const int light =
                ierules::LightReward(GetLightBonus(), c->m_MachineRNGLightPerRank, rank);
            p->m_IngameEvent.AddLight(light);
            stats.lightWon += light;
            text = "x" + std::to_string(light);
            m_numReward = light;
            break;
        }
        case IE_RNG_REWARD_TYPE::DIAMOND: {
            if (GameManager* gm = GameManager::Instance()) gm->AddDiamond(c->m_MachineRNGDiamond);
            stats.diamondsWon += c->m_MachineRNGDiamond;
            text = "x" + std::to_string(c->m_MachineRNGDiamond);
            m_numReward = c->m_MachineRNGDiamond;
            break;
        }
    }
    // The enum's numeric value is the array index, so a new reward kind needs a matching slot in
    // rewardsByKind.
    ++stats.rewardsByKind[static_cast<int>(m_typeReward)];
    StartCoroutine(CoShowReward(text));
}

// Takes the text by value on purpose. The coroutine outlives OnRoll, whose local string is gone by
// the time the text is shown, so a reference would dangle.
plat::Routine PopupIEMachine::CoShowReward(std::string text) {
    if (IngameEventScene* scene = IngameEventScene::Instance()) scene->OnOpenBox();
    m_CanCloseReward = false;
    ShowWidget(m_RewardPanel, true);
    ShowWidget(m_ButtonCloseReward, false);
    SetWidgetText(m_RewardAmount, "");
    if (m_RewardIcon) m_RewardIcon->sprite = "icon_gift";
    // Scaled to nothing, the icon and amount stay out of sight for the 2.2 seconds while the box
    // opens.
    if (m_RewardView) m_RewardView->transform()->SetLocalScale(plat::Vec3(0, 0, 0));
    co_await plat::WaitForSeconds(2.2f);
    // The roll lock ends with the reveal, but the cover still lies over the roll button until the
    // reward is collected.
    m_Rolling = false;
    if (m_RewardIcon) m_RewardIcon->sprite = MachineRewardSprite(m_typeReward);
    SetWidgetText(m_RewardAmount, text);
    if (m_RewardView) {
        m_RewardView->transform()->SetLocalScale(plat::Vec3(0, 0, 0));
        plat::Tweens::Scale(m_RewardView->transform(), plat::Vec3(1, 1, 1), 0.3f);
    }
    // The pop-up tween takes 0.3 seconds, so it has finished before the collect button appears. In
    // all the player can close the reward about 2.7 seconds after the roll.
    co_await plat::WaitForSeconds(0.5f);
    m_CanCloseReward = true;
    ShowWidget(m_ButtonCloseReward, true);
}

void PopupIEMachine::OnCloseReward() {
    // Cleared again below, so a second press on the closing panel does not send out another set of
    // flyers or call the tutorial hook twice.
    if (!m_CanCloseReward) return;
    PlayClick();
    m_CanCloseReward = false;
    // The hook is optional and fires only for card pieces, once the player has collected them. A
    // tutorial step waiting on it does not advance for other rewards.
    if (m_typeReward == IE_RNG_REWARD_TYPE::CARD && m_OnTutCardPiece) m_OnTutCardPiece();
    ShowWidget(m_RewardPanel, false);
    Refresh();
    if (IngameEventScene* scene = IngameEventScene::Instance()) scene->OnCloseBox();
    StartCoroutine(CoFly(m_typeReward, std::min(m_numReward, kMaxFlyers)));
}

// Kind and count are passed by value, so a new roll that changes m_typeReward does not affect
// flyers still being sent out. The start point is read once, and every icon leaves from there.
plat::Routine PopupIEMachine::CoFly(IE_RNG_REWARD_TYPE type, int count) {
    const Vec2 from = CollectQuest::CentreOf(m_RewardView);
    for (int i = 0; i < count; ++i) {
        if (plat::GameObject* o = plat::ObjectPool::Spawn(kFlyerTemplate, plat::Vec3()))
            if (auto* flyer = o->GetComponent<CollectGiftBox>()) flyer->Fly(type, from);
        // Spaces the icons three frames apart so they form a stream. Eight icons take 24 frames to
        // send.
        for (int f = 0; f < 3; ++f) co_await plat::NextFrame();
    }
}

// ---- milestones -------------------------------------------------------------------------

PopupIEMilestones* PopupIEMilestones::Instance() {
    return plat::SceneSingleton<PopupIEMilestones>::GetOrFindInactive();
}

void PopupIEMilestones::Awake() {
    plat::SceneSingleton<PopupIEMilestones>::Publish(this, this);
    // Published a second time under the interface, so code that knows only IMilestonesPopup can
    // reach the same object.
    plat::SceneSingleton<IMilestonesPopup>::Publish(this, this);
    plat::Transform* panel = PanelOf(this);
    if (plat::Transform* title = panel->Find("Title")) title->gameObject()->SetActive(false);
    const char* tabs[] = {"Milestones", "Leaderboard"};
    for (int i = 0; i < 2; ++i) {
        plat::Button* b =
            widgets::Button(panel, std::string("Tab") + tabs[i], {-200.0f + 400.0f * i, 560},
                            {380, 100}, tabs[i], {0.25f, 0.3f, 0.45f, 1});
        m_arrBtnMenu.push_back(b);
        m_arrTextMenu.push_back(widgets::TitleOf(b));
        plat::Ref<PopupIEMilestones> self(this);
        // The index is captured by value. A reference to the loop variable would be invalid by the
        // time a button is pressed.
        b->onClick.AddListener([self, i] {
            if (!self) return;
            PlayClick();
            self->OnSelectTab(i);
        });
        m_arrTab.push_back(
            widgets::Rect(panel, std::string("Page") + tabs[i], {0, -60}, {940, 1100})
                ->gameObject());
    }
    plat::Transform* page = m_arrTab[0]->transform();
    m_TextCountdown = widgets::Label(page, "Countdown", {0, 470}, {800, 60}, "", 34);
    for (int i = 0; i < 10; ++i)
        m_Rewards.push_back(MakeRewardView(page, "Reward" + std::to_string(i),
                                           {-380.0f + 95.0f * (i % 9), 330.0f - 150.0f * (i / 9)},
                                           84));
    widgets::Label(page, "NextTitle", {0, 160}, {800, 50}, "Next milestone", 32);
    m_NextReward = MakeRewardView(page, "NextReward", {0, 50}, 120);
    widgets::Panel(page, "ProgressBack", {0, -80}, {760, 50}, {0.15f, 0.15f, 0.2f, 1});
    m_ImageProgress = widgets::Panel(page, "Progress", {0, -80}, {760, 50}, {0.3f, 0.8f, 0.35f, 1});
    m_ImageProgress->type = "Filled";
    m_TextProgress = widgets::Label(page, "ProgressText", {0, -80}, {760, 50}, "", 32);
    widgets::Label(page, "ChampionTitle", {0, -200}, {800, 50}, "Champion prize", 32);
    m_TextDiamond = widgets::Label(page, "Diamond", {-220, -270}, {300, 60}, "", 36);
    m_TextCards = widgets::Label(page, "Cards", {160, -270}, {460, 60}, "", 30);
    // The leaderboard page: the league list builds its own rows.
    m_arrTab[1]->AddComponent<IELeaderboard>();
}

// Works out ticks and progress once per opening; Update only keeps the countdown going. The tab is
// chosen before the data checks, so a valid page is visible even when there is no event or player.
void PopupIEMilestones::OnEnable() {
    OnSelectTab(m_DestinationTab);
    const IngameEventConfig* c = Config();
    PlayerInfo* p = Player();
    if (!c || !p) return;
    SetWidgetText(m_TextDiamond, "x" + std::to_string(c->m_ChampionRewardDiamond));
    SetWidgetText(m_TextCards, "+ " + c->m_ChampionRewardCard1.m_CardName + ", " +
                                   c->m_ChampionRewardCard2.m_CardName);
    const BigNumber income = IngameEventManager::EventScore(*p);
    const int reached = ierules::MilestonesReached(c->m_Milestones, income);
    for (size_t i = 0; i < m_Rewards.size(); ++i) {
        const bool used = i < c->m_Milestones.size();
        ShowWidget(m_Rewards[i].m_Avatar->transform()->parent()->gameObject(), used);
        if (!used) continue;
        m_Rewards[i].Setup(MilestoneRewardSprite(c->m_Milestones[i].m_Reward),
                           c->m_Milestones[i].m_RewardAmount);
        // reached is a count, so slots below it are ticked: with 3 reached, slots 0, 1 and 2 carry
        // a tick.
        ShowWidget(m_Rewards[i].m_Tick, static_cast<int>(i) < reached);
    }
    // Needed before the lookup below. With no milestones the size is 0, and size minus 1 would
    // wrap round to a huge index.
    if (c->m_Milestones.empty()) return;
    const bool complete = reached >= static_cast<int>(c->m_Milestones.size());
    // The count of reached milestones is also the index of the next one: after 3 reached, entry 3
    // is next. When all 5 of 5 are reached, index 5 would be past the end, so the last entry is
    // shown again as completed.
    const IE_Milestone& next = c->m_Milestones[complete ? c->m_Milestones.size() - 1 : reached];
    m_NextReward.Setup(MilestoneRewardSprite(next.m_Reward), next.m_RewardAmount);
    BigNumber shown = income, required = next.m_Required;
    SetWidgetText(m_TextProgress, complete
                                      ? std::string("COMPLETED!")
                                      : shown.To3LengthString() + "/" + required.To3LengthString());
    if (m_ImageProgress)
        m_ImageProgress->SetFillAmount(complete ? 1.0f
                                                : std::min(1.0f, income.Percent(next.m_Required)));
}

void PopupIEMilestones::Update() {
    if (IngameEventManager* m = IngameEventManager::Instance())
        SetWidgetText(m_TextCountdown, m->m_TimeEndEvent);
}

void PopupIEMilestones::OnSelectTab(int index) {
    // An index out of range opens the first page instead of hiding both.
    if (index < 0 || index >= static_cast<int>(m_arrTab.size())) index = 0;
    for (size_t i = 0; i < m_arrTab.size(); ++i)
        ShowWidget(m_arrTab[i], static_cast<int>(i) == index);
    OnSelectBtn(index);
    m_Tab = index;
    // The requested tab holds for one opening only. Any later opening starts on the milestones
    // page unless the value is set again beforehand.
    m_DestinationTab = 0;
}

void PopupIEMilestones::OnSelectBtn(int index) {
    for (size_t i = 0; i < m_arrTextMenu.size(); ++i)
        if (m_arrTextMenu[i])
            m_arrTextMenu[i]->color = static_cast<int>(i) == index ? Color::white() : m_SelectColor;
}

void UIIEMilestones::Awake() {
    const float width = 700;
    m_TextCountdown = widgets::Label(transform(), "Countdown", {0, -40}, {width, 50}, "", 28);
    for (int i = 0; i < 10; ++i) {
        plat::Text* tick = widgets::Label(transform(), "Tick" + std::to_string(i),
                                          {-width / 2 + 40.0f + 70.0f * i, 20}, {56, 56}, "v", 40);
        tick->color = {0.4f, 0.95f, 0.45f, 1};
        m_Ticks.push_back(tick->gameObject());
    }
    // Adds a button only where the object has none. One that is already there keeps its own
    // listeners and gets none from here.
    if (!GetComponent<plat::Button>()) {
        auto* b = gameObject()->AddComponent<plat::Button>();
        plat::Ref<UIIEMilestones> self(this);
        b->onClick.AddListener([self] {
            if (self) self->OnClick();
        });
    }
    m_strCountDown = PopupText("UI_PopUp_IngameEvent_EventEndIn", "Ends in {0}");
}

// Clears all ticks, so none left from an earlier showing stays visible if Update returns early for
// lack of an event or player.
void UIIEMilestones::OnEnable() {
    for (plat::GameObject* t : m_Ticks) ShowWidget(t, false);
}

void UIIEMilestones::Update() {
    IngameEventManager* m = IngameEventManager::Instance();
    const IngameEventConfig* c = Config();
    PlayerInfo* p = Player();
    if (!m || !c || !p) return;
    SetWidgetText(m_TextCountdown, Replace(m_strCountDown, "{0}", ColourTag(m->m_TimeEndEvent)));
    // Counted anew each frame from the current score, so a tick appears as soon as its milestone
    // is passed.
    const int reached =
        ierules::MilestonesReached(c->m_Milestones, IngameEventManager::EventScore(*p));
    for (size_t i = 0; i < m_Ticks.size(); ++i)
        ShowWidget(m_Ticks[i], static_cast<int>(i) < reached);
}

void UIIEMilestones::OnClick() {
    PlayClick();
    if (UIManager* ui = UIManager::Instance()) ui->ShowPopup(PopupName::PopupIEMilestones);
}

// ---- the flyer --------------------------------------------------------------------------

plat::GameObject* CollectGiftBox::TargetOf(IE_RNG_REWARD_TYPE type) {
    UIManager* ui = UIManager::Instance();
    if (!ui) return nullptr;
    switch (type) {
        case IE_RNG_REWARD_TYPE::MONEY:
            return ui->m_TopMoney;
        case IE_RNG_REWARD_TYPE::CARD:
            return ui->m_TopCardPiece;
        case IE_RNG_REWARD_TYPE::LIGHT:
            return ui->m_TopLight;
        case IE_RNG_REWARD_TYPE::DIAMOND:
            return ui->m_TopDiamond;
    }
    return nullptr;
}

void CollectGiftBox::Fly(IE_RNG_REWARD_TYPE type, plat::Vec2 from) {
    if (m_imgIconReward) m_imgIconReward->sprite = MachineRewardSprite(type);
    StartCoroutine(CoFly(type, from));
}

// Moves one icon in two stages, a short burst away from the start and a straight run to the
// counter, then spawns the arrival effect and returns the icon to the pool. The icon is placed
// under the UI object for the flight, so its position can be set in canvas units. Without that
// canvas it goes straight back to the pool.
plat::Routine CollectGiftBox::CoFly(IE_RNG_REWARD_TYPE type, plat::Vec2 from) {
    UIManager* ui = UIManager::Instance();
    if (ui) transform()->SetParent(ui->transform());
    auto* rt = GetComponent<plat::RectTransform>();
    auto* root = ui ? ui->GetComponent<plat::RectTransform>() : nullptr;
    if (!rt || !root) {
        plat::ObjectPool::Despawn(gameObject());
        co_return;
    }
    // Canvas units, from the canvas's corner; a kind without a counter flies
    // to the canvas's origin.
    const plat::Rect canvas = root->rect();
    const Vec2 origin(canvas.x, canvas.y);
    plat::GameObject* counter = TargetOf(type);
    const Vec2 target = counter ? CollectQuest::CentreOf(counter) : origin;
    // Both anchors sit on the canvas's lower-left corner, so anchoredPosition is measured from
    // there. place subtracts origin to convert: with a corner at (-540, -960), the point (0, 0)
    // becomes (540, 960).
    rt->anchorMin = rt->anchorMax = Vec2(0, 0);
    auto place = [&](Vec2 at, float scale) {
        rt->anchoredPosition = at - origin;
        transform()->SetLocalScale(plat::Vec3(scale, scale, scale));
    };
    // The base duration, half a second at normal time scale. The burst lasts 1.5 times that, 0.75
    // seconds, and the run lasts 0.5 seconds. At time scale 0 both loops end before their first
    // pass, so the divisions by t are not reached and the icon goes directly to its target.
    const float t = 0.5f * plat::Engine::Get().timeScale();
    const Vec2 burst =
        from + Vec2(30 * plat::Random::Range(-1.0f, 1.0f), 30 * plat::Random::Range(-1.0f, 1.0f));
    // easeInOutBack: overshoots a little at both ends.
    auto ease = [](float x) {
        const float c = 1.70158f * 1.525f;
        // The halves meet at 0.5 when x is 0.5, and the curve begins at 0 and ends at 1. In
        // between it leaves that range: x = 0.25 gives about -0.1 and x = 0.75 about 1.1, so the
        // icon first pulls back and later swings past the burst point.
        return x < 0.5f ? (2 * x) * (2 * x) * ((c + 1) * 2 * x - c) / 2
                        : ((2 * x - 2) * (2 * x - 2) * ((c + 1) * (x * 2 - 2) + c) + 2) / 2;
    };
    // Read once and used for the whole flight. The lower limit of one millisecond guarantees that
    // e grows, so the loops end even if the first frame reports a time of 0.
    const float dt = std::max(plat::Engine::Get().deltaTime(), 1e-3f);
    for (float e = 0; e < 1.5f * t; e += dt) {
        // Position and size run on different clocks. The icon reaches its full scale of 0.75 after
        // t, while the burst movement goes on until 1.5 t.
        place(from + (burst - from) * ease(std::min(1.0f, e / (1.5f * t))),
              0.75f * std::min(1.0f, e / t));
        co_await plat::NextFrame();
    }
    for (float e = 0; e < t; e += dt) {
        place(burst + (target - burst) * std::min(1.0f, e / t), 0.75f);
        co_await plat::NextFrame();
    }
    // The loop stops before the fraction is sure to have reached 1, so the exact end position is
    // set here. The effect below spawns at the icon's position and depends on it.
    place(target, 0.75f);
    co_await plat::NextFrame();
    if (plat::GameObject* fx = plat::ObjectPool::Spawn(kArrivalTemplate, transform()->position())) {
        if (ui) fx->transform()->SetParent(ui->transform());
        fx->transform()->SetLocalScale(plat::Vec3(50, 50, 50));
    }
    co_await plat::NextFrame();
    // Counts completed flights only; an icon sent back early for lack of a canvas is not included.
    ++s_Landed;
    // Detached from the UI before going back, so the pooled object does not remain a child of the
    // canvas.
    transform()->SetParent(nullptr);
    plat::ObjectPool::Despawn(gameObject());
}

}  // namespace mh
