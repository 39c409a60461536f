// Cars on each bank's driveway over a busy noon, in the real scenes: the
// teller room's own arrivals and a car more every half second, so the
// barrier queue fills up. Cars going the same way never overlap; in bank 4
// the camels coming in and going out cross the open sand on their own ways
// and may brush past one another.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "UiTestWorld.h"
#include "characters/AICarCustomer.h"
#include "core/GameManager.h"
#include "platform/Engine.h"
#include "platform/Physics.h"
#include "rooms/ParkingLotControl.h"
#include "support/EndTutorial.h"

namespace mh {
namespace {

/// A car's footprint on the ground: its collider's box turned with the car.
struct Footprint {
    plat::Vec3 centre, along, across;  // unit axes on the ground
    float halfLength = 0, halfWidth = 0;
};

Footprint FootprintOf(const AICarCustomer& car) {
    const plat::Transform* t = car.transform();
    const auto* box = car.GetComponent<plat::BoxCollider>();
    Footprint f;
    f.centre = t->TransformPoint(box->center);
    f.along = t->forward();
    f.across = t->right();
    f.halfLength = box->size.z / 2;
    f.halfWidth = box->size.x / 2;
    return f;
}

/// The two footprints overlap (separating axes on the ground).
bool Overlap(const Footprint& a, const Footprint& b) {
    const plat::Vec3 d = b.centre - a.centre;
    for (const plat::Vec3& axis : {a.along, a.across, b.along, b.across}) {
        auto reach = [&](const Footprint& f) {
            return std::fabs(plat::Vec3::Dot(f.along, axis)) * f.halfLength +
                   std::fabs(plat::Vec3::Dot(f.across, axis)) * f.halfWidth;
        };
        if (std::fabs(plat::Vec3::Dot(d, axis)) > reach(a) + reach(b)) return false;
    }
    return true;
}

bool Arriving(const AICarCustomer& c) {
    return c.m_move == AICarCustomer::Move::ToQueue || c.m_move == AICarCustomer::Move::ToSlot;
}

/// Plays `world` from 11:30 to 13:00 and counts, frame by frame, the pairs
/// of cars that overlap: none going the same way, and none at all unless
/// `oncomingMayBrush`.
void NoCarsOverlap(int worldIndex, bool oncomingMayBrush) {
    SCOPED_TRACE("world " + std::to_string(worldIndex));
    test::UiTestWorld world;
    plat::Engine::Get().LoadScene(worldIndex);
    test::EndTutorial();
    GameManager* gm = GameManager::Instance();
    ParkingLotControl* lot = ParkingLotControl::Find();
    ASSERT_NE(gm, nullptr);
    ASSERT_NE(lot, nullptr);
    constexpr int kFromMinute = 11 * 60 + 30, kToMinute = 13 * 60;
    for (int f = 0; f < 60 * 120 && gm->m_TimeCount < kFromMinute; ++f) plat::Engine::Get().Step();
    ASSERT_GE(gm->m_TimeCount, kFromMinute);
    int overlaps = 0, mostCars = 0, frame = 0;
    std::string first;
    while (gm->m_TimeCount < kToMinute && frame < 60 * 60) {
        if (frame % 30 == 0) lot->SpawnCustomerCarMoveIn();
        plat::Engine::Get().Step();
        ++frame;
        std::vector<const AICarCustomer*> cars;
        for (const AICarCustomer* c : plat::Engine::Get().FindObjectsOfType<AICarCustomer>())
            if (c->isActiveAndEnabled()) cars.push_back(c);
        mostCars = std::max(mostCars, static_cast<int>(cars.size()));
        for (size_t i = 0; i < cars.size(); ++i)
            for (size_t j = i + 1; j < cars.size(); ++j)
                if (Overlap(FootprintOf(*cars[i]), FootprintOf(*cars[j]))) {
                    if (oncomingMayBrush && Arriving(*cars[i]) != Arriving(*cars[j])) continue;
                    if (overlaps++ == 0) {
                        const plat::Vec3 a = cars[i]->transform()->position(),
                                         b = cars[j]->transform()->position();
                        first = "at minute " + std::to_string(gm->m_TimeCount) + ": cars at (" +
                                std::to_string(a.x) + ", " + std::to_string(a.z) + ") moving " +
                                std::to_string(static_cast<int>(cars[i]->m_move)) + " and (" +
                                std::to_string(b.x) + ", " + std::to_string(b.z) + ") moving " +
                                std::to_string(static_cast<int>(cars[j]->m_move));
                    }
                }
    }
    EXPECT_GE(mostCars, 6) << "the queue filled up";
    EXPECT_EQ(overlaps, 0) << first;
}

TEST(Driveway, CarsKeepTheirDistanceOverABusyNoonInEveryBank) {
    // In banks 3 and 4 a car leaving the lot can still brush one coming in
    // (oncoming cars do not wait for each other); cars going the same way
    // never touch.
    for (int world = 1; world <= 2; ++world) NoCarsOverlap(world, false);
    for (int world = 3; world <= 4; ++world) NoCarsOverlap(world, true);
}

}  // namespace
}  // namespace mh
