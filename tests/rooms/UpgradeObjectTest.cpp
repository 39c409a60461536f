/*
 * Exercises a room's purchasable objects from price to purchase, save, reload and display. Most
 * tests build a small scene, load a price table into the room, drive an object through Upgrade or
 * the popup and panel, and then compare the object, its controller, the saved preferences and the
 * money. A level starts at 1 for a never bought object and ends one past the last table entry, so
 * many expected numbers are off by one on purpose. The later fixtures play the same table twice,
 * once by buying and once by loading the reached levels, and require equal results.
 */
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "core/FileManagers.h"
#include "platform/Application.h"
#include "platform/Log.h"
#include "platform/TextAsset.h"
#include "platform/Tween.h"
#include "popups/RoomPanel.h"
#include "rooms/RoomFixture.h"
#include "rooms/TransactionOffice.h"
#include "support/BuyAgainstLoad.h"

namespace mh {
namespace {

using test::FakeController;
using test::RoomWorld;

// The three pointers stay null until LoadSofa runs; tests that need another scene call Load
// themselves and set what they use. They point at objects of the loaded world, so they have to be
// fetched again after another Load.
class UpgradeObjects : public RoomWorld {
  protected:
    /// The teller room with a sofa (5 purchasable levels) and a recording
    /// teller controller.
    void LoadSofa(STYLE_UPGRADE style = STYLE_UPGRADE::POWER_UP, int groups = 0) {
        Load(1, [style, groups](plat::Scene& s) {
            Room* r = BuiltRoom(s, ROOM_TYPE::Customers);
            AddObject(s, r, UPGRADE_NAME::Customers_Sofa, 0, style, groups, 2);
            s.CreateObject("Office")->AddComponent<FakeController>(
                ControllerKind::TransactionOffice);
            s.CreateObject("Tech")->AddComponent<TechnologyControl>();
        });
        room = RoomOf(ROOM_TYPE::Customers);
        sofa = room->m_ArrObjUpgrade.at(0);
        // The cast gives null if the registered controller is not the recording one, and the tests
        // then use office without a further check.
        office =
            dynamic_cast<FakeController*>(RoomControllers::Get(ControllerKind::TransactionOffice));
        // The rows go in after the world is up. The checks below rely on entry 1 costing 100 with
        // value 10, and entry 2 costing 200 with value 20.
        room->LoadTableRows(Rows(UPGRADE_NAME::Customers_Sofa, 0, 5));
    }
    Room* room = nullptr;
    UpgradeObject* sofa = nullptr;
    FakeController* office = nullptr;
};

// Research and card bonuses are summed into one divisor, not applied one after the other: 100 / (1
// + 0.25) = 80, then 100 / (1 + 0.25 + 0.25) = 66.67. Dividing twice by 1.25 would give 64.
TEST_F(UpgradeObjects, PricesDivideByResearchAndCardWithoutRounding) {
    LoadSofa();
    EXPECT_EQ(sofa->m_CurLevel, 1) << "never bought";
    EXPECT_EQ(sofa->GetPrice().number, 100) << "costs entry 1";
    TechnologyControl::Instance()->m_arrValueTech[ToInt(RESEARCH_NAME::Decrease_PriceUpgrade)] =
        0.25f;
    EXPECT_DOUBLE_EQ(sofa->GetPrice().number, 80);
    room->m_arrValueCardAbility[ToInt(CARD_ABILITY::COST_REDUCED)] = 0.25;
    EXPECT_DOUBLE_EQ(sofa->GetPrice().number, 100 / 1.5);
    // At level 5 the fifth entry is still for sale; only level 6 has no entry left, and its price
    // reads as 0 instead of indexing past the table.
    sofa->m_CurLevel = 5;
    EXPECT_FALSE(sofa->IsUpgadeFull());
    sofa->m_CurLevel = 6;
    EXPECT_TRUE(sofa->IsUpgadeFull()) << "prices for levels 1 to 5: full at 6";
    EXPECT_EQ(sofa->GetPrice().number, 0);
}

// Pins the order inside Upgrade: the controller is told while the object still has its old level,
// UpgradeDone fires before the new level is saved, and UpdateTaskComplete fires after it. A
// listener of the second event may therefore read the new level from the save.
TEST_F(UpgradeObjects, APurchaseTellsTheControllerTheLevelLeftAndSavesTheNext) {
    LoadSofa();
    SetMoney(1000);
    std::vector<std::pair<std::string, int>> seen;  // event, saved level at that moment
    // The save is read inside the callback because only then does it show what a listener would
    // find; reading it after Upgrade would give 3 for both events.
    EventManager::SetTriggerObserver([&seen](std::string_view name) {
        if (name == "UpgradeDone" || name == "UpdateTaskComplete")
            seen.emplace_back(std::string(name), plat::PlayerPrefs::GetInt("UO1301", 1));
    });
    // Set directly, so nothing is written to the save. That is why the first event below sees the
    // default 1 and not 2.
    sofa->m_CurLevel = 2;
    sofa->Upgrade();
    // Has to be fatal: calls.back() on an empty list would be undefined.
    ASSERT_EQ(office->Count("upgrade"), 1);
    EXPECT_EQ(office->calls.back().level, 2) << "the level being left";
    EXPECT_EQ(office->calls.back().objLevel, 2) << "told before the level rises";
    EXPECT_EQ(office->stat.number, 20) << "entry 2 applied";
    EXPECT_EQ(sofa->m_CurLevel, 3);
    EXPECT_EQ(plat::PlayerPrefs::GetInt("UO1301", 1), 3);
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, int>>{{"UpgradeDone", 1},
                                                              {"UpdateTaskComplete", 3}}));
    // Counts the one real purchase; the level set by hand above does not enter it.
    EXPECT_EQ(room->m_curUpgrade, 1);
    EXPECT_DOUBLE_EQ(player->m_BTotalMoney.GetDoubleValue(), 800) << "paid 200";
}

