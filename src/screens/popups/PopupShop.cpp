/*
 * Builds the shop's scrolling list once, in code, and then keeps it in step with the player's
 * state. OnEnable resets the tabs, the event groups and the watched diamond balance, while Update
 * derives the lit tab, the alert's alpha and which entries take taps from the list's current
 * position. Taps on store items go to UIManager, and a chest tap opens the chest popup. Scrolling
 * goes through coAutoSrcoll, which tabs and the diamond alert share, so a new request replaces the
 * one in progress. Build has to run before the other methods can rely on the widget lists.
 */
#include "popups/PopupShop.h"

#include <algorithm>
#include <cmath>

#include "core/CardDraw.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/GameScreen.h"
#include "core/GlobalConfig.h"
#include "core/IngameEventManager.h"
#include "core/KeyString.h"
#include "core/LocalizeManager.h"
#include "core/PlayerInfo.h"
#include "core/ShopOffers.h"
#include "platform/Engine.h"
#include "platform/PlayerPrefs.h"
#include "platform/SceneSingleton.h"
#include "popups/CardScreens.h"
#include "popups/CardWidgets.h"
#include "popups/EventScreens.h"
#include "popups/PopupBoosts.h"
#include "popups/PopupTexts.h"
#include "services/Store.h"
#include "ui/UIManager.h"

