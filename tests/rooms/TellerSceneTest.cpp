// The teller room as the bank scene files author it: booted from the real
// World2 file, opened and staffed through the room model, it earns money.

#include <gtest/gtest.h>
#include <cmath>
#include <vector>

#include "../ui/UiTestWorld.h"
#include "characters/AIStaff.h"
#include "core/GameManager.h"
#include "core/PlayerInfo.h"
#include "platform/NavigationAgent.h"
#include "platform/NavigationSystem.h"
#include "platform/SceneFile.h"
#include "rooms/Room.h"
#include "rooms/RoomControllers.h"
#include "rooms/TransactionOffice.h"
#include "rooms/UpgradeObject.h"
#include "ui/FlyCoin.h"

namespace mh {
namespace {

/// The game booted from its scene files into one bank world.
class TellerScene : public ::testing::Test {
  protected:
    /// Boots the scene files into bank world `world`.
    void Boot(int world) {
        // The saved world id has to be in place before the boot, because the boot reads it to
        // choose the bank. The scene name below proves that the choice was followed.
        plat::PlayerPrefs::SetInt("CurrentIdScene", world);
        ASSERT_TRUE(BootUntilShown());
        ASSERT_EQ(plat::Engine::Get().activeScene()->name(), "World" + std::to_string(world));
        gm = GameManager::Instance();
        ASSERT_TRUE(gm);
        player = gm->m_PlayerInfo;
        room = gm->GetRoom<Room>(ROOM_TYPE::Customers);
        office = TransactionOffice::Find();
        ASSERT_TRUE(player && room && office);
    }

