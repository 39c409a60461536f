#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/EventManager.h"
#include "platform/Engine.h"

namespace mh {
namespace {

class Bus : public ::testing::Test {
  protected:
    void SetUp() override {
        plat::Engine::Reset();
        plat::Engine::Get().RegisterScene(1, "One", [](plat::Scene& s) {
            s.CreateObject("EventManager")->AddComponent<EventManager>();
        });
        plat::Engine::Get().RegisterScene(2, "Two", [](plat::Scene& s) {
            s.CreateObject("EventManager")->AddComponent<EventManager>();
        });
        plat::Engine::Get().LoadScene(1);
    }
    void TearDown() override { plat::Engine::Reset(); }
    std::vector<std::string> log;
};

TEST_F(Bus, CallsListenersInSubscriptionOrderAndTwiceWhenSubscribedTwice) {
    auto a = [&] { log.push_back("a"); };
    EventManager::StartListening("NightTime", a);
    EventManager::StartListening("NightTime", [&] { log.push_back("b"); });
    EventManager::StartListening("NightTime", a);
    EventManager::TriggerEvent("NightTime");
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "a"}));
}

TEST_F(Bus, NestedTriggersRunDepthFirst) {
    EventManager::StartListening("Outer", [&] {
        log.push_back("outer1");
        EventManager::TriggerEvent("Inner");
        log.push_back("outer2");
    });
    EventManager::StartListening("Outer", [&] { log.push_back("outer3"); });
    EventManager::StartListening("Inner", [&] { log.push_back("inner"); });
    EventManager::TriggerEvent("Outer");
    EXPECT_EQ(log, (std::vector<std::string>{"outer1", "inner", "outer2", "outer3"}));
}

TEST_F(Bus, ListenerAddedDuringATriggerWaitsForTheNextOne) {
    EventManager::StartListening("E", [&] {
        log.push_back("first");
        EventManager::StartListening("E", [&] { log.push_back("late"); });
    });
    EventManager::TriggerEvent("E");
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    log.clear();
    EventManager::TriggerEvent("E");
    EXPECT_EQ(log, (std::vector<std::string>{"first", "late"}));
}

TEST_F(Bus, UnknownNamesAndMissingBusDoNothing) {
    EventManager::TriggerEvent("LanguageChanged");
    plat::Engine::Get().RegisterScene(3, "NoBus", [](plat::Scene&) {});
    plat::Engine::Get().LoadScene(3);
    EXPECT_EQ(EventManager::Find(), nullptr);
    EventManager::TriggerEvent("OnFacebookLogin");
}

TEST_F(Bus, NeverCallsADestroyedComponent) {
    auto* obj = plat::Engine::Get().CreateObject("Listener");
    auto* comp = obj->AddComponent<plat::Component>();
    EventManager::StartListening("DayTime", comp, [&] { log.push_back("called"); });
    EventManager::TriggerEvent("DayTime");
    plat::Engine::Get().DestroyImmediate(obj);
    EventManager::TriggerEvent("DayTime");
    EXPECT_EQ(log, (std::vector<std::string>{"called"}));
    EXPECT_EQ(EventManager::Find()->ListenerCount("DayTime"), 0);
}

TEST_F(Bus, InactiveListenersAreStillCalled) {
    auto* obj = plat::Engine::Get().CreateObject("Pooled");
    auto* comp = obj->AddComponent<plat::Component>();
    EventManager::StartListening("NightTime", comp, [&] { log.push_back("pooled"); });
    obj->SetActive(false);
    EventManager::TriggerEvent("NightTime");
    EXPECT_EQ(log, (std::vector<std::string>{"pooled"}));
}

TEST_F(Bus, SceneChangeStartsAFreshBus) {
    EventManager::StartListening("DayTime", [&] { log.push_back("old"); });
    plat::Engine::Get().LoadScene(2);
    EventManager::TriggerEvent("DayTime");
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(EventManager::Find()->ListenerCount("DayTime"), 0);
}

TEST_F(Bus, ACallbackThatChangesTheSceneEndsTheTrigger) {
    EventManager::StartListening("Switch", [&] {
        log.push_back("switch");
        plat::Engine::Get().LoadScene(2);
    });
    EventManager::StartListening("Switch", [&] { log.push_back("stale"); });
    EventManager::TriggerEvent("Switch");
    EXPECT_EQ(log, (std::vector<std::string>{"switch"}));
}

}  // namespace
}  // namespace mh
