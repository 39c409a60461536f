/*
 * Ends robberies and break-ins in a loaded world and checks what the result popup shows and what
 * it takes from the player's money. The fixture loads world 1 once for each test and looks up the
 * popup and both events. Each case sets an event's outcome, puts the cash back to a known sum and
 * only then shows the result, so that any difference in cash comes from the popup alone. A last
 * test runs the popup's own closing timer through the UI manager.
 */
#include <gtest/gtest.h>

#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/PlayerInfo.h"
#include "events/IntruderEvent.h"
#include "events/RobberyEvent.h"
#include "popups/PopupIncidents.h"
#include "support/WorldFixture.h"
#include "ui/UIManager.h"

namespace mh::test {
namespace {

class IncidentResult : public WorldFixture {
  protected:
    void SetUp() override {
        WorldFixture::SetUp();
        // The world has to be loaded first: the lookups below take their objects from it.
        LoadWorld(1);
        gm = GameManager::Instance();
        gm->m_onTutorial = false;
        popup = FindTarget<IIncidentResult>();
        // The popup is found by its interface and cast to its class to reach its texts and groups.
        // A failed cast leaves null, which the test's first assertion catches.
        result = dynamic_cast<PopupResultEvent*>(popup);
        robbery = dynamic_cast<RobberyEvent*>(gm->m_RobberyEvent);
        night = IntruderEvent::Find();
        // An IntruderEvent is added only when the lookup finds none, so the world's own one is
        // used where it exists.
        if (!night)
            night = plat::Engine::Get().CreateObject("Night")->AddComponent<IntruderEvent>();
        gm->m_PlayerInfo->m_BTotalMoney = BigNumber(100, 1);  // 100 K
    }
    // Cash in plain units: BigNumber(100, 1) reads as 100000.
    double Cash() const { return gm->m_PlayerInfo->m_BTotalMoney.GetDoubleValue(); }
    GameManager* gm = nullptr;
    IIncidentResult* popup = nullptr;
    PopupResultEvent* result = nullptr;
    RobberyEvent* robbery = nullptr;
    IntruderEvent* night = nullptr;
};

TEST_F(IncidentResult, EachOutcomeShowsItsGroupAndALossIsBookedOnceHoweverOftenItShows) {
    ASSERT_TRUE(popup && result && robbery && night);
    struct Case {
        const char* name;
        EventName kind;
        bool good;      // won robbery, held vault
        bool tutorial;  // the tutorial loses nothing
        bool loses;
    };
    for (const Case c : {Case{"vault held", EventName::INTRUDER, true, false, false},
                         Case{"vault broken", EventName::INTRUDER, false, false, true},
                         Case{"robbery won", EventName::ROBBERY, true, false, false},
                         Case{"robbery lost", EventName::ROBBERY, false, false, true},
                         Case{"robbery lost, tutorial", EventName::ROBBERY, false, true, false}}) {
        SCOPED_TRACE(c.name);
        // Set on each pass, because all cases share one game manager.
        gm->m_onTutorial = c.tutorial;
        // A fresh incident of each kind.
        if (c.kind == EventName::ROBBERY) {
            robbery->m_successfullyDefend = c.good;
            robbery->SetEndEvent();  // a win is paid here, before any popup
        } else {
            EventManager::TriggerEvent(GameEvents::StartIntruder);
            gm->m_TimeCount = 100;
            night->StartEvent();
            // The outcome is set through m_value after the event has started: 0 stands for a held
            // vault, the full m_heathSafe for a broken one.
            night->m_value = c.good ? 0 : static_cast<float>(night->m_heathSafe);
        }
        // Wipes out the payment for a won robbery and the loss of the case before, so `lost`
        // starts from 100000.
        gm->m_PlayerInfo->m_BTotalMoney = BigNumber(100, 1);
        popup->ShowResult(c.kind);
        const double lost = 100000 - Cash();
        if (c.loses) {
            // A loss is 5% to 9% of the cash, 5000 to 9000 of 100000, with 0.1% of slack for
            // rounding.
            EXPECT_GE(lost, 5000 * 0.999);
            EXPECT_LE(lost, 9000 * 1.001);
            EXPECT_NE(result->m_resultText.find("Lost"), std::string::npos);
        } else {
            EXPECT_EQ(lost, 0);
        }
        if (c.kind == EventName::ROBBERY && c.good) {
            BigNumber reward = robbery->m_moneyEarn;
            EXPECT_NE(result->m_resultText.find(reward.To3LengthString()), std::string::npos)
                << result->m_resultText;
        }
        popup->ShowResult(c.kind);  // shown again: nothing more is taken
        EXPECT_EQ(100000 - Cash(), lost);
        const bool robberyShown = c.kind == EventName::ROBBERY;
        // A missing object counts as not shown.
        auto shown = [](plat::GameObject* o) { return o && o->activeSelf(); };
        EXPECT_EQ(shown(result->m_Robbery), robberyShown);
        EXPECT_EQ(shown(result->m_Intruder), !robberyShown);
        // Only the group of this incident is examined; its success object is on exactly when the
        // outcome was good.
        EXPECT_EQ(shown(robberyShown ? result->m_RobberySuccessed : result->m_IntruderSuccessed),
                  c.good);
    }
    popup->ShowResult(static_cast<EventName>(7));  // no such incident: nothing
}

TEST_F(IncidentResult, ThePopupClosesItselfFiveSecondsAfterItCameUp) {
    UIManager* ui = UIManager::Instance();
    ui->ShowPopup(PopupName::PopupResultEvent);
    EXPECT_TRUE(ui->IsOpen(PopupName::PopupResultEvent));
    // At 60 steps a second, five seconds make 300 steps: the popup must still be open after 270
    // and closed by 360.
    Step(static_cast<int>(PopupResultEvent::kShowSeconds * 60) - 30);
    EXPECT_TRUE(ui->IsOpen(PopupName::PopupResultEvent));
    Step(90);
    EXPECT_FALSE(ui->IsOpen(PopupName::PopupResultEvent)) << "closed 5 s after it came up";
}

}  // namespace
}  // namespace mh::test