    // Collects the errors logged while the game runs; the tests require the list to be empty.
    // Inside Boot the parameter of the same name hides this member.
    test::UiTestWorld world;
    GameManager* gm = nullptr;
    PlayerInfo* player = nullptr;
    Room* room = nullptr;
    TransactionOffice* office = nullptr;
};

// The parameter is the number of the bank world, passed to Boot through GetParam().
class EveryBank : public TellerScene, public ::testing::WithParamInterface<int> {};

// The per-counter lists run in parallel: entry i of staff, customer slots, queue points and chair
// lights belongs to counter i, so their sizes have to agree. The points are then measured against
// the room's collider and against the navigation floor.
TEST_P(EveryBank, AuthorsACompleteTellerRoomInsideTheRoomOnTheFloor) {
    Boot(GetParam());
    EXPECT_EQ(TransactionOffice::Find(), office);
    // The text after << is built only when the check fails, so front() is not reached on an empty
    // list.
    EXPECT_TRUE(office->CheckScene().empty()) << office->CheckScene().front();
    EXPECT_EQ(office->m_listStaff.size(), 4u);
    EXPECT_EQ(office->m_CustomerListSlot.size(), office->m_listStaff.size());
    EXPECT_EQ(office->m_listQueuePoint.size(), office->m_listStaff.size());
    EXPECT_EQ(office->m_listChairLed.size(), office->m_listStaff.size());
    EXPECT_EQ(office->m_listAtmPoint.size(), 2u);
    // Six chairs make two sofas, because the scene check wants chairs in threes.
    EXPECT_EQ(office->m_listChairPoint.size(), 6u);
    EXPECT_EQ(office->m_arrPosStuff.size(), 9u);
    // Every point lies inside the room's bounds; every walking target is on the floor.
    auto* bounds = room->gameObject()->GetComponent<plat::BoxCollider>();
    ASSERT_TRUE(bounds);
    // The collider's centre is relative to the room, so the room's position is added. Half the
    // size is then the largest distance allowed from that centre: a room 20 units wide allows 10
    // to each side. Height is not compared.
    const plat::Vec3 c = room->transform()->position() + bounds->center;
    const plat::Vec3 h = bounds->size * 0.5f;
    std::vector<plat::Transform*> walk = {office->m_CustomerStartPoint,
                                          office->m_CustomerQueuePoint, office->m_CustomerOutPoint,
                                          office->m_posStaffStartPoint, office->m_WcPos};
    for (auto* list :
         {&office->m_listSlotStaff, &office->m_CustomerListSlot, &office->m_listQueuePoint,
          &office->m_listAtmPoint, &office->m_listChairPoint})
        walk.insert(walk.end(), list->begin(), list->end());
    // The shelf positions join after the walking list is copied. They must lie inside the room but
    // are not looked for on the floor, since they hold items.
    std::vector<plat::Transform*> all = walk;
    all.insert(all.end(), office->m_arrPosStuff.begin(), office->m_arrPosStuff.end());
    for (plat::Transform* t : all) {
        ASSERT_TRUE(t);
        const plat::Vec3 p = t->position();
        EXPECT_LE(std::abs(p.x - c.x), h.x) << t->gameObject()->Path();
        EXPECT_LE(std::abs(p.z - c.z), h.z) << t->gameObject()->Path();
    }
    plat::NavigationSystem* nav = plat::NavigationSystem::Find();
    ASSERT_TRUE(nav);
    for (plat::Transform* t : walk) {
        plat::NavHit hit;
        // The search radius is a tenth of a unit, so a point floating higher or lying beside the
        // floor fails instead of snapping to walkable ground farther away.
        EXPECT_TRUE(nav->SamplePosition(t->position(), 0.1f, plat::kNavAllAreas, hit))
            << t->gameObject()->Path();
    }
    for (const ChairLedList& strip : office->m_listChairLed)
        for (ChairLED* led : strip.m_listChairLed) {
            ASSERT_TRUE(led);
            EXPECT_FALSE(led->m_listMat.empty()) << led->gameObject()->Path();
        }
    for (AIStaff* s : office->m_listStaff) {
        ASSERT_TRUE(s);
        EXPECT_TRUE(s->GetComponent<plat::NavAgent>()) << s->gameObject()->Path();
    }
    EXPECT_TRUE(world.errors.empty()) << world.errors.front();
}

// Runs the suite once for each of the four bank worlds. A further world has to be added to this
// list to be covered.
INSTANTIATE_TEST_SUITE_P(Banks, EveryBank, ::testing::Values(1, 2, 3, 4));

TEST(TellerSceneCheck, ABrokenTellerRoomIsReportedWhenItsSceneLoads) {
    test::UiTestWorld world;
    // A sofa of one chair and no customer start, entrance or exit.
    const char* scene = R"({ "objects": [ { "name": "Bank", "children": [
        { "name": "Chair" },
        { "name": "TellerRoom", "components": [ { "type": "TransactionOffice",
            "m_listChairPoint": [ "Bank/Chair" ] } ] } ] } ] })";
    // The builder runs when scene 7 is loaded, not here. It copies the pointer, and the string
    // literal it points to lives as long as the program.
    plat::Engine::Get().RegisterScene(7, "Broken", [scene](plat::Scene& s) {
        plat::SceneFile::Build(plat::Json::parse(scene), "broken", s);
    });
    plat::Engine::Get().LoadScene(7);
    plat::Engine::Get().Step();
    RoomControllers::Clear();
    // Looks for a part of the logged text, so anything written before or after the message does
    // not matter. The path in brackets is part of the searched text and tells which object is
    // broken.
    auto logged = [&](const std::string& text) {
        for (const std::string& e : world.errors)
            if (e.find(text) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(logged("teller room: customer start, entrance or exit missing (Bank/TellerRoom)"))
        << (world.errors.empty() ? "no error" : world.errors.front());
    // One chair is not a multiple of three, so this is reported in addition to the missing points:
    // the check does not stop at its first finding.
    EXPECT_TRUE(logged("teller room: chairs come three to a sofa (Bank/TellerRoom)"));
}

TEST_F(TellerScene, BuyingCountersAndHiringTellersInWorldTwoEarnsOverTwoDays) {
    Boot(2);
    room->SetCanSelect(true);
    plat::Engine::Get().Run(5);  // the objects load their saved levels after the world shows
    player->m_BTotalMoney = BigNumber(1, 5);  // plenty for two counters
    for (int id = 0; id < 2; ++id) {
        // The path is relative to the room, and the number at its end is also the employee slot
        // hired below: TheCounter0 goes with slot 0.
        plat::Transform* t = room->transform()->Find("Objects/TheCounter" + std::to_string(id));
        ASSERT_TRUE(t);
        auto* counter = t->gameObject()->GetComponent<UpgradeObject>();
        ASSERT_TRUE(counter && counter->IsCanBuy());
        // The cash is copied before the purchase. The strict comparison afterwards fails if the
        // counter was given away for nothing.
        const BigNumber cash = player->m_BTotalMoney;
        counter->Upgrade();  // a purchase opens (or keeps open) the counter's teller slot
        EXPECT_TRUE(cash.IsBiggerAndNotEquals(player->m_BTotalMoney));  // it was paid for
        // Hiring comes after the purchase, because the purchase opens the teller slot that the
        // hire fills.
        room->OnHireEmployees(Employees_Type::Customers_Officer, id);
        EXPECT_TRUE(room->CheckIsHire(Employees_Type::Customers_Officer, id));
        EXPECT_TRUE(office->m_arrEmployeeIsActive[id]);
    }
    gm->m_deltatime = gm->m_startDeltatime = 20;  // a day in 72 s
    const auto coins = FlyCoin::CoinsCredited();
    player->m_BTotalMoney = BigNumber(100, 0);  // an ordinary purse, so a day's earnings show
    BigNumber before = player->m_BTotalMoney;
    const BigNumber income = player->m_BTotalMoneyIncome;
    const int day = player->m_Day;
    // The limit is 60 frames times 72 s times 3, or 12,960 frames. That is three full days for two
    // changes of day, so a room that stalls ends the test instead of hanging it.
    for (int frame = 0; frame < 60 * 72 * 3 && player->m_Day < day + 2; ++frame)
        plat::Engine::Get().Step();
    EXPECT_GE(player->m_Day, day + 2);
    EXPECT_GT(office->m_customersServed, 5);
    EXPECT_GT(FlyCoin::CoinsCredited(), coins);
    // The income total is checked apart from the cash, so the test shows both that money was
    // earned and that the purse grew.
    EXPECT_TRUE(player->m_BTotalMoneyIncome.IsBiggerAndNotEquals(income));
    EXPECT_TRUE(player->m_BTotalMoney.IsBiggerAndNotEquals(before))
        << before.To3LengthString() << " -> " << player->m_BTotalMoney.To3LengthString();
    EXPECT_TRUE(world.errors.empty()) << world.errors.front();
}

}  // namespace
}  // namespace mh
