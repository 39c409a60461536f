#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "core/PlayerInfo.h"
#include "events/IntruderEvent.h"
#include "popups/PopupIncidents.h"
#include "support/WorldFixture.h"
#include "ui/UIManager.h"

namespace mh::test {
namespace {

class IncidentResult : public WorldFixture {};

TEST_F(IncidentResult, ALostNightTakesItsLossOncePerResultAndThePopupClosesItself) {
    LoadWorld(1);
    GameManager* gm = GameManager::Instance();
    gm->m_onTutorial = false;
    IIncidentResult* popup = FindTarget<IIncidentResult>();
    ASSERT_TRUE(popup);
    auto* result = dynamic_cast<PopupResultEvent*>(popup);
    auto* night = plat::Engine::Get().CreateObject("Night")->AddComponent<IntruderEvent>();
    ASSERT_EQ(IntruderEvent::Find(), night);
    PlayerInfo* player = gm->m_PlayerInfo;
    player->m_BTotalMoney = BigNumber(100000, 0);
    player->m_BTotalMoney.FixNumber();
    auto cash = [&] { return player->m_BTotalMoney.GetDoubleValue(); };

    UIManager* ui = UIManager::Instance();
    ui->ShowPopup(PopupName::PopupResultEvent);
    popup->ShowResult(EventName::INTRUDER);  // the vault held: nothing lost
    EXPECT_EQ(cash(), 100000);
    EXPECT_EQ(result->m_resultText.rfind("The vault held!", 0), 0u);

    night->m_broken = true;
    popup->ShowResult(EventName::INTRUDER);
    const double lost = 100000 - cash();
    EXPECT_GE(lost, 5000 * 0.999);
    EXPECT_LE(lost, 9000 * 1.001);
    EXPECT_NE(result->m_resultText.find("Lost"), std::string::npos);
    popup->ShowResult(static_cast<EventName>(7));  // no such incident: nothing
    EXPECT_EQ(100000 - cash(), lost);

    EXPECT_TRUE(ui->IsOpen(PopupName::PopupResultEvent));
    Step(static_cast<int>(PopupResultEvent::kShowSeconds * 60) + 60);
    EXPECT_FALSE(ui->IsOpen(PopupName::PopupResultEvent)) << "closed 5 s after it came up";
}

}  // namespace
}  // namespace mh::test
