#pragma once
// The chests' card draw: which rarity a chest gives under the two guarantee
// counters, which card of that rarity the current bank hands out, buying
// chests with diamonds and the exchange of spare pieces for a new card.
//
// Every draw goes through a `DrawSource`, in a fixed call order, so the same
// seed draws the same cards and a test can script each value:
//   1. the chest's roll R = Int(0, 100), always drawn;
//   2. the card's index among the candidates, Int(0, count), always drawn;
//   3. for a RARE card in world 1 whose must-have card is out of reach, an
//      index among the owned must-have cards, drawn only when one is owned.

#include <vector>

#include "core/ProgressionEnums.h"
#include "core/RoomEnums.h"

namespace mh {

class PlayerInfo;
class CardManager;

/// The random draws of the card screens.
class DrawSource {
  public:
    virtual ~DrawSource() = default;
    /// A uniform integer in [minInclusive, maxExclusive).
    virtual int Int(int minInclusive, int maxExclusive);
    /// The game's seeded source.
    static DrawSource& Game();
};

/// One opened chest.
struct ChestDraw {
    CARD_RARITY m_Rarity = CARD_RARITY::RARE;
    int m_CardId = 0;    ///< 0: nothing was drawn (no chest to open)
    bool m_New = false;  ///< the card was not owned before
    int m_Pieces = 0;    ///< the record's pieces after the draw (the event pool's inside an event)
};

namespace CardDraw {

/// The chest's rarity roll from R in [0, 100) and the counters as the chest
/// left them (read after its count-down); changes nothing.
CARD_RARITY RarityOf(CARD_RARITY chest, int roll, int numReachEpic, int numReachLegend);

/// The card rooms a world's chests never hand out (world 4 and the event
/// world 101: none).
bool IsExcludedRoom(int world, CARD_ROOM room);

/// A card of that rarity for that world: a uniform pick among the catalogue's
/// cards of the rarity outside the world's excluded rooms (all cards of the
/// rarity when none is left, then any card), then for RARE the must-have
/// override. 0 only for an empty catalogue.
int PickCard(PlayerInfo& player, const CardManager& cards, CARD_RARITY rarity, int world,
             DrawSource& source);

/// True when a chest of that rarity can be opened now: a key (EPIC, LEGEND),
/// or a ready free chest with today's allowance left (RARE).
bool CanOpen(const PlayerInfo& player, CARD_RARITY chest);

/// Opens one chest: takes its key (or the free chest), counts the guarantee
/// down, draws rarity and card, adds the card (a piece, or owned), saves it,
/// counts the quest step and sets "FirstOpenCard". Without a chest to open
/// nothing changes and the result's card id is 0.
ChestDraw OpenChest(PlayerInfo& player, const CardManager& cards, CARD_RARITY chest, int world,
                    DrawSource& source);

/// Diamonds for `count` chests of that rarity (0 for the free chest).
int ChestPrice(CARD_RARITY chest, int count);
/// Buys `count` EPIC or LEGEND chests: the diamonds are taken and the keys
/// added. False, and nothing spent, when the diamonds fall short or the
/// chest is the free one.
bool BuyChests(PlayerInfo& player, CARD_RARITY chest, int count);

/// Exchange points of one spare piece: RARE 1, EPIC 10, LEGEND 25.
int ExchangePoints(CARD_RARITY rarity);
/// Points an exchange needs for a card of the target rarity: EPIC 20, LEGEND 100.
int ExchangeTarget(CARD_RARITY target);

/// The exchange's pick: uniform among the cards of the target rarity that are
/// not among `given` (all of that rarity when none is left), in catalogue
/// order. 0 for a rarity without a card.
int ExchangeCard(const CardManager& cards, CARD_RARITY target, const std::vector<int>& given,
                 DrawSource& source);

/// One piece of each id in `given` (ids may repeat), as selected in the
/// exchange tab, for a card of `target`: the new card is drawn first, then
/// the pieces are taken. False, and nothing changes, when the points fall
/// short of the target or a card lacks the pieces. `drawn` is the new card.
bool Exchange(PlayerInfo& player, const CardManager& cards, CARD_RARITY target,
              const std::vector<int>& given, DrawSource& source, int& drawn);

/// The owned cards with spare pieces as the exchange lists them: by rarity
/// x 10000 - pieces, lowest first (RARE cards with the most pieces lead,
/// LEGEND cards come last); equal scores keep id order.
std::vector<int> SpareOrder(PlayerInfo& player, const CardManager& cards);

/// The exchange tab's auto-fill: the piece ids to give (one entry a piece)
/// from the owned cards' spare pieces, for that target.
std::vector<int> AutoFill(PlayerInfo& player, const CardManager& cards, CARD_RARITY target);

}  // namespace CardDraw
}  // namespace mh
