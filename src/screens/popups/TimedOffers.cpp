/*
 * Takes a shop offer from its trigger to its grant. A trigger sets a saved one-shot flag, and the
 * saved end time, measured against TimeControl's trusted clock, then decides whether the offer
 * runs, so it survives a restart. The popup reads its offer afresh in every Update and only asks
 * the store to sell. The purchase result comes back to OfferGrants, which tests the slot again,
 * hands out the contents and ends the offer. Scene objects find each other through SceneSingleton,
 * so Awake must have published them first.
 */
#include "popups/TimedOffers.h"

#include <algorithm>
#include <memory>

#include "core/BigNumber.h"
#include "core/CardInfo.h"
#include "core/CardManager.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/GameScreen.h"
#include "core/GlobalConfig.h"
#include "core/IngameEventManager.h"
#include "core/LocalizeManager.h"
#include "core/PlayerInfo.h"
#include "core/TimeControl.h"
#include "core/Yielders.h"
#include "platform/Log.h"
#include "platform/PlayerPrefs.h"
#include "platform/Pool.h"
#include "platform/SceneSingleton.h"
#include "popups/CardWidgets.h"
#include "popups/PopupQuest.h"
#include "popups/PopupTexts.h"
#include "rooms/RoomRecords.h"
#include "services/Store.h"
#include "ui/UIManager.h"

