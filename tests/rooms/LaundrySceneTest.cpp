// The laundry as the bank scene files author it: in every bank that has
// one, the controller's scene check finds nothing, and its lines, crew and
// fans match the room's slot objects.

#include <gtest/gtest.h>

#include "../ui/UiTestWorld.h"
#include "characters/LaundryCrew.h"
#include "core/GameManager.h"
#include "rooms/MoneyLaundering.h"
#include "rooms/Room.h"
#include "rooms/UpgradeObject.h"

namespace mh {
namespace {

class LaundryScene : public ::testing::TestWithParam<int> {
  protected:
    test::UiTestWorld world;
};

int SlotObjects(const Room& room, UPGRADE_NAME name) {
    int n = 0;
    for (const UpgradeObject* o : room.m_ArrObjUpgrade) n += o && o->m_UpgradeName == name;
    return n;
}

TEST_P(LaundryScene, AuthorsACompleteLaundryForTheRoomsSlots) {
    plat::PlayerPrefs::SetInt("CurrentIdScene", GetParam());
    ASSERT_TRUE(BootUntilShown());
    GameManager* gm = GameManager::Instance();
    ASSERT_TRUE(gm);
    MoneyLaundering* laundry = MoneyLaundering::Find();
    Room* room = gm->GetRoom<Room>(ROOM_TYPE::MoneyLaundry);
    ASSERT_TRUE(laundry && room);
    EXPECT_TRUE(laundry->CheckScene().empty()) << laundry->CheckScene().front();
    EXPECT_EQ(static_cast<int>(laundry->m_listStaff.size()),
              std::min(SlotObjects(*room, UPGRADE_NAME::MoneyLaundry_WashingMachine), 3));
    EXPECT_EQ(static_cast<int>(laundry->m_listTrolley.size()),
              SlotObjects(*room, UPGRADE_NAME::MoneyLaundry_Trolley));
    EXPECT_EQ(static_cast<int>(laundry->m_listGuard.size()),
              SlotObjects(*room, UPGRADE_NAME::MoneyLaundry_Cabin));
    EXPECT_EQ(static_cast<int>(laundry->m_listFxFan.size()),
              SlotObjects(*room, UPGRADE_NAME::MoneyLaundry_IndustrialFan));
    for (size_t i = 0; i < laundry->m_listTrolley.size(); ++i)
        EXPECT_EQ(laundry->m_listTrolley[i]->m_id, static_cast<int>(i));
    // A closed laundry shows its wall.
    EXPECT_EQ(laundry->m_wall->activeSelf(), !room->m_isOpen);
}

INSTANTIATE_TEST_SUITE_P(Banks, LaundryScene, ::testing::Values(2, 3, 4));

}  // namespace
}  // namespace mh
