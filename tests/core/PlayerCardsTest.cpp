// Manager cards in the player state: assignment to rooms, bonuses, records.

#include "core/CardManager.h"
#include "core/GameManager.h"
#include "rooms/Room.h"
#include "support/SaveFixture.h"

namespace mh {
namespace {

using plat::PlayerPrefs;

// A room that records what the player state tells it.
class RecordingRoom : public Room {
  public:
    // Kept in call order. The tests compare the whole list, so an extra, missing or swapped
    // notification fails them.
    std::vector<std::string> calls;
    void OnAssign(const Card* card) override {
        // A null card is logged as id 0 instead of being dereferenced.
        calls.push_back("assign " + std::to_string(card ? card->m_Id : 0));
    }
    void OnUnAssign() override { calls.push_back("unassign"); }
};

// Gives each test a four-card catalogue and a game manager for world 1 whose two rooms log what
// they are told.
class Cards : public test::SaveFixture {
  protected:
    void SetUp() override {
        SaveFixture::SetUp();
        m_cards = plat::Engine::Get().CreateObject("Cards")->AddComponent<CardManager>();
        auto card = [](int id, CARD_RARITY r, CARD_ROOM room, std::vector<CARD_ABILITY> a,
                       std::vector<double> s) {
            Card c;
            c.m_Id = id;
            c.m_CardRarity = r;
            c.m_Room = room;
            c.m_Abilities = std::move(a);
            c.m_AbilityStats = std::move(s);
            return c;
        };
        using A = CARD_ABILITY;
        // Abilities and stats pair up by position. Card 2 lists the income ability twice, with 10
        // and 2, and card 4 has the same room and rarity without the repeat, so the two show what
        // the repeat adds.
        m_cards->m_Cards = {
            card(1, CARD_RARITY::RARE, CARD_ROOM::CUSTOMER, {A::INCOME_INCREASED, A::COST_REDUCED},
                 {10, 5}),
            card(2, CARD_RARITY::EPIC, CARD_ROOM::VIP_LOAN,
                 {A::INCOME_INCREASED, A::COST_REDUCED, A::INCOME_INCREASED}, {10, 5, 2}),
            card(3, CARD_RARITY::LEGEND, CARD_ROOM::RESOURCE, {A::PRODUCTION_SPEED_INCREASED}, {8}),
            card(4, CARD_RARITY::EPIC, CARD_ROOM::VIP_LOAN, {A::INCOME_INCREASED, A::COST_REDUCED},
                 {10, 5}),
        };
        m_gm = plat::Engine::Get().CreateObject("Game")->AddComponent<GameManager>();
        // The order fixes the indexes the tests use: m_rooms[0] is Customers and m_rooms[1] is
        // Vault.
        for (ROOM_TYPE t : {ROOM_TYPE::Customers, ROOM_TYPE::Vault}) {
            auto* r = plat::Engine::Get().CreateObject("Room")->AddComponent<RecordingRoom>();
            r->m_type = t;
            m_gm->m_listRoom.push_back(r);
            m_rooms.push_back(r);
        }
        // Matches the world passed to NewPlayer in Player(), so the assignments made for world 1
        // concern the rooms registered here.
        m_gm->m_idScene = 1;
    }
    // Loads the card records straight after creating the player. A test that needs stored card
    // text must therefore write it to PlayerPrefs before calling this.
    PlayerInfo& Player() {
        PlayerInfo& p = NewPlayer(1);
        p.GetAllCardData();
        return p;
    }
    CardManager* m_cards = nullptr;
    GameManager* m_gm = nullptr;
    std::vector<RecordingRoom*> m_rooms;
};

// A card sits in at most one room of a world. Moving it to the vault must clear the customers'
// record, store both changes and notify both rooms.
TEST_F(Cards, AssigningMovesTheCardBetweenRoomsOfTheWorld) {
    PlayerInfo& p = Player();
    p.SetRoomUnlocked(ROOM_TYPE::Customers, 1, 1);
    p.SetRoomUnlocked(ROOM_TYPE::Vault, 1, 1);
    // Same card, other world: the two moves below are made in world 1 and must leave this record
    // holding card 1.
    p.m_Rooms.push_back({ROOM_TYPE::Vault, 2, 1, 1});  // world 2's vault holds it too

    p.AssignCardToRoom(ROOM_TYPE::Customers, 1, 1);
    EXPECT_EQ(p.GetRoomAssiningCard(1, 1), ROOM_TYPE::Customers);
    EXPECT_EQ(PlayerPrefs::GetInt("UR_C21"), 1);
    p.AssignCardToRoom(ROOM_TYPE::Vault, 1, 1);
    EXPECT_EQ(p.GetRoomAssiningCard(1, 1), ROOM_TYPE::Vault);
    // The default of -1 tells a stored 0 apart from a missing key, so this proves that the cleared
    // room was written.
    EXPECT_EQ(PlayerPrefs::GetInt("UR_C21", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("UR_C61"), 1);
    EXPECT_EQ(p.GetAssignedCardFromRoom(ROOM_TYPE::Vault, 2, -1), 1);
    EXPECT_EQ(m_rooms[0]->calls, (std::vector<std::string>{"assign 1", "unassign"}));
    EXPECT_EQ(m_rooms[1]->calls, (std::vector<std::string>{"assign 1"}));
}

// The target room must be checked before the card leaves its old one. Otherwise a refused move
// would strand the card in no room.
TEST_F(Cards, AssigningToARoomWithoutARecordChangesNothing) {
    PlayerInfo& p = Player();
    p.SetRoomUnlocked(ROOM_TYPE::Customers, 1, 1);
    p.AssignCardToRoom(ROOM_TYPE::Customers, 1, 2);
    // Drops the entry from the valid assignment above, so the empty log later speaks only for the
    // refused move.
    m_rooms[0]->calls.clear();
    p.AssignCardToRoom(ROOM_TYPE::Vault, 1, 2);
    EXPECT_EQ(p.GetRoomAssiningCard(1, 2), ROOM_TYPE::Customers);
    EXPECT_TRUE(m_rooms[0]->calls.empty());
    // A card that was never assigned answers DEFAULT.
    EXPECT_EQ(p.GetRoomAssiningCard(1, 9), ROOM_TYPE::DEFAULT);
}

// The card's own percentages are multiplied by rank and count only in its matching room. A base of
// 20, 50 or 100 by rarity, also times rank, is added to income in any of the rooms tried. Card 2
// at rank 3 in its room gives (10 + 2) * 3 + 50 * 3 = 186, and in the vault at rank 1 only the
// base of 50.
TEST_F(Cards, TheBonusScalesWithRankAndTheRarityBaseAppliesInAnyRoom) {
    PlayerInfo& p = Player();
    using A = CARD_ABILITY;
    struct Case {
        int card, rank;
        ROOM_TYPE room;
        A ability;
        double percent;
    } cases[] = {
        {1, 1, ROOM_TYPE::Customers, A::INCOME_INCREASED, 10 + 20},
        {1, 1, ROOM_TYPE::Vault, A::INCOME_INCREASED, 20},  // the rarity base only
        {1, 3, ROOM_TYPE::Customers, A::INCOME_INCREASED, 30 + 60},
        {1, 3, ROOM_TYPE::Customers, A::COST_REDUCED, 15},
        {1, 3, ROOM_TYPE::Vault, A::COST_REDUCED, 0},
        {2, 3, ROOM_TYPE::VIPLoan, A::INCOME_INCREASED, 36 + 150},  // repeated ability adds
        {2, 1, ROOM_TYPE::Vault, A::INCOME_INCREASED, 50},
        {3, 1, ROOM_TYPE::Vault, A::INCOME_INCREASED, 100},
        {3, 2, ROOM_TYPE::OilComplex, A::PRODUCTION_SPEED_INCREASED, 16},
        {4, 3, ROOM_TYPE::VIPLoan, A::INCOME_INCREASED, 10 * 3 + 50 * 3},
        {4, 3, ROOM_TYPE::VIPLoan, A::COST_REDUCED, 15},
        {4, 3, ROOM_TYPE::Vault, A::INCOME_INCREASED, 150},
        {4, 3, ROOM_TYPE::Vault, A::COST_REDUCED, 0},
        {9, 1, ROOM_TYPE::Customers, A::INCOME_INCREASED, 0},  // no such card
    };
    for (const Case& c : cases) {
        // Each row sets its own rank because the player is shared by the whole loop. Card 9 is
        // left alone, as it stands for an id outside the catalogue.
        if (c.card <= 4) p.GetCardInfo(c.card).m_Rank = c.rank;
        EXPECT_DOUBLE_EQ(p.GetCardStat(c.room, c.card, c.ability), c.percent)
            << "card " << c.card << " rank " << c.rank;
    }
}

// The id in the storage key wins over the one in the text: the record under 7 claims to be 99 but
// must come back as 7 with its rank of 4 kept.
TEST_F(Cards, CardRecordsComeFromTheirIdsAndFallBackOutsideTheList) {
    CardInfo saved;
    saved.m_Id = 99;  // a record whose text names another id
    saved.m_Rank = 4;
    saved.m_Unlocked = 1;
    PlayerPrefs::SetString("key_card_data7", saved.ToJsonText());
    PlayerPrefs::SetString("key_card_data8", "{not json");
    PlayerInfo& p = Player();
    EXPECT_EQ(p.GetCardInfo(7).m_Id, 7);
    EXPECT_EQ(p.GetCardInfo(7).m_Rank, 4);
    EXPECT_EQ(p.GetCardInfo(8).m_Rank, 1) << "unreadable text: a new card";
    // Only card 7 was stored as unlocked; the unreadable record 8 must not count as owned.
    EXPECT_EQ(p.GetAmountCardOwned(), 1);

    // A restored list shorter than the catalogue.
    p.m_CardInfos.resize(3);
    // Id 20 lies past the three remaining entries, so the lookup has to supply a fresh rank 1
    // record carrying the requested id.
    CardInfo& missing = p.GetCardInfo(20);
    EXPECT_EQ(missing.m_Id, 20);
    EXPECT_EQ(missing.m_Rank, 1);
    EXPECT_EQ(p.GetCardInfo(0).m_Unlocked, 0);
}

TEST_F(Cards, InsideAnEventTheEventCopiesAnswer) {
    PlayerInfo& p = Player();
    IECardInfo c;
    c.m_Id = 2;
    c.Load();
    p.m_IngameEvent.m_CardInfos = {c};
    p.m_IngameEvent.m_CardPiece = 1;
    // This static switch, not a field of the player, sends card lookups to the event's copies
    // first. It is set after the copies are in place.
    IngameEventManager::m_Playing = true;
    EXPECT_EQ(p.GetCardInfo(2).m_Unlocked, 1);
    EXPECT_TRUE(p.IsOwnedOneCard());
    EXPECT_EQ(p.GetCardInfo(3).m_Unlocked, 0) << "not in the event: the bank record";
    EXPECT_EQ(p.IsReadyForRankUp(), 0) << "no game manager holds this player state";
    // The rank-up check reads the player through the game manager, which is why the same state
    // answered 0 a moment earlier.
    m_gm->m_PlayerInfo = &p;
    EXPECT_EQ(p.IsReadyForRankUp(), 1) << "rank 1 needs one piece from the event pool";
}

}  // namespace
}  // namespace mh