// Covers the two refusals separately: 50 is less than the 100 of entry 1, and then there is plenty
// of money but level 6 is already full. In both cases the level, the controller and the save must
// stay untouched.
TEST_F(UpgradeObjects, NothingIsBoughtWhenFullOrUnaffordable) {
    LoadSofa();
    SetMoney(50);
    sofa->Upgrade();
    EXPECT_EQ(sofa->m_CurLevel, 1);
    SetMoney(1e6);
    sofa->m_CurLevel = 6;
    sofa->Upgrade();
    EXPECT_EQ(sofa->m_CurLevel, 6);
    EXPECT_EQ(office->Count("upgrade"), 0);
    // The key must be absent, not merely 1, which shows that a refused purchase does not write the
    // save at all.
    EXPECT_FALSE(plat::PlayerPrefs::HasKey("UO1301"));
}

// A saved level reaches its controller by two routes: during the load if the room is open, or
// later when a locked room opens. The preferences are filled before Load because the objects pick
// their levels up while the world loads.
TEST_F(UpgradeObjects, TheSavedLevelLoadsAndReplaysIntoTheControllerOfAnOpenRoom) {
    FreshSave();
    plat::PlayerPrefs::SetInt("UO1301", 4);
    plat::PlayerPrefs::SetInt("UO2201", 3);  // the loan office's mini golf
    Load(
        1,
        [](plat::Scene& s) {
            AddObject(s, BuiltRoom(s, ROOM_TYPE::Customers), UPGRADE_NAME::Customers_Sofa, 0);
            AddObject(s, BuiltRoom(s, ROOM_TYPE::VIPLoan), UPGRADE_NAME::VIPLoan_MiniGoft, 0);
            s.CreateObject("Office")->AddComponent<FakeController>(
                ControllerKind::TransactionOffice);
        },
        {}, true);
    office = dynamic_cast<FakeController*>(RoomControllers::Get(ControllerKind::TransactionOffice));
    EXPECT_EQ(RoomOf(ROOM_TYPE::Customers)->m_ArrObjUpgrade[0]->m_CurLevel, 4);
    // Fatal because the next lines index both entries. The first replay runs before the saved
    // level is known and carries 0, the second carries 4.
    ASSERT_EQ(office->Count("replay"), 2) << "the world start's own replay, then the loaded level";
    EXPECT_EQ(office->Of("replay")[0].level, 0) << "before the load: nothing to replay";
    EXPECT_EQ(office->Of("replay")[1].level, 4);
    EXPECT_EQ(LoanControl::Instance()->m_levelGolf, 0) << "a locked room replays when it opens";
    // Opening the room is what triggers the replay for the loan office; the mini golf's saved 3
    // then arrives as 3 - 1 = 2, the number of levels bought.
    RoomOf(ROOM_TYPE::VIPLoan)->SetCanSelect(true);
    EXPECT_EQ(LoanControl::Instance()->m_levelGolf, 2) << "the saved level 3, less one";
}