namespace mh {

namespace {

using plat::Color;
using plat::Vec2;

// The content is 1800 units taller than the view (2840 - 1040). That hidden height is what the
// normalized position 1 to 0 spans, so changing either height also moves the section tops below.
constexpr float kViewHeight = 1040;
constexpr float kContentHeight = 2840;
/// Where each section begins, from the content's top: the list's hidden
/// height (1800) times one minus the section's scroll target.
constexpr float kSectionTop[4] = {0, 630, 1260, 1800};

const Color kTabOn{0.95f, 0.7f, 0.2f, 1}, kTabOff{0.35f, 0.38f, 0.45f, 1};
const Color kEntry{0.25f, 0.5f, 0.8f, 1}, kOwned{0.4f, 0.4f, 0.4f, 1};

/// The text of `id`, or `fallback` when the texts have none.
std::string TextOr(std::string_view id, const char* fallback) {
    // A missing text can come back as an empty string or as the word "NULL"; both give the
    // fallback.
    std::string t = LocalizeManager::Text(id);
    return t.empty() || t == "NULL" ? fallback : t;
}

// An unset key reads as 0, which means not owned; the flag has to be exactly 1.
bool Owned(std::string_view key) {
    return plat::PlayerPrefs::GetInt(key, 0) == 1;
}

PlayerInfo* Player() {
    GameManager* gm = GameManager::Instance();
    return gm ? gm->m_PlayerInfo : nullptr;
}

/// y of a point `below` canvas units under a section's top, in the content.
float SectionY(int section, float below) {
    // The content's origin is its centre with y pointing up, so its top edge lies at 1420. Section
    // 1's header, 45 below its top, lands at 1420 - 630 - 45 = 745.
    return kContentHeight / 2 - kSectionTop[section] - below;
}

}  // namespace

PopupShop* PopupShop::Instance() {
    return plat::SceneSingleton<PopupShop>::GetOrFindInactive();
}

int PopupShop::SectionAt(float p) {
    // The larger threshold has to be tested before the smaller one, or section 0 would be read as
    // 1. The scroll targets fall inside their own ranges: 0.65 gives 1, 0.3 gives 2 and 0 gives 3.
    if (p < 0.1f) return 3;
    if (p > 0.7f) return 0;
    if (p > 0.35f) return 1;
    return 2;
}

float PopupShop::ScrollTarget(int section) {
    // These match kSectionTop: 1800 * (1 - 0.65) = 630 and 1800 * (1 - 0.3) = 1260. Change both
    // together, or a tab will stop away from its header.
    static constexpr float kTargets[4] = {1.0f, 0.65f, 0.3f, 0.0f};
    return section >= 0 && section < 4 ? kTargets[section] : 1.0f;
}

float PopupShop::Position() const {
    // Without a list the position counts as the top, so section 0 stays lit.
    return m_scrollRect ? m_scrollRect->normalizedPosition().y : 1.0f;
}

void PopupShop::Awake() {
    plat::SceneSingleton<PopupShop>::Publish(this, this);
    Build();
}

void PopupShop::Build() {
    // Awake and OnEnable both call this; the flag stops a second set of widgets and listeners.
    if (m_built) return;
    m_built = true;
    plat::Transform* panel = transform()->Find("Panel");
    if (!panel) panel = transform();

    // The list first, so the tabs and the title are in front of it.
    plat::RectTransform* view = widgets::Rect(panel, "List", {0, -110}, {900, kViewHeight});
    m_scrollRect = view->gameObject()->AddComponent<plat::ScrollRect>();
    m_scrollRect->horizontal = false;
    plat::RectTransform* content =
        widgets::Rect(view->transform(), "Content", {0, 0}, {900, kContentHeight});
    m_scrollRect->content = content;
    plat::Transform* c = content->transform();

    auto header = [&](int section, const std::string& name) {
        return widgets::Label(c, "Header" + std::to_string(section), {0, SectionY(section, 45)},
                              {860, 80}, name, 44);
    };
    // A group's top edge sits 90 below its section's top, leaving room for the header. With
    // section 0 and height 500 the centre is 340 below the top, at y 1080. Groups are appended in
    // section order, and OnEnable relies on that to pair them with the event groups.
    auto group = [&](int section, float height) {
        plat::RectTransform* g =
            widgets::Rect(c, "Group" + std::to_string(section),
                          {0, SectionY(section, 90 + height / 2)}, {900, height});
        m_GroupBtns.push_back(g->gameObject());
        return g->transform();
    };
    // Registers a button for the tap check in Update. A list button created without it would go on
    // taking taps after being scrolled out of view.
    auto entry = [&](plat::Button* b) {
        m_entries.push_back(b);
        return b;
    };

    // 0: the chests.
    header(0, "Managers");
    plat::Transform* chests = group(0, 500);
    const CARD_RARITY rarities[3] = {CARD_RARITY::RARE, CARD_RARITY::EPIC, CARD_RARITY::LEGEND};
    const Color chestColor[3] = {
        {0.2f, 0.55f, 0.9f, 1}, {0.62f, 0.3f, 0.85f, 1}, {0.95f, 0.6f, 0.15f, 1}};
    for (int i = 0; i < 3; ++i) {
        const CARD_RARITY r = rarities[i];
        const std::string price = r == CARD_RARITY::RARE
                                      ? "Free"
                                      : std::to_string(CardDraw::ChestPrice(r, 1)) + " diamonds";
        plat::Button* b = entry(widgets::Button(
            chests, "Chest" + std::to_string(i), {-290.0f + 290.0f * i, 0}, {260, 420},
            CardManager::RarityToChestDisplayString(r) + "\n\n" + price, chestColor[i]));
        // The listener holds a Ref and tests it, so a tap after the popup is gone does nothing.
        plat::Ref<PopupShop> self(this);
        b->onClick.AddListener([self, r] {
            if (!self) return;
            PlayClick();
            self->OnChest(r);
        });
        m_ChestButtons.push_back(b);
    }

    // 0, inside an event: the token offers, the free claim and two packs.
    plat::RectTransform* tokens =
        widgets::Rect(c, "GroupEvent0", {0, SectionY(0, 90 + 250)}, {900, 500});
    m_GroupEventBtns.push_back(tokens->gameObject());
    m_TokenTitlePack.clear();
    const char* tokenLabels[3] = {"Free", "x30", "x300"};
    for (int id = 0; id < 3; ++id) {
        plat::Button* b = entry(widgets::Button(
            tokens->transform(), "BtnToken" + std::to_string(id), {-290.0f + 290.0f * id, 0},
            {260, 420}, tokenLabels[id], {0.35f, 0.55f, 0.85f, 1}));
        // The offer component gets its id, button and texts here; the title goes to
        // m_TokenTitlePack, which OnEnable fills from the event's texts by the same index.
        auto* offer = b->gameObject()->AddComponent<ButtonBuyToken>();
        offer->m_Id = id;
        offer->m_btn = b;
        offer->m_TextPrice = widgets::TitleOf(b);
        offer->m_TextCount = widgets::Label(b->transform(), "Count", {0, -120}, {250, 40}, "", 26);
        m_TokenTitlePack.push_back(
            widgets::Label(b->transform(), "Name", {0, 130}, {250, 80}, "", 30));
    }
    // Stays hidden until OnEnable finds an event being played.
    tokens->gameObject()->SetActive(false);

    // 1: the time warps.
    m_TabTittles.clear();
    header(1, "Time warp");
    plat::Transform* warps = group(1, 500);
    // The shorter list decides the count, so a duration without a price, or the reverse, gets no
    // button.
    const size_t n = std::min(m_arrMinuteTimeWarp.size(), m_arrPriceTimeWarp.size());
    // Entries are 220 apart starting at -330, so four of them sit at -330, -110, 110 and 330,
    // centred in the group. A fifth would land at 550, outside the 900 wide group.
    for (size_t i = 0; i < n; ++i) {
        plat::Button* b =
            entry(widgets::Button(warps, "TimeWarp" + std::to_string(i),
                                  {-330.0f + 220.0f * static_cast<float>(i), 0}, {200, 300},
                                  std::to_string(m_arrMinuteTimeWarp[i]) + " min\n\n" +
                                      std::to_string(m_arrPriceTimeWarp[i]) + " diamonds",
                                  {0.2f, 0.6f, 0.6f, 1}));
        auto* warp = b->gameObject()->AddComponent<ButtonBuyTimewarp>();
        warp->m_id = static_cast<int>(i);
        warp->m_minute = m_arrMinuteTimeWarp[i];
        warp->m_price = m_arrPriceTimeWarp[i];
        m_TimeWarpButtons.push_back(b);
    }

    // 2: the store's non-consumables, in a list so the assistant can come first.
    header(2, "Offers");
    plat::Transform* offers = group(2, 440);
    // With a layout group the sibling order sets the vertical order, which is what
    // SetIndexAssitant changes.
    auto* layout = offers->gameObject()->AddComponent<plat::LayoutGroup>();
    layout->kind = "Vertical";
    layout->spacing = 20;
    layout->paddingLeft = 20;
    m_btnRemoveAds = entry(widgets::Button(offers, "RemoveAds", {0, 0}, {860, 200}, "", kEntry));
    m_btnAssistant = entry(widgets::Button(offers, "Assistant", {0, 0}, {860, 200}, "", kEntry));
    m_Assitant = m_btnAssistant->gameObject();
    plat::Ref<PopupShop> self(this);
    m_btnRemoveAds->onClick.AddListener([self] {
        if (!self) return;
        PlayClick();
        // An owned offer's tap does nothing.
        if (!Owned(KeyString::KEY_REMOVE_ADS))
            UIManager::BuyFromStore({StoreProduct::Kind::RemoveAds});
    });
    m_btnAssistant->onClick.AddListener([self] {
        if (!self) return;
        PlayClick();
        if (!Owned("AssitantManager")) UIManager::BuyFromStore({StoreProduct::Kind::Assistant});
    });

    // 3: the diamond packs, slots 0 to 3.
    header(3, "Diamonds");
    // Created with alpha 0, so it is invisible until Update raises the alpha. It takes no
    // raycasts, so it cannot swallow taps meant for the list.
    m_DiamondArlert =
        widgets::Panel(c, "DiamondAlert", {0, SectionY(3, 45)}, {880, 90}, {0.9f, 0.2f, 0.2f, 0});
    m_DiamondArlert->raycastTarget = false;
    plat::Transform* packs = group(3, 860);
    for (int s = 0; s < 4; ++s) {
        // Two by two: slots 0 and 1 form the upper row, 2 and 3 the lower. Slot 2 goes to x -215,
        // y -210.
        const float x = s % 2 == 0 ? -215.0f : 215.0f, y = s < 2 ? 210.0f : -210.0f;
        plat::Button* b = entry(widgets::Button(
            packs, "Pack" + std::to_string(s), {x, y}, {400, 390},
            std::to_string(GlobalConfig::OFFER_VALUE[s]) + " diamonds\n\n" + Store::kPriceLabel,
            {0.15f, 0.65f, 0.75f, 1}));
        // Needs no Ref to the popup, as it uses nothing but the slot number.
        b->onClick.AddListener([s] {
            PlayClick();
            UIManager::BuyFromStore(StoreProduct::Slot(s));
        });
        m_DiamondPacks.push_back(b);
    }

    // The tabs.
    const char* tabs[4] = {"MANAGERS", "TIME WARP", "OFFERS", "DIAMONDS"};
    // The tabs hang on the panel and not on the scrolled content, and they skip entry(), so they
    // stay in place and Update leaves them tappable.
    for (int i = 0; i < 4; ++i) {
        plat::Button* b = widgets::Button(panel, "Tab" + std::to_string(i),
                                          {-345.0f + 230.0f * i, 480}, {220, 90}, tabs[i], kTabOff);
        b->onClick.AddListener([self, i] {
            if (!self) return;
            PlayClick();
            self->coAutoSrcoll(i);
        });
        m_arrBtnMenu.push_back(b);
        m_TabTittles.push_back(widgets::TitleOf(b));
    }
    m_scrollRect->SetNormalizedPosition({0, 1});
}

void PopupShop::Start() {
    // These callbacks hold a plain pointer to the popup, so OnDestroy has to stop both before the
    // object goes away.
    EventManager::StartListening(GameEvents::ShopRefresh, this, [this] { Refresh(); });
    EventManager::StartListening(GameEvents::NotEnoughDiamond, this,
                                 [this] { NotEnoughDiamond(); });
}

void PopupShop::OnDestroy() {
    EventManager::StopListening(GameEvents::ShopRefresh, this);
    EventManager::StopListening(GameEvents::NotEnoughDiamond, this);
    plat::SceneSingleton<PopupShop>::Withdraw(this);
}

void PopupShop::OnEnable() {
    Build();
    // If the list was left further down, the next Update sees that its section differs from 0 and
    // lights the right tab.
    m_curId = 0;
    OnSelectBtn(0);
    std::string first = TextOr("UI_Tab_Manager", "Managers");
    if (IngameEventManager::m_Playing && IngameEventManager::m_CurrentEventConfig) {
        const std::string name = "Event_" + IngameEventManager::m_CurrentEventConfig->m_EventName;
        // Inside an event the first tab carries the event's token name in place of the managers
        // title, and the three packs take their names from the same key prefix.
        first = LocalizeManager::Text(name + "_TokenName");
        const char* packs[3] = {"_Shop_Free", "_Shop_Few", "_Shop_Many"};
        for (size_t i = 0; i < m_TokenTitlePack.size() && i < 3; ++i)
            SetWidgetText(m_TokenTitlePack[i], TextOr(name + packs[i], ""));
    }
    // Two titles for four tabs: the offers and diamonds tabs keep the labels Build gave them.
    const std::string titles[2] = {Upper(first),
                                   Upper(TextOr("UI_Shop_TimeWarp_Title", "Time warp"))};
    for (int i = 0; i < 2 && i < static_cast<int>(m_TabTittles.size()); ++i)
        SetWidgetText(m_TabTittles[i], titles[i]);
    // Inside an event its groups take the first places (the token offers
    // the chests').
    const bool event = IngameEventManager::m_Playing && IngameEventManager::m_CurrentEventConfig;
    for (size_t i = 0; i < m_GroupEventBtns.size() && i < m_GroupBtns.size(); ++i) {
        m_GroupEventBtns[i]->SetActive(event);
        if (event) m_GroupBtns[i]->SetActive(false);
    }
    PlayerInfo* p = Player();
    // Takes the balance at opening, so diamonds spent while the shop was closed are not counted as
    // shop purchases. -1 means no player yet and keeps the check in Update from counting.
    m_diamondsWatched = p ? p->m_TotalDiamond : -1;
    Refresh();
}

void PopupShop::Refresh() {
    const std::string purchased = TextOr("UI_Shop_Package_Btn_Purchased", "Purchased");
    // An owned item shows the purchased text and turns grey, but its button is not disabled here;
    // the tap listener checks ownership itself.
    auto label = [&](plat::Button* b, const std::string& what, bool owned) {
        if (!b) return;
        SetWidgetText(widgets::TitleOf(b),
                      what + "\n\n" + (owned ? purchased : std::string(Store::kPriceLabel)));
        if (auto* img = b->GetComponent<plat::Image>()) img->color = owned ? kOwned : kEntry;
    };
    label(m_btnRemoveAds, "Remove ads: no more interstitials, videos pay at once",
          Owned(KeyString::KEY_REMOVE_ADS));
    label(m_btnAssistant, "Assistant manager: offline earnings for 12 hours",
          Owned("AssitantManager"));
}

// Just recolours the tabs. The scrolling is separate, so Update can call this while the list moves
// without starting another scroll.
void PopupShop::OnSelectBtn(int id) {
    for (size_t i = 0; i < m_arrBtnMenu.size(); ++i)
        if (auto* img = m_arrBtnMenu[i]->GetComponent<plat::Image>())
            img->color = static_cast<int>(i) == id ? kTabOn : kTabOff;
}

void PopupShop::SetIndexAssitant(bool first) {
    if (!m_Assitant) return;
    if (first)
        m_Assitant->transform()->SetAsFirstSibling();
    else
        m_Assitant->transform()->SetAsLastSibling();
}

void PopupShop::coAutoSrcoll(int section) {
    // One scroll at a time: a newer one replaces the running one.
    StopAllCoroutines();
    // A coroutine needs an active object, so a request made while the shop is hidden is dropped.
    if (gameObject()->activeInHierarchy()) StartCoroutine(CoScroll(section));
}

plat::Routine PopupShop::CoScroll(int section) {
    if (!m_scrollRect) co_return;
    const float target = ScrollTarget(section);
    const float start = Position();
    const float distance = std::fabs(start - target);
    // Short distances jump, because the speed is proportional to the distance and a tiny one would
    // crawl.
    if (distance <= 0.1f) {
        m_scrollRect->SetNormalizedPosition({0, target});
        co_return;
    }
    float t = 0;
    while (t < 1) {
        // Progress grows by 6 * distance per second, so longer scrolls finish sooner: 1 to 0.3
        // takes about 0.24 seconds, 1 to 0.65 about 0.48. Unscaled time keeps it moving when game
        // time is paused.
        t += plat::Time::unscaledDeltaTime() * distance * 6;
        m_scrollRect->SetNormalizedPosition(
            {0, start + std::clamp(t, 0.0f, 1.0f) * (target - start)});
        co_await plat::NextFrame();
    }
    // Lands exactly on the target, free of the rounding in the interpolation.
    m_scrollRect->SetNormalizedPosition({0, target});
}

void PopupShop::NotEnoughDiamond() {
    // A repeated alert restarts the 1.5 seconds and does not add to them.
    m_alertTime = 1.5f;
    coAutoSrcoll(3);
}

void PopupShop::OnChest(CARD_RARITY chest) {
    PlayerInfo* p = Player();
    // A free chest with no allowance left today is not offered.
    if (!p || (chest == CARD_RARITY::RARE && p->m_FreeChestAvailable <= 0)) return;
    // Shown first: a popup never shown before builds its widgets then.
    GameScreen::Get().ShowPopup(PopupName::PopupCardOpenInfo);
    if (PopupCardOpenInfo* info = PopupCardOpenInfo::Instance()) info->Setup(chest);
}

void PopupShop::Update() {
    const int section = SectionAt(Position());
    if (section != m_curId) {
        m_curId = section;
        OnSelectBtn(section);
    }
    if (m_DiamondArlert) {
        m_alertTime = std::max(0.0f, m_alertTime - plat::Time::unscaledDeltaTime());
        // The alpha pulses between 0.1 and 0.9, a little under twice a second, and drops to 0 when
        // the time is up.
        m_DiamondArlert->color.a = m_alertTime > 0 ? 0.5f + 0.4f * std::sin(m_alertTime * 12) : 0;
    }
    // Entries scrolled out of the list take no taps.
    if (m_scrollRect) {
        const plat::Rect view = m_scrollRect->GetComponent<plat::RectTransform>()->rect();
        for (plat::Button* b : m_entries) {
            const plat::Rect r = b->GetComponent<plat::RectTransform>()->rect();
            // The centre decides: an entry that is half hidden still takes taps while its centre
            // is inside the view.
            const Vec2 centre(r.x + r.width / 2, r.y + r.height / 2);
            b->interactable = view.Contains(centre);
            // The first chest is the free one, so being in view is not enough; it also needs
            // allowance left. This test can only switch the button off, never back on outside the
            // view.
            if (b == m_ChestButtons[0] && b->interactable) {
                PlayerInfo* p = Player();
                b->interactable = p && p->m_FreeChestAvailable > 0;
            }
        }
    }
    // A diamond spend while the shop is open is a purchase made from it (a
    // chest or a time warp bought in the popup its entry opened).
    if (PlayerInfo* p = Player()) {
        // A drop from 100 to 85 counts one purchase, whatever its size, and two spends within one
        // frame also count as one. A rise just moves the watched balance.
        if (m_diamondsWatched >= 0 && p->m_TotalDiamond < m_diamondsWatched)
            ++ShopStats::diamondPurchases;
        m_diamondsWatched = p->m_TotalDiamond;
    }
}

}  // namespace mh
