/*
 * Orders cards by reducing each to one integer. The collection and the assignment list both walk
 * the catalogue, collect (score, id) pairs, sort them stably by falling score and return the ids
 * alone. Scores are worked out anew from the player's records on each call, so a changed rank or
 * assignment shows in the next list. The two price functions stand apart from the sorting.
 */
#include "core/CardRanking.h"

#include <algorithm>
#include <cmath>

#include "core/CardManager.h"
#include "core/GlobalConfig.h"
#include "core/IngameEventManager.h"
#include "core/PlayerInfo.h"

namespace mh::CardRanking {

int CollectionScore(const CardInfo& rec, CARD_RARITY rarity) {
    const int r = static_cast<int>(rarity);
    if (rec.m_Unlocked != 1) return r;
    // With rarity value 1, rank 2, level 0 and 150 pieces this is 10000 + 2000 + 0 + 99 = 12099.
    return r * 10000 + rec.m_Rank * 1000 + rec.m_Level * 100 + std::clamp(rec.m_CardPiece, 0, 99);
}

std::vector<int> CollectionOrder(PlayerInfo& player, const CardManager& cards) {
    std::vector<std::pair<int, int>> scored;  // (score, id)
    for (const Card& c : cards.m_Cards)
        scored.push_back({CollectionScore(player.GetCardInfo(c.m_Id), c.m_CardRarity), c.m_Id});
    std::stable_sort(scored.begin(), scored.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<int> out;
    for (const auto& s : scored) out.push_back(s.second);
    return out;
}

int AssignScore(PlayerInfo& player, const CardManager& cards, int cardId, ROOM_TYPE room,
                int world) {
    const Card* card = cards.GetCard(cardId);
    if (!card) return 0;
    const int rank = player.GetCardInfo(cardId).m_Rank;
    const bool fits = card->m_Room == CardManager::GetCardRoomByRoom(room);
    int score = 0;
    if (fits)
        for (size_t i = 0; i < card->m_Abilities.size() && i < card->m_AbilityStats.size(); ++i)
            score += static_cast<int>(card->m_AbilityStats[i] * rank);
    // A RARE card of rank 3 adds 20 x 3 = 60 here, on top of its rarity value.
    score += static_cast<int>(card->m_CardRarity) +
             static_cast<int>(CardManager::GetBaseIncomeByRarity(card->m_CardRarity) * rank);
    const ROOM_TYPE working = player.GetRoomAssiningCard(world, cardId);
    // One point is enough to put an idle card ahead of an otherwise equal one that would have to
    // leave its room.
    if (working != ROOM_TYPE::DEFAULT && working != room) score -= 1;
    // AssignOrder only counts fitting cards, so bestFit describes the head of the list because
    // this bonus outweighs the other terms.
    if (fits) score += 50000;
    return score;
}

std::vector<int> AssignOrder(PlayerInfo& player, const CardManager& cards, ROOM_TYPE room,
                             int world, int& bestFit) {
    bestFit = 0;
    const int here = player.GetAssignedCardFromRoom(room, world, 0);
    std::vector<std::pair<int, int>> scored;
    for (const Card& c : cards.m_Cards) {
        if (c.m_Id == here || player.GetCardInfo(c.m_Id).m_Unlocked != 1) continue;
        if (IngameEventManager::m_Playing) {
            bool inEvent = false;
            for (const IECardInfo& e : player.m_IngameEvent.m_CardInfos)
                inEvent |= e.m_Id == c.m_Id;
            if (!inEvent) continue;
        }
        // Counted after the filters above, so bestFit covers only cards that are in the list.
        if (c.m_Room == CardManager::GetCardRoomByRoom(room)) ++bestFit;
        scored.push_back({AssignScore(player, cards, c.m_Id, room, world), c.m_Id});
    }
    std::stable_sort(scored.begin(), scored.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<int> out;
    for (const auto& s : scored) out.push_back(s.second);
    return out;
}

int MissingPiecesPrice(CARD_RARITY rarity, int missing) {
    return missing > 0 ? CardManager::GetCardPrice(rarity) * missing : 0;
}

int EventMissingPiecesPrice(int missing, int cardPerRank, int machineLevel) {
    if (missing <= 0) return 0;
    // Both limits keep c at 1 or more, so the division is defined. With cardPerRank 4 and
    // machineLevel 250, c is 4 x 3 = 12, and 6 missing pieces cost half of IE_CARD_PRICE.
    const int c = std::max(1, cardPerRank) * (std::max(0, machineLevel) / 100 + 1);
    const float price = static_cast<float>(missing) / static_cast<float>(c) *
                        static_cast<float>(GlobalConfig::IE_CARD_PRICE);
    // rint rounds halves to the even neighbour in the default rounding mode.
    return std::max(1, static_cast<int>(std::rint(price)));
}

}  // namespace mh::CardRanking
