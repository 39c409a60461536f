/*
 * Follows two VIP employees, who share an entrance and one smoke object, through a morning and a
 * night. StartMoveWorking puts both at the entrance, from where each walks to its own point and
 * sits, and the first to sit switches the smoke on. NightTime ends their rest, switches the smoke
 * off and sends them back to the entrance, where they stay active until the next morning. SetUp
 * creates the office with its start point before the staff, and steps once before events are sent.
 */
#include "characters/AIEmployeeVip.h"

#include <gtest/gtest.h>

#include "characters/CharacterFixture.h"
#include "core/EventManager.h"
#include "platform/Random.h"
#include "rooms/TransactionOffice.h"

namespace mh {
namespace {

using plat::Vec3;
using plat::test::Floor;

class AIEmployeeVipTest : public plat::test::NavWorldTest {
  protected:
    void SetUp() override {
        NavWorldTest::SetUp();
        plat::Random::InitState(4);
        BuildSurface({Floor(0, 0, 30, 30)});
        plat::Engine::Get().CreateObject("EventManager")->AddComponent<EventManager>();
        TransactionOffice* office = nullptr;
        {
            plat::CreationBatch batch;
            office = plat::Engine::Get().CreateObject("Office")->AddComponent<TransactionOffice>();
            office->m_posStaffStartPoint = Point({-10, 0, 0});
        }
        smoke = plat::Engine::Get().CreateObject("Smoke");
        smoke->SetActive(false);
        for (int i = 0; i < 2; ++i)
            staff.push_back(
                test::SpawnCharacter<AIEmployeeVip>({5, 0, 5}, 3, [&](AIEmployeeVip& e) {
                    // The two points are 8 apart, at x = -4 and x = 4, so the employees do not
                    // compete for one seat.
                    e.m_roomPoint = Point({-4.0f + 8 * i, 0, 6});
                    e.m_listTargetTranform = {Point({5, 0, -5}), Point({-5, 0, -5})};
                    e.m_effectSmoke = smoke;
                }));
        plat::Engine::Get().Step();
    }
    plat::Transform* Point(const Vec3& at) {
        plat::Transform* t = plat::Engine::Get().CreateObject("Point")->transform();
        t->SetPosition(at);
        return t;
    }
    static bool Seated(const AIEmployeeVip* e) { return e->wander().m_resting; }
    plat::GameObject* smoke = nullptr;
    std::vector<AIEmployeeVip*> staff;
};

TEST_F(AIEmployeeVipTest, TheMorningBringsThemInAndTheSmokeWithTheFirstArrival) {
    EventManager::TriggerEvent(GameEvents::StartMoveWorking);
    for (AIEmployeeVip* e : staff)
        EXPECT_LT(Vec3::Distance(e->transform()->position(), {-10, 0, 0}), 0.05f);
    // Either employee may arrive first, so the wait ends with whichever sits down, and the smoke
    // must already be on then.
    ASSERT_TRUE(RunUntil([&] { return Seated(staff[0]) || Seated(staff[1]); }, 20));
    EXPECT_TRUE(smoke->activeSelf());
    // Each sits 5 to 10 s on its own point before its first leg.
    double sat[2] = {-1, -1}, rose[2] = {-1, -1};
    ASSERT_TRUE(RunUntil(
        [&] {
            for (int i = 0; i < 2; ++i) {
                if (sat[i] < 0 && Seated(staff[i])) {
                    sat[i] = plat::Time::time();
                    EXPECT_EQ(staff[i]->currentClip(), "sit_down");
                }
                // Requires a recorded sitting time, or an employee still walking in would count as
                // having risen.
                if (sat[i] >= 0 && rose[i] < 0 && !Seated(staff[i])) rose[i] = plat::Time::time();
            }
            return rose[0] >= 0 && rose[1] >= 0;
        },
        40));
    for (int i = 0; i < 2; ++i) {
        // The moments are only sampled as the simulation advances, so the limits get 0.05 s of
        // slack on both sides.
        EXPECT_GE(rose[i] - sat[i], 5 - 0.05) << i;
        EXPECT_LE(rose[i] - sat[i], 10 + 0.05) << i;
    }
}

TEST_F(AIEmployeeVipTest, NightEndsARestAtOnceAndTheyWaitAtTheEntrance) {
    EventManager::TriggerEvent(GameEvents::StartMoveWorking);
    ASSERT_TRUE(RunUntil([&] { return Seated(staff[0]) && Seated(staff[1]); }, 20));
    EventManager::TriggerEvent(GameEvents::NightTime);
    EXPECT_FALSE(smoke->activeSelf());
    // No step runs between the event and these checks: the handling of NightTime itself must end
    // the rest and stop the coroutines, not a later update.
    for (AIEmployeeVip* e : staff) {
        EXPECT_FALSE(Seated(e));
        EXPECT_TRUE(e->wander().m_movingOutBank);
        EXPECT_EQ(e->RunningCoroutines(), 0);
    }
    ASSERT_TRUE(RunUntil(
        [&] { return !staff[0]->wander().m_movingOutBank && !staff[1]->wander().m_movingOutBank; },
        20));
    // Extra time after arrival shows that they wait at the entrance and do not set off again or
    // relight the smoke.
    RunSeconds(3);
    for (AIEmployeeVip* e : staff) {
        EXPECT_LT(Vec3::Distance(e->transform()->position(), {-10, 0, 0}), 0.6f);
        EXPECT_TRUE(e->gameObject()->activeSelf());
    }
    EXPECT_FALSE(smoke->activeSelf());
    // A second morning must light the smoke again, so whatever marks the first arrival has to be
    // reset overnight.
    EventManager::TriggerEvent(GameEvents::StartMoveWorking);
    ASSERT_TRUE(RunUntil([&] { return smoke->activeSelf(); }, 20));
}

}  // namespace
}  // namespace mh
