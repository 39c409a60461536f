// Two runs of a world scene on one data folder: the second continues where
// the first quit, from the database alone.

#include "core/GameManager.h"
#include "core/TimeControl.h"
#include "support/SaveFixture.h"
#include "ui/PlayScene.h"

namespace mh {
namespace {

using plat::Engine;
using plat::PlayerPrefs;

struct RunResult {
    int day = 0;
    BigNumber cash, income, lastDay;
};

class SaveRuns : public test::SaveFixture {
  protected:
    // Opens the store, loads world 1's scene and plays `frames` frames, with
    // `play` run once the world is shown; then quits as the application does.
    template <typename Play>
    RunResult Run(int frames, Play play) {
        Engine::Reset();
        PlayScene::isAppear = false;
        PlayerPrefs::DeleteAll();  // nothing carried in memory between runs
        EXPECT_TRUE(PlayerPrefs::Open(m_dir.path()));
        Engine::Get().RegisterScene(1, "World_1", [](plat::Scene&) {
            auto* gm = Engine::Get().CreateObject("GameManager")->AddComponent<GameManager>();
            gm->m_PlayerInfo = Engine::Get().CreateObject("PlayerInfo")->AddComponent<PlayerInfo>();
            Engine::Get().CreateObject("TimeControl")->AddComponent<TimeControl>();
        });
        Engine::Get().LoadScene(1);
        Engine::Get().Run(3);  // start, load, show
        EXPECT_TRUE(PlayScene::isAppear);
        PlayerInfo& p = *GameManager::Instance()->m_PlayerInfo;
        play(p);
        Engine::Get().Run(frames);
        RunResult r{p.m_Day, p.m_BTotalMoney, p.m_BTotalMoneyIncome, p.m_BLastDayIncome};
        Engine::Get().Quit();
        PlayerPrefs::Close();
        return r;
    }
};

TEST_F(SaveRuns, ASecondRunContinuesFromTheFirstRunsDayMoneyAndIncome) {
    constexpr int kDayFrames = 288 * 60;  // a game day at the normal clock step
    RunResult first = Run(2 * kDayFrames, [](PlayerInfo& p) {
        p.SaveMoney(BigNumber(2, 1), TypeEarning::Income_ByCustomer);  // 2,000
        GameManager::Instance()->AddMoney(500);
        p.SaveMoney(BigNumber(-300, 0), TypeEarning::UseMoney);
    });
    EXPECT_GE(first.day, 2) << "the clock ran past a day start";
    EXPECT_EQ(first.cash.GetDoubleValue(), 1500 + 2000 + 500 - 300);
    EXPECT_EQ(first.income.GetDoubleValue(), 2000);

    RunResult second = Run(0, [&](PlayerInfo& p) {
        EXPECT_EQ(p.m_Day, first.day);
        // Mantissas are kept as 32-bit floats: equal to about seven digits.
        EXPECT_FLOAT_EQ(p.m_BTotalMoney.GetDoubleValue(), first.cash.GetDoubleValue());
        EXPECT_FLOAT_EQ(p.m_BTotalMoneyIncome.GetDoubleValue(), first.income.GetDoubleValue());
        EXPECT_FLOAT_EQ(p.m_BLastDayIncome.GetDoubleValue(), first.lastDay.GetDoubleValue());
    });
    EXPECT_EQ(second.day, first.day);
}

}  // namespace
}  // namespace mh
