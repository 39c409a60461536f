// The oil rig and the oil complex: pump cycles and their pay, the one-cycle
// rule, bar positions, the cabin slots and the pumps a room shows.
#include "characters/AIWanderer.h"
#include "core/EventManager.h"
#include "platform/Particles.h"
#include "rooms/OilCruiseFixture.h"
#include "rooms/TechnologyControl.h"
#include "ui/FillSprite.h"

namespace mh::test {
namespace {

// Replaces the loaded figures with round ones, so that each test can work out its payments by
// hand: a cycle of 10 s, a base of 100 for the rig and 300 for the complex. The rooms stay locked
// until a test calls Open, and pay is read from the player's day income.
class OilRooms : public OilCruiseWorld {
  protected:
    void SetUp() override {
        Load();
        for (OilRoomControl* c :
             {static_cast<OilRoomControl*>(rig), static_cast<OilRoomControl*>(complex)}) {
            c->m_timeCollectMoney = 10;
            c->m_income.m_base = BigNumber(100, 0);
            c->m_income.m_cache = BigNumber();
        }
        // Differs from the rig's 100, so a payment worked out by the wrong controller shows in the
        // amount.
        complex->m_income.m_base = BigNumber(300, 0);
    }
    OilPump* Pump(OilRoomControl* c, int k) const { return c->m_listPump[k]; }
    double Paid(TypeEarning kind) const { return Income(kind).GetDoubleValue(); }
};

TEST_F(OilRooms, ACycleLastsTheBaseOverTheCardSpeedAndItsCoinCreditsHalfASecondLater) {
    Room* room = gm->GetRoom<Room>(ROOM_TYPE::OilRig);
    // A speed bonus divides the time: 10 / (1 + 0.25) = 8 s.
    room->m_arrValueCardAbility[ToInt(CARD_ABILITY::PRODUCTION_SPEED_INCREASED)] = 0.25;
    EXPECT_FLOAT_EQ(rig->GetCollectMoneyTime(), 8);
    Open(ROOM_TYPE::OilRig);
    ASSERT_TRUE(Pump(rig, 0)->gameObject()->activeSelf()) << "the room's own pump shows";
    EXPECT_FALSE(Pump(rig, 1)->gameObject()->activeSelf()) << "pump object 0 is not bought";
    // The condition is never true, so RunUntil just lets the time pass. The cycle ends at 8 s and
    // its coin credits at about 8.5 s, so 8.4 s is still too early.
    RunUntil([] { return false; }, 8.4f);
    EXPECT_DOUBLE_EQ(Paid(TypeEarning::Income_ByOilRig), 0) << "the coin is still flying";
    RunUntil([] { return false; }, 0.3f);
    EXPECT_DOUBLE_EQ(Paid(TypeEarning::Income_ByOilRig), 100);
    // Now about 16.7 s in all. The second cycle starts at 8 s without waiting for the coin, so it
    // credits at about 16.5 s; had it waited, the credit would come near 17 s and the total would
    // still be 100.
    RunUntil([] { return false; }, 8);
    EXPECT_DOUBLE_EQ(Paid(TypeEarning::Income_ByOilRig), 200) << "one cycle every 8 s";
    EXPECT_EQ(rig->m_cyclesPaid, 2);
}

TEST_F(OilRooms, ACyclePaysTheBaseTimesOnePlusBothResearchesAndTheIncomeCard) {
    TechnologyControl* tech = TechnologyControl::Instance();
    // The scene may have no technology control, and the bonuses below need one to be stored in.
    if (!tech) tech = plat::Engine::Get().CreateObject("Tech")->AddComponent<TechnologyControl>();
    ASSERT_TRUE(tech);
    tech->m_arrValueTech[ToInt(RESEARCH_NAME::Increase_Income_Resource_Exploitation)] = 0.5f;
    tech->m_arrValueTech[ToInt(RESEARCH_NAME::Increase_GlobalIncome)] = 0.25f;
    // If this were counted, the payment would be 600 instead of 200.
    tech->m_arrValueTech[ToInt(RESEARCH_NAME::Increase_Income_Entertainment)] = 4;  // not the rig's
    Room* room = gm->GetRoom<Room>(ROOM_TYPE::OilRig);
    room->m_arrValueCardAbility[ToInt(CARD_ABILITY::INCOME_INCREASED)] = 0.25;
    Open(ROOM_TYPE::OilRig);
    RunUntil([] { return false; }, 10.6f);
    // The bonuses are added before multiplying. Compounded, 1.5 x 1.25 x 1.25 would pay about 234.
    EXPECT_DOUBLE_EQ(Paid(TypeEarning::Income_ByOilRig), 200) << "100 x (1 + 0.5 + 0.25 + 0.25)";
    EXPECT_EQ(rig->m_cyclesPaid, 1);
}

TEST_F(OilRooms, AComplexPumpPaysThroughTheComplexWithItsOwnKind) {
    Open(ROOM_TYPE::OilComplex);
    RunUntil([] { return false; }, 10.6f);
    EXPECT_DOUBLE_EQ(Paid(TypeEarning::Income_ByOilComplex), 300);
    // The complex's pay is booked under its own kind, so nothing may appear under the rig's.
    EXPECT_DOUBLE_EQ(Paid(TypeEarning::Income_ByOilRig), 0);
    EXPECT_EQ(Pump(complex, 0)->Payer(), complex);
}

TEST_F(OilRooms, AStartWhileACycleRunsReplacesItSoEachCycleTimePaysOnce) {
    Open(ROOM_TYPE::OilRig);
    RunUntil([] { return false; }, 2);
    EventManager::TriggerEvent(GameEvents::GameAppear);  // the pump is active: it restarts
    Step();
    EXPECT_EQ(plat::ObjectPool::SpawnedCount("FillSprite"), 1) << "one bar, one cycle";
    // About 22.7 s after opening. The restarted cycle credits near 12.5 and 22.5 s. Had the first
    // one lived on, it would also have credited near 10.5 and 20.5 s, making 400.
    RunUntil([] { return false; }, 20.7f);
    EXPECT_DOUBLE_EQ(Paid(TypeEarning::Income_ByOilRig), 200)
        << "two cycles since the restart, not four";
}

TEST_F(OilRooms, APumpWithoutItsRoomIsPaidByTheRigWithNoCardBonus) {
    OilPump* pump = Pump(rig, 0);
    // Both links are cleared, the pump's and the rig's, so neither can supply a room. The payer
    // then falls back to the rig, and time and pay stay at the plain 10 s and 100.
    pump->m_room = nullptr;
    rig->m_room = nullptr;
    EXPECT_EQ(pump->Payer(), rig);
    EXPECT_FLOAT_EQ(rig->GetCollectMoneyTime(), 10);
    EXPECT_DOUBLE_EQ(rig->GetMoneyEarn(false).GetDoubleValue(), 100);
    // The room is never opened here, so the pump has to be shown and started by hand.
    pump->gameObject()->SetActive(true);
    pump->OnWorking();
    RunUntil([] { return false; }, 10.7f);
    EXPECT_DOUBLE_EQ(Paid(TypeEarning::Income_ByOilRig), 100);
}

TEST_F(OilRooms, TheBarStandsByTheOffshoreLevelAndMovesOnlyWhenThatLevelChanges) {
    OilPump* pump = Pump(rig, 1);
    mh::UpgradeObject* offshore = Object(UPGRADE_NAME::OilRig_OffshoreOilRig, 0, {0, 1, 2, 3, 4});
    const plat::Vec3 at = pump->transform()->position();
    EXPECT_FLOAT_EQ(pump->GetPosFillSprite().y - at.y, 8.5f) << "no offshore object";
    pump->m_objectUpgradeOffShore = offshore;
    // Levels 0 to 2 share one height, level 3 has its own, and from level 4 up the height stays at
    // 19.5, even for a level beyond the object's values.
    for (auto [level, height] : std::vector<std::pair<int, float>>{
             {0, 14}, {1, 14}, {2, 14}, {3, 16}, {4, 19.5f}, {5, 19.5f}, {7, 19.5f}}) {
        offshore->m_CurLevel = level;
        EXPECT_FLOAT_EQ(pump->GetPosFillSprite().y - at.y, height) << "level " << level;
    }
    offshore->m_CurLevel = 1;
    Open(ROOM_TYPE::OilRig);
    // Pump 1 belongs to pump object 0, which is not bought, so opening the room does not show it.
    pump->gameObject()->SetActive(true);
    Step(2);
    FillSprite* bar = pump->_fillsprite.get();
    ASSERT_TRUE(bar);
    EXPECT_FLOAT_EQ(bar->transform()->position().y, at.y + 14);
    // Moving the bar to a wrong place reveals whether the pump repositions it. The level is still
    // 1 at the first event, so the bar stays there; at level 3 the pump puts it at 16 and
    // remembers the level in curLv. No frame runs between event and check, so the handler must act
    // at once.
    bar->transform()->SetPosition(at);  // where a bar stands is the pump's to say
    EventManager::TriggerEvent(GameEvents::UpgradeDone);
    EXPECT_FLOAT_EQ(bar->transform()->position().y, at.y) << "another object was bought";
    offshore->m_CurLevel = 3;
    EventManager::TriggerEvent(GameEvents::UpgradeDone);
    EXPECT_FLOAT_EQ(bar->transform()->position().y, at.y + 16);
    EXPECT_EQ(pump->curLv, 3);
}

TEST_F(OilRooms, TheCabinsSavedLevelOpensOrClosesItsSlotAndBringsBackTheHiredEngineer) {
    Room* room = gm->GetRoom<Room>(ROOM_TYPE::OilRig);
    room->m_isOpen = true;
    mh::UpgradeObject* cabin = Object(UPGRADE_NAME::OilRig_Cabin, 1, {0, 1, 2, 3});
    const auto kind = Employees_Type::OilRig_Engineer;
    ASSERT_TRUE(room->GetInfoEmployees(kind, 1)) << "the world's staff table has engineer 1";
    room->SetCanHireEmployees(kind, 1, true);
    // The hire is recorded before any setup call, as it would be in a save, so opening the slot
    // has an engineer to bring back.
    room->SetHireEmployees(kind, 1, true);
    struct Case {
        int level;
        bool open;
    };
    // A saved level is one past the last bought value: level 1 means nothing bought, and level 4
    // means values 1 to 3. The cabin has four values, so level 5 would reach index 4, which does
    // not exist, and the slot closes.
    for (Case c : {Case{1, false}, Case{2, true}, Case{4, true}, Case{5, false}}) {
        rig->m_listEngineer[1]->SetActive(false);
        // Each case starts from the opposite of what it expects, so a setup call that did nothing
        // would fail.
        room->SetCanHireEmployees(kind, 1, !c.open);
        rig->StartSetupUpgradeObject(UPGRADE_NAME::OilRig_Cabin, c.level, cabin);
        EXPECT_EQ(room->GetInfoEmployees(kind, 1)->m_canHire, c.open) << "level " << c.level;
        if (c.open) {
            EXPECT_TRUE(rig->m_arrEmployeeIsActive[1]) << "level " << c.level;
            EXPECT_TRUE(rig->m_listEngineer[1]->activeSelf()) << "level " << c.level;
        }
    }
    rig->OnFireEmployee(1);
    EXPECT_FALSE(rig->m_listEngineer[1]->activeSelf());
    EXPECT_FALSE(room->CheckIsHire(kind, 1));
}

TEST_F(OilRooms, EachControllerIgnoresTheOtherRoomsNames) {
    mh::UpgradeObject* camera = Object(UPGRADE_NAME::OilComplex_Camera, 0, {0, 5, 7});
    // The rig must stay at 100 through both calls, though the object carries values it could have
    // added.
    rig->StartSetupUpgradeObject(UPGRADE_NAME::OilComplex_Camera, 3, camera);
    rig->UpgradeObject(UPGRADE_NAME::OilComplex_Camera, 1, camera);
    EXPECT_DOUBLE_EQ(rig->m_income.m_base.GetDoubleValue(), 100);
    complex->StartSetupUpgradeObject(UPGRADE_NAME::OilComplex_Camera, 3, camera);
    // Level 3 stands for two purchases: 300 + 5 + 7 = 312.
    EXPECT_DOUBLE_EQ(complex->m_income.m_base.GetDoubleValue(), 312) << "V[1] and V[2] added";
    mh::UpgradeObject* rigOffshore = Object(UPGRADE_NAME::OilRig_OffshoreTank, 0, {0, 5});
    complex->UpgradeObject(UPGRADE_NAME::OilRig_OffshoreTank, 1, rigOffshore);
    EXPECT_DOUBLE_EQ(complex->m_income.m_base.GetDoubleValue(), 312);
}

TEST_F(OilRooms, APumpObjectShowsItsPumpOnceBoughtAndOnlyInAnOpenRoom) {
    mh::UpgradeObject* obj = Object(UPGRADE_NAME::OilRig_Pump, 1, {0, 1, 2});
    // Object 1 drives pump 2, as pump 0 is the room's own. The purchase is taken in while the room
    // is locked and takes effect when it opens.
    rig->StartSetupUpgradeObject(UPGRADE_NAME::OilRig_Pump, 2, obj);
    EXPECT_FALSE(Pump(rig, 2)->gameObject()->activeSelf()) << "the room is still locked";
    Open(ROOM_TYPE::OilRig);
    EXPECT_TRUE(Pump(rig, 2)->gameObject()->activeSelf());
    EXPECT_FALSE(Pump(rig, 1)->gameObject()->activeSelf());
    // With the room already open, buying object 0 shows pump 1 at once, without another
    // activation.
    rig->UpgradeObject(UPGRADE_NAME::OilRig_Pump, 1, Object(UPGRADE_NAME::OilRig_Pump, 0, {0, 1}));
    EXPECT_TRUE(Pump(rig, 1)->gameObject()->activeSelf()) << "bought now";
}

TEST(OilPumpEvent, TheLastShownLevelModelPicksTheEffect) {
    plat::Engine::Reset();
    auto* o = plat::Engine::Get().CreateObject("Pump");
    auto* fx = o->AddComponent<OilPumpEvent>();
    for (int i = 0; i < 3; ++i) fx->m_listLv.push_back(plat::Engine::Get().CreateObject("Lv"));
    for (int i = 0; i < 2; ++i) {
        auto* p = plat::Engine::Get().CreateObject("Fx")->AddComponent<plat::ParticleSystem>();
        // Both steps keep the effects silent until PlayEffect, whether or not adding the component
        // started them.
        p->playOnAwake = false;
        p->Stop();
        fx->m_listFx.push_back(p);
    }
    // With the last of three models hidden, the last one shown is at index 1. GetLevel counts from
    // one and gives 2, and the effect played is at level - 1 = 1.
    fx->m_listLv[2]->SetActive(false);
    EXPECT_EQ(fx->GetLevel(), 2);
    fx->PlayEffect();
    EXPECT_TRUE(fx->m_listFx[1]->isPlaying());
    EXPECT_FALSE(fx->m_listFx[0]->isPlaying());
    // The effect must be stopped first, or it could still be playing from the earlier call when
    // the final check runs.
    fx->StopEffect();
    for (auto* lv : fx->m_listLv) lv->SetActive(false);
    EXPECT_EQ(fx->GetLevel(), 0);
    fx->PlayEffect();
    EXPECT_FALSE(fx->m_listFx[1]->isPlaying()) << "nothing shown, nothing plays";
    plat::Engine::Reset();
}

}  // namespace
}  // namespace mh::test