// The table below has three levels, so valid saved levels run from 1 to 4, where 4 means all
// bought. 1000000 and -1 fall outside and load as 1 with one warning, while a float that holds a
// whole number is accepted as it is.
TEST_F(UpgradeObjects, ASavedLevelNoPlayReachesLoadsAsNeverBoughtWithALogLine) {
    struct Case {
        const char* what;
        std::function<void()> store;
        int level;
        const char* logged;  // empty: no warning
    } cases[] = {
        {"the table's last level", [] { plat::PlayerPrefs::SetInt("UO1301", 4); }, 4, ""},
        {"a level kept as a whole float", [] { plat::PlayerPrefs::SetFloat("UO1301", 3.0f); }, 3,
         ""},
        {"a million levels", [] { plat::PlayerPrefs::SetInt("UO1301", 1000000); }, 1,
         "1000000 is out of its range 1 to 4"},
        {"a negative level", [] { plat::PlayerPrefs::SetInt("UO1301", -1); }, 1,
         "UO1301 -1 is below the first level"},
    };
    for (const Case& c : cases) {
        FreshSave();
        // Written anew in each round after FreshSave and before Load, so that the range check has
        // this short table to work with.
        m_data->Write("World_1/Customers.csv",
                      "Item,ID,Level,Value,Cost,Role,Note\n"
                      "Sofa,0,1,0,10,,\nSofa,0,2,1,20,,\nSofa,0,3,2,30,,\n");
        c.store();
        std::vector<std::string> log;
        // Keeps only warnings that mention the save key or a level, so unrelated log lines cannot
        // upset the count. The two tests are independent: a message matching both would be stored
        // twice.
        auto old = plat::Log::SetSink([&](plat::LogLevel l, std::string_view m) {
            if (l == plat::LogLevel::Warning && m.find("UO1301") != std::string_view::npos)
                log.emplace_back(m);
            if (l == plat::LogLevel::Warning && m.find("level of") != std::string_view::npos)
                log.emplace_back(m);
        });
        Load(
            1,
            [](plat::Scene& s) {
                AddObject(s, BuiltRoom(s, ROOM_TYPE::Customers), UPGRADE_NAME::Customers_Sofa, 0);
            },
            {}, true);
        // The sink refers to the local log, which dies at the end of this round, so the old sink
        // has to be back before then.
        plat::Log::SetSink(old);
        UpgradeObject* obj = RoomOf(ROOM_TYPE::Customers)->m_ArrObjUpgrade.at(0);
        // Three rows give four entries because index 0 is a placeholder that lets a level index
        // its own price. Without the table the range cases would prove nothing.
        ASSERT_EQ(obj->m_BPrice.size(), 4u) << "the table loaded";
        EXPECT_EQ(obj->m_CurLevel, c.level) << c.what;
        if (*c.logged) {
            ASSERT_EQ(log.size(), 1u) << c.what;
            EXPECT_NE(log[0].find(c.logged), std::string::npos) << c.what << ": " << log[0];
        } else {
            EXPECT_TRUE(log.empty()) << c.what;
        }
    }
}

// ---- load setup by style ----------------------------------------------------------------------

TEST_F(UpgradeObjects, LoadSetupShowsTheLevelsGroupsByStyle) {
    using S = STYLE_UPGRADE;
    struct Case {
        S style;
        int level;
        std::vector<bool> groups;  // shown per level group (4 groups)
    };
    // With ADD, level L shows the first L - 1 groups: level 3 shows groups 0 and 1, level 1 none.
    // With CHANGE_OBJECT only group L - 1 shows: level 3 shows group 2. Level 9 lies past the four
    // groups and must stop at the last one instead of indexing beyond it.
    const Case cases[] = {
        {S::ADD, 1, {false, false, false, false}},
        {S::ADD, 3, {true, true, false, false}},
        {S::ADD, 9, {true, true, true, true}},
        {S::CHANGE_OBJECT, 1, {true, false, false, false}},
        {S::CHANGE_OBJECT, 3, {false, false, true, false}},
        {S::CHANGE_OBJECT, 9, {false, false, false, true}},
        {S::ADD_AND_CHANGE_OBJECT, 2, {false, true, false, false}},
        {S::POWER_UP, 3, {true, true, true, true}},  // leaves the scene alone
    };
    // The groups are set up during the load, so each case needs its own save and its own world.
    for (const Case& c : cases) {
        FreshSave();
        plat::PlayerPrefs::SetInt("UO1301", c.level);
        Load(
            1,
            [&c](plat::Scene& s) {
                AddObject(s, BuiltRoom(s, ROOM_TYPE::Customers), UPGRADE_NAME::Customers_Sofa, 0,
                          c.style, 4, 2);
            },
            {}, true);
        UpgradeObject* obj = RoomOf(ROOM_TYPE::Customers)->m_ArrObjUpgrade[0];
        for (int g = 0; g < 4; ++g)
            for (const auto& o : obj->m_listObjectInLevel[g].m_ListObjectLevel)
                EXPECT_EQ(o->activeSelf(), c.groups[g])
                    << EnumUtil::ToString(c.style) << " level " << c.level << " group " << g;
    }
}

