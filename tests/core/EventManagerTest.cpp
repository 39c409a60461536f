/*
 * Pins how the event bus calls its listeners. The bus is a component living in the loaded scene
 * and reached through static calls, so the fixture has to load a scene before a test can
 * subscribe. Callbacks write to one log, and its exact contents prove who was called, how often
 * and in what order. The tests go from plain order to the harder cases: triggers inside triggers,
 * listeners added on the way, owners that are gone, and scenes that change.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/EventManager.h"
#include "platform/Engine.h"
#include "support/BusEventsForTests.h"

namespace mh {
namespace {

// Events of these tests alone, so no game listener could take part.
constexpr BusEvent kE = BusEventsForTests::Make("E");
constexpr BusEvent kInner = BusEventsForTests::Make("Inner");
constexpr BusEvent kOuter = BusEventsForTests::Make("Outer");
constexpr BusEvent kSwitch = BusEventsForTests::Make("Switch");
constexpr BusEvent kUnheard = BusEventsForTests::Make("Unheard");

// Only GameEvents (and the tests' maker) name an event: no string reaches the bus.
template <typename T>
concept Triggerable = requires(T name) {
    EventManager::TriggerEvent(name);
};
// The positive case matters: without it the refusals below would also hold if the call in the
// concept were wrong for every type.
static_assert(Triggerable<BusEvent>);
static_assert(!Triggerable<const char*>);
static_assert(!Triggerable<std::string>);
static_assert(!Triggerable<std::string_view>);
static_assert(!std::is_constructible_v<BusEvent, const char*>);

class Bus : public ::testing::Test {
  protected:
    // The reset drops the scenes and objects of the previous test, so both scenes are registered
    // again each time. Each brings its own bus, which lets a test tell a new bus from the old one.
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
    // Runs before the fixture's members are destroyed, so the callbacks, which refer to the log,
    // go before the log does.
    void TearDown() override { plat::Engine::Reset(); }
    std::vector<std::string> log;
};

TEST_F(Bus, CallsListenersInSubscriptionOrderAndTwiceWhenSubscribedTwice) {
    auto a = [&] { log.push_back("a"); };
    EventManager::StartListening(GameEvents::NightTime, a);
    EventManager::StartListening(GameEvents::NightTime, [&] { log.push_back("b"); });
    // Subscribing the same callback again adds a second entry at the end; it is neither ignored
    // nor moved.
    EventManager::StartListening(GameEvents::NightTime, a);
    EventManager::TriggerEvent(GameEvents::NightTime);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "a"}));
}

TEST_F(Bus, NestedTriggersRunDepthFirst) {
    EventManager::StartListening(kOuter, [&] {
        log.push_back("outer1");
        // A trigger is an ordinary call: every inner listener has finished before the next line
        // runs, and only then does the second outer listener get its turn.
        EventManager::TriggerEvent(kInner);
        log.push_back("outer2");
    });
    EventManager::StartListening(kOuter, [&] { log.push_back("outer3"); });
    EventManager::StartListening(kInner, [&] { log.push_back("inner"); });
    EventManager::TriggerEvent(kOuter);
    EXPECT_EQ(log, (std::vector<std::string>{"outer1", "inner", "outer2", "outer3"}));
}

TEST_F(Bus, ListenerAddedDuringATriggerWaitsForTheNextOne) {
    EventManager::StartListening(kE, [&] {
        log.push_back("first");
        // Each call of the first listener adds another late one. The second trigger thus calls the
        // one added during the first, while the one it adds itself waits, so "late" appears once.
        EventManager::StartListening(kE, [&] { log.push_back("late"); });
    });
    EventManager::TriggerEvent(kE);
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    log.clear();
    EventManager::TriggerEvent(kE);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "late"}));
}

TEST_F(Bus, UnknownNamesAndMissingBusDoNothing) {
    // Here the bus exists but nobody listens. After the change to scene 3 there is no bus at all,
    // and triggering must still return quietly.
    EventManager::TriggerEvent(GameEvents::LanguageChanged);
    plat::Engine::Get().RegisterScene(3, "NoBus", [](plat::Scene&) {});
    plat::Engine::Get().LoadScene(3);
    EXPECT_EQ(EventManager::Find(), nullptr);
    EventManager::TriggerEvent(kUnheard);
}

TEST_F(Bus, NeverCallsADestroyedComponent) {
    auto* obj = plat::Engine::Get().CreateObject("Listener");
    auto* comp = obj->AddComponent<plat::Component>();
    // Passing the component ties the callback to its life. Once its object is destroyed, a trigger
    // skips the callback and the count is back to 0.
    EventManager::StartListening(GameEvents::DayTime, comp, [&] { log.push_back("called"); });
    EventManager::TriggerEvent(GameEvents::DayTime);
    plat::Engine::Get().DestroyImmediate(obj);
    EventManager::TriggerEvent(GameEvents::DayTime);
    EXPECT_EQ(log, (std::vector<std::string>{"called"}));
    EXPECT_EQ(EventManager::Find()->ListenerCount(GameEvents::DayTime), 0);
}

TEST_F(Bus, InactiveListenersAreStillCalled) {
    auto* obj = plat::Engine::Get().CreateObject("Pooled");
    auto* comp = obj->AddComponent<plat::Component>();
    EventManager::StartListening(GameEvents::NightTime, comp, [&] { log.push_back("pooled"); });
    // Switching an object off is not the same as destroying it: its callback stays subscribed and
    // runs.
    obj->SetActive(false);
    EventManager::TriggerEvent(GameEvents::NightTime);
    EXPECT_EQ(log, (std::vector<std::string>{"pooled"}));
}

TEST_F(Bus, SceneChangeStartsAFreshBus) {
    // This callback has no owner, so only the end of the old scene's bus can remove it.
    EventManager::StartListening(GameEvents::DayTime, [&] { log.push_back("old"); });
    plat::Engine::Get().LoadScene(2);
    EventManager::TriggerEvent(GameEvents::DayTime);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(EventManager::Find()->ListenerCount(GameEvents::DayTime), 0);
}

TEST_F(Bus, ACallbackThatChangesTheSceneEndsTheTrigger) {
    EventManager::StartListening(kSwitch, [&] {
        log.push_back("switch");
        // The scene, and with it the bus that is calling, is replaced in the middle of the
        // trigger. The trigger must then stop instead of going on through the old list, so the
        // second listener is not reached.
        plat::Engine::Get().LoadScene(2);
    });
    EventManager::StartListening(kSwitch, [&] { log.push_back("stale"); });
    EventManager::TriggerEvent(kSwitch);
    EXPECT_EQ(log, (std::vector<std::string>{"switch"}));
}

}  // namespace
}  // namespace mh
