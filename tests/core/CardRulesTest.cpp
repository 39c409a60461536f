// The card catalogue and its rules: rank and price tables, room maps, texts,
// the shipped catalogue file, the saved records and the HUD badges.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "core/CardManager.h"
#include "core/CardRanking.h"
#include "core/CloudDocument.h"
#include "core/GameManager.h"
#include "core/IECardInfo.h"
#include "core/LocalizeManager.h"
#include "platform/JsonFile.h"
#include "support/SaveFixture.h"

namespace mh {
namespace {

using plat::PlayerPrefs;

// The two tables are checked against each other: the refund for rank r must equal the sum of the
// steps from rank 1 up to r, so a change to one step cost needs the matching change in
// GetPieceFromCardRank.
TEST(CardRules, RankTablesAndTheDustRefundFollowEachOther) {
    // Pieces from rank r to r + 1, r = 0 .. 22.
    const int need[23] = {0,  1,  2,  5,  10, 20, 20, 20, 20,     20,     20, 20,
                          20, 20, 20, 20, 20, 20, 20, 20, 100000, 100000, 0};
    for (int r = 0; r <= 22; ++r)
        EXPECT_EQ(CardManager::GetNextRankRequiredCard(r), need[r]) << "rank " << r;
    // A rank below the table asks for 0 pieces.
    EXPECT_EQ(CardManager::GetNextRankRequiredCard(-1), 0);
    // A dust refunds what the ranks cost since rank 1.
    int spent = 0;
    // The refund is compared before this rank's step is added, so at rank r the sum holds need[1]
    // to need[r - 1] and rank 1 refunds 0. The loop ends at rank 20, before the two 100000 steps
    // could enter the sum.
    for (int r = 1; r <= 20; ++r) {
        EXPECT_EQ(CardManager::GetPieceFromCardRank(r), spent) << "rank " << r;
        spent += need[r];
    }
    // Written out, rank 6 is 1 + 2 + 5 + 10 + 20 = 38, and rank 20 adds fourteen more steps of 20
    // to reach 318.
    EXPECT_EQ(CardManager::GetPieceFromCardRank(6), 38);
    EXPECT_EQ(CardManager::GetPieceFromCardRank(20), 318);
    // Ranks below 1 have cost nothing, so they refund nothing, and a negative rank must not turn
    // into a negative refund.
    EXPECT_EQ(CardManager::GetPieceFromCardRank(0), 0);
    EXPECT_EQ(CardManager::GetPieceFromCardRank(-3), 0);
    EXPECT_EQ(CardManager::IncresedStatByRank(3), 200);
}

TEST(CardRules, PricesByRarityWithTheirFallbackForOtherValues) {
    // A value beside the three rarities tested here, to reach the fallback of the three price
    // functions.
    const auto other = static_cast<CARD_RARITY>(7);
    struct Case {
        CARD_RARITY r;
        int base, piece, dust;
    } cases[] = {{CARD_RARITY::RARE, 20, 20, 5},
                 {CARD_RARITY::EPIC, 50, 200, 10},
                 {CARD_RARITY::LEGEND, 100, 600, 50},
                 {other, 5, 500, 500}};
    // The fallback is not simply the cheapest row: its base income of 5 is below RARE, while its
    // dust price of 500 is above LEGEND.
    for (const Case& c : cases) {
        EXPECT_EQ(CardManager::GetBaseIncomeByRarity(c.r), c.base);
        EXPECT_EQ(CardManager::GetCardPrice(c.r), c.piece);
        EXPECT_EQ(CardManager::GetCardDustPrice(c.r), c.dust);
    }
}

// The price is missing / c x 20, where c is the pieces per rank times a factor from the machine
// level. At level 0 the factor is 1, so 3 missing of 5 cost 12; at level 150 it is 2, so c is 10
// and the same 3 cost 6. With c = 1 the 2 missing pieces cost 2 x 20 = 40. The minimum of 1
// applies only when something is missing, which is why the last case stays at 0.
TEST(CardRules, AnEventsMissingPiecesAreDividedByItsPiecesPerRankAndRoundedHalfToEven) {
    struct Case {
        int missing, perRank, machineLevel, price;
    } cases[] = {
        {3, 5, 0, 12},   // 3 / 5 x 20
        {1, 8, 0, 2},    // 2.5 rounds to the even 2
        {3, 8, 0, 8},    // 7.5 rounds to the even 8
        {1, 50, 0, 1},   // 0.4 would be free: at least 1
        {3, 5, 150, 6},  // level 150: c = 5 x 2
        {2, 0, 0, 40},   // no pieces per rank configured: c = 1
        {0, 5, 0, 0},    // nothing missing
    };
    for (const Case& c : cases)
        EXPECT_EQ(CardRanking::EventMissingPiecesPrice(c.missing, c.perRank, c.machineLevel),
                  c.price)
            << c.missing << " missing, " << c.perRank << " per rank, level " << c.machineLevel;
}

TEST(CardRules, CardRoomsAndRoomKindsMapBothWays) {
    // The loop takes the kinds from the enum itself, so a kind added to ROOM_TYPE is tested here
    // at once and must either map back to itself or join the exceptions below.
    for (ROOM_TYPE t : EnumUtil::GetValues<ROOM_TYPE>()) {
        // The way back starts from the card room found here, so two kinds sharing one card room
        // cannot both return as themselves. OilComplex, for one, comes back as OilRig.
        const CARD_ROOM c = CardManager::GetCardRoomByRoom(t);
        const ROOM_TYPE back = CardManager::GetRoomByCardRoom(c);
        // Every kind comes back as itself, except those sharing a card room.
        if (t == ROOM_TYPE::OilComplex)
            EXPECT_EQ(back, ROOM_TYPE::OilRig);
        else if (t == ROOM_TYPE::DEFAULT || c == CARD_ROOM::CUSTOMER)
            EXPECT_EQ(back, ROOM_TYPE::Customers) << EnumUtil::ToString(t);
        else
            EXPECT_EQ(back, t) << EnumUtil::ToString(t);
    }
    // A number that is no card room falls back to Customers, the same answer DEFAULT gets above.
    EXPECT_EQ(CardManager::GetRoomByCardRoom(static_cast<CARD_ROOM>(40)), ROOM_TYPE::Customers);
    // The catalogue test below relies on this rule: a card may only belong to a room that takes
    // managers.
    EXPECT_FALSE(CardManager::IsSupportManager(ROOM_TYPE::NightSecurity));
    EXPECT_FALSE(CardManager::IsSupportManager(ROOM_TYPE::ParkingLot));
    EXPECT_TRUE(CardManager::IsSupportManager(ROOM_TYPE::Cruise));
}

TEST(CardRules, NumbersAndAbilityTextsAreFormattedForTheCardScreens) {
    EXPECT_EQ(CardManager::Format(15), "15");
    EXPECT_EQ(CardManager::Format(15.000000001), "15");  // whole to within rounding
    // 14.99 is not within the tolerance for a whole number, so it keeps its decimal and reads
    // "15.0", not "15".
    EXPECT_EQ(CardManager::Format(14.99), "15.0");       // below the whole: one decimal
    EXPECT_EQ(CardManager::Format(2.5), "2.5");
    // 0.25 lies exactly halfway between 0.2 and 0.3, and the text takes the even digit.
    EXPECT_EQ(CardManager::Format(0.25), "0.2");
    EXPECT_EQ(CardManager::Format(0), "0");
    // The text functions are static and get no localizer passed in, so one is put into a fresh
    // engine. The second reset at the end keeps its dictionary away from later tests.
    plat::Engine::Reset();
    auto* loc = plat::Engine::Get().CreateObject("Localize")->AddComponent<LocalizeManager>();
    // Only the keys these checks need are filled in, so each expected text points to the key it
    // was read from.
    loc->m_Dictionary = {{"UI_Card_AbilityToDisplay_CostReduced", "Cost"},
                         {"UI_Card_AbilityToSummary_CostReduced", "Cheaper"},
                         {"UI_Card_AbilityToDisplay_Income", "Income"},
                         {"Card_Description_Epic_VipLoan", "VIP senior"},
                         {"UI_PopUp_StarterPack_Lbl_Expert", "Expert"},
                         {"UI_Shop_Manager_Normal_CV", "Normal CV"}};
    using A = CARD_ABILITY;
    EXPECT_EQ(CardManager::AbilityToDisplayString(A::COST_REDUCED, 7.5),
              "<color=\"white\">Cost</color>+7.5%");
    // An ability outside the enum gives a fixed text instead of a lookup.
    EXPECT_EQ(CardManager::AbilityToDisplayString(static_cast<A>(9), 1), "unexpected ability!");
    EXPECT_EQ(CardManager::AbilityToSummaryString(A::COST_REDUCED), "Cheaper");
    // The dictionary has no summary entry for income; the one entry with this text is the display
    // key's.
    EXPECT_EQ(CardManager::AbilityToSummaryString(A::INCOME_INCREASED), "Income");
    EXPECT_EQ(CardManager::AbilityToSummaryNumString(A::COST_REDUCED), "-");
    EXPECT_EQ(CardManager::AbilityToSummaryNumString(A::ATTACK_INCREASED), "+");
    // Rarity names are borrowed from other screens: LEGEND reads the starter pack's "Expert"
    // label, and the chest name for EPIC reads the shop's "Normal CV".
    EXPECT_EQ(CardManager::RarityToDisplayString(CARD_RARITY::LEGEND), "Expert");
    EXPECT_EQ(CardManager::RarityToDisplayString(static_cast<CARD_RARITY>(3)), "unexpected rarity");
    EXPECT_EQ(CardManager::RarityToChestDisplayString(CARD_RARITY::EPIC), "Normal CV");
    // The description key is put together from rarity and room, so EPIC with VIP_LOAN finds
    // Card_Description_Epic_VipLoan.
    Card vip;
    vip.m_CardRarity = CARD_RARITY::EPIC;
    vip.m_Room = CARD_ROOM::VIP_LOAN;
    EXPECT_EQ(CardManager::GetLocalizeCard_Description(vip), "VIP senior");
    // A room that takes no managers has no card name, and the answer is an empty text.
    vip.m_Room = CARD_ROOM::NIGHT_SECURITY;
    EXPECT_EQ(CardManager::GetNameRoomCard(vip), "");
    EXPECT_EQ(CardManager::GetRoomNameByCardRoom(CARD_ROOM::VAULT), "unexpected Room")
        << "no world scene holds a vault";
    plat::Engine::Reset();
}

// ---- the catalogue file -------------------------------------------------------------------

plat::Json ShippedCatalogue() {
    // The file is parsed anew on each call, so a test may spoil its copy without touching the next
    // one. A failed read is reported with EXPECT, because ASSERT cannot be used in a function that
    // returns a value; the caller then gets a null document.
    std::string error;
    auto doc = plat::ReadJsonFile(plat::Application::dataRoot() + "/Cards/Cards.json", error);
    EXPECT_TRUE(doc) << error;
    return doc ? *doc : plat::Json();
}

TEST(CardCatalogue, TheShippedCatalogueHoldsThe33CardsOfRoomsThatTakeManagers) {
    // A plain CardManager without an engine object is enough here, since LoadCatalogue fills the
    // lists from the document alone.
    CardManager cm;
    std::string error;
    ASSERT_TRUE(cm.LoadCatalogue(ShippedCatalogue(), error)) << error;
    ASSERT_EQ(cm.m_Cards.size(), 33u);
    // Ids start at 1 and follow the order of the list, so the card with id n stands at index n -
    // 1.
    for (int id = 1; id <= 33; ++id) {
        const Card* c = cm.GetCard(id);
        ASSERT_TRUE(c);
        EXPECT_EQ(c->m_Id, id);
        EXPECT_TRUE(CardManager::IsSupportManager(CardManager::GetRoomByCardRoom(c->m_Room)))
            << "card " << id;
        EXPECT_FALSE(c->m_Abilities.empty()) << "card " << id;
        EXPECT_FALSE(cm.GetCardAvatar(id).empty());
    }
    // Both neighbours of the range 1 to 33 give a null pointer. Id 0 must stay free, because
    // GetMustHaveCard returns 0 for "no card".
    EXPECT_EQ(cm.GetCard(0), nullptr);
    EXPECT_EQ(cm.GetCard(34), nullptr);
    // Each of the four world lists must name at least one card, and only RARE ones.
    for (const auto* list : {&cm.m_MustHaveCards, &cm.m_MustHaveCardsW2, &cm.m_MustHaveCardsW3,
                             &cm.m_MustHaveCardsW4}) {
        ASSERT_FALSE(list->empty());
        for (int id : *list) EXPECT_EQ(cm.GetCardRarity(id), CARD_RARITY::RARE) << id;
    }
    EXPECT_EQ(cm.m_CardRaritySprites.size(), 4u) << "three rarities and the event pool";
    EXPECT_EQ(cm.m_CardRoomSprites.size(), 13u);
    EXPECT_EQ(cm.m_CardAbilitySprites.size(), 6u);
}

TEST(CardCatalogue, AFaultyCatalogueIsRefusedWithTheCardAndTheFixNamed) {
    // Each case damages one thing in a good document and names a part of the message it must
    // cause. Messages count cards from 1 while the JSON index counts from 0: index 6 is card 7,
    // and swapping indexes 3 and 4 puts id 5 in the place of card 4.
    struct Case {
        const char* what;
        std::function<void(plat::Json&)> spoil;
        const char* message;
    } cases[] = {
        {"a card short", [](plat::Json& d) { d["m_Cards"].erase(32); }, "list of 33 cards"},
        {"ids out of order", [](plat::Json& d) { std::swap(d["m_Cards"][3], d["m_Cards"][4]); },
         "card 4: m_Id must be 4"},
        {"an unknown room", [](plat::Json& d) { d["m_Cards"][6]["m_Room"] = "KITCHEN"; },
         "card 7.m_Room: expected a member name of CARD_ROOM"},
        {"a stat missing", [](plat::Json& d) { d["m_Cards"][0]["m_AbilityStats"].erase(0); },
         "card 1: m_Abilities and m_AbilityStats must be lists of the same length"},
        {"a must-have id outside the catalogue",
         [](plat::Json& d) { d["m_MustHaveCardsW3"].push_back(34); },
         "m_MustHaveCardsW3: 34 is not a card id"},
    };
    // Every case starts from a fresh document and a fresh manager, so one fault cannot hide
    // another.
    for (const Case& c : cases) {
        plat::Json doc = ShippedCatalogue();
        c.spoil(doc);
        CardManager cm;
        // Two placeholder cards stand for an earlier catalogue; if they are still there after the
        // refusal, the load did not replace the list before finding the fault.
        cm.m_Cards.resize(2);
        std::string error;
        EXPECT_FALSE(cm.LoadCatalogue(doc, error)) << c.what;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(cm.m_Cards.size(), 2u) << c.what << ": nothing changes";
    }
}

// ---- saved records ------------------------------------------------------------------------

class CardRecords : public test::SaveFixture {};

TEST_F(CardRecords, RecordsSaveAsTheirExactTextAndLoadFromTheirKeysId) {
    // The saved text is compared character by character, so the order of the fields and the lack
    // of spaces are part of the save format.
    CardInfo c = CardInfo::Fresh(3);
    c.m_Rank = 2;
    c.m_Unlocked = 1;
    c.Save();
    EXPECT_EQ(PlayerPrefs::GetString("key_card_data3"),
              R"({"m_Id":3,"m_Level":1,"m_Rank":2,"m_Unlocked":1,"m_CardPiece":0})");
    PlayerPrefs::SetString("key_card_data4",
                           R"({"m_Id":9,"m_Level":1,"m_Rank":5,"m_Unlocked":1,"m_CardPiece":7})");
    CardInfo back;
    // The id must be set before Load, since it picks the key to read. The text under that key
    // claims id 9, but the record stays 4 and takes only the other fields.
    back.m_Id = 4;
    back.Load();
    EXPECT_EQ(back.ToJsonText(),
              R"({"m_Id":4,"m_Level":1,"m_Rank":5,"m_Unlocked":1,"m_CardPiece":7})");
    CardInfo missing;
    missing.m_Id = 5;
    // A leftover rank shows that loading from a key that does not exist resets the record to a
    // fresh one instead of leaving it as it was.
    missing.m_Rank = 9;
    missing.Load();
    EXPECT_EQ(missing.ToJsonText(), CardInfo::Fresh(5).ToJsonText());

    // The event copy keeps only its rank: always owned, level 1, no pieces.
    PlayerPrefs::SetString("key_ie_card_data4",
                           R"({"m_Id":4,"m_Level":3,"m_Rank":6,"m_Unlocked":0,"m_CardPiece":9})");
    IECardInfo e;
    e.m_Id = 4;
    e.Load();
    EXPECT_EQ(e.ToJsonText(),
              R"({"m_Id":4,"m_Level":1,"m_Rank":6,"m_Unlocked":1,"m_CardPiece":0})");
    IECardInfo fresh;
    fresh.m_Id = 8;
    fresh.Load();
    EXPECT_EQ(fresh.m_Rank, 1);
    EXPECT_EQ(fresh.m_Unlocked, 1);
    // Event copies have their own key prefix, so saving one must not create or change the ordinary
    // record of the same id.
    fresh.Save();
    EXPECT_TRUE(PlayerPrefs::HasKey("key_ie_card_data8"));
    EXPECT_FALSE(PlayerPrefs::HasKey("key_card_data8"));
}

TEST_F(CardRecords, RankUpAndDustMovePiecesAndAreSaved) {
    CardInfo c = CardInfo::Fresh(2);
    c.m_CardPiece = 4;
    // A fresh card has rank 1, whose step costs 1 piece, so 4 pieces are enough.
    ASSERT_TRUE(c.IsReadyForRankUp());
    // RankUp takes its cost from the caller: 4 - 1 leaves 3 pieces.
    c.RankUp(CardManager::GetNextRankRequiredCard(c.m_Rank));
    EXPECT_EQ(c.m_Rank, 2);
    EXPECT_EQ(c.m_CardPiece, 3);
    // The rank still goes up to 3 although only 3 of the 10 pieces were there.
    c.RankUp(10);  // pieces never go below 0
    EXPECT_EQ(c.m_CardPiece, 0);
    EXPECT_FALSE(c.IsReadyForRankUp());
    // Three free steps bring the card from rank 3 to 6, so the dust below refunds the 38 pieces of
    // rank 6 onto an empty stock.
    for (int r = 3; r < 6; ++r) c.RankUp(0);
    c.DustCard();
    EXPECT_EQ(c.m_Rank, 1);
    EXPECT_EQ(c.m_CardPiece, 38);
    // The test calls no Save: the record is written by the rank-up and dust calls themselves.
    EXPECT_EQ(PlayerPrefs::GetString("key_card_data2"),
              R"({"m_Id":2,"m_Level":1,"m_Rank":1,"m_Unlocked":0,"m_CardPiece":38})");
}

TEST_F(CardRecords, AnEventRankUpIsPaidFromTheEventPool) {
    auto* gm = plat::Engine::Get().CreateObject("Game")->AddComponent<GameManager>();
    PlayerInfo& p = NewPlayer(1);
    // RankUp gets no player passed in; the event pool it pays from is the one of the game
    // manager's player.
    gm->m_PlayerInfo = &p;
    p.m_IngameEvent.m_CardPiece = 3;
    IECardInfo e;
    e.m_Id = 6;
    e.Load();
    // 3 - 2 leaves 1 in the pool, which is saved under its own key, while the card's own
    // m_CardPiece stays 0.
    e.RankUp(2);
    EXPECT_EQ(e.m_Rank, 2);
    EXPECT_EQ(p.m_IngameEvent.m_CardPiece, 1);
    EXPECT_EQ(PlayerPrefs::GetInt("key_ie_card_piece"), 1);
    // With 1 piece left and a cost of 5, the pool stops at 0 and the rank still rises to 3.
    e.RankUp(5);
    EXPECT_EQ(p.m_IngameEvent.m_CardPiece, 0);
    EXPECT_EQ(PlayerPrefs::GetString("key_ie_card_data6"),
              R"({"m_Id":6,"m_Level":1,"m_Rank":3,"m_Unlocked":1,"m_CardPiece":0})");
    // One event for each of the two rank-ups, so that the shown piece count can follow the pool.
    EXPECT_EQ(std::count(m_events.begin(), m_events.end(), "UpdateTextCardPiece"), 2);
}

TEST_F(CardRecords, AnyListBecomesThe33RecordsInIdOrder) {
    // The input is out of order, holds an id outside the catalogue and, with dup below, has one id
    // twice.
    CardInfo a = CardInfo::Fresh(7), b = CardInfo::Fresh(2), stray = CardInfo::Fresh(40);
    a.m_Rank = 4;
    b.m_Unlocked = 1;
    CardInfo dup = CardInfo::Fresh(7);
    dup.m_Rank = 9;
    // The result always has one record per card: id 40 is dropped, the second 7 is ignored and ids
    // not given are filled with fresh records.
    const auto list = CardInfo::InIdOrder({a, stray, b, dup});
    ASSERT_EQ(list.size(), 33u);
    for (int i = 0; i < 33; ++i) EXPECT_EQ(list[i].m_Id, i + 1);
    EXPECT_EQ(list[6].m_Rank, 4) << "the first record of an id is taken";
    EXPECT_EQ(list[1].m_Unlocked, 1);
    EXPECT_EQ(list[0].ToJsonText(), CardInfo::Fresh(1).ToJsonText());
    // The cloud document read back has them too.
    auto u = UserData::FromJson(R"({"m_CardInfos":[{"m_Id":33,"m_Rank":3},{"m_Id":0}]})");
    // Only id 33 can be used from this document: id 0 is dropped and the other 32 records are
    // fresh.
    ASSERT_TRUE(u);
    ASSERT_EQ(u->m_CardInfos.size(), 33u);
    EXPECT_EQ(u->m_CardInfos[32].m_Rank, 3);
    EXPECT_EQ(u->m_CardInfos[0].m_Id, 1);
}

TEST_F(CardRecords, TheFreeChestRefillsEveryThreeHoursUnderTheSavedKeys) {
    auto* cm = plat::Engine::Get().CreateObject("Cards")->AddComponent<CardManager>();
    plat::Engine::Get().Step();  // the start loads the counter: a new one holds a chest
    EXPECT_EQ(cm->GetFreeChest(), 1);
    EXPECT_EQ(cm->GetTimeRefillFreeChest(), "x1");
    // Taking the only chest starts the wait, which shows its full length of 10800 s as 03:00:00.
    cm->ConsumeFreeChest();
    plat::Engine::Get().Step();
    EXPECT_EQ(cm->GetFreeChest(), 0);
    EXPECT_EQ(cm->GetTimeRefillFreeChest(), "03:00:00");
    // The default of -1 tells a saved 0 from a key that was never written.
    EXPECT_EQ(PlayerPrefs::GetInt("refill_free_chest", -1), 0);
    // The step start keeps the key the saves have always used.
    EXPECT_TRUE(PlayerPrefs::HasKey("LastTimeAddrefill_free_chest"));
    EXPECT_FALSE(PlayerPrefs::HasKey("refill_free_chestLastTimeAdd"));
    // Moving the fixed clock on by exactly one period, in milliseconds, must already be enough for
    // the refill.
    plat::WallClock::SetFixed(test::kNow + 10800 * 1000LL);
    plat::Engine::Get().Step();
    EXPECT_EQ(cm->GetFreeChest(), 1) << "the manager runs the counter every frame";
    cm->ConsumeFreeChest();
    // Skipping the wait gives the chest at once, with no step and no change of the clock.
    cm->SkipWaitFreeChest();
    EXPECT_EQ(cm->GetFreeChest(), 1);
}

TEST_F(CardRecords, MustHaveCardsFollowTheWorldsListInOrder) {
    auto* cm = plat::Engine::Get().CreateObject("Cards")->AddComponent<CardManager>();
    // The lists are deliberately not in id order, so the answers below can only come from the list
    // order. World 4's list is left as constructed.
    cm->m_MustHaveCards = {4, 2, 7};
    cm->m_MustHaveCardsW2 = {9, 4};
    cm->m_MustHaveCardsW3 = {};
    auto* gm = plat::Engine::Get().CreateObject("Game")->AddComponent<GameManager>();
    PlayerInfo& p = NewPlayer(1);
    p.GetAllCardData();
    gm->m_PlayerInfo = &p;
    p.GetCardInfo(4).m_Unlocked = 1;
    p.GetCardInfo(7).m_Unlocked = 1;
    struct Case {
        int world, card;
    } cases[] = {{1, 2}, {101, 2}, {2, 9}, {3, 0}, {4, 0}};
    // The answer is the first card of the world's list that is not owned. In world 1 card 4 is
    // owned, so 2 is next; world 101 answers like world 1, and an empty list gives 0.
    for (const Case& c : cases) {
        gm->m_idScene = c.world;
        EXPECT_EQ(cm->GetMustHaveCard(), c.card) << "world " << c.world;
    }
    gm->m_idScene = 2;
    EXPECT_EQ(cm->GetMustHaveCardUnlocked(), (std::vector<int>{4, 7})) << "always world 1's list";
    p.GetCardInfo(2).m_Unlocked = 1;
    gm->m_idScene = 1;
    // With 4, 2 and 7 owned, world 1's list is used up and the answer is 0.
    EXPECT_EQ(cm->GetMustHaveCard(), 0);
}

// ---- HUD badges ---------------------------------------------------------------------------

TEST_F(CardRecords, BadgesCountReadyCardsAndTheShopsChestsAndKeys) {
    auto* cm = plat::Engine::Get().CreateObject("Cards")->AddComponent<CardManager>();
    PlayerInfo& p = NewPlayer(1);
    p.GetAllCardData();
    // Cards 1 and 2 can pay the 1 piece of their first rank-up, so two are ready though neither is
    // unlocked. Card 3 is owned but has no pieces and does not count.
    p.GetCardInfo(1).m_CardPiece = 1;
    p.GetCardInfo(2).m_CardPiece = 2;
    p.GetCardInfo(3).m_Unlocked = 1;
    p.m_KeyEpic = 2;
    p.m_KeyLegend = 1;
    p.m_FreeChestAvailable = 1;
    cm->m_RefillFreeChest.m_CurrentValue = 1;
    // The shop number is epic keys plus legend keys, plus 1 for a free chest when both the
    // allowance and the counter have one. The first row gives 2 + 1 + 1 = 4; with either of the
    // two at 0 it drops to 3.
    struct Case {
        int allowance, freeChest, epic;
        int shop;
    } cases[] = {{1, 1, 2, 4}, {0, 1, 2, 3}, {1, 0, 2, 3}, {0, 0, 0, 1}};
    for (const Case& c : cases) {
        p.m_FreeChestAvailable = c.allowance;
        cm->m_RefillFreeChest.m_CurrentValue = c.freeChest;
        p.m_KeyEpic = c.epic;
        const CardBadges b = cm->GetBadges(p);
        EXPECT_EQ(b.m_RankUpReady, 2);
        EXPECT_EQ(b.m_Shop, c.shop);
        EXPECT_TRUE(b.m_ManagerButton);
    }
    // The manager button depends on owning a card, not on the badge: two cards are still ready
    // here, yet it goes away.
    p.GetCardInfo(3).m_Unlocked = 0;
    EXPECT_FALSE(cm->GetBadges(p).m_ManagerButton);
    // During an event the shop counts nothing, the ready count looks at the event copies, and the
    // manager button shows even with no card unlocked.
    IngameEventManager::m_Playing = true;
    const CardBadges inEvent = cm->GetBadges(p);
    EXPECT_TRUE(inEvent.m_InEvent);
    EXPECT_EQ(inEvent.m_Shop, 0);
    EXPECT_EQ(inEvent.m_RankUpReady, 0) << "no event copies";
    EXPECT_TRUE(inEvent.m_ManagerButton);
}

}  // namespace
}  // namespace mh