// Level L takes mesh L - 1 from the list, so level 3 gives M3. ADD_AND_CHANGE_MODEL treats level 1
// as not built yet: the models already get M1 but are hidden by a scale of 0, and level 2 brings
// them to full size.
TEST_F(UpgradeObjects, ModelStylesSwapMeshesAndHideTheUnbuiltItem) {
    using S = STYLE_UPGRADE;
    struct Case {
        S style;
        int level;
        std::string mesh;
        float scale;
    };
    for (const Case& c :
         {Case{S::CHANGE_MODEL, 1, "M1", 1}, Case{S::CHANGE_MODEL, 3, "M3", 1},
          Case{S::ADD_AND_CHANGE_MODEL, 1, "M1", 0}, Case{S::ADD_AND_CHANGE_MODEL, 2, "M2", 1}}) {
        FreshSave();
        plat::PlayerPrefs::SetInt("UO1301", c.level);
        Load(
            1,
            [&c](plat::Scene& s) {
                Room* r = BuiltRoom(s, ROOM_TYPE::Customers);
                UpgradeObject* obj = AddObject(s, r, UPGRADE_NAME::Customers_Sofa, 0, c.style);
                for (int i = 0; i < 2; ++i) {
                    auto* model = s.CreateObject("Model", obj->transform());
                    // M0 is not in the level list, so finding it after the load would mean that
                    // the setup did not touch the model.
                    model->AddComponent<MeshFilter>()->mesh = "M0";
                    obj->m_ListObjectUpgradeModel.push_back(model);
                }
                obj->m_listMeshLevel = {"M1", "M2", "M3"};
            },
            {}, true);
        UpgradeObject* obj = RoomOf(ROOM_TYPE::Customers)->m_ArrObjUpgrade[0];
        // The scene fills only m_ListObjectUpgradeModel; the mesh filters in this second list are
        // collected from those models by the load.
        ASSERT_EQ(obj->m_ListMeshChange.size(), 2u);
        for (const auto& f : obj->m_ListMeshChange) {
            EXPECT_EQ(f->mesh, c.mesh) << EnumUtil::ToString(c.style) << " " << c.level;
            EXPECT_EQ(f->transform()->localScale().x, c.scale);
        }
    }
}

// ---- purchase visuals and the preview ---------------------------------------------------------

TEST_F(UpgradeObjects, BuyingAChangeObjectLevelSwapsTheGroupsAndGrowsTheNewOne) {
    // Level 3 shows group 2, and buying level 4 has to move on to group 3. One object belongs to
    // both groups, so hiding the old group blindly would make it vanish.
    FreshSave();
    plat::PlayerPrefs::SetInt("UO1301", 3);
    Load(
        1,
        [](plat::Scene& s) {
            UpgradeObject* obj =
                AddObject(s, BuiltRoom(s, ROOM_TYPE::Customers), UPGRADE_NAME::Customers_Sofa, 0,
                          STYLE_UPGRADE::CHANGE_OBJECT, 4, 2);
            // The first object of group 2 stays in group 3.
            obj->m_listObjectInLevel[3].m_ListObjectLevel.push_back(
                obj->m_listObjectInLevel[2].m_ListObjectLevel[0]);
        },
        {}, true);
    room = RoomOf(ROOM_TYPE::Customers);
    sofa = room->m_ArrObjUpgrade[0];
    room->LoadTableRows(Rows(UPGRADE_NAME::Customers_Sofa, 0, 5));
    SetMoney(1e6);
    // The shared object was appended behind group 3's own two, so g3[0] and g3[1] are both new and
    // expected to grow, while g2[0] is the shared one.
    auto& g2 = sofa->m_listObjectInLevel[2].m_ListObjectLevel;
    auto& g3 = sofa->m_listObjectInLevel[3].m_ListObjectLevel;
    sofa->Upgrade();
    EXPECT_EQ(sofa->m_CurLevel, 4);
    // Checked before any Step: the old group's leftover goes at once, while the new objects are
    // looked at only after a few frames.
    EXPECT_FALSE(g2[1]->activeSelf()) << "not shared: hidden";
    EXPECT_TRUE(g2[0]->activeSelf()) << "shared: kept";
    Step(2);
    EXPECT_TRUE(g3[0]->activeSelf());
    EXPECT_TRUE(plat::ObjectPool::SpawnedCount("FxUpgrade") >= 2);
    // Caught early, while the growing tween still runs; the 60 further frames below let it finish,
    // so the final scale can be compared exactly.
    EXPECT_EQ(plat::Tweens::CountOf(g3[1]->transform()), 1) << "growing";
    Step(60);
    EXPECT_EQ(g3[0]->transform()->localScale(), plat::Vec3::one()) << "grown to its scale";
}

