#pragma once
// The purchase seam. Every item the game sells for real money (the diamond
// packs, the timed offers, removing ads, the assistant) is asked of the
// installed store with Store::Buy(product, onResult); the result arrives on
// the main thread (through the main-thread dispatch queue), whatever thread
// the store answers on, and only a purchased result grants anything.
//
// A desktop has no store: the default is SimulatedStore, which takes no
// payment. Set to confirm at once (headless runs, the autoplayer, tests), it
// answers "purchased" at once; set to ask, it holds the purchase until the
// player confirms or cancels it in the confirmation the front end shows
// (popups/PopupStoreConfirm), which says that no payment is taken.

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace mh {

/// What is sold: an offer slot (0 to 9) or one of the two non-consumables.
struct StoreProduct {
    enum class Kind { OfferSlot, RemoveAds, Assistant };
    Kind kind = Kind::OfferSlot;
    int slot = 0;  ///< OfferSlot only

    static StoreProduct Slot(int s) { return {Kind::OfferSlot, s}; }
    /// A stable id ("offer_slot_4", "remove_ads", "assistant_manager").
    std::string Id() const;
    bool operator==(const StoreProduct&) const = default;
};

struct StoreResult {
    bool purchased = false;
    std::string message;  ///< why not, for the log; empty when purchased
};

using StoreCallback = std::function<void(const StoreProduct&, const StoreResult&)>;

class IStore {
  public:
    virtual ~IStore() = default;
    /// Starts a purchase; may be called on any thread. `onResult` is called
    /// once, on any thread (Store::Buy brings it to the main thread).
    virtual void Purchase(const StoreProduct& product, StoreCallback onResult) = 0;
};

struct Store {
    /// Buys `product`; `onResult` runs once, on the main thread, at the next
    /// drain of the dispatch queue at the earliest. Callable on any thread.
    static void Buy(const StoreProduct& product, StoreCallback onResult);
    /// The label of every price button of a store item.
    static constexpr const char* kPriceLabel = "GET";

    /// The installed store; a SimulatedStore confirming at once until one is.
    static std::shared_ptr<IStore> Get();
    /// Null puts back the default.
    static void Install(std::shared_ptr<IStore> store);
};

/// The desktop's store: no payment is ever taken.
class SimulatedStore : public IStore {
  public:
    explicit SimulatedStore(bool confirmAtOnce = true) : m_confirmAtOnce(confirmAtOnce) {}

    void Purchase(const StoreProduct& product, StoreCallback onResult) override;

    /// The purchase waiting for the player's answer (asking stores only).
    std::optional<StoreProduct> Pending() const;
    /// Answers the waiting purchase: purchased when `confirm`, else
    /// cancelled. Nothing when none waits.
    void Answer(bool confirm);
    bool ConfirmsAtOnce() const { return m_confirmAtOnce; }
    void SetConfirmAtOnce(bool atOnce) { m_confirmAtOnce = atOnce; }

    /// The confirmation's text for a product.
    static std::string ConfirmText(const StoreProduct& product);

  private:
    mutable std::mutex m_mutex;
    bool m_confirmAtOnce;
    std::optional<StoreProduct> m_pending;
    StoreCallback m_pendingResult;
};

}  // namespace mh
