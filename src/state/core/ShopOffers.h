#pragma once
// The rules of the shop's packs and the timed offers that need no scene:
// what each offer slot grants, the countdown texts and the offers' saved keys.
//
// Offer slots: 0-3 the shop's diamond packs, 4-6 the sale packs, 7 the
// starter pack, 8 the manager pack, 9 the event pack (GlobalConfig's
// OFFER_VALUE tables hold their contents).

#include <cstdint>
#include <string>
#include <string_view>

namespace mh {

/// The four timed offers.
enum class TimedOfferKind { Starter, Manager, Sale, EventPack };

struct ShopOffers {
    static constexpr int kSlotCount = 10;
    static bool IsSlot(int slot) { return slot >= 0 && slot < kSlotCount; }
    static bool IsDiamondPack(int slot) { return slot >= 0 && slot <= 3; }
    static bool IsSalePack(int slot) { return slot >= 4 && slot <= 6; }

    /// What granting one slot adds.
    struct Contents {
        int diamonds = 0;
        int money = 0;        ///< plain units, credited as Income_ByAds
        int cardId = 0;       ///< a card granted (0 none)
        int eventPieces = 0;  ///< event card pieces
        int tokens = 0;       ///< event tokens
    };
    /// The contents of `slot`: `packCard` is the card of the starter or
    /// manager pack (slots 7 and 8), `machineLevel` the event's gift-machine
    /// level (slot 9: 3 pieces per started hundred of levels). Nothing for a
    /// slot outside 0 to 9.
    static Contents ContentsOf(int slot, int packCard, int machineLevel);

    /// The countdown of `ms` left: "1d 23h" while more than 24 hours are
    /// left and `allowDays`, else "H:MM:SS" (hours not capped). 0 or less
    /// reads "0:00:00".
    static std::string CountdownText(std::int64_t ms, bool allowDays);

    /// "+200%\n" + `text`: the offers' bonus line.
    static std::string BonusText(float percent, std::string_view text);

    /// The one-shot flag key ("StarterPack"+world ...; the event pack's
    /// "EventPack"+event key) and the end-time key ("TimeStarterPack"+world
    /// ...; the event pack's "TimeSaleOff"+event key).
    static std::string FlagKey(TimedOfferKind kind, std::string_view suffix);
    static std::string EndKey(TimedOfferKind kind, std::string_view suffix);
};

/// What the shop and the offers sold since the process began (the run
/// report's figures).
struct ShopStats {
    static inline int diamondPurchases = 0;  ///< shop items paid with diamonds
    static inline int grants = 0;            ///< offer slots granted
    static inline int refused = 0;           ///< grants refused (not on sale)
    static inline int storePurchases = 0;    ///< purchased results of the store
};

}  // namespace mh
