#pragma once
// Manager cards as the rooms see them: a card's definition and the catalogue
// that finds it by id. The card collection, ranks and chests are the cards'
// own subsystem; this is the least the rooms need of it.

#include <string>
#include <vector>

#include "progression/ProgressionEnums.h"
#include "rooms/RoomEnums.h"

namespace mh {

/// A manager card definition.
struct Card {
    int m_Id = 0;  ///< from 1
    CARD_ROOM m_Room = CARD_ROOM::CUSTOMER;
    std::vector<CARD_ABILITY> m_Abilities;
    std::vector<double> m_AbilityStats;  ///< per cent, same positions as m_Abilities
    CARD_RARITY m_CardRarity = CARD_RARITY::RARE;
    std::string m_CardName;
};

class CardManager {
  public:
    /// The definition with that id (ids from 1), null when there is none.
    static const Card* GetCard(int id);
    /// Replaces the catalogue; card i + 1 is entry i.
    static void SetCards(std::vector<Card> cards);
    /// The card room of a room kind; CUSTOMER (0) for values outside 0 to 14.
    static CARD_ROOM GetCardRoomByRoom(ROOM_TYPE type);
};

}  // namespace mh
