#pragma once
// The timed offers (starter pack, manager pack, sale, event pack), their
// popups (60, 61, 49, 70), the grants of every offer slot and the store's
// confirmation.
//
// Each offer is a component on the play canvas's "Offers" object, one of a
// kind per scene (`Instance`). It appears once (a one-shot flag), runs for a
// set time whose end is saved, and shows a HUD button with its countdown:
//
// | offer    | flag (int)          | end (date text)        | trigger                    |
// |----------|---------------------|------------------------|----------------------------|
// | starter  | "StarterPack"+world | "TimeStarterPack"+world| bank 1 reaching day 5      |
// | manager  | "ManagerPack"+world | "TimeManagerPack"+world| the oil rig bought, bank 3 |
// | sale     | "SaleOff"+world     | "TimeSaleOff"+world    | "GameAppear", "DayTime"    |
// | event    | "EventPack"+event   | "TimeSaleOff"+event    | "GameAppear" in an event   |
//
// The running state is rebuilt from the saved end at every "GameAppear"; an
// unreadable or missing end counts as not running. A trigger waits its
// seconds, then until at most one popup is open, then shows the popup (the
// event pack shows none) and saves end = now + its duration. Durations,
// waits, the bonus shown, the slot sold and the pack's card are scene data.
//
// A buy button asks the store (UIManager::BuyFromStore); the purchase's
// result grants the slot through OfferGrants::OnBuySuccess, which refuses a
// slot that is not on sale: the diamond packs (0-3) always are, a timed
// offer's slot only while that offer runs.

#include <cstdint>
#include <string>
#include <vector>

#include "core/ShopOffers.h"
#include "core/UiEnums.h"
#include "platform/Object.h"
#include "platform/Routine.h"
#include "platform/Ui.h"
#include "ui/HudTargets.h"

namespace mh {

class TimedOffer : public plat::Component {
  public:
    explicit TimedOffer(TimedOfferKind kind) : m_kind(kind) {}

    // ---- scene data -----------------------------------------------------------------
    float m_valueSale = 0;    ///< the bonus shown, per cent (display only)
    int m_totalMinutes = 0;   ///< how long it runs once shown
    float m_waitSeconds = 1;  ///< before it shows
    int m_idPack = 0;         ///< the offer slot it sells
    int m_IdManager = 0;      ///< the card it grants (starter, manager)

    // ---- state ------------------------------------------------------------------------
    bool m_running = false;
    std::int64_t m_endMs = 0;  ///< UTC milliseconds
    bool m_showing = false;    ///< the show routine waits

    TimedOfferKind Kind() const { return m_kind; }
    /// The saved keys' suffix: the world number, the event pack's event key
    /// (empty outside an event).
    virtual std::string Suffix() const;
    PopupName PopupId() const;
    plat::GameObject* HudButton() const;
    std::int64_t LeftMs() const;
    /// The HUD and popup countdown (the sale always in hours).
    std::string Countdown() const;
    bool OneShotUsed() const;

    /// Rebuilds the running state from the saved end.
    virtual void OnGameAppear();
    /// The one-shot trigger: nothing once its flag is set.
    void Trigger();
    /// Ends the offer now (end = now, saved), hides its popup and button.
    void EndOffer();

    void Start() override;
    void Update() override;
    void OnDestroy() override;

  protected:
    plat::Routine coShow();
    void SetHud(bool shown);
    TimedOfferKind m_kind;
};

class StarterPack : public TimedOffer {
  public:
    StarterPack() : TimedOffer(TimedOfferKind::Starter) {}
    static StarterPack* Instance();
    void Awake() override;
    void Start() override;
    void StartShowStarterPack() { Trigger(); }
    void EndStarterPack() { EndOffer(); }
};

class ManagerPack : public TimedOffer {
  public:
    ManagerPack() : TimedOffer(TimedOfferKind::Manager) {}
    static ManagerPack* Instance();
    void Awake() override;
    void StartShowManagerPack() { Trigger(); }
    void EndManagerPack() { EndOffer(); }
};

class SaleOff : public TimedOffer {
  public:
    SaleOff() : TimedOffer(TimedOfferKind::Sale) {}
    static SaleOff* Instance();
    void Awake() override;
    void Start() override;
    void OnGameAppear() override;
    void StartSale() { Trigger(); }
    void EndSaleOff() { EndOffer(); }
};

/// The event pack: starts without a popup at the first "GameAppear" inside
/// an event; outside one (no current configuration) it does nothing.
class EventPack : public TimedOffer {
  public:
    EventPack() : TimedOffer(TimedOfferKind::EventPack) {}
    static EventPack* Instance();
    void Awake() override;
    std::string Suffix() const override;
    void OnGameAppear() override;
    void StartShowManagerPack();
};

/// The offer popups: built in code under their "Panel" from the offer's
/// state at each showing.
class PopupOffer : public plat::Component {
  public:
    explicit PopupOffer(TimedOfferKind kind) : m_kind(kind) {}
    plat::Text *m_txtTitle = nullptr, *m_txtValueSale = nullptr, *m_txtContents = nullptr,
               *m_txtTime = nullptr;
    plat::Button* m_btnBuy = nullptr;
    int m_id = 0;  ///< the slot sold by this showing

    TimedOffer* Offer() const;
    void SetupSale();
    void OnBuy();
    void Awake() override;
    void OnEnable() override { SetupSale(); }
    void Update() override;

  private:
    TimedOfferKind m_kind;
};

class PopupStarterPack : public PopupOffer {
  public:
    PopupStarterPack() : PopupOffer(TimedOfferKind::Starter) {}
};
class PopupManagerPack : public PopupOffer {
  public:
    PopupManagerPack() : PopupOffer(TimedOfferKind::Manager) {}
};
class PopupSaleOff : public PopupOffer {
  public:
    PopupSaleOff() : PopupOffer(TimedOfferKind::Sale) {}
};
class PopupEventPack : public PopupOffer {
  public:
    PopupEventPack() : PopupOffer(TimedOfferKind::EventPack) {}
};

/// The grants of the offer slots (UIManager::OnBuySuccess), with their
/// reward flights; also shows the store's confirmation while one waits.
class OfferGrants : public plat::Component, public IOfferGrants {
  public:
    static OfferGrants* Instance();
    bool OnBuySuccess(int slot) override;
    /// Whether `slot` may be granted now.
    static bool OnSale(int slot);

    void Awake() override;
    void Update() override;

  private:
    void PlayFlights(const ShopOffers::Contents& c);
    plat::Routine coFly(int reward, int count, plat::GameObject* target);
};

/// The simulated store's confirmation (PopupConfirm 5): no payment is taken.
class PopupStoreConfirm : public plat::Component {
  public:
    static PopupStoreConfirm* Instance();
    plat::Text* m_txtMessage = nullptr;
    plat::Button *m_btnConfirm = nullptr, *m_btnCancel = nullptr;
    void Awake() override;
    void OnEnable() override;
    void Answer(bool confirm);
};

}  // namespace mh