// Picking an item in the popup shows its ghosts at the places of its models; picking another must
// hide them and put the models back to what the level asks for. Nothing is bought, so the sofa
// stays at level 1 and its models belong at scale 0.
TEST_F(UpgradeObjects, ThePreviewShowsGhostsAndRestoresTheSceneWhenThePopupMovesOn) {
    Load(1, [](plat::Scene& s) {
        Room* r = BuiltRoom(s, ROOM_TYPE::Customers);
        UpgradeObject* obj =
            AddObject(s, r, UPGRADE_NAME::Customers_Sofa, 0, STYLE_UPGRADE::ADD_AND_CHANGE_MODEL);
        for (int i = 0; i < 2; ++i) {
            auto* model = s.CreateObject("Model", obj->transform());
            // Each model gets its own place, while the ghosts are created without one. Ghost 1
            // standing at (1, 0, 0) later proves that it was moved to the model with the same
            // index.
            model->transform()->SetPosition({float(i), 0, 0});
            model->AddComponent<MeshFilter>();
            obj->m_ListObjectUpgradeModel.push_back(model);
            auto* ghost = s.CreateObject("Ghost", obj->transform());
            ghost->AddComponent<MeshRenderer>();
            obj->m_listObjStartAdd.push_back(ghost->AddComponent<EffecUpgrade>());
        }
        obj->m_listMeshLevel = {"M1", "M2"};
        // A second item is needed so that the popup has something to move on to.
        AddObject(s, r, UPGRADE_NAME::Customers_ATM, 0);
    });
    room = RoomOf(ROOM_TYPE::Customers);
    sofa = room->m_ArrObjUpgrade[0];
    auto* popup = PopupUpgradeRoom::Instance();
    ASSERT_TRUE(popup);
    room->OnSelected();
    popup->OnClickSelect(0, false);
    Step(3);
    for (const auto& g : sofa->m_listObjStartAdd) EXPECT_TRUE(g->gameObject()->activeSelf());
    EXPECT_EQ(sofa->m_listObjStartAdd[1]->transform()->position(), plat::Vec3(1, 0, 0));
    EXPECT_FALSE(camera.looks.empty());
    // The scene is built up for the preview: scale the models as if shown.
    for (const auto& f : sofa->m_ListMeshChange) f->transform()->SetLocalScale(plat::Vec3::one());
    // Leaving the sofa for the ATM is the step under test: the scale of one set just above must be
    // undone by the preview's clean-up.
    popup->OnClickSelect(1, false);
    Step(3);
    for (const auto& g : sofa->m_listObjStartAdd) EXPECT_FALSE(g->gameObject()->activeSelf());
    for (const auto& f : sofa->m_ListMeshChange)
        EXPECT_EQ(f->transform()->localScale(), plat::Vec3::zero()) << "not built yet";
}

// ---- the income cache after a purchase --------------------------------------------------------

/// A teller controller whose income follows the room income rule.
class IncomeController : public FakeController {
  public:
    IncomeController() : FakeController(ControllerKind::TransactionOffice) {
        income.m_base = BigNumber(100, 0);
    }
    RoomIncome income{ROOM_TYPE::Customers, RESEARCH_NAME::Increase_Income_Office};
    // The base call still records the purchase. Only m_base changes here, nothing marks the income
    // as outdated, so a fresh result must come from the purchase itself. The index is the level
    // being left: the first purchase adds entry 1, which is 10.
    void ApplyLevel(UPGRADE_NAME name, int level, mh::UpgradeObject* obj) override {
        FakeController::ApplyLevel(name, level, obj);
        income.m_base.Add(obj->m_BValueUpgrade[level]);
    }
};

