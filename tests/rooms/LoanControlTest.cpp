// The VIP loan office: the offer's rules, the deal's minutes, the visit from
// the noon start to the answer, the loan book, and the records across restarts.

#include <gtest/gtest.h>

#include <cmath>

#include "characters/AILoanOffice.h"
#include "characters/AIManager.h"
#include "core/SaveKeys.h"
#include "platform/NavigationFixture.h"
#include "platform/PlayerPrefs.h"
#include "popups/PopupLoanBook.h"
#include "popups/PopupLoanEvent.h"
#include "rooms/LoanControl.h"
#include "rooms/RoomFixture.h"
#include "rooms/RoomRecords.h"
#include "rooms/UpgradeObject.h"
#include "services/AdsController.h"
#include "services/SimulatedAdService.h"
#include "ui/HudTargets.h"
#include "ui/UIManager.h"

namespace mh {
namespace {

using LoanRules::Draws;
using LoanRules::OfferInputs;

// ---- the rules ----------------------------------------------------------------------------

TEST(LoanRules, TheOfferFollowsItsDraws) {
    // The d column holds, in order, the rate on the income, the draw for the days, the raw risk,
    // and the percentage draw that the risk must stay below for the deal to pay. Amount and payout
    // are plain values, so 10000 stands for 10 K.
    struct Case {
        const char* what;
        double income;
        float bonus, reduce;
        bool tutorial;
        Draws d;
        double amount;  // plain value
        int period;
        float risk;
        int pays;
        double payout;
    };
    // An income of 10000 at rate 1.5 gives 15000, above the 10 K floor, and a two-day deal pays
    // back double, 30000. Draw 5 gives three days and 2.5 times the amount, 25000. In the last row
    // the raw risk 6.7 is cut to 6 before the 2.5 is added, so the risk is 8.5, and the draw of 9
    // lies above it: the deal pays.
    const Case cases[] = {
        {"no income: exactly 10 K", 0, 0, 0, false, {1, 2, 7.9f, 50}, 10000, 2, 7, 1, 20000},
        {"exactly 10 K is kept", 5000, 0, 0, false, {2, 2, 7, 50}, 10000, 2, 7, 1, 20000},
        {"above 10 K: income x rate", 10000, 0, 0, false, {1.5f, 3, 2, 3}, 15000, 2, 2, 1, 30000},
        {"draw 5 gives three days", 0, 0, 0, false, {1, 5, 3, 50}, 10000, 3, 3, 1, 25000},
        {"risk not below the draw fails", 0, 0, 0, false, {1, 2, 9.99f, 9}, 10000, 2, 9, 0, 20000},
        {"the tutorial always pays", 0, 0, 0, true, {1, 2, 15, 1}, 10000, 2, 15, 1, 20000},
        {"bonus 50 % on the payout", 0, 50, 0, false, {1, 2, 4, 50}, 10000, 2, 4, 1, 30000},
        {"a negative risk shows 0 and pays",
         0,
         0,
         -20,
         false,
         {1, 2, 15, 1},
         10000,
         2,
         0,
         1,
         20000},
        {"the risk objects add as they stand",
         0,
         0,
         2.5f,
         false,
         {1, 2, 6.7f, 9},
         10000,
         2,
         8.5f,
         1,
         20000},
    };
    for (const Case& c : cases) {
        OfferInputs in;
        in.lastDayIncome = BigNumber(c.income, 0);
        in.lastDayIncome.FixNumber();
        in.bonusRate = c.bonus;
        in.reduceRisk = c.reduce;
        in.onTutorial = c.tutorial;
        // Visitor, day and world get three different values, so that a mix-up of their fields in
        // the offer fails the checks at the end of the loop.
        in.visitor = 3;
        in.day = 9;
        in.world = 2;
        const LoanData l = LoanRules::MakeOffer(in, c.d);
        // Number and unit are joined before the comparison, because the same sum can be split
        // between them in more than one way.
        EXPECT_NEAR(BigNumber(l.m_Amount, l.m_AmountUnit).GetDoubleValue(), c.amount, 1e-6)
            << c.what;
        EXPECT_EQ(l.m_Period, c.period) << c.what;
        EXPECT_FLOAT_EQ(l.m_Risk, c.risk) << c.what;
        // Despite its name, m_checkFail is 1 for a deal that pays and 0 for one that fails.
        EXPECT_EQ(l.m_checkFail, c.pays) << c.what;
        EXPECT_NEAR(BigNumber(l.m_Payout, l.m_PayoutUnit).GetDoubleValue(), c.payout, 1e-6)
            << c.what;
        EXPECT_EQ(l.m_idInfo, 3);
        EXPECT_EQ(l.m_day, 9);
        EXPECT_EQ(l.m_idScene, 2);
    }
}

// A deal lasts 1440 minutes for each of its days plus the 720 from noon to midnight on the day of
// the offer: two days make 2 x 1440 + 720 = 3600. Research takes its share off the whole length,
// so three days at 0.1 give 5040 x 0.9 = 4536.
TEST(LoanRules, ADealRunsFromItsNoonToMidnightAfterItsDays) {
    // Offered on day 6, two days: complete at 00:00 after day 8.
    EXPECT_EQ(LoanRules::Length(2, 0), 3600);
    // Minute 0 comes before the change of the day number, so it still belongs to day 8 and counts
    // as that day's minute 1440: 2 x 1440 + 1440 - 720 = 3600.
    EXPECT_EQ(LoanRules::Elapsed(8, 6, 0), 3600);
    EXPECT_TRUE(LoanRules::IsComplete(LoanRules::Elapsed(8, 6, 0), 3600, 2));
    // The last minute before that midnight gives 2 x 1440 + 1439 - 720 = 3599, one short of the
    // length.
    EXPECT_FALSE(LoanRules::IsComplete(LoanRules::Elapsed(8, 6, 1439), 3600, 2));
    // The day number changes at 05:30: the minutes keep counting across it.
    EXPECT_EQ(LoanRules::Elapsed(8, 6, 329) + 1, LoanRules::Elapsed(9, 6, 330));
    EXPECT_EQ(LoanRules::Elapsed(6, 6, 720), 0) << "the deal starts at its noon";
    // Research shortens it.
    EXPECT_EQ(LoanRules::Length(3, 0.1f), 4536);
    // Finished early (period 0), or shortened to nothing: complete, and a
    // full bar rather than a division by zero.
    for (auto [period, research] : {std::pair{0, 0.0f}, {2, 1.0f}, {3, 1.5f}}) {
        // Period 0 must not get the 720 minutes up to midnight that other periods add, or a deal
        // finished early would run on for half a day.
        const int m = LoanRules::Length(period, research);
        EXPECT_LE(m, 0);
        EXPECT_TRUE(LoanRules::IsComplete(LoanRules::Elapsed(6, 6, 720), m, period));
        const float fill = LoanRules::Progress(0, m);
        EXPECT_TRUE(std::isfinite(fill));
        EXPECT_EQ(fill, 1.0f);
    }
}

// ---- the office in a world -------------------------------------------------------------------

class LoanOffice : public test::RoomWorld {
  protected:
    // With keepSave the values a test wrote to the save beforehand survive the load, which is how
    // saved states from an earlier session are set up.
    void LoadOffice(bool keepSave = false) {
        Load(1, {}, {}, keepSave);
        loan = LoanControl::Find();
        ASSERT_NE(loan, nullptr);
        // Two visitors are enough to see the turn pass from 0 to 1 and wrap back to 0.
        loan->m_listLoanInfo = {{0, "Ann", "", "", "a"}, {1, "Bo", "", "", "b"}};
        // The clock stands: the day's events come only when a test sends them.
        gm->m_deltatime = 0;
        // This is the speed the clock gets back when an offer closes, so in the tests m_deltatime
        // 5 means that the clock runs again and 0 that it stands.
        gm->m_startDeltatime = 5;
    }
    /// Runs the visit up to the open offer.
    void RunToOffer() {
        loan->StartEvent();
        ASSERT_TRUE(RunUntil([&] { return loan->m_offerShown; }, 15)) << "the offer opens";
    }
    ILoanOffer* Offer() { return FindTarget<ILoanOffer>(); }
    double Cash() const { return player->m_BTotalMoney.GetDoubleValue(); }
    // Entries of other worlds and those with a negative m_idInfo are passed over, so null means
    // that this world has no live deal of that day. The pointer leads into the player's own list,
    // so the tests look the record up afresh after a change or a restart.
    const LoanData* Record(int day) const {
        for (const LoanData& l : player->m_LoanAccepts)
            if (l.m_day == day && l.m_idScene == 1 && l.m_idInfo >= 0) return &l;
        return nullptr;
    }
    // Books a deal of 10 K against 20 K without a visit. It also moves the player to the day of
    // the deal, so a test sets the day it wants to play on after its last call.
    void Accept(int day, int visitor, int period, int pays) {
        player->m_Day = day;
        player->SetLoanData(0, visitor, day, BigNumber(10, 1), period, 5, BigNumber(20, 1), pays);
    }

