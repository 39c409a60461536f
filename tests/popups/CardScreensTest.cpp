// The card screens: rank-up with pieces and with bought pieces, dust, the
// assignment list's order, the exchange tab through its confirmation and
// reveal, and card records across a restart and a cloud copy.

#include <algorithm>

#include "core/CardDraw.h"
#include "core/CardManager.h"
#include "core/CardRanking.h"
#include "core/GameEvents.h"
#include "core/GameManager.h"
#include "popups/CardScreens.h"
#include "support/SaveFixture.h"

namespace mh {
namespace {

using plat::PlayerPrefs;

// Gives each test a fresh save, five known cards and a player in scene 1. The popups under test
// are built by hand on bare objects, so a test calls their handlers directly and then reads the
// player's records, the saved text or the popup's own fields.
class CardScreens : public test::SaveFixture {
  protected:
    void SetUp() override {
        SaveFixture::SetUp();
        m_cards = plat::Engine::Get().CreateObject("Cards")->AddComponent<CardManager>();
        // Each card carries a single INCOME_INCREASED ability, so two cards built with the same
        // rarity, room and stat differ in nothing but their id.
        auto card = [](int id, CARD_RARITY r, CARD_ROOM room, double stat) {
            Card c;
            c.m_Id = id;
            c.m_CardRarity = r;
            c.m_Room = room;
            c.m_Abilities = {CARD_ABILITY::INCOME_INCREASED};
            c.m_AbilityStats = {stat};
            return c;
        };
        using R = CARD_RARITY;
        // Cards 1 and 4 are deliberate twins (RARE, CUSTOMER, 10), which leaves only ownership,
        // rank, pieces or assignment to tell them apart. Card 2 is the only EPIC and card 3 the
        // only LEGEND, and the exchange test depends on that single EPIC to know which card comes
        // back.
        m_cards->m_Cards = {
            card(1, R::RARE, CARD_ROOM::CUSTOMER, 10), card(2, R::EPIC, CARD_ROOM::CUSTOMER, 10),
            card(3, R::LEGEND, CARD_ROOM::VAULT, 30),  card(4, R::RARE, CARD_ROOM::CUSTOMER, 10),
            card(5, R::RARE, CARD_ROOM::VAULT, 10),
        };
        m_gm = plat::Engine::Get().CreateObject("Game")->AddComponent<GameManager>();
        m_gm->m_idScene = 1;
        m_player = &NewPlayer(1);
        m_player->GetAllCardData();
        m_gm->m_PlayerInfo = m_player;
    }
    // Puts a card into a chosen state by writing its record and saving it, with no draw or
    // purchase involved. The returned reference is the player's own record, so a test can keep it
    // and see what a popup changes later. A second call for the same id overwrites rank and
    // pieces.
    CardInfo& Own(int id, int rank, int pieces) {
        CardInfo& c = m_player->GetCardInfo(id);
        c.m_Unlocked = 1;
        c.m_Rank = rank;
        c.m_CardPiece = pieces;
        c.Save();
        return c;
    }
    PopupCardInfo* Detail(int id) {
        auto* info = plat::Engine::Get().CreateObject("Info")->AddComponent<PopupCardInfo>();
        info->Setup(id);
        return info;
    }
    CardManager* m_cards = nullptr;
    GameManager* m_gm = nullptr;
    PlayerInfo* m_player = nullptr;
};

// Going from rank 2 to 3 costs 2 of the 3 pieces, so 1 is left. The saved text is compared as
// well, because a record changed only in memory would be lost at the next start.
TEST_F(CardScreens, RankUpSpendsThePiecesAndTheLastRankStops) {
    CardInfo& c = Own(1, 2, 3);
    PopupCardInfo* info = Detail(1);
    // Cleared after the popup is set up, so that the event found below can only come from the
    // rank-up.
    m_events.clear();
    info->OnRankUp();
    // Its refresh has the quests look again (a quest may ask for the rank).
    EXPECT_NE(std::find(m_events.begin(), m_events.end(), GameEvents::UpdateTaskComplete.Name()),
              m_events.end());
    EXPECT_EQ(c.m_Rank, 3);
    EXPECT_EQ(c.m_CardPiece, 1);
    EXPECT_EQ(PlayerPrefs::GetString("key_card_data1"),
              R"({"m_Id":1,"m_Level":1,"m_Rank":3,"m_Unlocked":1,"m_CardPiece":1})");
    EXPECT_TRUE(info->m_ButtonDust->gameObject()->activeSelf()) << "rank 3 can be dusted";
    // Rank 20 is the last one. The 500 pieces make sure that the refusal is due to the rank and
    // not to a lack of pieces.
    Own(1, 20, 500);
    info->OnRankUp();
    EXPECT_EQ(c.m_Rank, 20);
    EXPECT_EQ(c.m_CardPiece, 500);
    // Rank 1 shows no dust.
    Own(4, 1, 0);
    info->Setup(4);
    EXPECT_FALSE(info->m_ButtonDust->gameObject()->activeSelf());
}

TEST_F(CardScreens, MissingPiecesAreBoughtOnceAndRankTheCardUp) {
    CardInfo& c = Own(2, 4, 3);  // EPIC: 7 of 10 missing at 200 each
    PopupCardInfo* info = Detail(2);
    // One diamond short of the 7 x 200 = 1400 that the missing pieces cost.
    m_player->m_TotalDiamond = 1399;
    // With too few pieces OnRankUp does not rank up but opens the group that offers the missing
    // ones. OnBuyPieces acts on that offer, so the two are called in this order.
    info->OnRankUp();
    EXPECT_TRUE(info->m_MissingGroup->activeSelf());
    EXPECT_NE(info->m_TextMissing->text.find("1400"), std::string::npos);
    info->OnBuyPieces();
    EXPECT_EQ(m_player->m_TotalDiamond, 1399) << "short of diamonds: nothing spent";
    EXPECT_EQ(c.m_Rank, 4);

    m_player->m_TotalDiamond = 3000;
    info->OnRankUp();
    info->OnBuyPieces();
    // The first tap leaves 3000 - 1400 = 1600, which would still cover another 1400. The unchanged
    // balance therefore shows that the second tap is ignored, not that the purse was too small.
    info->OnBuyPieces();  // a double tap
    EXPECT_EQ(m_player->m_TotalDiamond, 1600);
    EXPECT_EQ(c.m_Rank, 5);
    EXPECT_EQ(c.m_CardPiece, 0);
    EXPECT_EQ(PlayerPrefs::GetInt("TotalDiamond"), 1600);
}

TEST_F(CardScreens, DustTakesTheCardBackToRankOneForItsPrice) {
    // One row for a LEGEND and one for a RARE card: 38 pieces back for 1900 diamonds is 50 a
    // piece, 1 piece for 5 diamonds is 5 a piece.
    struct Row {
        int id, rank, refund, price;
    } rows[] = {{3, 6, 38, 1900}, {1, 2, 1, 5}};
    for (const Row& row : rows) {
        CardInfo& c = Own(row.id, row.rank, 0);
        // The 10 extra diamonds make the charge exact: 10 must remain. In the second row they
        // would even pay the price of 5 again, so a second tap that still charged would show.
        m_player->m_TotalDiamond = row.price + 10;
        PopupCardInfo* info = Detail(row.id);
        info->OnDust();
        info->OnConfirmDust();
        info->OnConfirmDust();  // a second tap
        EXPECT_EQ(c.m_Rank, 1);
        EXPECT_EQ(c.m_CardPiece, row.refund);
        EXPECT_EQ(m_player->m_TotalDiamond, 10);
    }
}

TEST_F(CardScreens, TheAssignmentListPutsTheRoomsKindFirstAndACardWorkingElsewhereBelowItsTwin) {
    Own(1, 1, 0);
    Own(4, 1, 0);  // card 1's twin
    Own(3, 1, 0);  // a LEGEND of another kind
    Own(5, 1, 0);
    m_player->SetRoomUnlocked(ROOM_TYPE::Customers, 1, 1);
    m_player->SetRoomUnlocked(ROOM_TYPE::Vault, 1, 1);
    m_player->AssignCardToRoom(ROOM_TYPE::Vault, 1, 1);  // card 1 works in the vault
    int best = 0;
    // Cards 4 and 1 match the room's kind and lead, although card 3 is a LEGEND. Card 1 follows
    // its twin because it works in the vault, and card 5 comes last as a RARE of the other kind.
    // Card 2 is not owned and is left out.
    EXPECT_EQ(CardRanking::AssignOrder(*m_player, *m_cards, ROOM_TYPE::Customers, 1, best),
              (std::vector<int>{4, 1, 3, 5}));
    EXPECT_EQ(best, 2);
    // A lead of exactly 1 means that working elsewhere only breaks a tie between otherwise equal
    // cards.
    EXPECT_EQ(CardRanking::AssignScore(*m_player, *m_cards, 4, ROOM_TYPE::Customers, 1) -
                  CardRanking::AssignScore(*m_player, *m_cards, 1, ROOM_TYPE::Customers, 1),
              1);

    // The popup moves card 1 after asking; the vault is left without a manager.
    auto* assign = plat::Engine::Get().CreateObject("Assign")->AddComponent<PopupCardAssign>();
    assign->Setup(ROOM_TYPE::Customers);
    assign->OnAssign(1);
    EXPECT_EQ(m_player->GetAssignedCardFromRoom(ROOM_TYPE::Customers, 1, -1), 1);
    EXPECT_EQ(m_player->GetAssignedCardFromRoom(ROOM_TYPE::Vault, 1, -1), 0);
    // The fallback of -1 tells a saved 0, an emptied room, from a key that was never written.
    EXPECT_EQ(PlayerPrefs::GetInt("UR_C61", -1), 0);
    // With its own kind working there the shop offer hides.
    EXPECT_FALSE(assign->m_ButtonShop->gameObject()->activeSelf());
}

TEST_F(CardScreens, TheCollectionSortsOwnedCardsByRarityRankLevelAndPieces) {
    Own(1, 2, 5);
    Own(4, 2, 7);
    Own(2, 1, 0);
    // Card 2 is first as the EPIC, even at rank 1. Cards 4 and 1 tie on rarity, rank and level, so
    // 7 pieces beat 5. Cards 3 and 5 are not owned and come after all owned cards, the LEGEND
    // included.
    EXPECT_EQ(CardRanking::CollectionOrder(*m_player, *m_cards), (std::vector<int>{2, 4, 1, 3, 5}));
    // A pile of spare pieces does not lift a card past a higher rank.
    Own(4, 2, 5000);
    Own(1, 3, 0);
    // Index 1 is the place behind the EPIC card, which stays first. Card 1 at rank 3 with no
    // pieces now takes it from card 4 at rank 2 with 5000.
    EXPECT_EQ(CardRanking::CollectionOrder(*m_player, *m_cards)[1], 1);
}

TEST_F(CardScreens, TheExchangeTabGivesPiecesOneByOneUpToTheTargetAndRevealsTheCardItGave) {
    Own(1, 1, 12);  // RARE, 12 spare
    Own(4, 1, 3);   // RARE, 3 spare
    Own(2, 1, 1);   // EPIC, 1 spare
    Own(5, 1, 0);   // owned, nothing spare: not listed
    // The order is the reverse of the confirmation's: the lowest rarity comes first, and within it
    // the card with the most spare pieces.
    EXPECT_EQ(CardDraw::SpareOrder(*m_player, *m_cards), (std::vector<int>{1, 4, 2}));

    auto* tab = plat::Engine::Get().CreateObject("Collection")->AddComponent<PopupCardCollection>();
    tab->OnTab(1);
    ASSERT_EQ(tab->m_PieceTiles[0].m_Tile.m_Id, 1) << "most RARE pieces first";
    // Three cards have spare pieces, so the fourth tile stays hidden.
    EXPECT_FALSE(tab->m_PieceTiles[3].m_Tile.m_Button->gameObject()->activeSelf());
    for (int i = 0; i < 5; ++i) tab->OnAddCard(4);  // only 3 are spare
    EXPECT_EQ(tab->GetCardAddedById(4), 3);
    EXPECT_EQ(tab->m_PieceTiles[1].m_Count->text, "3/3");
    EXPECT_TRUE(tab->m_PieceTiles[1].m_Remove->gameObject()->activeSelf());
    tab->OnRemoveCard(4);
    // Two RARE pieces make 2 points, so a RARE piece counts 1. That is short of the 20 needed and
    // the exchange button stays off.
    EXPECT_EQ(tab->SelectedPoints(), 2);
    EXPECT_FALSE(tab->m_Exchange->interactable);
    tab->OnAddCard(2);
    // Card 4 gives 2 points and the EPIC piece 10, which leaves room for 8 pieces of card 1. It
    // has 12 to spare, so the target ends the adding here and not the supply.
    for (int i = 0; i < 20; ++i) tab->OnAddCard(1);  // stops once 20 points are in
    EXPECT_EQ(tab->SelectedPoints(), 20);
    EXPECT_EQ(tab->GetCardAddedById(1), 8);
    EXPECT_TRUE(tab->m_Exchange->interactable);

    // The confirmation lists the pieces given, best card first.
    auto* confirm = plat::Engine::Get().CreateObject("Confirm")->AddComponent<PopupCardExchange>();
    // Created before the exchange, because OnExchange passes the drawn card on to this popup; the
    // test never hands it over itself.
    auto* claim = plat::Engine::Get().CreateObject("Claim")->AddComponent<PopupCardClaim>();
    confirm->Refresh();
    EXPECT_EQ(confirm->m_Tiles[0].m_Tile.m_Id, 2);
    EXPECT_EQ(confirm->m_Tiles[1].m_Count->text, "8/12");
    EXPECT_EQ(confirm->m_Tiles[2].m_Count->text, "2/3");
    EXPECT_FALSE(confirm->m_Tiles[3].m_Tile.m_Button->gameObject()->activeSelf());
    confirm->OnExchange();
    // The only EPIC card was among those given: it comes back with a piece.
    EXPECT_EQ(claim->m_Id, 2);
    EXPECT_EQ(m_player->GetCardInfo(2).m_CardPiece, 1);
    // What was not given stays: 12 - 8 = 4 and 3 - 2 = 1. The selection is emptied too, so the
    // same pieces cannot be offered a second time.
    EXPECT_EQ(m_player->GetCardInfo(1).m_CardPiece, 4);
    EXPECT_EQ(m_player->GetCardInfo(4).m_CardPiece, 1);
    EXPECT_TRUE(tab->m_Selected.empty());

    // The reveal: open, the card flips in, then its bonuses.
    claim->OnEnable();
    EXPECT_FALSE(claim->m_ButtonShowResult->gameObject()->activeSelf());
    claim->OnOpen();
    EXPECT_FALSE(claim->m_ButtonOpen->gameObject()->activeSelf());
    // The limit of 100 frames turns a reveal that never finishes into a failed assertion below
    // instead of an endless loop.
    for (int f = 0; f < 100 && !claim->m_ButtonShowResult->gameObject()->activeSelf(); ++f)
        plat::Engine::Get().Step();
    ASSERT_TRUE(claim->m_ButtonShowResult->gameObject()->activeSelf());
    claim->OnShowResult();
    EXPECT_TRUE(claim->m_GroupResult->activeSelf());
    EXPECT_NE(claim->m_CardAbilities[0].m_Desc->text.find("10%"), std::string::npos);
    EXPECT_NE(claim->m_CardAbilities[1].m_Desc->text.find("Base income +50%"), std::string::npos);
}

TEST_F(CardScreens, CardRecordsSurviveARestartAndACloudCopy) {
    Own(3, 4, 6);
    m_player->m_KeyEpic = 1;
    m_player->m_NumReachEpic = 10;
    // Returns the lower bound of each draw, which makes the chest's result the same in every run:
    // card 1.
    struct Fixed : DrawSource {
        int Int(int lo, int) override { return lo; }
    } first;
    const ChestDraw d = CardDraw::OpenChest(*m_player, *m_cards, CARD_RARITY::EPIC, 1, first);
    ASSERT_EQ(d.m_CardId, 1);
    const std::string copy = m_player->ToJsonString();

    // Reads the player back from the saved values. Card 1 was not owned before the chest, so its
    // unlock and the epic counter, down from 10 to 9, show that the draw itself was saved.
    PlayerInfo& restarted = LoadedPlayer(1);
    EXPECT_EQ(restarted.GetCardInfo(3).ToJsonText(), m_player->GetCardInfo(3).ToJsonText());
    EXPECT_EQ(restarted.GetCardInfo(1).m_Unlocked, 1);
    EXPECT_EQ(restarted.m_NumReachEpic, 9);

    // Empties the store, so that whatever is found afterwards can only come from the copy.
    PlayerPrefs::DeleteAll();
    PlayerInfo& wiped = NewPlayer(1);
    ASSERT_EQ(wiped.RestoreCopy(copy), "");
    // Loaded once more after the restore, so the check covers what RestoreCopy wrote to the store
    // and not just what it left in memory. An empty string from RestoreCopy means success.
    PlayerInfo& reloaded = LoadedPlayer(1);
    EXPECT_EQ(reloaded.GetCardInfo(3).ToJsonText(),
              R"({"m_Id":3,"m_Level":1,"m_Rank":4,"m_Unlocked":1,"m_CardPiece":6})");
    EXPECT_EQ(reloaded.GetCardInfo(1).m_Unlocked, 1);
}

}  // namespace
}  // namespace mh
