#pragma once
// The manager-card catalogue and its rules: the 33 card definitions and the
// must-have lists (read from data/Cards/Cards.json), the two-way maps between
// card rooms and room kinds, the rank and price tables, the texts the card
// screens show, the free-chest refill counter and the HUD badges.
//
// The manager lives in the scene of the managers kept across loads, so the
// three-hour free-chest refill counts also while no card screen is open.

#include <string>
#include <string_view>
#include <vector>

#include "core/ProgressionEnums.h"
#include "core/RoomEnums.h"
#include "core/TimeRefillUnit.h"
#include "platform/JsonFile.h"
#include "platform/Math.h"
#include "platform/Object.h"

namespace mh {

class PlayerInfo;

/// One card definition (authored data).
struct Card {
    int m_Id = 1;                        ///< 1 to 33; the position in the catalogue plus one
    std::string m_CardName = "Manager";  ///< shown unchanged (not localised)
    std::string m_Description;           ///< an authoring note, read by nothing
    CARD_RARITY m_CardRarity = CARD_RARITY::RARE;
    CARD_ROOM m_Room = CARD_ROOM::CUSTOMER;
    std::vector<CARD_ABILITY> m_Abilities;  ///< an ability may appear more than once
    std::vector<double> m_AbilityStats;     ///< per-cent bonus of each ability at rank 1
};

/// What the HUD shows of the cards (CardManager::GetBadges).
struct CardBadges {
    int m_RankUpReady = 0;         ///< records ready to rank up; the manager badge hides at 0
    bool m_InEvent = false;        ///< inside an event the shop badge is left as it is
    int m_Shop = 0;                ///< free chest + epic keys + legend keys; hidden at 0
    bool m_ManagerButton = false;  ///< the HUD's manager button is shown
};

class CardManager : public plat::Component {
  public:
    /// The game's card manager, or null when none exists.
    static CardManager* Instance();

    /// The catalogue file under the data root, without its ".json", read at
    /// the start when no catalogue was set; empty reads nothing.
    std::string m_CatalogueFile;

    // Pictures by name (icon names of the UI's icon font) and colours.
    std::vector<plat::Color> m_CardRarityColors;   ///< by rarity
    std::vector<std::string> m_CardRaritySprites;  ///< by rarity; index 3 = the event piece pool
    std::vector<std::string> m_ChestRaritySprites, m_ChestRarityCoverSprites;  ///< by rarity
    std::vector<std::string> m_CardAvatarSprites;                              ///< by card id - 1
    std::vector<std::string> m_CardRoomSprites;                                ///< by CARD_ROOM
    std::vector<std::string> m_CardAbilitySprites;                             ///< by CARD_ABILITY

    /// The catalogue: card id i at index i - 1.
    std::vector<Card> m_Cards;
    /// Card ids that rare draws hand out first, in worlds 1 (and the event
    /// world), 2, 3 and 4.
    std::vector<int> m_MustHaveCards, m_MustHaveCardsW2, m_MustHaveCardsW3, m_MustHaveCardsW4;
    /// The free chest: one every 3 h, cap 1, default 1. Its step start is
    /// saved under "LastTimeAddrefill_free_chest", as the saves have it.
    TimeRefillUnit m_RefillFreeChest{10800, 1, 1, "refill_free_chest"};

    /// Reads a catalogue document. It must hold exactly 33 cards with ids 1
    /// to 33 in order, member names of the enumerations, as many stats as
    /// abilities and must-have ids of the catalogue. On the first fault
    /// nothing changes and `error` names the card or list and the fix.
    bool LoadCatalogue(const plat::Json& doc, std::string& error);
    /// Reads m_CatalogueFile; a missing or faulty file leaves the catalogue
    /// empty (every card lookup answers null) and logs why.
    bool LoadCatalogueFile();

    // ---- lookups (an id outside the catalogue answers null / "") -------------------
    /// The card with that id, or null for an id outside the catalogue.
    const Card* GetCard(int id) const;
    /// The rarity of card `id` (RARE for an id outside the catalogue).
    CARD_RARITY GetCardRarity(int id) const;
    std::string GetCardAvatar(int id) const;
    plat::Color GetCardRarityColor(CARD_RARITY rarity) const;
    std::string GetCardRaritySprite(int rarity) const;
    std::string GetCardRoomSprite(CARD_ROOM cardRoom) const;
    std::string GetCardAbilitySprite(CARD_ABILITY ability) const;
    std::string GetChestRaritySprite(CARD_RARITY rarity) const;
    std::string GetChestRarityCoverSprite(CARD_RARITY rarity) const;

