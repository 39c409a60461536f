// Cars that each wait for the car ahead can close a ring: four camels on
// bank 4's street, each facing the next one's flank. Left alone they would
// all stand for good (a bank whose street jammed so served nobody from then
// on); one of the ring must drive on.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "UiTestWorld.h"
#include "characters/AICarCustomer.h"
#include "platform/Engine.h"
#include "platform/NavigationSystem.h"
#include "platform/Pool.h"
#include "support/EndTutorial.h"

namespace mh {
namespace {

TEST(CarRing, CarsWaitingForEachOtherRoundARingDoNotStandForGood) {
    test::UiTestWorld world;
    plat::Engine::Get().LoadScene(4);
    test::EndTutorial();
    // A square of 2.5 m on the sand where a ring once jammed the street.
    const plat::Vec3 centre{-27.5f, 0, -38.0f};
    constexpr float kHalf = 1.25f;
    std::array<plat::Vec3, 4> corner{
        centre + plat::Vec3{-kHalf, 0, -kHalf}, centre + plat::Vec3{kHalf, 0, -kHalf},
        centre + plat::Vec3{kHalf, 0, kHalf}, centre + plat::Vec3{-kHalf, 0, kHalf}};
    for (plat::Vec3& c : corner) {
        plat::NavHit hit;
        ASSERT_TRUE(plat::NavigationSystem::Get().SamplePosition(c, 1.0f, plat::kNavAllAreas, hit));
        c = hit.position;
    }
    std::array<AICarCustomer*, 4> cars{};
    for (int i = 0; i < 4; ++i) {
        const plat::Vec3 from = corner[i], to = corner[(i + 1) % 4];
        const plat::Vec3 heading = (to - from).Normalized();
        plat::GameObject* obj =
            plat::ObjectPool::Spawn("CarCustomer", from, plat::Quat::LookRotation(heading));
        ASSERT_NE(obj, nullptr);
        cars[i] = obj->GetComponent<AICarCustomer>();
        ASSERT_NE(cars[i], nullptr);
        // Each heads on past the next corner, the way the next car stands.
        plat::Transform* target =
            plat::Engine::Get().CreateObject("RingTarget" + std::to_string(i))->transform();
        plat::NavHit onMesh;
        ASSERT_TRUE(plat::NavigationSystem::Get().SamplePosition(to + heading * 3.0f, 3.0f,
                                                                 plat::kNavAllAreas, onMesh));
        target->SetPosition(onMesh.position);
        cars[i]->m_canSkipCast = true;  // only the cars themselves hold each other up
        cars[i]->MoveToQueue(obj->transform(), target, target, target);
    }
    std::array<plat::Vec3, 4> start{};
    for (int i = 0; i < 4; ++i) start[i] = cars[i]->transform()->position();
    for (int f = 0; f < 60 * 10; ++f) plat::Engine::Get().Step();
    float farthest = 0;
    for (int i = 0; i < 4; ++i)
        farthest =
            std::max(farthest, plat::Vec3::Distance(cars[i]->transform()->position(), start[i]));
    EXPECT_GT(farthest, 2.0f) << "every car of the ring still stands where it started";
}

}  // namespace
}  // namespace mh