// Income is read with false, as a customer does, so a stale cached value would show. The steps are
// 100 x 1.5 = 150, then 110 x 1.5 = 165 after the purchase, then 110 x 2 = 220 once the research
// reaches level 2 at 50 % per level.
TEST_F(UpgradeObjects, ABoughtLevelOrAClaimedResearchReachesTheCustomersPayment) {
    Load(1, [](plat::Scene& s) {
        AddObject(s, BuiltRoom(s, ROOM_TYPE::Customers), UPGRADE_NAME::Customers_Sofa, 0);
        s.CreateObject("Office")->AddComponent<IncomeController>();
        s.CreateObject("Tech")->AddComponent<TechnologyControl>();
    });
    room = RoomOf(ROOM_TYPE::Customers);
    sofa = room->m_ArrObjUpgrade[0];
    room->LoadTableRows(Rows(UPGRADE_NAME::Customers_Sofa, 0, 5));
    auto* ctl =
        dynamic_cast<IncomeController*>(RoomControllers::Get(ControllerKind::TransactionOffice));
    auto* tech = TechnologyControl::Instance();
    tech->m_arrResearchInfoList.assign(1, ResearchInfoList{});
    tech->m_arrResearchInfoList[0].ResearchInfos.push_back(ResearchInfo{});
    // A reference into the vector, and its address goes to OnClaimTechVip below, so the list must
    // not grow while it is in use.
    auto& node = tech->m_arrResearchInfoList[0].ResearchInfos[0];
    node.m_reseachName = RESEARCH_NAME::Increase_Income_Office;
    node.m_valuePerLv = 50;
    node.m_CurLevel = 1;
    // Setting the node's fields alone changes no bonus; this call turns level 1 x 50 into the +50
    // % used next.
    tech->OnUpdateValue();
    EXPECT_EQ(ctl->income.Get(false, room).number, 150) << "a customer asks without rebuilding";
    SetMoney(1e6);
    sofa->Upgrade();  // base 100 + 10
    EXPECT_EQ(ctl->income.Get(false, room).number, 165);
    tech->OnClaimTechVip(&node);  // +50 % more
    EXPECT_EQ(ctl->income.Get(false, room).number, 220);
}

// ---- buying levels one by one against loading them --------------------------------------------

/// A room kind's table bought level by level, and the same levels loaded
/// from a save: the controller, the objects and the room must agree.
class BuyVersusLoad : public test::BuyAgainstLoad {
  protected:
    // The figures that must not depend on how a level was reached. The prices are in the order of
    // the room's object list, so they can be compared by position.
    struct State {
        double stat = 0;
        int curUpgrade = 0;
        std::vector<int> levels;
        std::vector<double> nextPrices;
    };

