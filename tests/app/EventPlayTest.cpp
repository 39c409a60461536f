// The seasonal event played in this process, as a player would: the current
// event chosen by the date network time gives, the join through the HUD's
// event button, the gift machine rolled, and the way back to the bank.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "../ui/UiTestWorld.h"
#include "app/AutoPlayer.h"
#include "core/GameManager.h"
#include "core/IngameEventManager.h"
#include "core/PlayerInfo.h"
#include "platform/DateText.h"
#include "platform/PlayerPrefs.h"
#include "platform/Random.h"
#include "popups/EventScreens.h"
#include "services/NetworkTimeClient.h"
#include "ui/PlayScene.h"
#include "ui/UIManager.h"

namespace {

struct BankFigures {
    double money = 0, income = 0;
    int day = 0, diamonds = 0;
};

/// Bank 1 as its keys hold it.
BankFigures SavedBank() {
    using plat::PlayerPrefs;
    return {mh::BigNumber(PlayerPrefs::GetFloat("TotalMoney1", 0),
                          PlayerPrefs::GetInt("TotalMoneyUnit1", 0))
                .GetDoubleValue(),
            mh::BigNumber(PlayerPrefs::GetFloat("TotalMoneyIncome1", 0),
                          PlayerPrefs::GetInt("TotalMoneyIncomeUnit1", 0))
                .GetDoubleValue(),
            PlayerPrefs::GetInt("Day1", 1), PlayerPrefs::GetInt("TotalDiamond", 0)};
}

bool Near(double a, double b) {
    return std::fabs(a - b) <= 1e-6 * std::max({1.0, std::fabs(a), std::fabs(b)});
}

/// Steps until world `world` is shown (at most 10 s of frames).
mh::GameManager* Arrive(int world) {
    for (int f = 0; f < 600; ++f) {
        plat::Engine::Get().Step();
        mh::GameManager* gm = mh::GameManager::Instance();
        if (gm && gm->m_idScene == world && gm->m_PlayerInfo && mh::PlayScene::isAppear) return gm;
    }
    return nullptr;
}

TEST(EventPlay, TheAutoplayerJoinsRollsAndLeavesAndTheBankIsAsItWasPlusWhatTheEventPaid) {
    mh::test::UiTestWorld scene;
    plat::Random::InitState(3);
    mh::NetworkTimeClient::SetStartOverride(plat::DateText::FromCivil({2026, 12, 10, 12, 0, 0}));
    plat::PlayerPrefs::SetInt("CurrentIdScene", 1);
    mh::EventScreenStats::Get() = {};
    mh::BootGame();
    for (int f = 0; f < 600 && !mh::PlayScene::isAppear; ++f) plat::Engine::Get().Step();
    ASSERT_TRUE(mh::PlayScene::isAppear);
    for (int f = 0; f < 10; ++f) plat::Engine::Get().Step();
    ASSERT_NE(mh::IngameEventManager::CurrentEvent(), nullptr) << "10 December is Christmas";
    EXPECT_EQ(mh::IngameEventManager::CurrentEventKey(), "IE_Christmas");
    EXPECT_FALSE(mh::IngameEventManager::IsJoined());

    // A manager ranked up once: bank 1 then only needs its income.
    mh::GameManager* gm = mh::GameManager::Instance();
    mh::CardInfo& card = gm->m_PlayerInfo->GetCardInfo(1);
    card.m_Unlocked = 1;
    card.m_Rank = 2;
    card.Save();

    app::AutoPlayer player;
    int joinedAtFrame = -1;
    for (int f = 0; f < 3 * 17280 && joinedAtFrame < 0; ++f) {
        plat::Engine::Get().Step();
        player.Tick();
        if (player.TravelledTo() == mh::GlobalConfig::IE_SCENE_ID) joinedAtFrame = f;
    }
    ASSERT_GE(joinedAtFrame, 0) << "bank 1 met the requirements and joined";
    gm = mh::GameManager::Instance();
    mh::GameManager* event = Arrive(mh::GlobalConfig::IE_SCENE_ID);
    ASSERT_NE(event, nullptr) << "the event world loads";
    // The bank as it was saved when it was left for the event.
    const BankFigures before = SavedBank();
    EXPECT_GE(before.income, 150e3);
    EXPECT_TRUE(mh::IngameEventManager::m_Playing);
    EXPECT_TRUE(mh::IngameEventManager::IsJoined());
    const int startTokens = event->m_PlayerInfo->m_IngameEvent.m_Token;
    EXPECT_EQ(startTokens, 30) << "a new event starts with 30 tokens";

    int leftTo = 0;
    int eventDiamonds = 0;  // held as the event is left: its rolls' and its rooms' play
    for (int f = 0; f < 5 * 17280 && !leftTo; ++f) {
        plat::Engine::Get().Step();
        player.Tick();
        if (mh::GameManager* now = mh::GameManager::Instance(); now && now->m_PlayerInfo)
            eventDiamonds = now->m_PlayerInfo->m_TotalDiamond;
        if (player.TravelledTo() >= 1 && player.TravelledTo() <= 4) leftTo = player.TravelledTo();
    }
    ASSERT_EQ(leftTo, 1) << "the event is left for bank 1";
    const mh::EventScreenStats& stats = mh::EventScreenStats::Get();
    EXPECT_GE(stats.rolls, 6) << "30 tokens give six rolls";
    EXPECT_EQ(stats.tokensSpent, 5 * stats.rolls);
    int rewards = 0;
    for (int n : stats.rewardsByKind) rewards += n;
    EXPECT_EQ(rewards, stats.rolls) << "every roll paid one reward";
    EXPECT_GT(stats.machineLevelUps, 0) << "the event's cash levelled the machine up";

    mh::GameManager* bank = Arrive(1);
    ASSERT_NE(bank, nullptr) << "bank 1 loads again";
    EXPECT_FALSE(mh::IngameEventManager::m_Playing);
    const mh::PlayerInfo& p = *bank->m_PlayerInfo;
    EXPECT_TRUE(Near(p.m_BTotalMoney.GetDoubleValue(), before.money))
        << p.m_BTotalMoney.GetDoubleValue() << " " << before.money;
    EXPECT_TRUE(Near(p.m_BTotalMoneyIncome.GetDoubleValue(), before.income));
    EXPECT_EQ(p.m_Day, before.day);
    EXPECT_EQ(p.m_TotalDiamond, eventDiamonds) << "the event's diamonds are the player's";
    mh::NetworkTimeClient::SetStartOverride(std::nullopt);
}

}  // namespace