namespace mh {

namespace {

using plat::Color;
using plat::PlayerPrefs;

// 64-bit, so that minutes times this constant cannot overflow an int: 30 days are 43,200 minutes,
// or 2,592,000,000 ms, which is above the int limit of 2,147,483,647.
constexpr std::int64_t kMinuteMs = 60 * 1000;

// Falls back to world 1 without a GameManager, so the saved keys then read are those of world 1.
int World() {
    GameManager* gm = GameManager::Instance();
    return gm ? gm->m_idScene : 1;
}

PlayerInfo* Player() {
    GameManager* gm = GameManager::Instance();
    return gm ? gm->m_PlayerInfo : nullptr;
}

// Falls back to the component's own transform, so the popups can build their widgets without a
// null test.
plat::Transform* PanelOf(plat::Component* c) {
    plat::Transform* p = c->transform()->Find("Panel");
    return p ? p : c->transform();
}

/// The offer of that kind in the scene, or null.
TimedOffer* OfferOf(TimedOfferKind kind) {
    // The switch names each kind and has no default, so a compiler can warn when a new kind is not
    // handled here.
    switch (kind) {
        case TimedOfferKind::Starter:
            return StarterPack::Instance();
        case TimedOfferKind::Manager:
            return ManagerPack::Instance();
        case TimedOfferKind::Sale:
            return SaleOff::Instance();
        case TimedOfferKind::EventPack:
            break;
    }
    return EventPack::Instance();
}

/// The timed offer that sells `slot`, or null (the diamond packs).
TimedOffer* OfferSelling(int slot) {
    // Only maps a slot to an offer object. OnSale still compares the offer's m_idPack, so a sale
    // slot other than the one the current sale sells is refused.
    if (ShopOffers::IsSalePack(slot)) return SaleOff::Instance();
    if (slot == 7) return StarterPack::Instance();
    if (slot == 8) return ManagerPack::Instance();
    if (slot == 9) return EventPack::Instance();
    return nullptr;
}

std::string Text(std::string_view id) {
    return LocalizeManager::Text(id);
}

/// "UI_PopUp_SaleOff_Bonus" with "{0}" replaced by the percentage.
std::string SaleBonusText(float percent) {
    // The percentage is cut, not rounded: 49.9 gives "49%". A text without the placeholder is
    // returned unchanged.
    std::string t = Text("UI_PopUp_SaleOff_Bonus");
    const std::string pct = std::to_string(static_cast<int>(percent)) + "%";
    if (auto at = t.find("{0}"); at != std::string::npos) t.replace(at, 3, pct);
    return t;
}

// "Ends in {0}" with "05:10" gives "Ends in 05:10"; a translation without the placeholder gets the
// time appended after a space, so the countdown is not lost.
std::string WithTime(const std::string& endIn, const std::string& time) {
    std::string t = endIn;
    if (auto at = t.find("{0}"); at != std::string::npos) return t.replace(at, 3, time);
    return t + " " + time;
}

template <typename T>
T* Published() {
    return plat::SceneSingleton<T>::Get();
}

}  // namespace

// ---- the offers -------------------------------------------------------------------------

std::string TimedOffer::Suffix() const {
    return std::to_string(World());
}

PopupName TimedOffer::PopupId() const {
    switch (m_kind) {
        case TimedOfferKind::Starter:
            return PopupName::PopupStarterPack;
        case TimedOfferKind::Manager:
            return PopupName::PopupManagerPack;
        case TimedOfferKind::Sale:
            return PopupName::PopupSaleOff;
        case TimedOfferKind::EventPack:
            break;
    }
    return PopupName::PopupEventPack;
}

// Null without a UIManager or when the scene has no such button, so callers test the result.
plat::GameObject* TimedOffer::HudButton() const {
    UIManager* ui = UIManager::Instance();
    if (!ui) return nullptr;
    switch (m_kind) {
        case TimedOfferKind::Starter:
            return ui->m_btnShowStarterPack;
        case TimedOfferKind::Manager:
            return ui->m_btnShowManagerPack;
        case TimedOfferKind::Sale:
            return ui->m_btnShowSaleoff;
        case TimedOfferKind::EventPack:
            break;
    }
    return ui->m_btnShowEventPack;
}

// Not clamped: negative once the end has passed, and far below zero while m_endMs still holds its
// initial 0.
std::int64_t TimedOffer::LeftMs() const {
    return m_endMs - TimeControl::TrustedNowMs();
}

std::string TimedOffer::Countdown() const {
    return ShopOffers::CountdownText(LeftMs(), m_kind != TimedOfferKind::Sale);
}

// True from the moment of the trigger, even before the popup has been seen, so it does not tell
// whether the offer is running or over.
bool TimedOffer::OneShotUsed() const {
    return PlayerPrefs::GetInt(ShopOffers::FlagKey(m_kind, Suffix()), 0) != 0;
}

void TimedOffer::SetHud(bool shown) {
    if (plat::GameObject* b = HudButton()) b->SetActive(shown);
}

// The same `now` serves as the fallback and in the subtraction, so a missing end gives exactly 0
// ms left and the offer stays off. Less than a full second left also counts as over: 999 ms does
// not run, 1000 ms does.
void TimedOffer::OnGameAppear() {
    const std::int64_t now = TimeControl::TrustedNowMs();
    m_endMs = TimeControl::ReadTimestamp(ShopOffers::EndKey(m_kind, Suffix()), now);
    m_running = m_endMs - now >= 1000;
    SetHud(m_running);
}

// The flag is written before the routine starts. "GameAppear" and "DayTime" can both arrive during
// the wait, and the second one must find the flag set or it would start a second coShow.
void TimedOffer::Trigger() {
    const std::string flag = ShopOffers::FlagKey(m_kind, Suffix());
    if (PlayerPrefs::GetInt(flag, 0) != 0) return;
    PlayerPrefs::SetInt(flag, 1);
    StartCoroutine(coShow());
}

plat::Routine TimedOffer::coShow() {
    m_showing = true;
    co_await Yielders::Get(m_waitSeconds);
    // One open popup is tolerated; without a UIManager the wait ends at once.
    co_await plat::WaitUntil([] {
        UIManager* ui = UIManager::Instance();
        return !ui || ui->OpenPopups().size() <= 1;
    });
    // State first, popup second: showing the popup runs PopupOffer::SetupSale, which reads
    // m_running and the countdown. The end is counted from here, so the wait takes nothing off the
    // offer: 120 minutes put it 7,200,000 ms after this moment.
    m_showing = false;
    m_running = true;
    m_endMs = TimeControl::TrustedNowMs() + static_cast<std::int64_t>(m_totalMinutes) * kMinuteMs;
    TimeControl::WriteTimestamp(ShopOffers::EndKey(m_kind, Suffix()), m_endMs);
    GameScreen::Get().ShowPopup(PopupId());
    SetHud(true);
}

// Saving the present moment as the end keeps the next OnGameAppear from reviving the offer. The
// one-shot flag stays set, so the trigger does not bring it back either.
void TimedOffer::EndOffer() {
    m_endMs = TimeControl::TrustedNowMs();
    TimeControl::WriteTimestamp(ShopOffers::EndKey(m_kind, Suffix()), m_endMs);
    m_running = false;
    GameScreen::Get().HidePopup(PopupId());
    SetHud(false);
}

// The listener calls the virtual OnGameAppear, so SaleOff and EventPack get their own version. A
// subclass with its own Start must call this one, or its state is not restored from the saved end.
void TimedOffer::Start() {
    EventManager::StartListening(GameEvents::GameAppear, this, [this] { OnGameAppear(); });
}

void TimedOffer::Update() {
    if (!m_running) return;
    // Expiry needs no save, as the stored end is already past. An open popup is left up; its own
    // Update blanks the time and disables the buy button.
    if (LeftMs() <= 0) {
        m_running = false;
        SetHud(false);
        return;
    }
    plat::GameObject* b = HudButton();
    if (!b) return;
    // Checked every frame, so a button that something else switched off comes back while the offer
    // runs.
    if (!b->activeSelf()) b->SetActive(true);
    if (auto* t = plat::FindWidget<plat::Text>(b, "Time")) t->text = Countdown();
}

// The listeners capture a raw `this` and must go before the object does. "DayTime" is registered
// only by StarterPack and SaleOff, but is removed here for both.
void TimedOffer::OnDestroy() {
    EventManager::StopListening(GameEvents::GameAppear, this);
    EventManager::StopListening(GameEvents::DayTime, this);
}

StarterPack* StarterPack::Instance() {
    return Published<StarterPack>();
}

void StarterPack::Awake() {
    plat::SceneSingleton<StarterPack>::Publish(this, this);
}

void StarterPack::Start() {
    TimedOffer::Start();
    // The first bank's guided days end with day 4: the offer follows at the
    // start of day 5.
    EventManager::StartListening(GameEvents::DayTime, this, [this] {
        // Tests for day 5 or later, not for day 5 alone: if an event is being played when day 5
        // starts, the offer still comes on a later day. Trigger's flag stops the repeats on the
        // days after.
        PlayerInfo* p = Player();
        if (World() == 1 && p && p->m_Day >= 5 && !IngameEventManager::m_Playing)
            StartShowStarterPack();
    });
}

ManagerPack* ManagerPack::Instance() {
    return Published<ManagerPack>();
}

void ManagerPack::Awake() {
    plat::SceneSingleton<ManagerPack>::Publish(this, this);
}

SaleOff* SaleOff::Instance() {
    return Published<SaleOff>();
}

void SaleOff::Awake() {
    plat::SceneSingleton<SaleOff>::Publish(this, this);
}

void SaleOff::Start() {
    TimedOffer::Start();
    EventManager::StartListening(GameEvents::DayTime, this, [this] {
        if (!IngameEventManager::m_Playing) StartSale();
    });
}

// The base goes first and restores a sale from its saved end. On the very first appearance it
// finds no end and hides the button, then StartSale launches the show routine; later calls of
// StartSale find the flag set and do nothing.
void SaleOff::OnGameAppear() {
    TimedOffer::OnGameAppear();
    if (!IngameEventManager::m_Playing) StartSale();
}

EventPack* EventPack::Instance() {
    return Published<EventPack>();
}

void EventPack::Awake() {
    plat::SceneSingleton<EventPack>::Publish(this, this);
}

std::string EventPack::Suffix() const {
    const auto& config = IngameEventManager::m_CurrentEventConfig;
    return config ? config->m_Name : std::string();
}

// Saves the flag and the end at once, without coShow's wait and popup. It leaves m_running and the
// button alone; OnGameAppear sets them from the saved end right afterwards.
void EventPack::StartShowManagerPack() {
    const std::string flag = ShopOffers::FlagKey(m_kind, Suffix());
    if (PlayerPrefs::GetInt(flag, 0) != 0) return;
    PlayerPrefs::SetInt(flag, 1);
    m_endMs = TimeControl::TrustedNowMs() + static_cast<std::int64_t>(m_totalMinutes) * kMinuteMs;
    TimeControl::WriteTimestamp(ShopOffers::EndKey(m_kind, Suffix()), m_endMs);
}

void EventPack::OnGameAppear() {
    // Without a current event there is no key to read: nothing runs.
    if (!IngameEventManager::m_Playing || !IngameEventManager::m_CurrentEventConfig) {
        m_running = false;
        SetHud(false);
        return;
    }
    // Must come before the base call, which reads back the end saved here. In the other order a
    // new pack would stay hidden until the next "GameAppear".
    StartShowManagerPack();
    TimedOffer::OnGameAppear();
}

// ---- the offer popups ----------------------------------------------------------------

TimedOffer* PopupOffer::Offer() const {
    return OfferOf(m_kind);
}

void PopupOffer::Awake() {
    plat::Transform* panel = PanelOf(this);
    // The title is looked up in the scene, while the other widgets are created here with empty
    // texts that SetupSale and Update fill in.
    m_txtTitle = plat::FindWidget<plat::Text>(panel->gameObject(), "Title");
    m_txtValueSale = widgets::Label(panel, "Bonus", {0, 380}, {860, 140}, "", 46);
    m_txtContents = widgets::Label(panel, "Contents", {0, 120}, {860, 320}, "", 40);
    m_txtTime = widgets::Label(panel, "Time", {0, -120}, {860, 80}, "", 36);
    m_btnBuy = widgets::Button(panel, "Buy", {0, -320}, {420, 140}, Store::kPriceLabel,
                               Color{0.3f, 0.7f, 0.35f, 1});
    // The click listener holds a Ref and tests it, so it does not depend on the popup still
    // existing when it is called.
    plat::Ref<PopupOffer> self(this);
    m_btnBuy->onClick.AddListener([self] {
        if (self) self->OnBuy();
    });
}

// Runs at each showing. Without an offer it returns early and leaves the texts and m_id as they
// were.
void PopupOffer::SetupSale() {
    TimedOffer* offer = Offer();
    if (!offer) return;
    m_id = offer->m_idPack;
    PlayerInfo* p = Player();
    // OnBuySuccess computes the contents again from the same slot, card and machine level, so the
    // list shown here matches the grant as long as the level does not change in between.
    const int level = p ? p->m_IngameEvent.m_RNGMachineLevel : 0;
    const ShopOffers::Contents c = ShopOffers::ContentsOf(m_id, offer->m_IdManager, level);
    std::string contents = std::to_string(c.diamonds) + " diamonds";
    if (c.money > 0)
        contents += "\n" + GameManager::ChangeValue(static_cast<float>(c.money), true) + " cash";
    if (c.cardId > 0) {
        // The fallback, such as "card 12", is used when there is no CardManager or it does not
        // know the id.
        std::string name = "card " + std::to_string(c.cardId);
        if (CardManager* cards = CardManager::Instance())
            if (const Card* card = cards->GetCard(c.cardId)) name = card->m_CardName;
        contents += "\nManager: " + name;
    }
    if (c.eventPieces > 0) contents += "\n" + std::to_string(c.eventPieces) + " event card pieces";
    if (c.tokens > 0) contents += "\n" + std::to_string(c.tokens) + " event tokens";
    SetWidgetText(m_txtContents, contents);
    // The sale and the starter pack keep the title the scene gave them. The event pack sets its
    // own and then falls through to share the starter's bonus text.
    switch (m_kind) {
        case TimedOfferKind::Sale:
            SetWidgetText(m_txtValueSale, SaleBonusText(offer->m_valueSale));
            break;
        case TimedOfferKind::Manager:
            SetWidgetText(m_txtTitle, Text("UI_PopUp_ManagerPack_Title"));
            SetWidgetText(
                m_txtValueSale,
                ShopOffers::BonusText(offer->m_valueSale, Text("UI_PopUp_StarterPack_Lbl_Value")));
            break;
        case TimedOfferKind::EventPack:
            SetWidgetText(m_txtTitle, Text("UI_Popup_EventPack_Title"));
            [[fallthrough]];
        case TimedOfferKind::Starter:
            SetWidgetText(
                m_txtValueSale,
                ShopOffers::BonusText(offer->m_valueSale, Text("UI_PopUp_StarterPack_Lbl_Value")));
            break;
    }
    Update();
}

// Also called at the end of SetupSale, so the first frame shown already has the right time and
// button state.
void PopupOffer::Update() {
    TimedOffer* offer = Offer();
    if (!offer) return;
    SetWidgetText(m_txtTime, offer->m_running ? WithTime(Text("UI_PopUp_StarterPack_Lbl_End_In"),
                                                         offer->Countdown())
                                              : std::string());
    if (m_btnBuy) m_btnBuy->interactable = offer->m_running;
}

// Grants nothing itself. The offer may run out before the store answers, which is why OnSale tests
// the slot again when the result arrives.
void PopupOffer::OnBuy() {
    PlayClick();
    UIManager::BuyFromStore(StoreProduct::Slot(m_id));
}

// ---- the grants -------------------------------------------------------------------------

OfferGrants* OfferGrants::Instance() {
    return Published<OfferGrants>();
}

void OfferGrants::Awake() {
    plat::SceneSingleton<OfferGrants>::Publish(this, this);
}

bool OfferGrants::OnSale(int slot) {
    if (ShopOffers::IsDiamondPack(slot)) return true;
    if (!ShopOffers::IsSlot(slot)) return false;
    // m_running alone is not enough: it falls only in the offer's next Update, so the time left is
    // tested as well. The last comparison limits the grant to the one slot the offer sells.
    const TimedOffer* offer = OfferSelling(slot);
    return offer && offer->m_running && offer->LeftMs() > 0 && offer->m_idPack == slot;
}

bool OfferGrants::OnBuySuccess(int slot) {
    PlayerInfo* p = Player();
    // Both tests come before the first grant, so a refusal leaves the player's data untouched.
    if (!OnSale(slot) || !p) {
        ++ShopStats::refused;
        plat::Log::Warning("offer slot " + std::to_string(slot) +
                           " refused: it is not on sale now, nothing granted");
        return false;
    }
    // Null for the diamond packs, which belong to no timed offer; they pass 0 as the card and are
    // not ended below.
    TimedOffer* offer = OfferSelling(slot);
    const ShopOffers::Contents c = ShopOffers::ContentsOf(slot, offer ? offer->m_IdManager : 0,
                                                          p->m_IngameEvent.m_RNGMachineLevel);
    if (c.diamonds > 0)
        if (GameManager* gm = GameManager::Instance()) gm->AddDiamond(c.diamonds);
    if (c.money > 0) {
        BigNumber money(c.money, 0);
        money.FixNumber();
        RoomRecords::Get().SaveMoney(money, TypeEarning::Income_ByAds);
    }
    if (c.cardId >= 1 && c.cardId <= GlobalConfig::MAX_CARD_ID &&
        c.cardId <= static_cast<int>(p->m_CardInfos.size())) {
        // A bought card goes to the player's own record, also inside an
        // event (whose card copies keep no pieces).
        CardInfo& card = p->m_CardInfos[c.cardId - 1];
        // Card ids start at 1 and the list at 0, so card 12 is m_CardInfos[11]. A card the player
        // already has gains one piece; a new one is only unlocked. An id outside the list is
        // skipped and the rest of the pack is still granted.
        if (card.m_Unlocked == 1)
            ++card.m_CardPiece;
        else
            card.m_Unlocked = 1;
        card.Save();
    }
    if (c.eventPieces > 0) p->m_IngameEvent.AddCardPiece(c.eventPieces);
    if (c.tokens > 0) p->m_IngameEvent.AddToken(c.tokens);
    // Ends the offer only after its contents are handed out. From then on OnSale fails for this
    // slot, so a second result for the same purchase grants nothing.
    if (offer) offer->EndOffer();
    ++ShopStats::grants;
    PlayFlights(c);
    // Comes after all the changes, so the upload includes them.
    p->SaveUserDataToCloud();
    return true;
}

// Display only: the rewards are already booked, so a missing UI or effect costs the player
// nothing.
void OfferGrants::PlayFlights(const ShopOffers::Contents& c) {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    if (c.money > 0)
        if (plat::GameObject* fx =
                plat::ObjectPool::Spawn("EffectGetMoney", ui->transform()->position())) {
            fx->transform()->SetParent(ui->transform(), true);
            // Set after the parenting, as a local scale is relative to the parent.
            fx->transform()->SetLocalScale({200, 200, 200});
        }
    if (c.diamonds > 0)
        StartCoroutine(coFly(static_cast<int>(QuestReward::Reward_Diamond), 8, ui->m_TopDiamond));
    if (c.cardId > 0)
        StartCoroutine(
            coFly(static_cast<int>(QuestReward::Reward_CV_Normal), 1, ui->m_btnCardFree));
    if (c.tokens > 0)
        StartCoroutine(coFly(static_cast<int>(QuestReward::Reward_IE_Token), 8, ui->m_TopToken));
}

// Sends `count` icons from the centre of the UI to the target, one every three frames: with 8
// icons the last starts 21 frames after the first. Both points are read once, so a target that
// moves is not followed.
plat::Routine OfferGrants::coFly(int reward, int count, plat::GameObject* target) {
    UIManager* ui = UIManager::Instance();
    if (!ui || !target) co_return;
    const plat::Vec2 to = CollectQuest::CentreOf(target);
    const plat::Vec2 from = CollectQuest::CentreOf(ui->gameObject());
    for (int i = 0; i < count; ++i) {
        if (plat::GameObject* icon = plat::ObjectPool::Spawn("CollectQuest", plat::Vec3())) {
            icon->transform()->SetParent(ui->transform());
            if (auto* fly = icon->GetComponent<CollectQuest>())
                fly->Fly(from, to, static_cast<QuestReward>(reward));
        }
        for (int f = 0; f < 3; ++f) co_await plat::EndOfFrame();
    }
}

void OfferGrants::Update() {
    // An asking store's purchase waits for the player's answer.
    auto store = std::dynamic_pointer_cast<SimulatedStore>(Store::Get());
    // The open test keeps the popup from being shown again every frame. If it is closed without an
    // answer the purchase is still pending, and the next Update opens it again. Any other kind of
    // store fails the cast and is ignored.
    if (store && store->Pending() && !GameScreen::Get().IsPopupOpen(PopupName::PopupConfirm))
        GameScreen::Get().ShowPopup(PopupName::PopupConfirm);
}

// ---- the store's confirmation ------------------------------------------------------

PopupStoreConfirm* PopupStoreConfirm::Instance() {
    // Also finds the popup while it is inactive, when its Awake may not have run and published it
    // yet.
    return plat::SceneSingleton<PopupStoreConfirm>::GetOrFindInactive();
}

void PopupStoreConfirm::Awake() {
    plat::SceneSingleton<PopupStoreConfirm>::Publish(this, this);
    plat::Transform* panel = PanelOf(this);
    m_txtMessage = widgets::Label(panel, "Message", {0, 80}, {820, 300}, "", 40);
    m_btnConfirm = widgets::Button(panel, "Confirm", {-200, -200}, {340, 130}, Store::kPriceLabel,
                                   Color{0.3f, 0.7f, 0.35f, 1});
    m_btnCancel = widgets::Button(panel, "Cancel", {200, -200}, {340, 130}, "Cancel",
                                  Color{0.6f, 0.3f, 0.3f, 1});
    plat::Ref<PopupStoreConfirm> self(this);
    m_btnConfirm->onClick.AddListener([self] {
        if (self) self->Answer(true);
    });
    m_btnCancel->onClick.AddListener([self] {
        if (self) self->Answer(false);
    });
}

// Reads the pending purchase at each showing, so the message belongs to the current one; with
// nothing pending it is blank.
void PopupStoreConfirm::OnEnable() {
    auto store = std::dynamic_pointer_cast<SimulatedStore>(Store::Get());
    auto pending = store ? store->Pending() : std::nullopt;
    SetWidgetText(m_txtMessage, pending ? SimulatedStore::ConfirmText(*pending) : std::string());
}

// The store is answered before the popup hides: a purchase still pending afterwards would make
// OfferGrants::Update open the popup again.
void PopupStoreConfirm::Answer(bool confirm) {
    PlayClick();
    if (auto store = std::dynamic_pointer_cast<SimulatedStore>(Store::Get())) {
        store->Answer(confirm);
    }
    GameScreen::Get().HidePopup(PopupName::PopupConfirm);
}

}  // namespace mh