    /// The real controller of a room kind, as bare as its scene allows, or
    /// the recording one.
    void AddController(plat::Scene& s, ROOM_TYPE kind) override {
        if (!m_realController) {
            s.CreateObject("Ctl")->AddComponent<FakeController>(ControllerOfRoom(kind));
            return;
        }
        // Every world's setup has its loan office.
        if (ControllerOfRoom(kind) == ControllerKind::LoanControl) return;
        // A fatal assert leaves only this function, which has to return void for it; the test goes
        // on without a controller in the scene.
        ASSERT_EQ(ControllerOfRoom(kind), ControllerKind::TransactionOffice)
            << "a new controller joins the contract here";
        plat::GameObject* o = s.CreateObject("TellerRoom");
        auto* office = o->AddComponent<TransactionOffice>();
        auto point = [&](const char* name) {
            return s.CreateObject(name, o->transform())->transform();
        };
        office->m_CustomerStartPoint = point("Start");
        office->m_CustomerQueuePoint = point("Entrance");
        office->m_CustomerOutPoint = point("Exit");
    }
    // Clears the sums that ControllerStat reads, so that leftovers cannot enter the comparison. A
    // null pointer or another controller type fails both casts and is left as it is.
    void FreshController(ROOM_TYPE kind) override {
        if (auto* ctl = dynamic_cast<FakeController*>(RoomControllers::ForRoom(kind)))
            ctl->stat = BigNumber();
        if (auto* loan = dynamic_cast<LoanControl*>(RoomControllers::ForRoom(kind))) {
            loan->m_bonusRate = 0;
            loan->m_reduceRisk = 0;
        }
    }
    /// What the controller built from the purchases it was told of.
    static double ControllerStat(ROOM_TYPE kind) {
        RoomController* c = RoomControllers::ForRoom(kind);
        if (auto* fake = dynamic_cast<FakeController*>(c)) return fake->stat.GetDoubleValue();
        if (auto* office = dynamic_cast<TransactionOffice*>(c))
            return office->m_income.m_base.GetDoubleValue();
        // Packs three values into one number so that a single comparison covers them: a bonus of
        // 0.02, a risk of 0.1 and golf level 2 give 20000 + 100 + 2 = 20102.
        if (auto* loan = dynamic_cast<LoanControl*>(c))
            return loan->m_bonusRate * 1e6 + loan->m_reduceRisk * 1e3 + loan->m_levelGolf;
        // A fatal assert is not possible in a function that returns a value, so the failure is
        // recorded and 0 returned.
        ADD_FAILURE() << "no stat for this controller";
        return 0;
    }
    // Used the same way after buying and after loading, so both states are read under equal
    // conditions. With levels given, the reached level of each object is also handed back in the
    // form LoadWith takes.
    State Snapshot(ROOM_TYPE kind, Levels* levels = nullptr) {
        Room* r = RoomOf(kind);
        r->StartGetInfoRoom();
        State s{ControllerStat(kind), r->m_curUpgrade, ObjectLevels(kind, levels), {}};
        for (UpgradeObject* obj : r->m_ArrObjUpgrade)
            s.nextPrices.push_back(obj->GetPrice().GetDoubleValue());
        return s;
    }
    // For each depth n it starts from an unbought world, buys up to n levels, takes the state,
    // then loads a second world from exactly those levels. Going through all depths catches an
    // off-by-one that only shows at the first or the last level. Rows without a level would
    // compare nothing, so callers check for empty tables.
    void Compare(ROOM_TYPE kind, const std::vector<InfoRoom>& rows, const std::string& label) {
        for (int n = 1; n <= MaxLevel(rows); ++n) {
            LoadWith(kind, rows, {});
            BuyEvery(kind, n);
            Levels levels;
            State bought = Snapshot(kind, &levels);
            // Copied before the second LoadWith, since that builds a new world with its own
            // controller.
            const std::vector<std::string> boughtStatus =
                RoomControllers::ForRoom(kind)->StatusValues(kind);
            LoadWith(kind, rows, levels);
            State loaded = Snapshot(kind);
            EXPECT_EQ(bought.levels, loaded.levels) << label << " n=" << n;
            // Allows a few units in the last place, because the two ways may add the same values
            // in a different order; levels and prices must match exactly.
            EXPECT_DOUBLE_EQ(bought.stat, loaded.stat) << label << " n=" << n;
            EXPECT_EQ(bought.curUpgrade, loaded.curUpgrade) << label << " n=" << n;
            EXPECT_EQ(bought.nextPrices, loaded.nextPrices) << label << " n=" << n;
            if (m_realController) {
                EXPECT_EQ(RoomControllers::ForRoom(kind)->StatusValues(kind), boughtStatus)
                    << label << " n=" << n;
            }
        }
    }
    // AddController reads it while the scene is being built, so it must be set before Compare.
    bool m_realController = false;
};

TEST_F(BuyVersusLoad, BuyingLevelsOneByOneEqualsLoadingTheNextLevel) {
    using N = UPGRADE_NAME;
    std::vector<InfoRoom> rows = Rows(N::Customers_Sofa, 0, 4);
    auto atm = Rows(N::Customers_ATM, 1, 4);
    rows.insert(rows.end(), atm.begin(), atm.end());
    // Repeats level 2 of the ATM with other numbers at the end of the table, so buying and loading
    // must settle a duplicate row in the same way.
    rows.push_back({N::Customers_ATM, 1, 2, BigNumber(5, 0), BigNumber(1, 0), "", ""});
    Compare(ROOM_TYPE::Customers, rows, "fixture");
}

TEST_F(BuyVersusLoad, TheRealControllersKeepTheContractOverTheShippedTables) {
    // Every room kind with a controller of its own; a room that lands with one
    // joins through AddRealController.
    m_realController = true;
    for (ROOM_TYPE kind : {ROOM_TYPE::Customers, ROOM_TYPE::VIPLoan}) {
        for (const char* world : {"World_1", "World_2", "World_3", "World_4"}) {
            const auto table = ShippedRows(world, kind);
            // An empty table would let Compare pass without a single check.
            ASSERT_FALSE(table.empty());
            Compare(kind, table, std::string(world) + "/" + EnumUtil::ToString(kind));
        }
    }
}

