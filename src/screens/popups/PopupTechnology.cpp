/*
 * Drives the research tree: light nodes that take time to research, and diamond items that level
 * up at once. TechnologyControl owns the research state; the nodes and panels keep an id or a node
 * and look the ResearchInfo up again when they refresh. A tap goes from the node to the popup,
 * which highlights it and hands it to the matching info panel, and the panel's buttons call
 * TechnologyControl and then refresh node, tree and panel. While a research runs, the node's fill
 * and the panel's countdown follow it each frame. Refreshing a node clears its fill and its
 * completion badge, so ShowComplete has to come after OnSetInfo.
 */
#include "popups/PopupTechnology.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/EnumUtil.h"
#include "core/EventManager.h"
#include "core/IngameEventManager.h"
#include "core/LocalizeManager.h"
#include "core/NumberFormat.h"
#include "platform/Pool.h"
#include "platform/SceneSingleton.h"
#include "popups/PopupTexts.h"
#include "rooms/Room.h"
#include "rooms/RoomRecords.h"
#include "rooms/TechnologyControl.h"
#include "services/AdsController.h"
#include "services/Analytics.h"
#include "services/CloudManager.h"
#include "ui/UIButtonBuy.h"
#include "ui/UIManager.h"

namespace mh {

// ---- rules ------------------------------------------------------------------------------------

namespace research {

int SkipPrice(float minutes, float delta) {
    // Five minutes or less cost nothing, and callers read 0 as the free finish. Written as a
    // negation so that a NaN also gives 0.
    if (!(minutes > 5)) return 0;
    // Single precision, as the price was always computed: 60 minutes beyond
    // five at 0.6666667 are 40.000002, which truncates to 40.
    const int price = static_cast<int>((minutes - 5.0f) * delta);
    // Just above five minutes the product truncates to 0, which would look free: 5.5 minutes at
    // 0.5 is 0.25, raised to 1.
    return std::max(price, 1);
}

float ScrollTarget(int index, int count) {
    // The first node and a node that was not found (-1) both scroll to the top.
    if (count <= 0 || index <= 0) return 1;
    // 1 is the top and 0 the bottom. Index 1 of 4 gives 1 - 2/4 = 0.5, and the last one, index 3,
    // gives 0.
    return 1.0f - static_cast<float>(index + 1) / static_cast<float>(count);
}

float ResearchFill(float totalSeconds, float remainingSeconds) {
    // A research of no duration has nothing left to fill.
    if (!(totalSeconds > 0)) return 1;
    // With 600 seconds in total and 150 left the fill is 0.75. The clamp covers a remainder that
    // is negative or longer than the total.
    return std::clamp((totalSeconds - remainingSeconds) / totalSeconds, 0.0f, 1.0f);
}

std::string FormatDuration(float minutes) {
    // Rounds to whole seconds, and a negative or NaN duration becomes 0. Hours are not wrapped
    // into days: 90.5 minutes gives "01:30:30", 1500 minutes "25:00:00".
    const long long seconds =
        minutes > 0 ? static_cast<long long>(std::llround(static_cast<double>(minutes) * 60)) : 0;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
    return buf;
}

Action ActionFor(bool running, bool finished, int currentId, int id, bool canResearch) {
    // One research occupies the whole tree: while it runs or waits to be claimed, the other nodes
    // show a disabled start button. Running is tested before finished, so it wins if both flags
    // are set.
    if (running) return currentId == id ? Action::Accelerate : Action::StartDisabled;
    if (finished) return currentId == id ? Action::Claim : Action::StartDisabled;
    return canResearch ? Action::Start : Action::StartDisabled;
}

}  // namespace research

namespace {

constexpr const char* kNodeTemplate = "ItemButtonUpgradeTech";
constexpr const char* kVipTemplate = "ItemButtonUpgradeTechDiamond";
constexpr const char* kBonusColour = "<color=#21D22D>";

TechnologyControl* Tech() {
    return TechnologyControl::Instance();
}

bool InEvent() {
    return IngameEventManager::m_Playing;
}

bool English() {
    LocalizeManager* loc = LocalizeManager::Instance();
    // Without a LocalizeManager the texts count as English.
    return !loc || loc->IsEnglish();
}

std::string LevelPrefix() {
    return English() ? std::string("Lv.") : PopupText("UI_PopUp_IEMachine_Level", "Lv.");
}

/// A pooled item of `name` under `parent`; made in place when the template
/// is unknown (a popup built in code).
template <class T>
T* SpawnItem(const char* name, plat::Transform* parent) {
    plat::GameObject* o =
        plat::ObjectPool::Spawn(name, plat::Vec3(), plat::Quat::identity(), parent);
    if (!o) o = plat::Engine::Get().CreateObject(name, parent);
    // Parent and scale are set again for pooled and new objects alike, so an item does not keep a
    // scale from earlier use.
    o->transform()->SetParent(parent, false);
    o->transform()->SetLocalScale(plat::Vec3(1, 1, 1));
    T* item = o->GetComponent<T>();
    // A pooled template may already carry the component; a bare object gets it added here.
    return item ? item : o->AddComponent<T>();
}

void SetButtonShown(plat::Button* b, bool shown, bool interactable = true) {
    if (!b) return;
    // The interactable argument defaults to true, so hiding a button through this also clears an
    // earlier disabled state.
    b->gameObject()->SetActive(shown);
    b->interactable = interactable;
}

std::string Floored(float v) {
    // Cuts the decimals for display: 12.9 shows as 12.
    return std::to_string(static_cast<long long>(std::floor(v)));
}

std::string OneDecimal(float v) {
    // Halves go to the even digit, so 2.25 becomes 2.2.
    return NumberFormat::FormatShortest(NumberFormat::RoundHalfEven(v, 1));
}

void PlayBurst(plat::Component* at) {
    if (UIManager* ui = UIManager::Instance(); ui && at)
        ui->PlayEffectGetQuestOrTech(at->transform()->position());
}

/// The node's picture: the tree's sprite, else one named after its bonus.
std::string IconOf(const ResearchInfo& info) {
    return info.m_Icon.empty() ? "tech_" + EnumUtil::ToString(info.m_reseachName) : info.m_Icon;
}

void LogDiamonds(const std::string& placement) {
    // A spend made before the cloud services have finished starting is not logged.
    if (CloudManager::IsStartupDone()) Analytics::LogEvent("diamond_used", "placement", placement);
}

}  // namespace

// ---- light node -------------------------------------------------------------------------------

ResearchInfo* ItemButtonUpgradeTech::Info() const {
    // Looks the node up by id on each call, so no pointer into TechnologyControl's lists is kept.
    // The id of the result is compared as well, so a lookup that returns another node counts as
    // not found.
    TechnologyControl* tech = Tech();
    if (!tech || m_id < 0) return nullptr;
    ResearchInfo* node = tech->GetTechReseach(m_id);
    return node && node->m_id == m_id ? node : nullptr;
}

void ItemButtonUpgradeTech::OnStartSetupInfo(ResearchInfo* info, bool theLast) {
    if (!info) return;
    m_room = TechnologyControl::GetRoomReferences(info->m_reseachName);
    // Setup can run again on the same item; the flag keeps a single listener on the button, so one
    // tap selects once.
    if (!m_wired && m_btnSelected) {
        m_wired = true;
        plat::Ref<ItemButtonUpgradeTech> self(this);
        m_btnSelected->onClick.AddListener([self] {
            if (self) self->OnSelected();
        });
    }
    OnSetInfo(info);
    OffHighLight();
    // The link picture is hidden on the node passed as the last, which OpenTechLight does for
    // index 0 of a column.
    m_linkShown = !theLast;
    ShowWidget(m_imgLink, m_linkShown);
}

void ItemButtonUpgradeTech::OnSetInfo(ResearchInfo* info) {
    if (!info) return;
    // Set first, because the lock and price checks below find their research through m_id.
    m_id = info->m_id;
    // Fill, badge and hint all start cleared here. A caller that refreshes a finished research has
    // to call ShowComplete afterwards, or the node looks idle.
    ProgressImg(0);
    m_notiShown = false;
    ShowWidget(m_imgNoti, false);
    m_levelText = (English() ? "Lv." : "") + std::to_string(info->m_CurLevel);
    SetWidgetText(m_txtLevel, m_levelText);
    if (m_imgIcon) m_imgIcon->sprite = IconOf(*info);
    m_hintShown = false;
    ShowWidget(m_animNotiCanResearh, false);

    // Two separate locks share the overlay: a parent not researched yet, or a room not open yet.
    // The parent lock alone also changes the ground and link sprites.
    m_lockedByParent = !CheckCanUpgradeByLink();
    m_overlayShown = m_lockedByParent || !CheckCanUpgradeByRoom();
    ShowWidget(m_imgOverlay, m_overlayShown);
    const int look = m_lockedByParent ? 1 : 0;
    if (m_imgGround) m_imgGround->sprite = m_arrSpriteGround[look];
    if (m_imgLink) m_imgLink->sprite = m_arrSpriteLink[look];
    // A locked node gets no hint, even when the player could pay for it.
    if (m_overlayShown) return;
    TechnologyControl* tech = Tech();
    // The hint marks a node that is affordable and still below its maximum level.
    m_hintShown = CheckCanUpgradeByPrice() && tech && !tech->IsReseachMax(info);
    ShowWidget(m_animNotiCanResearh, m_hintShown);
}

bool ItemButtonUpgradeTech::CheckCanUpgradeByLink() const {
    const ResearchInfo* info = Info();
    if (!info) return false;
    // A negative parent id marks a root, which no other node can lock.
    if (info->m_idParent < 0) return true;
    TechnologyControl* tech = Tech();
    const ResearchInfo* parent = tech->GetTechReseach(info->m_idParent);
    // One level in the parent is enough; it need not be at its maximum.
    return parent && parent->m_id == info->m_idParent && parent->m_CurLevel > 0;
}

bool ItemButtonUpgradeTech::CheckCanUpgradeByRoom() const {
    TechnologyControl* tech = Tech();
    return tech && tech->CheckCanResearchByRoom(Info());
}

bool ItemButtonUpgradeTech::CheckCanUpgradeByPrice() const {
    // The event's own light inside an event.
    return GetPrice() <= static_cast<float>(RoomRecords::Get().TotalLight());
}

float ItemButtonUpgradeTech::GetPrice() const {
    TechnologyControl* tech = Tech();
    // The false asks for the price of a light node; the diamond item passes true.
    return tech ? tech->GetPrice(Info(), false) : 0;
}

std::string ItemButtonUpgradeTech::GetTime() const {
    TechnologyControl* tech = Tech();
    return research::FormatDuration(tech ? tech->GetTime(Info()) : 0);
}

bool ItemButtonUpgradeTech::IsReseachFull() const {
    TechnologyControl* tech = Tech();
    return tech && tech->IsReseachMax(Info());
}

bool ItemButtonUpgradeTech::IsCanReseach() const {
    TechnologyControl* tech = Tech();
    // Combines TechnologyControl's own rules with the light balance. The start button and its
    // click handler both use this test, so they agree.
    return tech && tech->CheckCanUpgrade(Info()) && CheckCanUpgradeByPrice();
}

void ItemButtonUpgradeTech::OnSelected() {
    PlayClick();
    // The false marks a tap by the player, so the tree is not scrolled away under the finger.
    if (PopupTechnology* popup = PopupTechnology::Instance()) popup->OnSelectIem(Info(), false);
}

void ItemButtonUpgradeTech::OnHighLight() {
    m_highlighted = true;
    if (m_imgIcon) m_imgIcon->color = m_arrColorIcon[1];
    ShowWidget(m_imgSelected, true);
}

void ItemButtonUpgradeTech::OffHighLight() {
    m_highlighted = false;
    if (m_imgIcon) m_imgIcon->color = m_arrColorIcon[0];
    ShowWidget(m_imgSelected, false);
}

void ItemButtonUpgradeTech::OnReseach() {
    TechnologyControl* tech = Tech();
    // Keeps the full duration in seconds as the base of the fill. It has to be set when a research
    // starts and again when the popup opens on one, because a total of 0 draws the bar full.
    m_totalTime = tech ? tech->GetTime(Info()) * 60 : 0;
}

void ItemButtonUpgradeTech::ProgressImg(float v) {
    m_fill = v;
    if (m_imgFill) m_imgFill->SetFillAmount(v);
}

void ItemButtonUpgradeTech::ShowComplete() {
    m_notiShown = true;
    ShowWidget(m_imgNoti, true);
    ProgressImg(1);
}

void ItemButtonUpgradeTech::Update() {
    TechnologyControl* tech = Tech();
    if (!tech || tech->m_curIdReseach < 0) return;
    if (tech->m_isReseach) {
        if (tech->m_curIdReseach == m_id)
            ProgressImg(research::ResearchFill(
                m_totalTime, static_cast<float>(tech->m_delaTimeRemaining) / 1000.0f));
        // Runs for every node, not just the one being researched: nothing else can start
        // meanwhile, so the hints go away. They come back with the next OnSetInfo that allows
        // them.
        if (m_hintShown) {
            m_hintShown = false;
            ShowWidget(m_animNotiCanResearh, false);
        }
    } else if (tech->m_isCompleteReseach && tech->m_curIdReseach == m_id) {
        ProgressImg(1);
    }
}

// ---- diamond item -----------------------------------------------------------------------------

ResearchInfo* ItemButtonUpgradeTechDiamond::Info() const {
    TechnologyControl* tech = Tech();
    if (!tech || m_id < 0) return nullptr;
    ResearchInfo* node = tech->GetTechReseach(m_id);
    return node && node->m_id == m_id ? node : nullptr;
}

void ItemButtonUpgradeTechDiamond::OnStartSetupInfo(ResearchInfo* info) {
    if (!m_wired && m_btnSelected) {
        // As with the light nodes, one listener however often the item is set up.
        m_wired = true;
        plat::Ref<ItemButtonUpgradeTechDiamond> self(this);
        m_btnSelected->onClick.AddListener([self] {
            if (self) self->OnSelected();
        });
    }
    OnSetInfo(info);
    OffHighLight();
}

void ItemButtonUpgradeTechDiamond::OnSetInfo(ResearchInfo* info) {
    if (!info) return;
    m_id = info->m_id;
    m_starsShown = 0;
    for (size_t i = 0; i < m_listStars.size(); ++i) {
        // Level 3 lights the first three stars. A level above the number of star widgets lights
        // them all, and m_starsShown stops at that number.
        const bool on = static_cast<int>(i) < info->m_CurLevel;
        m_starsShown += on ? 1 : 0;
        ShowWidget(m_listStars[i], on);
    }
    // With no star widgets there is nothing to count, so the level itself is recorded.
    if (m_listStars.empty()) m_starsShown = info->m_CurLevel;
    if (m_imgIcon) m_imgIcon->sprite = IconOf(*info);
    SetWidgetText(m_txtTitle, info->m_Title);
}

void ItemButtonUpgradeTechDiamond::OnSelected() {
    if (PopupTechnology* popup = PopupTechnology::Instance()) popup->OnSelectItemTechVip(Info());
}

void ItemButtonUpgradeTechDiamond::OnHighLight() {
    m_highlighted = true;
    if (m_imgIcon) m_imgIcon->color = m_arrColorIcon[1];
    ShowWidget(m_imgSelected, true);
}

void ItemButtonUpgradeTechDiamond::OffHighLight() {
    m_highlighted = false;
    if (m_imgIcon) m_imgIcon->color = m_arrColorIcon[0];
    ShowWidget(m_imgSelected, false);
}

float ItemButtonUpgradeTechDiamond::GetPrice() const {
    TechnologyControl* tech = Tech();
    // The true asks for the diamond price.
    return tech ? tech->GetPrice(Info(), true) : 0;
}

bool ItemButtonUpgradeTechDiamond::IsReseachFull() const {
    TechnologyControl* tech = Tech();
    return tech && tech->IsReseachMax(Info());
}

// ---- light panel ------------------------------------------------------------------------------

void UIInfoUpgradeTech::Awake() {
    if (m_wired) return;
    m_wired = true;
    plat::Ref<UIInfoUpgradeTech> self(this);
    // One helper for the four buttons: it skips a missing one, plays the click and then calls the
    // given method if the panel still exists.
    auto wire = [self](plat::Button* b, void (UIInfoUpgradeTech::*fn)()) {
        if (!b) return;
        b->onClick.AddListener([self, fn] {
            if (!self) return;
            PlayClick();
            (self.get()->*fn)();
        });
    };
    wire(m_btnReseach, &UIInfoUpgradeTech::OnClickReseach);
    wire(m_btnAccelerate, &UIInfoUpgradeTech::OnClickAccelerate);
    wire(m_btnClaim, &UIInfoUpgradeTech::OnClickClaimReseach);
    wire(m_btnfree, &UIInfoUpgradeTech::OnClickFree);
}

void UIInfoUpgradeTech::Start() {
    // The check for a loaded video runs on this event and when the skip group opens, not on each
    // frame.
    EventManager::StartListening(GameEvents::UpdateTextTime, this, [this] { CheckInteractable(); });
}

int UIInfoUpgradeTech::ShownId() const {
    // -1 means no node is shown; it matches no valid research id.
    return m_ItemUpgrade ? m_ItemUpgrade->m_id : -1;
}

void UIInfoUpgradeTech::SetupItem(ItemButtonUpgradeTech* node) {
    // Stored even when null, so ShownId drops to -1 and Update stops touching the panel.
    m_ItemUpgrade = node;
    ResearchInfo* info = node ? node->Info() : nullptr;
    if (!info) return;
    m_titleText = info->m_Title;
    SetWidgetText(m_title, m_titleText);
    OnSetDescription(node);
    if (m_icon) m_icon->sprite = IconOf(*info);
    UpdatePrice();
}

// Rebuilds the panel for the shown node. It closes the skip group and the free button first, then
// either shows a state with no action (maximum reached or room closed) or picks one action from
// the research state. Calling it again is harmless, so it runs after a start, a finish and a
// selection.
void UIInfoUpgradeTech::UpdatePrice() {
    ResearchInfo* info = m_ItemUpgrade ? m_ItemUpgrade->Info() : nullptr;
    TechnologyControl* tech = Tech();
    if (!info || !tech) return;
    ++m_refreshes;
    m_skipShown = false;
    m_freeShown = false;
    ShowWidget(m_groupBtnSkip, false);
    m_levelText = LevelPrefix() + std::to_string(info->m_CurLevel);
    m_timeShown = true;
    ShowWidget(m_groupTime, true);
    // All four buttons are hidden before one is chosen, so no button from the previous state stays
    // visible.
    auto hideActions = [this] {
        for (plat::Button* b : {m_btnReseach, m_btnAccelerate, m_btnClaim, m_btnfree})
            SetButtonShown(b, false);
    };
    // Truncated just as OnClickReseach does, so the price shown is the price paid.
    m_priceText = std::to_string(static_cast<long long>(m_ItemUpgrade->GetPrice()));
    SetWidgetText(m_price, m_priceText);
    const bool full = m_ItemUpgrade->IsReseachFull();
    const bool roomOpen = m_ItemUpgrade->CheckCanUpgradeByRoom();
    // The room test decides between the two: with the room closed, level and time disappear even
    // for a research at its maximum; with it open, "Max" is shown.
    if (full || !roomOpen) {
        hideActions();
        m_action = research::Action::None;
        m_maxShown = roomOpen;
        m_levelText = roomOpen ? PopupText("UI_Max", "Max") : std::string();
        if (!roomOpen) {
            m_timeShown = false;
            ShowWidget(m_groupTime, false);
        }
        ShowWidget(m_maxUpgrade, m_maxShown);
        SetWidgetText(m_txtShowLv, m_levelText);
        OnSetDescription(m_ItemUpgrade);
        return;
    }
    m_maxShown = false;
    ShowWidget(m_maxUpgrade, false);
    hideActions();
    // The result covers the shown node alone: the running research offers Accelerate, and another
    // node gets a disabled start.
    m_action = research::ActionFor(tech->m_isReseach, tech->m_isCompleteReseach,
                                   tech->m_curIdReseach, info->m_id, m_ItemUpgrade->IsCanReseach());
    using research::Action;
    SetColorTime(m_action == Action::Accelerate || m_action == Action::Claim);
    SetButtonShown(m_btnAccelerate, m_action == Action::Accelerate);
    SetButtonShown(m_btnClaim, m_action == Action::Claim);
    // A disabled start is still shown, with the second sprite and no taps, so the player sees the
    // price that is out of reach.
    SetButtonShown(m_btnReseach, m_action == Action::Start || m_action == Action::StartDisabled,
                   m_action == Action::Start);
    if (m_btnReseach)
        if (auto* look = m_btnReseach->GetComponent<plat::Image>())
            look->sprite = m_arrSpriteStart[m_action == Action::Start ? 0 : 1];
    SetWidgetText(m_txtShowLv, m_levelText);
    OnSetDescription(m_ItemUpgrade);
    // This is the full duration of the next level. If the shown research is running, Update
    // replaces it with the countdown.
    m_timerText = m_ItemUpgrade->GetTime();
    SetWidgetText(m_txtTimer, m_timerText);
    // An event research levels up on the tap (see OnClickReseach), so there is no time to show.
    if (InEvent()) {
        m_timeShown = false;
        ShowWidget(m_groupTime, false);
    }
}

void UIInfoUpgradeTech::OnSetDescription(ItemButtonUpgradeTech* node) {
    ResearchInfo* info = node ? node->Info() : nullptr;
    TechnologyControl* tech = Tech();
    if (!info || !tech) return;
    // The total is asked for by bonus name and not by node id. The next-level figure adds one step
    // before flooring: 12.5 with 0.5 per level reads 12, then 13.
    const float v = tech->GetTotalValue(info->m_reseachName);
    const std::string now =
        info->m_Description + " " + kBonusColour + Floored(v) + info->m_unit + "</color>";
    // The placeholder research shows its plain description, without figures, when it is at its
    // maximum or its room is closed.
    const bool comingSoon = info->m_reseachName == RESEARCH_NAME::Tech_ComingSoon;
    if (node->IsReseachFull()) {
        ShowWidget(m_imgGroundTime, false);
        m_desText = comingSoon ? info->m_Description : now;
    } else {
        ShowWidget(m_imgGroundTime, true);
        const std::string next = PopupText("Technology_NextLevel", "Next level") + "  " +
                                 kBonusColour + Floored(v + info->m_valuePerLv) + info->m_unit +
                                 "</color>";
        // Three texts are possible below the maximum: the figures when the room is open, the bare
        // description for the placeholder, or the request to open the room.
        if (node->CheckCanUpgradeByRoom())
            m_desText = now + "\n" + next;
        else
            m_desText = comingSoon ? info->m_Description
                                   : PopupText("Technology_Need_To_Unlock_This_Room_First",
                                               "Open this room first.");
    }
    SetWidgetText(m_des, m_desText);
}

void UIInfoUpgradeTech::SetColorTime(bool isResearch) {
    m_researching = isResearch;
    // Index 1 holds the colours for a running or finished research, 0 those for an idle one.
    const int i = isResearch ? 1 : 0;
    if (m_txtTimer) m_txtTimer->color = m_arrColorText[i];
    if (m_imgIconTime) m_imgIconTime->color = m_arrColorText[i];
    if (m_imgGroundTime) m_imgGroundTime->color = m_arrColorGround[i];
}

void UIInfoUpgradeTech::Update() {
    TechnologyControl* tech = Tech();
    // Nothing happens unless the running research is the one on the panel, so the timer of another
    // node is never overwritten.
    if (!tech || !tech->m_isReseach || tech->m_curIdReseach != ShownId()) return;
    m_timeShown = true;
    ShowWidget(m_groupTime, true);
    m_timerText = tech->m_strTimer;
    SetWidgetText(m_txtTimer, m_timerText);
    SetPriceDiamond();
}

void UIInfoUpgradeTech::SetPriceDiamond() {
    TechnologyControl* tech = Tech();
    if (!tech) return;
    // The remaining milliseconds become minutes: 1,200,000 is 20, which at a delta of 0.5 costs 15
    // * 0.5 = 7.5, cut to 7. The price falls as the time runs down.
    const float minutes = static_cast<float>(tech->m_delaTimeRemaining) / 60000.0f;
    const int price = research::SkipPrice(minutes, delta);
    if (price > 0) {
        m_priceDiamond = price;
        if (m_btnFinishDiamond) m_btnFinishDiamond->SetPrice(price);
        return;
    }
    // The last five minutes are free; this runs every frame, so the free
    // finish also replaces a skip group opened before.
    m_skipShown = false;
    ShowWidget(m_groupBtnSkip, false);
    SetButtonShown(m_btnClaim, false);
    m_freeShown = true;
    SetButtonShown(m_btnfree, true);
}

void UIInfoUpgradeTech::CheckInteractable() {
    if (!m_skipShown) {
        // The loading picture belongs to the video button, so it goes when the skip group is
        // closed.
        ShowWidget(m_imgLoading, false);
        return;
    }
    const AdsController* ads = AdsController::Instance();
    // No controller counts as no video: the button is disabled and the loading picture shows until
    // a later check finds one.
    m_videoReady = ads && ads->IsRewardVideoLoaded();
    if (m_btnAdsSkipResearch) m_btnAdsSkipResearch->interactable = m_videoReady;
    ShowWidget(m_imgLoading, !m_videoReady);
}

void UIInfoUpgradeTech::OnClickAccelerate() {
    // Set before CheckInteractable is called, which otherwise returns early and leaves the video
    // button unchecked. This tap only opens the choices; it spends nothing.
    m_skipShown = true;
    ShowWidget(m_groupBtnSkip, true);
    SetButtonShown(m_btnAccelerate, false);
    SetButtonShown(m_btnClaim, false);
    SetButtonShown(m_btnfree, false);
    m_freeShown = false;
    CheckInteractable();
}

void UIInfoUpgradeTech::OnClickReseach() {
    ResearchInfo* info = m_ItemUpgrade ? m_ItemUpgrade->Info() : nullptr;
    TechnologyControl* tech = Tech();
    if (!info || !tech) return;
    // Read before anything changes the level, as the price is looked up from the node's current
    // state.
    const int price = static_cast<int>(m_ItemUpgrade->GetPrice());
    // The button is enabled only while the research is allowed and paid
    // for; a tap that reaches here otherwise (a stale frame) does nothing.
    if (!m_ItemUpgrade->IsCanReseach() || tech->m_isReseach || tech->m_isCompleteReseach) return;
    // The light is taken before the research starts, and the event at the end tells the light
    // display about the new amount.
    RoomRecords::Get().SaveLight(-price);
    // Inside an event the level is gained at once and the panel goes straight to the refresh after
    // a level-up. Outside, the timer starts and OnReseach records the total that the node's fill
    // is measured against.
    if (InEvent()) {
        tech->OnClaimTechEvent(info);
        AfterLevelUp();
    } else {
        tech->OnStartReseach(info);
        UpdatePrice();
        m_ItemUpgrade->OnReseach();
    }
    EventManager::TriggerEvent(GameEvents::UpdateTextLight);
}

void UIInfoUpgradeTech::OnClickClaimReseach() {
    TechnologyControl* tech = Tech();
    // Claims nothing unless the finished research is the one on the panel, so a stale button
    // cannot claim another.
    if (!tech || !tech->m_isCompleteReseach || tech->m_curIdReseach != ShownId()) return;
    tech->OnClaimTechReseached();
    AfterLevelUp();
}

void UIInfoUpgradeTech::AfterLevelUp() {
    // Refreshes the node, then the whole tree, since a parent's first level unlocks its children,
    // and the panel last, so that it reads the new level and price.
    ItemButtonUpgradeTech* node = m_ItemUpgrade;
    if (!node) return;
    if (TechnologyControl* tech = Tech()) node->OnSetInfo(tech->GetTechReseach(node->m_id));
    if (PopupTechnology* popup = PopupTechnology::Instance()) popup->OnSetupReseach();
    PlayBurst(node);
    SetupItem(node);
}

void UIInfoUpgradeTech::OnClaimed(int id) {
    // The test for a negative id matters: with no node shown ShownId is -1, and a claim of -1
    // would otherwise match it.
    if (id < 0 || id != ShownId()) return;
    AfterLevelUp();
}

// Finishes the running research at once and closes the skip group. Returns false, with nothing
// logged or skipped, when no research is running.
bool UIInfoUpgradeTech::OnClickFinishByDiamond() {
    TechnologyControl* tech = Tech();
    if (!tech || !tech->m_isReseach) return false;
    LogDiamonds("time_skip_tech");
    tech->OnSkipReseach(true, 0, true);
    m_skipShown = false;
    ShowWidget(m_groupBtnSkip, false);
    return true;
}

void UIInfoUpgradeTech::OnClickFree() {
    // Makes the same skip call as the diamond finish but logs no diamond spend.
    if (TechnologyControl* tech = Tech()) tech->OnSkipReseach(true, 0, true);
}

// ---- diamond panel ----------------------------------------------------------------------------

void UIInfoUpgradeTechDiamond::SetupItem(ItemButtonUpgradeTechDiamond* item) {
    // As in the light panel, a null item is stored too, and the methods that read it then return
    // early.
    m_ItemUpgrade = item;
    ResearchInfo* info = item ? item->Info() : nullptr;
    if (!info) return;
    m_titleText = info->m_Title;
    SetWidgetText(m_title, m_titleText);
    OnSetDescription(item);
    if (m_icon) m_icon->sprite = IconOf(*info);
    UpdatePrice();
}

void UIInfoUpgradeTechDiamond::UpdatePrice() {
    ResearchInfo* info = m_ItemUpgrade ? m_ItemUpgrade->Info() : nullptr;
    if (!info) return;
    m_levelText = LevelPrefix() + std::to_string(info->m_CurLevel);
    m_maxShown = m_ItemUpgrade->IsReseachFull();
    ShowWidget(m_maxUpgrade, m_maxShown);
    if (m_btnResearch) ShowWidget(m_btnResearch, !m_maxShown);
    // At the maximum the price and description steps are skipped; SetupItem has already written
    // the description for that state.
    if (m_maxShown) {
        m_levelText = PopupText("UI_Max", "Max");
    } else {
        m_priceValue = static_cast<int>(m_ItemUpgrade->GetPrice());
        if (m_btnResearch) m_btnResearch->SetPrice(m_priceValue);
        OnSetDescription(m_ItemUpgrade);
    }
    SetWidgetText(m_txtShowLv, m_levelText);
}

void UIInfoUpgradeTechDiamond::OnSetDescription(ItemButtonUpgradeTechDiamond* item) {
    ResearchInfo* info = item ? item->Info() : nullptr;
    TechnologyControl* tech = Tech();
    if (!info || !tech) return;
    // Shown with one decimal where the light panel floors, so a step of 0.5 stays visible: 1.5 is
    // followed by 2.
    const float v = tech->GetTotalValue(info->m_reseachName);
    const std::string now =
        info->m_Description + " " + kBonusColour + OneDecimal(v) + info->m_unit + "</color>";
    if (item->IsReseachFull()) {
        m_desText = now;
    } else {
        m_desText = now + "\n" + PopupText("Technology_NextLevel", "Next level") + "  " +
                    kBonusColour + OneDecimal(v + info->m_valuePerLv) + info->m_unit + "</color>";
    }
    SetWidgetText(m_des, m_desText);
}

// Levels the shown item up at once, with no timer. The items are refreshed before the panel, and
// the spend is logged last under the bonus name. Returns false when there is no item or it is at
// its maximum, so the caller can tell that nothing was bought.
bool UIInfoUpgradeTechDiamond::OnClickReseach() {
    ResearchInfo* info = m_ItemUpgrade ? m_ItemUpgrade->Info() : nullptr;
    TechnologyControl* tech = Tech();
    if (!info || !tech || m_ItemUpgrade->IsReseachFull()) return false;
    tech->OnClaimTechVip(info);
    if (PopupTechnology* popup = PopupTechnology::Instance()) popup->OnSetupResearchTechVip();
    PlayBurst(m_ItemUpgrade);
    SetupItem(m_ItemUpgrade);
    LogDiamonds("premium_tech_" + EnumUtil::ToString(info->m_reseachName));
    return true;
}

// ---- popup ------------------------------------------------------------------------------------

PopupTechnology* PopupTechnology::Instance() {
    return plat::SceneSingleton<PopupTechnology>::GetOrFindInactive();
}

void PopupTechnology::Awake() {
    plat::SceneSingleton<PopupTechnology>::Publish(this, this);
    // Published a second time under its interface, so code that knows just IResearchPopup can find
    // it; OnDestroy withdraws both.
    plat::SceneSingleton<IResearchPopup>::Publish(this, this);
    if (!m_infoUpgrade) m_infoUpgrade = GetComponentInChildren<UIInfoUpgradeTech>(true);
    if (!m_infoUpgradeVip)
        m_infoUpgradeVip = GetComponentInChildren<UIInfoUpgradeTechDiamond>(true);
    // The flag keeps a repeated Awake from adding a second listener to the tabs.
    if (m_tabsWired) return;
    m_tabsWired = true;
    plat::Ref<PopupTechnology> self(this);
    if (m_btnTechLight)
        m_btnTechLight->onClick.AddListener([self] {
            if (!self) return;
            PlayClick();
            self->OpenTechLight();
        });
    if (m_btnTechVip)
        m_btnTechVip->onClick.AddListener([self] {
            if (!self) return;
            PlayClick();
            self->OpenTechVip();
        });
}

void PopupTechnology::Start() {
    EventManager::StartListening(GameEvents::CompleteReseach, this,
                                 [this] { OnCompleteReseach(); });
}

void PopupTechnology::OnDestroy() {
    plat::SceneSingleton<PopupTechnology>::Withdraw(this);
    plat::SceneSingleton<IResearchPopup>::Withdraw(this);
}

void PopupTechnology::OnEnable() {
    // The research lists have to be loaded before OpenTechLight builds nodes from them.
    TechnologyControl::EnsureLoaded();
    // The diamond tab is hidden during an event, and opening always starts on the light tab.
    m_vipButtonShown = !InEvent();
    ShowWidget(m_btnTechVip, m_vipButtonShown);
    // Read before OpenTechLight, which fills the list on first use. A tree built in this call
    // starts its own layout pass, so it must not get a second one here.
    const bool built = !m_itemButtonUpgradeTeches.empty();
    OpenTechLight();
    // A tree built before gets one layout pass (it may have closed before
    // its first), then stays still.
    if (built) StartCoroutine(CoLayOutOnce());
}

plat::Routine PopupTechnology::CoEnableLayout() {
    // The nodes are laid out once they all exist.
    co_await plat::WaitForSeconds(0.1f);
    co_await CoLayOutOnce();
}

plat::Routine PopupTechnology::CoLayOutOnce() {
    // Held as Refs because a group may be destroyed during the two frames of waiting.
    std::vector<plat::Ref<plat::LayoutGroup>> layouts;
    for (plat::LayoutGroup* tree : {m_horizontalLayout, m_horizontalLayoutVip}) {
        // The tab that is not shown is passed over, since a hidden tree would not be laid out in
        // these two frames.
        if (!tree || !tree->gameObject()->activeInHierarchy()) continue;
        tree->SetEnabled(true);
        for (plat::LayoutGroup* layout :
             tree->gameObject()->GetComponentsInChildren<plat::LayoutGroup>(true)) {
            layout->SetEnabled(true);
            layouts.push_back(layout);
        }
    }
    // Two frames: a group switched on starts in the next one and lays out in
    // its late update. The nodes never move after that, so the groups are
    // switched off and an open popup does not lay them out every frame.
    co_await plat::NextFrame();
    co_await plat::NextFrame();
    for (const plat::Ref<plat::LayoutGroup>& layout : layouts)
        if (plat::LayoutGroup* l = layout.get()) l->SetEnabled(false);
}

// Switches to the light tab, builds its nodes the first time and picks what to select. A research
// that is running or unclaimed comes first, then the suggested one, then the first node. The tab
// sprites come in pairs: 0 and 1 are the light tab unselected and selected, 2 and 3 the diamond
// tab.
void PopupTechnology::OpenTechLight() {
    m_vipTabShown = false;
    if (m_btnTechLight)
        if (auto* img = m_btnTechLight->GetComponent<plat::Image>())
            img->sprite = m_arrSpriteBtnChooseTech[1];
    if (m_btnTechVip)
        if (auto* img = m_btnTechVip->GetComponent<plat::Image>())
            img->sprite = m_arrSpriteBtnChooseTech[2];
    ShowWidget(m_groupTechLight, true);
    ShowWidget(m_groupTechVip, false);
    TechnologyControl* tech = Tech();
    if (!tech) return;

    if (m_itemButtonUpgradeTeches.empty()) {
        // Switched off while the nodes are added; CoEnableLayout turns it on again once they
        // exist.
        if (m_horizontalLayout) m_horizontalLayout->SetEnabled(false);
        for (size_t i = 0; i < m_arrContent.size(); ++i) {
            plat::Transform* holder = m_arrContent[i];
            if (!holder) continue;
            // Holder i takes column i, and a holder without a column is hidden. Columns past the
            // last holder are left for the diamond tab: with 4 holders and 6 columns, columns 4
            // and 5 go there.
            const bool has = i < tech->m_arrResearchInfoList.size();
            holder->gameObject()->SetActive(has);
            if (!has) continue;
            auto& nodes = tech->m_arrResearchInfoList[i].ResearchInfos;
            for (size_t n = 0; n < nodes.size(); ++n) {
                auto* item = SpawnItem<ItemButtonUpgradeTech>(kNodeTemplate, holder);
                item->OnStartSetupInfo(&nodes[n], n == 0);
                m_itemButtonUpgradeTeches.push_back(item);
            }
        }
        StartCoroutine(CoEnableLayout());
    }

    if (tech->m_curIdReseach >= 0) {
        // Comes before ShowComplete, because the refresh clears the fill and the badge.
        OnSetupReseach();
        if (ItemButtonUpgradeTech* node = NodeOf(tech->m_curIdReseach)) {
            OnSelectIem(node->Info(), true);
            // Restores the total time, which the node's fill needs when the popup opens on a
            // research that is already under way.
            node->OnReseach();
            if (tech->m_isCompleteReseach) node->ShowComplete();
        }
        return;
    }
    ResearchInfo* pick = nullptr;
    // A suggestion is taken just when the notice is showing; otherwise the first node is selected.
    if (tech->IsNoticeShown()) pick = tech->GetIDCanResearch();
    // The suggestion may be a node of a diamond column, which has no light node.
    if (pick && !NodeOf(pick->m_id)) pick = nullptr;
    if (!pick && !m_itemButtonUpgradeTeches.empty()) pick = m_itemButtonUpgradeTeches[0]->Info();
    // With no nodes pick is null, and OnSelectIem returns without changing anything.
    OnSelectIem(pick, true);
    OnSetupReseach();
}

void PopupTechnology::OpenTechVip() {
    m_vipTabShown = true;
    if (m_btnTechLight)
        if (auto* img = m_btnTechLight->GetComponent<plat::Image>())
            img->sprite = m_arrSpriteBtnChooseTech[0];
    if (m_btnTechVip)
        if (auto* img = m_btnTechVip->GetComponent<plat::Image>())
            img->sprite = m_arrSpriteBtnChooseTech[3];
    ShowWidget(m_groupTechVip, true);
    ShowWidget(m_groupTechLight, false);
    TechnologyControl* tech = Tech();
    if (!tech) return;
    if (m_itemButtonUpgradeTechesVip.empty()) {
        if (m_horizontalLayoutVip) m_horizontalLayoutVip->SetEnabled(false);
        // Starts where the light holders end. The number of light holders thus splits the research
        // list between the tabs; adding a holder moves a column from this tab to the other.
        for (size_t i = m_arrContent.size(); i < tech->m_arrResearchInfoList.size(); ++i) {
            auto& nodes = tech->m_arrResearchInfoList[i].ResearchInfos;
            // Node n of each column goes to holder n, so a holder collects one item per diamond
            // column. Nodes beyond the last holder get no item.
            for (size_t n = 0; n < nodes.size() && n < m_arrContentTechVip.size(); ++n) {
                if (!m_arrContentTechVip[n]) continue;
                auto* item =
                    SpawnItem<ItemButtonUpgradeTechDiamond>(kVipTemplate, m_arrContentTechVip[n]);
                item->OnStartSetupInfo(&nodes[n]);
                m_itemButtonUpgradeTechesVip.push_back(item);
            }
        }
        StartCoroutine(CoEnableLayout());
    }
    // The first item is selected on each opening of the tab, whatever was selected before.
    if (!m_itemButtonUpgradeTechesVip.empty())
        OnSelectItemTechVip(m_itemButtonUpgradeTechesVip[0]->Info());
    OnSetupResearchTechVip();
}

void PopupTechnology::OnSelectIem(ResearchInfo* info, bool isAuto) {
    if (!info) return;
    for (ItemButtonUpgradeTech* node : m_itemButtonUpgradeTeches) {
        // Fills the panel from the node whose id matches and clears the highlight on the others,
        // so one node at most stays lit.
        if (node->m_id == info->m_id) {
            if (UIInfoUpgradeTech* panel = m_infoUpgrade.get()) panel->SetupItem(node);
            node->OnHighLight();
        } else {
            node->OffHighLight();
        }
    }
    // A tapped node is already in view, so just an automatic selection scrolls.
    if (!isAuto) return;
    // Finds the node's place within its own column. The third of five (index 2) scrolls to 1 - 3/5
    // = 0.4; an id that is not found leaves -1, which means the top.
    int count = 0, index = -1;
    if (TechnologyControl* tech = Tech())
        for (const ResearchInfoList& column : tech->m_arrResearchInfoList)
            for (size_t k = 0; k < column.ResearchInfos.size(); ++k)
                if (column.ResearchInfos[k].m_id == info->m_id) {
                    count = static_cast<int>(column.ResearchInfos.size());
                    index = static_cast<int>(k);
                }
    m_scrollTarget = research::ScrollTarget(index, count);
    // Stops the previous scroll first, or two would move the list towards different targets.
    if (m_scroll) StopCoroutine(m_scroll);
    m_scroll = StartCoroutine(CoScroll(m_scrollTarget));
}

plat::Routine PopupTechnology::CoScroll(float target) {
    plat::ScrollRect* scroll = m_scrollRect;
    if (!scroll) co_return;
    const float start = scroll->normalizedPosition().y;
    const float d = std::fabs(start - target);
    // A distance of 0.1 or less skips the animation and is covered by the final step below.
    if (d > 0.1f) {
        float t = 0;
        while (t < 1) {
            // As in the shop, a longer way goes faster: a distance of 0.5 takes a third of a
            // second. This one uses scaled time, so it stands still while game time is stopped.
            t += plat::Time::deltaTime() * d * 6;
            const float at = start + std::clamp(t, 0.0f, 1.0f) * (target - start);
            // Only the vertical position is driven; the horizontal one is read again each frame
            // and kept.
            scroll->SetNormalizedPosition({scroll->normalizedPosition().x, at});
            co_await plat::NextFrame();
        }
    }
    co_await plat::WaitForSeconds(0.1f);
    // Sets the target once more after a short wait, which also completes the distances that
    // skipped the loop.
    scroll->SetNormalizedPosition({scroll->normalizedPosition().x, target});
}

void PopupTechnology::OnSelectItemTechVip(ResearchInfo* info) {
    if (!info) return;
    for (ItemButtonUpgradeTechDiamond* item : m_itemButtonUpgradeTechesVip) {
        if (item->m_id == info->m_id) {
            if (UIInfoUpgradeTechDiamond* panel = m_infoUpgradeVip.get()) panel->SetupItem(item);
            item->OnHighLight();
        } else {
            item->OffHighLight();
        }
    }
}

void PopupTechnology::OnSetupReseach() {
    TechnologyControl* tech = Tech();
    if (!tech) return;
    // Reads each node's research again, so level, locks and hints follow the current state. This
    // also clears a completion badge, which the caller has to put back.
    for (ItemButtonUpgradeTech* node : m_itemButtonUpgradeTeches) node->OnSetInfo(node->Info());
}

void PopupTechnology::OnSetupResearchTechVip() {
    for (ItemButtonUpgradeTechDiamond* item : m_itemButtonUpgradeTechesVip)
        item->OnSetInfo(item->Info());
}

void PopupTechnology::OnCompleteReseach() {
    OnSetupReseach();
    if (UIInfoUpgradeTech* panel = m_infoUpgrade.get()) panel->UpdatePrice();
    TechnologyControl* tech = Tech();
    if (!tech) return;
    // Comes last, since both the tree refresh and a node's own refresh clear the badge. The node
    // keeps it until it is refreshed again.
    if (ItemButtonUpgradeTech* node = NodeOf(tech->m_curIdReseach)) node->ShowComplete();
}

ItemButtonUpgradeTech* PopupTechnology::NodeOf(int id) const {
    // -1 stands for no research, so it must not match a node whose own id is still negative.
    if (id < 0) return nullptr;
    for (ItemButtonUpgradeTech* node : m_itemButtonUpgradeTeches)
        if (node->m_id == id) return node;
    return nullptr;
}

void PopupTechnology::OnResearchClaimed(int id) {
    // A skip claimed in the tree: the nodes show the new level, and the
    // panel refreshes only when it shows that research.
    OnSetupReseach();
    if (UIInfoUpgradeTech* panel = m_infoUpgrade.get()) panel->OnClaimed(id);
}

}  // namespace mh
