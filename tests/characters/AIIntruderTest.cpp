/*
 * Plays an intruder's night: he drops in on a rope, walks to the vault, works on it and leaves,
 * with IntruderEvent keeping the vault's health, the damage and the number of results. Movement
 * runs on simulated time, but damage is counted per game minute, so the tests advance the clock
 * themselves with Minute. ToTheVault brings him to the point where m_isSolder is set, and the
 * vault's health then decides how the night ends. The other tests cover the tutorial camera and
 * the laser check.
 */
#include "characters/AIIntruder.h"

#include <gtest/gtest.h>

#include "characters/CharacterFixture.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "events/IntruderEvent.h"
#include "platform/Physics.h"
#include "platform/Random.h"
#include "ui/CameraHandler.h"

namespace mh {
namespace {

using plat::Vec3;
using plat::test::Floor;

class AIIntruderTest : public plat::test::NavWorldTest {
  protected:
    void SetUp() override {
        NavWorldTest::SetUp();
        plat::Random::InitState(9);
        BuildSurface({Floor(0, 0, 20, 20)});
        plat::Engine::Get().CreateObject("EventManager")->AddComponent<EventManager>();
        {
            plat::CreationBatch batch;
            gm = plat::Engine::Get().CreateObject("GameManager")->AddComponent<GameManager>();
        }
        plat::GameObject* obj = plat::Engine::Get().CreateObject("Intruder");
        {
            // The portal and the health are assigned while the batch is open, so the event has
            // both when the batch closes.
            plat::CreationBatch batch;
            incident = obj->AddComponent<IntruderEvent>();
            incident->m_Portal = plat::Engine::Get().CreateObject("Portal");
            incident->m_heathSafe = 1000000;  // holds unless a test breaks it
        }
        intruder = test::SpawnCharacter<AIIntruder>({0, 0, 0}, 2, [&](AIIntruder& i) {
            // The outer point lies 4 above the inner one at the same x and z, so he comes straight
            // down.
            i.m_posOutBank = Point({-6, 4, 0});
            i.m_posInBank = Point({-6, 0, 0});
            i.m_posSafe = Point({4, 0, 0});
            i.m_posMakeMoney = Point({6, 0, 2});
            i.m_rope = plat::Engine::Get().CreateObject("Rope", i.transform());
            i.m_MoneySack = plat::Engine::Get().CreateObject("Sack", i.transform());
        });
        plat::Engine::Get().Step();
    }
    plat::Transform* Point(const Vec3& at) {
        plat::Transform* t = plat::Engine::Get().CreateObject("Point")->transform();
        t->SetPosition(at);
        return t;
    }
    /// StartIntruder, then until he works on the vault.
    void ToTheVault() {
        // Set afresh on each call, because Minute moves the clock on and one test plays several
        // nights.
        gm->m_TimeCount = 60;  // 01:00
        EventManager::TriggerEvent(GameEvents::StartIntruder);
        ASSERT_TRUE(RunUntil([&] { return intruder->m_isSolder; }, 20));
        incident->m_dameIntruder = 10;  // no player state: a strength of 10
    }
    /// One game minute.
    void Minute() {
        // The clock is advanced before the event goes out, so listeners already read the new
        // minute.
        ++gm->m_TimeCount;
        EventManager::TriggerEvent(GameEvents::UpdateTextTime);
    }
    GameManager* gm = nullptr;
    IntruderEvent* incident = nullptr;
    AIIntruder* intruder = nullptr;
};

TEST_F(AIIntruderTest, DropsInAndWalksToTheVaultMinuteByMinute) {
    EXPECT_FALSE(intruder->m_rope->activeSelf());
    EventManager::TriggerEvent(GameEvents::StartIntruder);
    // The drop is sampled twice: after 0.5 s he must still be above 0.5, and after 1.5 s he must
    // be on the floor with the rope at its full scale.
    RunSeconds(0.5f);
    EXPECT_TRUE(intruder->m_rope->activeSelf());
    EXPECT_GT(intruder->transform()->position().y, 0.5f);  // still on the rope
    RunSeconds(1);
    EXPECT_NEAR(intruder->m_rope->transform()->localScale().y, AIIntruder::kRopeScale, 1e-4f);
    EXPECT_NEAR(intruder->transform()->position().y, 0, 0.05f);
    EXPECT_FALSE(intruder->m_movingInSafe);
    gm->m_TimeCount = 60;
    ASSERT_TRUE(RunUntil([&] { return intruder->m_movingInSafe; }, 2));
    EXPECT_EQ(test::AnimOf(intruder)->currentState(), "intruder_move");
    ASSERT_TRUE(RunUntil([&] { return intruder->m_isSolder; }, 20));
    EXPECT_EQ(test::AnimOf(intruder)->currentState(), "intruder_open_safe");
    EXPECT_TRUE(incident->m_isEvent);
    incident->m_dameIntruder = 10;
    // Read after the strength is set, since the damage depends on it. Five minutes must then add
    // exactly five times this amount, with nothing added for the time spent walking.
    const float perMinute = incident->DamagePerMinute();
    for (int i = 0; i < 5; ++i) Minute();
    EXPECT_FLOAT_EQ(incident->m_value, 5 * perMinute);
}

TEST_F(AIIntruderTest, EachNightEndsWithAtMostOneResult) {
    struct Case {
        const char* name;
        bool tutorial;
        int breakAfter;   // minutes of work before the vault gives way; 0: it holds
        bool breakAtEnd;  // it gives way in the minute of "EndIntruder"
        int results;
    };
    // The order matters: both "holds" cases rely on the huge health from SetUp, while the later
    // cases lower m_heathSafe and nothing raises it again. A vault that holds gives a result only
    // in the tutorial.
    for (Case c :
         {Case{"holds", false, 0, false, 0}, Case{"holds, tutorial", true, 0, false, 1},
          Case{"breaks", false, 3, false, 1}, Case{"breaks at 04:30", false, 0, true, 1}}) {
        SCOPED_TRACE(c.name);
        gm->m_onTutorial = c.tutorial;
        // The counter runs on over the nights, so each case compares against its value at the
        // start.
        const int before = incident->m_results;
        ToTheVault();
        if (c.breakAfter) {
            // No player state: ten points a minute, no print room's armour.
            incident->m_heathSafe = static_cast<int>(incident->DamagePerMinute()) * c.breakAfter;
            // With ten points a minute and breakAfter at 3, the health is 30 and is used up in the
            // third minute.
            for (int i = 0; i < c.breakAfter; ++i) Minute();
            // He takes the money and starts back; the result follows 6.5 s later.
            ASSERT_TRUE(RunUntil([&] { return intruder->m_movingOutSafe; }, 20));
            EXPECT_TRUE(intruder->m_MoneySack->activeSelf());
            // The two waits enclose the delay: nothing after 6.4 s, one result after 6.6 s.
            RunSeconds(6.4f);
            EXPECT_EQ(incident->m_results, before);
            RunSeconds(0.2f);
            EXPECT_EQ(incident->m_results, before + 1);
            EventManager::TriggerEvent(GameEvents::EndIntruder);  // ignored
        } else if (c.breakAtEnd) {
            // The health is set to the damage so far plus one minute's worth, so the single Minute
            // below just breaks the vault. The break and the end of the night then meet, and must
            // still give one result, not two.
            incident->m_heathSafe =
                static_cast<int>(incident->m_value + incident->DamagePerMinute());
            Minute();  // the minute's clock step comes first ...
            EventManager::TriggerEvent(GameEvents::EndIntruder);  // ... then the night's end
        } else {
            EventManager::TriggerEvent(GameEvents::EndIntruder);
        }
        ASSERT_TRUE(RunUntil([&] { return !intruder->m_inBank; }, 30));
        // Longer than the 6.5 s delay, so a second result still pending would arrive and be
        // counted.
        RunSeconds(10);
        EXPECT_EQ(incident->m_results - before, c.results);
        EXPECT_FALSE(intruder->m_isSolder);
        EXPECT_FALSE(intruder->m_rope->activeSelf());
        // Switched off by hand so that the next case does not inherit the portal's state.
        incident->m_Portal->SetActive(false);
    }
}

TEST_F(AIIntruderTest, InTheTutorialTheCameraFollowsHimToTheVault) {
    auto* camera = plat::Engine::Get().CreateObject("Camera")->AddComponent<CameraHandler>();
    camera->transform()->SetPosition({0, 30, -20});
    plat::Engine::Get().Step();
    gm->m_onTutorial = true;
    EventManager::TriggerEvent(GameEvents::StartIntruder);
    ASSERT_TRUE(RunUntil([&] { return intruder->m_movingInSafe; }, 5));
    EXPECT_FALSE(intruder->checkTouch);
    // This is his position minus the camera's, kept from the start of the walk. The camera follows
    // correctly if the same difference still holds a second later.
    const Vec3 offset = intruder->m_offset;
    RunSeconds(1);
    // He must still be walking here, because the camera stops following at the vault and the
    // comparison would then prove nothing.
    ASSERT_TRUE(intruder->m_movingInSafe);
    // Within the frame's step: the camera is placed before his agent moves.
    plat::test::ExpectNear(intruder->transform()->position() - camera->transform()->position(),
                           offset, 0.05f);
    // At the vault the camera stays where it is.
    ASSERT_TRUE(RunUntil([&] { return intruder->m_isSolder; }, 20));
    const Vec3 at = camera->transform()->position();
    RunSeconds(1);
    plat::test::ExpectNear(camera->transform()->position(), at, 0.01f);

    // Outside the tutorial the camera is left to the player.
    EventManager::TriggerEvent(GameEvents::EndIntruder);
    ASSERT_TRUE(RunUntil([&] { return !intruder->m_inBank; }, 30));
    gm->m_onTutorial = false;
    EventManager::TriggerEvent(GameEvents::StartIntruder);
    ASSERT_TRUE(RunUntil([&] { return intruder->m_movingInSafe; }, 5));
    EXPECT_TRUE(intruder->checkTouch);
}

TEST_F(AIIntruderTest, ALaserAheadSlowsHim) {
    const int layer = plat::LayerMask::Define("Laser");
    ASSERT_GE(layer, 0);
    EventManager::TriggerEvent(GameEvents::StartIntruder);
    ASSERT_TRUE(RunUntil([&] { return intruder->m_movingInSafe; }, 5));
    const float start = intruder->m_StartSpeed;
    // With nothing ahead the check must leave the start speed alone. This gives the baseline for
    // the slowed value below.
    intruder->CheckLaser();
    EXPECT_NEAR(intruder->m_navmeshAgent->speed, start, 1e-5f);

    plat::GameObject* beam = plat::Engine::Get().CreateObject("Beam");
    beam->SetLayer(layer);
    auto* box = beam->AddComponent<plat::BoxCollider>();
    box->size = {3, 3, 0.1f};  // a beam across his way
    const plat::Transform* t = intruder->transform();
    // The box is placed 1.4 ahead and turned with him, so its broad 3 by 3 side faces him
    // whichever way he is walking. The check follows without a step, so he has not moved closer.
    beam->transform()->SetPosition(t->position() + t->forward() * 1.4f);
    beam->transform()->SetRotation(t->rotation());
    intruder->CheckLaser();
    // The slowdown is taken from the start speed: 0.8 * 2 = 1.6.
    EXPECT_NEAR(intruder->m_navmeshAgent->speed, 0.8f * start, 1e-5f);
    EXPECT_EQ(test::AnimOf(intruder)->currentState(), "intruder_dodge_lazer_1");
}

}  // namespace
}  // namespace mh
