/*
 * Checks two pooled effects: the coin that flies up and pays the player when it lands, and the bar
 * that fills while a job runs. The coin tests load a whole world, since a credit goes through the
 * player's money, the earnings boost and the money event. The bar tests need only an engine and a
 * pool template of their own. Both count frames to pin down when an effect ends, and both rely on
 * the pool taking its objects back by then.
 */
#include <gtest/gtest.h>

#include "core/EnumUtil.h"
#include "core/TimeControl.h"
#include "platform/Pool.h"
#include "support/WorldFixture.h"
#include "ui/FillSprite.h"
#include "ui/FlyCoin.h"

namespace mh {
namespace {

using plat::Engine;
using test::WorldFixture;

class CoinFly : public WorldFixture {
  protected:
    void SetUp() override {
        LoadWorld(1);
        coinObj = plat::ObjectPool::Spawn("CoinFly", {0, 2.5f, 0});
        ASSERT_TRUE(coinObj);
        coin = coinObj->GetComponent<FlyCoin>();
        // Found by its path in the object and not through the coin, so that a test can check that
        // m_txtCoin points at the same text.
        label = coinObj->transform()->Find("Text")->gameObject()->GetComponent<plat::TextMesh>();
    }
    plat::GameObject* coinObj = nullptr;
    plat::TextMesh* label = nullptr;
    FlyCoin* coin = nullptr;
};

// BigNumber{1.5, 1} is 1.5 thousand. Doubled it is a whole 3 thousand and shows no decimals, while
// 999 doubled is 1998, which rounds to 2.00K and keeps its zeros. Undoubled amounts show three
// digits too, as in 1.50K and 12.5K.
TEST_F(CoinFly, TheLabelShowsTheAmountDoubledWhileDoubleEarningsRun) {
    struct Case {
        BigNumber amount;
        bool x2;
        const char* text;
    } cases[] = {
        {{1.5, 1}, true, "+3K"},
        {{999, 0}, true, "+2.00K"},
        {{1.5, 1}, false, "+1.50K"},
        {{12.5, 1}, false, "+12.5K"},
    };
    ASSERT_EQ(coin->m_txtCoin, label);
    for (auto& c : cases) {
        TimeControl::Instance()->m_isX2Earning = c.x2;
        coin->Fly({0, 5.5f, 0}, c.amount, TypeEarning::Income_ByCustomer);
        EXPECT_EQ(label->text, c.text);
        // Ends the flight before it can pay, so the same coin can fly again for the next case.
        coin->StopAllCoroutines();
    }
}

TEST_F(CoinFly, TheLabelShowsExactlyWhatTheCoinCredits) {
    // Double earnings double the rooms' incomes only: a coin of another kind
    // must not promise twice what it pays.
    const TypeEarning kinds[] = {TypeEarning::Income_ByCustomer, TypeEarning::Income_ByRoom,
                                 TypeEarning::Income_ByIEMachine, TypeEarning::Income_VipLoan,
                                 TypeEarning::Income_ByAds};
    TimeControl::Instance()->AddTimeX2Earning(3600);
    for (TypeEarning kind : kinds) {
        coinObj = plat::ObjectPool::Spawn("CoinFly", {0, 2.5f, 0});
        coin = coinObj->GetComponent<FlyCoin>();
        player->m_BTotalMoney = BigNumber(0, 0);
        coin->Fly({0, 5.5f, 0}, BigNumber(1.5, 1), kind);
        const std::string shown = coin->m_txtCoin->text;
        // Half a second at normal speed is 30 frames, and one more leaves a margin. The label was
        // copied beforehand because the coin goes back to the pool once it has paid.
        Step(31);
        BigNumber credited = player->m_BTotalMoney;
        credited.FixNumber();
        EXPECT_EQ(shown, "+" + credited.To3LengthString()) << EnumUtil::ToString(kind);
    }
}

TEST_F(CoinFly, CreditsOnceHalfAScaledSecondAfterFlyThenReturnsToThePool) {
    TimeControl::Instance()->AddTimeX2Earning(3600);
    player->m_BTotalMoney = BigNumber(0, 0);
    // A running total over the whole program, so only its growth during the test says anything.
    const auto creditedBefore = FlyCoin::CoinsCredited();
    int moneyEvents = 0;
    EventManager::StartListening(GameEvents::UpdateTextCoin, [&] { ++moneyEvents; });
    plat::Time::SetTimeScale(2);  // 0.5 s of scaled time is 15 frames

    coin->Fly({0, 5.5f, 0}, BigNumber(1.5, 1), TypeEarning::Income_ByCustomer);
    Step(14);
    EXPECT_EQ(moneyEvents, 0);
    EXPECT_DOUBLE_EQ(player->m_BTotalMoney.GetDoubleValue(), 0);
    Step(1);
    EXPECT_EQ(moneyEvents, 1);
    EXPECT_EQ(label->text, "+3K");
    EXPECT_DOUBLE_EQ(player->m_BTotalMoney.GetDoubleValue(), 3000);  // doubled once, by SaveMoney
    EXPECT_NEAR(coinObj->transform()->position().y, 5.5f, 1e-4f);
    EXPECT_FALSE(
        plat::ObjectPool::IsSpawned(coinObj));  // returned at the end of the credit's frame
    Step(60);
    EXPECT_EQ(moneyEvents, 1);
    EXPECT_EQ(FlyCoin::CoinsCredited() - creditedBefore, 1u);
    EXPECT_EQ(player->m_arrDayIncomeByRoom[ToInt(TypeEarning::Income_ByCustomer)].GetDoubleValue(),
              3000);
}

TEST_F(CoinFly, ASceneChangeDropsACoinInFlight) {
    player->m_BTotalMoney = BigNumber(5, 0);
    coin->Fly({0, 5.5f, 0}, BigNumber(1, 1), TypeEarning::Income_ByCustomer);
    // A third of the 30-frame flight, so the coin is still unpaid when the scene changes. The 60
    // frames after the change would be more than enough for it to land.
    Step(10);
    const auto credited = FlyCoin::CoinsCredited();
    Engine::Get().RegisterScene(2, "World2", [](plat::Scene& s) { WorldSetup{}.Build(s); });
    Engine::Get().LoadScene(2);
    Step(60);
    EXPECT_EQ(FlyCoin::CoinsCredited(), credited);
}

/// Waits, as a producer does, until the bar's object is inactive.
class BarWatcher : public plat::Component {
  public:
    plat::GameObject* bar = nullptr;
    bool continued = false;
    void Start() override { StartCoroutine(Watch()); }
    plat::Routine Watch() {
        // Read again as the engine runs its frames, so bar must be set before Start. The pointer
        // stays usable after the bar is done, because the pool deactivates the object and hands it
        // out again.
        co_await plat::WaitWhile([this] { return bar->activeSelf(); });
        continued = true;
    }
};

class ProgressFill : public ::testing::Test {
  protected:
    void SetUp() override {
        Engine::Reset();
        plat::ObjectPool::Clear();
        // The pool is static and keeps its objects between tests, so it is emptied here, and the
        // template has to be registered before Respawn can spawn from it.
        plat::ObjectPool::RegisterTemplate("FillSprite", [](plat::Transform* parent) {
            auto* o = Engine::Get().CreateObject("FillSprite", parent);
            o->AddComponent<plat::SpriteRenderer>();
            o->AddComponent<FillSprite>();
            return o;
        });
        Respawn();
    }
    void Respawn() {
        barObj = plat::ObjectPool::Spawn("FillSprite", {0, 2.5f, 0});
        bar = barObj->GetComponent<FillSprite>();
    }
    void TearDown() override {
        plat::ObjectPool::Clear();
        Engine::Reset();
    }
    plat::GameObject* barObj = nullptr;
    FillSprite* bar = nullptr;
};

TEST_F(ProgressFill, AtSpeedFiveATenSecondJobTakesTwoSeconds) {
    bar->m_speed = 5;
    bar->Fill(10);
    Engine::Get().Run(60);  // one second: half full
    EXPECT_NEAR(bar->Fraction(), 0.5f, 0.01f);
    // Speed divides the time: 10 / 5 = 2 s, or 120 frames. The bar must still show after 118 and
    // be gone after 122.
    Engine::Get().Run(58);
    EXPECT_TRUE(barObj->activeSelf());
    Engine::Get().Run(4);  // 2 s and a frame or two: the remaining time is summed in floats
    EXPECT_FALSE(barObj->activeSelf());
    EXPECT_FLOAT_EQ(bar->Fraction(), 1);
    EXPECT_FLOAT_EQ(barObj->transform()->localScale().x, 0.1f);

    // Reused: speed, fraction and scale start over.
    plat::GameObject* first = barObj;
    Respawn();
    EXPECT_EQ(barObj, first);
    EXPECT_EQ(bar->m_speed, 1);
    EXPECT_FLOAT_EQ(bar->Fraction(), 0);
}

TEST_F(ProgressFill, AZeroOrNegativeTimeShowsAFullBarForOneFrame) {
    for (float time : {0.0f, -3.0f}) {
        Respawn();
        bar->Fill(time);
        Engine::Get().Step();
        EXPECT_TRUE(barObj->activeSelf()) << time;
        EXPECT_FLOAT_EQ(bar->Fraction(), 1) << time;
        Engine::Get().Step();
        EXPECT_FALSE(barObj->activeSelf()) << time;
    }
}

TEST_F(ProgressFill, ARobberyAbortsTheFillAndTheWaitingProducerContinues) {
    auto* watcher = Engine::Get().CreateObject("Customer")->AddComponent<BarWatcher>();
    watcher->bar = barObj;
    bar->Fill(10);
    Engine::Get().Run(30);
    // Half a second of ten at speed 1, so about 0.05. An aborted bar keeps this value, whereas one
    // that ran out reads 1.
    float shown = bar->Fraction();
    EXPECT_GT(shown, 0);
    bar->StartEventRobbery();
    EXPECT_FALSE(barObj->activeSelf());
    EXPECT_FLOAT_EQ(barObj->transform()->localScale().x, 0.1f);
    Engine::Get().Run(2);
    EXPECT_TRUE(watcher->continued);
    EXPECT_EQ(bar->RunningCoroutines(), 0);
    EXPECT_FLOAT_EQ(bar->Fraction(), shown);  // stopped where it stood
}

}  // namespace
}  // namespace mh