/// The same over every upgrade table of one world's data folder.
class BuyVersusLoadTables : public BuyVersusLoad,
                            public ::testing::WithParamInterface<const char*> {};

// Runs with the recording controller, since m_realController stays false, and so can include room
// kinds that have no controller of their own. A kind without a file or without rows is passed
// over.
TEST_P(BuyVersusLoadTables, EveryUpgradeTableOfTheWorld) {
    namespace fs = std::filesystem;
    fs::path folder = fs::path(m_gameData) / GetParam();
    if (!fs::is_directory(folder)) GTEST_SKIP() << "no " << GetParam() << " in the data folder";
    int tables = 0;
    for (ROOM_TYPE kind : EnumUtil::GetValues<ROOM_TYPE>()) {
        // Binary mode hands the bytes to the parser unchanged; a leading byte order mark is taken
        // off before parsing.
        std::ifstream in(folder / (EnumUtil::ToString(kind) + ".csv"), std::ios::binary);
        if (!in) continue;
        std::string text((std::istreambuf_iterator<char>(in)), {});
        auto table = FileManagers::ParseRoomTable(plat::TextAsset::StripBom(text), kind);
        if (table.empty()) continue;
        ++tables;
        Compare(kind, table, std::string(GetParam()) + "/" + EnumUtil::ToString(kind));
    }
    // Guards against a folder that exists but yields no usable table, where the loop would finish
    // without comparing anything.
    EXPECT_GT(tables, 0);
}

// One test per folder name; a folder that is not there is reported as skipped, not as passed.
INSTANTIATE_TEST_SUITE_P(Worlds, BuyVersusLoadTables,
                         ::testing::Values("World_1", "World_2", "World_3", "World_4", "World_101",
                                           "World_102"));

// ---- the window's debug panel -----------------------------------------------------------------

TEST_F(UpgradeObjects, ThePanelBuysLevelsAndTheModelsChangeShape) {
    Load(1, [](plat::Scene& s) {
        Room* r = BuiltRoom(s, ROOM_TYPE::Customers);
        UpgradeObject* obj =
            AddObject(s, r, UPGRADE_NAME::Customers_Sofa, 0, STYLE_UPGRADE::CHANGE_MODEL);
        auto* model = s.CreateObject("Model", obj->transform());
        model->AddComponent<MeshFilter>();
        obj->m_ListObjectUpgradeModel.push_back(model);
        obj->m_listMeshLevel = {"Sofa1", "Sofa2", "Sofa3"};
        s.CreateObject("Office")->AddComponent<FakeController>(ControllerKind::TransactionOffice);
    });
    room = RoomOf(ROOM_TYPE::Customers);
    sofa = room->m_ArrObjUpgrade[0];
    room->LoadTableRows(Rows(UPGRADE_NAME::Customers_Sofa, 0, 2));
    // The model was created without a mesh, so this first shape comes from the load setup for
    // level 1.
    EXPECT_EQ(sofa->m_ListMeshChange[0]->mesh, "Sofa1");
    SetMoney(150);
    RoomPanel panel = DescribeRoom(*room);
    ASSERT_EQ(panel.items.size(), 1u);
    EXPECT_EQ(panel.items[0].level, 0);
    EXPECT_EQ(panel.items[0].price, "100");
    EXPECT_TRUE(panel.items[0].canBuy);
    EXPECT_TRUE(BuyFromPanel(*room, 0));
    // Gives the purchase visuals time to run before the new mesh is checked.
    Step(30);
    EXPECT_EQ(sofa->m_ListMeshChange[0]->mesh, "Sofa2");
    EXPECT_FALSE(BuyFromPanel(*room, 0)) << "50 left for a price of 200";
    // The panel is a copy of the room's state at the time of the call, so it has to be described
    // again to show the purchase.
    panel = DescribeRoom(*room);
    EXPECT_EQ(panel.items[0].level, 1);
    EXPECT_FALSE(panel.items[0].canBuy);
    EXPECT_EQ(panel.percentUpgrade, 50);
    EXPECT_FALSE(panel.Lines().empty());
}

}  // namespace
}  // namespace mh