namespace mh::test {
namespace {

/// The rig's engineer 0 as a real wanderer, with its points.
class OilEngineers : public OilRooms {
  protected:
    // Can be called repeatedly: the component is added once and then returned. Call it before
    // hiring, while the engineer is still hidden, so that the points are set when the first
    // activation reads them.
    AIOilEngineer* Engineer() {
        plat::GameObject* o = rig->m_listEngineer[0];
        auto* e = o->GetComponent<AIOilEngineer>();
        if (e) return e;
        e = o->AddComponent<AIOilEngineer>();
        auto point = [](plat::Vec3 p) {
            plat::Transform* t = plat::Engine::Get().CreateObject("Point")->transform();
            t->SetPosition(p);
            return t;
        };
        e->m_listTargetTranform = {point({5, 0, 5}), point({-5, 0, 5})};
        e->m_roomPoint = point({0, 0, 3});
        // Serves as the entry: the engineer is placed here each time it is shown.
        e->m_PointOutBank = point({9, 0, -9});
        return e;
    }
};

TEST_F(OilEngineers, AHiredEngineerStartsAtItsEntryEveryTimeItIsShownAndStopsWhenFired) {
    AIOilEngineer* e = Engineer();
    rig->OnHireEmployee(0);
    ASSERT_TRUE(e->gameObject()->activeSelf());
    EXPECT_LT((e->transform()->position() - plat::Vec3(9, 0, -9)).Length(), 0.01f);
    // Its first leg starts after the idle.
    EXPECT_TRUE(
        RunUntil([&] { return e->wander().m_movingRandom || e->wander().m_movingToRoom; }, 10))
        << "on its way";
    // Moved about 12.8 units from the entry, so the last check passes only if the second hiring
    // really puts the engineer back.
    e->transform()->SetPosition({1, 0, 1});
    rig->OnFireEmployee(0);
    EXPECT_FALSE(e->gameObject()->activeSelf());
    // Hiding alone is not enough: both movement flags must be cleared too, or a leg would still
    // count as under way.
    EXPECT_FALSE(e->wander().m_movingRandom || e->wander().m_movingToRoom);
    rig->OnHireEmployee(0);
    EXPECT_LT((e->transform()->position() - plat::Vec3(9, 0, -9)).Length(), 0.01f)
        << "shown again, the loop begins again at the entry";
}

TEST(CruiseSailor, TheCaptainWearsSkinZeroAndASailorSkinOne) {
    plat::Engine::Reset();
    for (bool captain : {true, false}) {
        plat::GameObject* o = plat::Engine::Get().CreateObject("Sailor");
        // Kept inactive until the captain flag and both skins are set, because the skin is chosen
        // when the object is activated.
        o->SetActive(false);
        auto* s = o->AddComponent<AICruiseSailor>();
        s->m_isCaptain = captain;
        for (int k = 0; k < 2; ++k)
            s->m_listSkin.push_back(plat::Engine::Get().CreateObject("Skin", o->transform()));
        o->SetActive(true);
        EXPECT_EQ(s->m_listSkin[0]->activeSelf(), captain);
        EXPECT_EQ(s->m_listSkin[1]->activeSelf(), !captain);
    }
    plat::Engine::Reset();
}

}  // namespace
}  // namespace mh::test