    // Belongs to the loaded scene: a test that goes on using it after Reload has to find it again
    // first.
    LoanControl* loan = nullptr;
};

TEST_F(LoanOffice, AnAcceptedDealIsPaidOnceAfterARestart) {
    LoadOffice();
    SetMoney(1e6);
    // Without income the amount is the 10 K floor, which the cash check after the answer relies
    // on.
    player->m_BLastDayIncome = BigNumber(0, 0);
    // A reduction this large pushes the risk below zero, and a negative risk pays.
    loan->m_reduceRisk = -100;  // the deal pays out whatever is drawn
    RunToOffer();
    EXPECT_EQ(gm->m_deltatime, 0) << "the clock stops while the offer is open";
    EXPECT_TRUE(GameManager::m_LoanOpening);
    EXPECT_TRUE(UIManager::Instance()->IsOpen(PopupName::PopupLoanEvent));
    loan->StartEvent();
    EXPECT_EQ(loan->m_visitsStarted, 1) << "a second start while one runs is ignored";

    const int day = player->m_Day;
    ASSERT_NE(Offer(), nullptr);
    Offer()->OnAccept(false);
    EXPECT_DOUBLE_EQ(Cash(), 1e6 - 10000) << "the amount is paid from the cash";
    EXPECT_EQ(gm->m_deltatime, 5) << "the clock runs again";
    EXPECT_FALSE(GameManager::m_LoanOpening);
    EXPECT_EQ(plat::PlayerPrefs::GetInt(SaveKeys::Key("CheckVipLoan", 1)), day);
    EXPECT_EQ(player->m_currIdInfoLoan, 1) << "the next visitor";
    ASSERT_NE(Record(day), nullptr);
    const double payout =
        BigNumber(Record(day)->m_Payout, Record(day)->m_PayoutUnit).GetDoubleValue();
    EXPECT_NEAR(payout, 20000, 1e-6);
    Step(3);
    EXPECT_FALSE(loan->m_isLoan);

    Reload();
    loan = LoanControl::Find();
    ASSERT_NE(Record(day), nullptr) << "the record is read back";
    EXPECT_EQ(player->m_currIdInfoLoan, 1);
    EXPECT_FALSE(loan->CollectLoan(day)) << "still running";
    player->m_Day = day + 3;
    // Minute 0 of day + 3 still counts to the end of that day: 3 x 1440 + 1440 - 720 = 5040
    // minutes. That is past the 3600 of a two-day deal and just reaches the length of a three-day
    // one, so the deal is complete whichever period was drawn.
    gm->m_TimeCount = 0;
    loan->OnProcessLoan();
    ASSERT_NE(loan->m_noti, nullptr);
    EXPECT_TRUE(loan->m_noti->activeSelf()) << "the notice shows a complete deal";
    const double before = Cash();
    EXPECT_TRUE(loan->CollectLoan(day));
    EXPECT_NEAR(Cash() - before, payout, 1e-6);
    // The second call must return false and leave the cash alone; otherwise repeated clicks would
    // pay the same deal again.
    EXPECT_FALSE(loan->CollectLoan(day)) << "collected once";
    EXPECT_NEAR(Cash() - before, payout, 1e-6);
    EXPECT_FALSE(loan->m_noti->activeSelf());

    Reload();
    EXPECT_EQ(Record(day), nullptr) << "a freed record is not loaded again";
}

TEST_F(LoanOffice, DecliningKeepsTheVisitorAndNightEndsAVisitStillWalking) {
    LoadOffice();
    // Visitor 1 is the last of the two, so the accepted offer further down has to wrap to 0, while
    // the refusal before it must leave the turn where it is.
    player->m_currIdInfoLoan = 1;
    RunToOffer();
    Offer()->OnDeny();
    EXPECT_EQ(player->m_currIdInfoLoan, 1);
    EXPECT_TRUE(player->m_LoanAccepts.empty());
    EXPECT_EQ(loan->m_loansDeclined, 1);
    Step(3);

    // Accepting the last visitor wraps to the first.
    RunToOffer();
    Offer()->OnAccept(true);
    EXPECT_EQ(player->m_currIdInfoLoan, 0);
    Step(3);

    loan->StartEvent();
    // Ten frames are too few for the offer to open, so night meets a visit that is still under
    // way.
    Step(10);
    loan->NightTime();
    Step(3);
    EXPECT_FALSE(loan->m_isLoan) << "night ends the visit";
    // The refusal and the visit cut short by night make two declines. The third visit got no
    // offer, so the offers stay at two.
    EXPECT_EQ(loan->m_loansDeclined, 2);
    EXPECT_EQ(loan->m_offersMade, 2);
}

TEST_F(LoanOffice, WhileTheOfferIsOpenCashChangesWaitAndThePayButtonTestsTheCashAgain) {
    LoadOffice();
    RunToOffer();
    const BigNumber amount(loan->m_currLoan.m_Amount, loan->m_currLoan.m_AmountUnit);
    const double a = amount.GetDoubleValue();
    auto* popup = dynamic_cast<PopupLoanEvent*>(Offer());
    ASSERT_NE(popup, nullptr);
    // The button must accept cash equal to the amount, not just cash above it.
    SetMoney(a);  // exactly the amount: it covers it
    Step(1);
    ASSERT_TRUE(popup->m_btnAccept && popup->m_btnAccept->interactable);

    // Income and a wage while the player weighs the offer wait, in order.
    RoomRecords::Get().SaveMoney(BigNumber(5, 0), TypeEarning::Income_ByCustomer);
    // With the 5 of income before it, this wage leaves a / 2 + 5 once both land, which is less
    // than a. For a = 10000 that is 5005.
    RoomRecords::Get().SaveMoney(BigNumber(-a / 2, 0), TypeEarning::UseMoney_Wage);
    EXPECT_DOUBLE_EQ(Cash(), a);
    EXPECT_EQ(RoomRecords::CashChangesWaiting(), 2);

    // Paying lets them land first: the cash no longer covers the amount, so
    // the offer stays open and its pay button goes off.
    Offer()->OnAccept(false);
    EXPECT_TRUE(loan->m_offerShown);
    EXPECT_NEAR(Cash(), a / 2 + 5, 1e-6);
    // After the refused payment the hold must still be on, because the offer is open and later
    // changes have to wait as before.
    EXPECT_TRUE(RoomRecords::CashChangesHeld());
    Step(1);
    EXPECT_FALSE(popup->m_btnAccept->interactable);

    // SetMoney puts the cash back directly, past the queue, so the 7 booked next is the one change
    // waiting. Paying then gives a + 7 - a = 7.
    SetMoney(a);
    RoomRecords::Get().SaveMoney(BigNumber(7, 0), TypeEarning::Income_ByCustomer);
    Step(1);
    Offer()->OnAccept(false);
    EXPECT_FALSE(loan->m_offerShown);
    EXPECT_NEAR(Cash(), 7, 1e-6) << "the amount is paid after the waiting income landed";
    EXPECT_FALSE(RoomRecords::CashChangesHeld());
    EXPECT_EQ(loan->m_loansAccepted, 1);

    // A late video reward after the offer was settled books nothing.
    Offer()->OnAccept(true);
    EXPECT_EQ(loan->m_loansAccepted, 1);
    EXPECT_EQ(player->m_LoanAccepts.size(), 1u);
    EXPECT_NEAR(Cash(), 7, 1e-6);
}

TEST_F(LoanOffice, AcceptingByVideoKeepsTheCashAndBooksTheLoan) {
    LoadOffice();
    // Cash of 3 is far below the 10 K floor of an offer, so this passes only if the video answer
    // skips the test of the cash.
    SetMoney(3);
    RunToOffer();
    Offer()->OnAccept(true);
    EXPECT_DOUBLE_EQ(Cash(), 3);
    EXPECT_EQ(loan->m_loansAccepted, 1);
    EXPECT_EQ(loan->m_loansByVideo, 1);
    EXPECT_EQ(player->m_LoanAccepts.size(), 1u);
}

TEST_F(LoanOffice, ClosingTheOfferWithoutAnAnswerDeclinesAndRunsTheClock) {
    LoadOffice();
    RunToOffer();
    // Hiding the popup from outside takes neither the accept nor the deny path of its buttons. The
    // office must still settle the visit as declined, or the clock would stay stopped and the
    // opening flag set.
    UIManager::Instance()->HidePopup(PopupName::PopupLoanEvent, true);
    EXPECT_FALSE(loan->m_offerShown);
    EXPECT_FALSE(GameManager::m_LoanOpening) << "money changes are no longer dropped";
    EXPECT_EQ(gm->m_deltatime, 5);
    EXPECT_EQ(loan->m_loansDeclined, 1);
}

TEST_F(LoanOffice, TheBookFinishesEarlyCollectsAndDeletes) {
    LoadOffice();
    SetMoney(0);
    Accept(6, 0, 2, 0);  // failed, deleted last
    Accept(7, 1, 2, 0);  // failed, deleted
    Accept(8, 0, 3, 0);  // still running: finished by the video, then it pays
    // World 2's deal goes into both the save and the list in memory. The book must therefore
    // filter it out by world, and the restart at the end must still find it.
    const LoanData other{0, 6, 10, 1, 2, 5, 20, 1, 0, 2};  // world 2, the same day
    other.SaveToPrep();
    player->m_LoanAccepts.push_back(other);
    // At minute 800 of day 10, the deal of day 6 has run 4 x 1440 + 80 = 5840 minutes and that of
    // day 7 has run 4400, both past their 3600. The deal of day 8 has run 2960 of its 5040 and
    // goes on.
    player->m_Day = 10;
    gm->m_TimeCount = 800;
    UIManager::Instance()->ShowPopup(PopupName::PopupLoanBook);
    Step(3);
    auto* book = plat::SceneSingleton<PopupLoanBook>::Get();
    ASSERT_NE(book, nullptr);
    std::vector<ItemLoanBook*> rows = book->Rows();
    ASSERT_EQ(rows.size(), 3u) << "this world's live deals only";
    EXPECT_FALSE(book->m_noItemShown);
    EXPECT_TRUE(rows[1]->m_resultShown) << "day 7 finished while the book was closed";
    EXPECT_EQ(rows[1]->m_resultTitle, "X");
    // m_isDone says that the deal pays, not that its time is up: this failed deal shows its result
    // with m_isDone false.
    EXPECT_FALSE(rows[1]->m_isDone);
    EXPECT_EQ(rows[1]->m_name, "Bo");
    EXPECT_TRUE(rows[2]->m_adsShown) << "day 8 still runs";

    // Day 6 has finished too (and failed); day 8 is finished by the video,
    // which needs the ad controller: without one the button does nothing.
    EXPECT_TRUE(rows[0]->m_resultShown);
    rows[2]->OnclickSpeedAds();
    Step(3);
    EXPECT_FALSE(rows[2]->m_isDone);
    AdsController* ads = StartAds();
    // The click just asks for the video. The row changes when the reward arrives, so the frames
    // stepped below are needed before its new state can be read.
    rows[2]->OnclickSpeedAds();
    EXPECT_FALSE(rows[2]->m_isDone) << "the reward comes with the controller's dispatch";
    Step(3);
    EXPECT_EQ(ads->counts().videosWatched, 1);
    EXPECT_TRUE(rows[2]->m_isDone);
    EXPECT_TRUE(rows[2]->m_resultShown);
    ASSERT_NE(Record(8), nullptr);
    // Finishing early is stored as period 0, whose length of zero or less counts as complete at
    // once. The result is set to paying as well, although this deal was booked as a failure.
    EXPECT_EQ(Record(8)->m_Period, 0);
    EXPECT_EQ(Record(8)->m_checkFail, 1);

    rows[1]->OnclickResult();  // delete the failed one
    EXPECT_EQ(Cash(), 0) << "a deleted deal pays nothing";
    EXPECT_FALSE(rows[1]->m_resultShown) << "the button hides at the first click";
    // A second click on the deleted row must do nothing, which the count of one deleted deal below
    // confirms.
    rows[1]->OnclickResult();
    rows[2]->OnclickResult();  // collect
    EXPECT_NEAR(Cash(), 20000, 1e-6);
    EXPECT_EQ(loan->m_loansPaid, 1);
    EXPECT_EQ(loan->m_loansDeleted, 1);
    EXPECT_EQ(Record(7), nullptr);
    EXPECT_EQ(Record(8), nullptr);

    // Reopening rebuilds without doubles; the last deal deleted shows the message.
    UIManager::Instance()->HidePopup(PopupName::PopupLoanBook, true);
    UIManager::Instance()->ShowPopup(PopupName::PopupLoanBook);
    Step(3);
    // Of this world's three deals only day 6 is left. The rows are fetched again here, since the
    // book builds new ones each time it opens.
    ASSERT_EQ(book->Rows().size(), 1u);
    book->Rows()[0]->OnclickResult();
    Step(40);
    EXPECT_TRUE(book->m_noItemShown);

    Reload();
    ASSERT_EQ(player->m_LoanAccepts.size(), 1u) << "only world 2's deal is left";
    EXPECT_EQ(player->m_LoanAccepts[0].m_idScene, 2);
}

TEST_F(LoanOffice, TheFreeAnswerAcceptsOnceItsVideoIsWatched) {
    LoadOffice();
    SetMoney(0);
    RunToOffer();
    Offer()->OnAcceptAds();
    Step(3);
    EXPECT_TRUE(loan->m_offerShown) << "no ad controller: no video, no answer";

    AdsController* ads = StartAds();
    Offer()->OnAcceptAds();
    // Two taps must lead to one video and one reward, or a single offer would book two loans.
    Offer()->OnAcceptAds();  // a second tap while its video is under way
    EXPECT_TRUE(loan->m_offerShown) << "the reward comes with the controller's dispatch";
    ASSERT_TRUE(RunUntil([&] { return !loan->m_offerShown; }, 1));
    EXPECT_EQ(ads->counts().videosShown, 1);
    EXPECT_EQ(ads->counts().paid[static_cast<int>(RewardVideoType::ACCEPT_LOAN)], 1);
    EXPECT_EQ(loan->m_loansAccepted, 1);
    EXPECT_EQ(Cash(), 0) << "accepted without paying the amount";
    EXPECT_EQ(gm->m_deltatime, 5);
    ASSERT_EQ(loan->LiveLoans().size(), 1u);
}

TEST_F(LoanOffice, TheRoomsManagerStepsAsideForTheVisitAndComesBackAfter) {
    LoadOffice();
    Room* room = loan->m_room;
    ASSERT_NE(room, nullptr);
    plat::Engine& e = plat::Engine::Get();
    auto* avatar = e.CreateObject("Manager")->AddComponent<AIManager>();
    avatar->m_room = room;
    plat::Transform* aside = e.CreateObject("Event")->transform();
    aside->SetPosition({40, 0, 40});  // out of reach: the flag stays until the visit ends
    room->m_ManagerTransform.m_posEvent = aside;
    // A single room point makes the way back predictable, and m_roomPos turning non-null later
    // shows that the avatar was sent there.
    room->m_ManagerTransform.m_listPosOnRoom = {e.CreateObject("OnRoom")->transform()};
    room->m_AIManagerAssign = avatar;
    // This world has no visitor, so the offer opens without a handshake:
    // the avatar is set aside by hand, as the visitor does at the handshake.
    RunToOffer();
    avatar->m_SecretaryMovingToEventLoan = true;
    Offer()->OnDeny();
    ASSERT_TRUE(RunUntil([&] { return !loan->m_isLoan; }, 1));
    // A condition that stays false makes RunUntil a plain wait, here of 1.5 s, and its result is
    // ignored on purpose. That falls inside the 2 s the decline takes.
    RunUntil([] { return false; }, 1.5f);
    EXPECT_TRUE(avatar->m_SecretaryMovingToEventLoan) << "still aside while the visitor leaves";
    // Together with the 1.5 s before, 4.5 s have passed, more than the 2 + 2 = 4 s until the
    // avatar is released.
    RunUntil([] { return false; }, 3);  // the decline's 2 s, then the 2 s after the walk-out
    EXPECT_FALSE(avatar->m_SecretaryMovingToEventLoan);
    EXPECT_NE(avatar->m_roomPos, nullptr) << "sent back to a room point after the visit";

    // An inactive avatar is left alone.
    avatar->m_roomPos = nullptr;
    avatar->gameObject()->SetActive(false);
    RunToOffer();
    avatar->m_SecretaryMovingToEventLoan = true;
    Offer()->OnDeny();
    RunUntil([] { return false; }, 5);
    EXPECT_TRUE(avatar->m_SecretaryMovingToEventLoan);
    EXPECT_EQ(avatar->m_roomPos, nullptr);
}

// Here the visitor, the boss and the avatar are real and can walk, so the flag is set by the
// handshake itself. The event point can be reached this time: the flag clears on arrival there,
// before the visit ends.
TEST_F(LoanOffice, AtTheHandshakeTheRoomsManagerStepsAsideToItsEventPoint) {
    LoadOffice();
    plat::Engine& e = plat::Engine::Get();
    auto* floor = e.CreateObject("Navigation")->AddComponent<plat::NavMeshSurface>();
    // The agents below need a built surface to walk on, so the floor comes before them.
    floor->shapes = {plat::test::Floor(0, 0, 40, 40)};
    ASSERT_TRUE(floor->Build());
    auto point = [&](plat::Transform* parent, const plat::Vec3& at) {
        plat::Transform* t = e.CreateObject("P", parent)->transform();
        t->SetPosition(at);
        return t;
    };
    // The object is placed before its agent is added, so the agent starts where the test wants it.
    // The add callback attaches the character last and returns it with its own type.
    auto withAgent = [&](const char* name, const plat::Vec3& at, auto add) {
        plat::GameObject* o = e.CreateObject(name);
        o->transform()->SetPosition(at);
        plat::CreationBatch batch;
        auto* agent = o->AddComponent<plat::NavAgent>();
        agent->speed = 4;
        agent->acceleration = 12;
        agent->radius = 0.3f;
        return add(o);
    };
    // A visitor standing on all its points, a boss one step from the
    // handshake and the room's avatar on its stroll point.
    plat::GameObject* v = e.CreateObject("Visitor");
    auto* visitor = v->AddComponent<AICelebirty>();
    // The six points lie at the origin, where the visitor stands too, so it has no distance to
    // cover between them.
    for (int i = 0; i < 6; ++i) visitor->m_listPoint.push_back(point(v->transform(), {}));
    auto* boss = withAgent("Boss", {-2, 0, 0},
                           [](plat::GameObject* o) { return o->AddComponent<AIBoss>(); });
    boss->m_pointShakeHand = point(nullptr, {-1, 0, 0});
    loan->m_Celebirty = visitor;
    loan->m_Boss = boss;
    Room* room = loan->m_room;
    ASSERT_NE(room, nullptr);
    auto* avatar = withAgent("Manager", {4, 0, 4},
                             [](plat::GameObject* o) { return o->AddComponent<AIManager>(); });
    avatar->m_room = room;
    room->m_ManagerTransform.m_posEvent = point(nullptr, {6, 0, -3});
    room->m_ManagerTransform.m_listPosOnRoom = {point(nullptr, {4, 0, 4})};
    room->m_AIManagerAssign = avatar;

    loan->StartEvent();
    ASSERT_TRUE(RunUntil([&] { return avatar->m_SecretaryMovingToEventLoan; }, 20))
        << "the handshake sends the avatar aside";
    EXPECT_FALSE(avatar->m_movingToRoom);
    // The flag drops when the avatar reaches the event point, which is why its position can be
    // checked directly afterwards.
    ASSERT_TRUE(RunUntil([&] { return !avatar->m_SecretaryMovingToEventLoan; }, 10));
    plat::test::ExpectNear(avatar->transform()->position(), {6, 0, -3}, 0.01f);
    ASSERT_TRUE(RunUntil([&] { return loan->m_offerShown; }, 15)) << "the offer opens";
    Offer()->OnDeny();
    ASSERT_TRUE(RunUntil([&] { return avatar->m_movingToRoom; }, 10))
        << "back to its room point after the visit";
    ASSERT_TRUE(RunUntil([&] { return !avatar->m_movingToRoom; }, 10));
    EXPECT_LT(plat::Vec3::Distance(avatar->transform()->position(), {4, 0, 4}), 0.3f);
}

TEST_F(LoanOffice, OutOfRangeVisitorsAndLateDaysReadBackSafely) {
    // The save is emptied first and filled by hand, and LoadOffice(true) then reads it as a game
    // from an earlier session. Clearing it after these writes would lose the case under test.
    FreshSave();
    plat::PlayerPrefs::SetInt("LoanInfoID1", 99);
    plat::PlayerPrefs::SetInt("Day1", 250);
    LoanData stray{7, 230, 10, 1, 2, 5, 20, 1, 1, 1};  // a visitor the list does not have
    stray.SaveToPrep();
    LoadOffice(true);
    EXPECT_EQ(player->m_Day, 250);
    // The saved 99 lies beyond the list of two visitors, so it must not be used as an index.
    EXPECT_EQ(loan->CurrentVisitor(), 0) << "an out-of-range saved visitor becomes the first";
    ASSERT_NE(Record(230), nullptr) << "a deal of day 200 or later is read back";
    EXPECT_EQ(loan->InfoOf(7).m_Id, -1) << "shown with the placeholder visitor";

    // A deal accepted on day 250 survives the restart.
    player->m_BLastDayIncome = BigNumber(0, 0);
    RunToOffer();
    EXPECT_EQ(loan->m_currLoan.m_idInfo, 0);
    Offer()->OnAccept(true);
    EXPECT_EQ(player->m_currIdInfoLoan, 1);
    Reload();
    EXPECT_NE(Record(250), nullptr);
    EXPECT_NE(Record(230), nullptr);

    UIManager::Instance()->ShowPopup(PopupName::PopupLoanBook);
    Step(3);
    auto rows = plat::SceneSingleton<PopupLoanBook>::Get()->Rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->m_name, "VIP");
}

TEST_F(LoanOffice, AVisitWhoseBossCannotReachTheHandshakeEnds) {
    LoadOffice();
    // A visitor standing on all its points (no walking needed) and a boss
    // with no navigation at all.
    plat::Engine& e = plat::Engine::Get();
    plat::GameObject* v = e.CreateObject("Visitor");
    auto* visitor = v->AddComponent<AICelebirty>();
    for (int i = 0; i < 6; ++i)
        visitor->m_listPoint.push_back(e.CreateObject("P", v->transform())->transform());
    // Without an agent the boss can't get to its handshake point, so the visit has to give up by
    // itself. It counts as declined although no offer was made.
    auto* boss = e.CreateObject("Boss")->AddComponent<AIBoss>();
    boss->m_pointShakeHand = e.CreateObject("Hand")->transform();
    loan->m_Celebirty = visitor;
    loan->m_Boss = boss;
    loan->StartEvent();
    ASSERT_TRUE(RunUntil([&] { return !loan->m_isLoan; }, 20)) << "the visit does not hang";
    EXPECT_EQ(loan->m_loansDeclined, 1);
    EXPECT_EQ(loan->m_offersMade, 0);
    EXPECT_TRUE(RunUntil([&] { return visitor->m_stage == AICelebirty::Stage::Hidden; }, 10))
        << "the visitor walks back to the helicopter";
}

TEST_F(LoanOffice, UpgradesFeedTheBonusTheRiskAndTheGolf) {
    LoadOffice();
    plat::GameObject* o = plat::Engine::Get().CreateObject("Object");
    auto* obj = o->AddComponent<UpgradeObject>();
    // The bonus takes the whole part of each value before adding, 1 + 2 + 4 = 7, where cutting the
    // sum 8.2 would give 8. The risk keeps the fractions, 1.5 + 2.7 + 4 = 8.2, and the golf counts
    // the three purchases.
    obj->m_BValueUpgrade = {BigNumber(0, 0), BigNumber(1.5, 0), BigNumber(2.7, 0), BigNumber(4, 0)};
    using N = UPGRADE_NAME;
    struct Case {
        N name;
        int bonus;
        float risk;
        int golf;
    };
    // Saved level 4: the purchases of levels 1 to 3 add values 1 to 3.
    for (Case c : {Case{N::VIPLoan_Chair, 1 + 2 + 4, 0, 0}, Case{N::VIPLoan_Carpet, 7, 0, 0},
                   Case{N::VIPLoan_BookShelf, 0, 8.2f, 0}, Case{N::VIPLoan_MiniGoft, 0, 8.2f, 3},
                   Case{N::VIPLoan_Sofa, 0, 0, 0}}) {
        // The counters add up across calls, so they are reset for each object and again before the
        // replay.
        loan->m_bonusRate = 0;
        loan->m_reduceRisk = 0;
        loan->m_levelGolf = 0;
        for (int left = 1; left < 4; ++left) loan->UpgradeObject(c.name, left, obj);
        EXPECT_EQ(loan->m_bonusRate, c.bonus) << EnumUtil::ToString(c.name);
        EXPECT_FLOAT_EQ(loan->m_reduceRisk, c.risk) << EnumUtil::ToString(c.name);
        EXPECT_EQ(loan->m_levelGolf, c.golf);
        const int bonus = loan->m_bonusRate;
        const float risk = loan->m_reduceRisk;
        loan->m_bonusRate = 0;
        loan->m_reduceRisk = 0;
        loan->m_levelGolf = 0;
        // The replay gets the saved level 4 in one call and must reach the same totals as the
        // three purchases, or a restart would change the player's bonus and risk.
        loan->StartSetupUpgradeObject(c.name, 4, obj);
        EXPECT_EQ(loan->m_bonusRate, bonus) << "replay equals purchase";
        EXPECT_FLOAT_EQ(loan->m_reduceRisk, risk);
        EXPECT_EQ(loan->m_levelGolf, c.golf);
    }
}

}  // namespace
}  // namespace mh
