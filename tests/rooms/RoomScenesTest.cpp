// The rooms as the bank scenes author them, against the worlds' tables.

#include <gtest/gtest.h>
#include <map>
#include <set>

#include "core/FileManagers.h"
#include "core/GameManager.h"
#include "core/PlayerInfo.h"
#include "popups/RoomPanel.h"
#include "rooms/LockRoom.h"
#include "rooms/Room.h"
#include "rooms/TechnologyControl.h"
#include "rooms/UpgradeObject.h"
#include "ui/UiTestWorld.h"

namespace mh {
namespace {

/// Loads bank world `w` from its scene file and steps until it is shown.
GameManager* ShowWorld(int w) {
    plat::Engine::Get().LoadScene(w);
    // Gives up after ten steps if the scene never appears, so a caller that depends on it has to
    // check isAppear itself.
    for (int i = 0; i < 10 && !PlayScene::isAppear; ++i) plat::Engine::Get().Step();
    plat::Engine::Get().Run(2);  // the objects load their levels at the end of the frame
    return GameManager::Instance();
}

/// How many level steps an object's scene data covers, by style.
int CoveredLevels(const UpgradeObject& obj) {
    // The result is compared with the top table level plus one, because an object starts at level
    // 1 before anything is bought. With table levels 1 to 3 there are four looks: CHANGE_MODEL
    // needs four meshes, while ADD needs three entries, as 3 + 1 = 4.
    switch (obj.m_StyleUpgrade) {
        case STYLE_UPGRADE::CHANGE_MODEL:
        case STYLE_UPGRADE::ADD_AND_CHANGE_MODEL:
            return static_cast<int>(obj.m_listMeshLevel.size());  // a mesh per level
        case STYLE_UPGRADE::ADD:
            return static_cast<int>(obj.m_listObjectInLevel.size()) + 1;  // one per purchase
        case STYLE_UPGRADE::CHANGE_OBJECT:
        case STYLE_UPGRADE::ADD_AND_CHANGE_OBJECT:
            return static_cast<int>(obj.m_listObjectInLevel.size());  // an entry per level
        case STYLE_UPGRADE::POWER_UP:
            // Has no models to run out of, so the count is set far above a table's levels.
            return 1 << 20;
    }
    // A style not listed above covers nothing, which fails the caller's check since that asks for
    // at least 1.
    return 0;
}

// Checks tables and scenes in both directions: an object without rows fails at the lookup, a row
// without an object at the final count.
TEST(RoomScenes, EveryTableRowHasItsObjectAndEveryLevelItsModels) {
    for (int w = 1; w <= 4; ++w) {
        SCOPED_TRACE("world " + std::to_string(w));
        // Built anew for each world, so the errors checked at the end of the pass belong to that
        // world alone.
        test::UiTestWorld world;
        GameManager* gm = ShowWorld(w);
        ASSERT_TRUE(gm && PlayScene::isAppear);
        ASSERT_TRUE(TechnologyControl::Instance());
        const std::vector<ROOM_TYPE> firstFive = {ROOM_TYPE::MoneyPrint, ROOM_TYPE::DaySecurity,
                                                  ROOM_TYPE::Customers, ROOM_TYPE::VIPLoan,
                                                  ROOM_TYPE::NightSecurity};
        // Pins the order of the list's first five entries, not just their presence.
        for (size_t i = 0; i < firstFive.size(); ++i)
            EXPECT_EQ(gm->m_listRoom[i]->m_type, firstFive[i]);
        for (RoomBase* base : gm->m_listRoom) {
            Room* room = static_cast<Room*>(base);
            const std::string kind = EnumUtil::ToString(room->m_type);
            SCOPED_TRACE(kind);
            std::map<std::pair<UPGRADE_NAME, int>, int> tableLevels;
            for (const InfoRoom& row : FileManagers::GetInfoFromCsv(kind, room->m_type)) {
                EXPECT_NE(row.Item, UPGRADE_NAME::Default) << "a row names no object kind";
                // A new key starts at 0, so the result is the highest level in the rows, whatever
                // order they come in.
                auto& top = tableLevels[{row.Item, row.ID}];
                top = std::max(top, row.Level);
            }
            std::set<std::pair<UPGRADE_NAME, int>> objects;
            for (UpgradeObject* obj : room->m_ArrObjUpgrade) {
                const std::string label =
                    EnumUtil::ToString(obj->m_UpgradeName) + " " + std::to_string(obj->m_id);
                // insert reports false for a pair already there, which catches two objects sharing
                // a name and id.
                EXPECT_TRUE(objects.insert({obj->m_UpgradeName, obj->m_id}).second)
                    << label << " twice";
                auto it = tableLevels.find({obj->m_UpgradeName, obj->m_id});
                // Stops the test here because the iterator is dereferenced just below.
                ASSERT_NE(it, tableLevels.end()) << label << " has no table rows";
                // The list has a placeholder at index 0, so levels 1 to 3 make four prices. A gap
                // in the table fails here too: levels 1 and 3 alone would give three prices, not
                // four.
                EXPECT_EQ(obj->m_BPrice.size(), static_cast<size_t>(it->second) + 1) << label;
                EXPECT_GE(CoveredLevels(*obj), it->second + 1) << label;
                EXPECT_EQ(obj->m_CurLevel, 1) << label;
                EXPECT_EQ(obj->m_Room.get(), room) << label;
            }
            // Each object was found in the table and repeats add nothing to the set, so equal
            // sizes mean that no table pair is left without an object.
            EXPECT_EQ(objects.size(), tableLevels.size()) << "rows without an object";
            // Locks: every room but the teller counters and the parking lot.
            const bool alwaysOpen =
                room->m_type == ROOM_TYPE::Customers || room->m_type == ROOM_TYPE::ParkingLot;
            EXPECT_EQ(room->m_lock == nullptr, alwaysOpen);
            EXPECT_EQ(room->m_isOpen, alwaysOpen);
            // For rooms other than night security, the price text has to be empty exactly when the
            // unlock price is not above zero.
            if (room->m_lock) {
                EXPECT_EQ(room->m_lock->m_type, room->m_type);
                EXPECT_TRUE(room->m_lock->gameObject()->activeSelf());
                ASSERT_TRUE(room->m_lock->m_txtPrice);
                // Night security opens with the printing room and shows its price.
                if (room->m_type == ROOM_TYPE::NightSecurity)
                    EXPECT_EQ(room->m_lock->m_txtPrice->text,
                              gm->GetRoom<Room>(ROOM_TYPE::MoneyPrint)->m_lock->m_txtPrice->text);
                else
                    EXPECT_EQ(room->m_lock->m_txtPrice->text.empty(),
                              !room->m_lock->m_BpriceUnlock.IsBiggerAndNotEquals(BigNumber(0, 0)));
            }
            EXPECT_FALSE(room->m_listIconStatus.empty());
            EXPECT_TRUE(room->m_effectChooseRoom);
        }
        // front() is evaluated only when the check fails, and then the list has an entry.
        EXPECT_TRUE(world.errors.empty()) << world.errors.front();
    }
}

TEST(RoomScenes, ALockedRoomIsBoughtAndAnOpenRoomsModelsChangeAsLevelsAreBought) {
    test::UiTestWorld world;
    GameManager* gm = ShowWorld(1);
    ASSERT_TRUE(gm);
    PlayerInfo* player = gm->m_PlayerInfo;
    Room* print = gm->GetRoom<Room>(ROOM_TYPE::MoneyPrint);
    RoomPanel locked = DescribeRoom(*print);
    EXPECT_FALSE(locked.open);
    EXPECT_FALSE(locked.unlockPrice.empty());
    // The second argument counts powers of a thousand: 1 × 1000³ is the billion.
    player->SaveMoney(BigNumber(1, 3), TypeEarning::Income_ByAds);  // a billion
    EXPECT_TRUE(UnlockFromPanel(*print));
    EXPECT_FALSE(print->m_lock->gameObject()->activeSelf());
    plat::Engine::Get().Run(2);

    // A model of the teller room changes shape with its levels.
    Room* tellers = gm->GetRoom<Room>(ROOM_TYPE::Customers);
    // BuyFromPanel takes a position in m_ArrObjUpgrade, so the search keeps the index and not just
    // the object.
    int index = -1;
    for (size_t i = 0; i < tellers->m_ArrObjUpgrade.size(); ++i)
        if (tellers->m_ArrObjUpgrade[i]->m_StyleUpgrade == STYLE_UPGRADE::CHANGE_MODEL) {
            index = static_cast<int>(i);
            break;
        }
    ASSERT_GE(index, 0);
    UpgradeObject* obj = tellers->m_ArrObjUpgrade[index];
    // A copy, because the purchase replaces the mesh name in place.
    const std::string before = obj->m_ListMeshChange.at(0)->mesh;
    EXPECT_TRUE(BuyFromPanel(*tellers, index));
    // The new mesh is looked for only after these frames, not straight after the purchase.
    plat::Engine::Get().Run(30);
    EXPECT_NE(obj->m_ListMeshChange[0]->mesh, before);
    // Entry 0 is the look at the starting level 1, so the first purchase shows entry 1.
    EXPECT_EQ(obj->m_ListMeshChange[0]->mesh, obj->m_listMeshLevel[1]);
    EXPECT_TRUE(world.errors.empty()) << world.errors.front();
}

TEST(RoomScenes, ThePanelHiresATellerOnlyWhenTheCashCoversIt) {
    test::UiTestWorld world;
    GameManager* gm = ShowWorld(2);
    ASSERT_TRUE(gm);
    PlayerInfo* player = gm->m_PlayerInfo;
    Room* tellers = gm->GetRoom<Room>(ROOM_TYPE::Customers);
    ASSERT_TRUE(tellers && tellers->m_isOpen);
    // Buying the first counter opens its teller's slot.
    int counter = -1;
    for (size_t i = 0; i < tellers->m_ArrObjUpgrade.size(); ++i)
        if (tellers->m_ArrObjUpgrade[i]->m_UpgradeName == UPGRADE_NAME::Customers_TheCounter) {
            counter = static_cast<int>(i);
            break;
        }
    ASSERT_GE(counter, 0);
    ASSERT_TRUE(BuyFromPanel(*tellers, counter));
    RoomPanel panel = DescribeRoom(*tellers);
    ASSERT_FALSE(panel.staff.empty());
    EXPECT_FALSE(panel.staff[0].hired);

    // Copied after the counter is paid for, so that the difference measured later is the hiring
    // cost alone.
    const BigNumber cash = player->m_BTotalMoney;
    BigNumber cost;
    // Takes the first slot open for hiring as the one behind the panel's entry 0, which is hired
    // below.
    for (auto& slot : tellers->m_listInfoEmployee)
        if (slot->m_canHire) {
            cost = slot->m_HireCost;
            break;
        }
    ASSERT_TRUE(cash.IsBiggerThan(cost));
    EXPECT_TRUE(HireFromPanel(*tellers, 0));
    EXPECT_TRUE(DescribeRoom(*tellers).staff[0].hired);
    BigNumber left = cash;
    // Subtracts by adding the negated number at the same units.
    left.Add(BigNumber(-cost.number, cost.units));
    // Compared as display text, so rounding in the last digits of the number does not matter.
    EXPECT_EQ(player->m_BTotalMoney.To3LengthString(), left.To3LengthString());
    EXPECT_FALSE(HireFromPanel(*tellers, 0)) << "already hired";

    // Fired first, so that the refusals below come from the empty purse and not from the slot
    // being taken.
    EXPECT_TRUE(FireFromPanel(*tellers, 0));
    // Pays out exactly the cash in hand, which leaves zero.
    player->SaveMoney(BigNumber(-player->m_BTotalMoney.number, player->m_BTotalMoney.units),
                      TypeEarning::UseMoney);
    EXPECT_FALSE(DescribeRoom(*tellers).staff[0].canHire);
    EXPECT_FALSE(HireFromPanel(*tellers, 0)) << "no cash, no free hire";
}

}  // namespace
}  // namespace mh
