#pragma once
// How the card screens order their tiles and what a rank-up costs.

#include <vector>

#include "core/ProgressionEnums.h"
#include "core/RoomEnums.h"

namespace mh {

class PlayerInfo;
class CardManager;
struct CardInfo;

namespace CardRanking {

/// A collection tile's score: owned cards rarity x 10000 + rank x 1000 +
/// level x 100 + pieces (pieces held at 99, so a pile of spare pieces never
/// lifts a card past a higher rank); an unowned card scores its rarity.
int CollectionScore(const CardInfo& rec, CARD_RARITY rarity);
/// The collection's card ids, highest score first; equal scores keep id order.
std::vector<int> CollectionOrder(PlayerInfo& player, const CardManager& cards);

/// The assignment list's score of an owned card for a room of kind `room`:
/// the sum of its abilities' values (stat x rank, truncated) when its room
/// fits, plus its rarity and its base income x rank (truncated), one less
/// when it works in another room of the world, 50000 more for the room's own
/// kind.
int AssignScore(PlayerInfo& player, const CardManager& cards, int cardId, ROOM_TYPE room,
                int world);
/// The owned cards for the room's assignment list, best first, the card
/// working there left out; `bestFit` is how many lead the list being of the
/// room's own kind.
std::vector<int> AssignOrder(PlayerInfo& player, const CardManager& cards, ROOM_TYPE room,
                             int world, int& bestFit);

/// Diamonds for the pieces a card lacks to rank up: the rarity's price per
/// piece. 0 when nothing is missing.
int MissingPiecesPrice(CARD_RARITY rarity, int missing);
/// The same inside an in-game event: missing / c x IE_CARD_PRICE with c =
/// cardPerRank x (machineLevel / 100, whole division, + 1), in single
/// precision and rounded to the nearest whole number, halves to the even
/// one. Never below 1 while pieces are missing, so a rank-up is never free;
/// a configuration without cards per rank counts as 1.
int EventMissingPiecesPrice(int missing, int cardPerRank, int machineLevel);

}  // namespace CardRanking
}  // namespace mh
