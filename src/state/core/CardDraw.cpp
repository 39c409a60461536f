/*
 * Draws cards from chests, sells chests for diamonds and trades spare pieces for a new card.
 * OpenChest spends a key, rolls a number, turns it into a rarity with RarityOf, lets PickCard
 * choose the card and books it on the player. For a trade, AutoFill proposes pieces in
 * SpareOrder's order, and Exchange checks the offer, draws through ExchangeCard and then takes the
 * pieces. Random choices go through the DrawSource passed in, so the order and number of draws
 * decide the outcome. Card id 0 stands for no card throughout.
 */
#include "core/CardDraw.h"

#include <algorithm>
#include <utility>

#include "core/CardManager.h"
#include "core/CardStats.h"
#include "core/GlobalConfig.h"
#include "core/IngameEventManager.h"
#include "core/PlayerInfo.h"
#include "platform/PlayerPrefs.h"
#include "platform/Random.h"

namespace mh {

int DrawSource::Int(int minInclusive, int maxExclusive) {
    return plat::Random::Range(minInclusive, maxExclusive);
}

DrawSource& DrawSource::Game() {
    static DrawSource source;
    return source;
}

namespace CardDraw {

namespace {

// For a roll of 0 to 99 this gives RARE 88 times in 100 (0 to 87), EPIC 11 times (88 to 98) and
// LEGEND once (99).
CARD_RARITY RarityOfRoll(int roll) {
    if (roll <= 87) return CARD_RARITY::RARE;
    if (roll <= 98) return CARD_RARITY::EPIC;
    return CARD_RARITY::LEGEND;
}

const std::vector<int>& MustHaveList(const CardManager& cards, int world) {
    if (world == 2) return cards.m_MustHaveCardsW2;
    if (world == 3) return cards.m_MustHaveCardsW3;
    if (world == 4) return cards.m_MustHaveCardsW4;
    return cards.m_MustHaveCards;  // world 1 and the event world
}

// The list's order is the priority: the first card still locked wins. 0 means that all of them are
// unlocked.
int MustHaveCard(PlayerInfo& player, const CardManager& cards, int world) {
    for (int id : MustHaveList(cards, world))
        if (player.GetCardInfo(id).m_Unlocked == 0) return id;
    return 0;
}

// A card's record changes only on the main list: inside an event a card of
// the event is its event copy, whose pieces live in the event's pool.
bool IsEventCopy(PlayerInfo& player, int id) {
    if (!IngameEventManager::m_Playing) return false;
    for (const IECardInfo& c : player.m_IngameEvent.m_CardInfos)
        if (c.m_Id == id) return true;
    return false;
}

void AddCard(PlayerInfo& player, int id, ChestDraw& out) {
    if (IsEventCopy(player, id)) {
        // The event copy is always owned and keeps no pieces of its own: the
        // drawn piece goes to the pool it ranks up from.
        player.m_IngameEvent.AddCardPiece(1);
        out.m_New = false;
        out.m_Pieces = player.m_IngameEvent.m_CardPiece;
        return;
    }
    // The first copy only unlocks the card and adds no piece; each later copy adds one. Two draws
    // of a new card thus leave it unlocked with 1 piece.
    CardInfo& rec = player.GetCardInfo(id);
    out.m_New = rec.m_Unlocked != 1;
    if (out.m_New)
        rec.m_Unlocked = 1;
    else
        ++rec.m_CardPiece;
    rec.Save();
    out.m_Pieces = rec.m_CardPiece;
}

}  // namespace

// The counters bend the roll. An EPIC chest whose counter is at 0 or below is judged as roll 90,
// which is EPIC; otherwise it can still give RARE. A LEGEND chest gives LEGEND for certain at 0 or
// below, on rolls 89 to 99 while the counter is under 9, and EPIC in all other cases, so roll 95
// with the counter at 9 is EPIC. Other chests are held to RARE while the EPIC counter is 9 or
// more.
CARD_RARITY RarityOf(CARD_RARITY chest, int roll, int numReachEpic, int numReachLegend) {
    switch (chest) {
        case CARD_RARITY::EPIC:
            return RarityOfRoll(numReachEpic <= 0 ? 90 : roll);
        case CARD_RARITY::LEGEND:
            return (numReachLegend < 9 && roll >= 89) || numReachLegend <= 0 ? CARD_RARITY::LEGEND
                                                                             : CARD_RARITY::EPIC;
        default:
            return RarityOfRoll(numReachEpic >= 9 ? 0 : roll);
    }
}

bool IsExcludedRoom(int world, CARD_ROOM room) {
    switch (world) {
        case 1:
            return room == CARD_ROOM::MONEY_LAUNDRY || room == CARD_ROOM::RESOURCE ||
                   room == CARD_ROOM::ENTERTAINMENT;
        case 2:
            return room == CARD_ROOM::RESOURCE || room == CARD_ROOM::ENTERTAINMENT;
        case 3:
            return room == CARD_ROOM::ENTERTAINMENT;
        default:
            return false;
    }
}

// Makes a uniform pick among the cards of the rarity, leaving out the world's excluded rooms. A
// RARE pick may then be replaced by a must-have card the player lacks, so the drawn id is not
// final until the end.
int PickCard(PlayerInfo& player, const CardManager& cards, CARD_RARITY rarity, int world,
             DrawSource& source) {
    std::vector<int> candidates;
    for (const Card& c : cards.m_Cards)
        if (c.m_CardRarity == rarity && !IsExcludedRoom(world, c.m_Room))
            candidates.push_back(c.m_Id);
    // The shipped catalogue always has a candidate; a catalogue without one
    // still hands out a card rather than indexing an empty list.
    if (candidates.empty())
        for (const Card& c : cards.m_Cards)
            if (c.m_CardRarity == rarity) candidates.push_back(c.m_Id);
    if (candidates.empty())
        for (const Card& c : cards.m_Cards) candidates.push_back(c.m_Id);
    if (candidates.empty()) return 0;
    int id = candidates[source.Int(0, static_cast<int>(candidates.size()))];
    if (rarity != CARD_RARITY::RARE) return id;

    const int must = MustHaveCard(player, cards, world);
    const Card* m = cards.GetCard(must);
    // With every must-have card unlocked, `must` is 0 and no card is found for it, so the ordinary
    // pick stands.
    if (!m) return id;
    if (world != 1) return must;
    const ROOM_TYPE kind = CardManager::GetRoomByCardRoom(m->m_Room);
    if (player.GetRoomUnlocked(kind, world, 0) == 1) return must;
    if (kind == ROOM_TYPE::MoneyPrint || kind == ROOM_TYPE::DaySecurity ||
        kind == ROOM_TYPE::VIPLoan)
        return must;
    // Its room is out of reach: an owned must-have card comes again. With none
    // owned no further draw is made and the first pick stands.
    std::vector<int> owned;
    for (int o : cards.m_MustHaveCards)
        if (player.GetCardInfo(o).m_Unlocked == 1) owned.push_back(o);
    if (owned.empty()) return id;
    return owned[source.Int(0, static_cast<int>(owned.size()))];
}

// A RARE chest needs a free chest available as well as a key; the others need just the key.
bool CanOpen(const PlayerInfo& player, CARD_RARITY chest) {
    if (chest == CARD_RARITY::RARE)
        return player.GetKey(CARD_RARITY::RARE) > 0 && player.m_FreeChestAvailable > 0;
    return player.GetKey(chest) > 0;
}

// A refused opening returns the default ChestDraw before anything is spent.
ChestDraw OpenChest(PlayerInfo& player, const CardManager& cards, CARD_RARITY chest, int world,
                    DrawSource& source) {
    ChestDraw out;
    if (!CanOpen(player, chest) || cards.m_Cards.empty()) return out;
    player.UseKey(chest, 1);
    // Consumed before the roll is judged, so RarityOf sees the counter with this opening already
    // counted.
    if (chest != CARD_RARITY::RARE) player.ConsumeNumReach(chest);
    const int roll = source.Int(0, 100);
    out.m_Rarity = RarityOf(chest, roll, player.GetNumReach(CARD_RARITY::EPIC),
                            player.GetNumReach(CARD_RARITY::LEGEND));
    // Compares the rarity that was rolled. It must come before m_Rarity is overwritten with the
    // picked card's own, which can differ when PickCard had to fall back to another rarity.
    if (chest != CARD_RARITY::RARE && out.m_Rarity == chest) player.ResetNumReach(chest);
    out.m_CardId = PickCard(player, cards, out.m_Rarity, world, source);
    if (out.m_CardId > 0) {
        out.m_Rarity = cards.GetCardRarity(out.m_CardId);
        AddCard(player, out.m_CardId, out);
        ++CardStats::m_ChestsOpened;
        ++CardStats::m_Drawn[static_cast<size_t>(out.m_Rarity) % 3];
    }
    player.SetQuestProgress(QuestType::OPEN_CV);
    if (plat::PlayerPrefs::GetInt("FirstOpenCard", 0) == 0)
        plat::PlayerPrefs::SetInt("FirstOpenCard", 1);
    return out;
}

int ChestPrice(CARD_RARITY chest, int count) {
    if (chest == CARD_RARITY::EPIC) return GlobalConfig::EPIC_CHEST_PRICE * count;
    if (chest == CARD_RARITY::LEGEND) return GlobalConfig::LEGEND_CHEST_PRICE * count;
    return 0;
}

bool BuyChests(PlayerInfo& player, CARD_RARITY chest, int count) {
    // ChestPrice is 0 for a RARE chest, which would make it free, and a count below zero would
    // give a negative price that passes the diamond test.
    if (chest == CARD_RARITY::RARE || count <= 0) return false;
    const int price = ChestPrice(chest, count);
    if (player.m_TotalDiamond < price) return false;
    player.SaveDiamond(-price);
    // The call that spends keys on opening takes a negative count here, to add the bought ones.
    player.UseKey(chest, -count);
    return true;
}

int ExchangePoints(CARD_RARITY rarity) {
    if (rarity == CARD_RARITY::EPIC) return 10;
    if (rarity == CARD_RARITY::LEGEND) return 25;
    return 1;
}

int ExchangeTarget(CARD_RARITY target) {
    return target == CARD_RARITY::LEGEND ? 100 : 20;
}

// Prefers a card of the target rarity that was not handed in. Only when all of them were handed in
// may one of those come back.
int ExchangeCard(const CardManager& cards, CARD_RARITY target, const std::vector<int>& given,
                 DrawSource& source) {
    std::vector<int> all, rest;
    for (const Card& c : cards.m_Cards) {
        if (c.m_CardRarity != target) continue;
        all.push_back(c.m_Id);
        if (std::find(given.begin(), given.end(), c.m_Id) == given.end()) rest.push_back(c.m_Id);
    }
    const std::vector<int>& from = rest.empty() ? all : rest;
    if (from.empty()) return 0;
    return from[source.Int(0, static_cast<int>(from.size()))];
}

// Works in two passes over the sorted ids: the first checks pieces and points, the second takes
// the pieces. Every refusal comes before the second pass, so a failed exchange changes no record
// and leaves `drawn` at 0. Points above the target are not returned.
bool Exchange(PlayerInfo& player, const CardManager& cards, CARD_RARITY target,
              const std::vector<int>& given, DrawSource& source, int& drawn) {
    drawn = 0;
    int points = 0;
    std::vector<int> ids = given;
    // Sorting puts equal ids side by side, so each run is one card and its length the pieces
    // needed: 7, 3, 7 becomes 3, 7, 7 and asks for two pieces of card 7.
    std::sort(ids.begin(), ids.end());
    for (size_t i = 0; i < ids.size();) {
        size_t j = i;
        while (j < ids.size() && ids[j] == ids[i]) ++j;
        const int need = static_cast<int>(j - i);
        if (!cards.GetCard(ids[i]) || player.GetCardInfo(ids[i]).m_CardPiece < need) return false;
        points += need * ExchangePoints(cards.GetCardRarity(ids[i]));
        i = j;
    }
    if (points < ExchangeTarget(target)) return false;
    drawn = ExchangeCard(cards, target, ids, source);
    if (drawn == 0) return false;
    for (size_t i = 0; i < ids.size();) {
        size_t j = i;
        while (j < ids.size() && ids[j] == ids[i]) ++j;
        CardInfo& rec = player.GetCardInfo(ids[i]);
        rec.m_CardPiece -= static_cast<int>(j - i);
        // The drawn card can be among those given; its record is saved once, below, after its gain
        // is added.
        if (ids[i] != drawn) rec.Save();
        i = j;
    }
    CardInfo& got = player.GetCardInfo(drawn);
    if (got.m_Unlocked == 1)
        ++got.m_CardPiece;
    else
        got.m_Unlocked = 1;
    got.Save();
    return true;
}

std::vector<int> SpareOrder(PlayerInfo& player, const CardManager& cards) {
    std::vector<std::pair<int, int>> scored;  // (score, id)
    for (const Card& c : cards.m_Cards) {
        const CardInfo& rec = player.GetCardInfo(c.m_Id);
        if (rec.m_Unlocked != 1 || rec.m_CardPiece <= 0) continue;
        // Sorts by rarity value first, then by most pieces: within one rarity, 12 pieces score 7
        // lower than 5 and come first. The step of 10000 keeps the rarities apart up to that many
        // pieces.
        scored.push_back({static_cast<int>(c.m_CardRarity) * 10000 - rec.m_CardPiece, c.m_Id});
    }
    std::stable_sort(scored.begin(), scored.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<int> ids;
    for (const auto& [score, id] : scored) ids.push_back(id);
    return ids;
}

// Returns one id per piece, repeated, the form Exchange counts. If all spare pieces together miss
// the target, all of them are returned, and Exchange would refuse that offer.
std::vector<int> AutoFill(PlayerInfo& player, const CardManager& cards, CARD_RARITY target) {
    struct Tile {
        int id;
        CARD_RARITY rarity;
        int pieces;
    };
    std::vector<Tile> tiles;
    int total = 0;
    for (int id : SpareOrder(player, cards)) {
        const CARD_RARITY rarity = cards.GetCardRarity(id);
        const int pieces = player.GetCardInfo(id).m_CardPiece;
        tiles.push_back({id, rarity, pieces});
        total += pieces * ExchangePoints(rarity);
    }
    const int goal = ExchangeTarget(target);
    std::vector<int> taken(tiles.size(), 0);
    if (total < goal) {
        for (size_t i = 0; i < tiles.size(); ++i) taken[i] = tiles[i].pieces;
    } else {
        int points = 0;
        // Takes pieces in spare order until the goal is met. The last piece can overshoot, and the
        // next two loops hand back what is not needed. For a goal of 20 with 8 RARE, 1 EPIC and 1
        // LEGEND piece, taken in that order, the sum is 8 + 10 + 25 = 43; returning the EPIC
        // leaves 33, returning the 8 RARE leaves 25, and the LEGEND piece alone remains.
        for (size_t i = 0; i < tiles.size() && points < goal; ++i)
            while (taken[i] < tiles[i].pieces && points < goal) {
                ++taken[i];
                points += ExchangePoints(tiles[i].rarity);
            }
        // An EPIC piece is worth 10, so it goes back only while the surplus is at least 10; the
        // sum cannot fall below the goal.
        for (size_t i = 0; i < tiles.size() && points - goal >= 10; ++i)
            while (tiles[i].rarity == CARD_RARITY::EPIC && taken[i] > 0 && points - goal >= 10) {
                --taken[i];
                points -= 10;
            }
        // Runs from the end, so the RARE cards with the fewest pieces get theirs back first.
        for (size_t i = tiles.size(); i-- > 0 && points > goal;)
            while (tiles[i].rarity == CARD_RARITY::RARE && taken[i] > 0 && points > goal) {
                --taken[i];
                points -= 1;
            }
    }
    std::vector<int> out;
    for (size_t i = 0; i < tiles.size(); ++i) out.insert(out.end(), taken[i], tiles[i].id);
    return out;
}

}  // namespace CardDraw
}  // namespace mh
