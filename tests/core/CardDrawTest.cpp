// Chests, the card draw, buying chests and the exchange, with scripted draws.

#include <deque>

#include "core/CardDraw.h"
#include "core/CardManager.h"
#include "core/GameManager.h"
#include "core/IngameEventManager.h"
#include "support/SaveFixture.h"

namespace mh {
namespace {

using plat::PlayerPrefs;

// Hands out the given values in order and records each range asked for.
class ScriptedSource : public DrawSource {
  public:
    // Takes the draws in the order in which the code under test will ask for them.
    explicit ScriptedSource(std::deque<int> values) : m_values(std::move(values)) {}
    // The range is recorded before the script is consulted, so a draw beyond the script still
    // shows up in m_ranges. Such a draw fails the test but returns minInclusive, which lets the
    // caller finish with a value in range.
    int Int(int minInclusive, int maxExclusive) override {
        m_ranges.push_back({minInclusive, maxExclusive});
        if (m_values.empty()) {
            ADD_FAILURE() << "a draw beyond the script";
            return minInclusive;
        }
        const int v = m_values.front();
        m_values.pop_front();
        // The range is half-open, so a scripted 100 for a draw from 0 to 100 is reported as an
        // error.
        EXPECT_GE(v, minInclusive);
        EXPECT_LT(v, maxExclusive);
        return v;
    }
    // Values not handed out yet. Tests check that this ends empty, which proves that no expected
    // draw was skipped.
    std::deque<int> m_values;
    std::vector<std::pair<int, int>> m_ranges;
};

// Gives each test a small card set, a game in scene 1 and a fresh player with eight free chests
// available.
class Chests : public test::SaveFixture {
  protected:
    void SetUp() override {
        SaveFixture::SetUp();
        m_cards = plat::Engine::Get().CreateObject("Cards")->AddComponent<CardManager>();
        auto card = [](int id, CARD_RARITY r, CARD_ROOM room) {
            Card c;
            c.m_Id = id;
            c.m_CardRarity = r;
            c.m_Room = room;
            return c;
        };
        using R = CARD_RARITY;
        // Ids 1, 2, 3 and 7 are RARE, 4 and 5 EPIC, 6 and 8 LEGEND. Scripted indexes count through
        // a rarity in this order, so moving or adding a card changes the expected ids in the tests
        // below.
        m_cards->m_Cards = {
            card(1, R::RARE, CARD_ROOM::CUSTOMER),    card(2, R::RARE, CARD_ROOM::MONEY_LAUNDRY),
            card(3, R::RARE, CARD_ROOM::VAULT),       card(4, R::EPIC, CARD_ROOM::VIP_LOAN),
            card(5, R::EPIC, CARD_ROOM::CUSTOMER),    card(6, R::LEGEND, CARD_ROOM::CUSTOMER),
            card(7, R::RARE, CARD_ROOM::MONEY_PRINT), card(8, R::LEGEND, CARD_ROOM::RESOURCE),
        };
        m_gm = plat::Engine::Get().CreateObject("Game")->AddComponent<GameManager>();
        m_gm->m_idScene = 1;
        m_player = &NewPlayer(1);
        m_player->GetAllCardData();
        m_gm->m_PlayerInfo = m_player;
        m_player->m_FreeChestAvailable = 8;
    }
    // m_Playing is static and outlives the fixture; left on by the event test, it would put later
    // tests inside an event.
    void TearDown() override {
        IngameEventManager::m_Playing = false;
        SaveFixture::TearDown();
    }
    CardManager* m_cards = nullptr;
    GameManager* m_gm = nullptr;
    PlayerInfo* m_player = nullptr;
};

TEST_F(Chests, EachChestFollowsItsGuaranteeCountersAndTakesItsKey) {
    // Counters before, the two scripted draws (a roll for the rarity, then an index among its
    // cards), and the expected card, counters and keys after.
    struct Row {
        const char* what;
        CARD_RARITY chest;
        int epicBefore, legendBefore;
        int roll, index;
        CARD_RARITY rarity;
        int card;
        int epicAfter, legendAfter, keysAfter;
    };
    using R = CARD_RARITY;
    // World 1 hands out RARE 1, 3, 7 (the laundry's card is left out), EPIC
    // 4, 5 and LEGEND 6 (the oil room's card is left out).
    const Row rows[] = {
        {"free chest, fresh counters: only RARE", R::RARE, 10, 10, 99, 1, R::RARE, 3, 10, 10, 0},
        {"free chest, epic counter 9: only RARE", R::RARE, 9, 10, 95, 2, R::RARE, 7, 9, 10, 0},
        {"free chest, epic counter 8: 88 is EPIC", R::RARE, 8, 10, 88, 0, R::EPIC, 4, 8, 10, 0},
        {"free chest, epic counter 8: 87 is RARE", R::RARE, 8, 10, 87, 0, R::RARE, 1, 8, 10, 0},
        {"free chest, epic counter 8: 99 is LEGEND", R::RARE, 8, 10, 99, 0, R::LEGEND, 6, 8, 10, 0},
        {"epic chest, RARE counts down", R::EPIC, 10, 10, 50, 0, R::RARE, 1, 9, 10, 2},
        {"epic chest, EPIC resets", R::EPIC, 5, 10, 98, 1, R::EPIC, 5, 10, 10, 2},
        {"epic chest, LEGEND keeps counting", R::EPIC, 5, 10, 99, 0, R::LEGEND, 6, 4, 10, 2},
        {"epic chest, the tenth is EPIC", R::EPIC, 1, 10, 0, 0, R::EPIC, 4, 10, 10, 2},
        {"epic chest, no floor below 0", R::EPIC, 0, 10, 0, 1, R::EPIC, 5, 10, 10, 2},
        {"legend chest, first after a reset is EPIC", R::LEGEND, 10, 10, 99, 0, R::EPIC, 4, 10, 9,
         2},
        {"legend chest, 89 is LEGEND", R::LEGEND, 10, 5, 89, 0, R::LEGEND, 6, 10, 10, 2},
        {"legend chest, 88 is EPIC", R::LEGEND, 10, 5, 88, 1, R::EPIC, 5, 10, 4, 2},
        {"legend chest, the tenth is LEGEND", R::LEGEND, 10, 1, 0, 0, R::LEGEND, 6, 10, 10, 2},
    };
    // Each counter starts at 10 and guarantees its rarity at 1, even on a roll of 0. In an epic
    // chest only EPIC resets it, so a LEGEND takes 5 to 4. In a legend chest a LEGEND resets it
    // and an EPIC lowers it, as 10 to 9. Free chests read the epic counter but leave it alone.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The rows share one player, so counters, keys and the daily allowance are set again each
        // time.
        m_player->m_NumReachEpic = row.epicBefore;
        m_player->m_NumReachLegend = row.legendBefore;
        m_player->m_KeyEpic = m_player->m_KeyLegend = 3;
        m_player->m_FreeChestAvailable = 8;
        // Opening a free chest starts its wait, so without this the next free chest row would find
        // none ready.
        m_cards->SkipWaitFreeChest();
        ScriptedSource src({row.roll, row.index});
        const ChestDraw got = CardDraw::OpenChest(*m_player, *m_cards, row.chest, 1, src);
        EXPECT_EQ(got.m_Rarity, row.rarity);
        EXPECT_EQ(got.m_CardId, row.card);
        EXPECT_EQ(m_player->m_NumReachEpic, row.epicAfter);
        EXPECT_EQ(m_player->m_NumReachLegend, row.legendAfter);
        // An epic chest moves only the epic counter and a legend chest only the legend one, so the
        // saved value is checked just for the chest opened.
        if (row.chest == R::EPIC) {
            EXPECT_EQ(PlayerPrefs::GetInt("key_reach_epic"), row.epicAfter);
        }
        if (row.chest == R::LEGEND) {
            EXPECT_EQ(PlayerPrefs::GetInt("key_reach_legend"), row.legendAfter);
        }
        EXPECT_EQ(m_player->GetKey(row.chest), row.keysAfter);
        if (row.chest == R::RARE) {
            EXPECT_EQ(m_player->m_FreeChestAvailable, 7);
        }
        EXPECT_TRUE(src.m_values.empty());
        // Must stop the test on failure, because the next line reads the first element. The two
        // draws are the roll and the index.
        ASSERT_EQ(src.m_ranges.size(), 2u);
        EXPECT_EQ(src.m_ranges[0], std::make_pair(0, 100));
    }
}

TEST_F(Chests, RareCardsFollowTheWorldsMustHaveList) {
    // mustHave is world 1's list and owned the ids already unlocked. The vault is the one room
    // whose state varies.
    struct Row {
        const char* what;
        int world;
        std::vector<int> mustHave;
        std::vector<int> owned;
        bool vaultOpen;
        std::deque<int> draws;  // the index, then the owned pick if made
        int card;
    };
    // Index 0 is card 1 and index 2 card 7 in the RARE pool 1, 3, 7. In the first row index 0
    // picks card 1, yet the must-have card 7 is handed out. In the third, card 3 waits for the
    // vault, so a second draw picks among the owned must-have cards, which is just card 1.
    const Row rows[] = {
        {"print room locked: the must-have card anyway", 1, {7}, {}, false, {0}, 7},
        {"its room open: the must-have card", 1, {3}, {}, true, {0}, 3},
        {"its room locked: an owned must-have card again", 1, {1, 3}, {1}, false, {2, 0}, 1},
        {"locked and none owned: the first pick, no third draw", 1, {3}, {}, false, {2}, 7},
        {"every must-have owned: the first pick", 1, {1}, {1}, false, {1}, 3},
        {"world 2: its list's card at once", 2, {}, {}, false, {0}, 3},
        {"the event world: world 1's list, no extra draw", 101, {8}, {}, false, {0}, 8},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Saved data is wiped before the cards are loaded again, so cards unlocked for one row do
        // not count as owned in the next.
        PlayerPrefs::DeleteAll();
        m_player->GetAllCardData();
        m_player->m_Rooms.clear();
        m_cards->m_MustHaveCards = row.mustHave;
        m_cards->m_MustHaveCardsW2 = {3};
        for (int id : row.owned) m_player->GetCardInfo(id).m_Unlocked = 1;
        m_player->SetRoomUnlocked(ROOM_TYPE::Vault, row.world, row.vaultOpen ? 1 : 0);
        ScriptedSource src(row.draws);
        EXPECT_EQ(CardDraw::PickCard(*m_player, *m_cards, CARD_RARITY::RARE, row.world, src),
                  row.card);
        // A value left over would mean that the second draw of the locked-room case did not
        // happen.
        EXPECT_TRUE(src.m_values.empty());
    }
}

TEST_F(Chests, ADrawnCardIsOwnedThenGainsPiecesAndIsSaved) {
    m_player->m_KeyEpic = 2;
    m_player->m_NumReachEpic = 10;
    // Each chest uses two draws. A roll of 0 with the counter at 10, then 9, gives RARE both
    // times, and index 0 is card 1 both times.
    ScriptedSource src({0, 0, 0, 0});
    const ChestDraw first = CardDraw::OpenChest(*m_player, *m_cards, CARD_RARITY::EPIC, 1, src);
    EXPECT_TRUE(first.m_New);
    const ChestDraw second = CardDraw::OpenChest(*m_player, *m_cards, CARD_RARITY::EPIC, 1, src);
    EXPECT_FALSE(second.m_New);
    // The first copy only unlocks the card; the second adds a piece, so the saved text below shows
    // one piece and not two.
    EXPECT_EQ(second.m_Pieces, 1);
    EXPECT_EQ(PlayerPrefs::GetString("key_card_data1"),
              R"({"m_Id":1,"m_Level":1,"m_Rank":1,"m_Unlocked":1,"m_CardPiece":1})");
    EXPECT_EQ(PlayerPrefs::GetInt("FirstOpenCard"), 1);
    EXPECT_EQ(m_player->GetKey(CARD_RARITY::EPIC), 0);
}

TEST_F(Chests, WithoutAChestNothingIsDrawnOrSpent) {
    m_player->m_KeyEpic = 0;
    m_player->m_NumReachEpic = 10;
    // With an empty script, any draw at all fails the test.
    ScriptedSource none({});
    // A card id of 0 is how OpenChest reports that nothing was opened; keys and counters must then
    // stay as they were.
    EXPECT_EQ(CardDraw::OpenChest(*m_player, *m_cards, CARD_RARITY::EPIC, 1, none).m_CardId, 0);
    EXPECT_EQ(m_player->m_KeyEpic, 0);
    EXPECT_EQ(m_player->m_NumReachEpic, 10);
    // A ready free chest with no allowance left today, and a waiting one.
    m_player->m_FreeChestAvailable = 0;
    EXPECT_EQ(CardDraw::OpenChest(*m_player, *m_cards, CARD_RARITY::RARE, 1, none).m_CardId, 0);
    m_player->m_FreeChestAvailable = 8;
    // Puts the free chest back into its wait, so this time the allowance is there but the chest is
    // not ready.
    m_cards->ConsumeFreeChest();
    EXPECT_EQ(CardDraw::OpenChest(*m_player, *m_cards, CARD_RARITY::RARE, 1, none).m_CardId, 0);
    EXPECT_EQ(m_player->m_FreeChestAvailable, 8);
    EXPECT_TRUE(none.m_ranges.empty());
}

TEST_F(Chests, BuyingTenLegendChestsNeedsTheirWholePrice) {
    // One diamond short of 2500. The purchase must be refused as a whole, without selling the
    // chests that 2499 could pay for.
    m_player->m_TotalDiamond = 2499;
    EXPECT_FALSE(CardDraw::BuyChests(*m_player, CARD_RARITY::LEGEND, 10));
    EXPECT_EQ(m_player->m_TotalDiamond, 2499);
    EXPECT_EQ(m_player->m_KeyLegend, 0);
    m_player->m_TotalDiamond = 2500;
    EXPECT_TRUE(CardDraw::BuyChests(*m_player, CARD_RARITY::LEGEND, 10));
    EXPECT_EQ(m_player->m_TotalDiamond, 0);
    EXPECT_EQ(m_player->m_KeyLegend, 10);
    EXPECT_EQ(PlayerPrefs::GetInt("key_key_legend"), 10);
    EXPECT_FALSE(CardDraw::BuyChests(*m_player, CARD_RARITY::RARE, 1));
}

TEST_F(Chests, InsideAnEventADrawnEventCardGoesToTheEventsPiecePool) {
    IECardInfo copy;
    copy.m_Id = 6;
    // The event has its own copy of card 6, which is what makes a drawn card 6 count as an event
    // card.
    copy.m_Unlocked = 1;
    copy.m_Rank = 1;
    m_player->m_IngameEvent.m_CardInfos = {copy};
    IngameEventManager::m_Playing = true;
    m_player->m_KeyLegend = 1;
    // At 1 the next legend chest must give a LEGEND, so the roll of 0 still leads to card 6 at
    // index 0.
    m_player->m_NumReachLegend = 1;
    ScriptedSource src({0, 0});
    const ChestDraw got = CardDraw::OpenChest(*m_player, *m_cards, CARD_RARITY::LEGEND, 101, src);
    EXPECT_EQ(got.m_CardId, 6);
    EXPECT_EQ(m_player->m_IngameEvent.m_CardPiece, 1);
    EXPECT_EQ(PlayerPrefs::GetInt("key_ie_card_piece"), 1);
}

TEST_F(Chests, TheExchangeDrawsAmongTheRarityLessTheGivenCards) {
    ScriptedSource src({0, 0, 1});
    // Taking card 4 out of the EPIC cards 4 and 5 leaves one candidate, hence the range 0 to 1
    // checked below. The given card 1 is RARE and changes nothing.
    EXPECT_EQ(CardDraw::ExchangeCard(*m_cards, CARD_RARITY::EPIC, {4, 1}, src), 5);
    // Every card of the rarity given: any of them again.
    EXPECT_EQ(CardDraw::ExchangeCard(*m_cards, CARD_RARITY::EPIC, {4, 5}, src), 4);
    EXPECT_EQ(CardDraw::ExchangeCard(*m_cards, CARD_RARITY::LEGEND, {}, src),
              8);  // no bank exclusion
    // The LEGEND draw covers two cards because the exchange keeps card 8, which chests in world 1
    // leave out.
    EXPECT_EQ(src.m_ranges, (std::vector<std::pair<int, int>>{{0, 1}, {0, 2}, {0, 2}}));
}

TEST_F(Chests, AnExchangeTakesTheGivenPiecesAndAddsTheDrawnCard) {
    CardInfo& r1 = m_player->GetCardInfo(1);
    r1.m_Unlocked = 1;
    r1.m_CardPiece = 12;
    CardInfo& e4 = m_player->GetCardInfo(4);
    e4.m_Unlocked = 1;
    e4.m_CardPiece = 1;
    // Parentheses matter: this is ten copies of id 1, while braces would make a list of 10 and 1.
    // At 1 point per RARE and 10 per EPIC, the whole offer is worth the 20 points an EPIC card
    // costs.
    std::vector<int> given(10, 1);
    given.push_back(4);
    int drawn = 0;
    // An empty script also proves that a refused exchange stops before it draws.
    ScriptedSource shortScript({});
    // 19 points fall short of an EPIC card.
    EXPECT_FALSE(CardDraw::Exchange(*m_player, *m_cards, CARD_RARITY::EPIC,
                                    std::vector<int>(given.begin() + 1, given.end()), shortScript,
                                    drawn));
    EXPECT_EQ(r1.m_CardPiece, 12);
    ScriptedSource src({0});
    ASSERT_TRUE(CardDraw::Exchange(*m_player, *m_cards, CARD_RARITY::EPIC, given, src, drawn));
    EXPECT_EQ(drawn, 5);
    // r1 and e4 refer to the player's own records, so they show the new counts: 12 - 10 = 2 and 1
    // - 1 = 0.
    EXPECT_EQ(r1.m_CardPiece, 2);
    EXPECT_EQ(e4.m_CardPiece, 0);
    // Card 5 was not owned, so it is unlocked with no pieces, as the saved text confirms.
    EXPECT_EQ(m_player->GetCardInfo(5).m_Unlocked, 1);
    EXPECT_EQ(PlayerPrefs::GetString("key_card_data5"),
              R"({"m_Id":5,"m_Level":1,"m_Rank":1,"m_Unlocked":1,"m_CardPiece":0})");
    EXPECT_EQ(PlayerPrefs::GetString("key_card_data1"),
              R"({"m_Id":1,"m_Level":1,"m_Rank":1,"m_Unlocked":1,"m_CardPiece":2})");
}

TEST_F(Chests, AutoFillReachesTheTargetWithTheLeastOverpay) {
    // Pieces held of cards 1, 4 and 6, one card per rarity, and the points that the chosen offer
    // must add up to.
    struct Row {
        const char* what;
        CARD_RARITY target;
        int rarePieces, epicPieces, legendPieces;
        int points;
    };
    // With points of 1, 10 and 25, the first row holds 5 + 20 = 25 and dropping the five RARE
    // pieces leaves exactly 20. The second holds 5 + 80 + 25 = 110, and one EPIC less makes 100.
    // The last holds only 13 and offers it all, so a result can fall short of the target.
    const Row rows[] = {
        {"5 RARE + 2 EPIC for 20: the RARE come out", CARD_RARITY::EPIC, 5, 2, 0, 20},
        {"5 RARE + 8 EPIC + 1 LEGEND for 100: one EPIC out", CARD_RARITY::LEGEND, 5, 8, 1, 100},
        {"one LEGEND for 20: 25", CARD_RARITY::EPIC, 0, 0, 1, 25},
        {"not enough: everything goes in", CARD_RARITY::LEGEND, 3, 1, 0, 13},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Sets both fields even for 0 pieces, which clears what the previous row left on the card.
        auto set = [&](int id, int pieces) {
            CardInfo& c = m_player->GetCardInfo(id);
            c.m_Unlocked = pieces > 0 ? 1 : 0;
            c.m_CardPiece = pieces;
        };
        set(1, row.rarePieces);
        set(4, row.epicPieces);
        set(6, row.legendPieces);
        int points = 0;
        // The returned list names one id per piece, so a card given several times is counted
        // several times.
        for (int id : CardDraw::AutoFill(*m_player, *m_cards, row.target))
            points += CardDraw::ExchangePoints(m_cards->GetCardRarity(id));
        EXPECT_EQ(points, row.points);
    }
}

}  // namespace
}  // namespace mh
