/*
 * Checks the avatar that stands for a manager card in a room: its look, its walks in and out with
 * the shifts, and who steers it during a robbery, a visit or intern work. The fixture lays a floor
 * and a room with way points, Avatar() spawns the character, and an assignment ties it to that
 * room and card. A test then calls the shift or event methods by hand and lets simulated time run
 * until a flag or a position shows the result.
 */
#include "characters/AIManager.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "characters/AIIntern.h"
#include "characters/AISecurity.h"
#include "characters/CharacterFixture.h"
#include "core/CardManager.h"
#include "core/GameManager.h"
#include "events/RobberyEvent.h"
#include "platform/Random.h"
#include "rooms/Room.h"
#include "rooms/SecurityControl.h"
#include "support/RobberStats.h"

namespace mh {
namespace {

/// Seconds a fight of these small scenes lasts at the most.
constexpr float kFightLimit = 20;

using plat::Vec3;
using plat::test::Floor;

TEST(AIManagerDuty, TheOnDutyTableByRoomKindAndTime) {
    struct Case {
        ROOM_TYPE kind;
        bool day, nightOnly, always;
    };
    for (ROOM_TYPE kind :
         {ROOM_TYPE::DaySecurity, ROOM_TYPE::Customers, ROOM_TYPE::VIPLoan, ROOM_TYPE::Intern,
          ROOM_TYPE::Vault, ROOM_TYPE::FileAssessment, ROOM_TYPE::ObjectEvaluation}) {
        EXPECT_TRUE(AIManager::OnDuty(kind, true, false)) << EnumUtil::ToString(kind);
        EXPECT_FALSE(AIManager::OnDuty(kind, false, true)) << EnumUtil::ToString(kind);
    }
    EXPECT_FALSE(AIManager::OnDuty(ROOM_TYPE::MoneyLaundry, true, true));
    EXPECT_TRUE(AIManager::OnDuty(ROOM_TYPE::MoneyLaundry, false, false));
    for (bool day : {true, false}) {
        // The printing room ignores the day: its answer equals the last flag for both values of
        // the loop.
        EXPECT_EQ(AIManager::OnDuty(ROOM_TYPE::MoneyPrint, day, true), true);
        EXPECT_EQ(AIManager::OnDuty(ROOM_TYPE::MoneyPrint, day, false), false);
        for (ROOM_TYPE kind : {ROOM_TYPE::OilRig, ROOM_TYPE::OilComplex, ROOM_TYPE::Cruise})
            EXPECT_TRUE(AIManager::OnDuty(kind, day, false));
        for (ROOM_TYPE kind : {ROOM_TYPE::NightSecurity, ROOM_TYPE::ParkingLot, ROOM_TYPE::DEFAULT})
            EXPECT_FALSE(AIManager::OnDuty(kind, day, true));
    }
}

class AIManagerTest : public plat::test::NavWorldTest {
  protected:
    void SetUp() override {
        NavWorldTest::SetUp();
        plat::Random::InitState(2);
        BuildSurface({Floor(0, 0, 30, 30)});
        plat::GameObject* world = plat::Engine::Get().CreateObject("GameManager");
        room = world->AddComponent<Room>();
        room->m_type = ROOM_TYPE::Customers;
        auto& p = room->m_ManagerTransform;
        p.m_posStartAssign = Point({2, 0, 2});
        p.m_posOutBank = Point({-12, 0, 0});
        // The way-in points come in pairs, so an even count is needed; the avatar is later
        // expected to pass the second one, (-6, 0, 4), on its way in.
        p.m_listPosMoveInRoom = {Point({-8, 0, 0}), Point({-6, 0, 4})};
        p.m_listPosOnRoom = {Point({4, 0, 6}), Point({6, 0, 6})};
        {
            // Components added inside the batch wake when it closes, so the game manager already
            // has its room list by then.
            plat::CreationBatch batch;
            gm = world->AddComponent<GameManager>();
            gm->m_listRoom = {room};
        }
        plat::Engine::Get().Step();
        card.m_Id = 3;
        card.m_CardRarity = CARD_RARITY::EPIC;
        card.m_Room = CARD_ROOM::CUSTOMER;
    }
    plat::Transform* Point(const Vec3& at) {
        plat::Transform* t = plat::Engine::Get().CreateObject("Point")->transform();
        t->SetPosition(at);
        return t;
    }
    // Spawns an avatar at the origin with a speed of 3. The optional behaviours are added in the
    // setup callback because it runs before the components wake, so they are in place when the
    // avatar does. The model made here is a second object beside the one carrying the fake
    // animator, so hiding it leaves the recorded clips readable.
    AIManager* Avatar(bool withIntern = false, bool withGuard = false) {
        return test::SpawnCharacter<AIManager>({0, 0, 0}, 3, [&](AIManager& m) {
            m.m_model = plat::Engine::Get().CreateObject("Model", m.transform());
            for (int i = 0; i < 3; ++i)
                m.m_listEffect.push_back(plat::Engine::Get().CreateObject("Aura", m.transform()));
            if (withIntern) m.gameObject()->AddComponent<AIIntern>();
            if (withGuard) m.gameObject()->AddComponent<AISecurity>();
        });
    }
    GameManager* gm = nullptr;
    Room* room = nullptr;
    Card card;
};

// GetSkin returns the indices of the matching records and also switches the look and aura objects
// on and off. Record 0 fits the room but not the rarity, so only record 1 matches; record 2 is lit
// because it shares the name Suit, yet it is not in the result.
TEST_F(AIManagerTest, LookAndAuraFollowTheCard) {
    AIManager* m = Avatar();
    auto skin = [&](const char* name) { return plat::Engine::Get().CreateObject(name); };
    m->m_listManagerSkins = {{CARD_RARITY::RARE, CARD_ROOM::CUSTOMER, skin("Plain")},
                             {CARD_RARITY::EPIC, CARD_ROOM::CUSTOMER, skin("Suit")},
                             {CARD_RARITY::EPIC, CARD_ROOM::VAULT, skin("Suit")},
                             {CARD_RARITY::LEGEND, CARD_ROOM::VAULT, skin("Gold")}};
    // The match, and the other record of the same look's name.
    EXPECT_EQ(m->GetSkin(&card), (std::vector<int>{1}));
    EXPECT_TRUE(m->m_listManagerSkins[2].m_Skin->activeSelf());
    EXPECT_FALSE(m->m_listManagerSkins[0].m_Skin->activeSelf());
    EXPECT_FALSE(m->m_listManagerSkins[3].m_Skin->activeSelf());
    EXPECT_TRUE(m->m_listEffect[1]->activeSelf());
    EXPECT_FALSE(m->m_listEffect[0]->activeSelf() || m->m_listEffect[2]->activeSelf());
    // No match: the first look.
    Card other = card;
    // Record 3 shares the new rarity but not the room, so nothing matches and index 0 is the
    // fallback. The aura still goes by the card's rarity, not by that of the look shown.
    other.m_Room = CARD_ROOM::INTERN;
    other.m_CardRarity = CARD_RARITY::LEGEND;
    EXPECT_EQ(m->GetSkin(&other), (std::vector<int>{0}));
    EXPECT_TRUE(m->m_listManagerSkins[0].m_Skin->activeSelf());
    EXPECT_TRUE(m->m_listEffect[2]->activeSelf());
}

TEST_F(AIManagerTest, TheAvatarFollowsItsRoomsShifts) {
    // Assigned at night to a day room: hidden at the door until the morning.
    gm->m_isDay = false;
    AIManager* m = Avatar();
    m->OnStartAssign(room, &card);
    EXPECT_FALSE(m->m_model->activeSelf());
    plat::test::ExpectNear(m->transform()->position(), {-12, 0, 0}, 0.05f);
    // At a speed of 3 two seconds would carry a walking avatar well away from the door, so an
    // unchanged position proves it is waiting.
    RunSeconds(2);
    plat::test::ExpectNear(m->transform()->position(), {-12, 0, 0}, 0.05f);

    // The morning: in by the way-in pair, then strolling between room points.
    gm->m_isDay = true;
    m->OnMovingToRoom();
    EXPECT_TRUE(m->m_model->activeSelf());
    ASSERT_TRUE(RunUntil(
        [&] {
            return Vec3::Distance(m->transform()->position(), {-6, 0, 4}) < 0.1f;
        },
        20));
    // The stroll flag rises after the way-in points are done and falls on arrival, so waiting for
    // both edges catches one whole walk; m_roomPos then holds the point that was picked.
    ASSERT_TRUE(RunUntil([&] { return m->m_movingToRoom; }, 5));
    ASSERT_TRUE(RunUntil([&] { return !m->m_movingToRoom; }, 20));
    RunSeconds(1);
    EXPECT_LT(Vec3::Distance(m->transform()->position(), m->m_roomPos->position()), 0.3f);

    // The night: out the way it came, and hidden at the door.
    m->OnMovingOutBank();
    ASSERT_TRUE(RunUntil([&] { return m->m_movingOutBank; }, 30));
    ASSERT_TRUE(RunUntil([&] { return !m->m_model->activeSelf(); }, 30));
    EXPECT_LT(Vec3::Distance(m->transform()->position(), {-12, 0, 0}), 0.75f);
    EXPECT_EQ(m->m_shiftsIn, 1);
    EXPECT_EQ(m->m_shiftsOut, 1);
}

// A daytime assignment already counts as the shift's way in. The shift start that follows must
// therefore change nothing: m_shiftsIn stays 1 and the stroll goes on.
TEST_F(AIManagerTest, AssignedAtDaybreakTheShiftsStartDoesNotWalkItInTwice) {
    gm->m_isDay = true;  // day, before the 06:05 shift start
    AIManager* m = Avatar();
    m->OnStartAssign(room, &card);
    ASSERT_TRUE(RunUntil([&] { return m->m_movingToRoom; }, 15));  // after its first idle
    m->OnMovingToRoom();                                           // the shift's start
    EXPECT_TRUE(m->m_movingToRoom);  // still on its stroll, not sent back to the door
    EXPECT_EQ(m->m_shiftsIn, 1);
    m->OnMovingOutBank();
    EXPECT_EQ(m->m_shiftsOut, 1);
    // Handed to another room, the pooled avatar counts afresh.
    m->OnStartAssign(room, &card);
    // The counters are cleared and the daytime assignment then counts itself again, which is why
    // the way-in count is 1 and not 0.
    EXPECT_EQ(m->m_shiftsIn, 1);
    EXPECT_EQ(m->m_shiftsOut, 0);
}

// CheckManagerPoints returns its findings as texts. The scene is first shown to give none, so the
// three texts below come from the three changes made here.
TEST_F(AIManagerTest, TheRoomsSceneCheckReportsWayPointsMissingOrOffTheMesh) {
    EXPECT_TRUE(room->CheckManagerPoints().empty());
    auto& p = room->m_ManagerTransform;
    // The floor ends at z = -15, so -20 has no mesh beneath it.
    p.m_posOutBank->SetPosition({0, 0, -20});  // off the floor
    p.m_listPosMoveInRoom.pop_back();
    p.m_posStartAssign = nullptr;
    const std::vector<std::string> problems = room->CheckManagerPoints();
    auto has = [&](const std::string& text) {
        return std::find(problems.begin(), problems.end(), text) != problems.end();
    };
    EXPECT_TRUE(has("manager: way point 'Point' is off the navigation mesh"));
    EXPECT_TRUE(has("manager: the way-in points are not in pairs"));
    EXPECT_TRUE(has("manager: no start point"));
    EXPECT_EQ(problems.size(), 3u);
    // A room without way points takes no card: nothing to report.
    room->m_ManagerTransform = {};
    EXPECT_TRUE(room->CheckManagerPoints().empty());
}

TEST_F(AIManagerTest, InARobberyTheSecurityAvatarFightsAsAGuardThenRunsBack) {
    room->m_type = ROOM_TYPE::DaySecurity;
    card.m_Room = CARD_ROOM::DAY_SECURITY;
    auto* security = plat::Engine::Get().CreateObject("Security")->AddComponent<SecurityControl>();
    security->m_listEventPoint = {Point({10, 0, -6})};
    auto* robbery = plat::Engine::Get().CreateObject("Robbery")->AddComponent<RobberyEvent>();
    plat::Engine::Get().Step();
    AIManager* m = Avatar(false, true);
    ASSERT_TRUE(m->m_AISecurity);
    room->m_AIManagerAssign = m;
    m->OnStartAssign(room, &card);
    ASSERT_TRUE(RunUntil([&] { return m->m_movingToRoom; }, 15));

    test::RobberStats stats;
    robbery->StartEvent();
    ASSERT_TRUE(RunUntil([&] { return m->m_AISecurity->enabled(); }, 10));
    ASSERT_TRUE(RunUntil([&] { return robbery->m_isEvent; }, 10));
    test::HoldGuardsFor(robbery->m_fight, 8);  // the avatar's hit points: watched for 8 s
    // The guard behaviour steers: the avatar's own walks are off.
    EXPECT_FALSE(m->m_movingToRoom || m->m_movingOutBank);
    // A routine left running could start a new stroll and pull the guard away from the event
    // point.
    EXPECT_EQ(m->RunningCoroutines(), 0);
    ASSERT_TRUE(RunUntil([&] { return m->m_AISecurity->m_isFighting; }, 15));
    EXPECT_LT(Vec3::Distance(m->transform()->position(), {10, 0, -6}), 0.5f);
    EXPECT_FALSE(m->m_movingToRoom);

    // No guards: the robbers win, and the avatar runs back to a room point.
    ASSERT_TRUE(RunUntil([&] { return !m->m_AISecurity->enabled(); }, kFightLimit + 10));
    EXPECT_EQ(robbery->m_lost, 1);
    EXPECT_TRUE(m->m_movingToRoom);
    EXPECT_EQ(m->currentClip(), "run");
    ASSERT_TRUE(RunUntil([&] { return !m->m_movingToRoom; }, 20));
    EXPECT_LT(Vec3::Distance(m->transform()->position(), m->m_roomPos->position()), 0.3f);
}

TEST_F(AIManagerTest, TheLoanRoomAvatarStandsStillAndStepsAsideForAVisit) {
    room->m_type = ROOM_TYPE::VIPLoan;
    room->m_ManagerTransform.m_posEvent = Point({-3, 0, 8});
    AIManager* m = Avatar();
    m->OnStartAssign(room, &card);
    RunSeconds(12);  // past any idle: in the loan room it stays put
    const Vec3 at = m->transform()->position();
    EXPECT_EQ(m->currentClip(), "idle_stand");
    RunSeconds(5);
    plat::test::ExpectNear(m->transform()->position(), at, 0.01f);

    m->OnSecretaryMoveEvent();
    // This wait would also end at once if the walk had never begun, so the position check after it
    // is what proves the move.
    ASSERT_TRUE(RunUntil([&] { return !m->m_SecretaryMovingToEventLoan; }, 20));
    plat::test::ExpectNear(m->transform()->position(), {-3, 0, 8}, 0.01f);
    m->OnSecretaryOutEvent();
    EXPECT_TRUE(m->m_movingToRoom);
    ASSERT_TRUE(RunUntil([&] { return !m->m_movingToRoom; }, 20));
    EXPECT_LT(Vec3::Distance(m->transform()->position(), m->m_roomPos->position()), 0.3f);
}

TEST_F(AIManagerTest, WhileItsInternBehaviourIsInChargeTheAvatarDoesNotSteer) {
    AIManager* m = Avatar(true);
    ASSERT_TRUE(m->m_AIIntern);
    // The intern behaviour is found but must be off after waking, or it would steer the character
    // alongside the avatar before any shift began.
    EXPECT_FALSE(m->m_AIIntern->enabled());
    room->m_type = ROOM_TYPE::Intern;
    m->OnMovingToRoom(room, &card);  // loaded: waits for its shift
    // The shift starts in the middle of a walk of its own: the intern
    // behaviour takes over and the avatar's move flags go.
    m->m_movingToRoom = true;
    m->OnMovingToRoom();
    EXPECT_TRUE(m->m_AIIntern->enabled());
    EXPECT_FALSE(m->m_movingToRoom || m->m_movingOutBank);
    EXPECT_EQ(m->RunningCoroutines(), 0);
    m->OnMovingOutBank();
    EXPECT_EQ(m->RunningCoroutines(), 0);  // no walk back along the way-in points
    RunSeconds(2);
    EXPECT_FALSE(m->m_movingOutBank);
    // The last stretch is called directly too: with the intern behaviour in charge it must refuse
    // by itself, not rely on its caller.
    m->MoveOutBank();
    EXPECT_FALSE(m->m_movingOutBank);
}

}  // namespace
}  // namespace mh