    // ---- free chest ----------------------------------------------------------------
    int GetFreeChest() const { return m_RefillFreeChest.m_CurrentValue; }
    void ConsumeFreeChest() { m_RefillFreeChest.Consume(); }
    void SkipWaitFreeChest() { m_RefillFreeChest.Reset(); }
    /// "x1" while a free chest is ready, else the wait as "hh:mm:ss".
    std::string GetTimeRefillFreeChest() const {
        return m_RefillFreeChest.GetTimeToNextAdd(3, "x1");
    }

    // ---- must-have cards -----------------------------------------------------------
    /// The first card of the current world's must-have list the player does
    /// not own yet, or 0 when every one is owned.
    int GetMustHaveCard() const;
    /// The owned cards of world 1's must-have list, in list order.
    std::vector<int> GetMustHaveCardUnlocked() const;

    // ---- rule tables ---------------------------------------------------------------
    /// The card room of a room kind (CUSTOMER for kinds without one).
    static CARD_ROOM GetCardRoomByRoom(ROOM_TYPE type);
    /// The room kind of a card room (RESOURCE gives OilRig; other values Customers).
    static ROOM_TYPE GetRoomByCardRoom(CARD_ROOM cardRoom);
    /// False for NightSecurity and ParkingLot: no manager works there.
    static bool IsSupportManager(ROOM_TYPE type);
    /// The rank bonus in per cent: 100 x rank - 100.
    static int IncresedStatByRank(int rank) { return 100 * rank - 100; }
    /// The income base of a rarity in per cent: RARE 20, EPIC 50, LEGEND 100, else 5.
    static int GetBaseIncomeByRarity(CARD_RARITY rarity);
    /// Diamonds per missing piece: RARE 20, EPIC 200, LEGEND 600, else 500.
    static int GetCardPrice(CARD_RARITY rarity);
    /// Diamonds per refunded piece of a dust: RARE 5, EPIC 10, LEGEND 50, else 500.
    static int GetCardDustPrice(CARD_RARITY rarity);
    /// Pieces needed from that rank to the next: 1, 2, 5, 10 for ranks 1 to
    /// 4, 20 for 5 to 19, 100000 for 20 and 21, 0 for any other rank.
    static int GetNextRankRequiredCard(int rank);
    /// Pieces a card of that rank has spent since rank 1 (the sum of the
    /// table above): 0 up to rank 1, then 1, 3, 8, 18, and 20 x rank - 82
    /// from rank 6.
    static int GetPieceFromCardRank(int rank);

    // ---- texts ---------------------------------------------------------------------
    /// Junior, senior or expert; "unexpected rarity" for another value.
    static std::string RarityToDisplayString(CARD_RARITY rarity);
    /// The chest's title; "unexpected rarity" for another value.
    static std::string RarityToChestDisplayString(CARD_RARITY rarity);
    /// The room word of a card room in localisation ids ("" for PARKING,
    /// NIGHT_SECURITY and values outside the enumeration).
    static std::string_view RoomWord(CARD_ROOM cardRoom);
    static std::string GetNameRoomCard(const Card& card) {
        return std::string(RoomWord(card.m_Room));
    }
    /// The text of "Card_Description_" + rarity word + room word.
    static std::string GetLocalizeCard_Description(const Card& card);
    /// The title of a card room: its own title for the laundry, the oil rooms
    /// and the cruise; otherwise the title of that room of the current world,
    /// or "unexpected Room" when the world has none.
    static std::string GetRoomNameByCardRoom(CARD_ROOM cardRoom);
    /// A whole number when the value is whole to within rounding, else one decimal.
    static std::string Format(double value);
    /// "<color=\"white\">" + ability + "</color>+" + value + "%".
    static std::string AbilityToDisplayString(CARD_ABILITY ability, double value);
    /// The ability's name alone (the cost reduction has its own summary id).
    static std::string AbilityToSummaryString(CARD_ABILITY ability);
    /// "-" for COST_REDUCED, "+" for every other ability.
    static std::string AbilityToSummaryNumString(CARD_ABILITY ability);

    // ---- HUD badges ----------------------------------------------------------------
    /// The badges for that player state (see CardBadges).
    CardBadges GetBadges(PlayerInfo& player) const;
    /// Shows the badges on the screen once the game has appeared.
    void UpdateNoti();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
};

}  // namespace mh
