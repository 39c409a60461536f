/*
 * Turns an offer slot or a timed offer's kind into plain values: the goods a slot grants, the
 * countdown and bonus texts, and the names of the saved keys. The functions share no state and
 * depend only on their arguments and GlobalConfig's tables, so granting the goods and reading or
 * writing the keys is left to the caller.
 */
#include "core/ShopOffers.h"

#include <cmath>
#include <cstdio>

#include "core/GlobalConfig.h"

namespace mh {

ShopOffers::Contents ShopOffers::ContentsOf(int slot, int packCard, int machineLevel) {
    Contents c;
    if (!IsSlot(slot)) return c;
    c.diamonds = GlobalConfig::OFFER_VALUE[slot];
    if (slot < static_cast<int>(GlobalConfig::OFFER_VALUE_MONEY.size()) && IsSalePack(slot))
        c.money = GlobalConfig::OFFER_VALUE_MONEY[slot];
    if (slot == 7 || slot == 8) c.cardId = packCard;
    if (slot == 9) {
        // A negative level counts as 0. Whole hundreds are added to a base factor of 1, so levels
        // 0 to 99 give factor 1, level 100 gives 2 and level 250 gives 3.
        const int level = machineLevel < 0 ? 0 : machineLevel;
        c.eventPieces = GlobalConfig::OFFER_VALUE_CARD[slot] * (level / 100 + 1);
        c.tokens = GlobalConfig::OFFER_VALUE_TOKEN[slot];
    }
    return c;
}

std::string ShopOffers::CountdownText(std::int64_t ms, bool allowDays) {
    const std::int64_t total = ms > 0 ? ms / 1000 : 0;
    const std::int64_t hours = total / 3600;
    char buf[64];
    // Exactly 24 hours still reads "24:00:00"; 25 hours reads "1d 1h".
    if (allowDays && hours > 24) {
        std::snprintf(buf, sizeof buf, "%lldd %lldh", static_cast<long long>(hours / 24),
                      static_cast<long long>(hours % 24));
    } else {
        std::snprintf(buf, sizeof buf, "%lld:%02lld:%02lld", static_cast<long long>(hours),
                      static_cast<long long>(total / 60 % 60), static_cast<long long>(total % 60));
    }
    return buf;
}

std::string ShopOffers::BonusText(float percent, std::string_view text) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "+%.0f%%\n", std::round(percent));
    return buf + std::string(text);
}

std::string ShopOffers::FlagKey(TimedOfferKind kind, std::string_view suffix) {
    switch (kind) {
        case TimedOfferKind::Starter:
            return "StarterPack" + std::string(suffix);
        case TimedOfferKind::Manager:
            return "ManagerPack" + std::string(suffix);
        case TimedOfferKind::Sale:
            return "SaleOff" + std::string(suffix);
        case TimedOfferKind::EventPack:
            break;
    }
    return "EventPack" + std::string(suffix);
}

std::string ShopOffers::EndKey(TimedOfferKind kind, std::string_view suffix) {
    switch (kind) {
        case TimedOfferKind::Starter:
            return "TimeStarterPack" + std::string(suffix);
        case TimedOfferKind::Manager:
            return "TimeManagerPack" + std::string(suffix);
        // Both kinds share one prefix, so only the suffix, a world or an event key, keeps their
        // end times apart.
        case TimedOfferKind::Sale:
        case TimedOfferKind::EventPack:
            break;
    }
    return "TimeSaleOff" + std::string(suffix);
}

}  // namespace mh
