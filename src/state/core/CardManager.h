#pragma once
// The manager-card catalogue and its rule tables. So far what the player
// state asks of it: card definitions by id, the room a card belongs to, the
// rank and rarity bonuses, and the free-chest refill counter.

#include <string>
#include <vector>

#include "core/ProgressionEnums.h"
#include "core/RoomEnums.h"
#include "core/TimeRefillUnit.h"
#include "platform/Object.h"

namespace mh {

/// One card definition (authored data).
struct Card {
    int m_Id = 1;  ///< 1 to 33; the position in the catalogue plus one
    std::string m_CardName;
    CARD_RARITY m_CardRarity = CARD_RARITY::RARE;
    CARD_ROOM m_Room = CARD_ROOM::CUSTOMER;
    std::vector<CARD_ABILITY> m_Abilities;  ///< an ability may appear more than once
    std::vector<double> m_AbilityStats;     ///< per-cent bonus of each ability at rank 1
};

class CardManager : public plat::Component {
  public:
    /// The game's card manager, or null when none exists.
    static CardManager* Instance();

    /// The catalogue: card id i at index i - 1.
    std::vector<Card> m_Cards;
    /// The free chest: one every 3 h, cap 1.
    TimeRefillUnit m_RefillFreeChest{10800, 1, 1, "refill_free_chest"};

    /// The card with that id, or null for an id outside the catalogue.
    const Card* GetCard(int id) const;
    int GetFreeChest() const { return m_RefillFreeChest.m_CurrentValue; }
    void ConsumeFreeChest() { m_RefillFreeChest.Consume(); }

    /// The card room of a room kind (CUSTOMER for kinds without one).
    static CARD_ROOM GetCardRoomByRoom(ROOM_TYPE type);
    /// The rank bonus in per cent: 100 x rank - 100.
    static int IncresedStatByRank(int rank) { return 100 * rank - 100; }
    /// The income base of a rarity in per cent: RARE 20, EPIC 50, LEGEND 100, else 5.
    static int GetBaseIncomeByRarity(CARD_RARITY rarity);
    /// Pieces needed from that rank to the next.
    static int GetNextRankRequiredCard(int rank);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
};

}  // namespace mh
