/*
 * Feeds small comma-separated tables to the table reader and checks the game data that comes out.
 * The opening tests cover single cells and line splitting, the middle ones the staff, room,
 * research, quest and base-value tables, and the last runs a world start over copies of the
 * shipped tables. Tests that need rooms, texts or files share a fixture that builds a scene over a
 * temporary data root and resets the engine afterwards. Rooms and texts must be in place before a
 * table is parsed, because names, descriptions and room pointers are resolved during parsing.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/FileManagers.h"
#include "core/GameManager.h"
#include "core/LocalizeManager.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "rooms/Room.h"
#include "support/DecimalCommaLocale.h"
#include "support/TempDataRoot.h"

namespace mh {
namespace {

using Rows = std::vector<FileManagers::Row>;

// Compares the number and the unit step separately, so 1500 with unit 0 does not pass for 1.5 with
// unit 1 although both are the same amount. `what` names the failing cell or field.
void ExpectBig(const BigNumber& b, double number, int units, const std::string& what) {
    EXPECT_DOUBLE_EQ(b.number, number) << what;
    EXPECT_EQ(b.units, units) << what;
}

/// A data root with an English text file, and a scene of build index
/// `buildIndex` holding a game manager with the given rooms.
class TablesTest : public ::testing::Test {
  protected:
    // The engine is one shared instance, so objects left by an earlier test would otherwise still
    // be found here.
    void SetUp() override { plat::Engine::Reset(); }
    void TearDown() override {
        // The query hooks are shared too. Tests install lambdas that capture their own locals by
        // reference, so the hooks have to be dropped before another test can call them.
        FileManagers::Queries() = {};
        plat::Engine::Reset();
    }

    void LoadScene(int buildIndex, std::vector<ROOM_TYPE> rooms) {
        // The room list is captured by value, so the builder does not depend on this function's
        // parameter while the engine holds it.
        plat::Engine::Get().RegisterScene(buildIndex, "World", [rooms](plat::Scene& s) {
            auto* gm = s.CreateObject("GameManager")->AddComponent<GameManager>();
            for (ROOM_TYPE type : rooms) {
                auto* room = s.CreateObject(EnumUtil::ToString(type))->AddComponent<Room>();
                room->m_type = type;
                // Rooms are put into the manager's list by hand; this is how the parsers' room
                // lookups find them.
                gm->m_listRoom.push_back(room);
            }
            s.CreateObject("FileManagers")->AddComponent<FileManagers>();
        });
        plat::Engine::Get().LoadScene(buildIndex);
    }

    // Writes the texts as "id,text" lines. The file comes first and the manager second, so the
    // texts are there whenever the manager reads them.
    void UseTexts(const std::string& englishFile) {
        root.Write("Translated/EN/LocalizationText.txt", englishFile);
        plat::Engine::Get().CreateObject("Localize")->AddComponent<LocalizeManager>();
    }

    // Built anew with the fixture for every test and removed after TearDown, so files written by
    // one test are not seen by another.
    test::TempDataRoot root;
};

TEST(FileManagersCells, GetBigNumberReadsUnitSuffixes) {
    struct Case {
        const char* cell;
        double number;
        int units;
    };
    // Unit steps run K 1, M 2, B 3, T 4, then doubled letters from aa at 5, in either case. "1ii"
    // is no unit, which is why kk is 14 and not 15. Spaces and thousands commas are ignored. A
    // cell without a number gives 0 with unit 0, but "1.2.3K" loses its number and still keeps
    // unit 1.
    const Case cases[] = {
        {"1.5K", 1.5, 1}, {"250", 250, 0}, {"3aa", 3, 5},      {"12b", 12, 3}, {"12B", 12, 3},
        {" 7T ", 7, 4},   {"K", 0, 0},     {"2.5e3", 2500, 0}, {"1kk", 1, 14}, {"-3M", -3, 2},
        {"10m", 10, 2},   {"5zz", 5, 27},  {"4AA", 4, 5},      {"2 aa", 2, 5}, {"1,500K", 1500, 1},
        {"1.2.3K", 0, 1}, {"", 0, 0},      {"abc", 0, 0},      {"1ii", 0, 0},  {"7kK", 7, 14},
    };
    for (const Case& c : cases)
        ExpectBig(FileManagers::GetBigNumber(c.cell), c.number, c.units, c.cell);
}

// Number parsing that follows the process locale would stop at the dot under a decimal comma and
// read "0.5" as 0. The tables use a dot on every machine, so both a money cell and a plain decimal
// cell are checked.
TEST(FileManagersCells, ReadingIgnoresADecimalCommaLocale) {
    test::DecimalCommaLocale locale;
    // Not every machine can supply such a locale, so its absence skips the test instead of failing
    // it.
    if (!locale.available()) GTEST_SKIP() << "no locale with a decimal comma could be made";
    ExpectBig(FileManagers::GetBigNumber("0.5K"), 0.5, 1, "0.5K");
    auto columns =
        FileManagers::ParseResearchTable("h\n0,0,Increase_Income_Office,0.5,10,1,2,3,4,x");
    ASSERT_EQ(columns.size(), 1u);
    EXPECT_FLOAT_EQ(columns[0].ResearchInfos[0].m_valuePerLv, 0.5f);
}

TEST(FileManagersCells, EnumerationCellsMatchExactlyWithAFallbackPerColumn) {
    // The room name is put in front of the cell: "Sofa" in Customers becomes Customers_Sofa, and
    // the same cell in VIPLoan becomes VIPLoan_Sofa.
    EXPECT_EQ(FileManagers::GetUpgradeName("Sofa", ROOM_TYPE::Customers),
              UPGRADE_NAME::Customers_Sofa);
    // Unlike unit suffixes, names must match in case and spacing. A trailing space is enough to
    // lose the match.
    EXPECT_EQ(FileManagers::GetUpgradeName("sofa", ROOM_TYPE::Customers), UPGRADE_NAME::Default);
    EXPECT_EQ(FileManagers::GetUpgradeName("Sofa ", ROOM_TYPE::Customers), UPGRADE_NAME::Default);
    EXPECT_EQ(FileManagers::GetUpgradeName("Sofa", ROOM_TYPE::VIPLoan), UPGRADE_NAME::VIPLoan_Sofa);
    EXPECT_EQ(FileManagers::GetEmployeesType("Intern_Intern"), Employees_Type::Intern_Intern);
    // The fallback here is a real employee kind, not a neutral value, so a misspelt kind turns
    // into a teller.
    EXPECT_EQ(FileManagers::GetEmployeesType("intern_intern"), Employees_Type::Customers_Officer);
    EXPECT_EQ(FileManagers::GetResearchName("Nope"), RESEARCH_NAME::Default);
    EXPECT_EQ(FileManagers::GetQuestType("unlock"), QuestType::DEFAULT);
    EXPECT_EQ(FileManagers::GetQuestReward("Reward_Diamond"), QuestReward::Reward_Diamond);
    EXPECT_EQ(FileManagers::GetQuestReward(""), QuestReward::Reward_Light);
    EXPECT_EQ(FileManagers::GetBaseStatsType("BaseTargetMoney "), BaseStats::None);
}

TEST(FileManagersCells, LineMechanics) {
    // Byte-order mark, mixed line ends, header skipped, empty cells counted.
    Rows rows = FileManagers::ReadRows("\xEF\xBB\xBFh1,h2\r\na,,b\rc<,>d,e\n\nf", true);
    // "\r\n", "\r" and "\n" each end one line. After the header that leaves "a,,b", "c<,>d,e", an
    // empty line and "f".
    ASSERT_EQ(rows.size(), 4u);
    // Line numbers count from 1 and include the header, so they match what a text editor shows.
    EXPECT_EQ(rows[0].line, 2);
    EXPECT_EQ(rows[0].cells, (std::vector<std::string>{"a", "", "b"}));
    // With protection on, "<,>" does not split the cell; it is kept as "<p>" to mark where the
    // comma belongs.
    EXPECT_EQ(rows[1].cells, (std::vector<std::string>{"c<p>d", "e"}));
    // An empty line is still a row, with one empty cell. Dropping it is left to the parsers' cell
    // counts.
    EXPECT_EQ(rows[2].cells, (std::vector<std::string>{""}));
    EXPECT_EQ(rows[3].line, 5);
    // Without protection the marker is split like any comma.
    rows = FileManagers::ReadRows("h\nc<,>d", false);
    EXPECT_EQ(rows[0].cells, (std::vector<std::string>{"c<", ">d"}));
}

TEST(FileManagersCells, WorldFolderAndRoomTitleIds) {
    EXPECT_EQ(FileManagers::WorldFolder(1, 1), 1);
    EXPECT_EQ(FileManagers::WorldFolder(4, 4), 4);
    // Build indexes 5 and 6 both carry world id 101, so the id alone cannot pick the folder: index
    // 6 moves on to 102. In ordinary worlds the folder is the id itself.
    EXPECT_EQ(FileManagers::WorldFolder(101, 5), 101);
    EXPECT_EQ(FileManagers::WorldFolder(101, 6), 102);
    // Oil rig and cruise titles carry the world number; the Customers title stays the same in
    // world 3.
    EXPECT_EQ(FileManagers::RoomTitleId(ROOM_TYPE::OilRig, 3), "TitleRoom_OilRig_3");
    EXPECT_EQ(FileManagers::RoomTitleId(ROOM_TYPE::Cruise, 101), "TitleRoom_Cruise_101");
    EXPECT_EQ(FileManagers::RoomTitleId(ROOM_TYPE::Customers, 3), "TitleRoom_Customers");
}

TEST_F(TablesTest, StaffRowsSkipShortRowsAndFallBackToTellers) {
    LoadScene(1, {ROOM_TYPE::Customers, ROOM_TYPE::Intern});
    UseTexts("Employee_Teller,Teller\nEmployee_Intern,Intern");
    FileManagers* fm = FileManagers::Instance();
    ASSERT_NE(fm, nullptr);
    // Set before parsing, since each row copies the icons of its kind from this list.
    fm->m_listIconEmployee = {{Employees_Type::Intern_Intern, {"intern.png"}}};
    // A row needs five cells. "a<,>b" counts as one cell, and the last row's closing comma
    // supplies an empty fifth one, so both rows stay.
    auto staff = fm->ParseEmployees(
        "kind,id,wage,hire,note\n"
        "Customers_Officer,3,1.5K,20K,x\n"
        "Intern_Intern,0,5,10\n"  // four cells: skipped
        "Nobody,1,2,3,a<,>b\n"
        "Intern_Intern,1,5,10,\n");
    ASSERT_EQ(staff.size(), 3u);
    EXPECT_EQ(staff[0]->m_Type, Employees_Type::Customers_Officer);
    EXPECT_EQ(staff[0]->m_Id, 3);
    ExpectBig(staff[0]->m_WageCost, 1.5, 1, "wage");
    ExpectBig(staff[0]->m_HireCost, 20, 1, "hire");
    EXPECT_EQ(staff[0]->m_Name, "Teller");
    // The room follows from the employee kind, not from a cell, and is the very object in the
    // scene.
    EXPECT_EQ(staff[0]->m_Room, GameManager::Instance()->GetRoom<Room>(ROOM_TYPE::Customers));
    EXPECT_EQ(staff[1]->m_Type, Employees_Type::Customers_Officer);  // "Nobody"
    EXPECT_EQ(staff[2]->m_Room, GameManager::Instance()->GetRoom<Room>(ROOM_TYPE::Intern));
    EXPECT_EQ(staff[2]->m_ArrIcon, std::vector<std::string>{"intern.png"});
}

TEST_F(TablesTest, LoadDataReadsTheWorldFolderOfTheEventScene) {
    // Both event folders hold a staff table with a different kind, so reading the wrong folder
    // shows up in the type below.
    root.Write("World_102/InfoEmployees.csv", "h\nCruise_Sailor,0,1,2,n\n");
    root.Write("World_101/InfoEmployees.csv", "h\nIntern_Intern,0,1,2,n\n");
    LoadScene(6, {ROOM_TYPE::Cruise});
    EXPECT_EQ(FileManagers::GetPath("InfoEmployees"), "World_102/InfoEmployees");
    FileManagers::Instance()->LoadData();
    ASSERT_EQ(FileManagers::Instance()->m_listEmployees.size(), 1u);
    EXPECT_EQ(FileManagers::Instance()->m_listEmployees[0]->m_Type, Employees_Type::Cruise_Sailor);
    // A missing room table gives an empty list, so a world need not ship a table for each room.
    EXPECT_TRUE(FileManagers::GetInfoFromCsv("Cruise", ROOM_TYPE::Cruise).empty());  // missing
}

TEST_F(TablesTest, UpgradeRowsResolveItemsAndTexts) {
    UseTexts(
        "ItemTitle_Customers_Sofa,Sofa\n"
        "ItemDescription_Customers_Sofa_BuildUp,Place a sofa\n"
        "ItemDescription_Customers_Sofa_Upgrade,A softer sofa\n"
        "ItemTitle_Customers_ATM,ATM\n"
        "ItemDescription_Customers_ATM_Upgrade,Faster cash\n");
    // A row needs seven cells, and empty ones count. Level 1 takes the build-up text and level 2
    // the upgrade text, as the two sofa rows with the same id show.
    auto rows = FileManagers::ParseRoomTable(
        "item,id,level,value,cost,a,b\n"
        "Sofa,1,1,2,1.5K,,\n"
        "Sofa,1,2,3,3K,,\n"
        "ATM,0,1,1,100,,\n"
        "sofa,0,1,1,1,,\n"
        "Sofa,0,3,1,1,\n",  // six cells: skipped
        ROOM_TYPE::Customers);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].Item, UPGRADE_NAME::Customers_Sofa);
    EXPECT_EQ(rows[0].ID, 1);
    EXPECT_EQ(rows[0].Level, 1);
    ExpectBig(rows[0].Value, 2, 0, "value");
    ExpectBig(rows[0].Cost, 1.5, 1, "cost");
    EXPECT_EQ(rows[0].Title, "Sofa");
    EXPECT_EQ(rows[0].Description, "Place a sofa");
    EXPECT_EQ(rows[1].Description, "A softer sofa");
    EXPECT_EQ(rows[2].Description, "Faster cash");  // no build-up text: the upgrade text
    // A row with an unknown item is kept, not skipped, so later rows keep their positions. Its
    // title lookup finds nothing and yields "NULL".
    EXPECT_EQ(rows[3].Item, UPGRADE_NAME::Default);
    EXPECT_EQ(rows[3].Title, "NULL");
}

TEST(FileManagersTables, ResearchRowsGroupIntoColumnsInFileOrder) {
    // The column cell is an index into the columns built so far; an index past the end opens the
    // next new column. So the row with 2 lands in column 1, and the later row with 1 joins it
    // there.
    auto columns = FileManagers::ParseResearchTable(
        "col,id,name,value,max,cost,inc,time,tinc,note\n"
        "0,0,Increase_Income_Office,2,10,5,3,5,10,x\n"
        "2,1,Increase_Income_MoneyPrint,2,-1,5,3,5,10,x\n"  // only column 0 exists: column 1
        "0,2,Nope,1,5,1,1,1,1,x\n"
        ",3,Increase_Income_Office,2,10,5,3,5,10,x\n"   // empty column cell
        "1,4,Increase_Income_VipLoan,2,10,5,3,5,10\n"   // nine cells
        "-1,5,Increase_Income_Vault,2,10,5,3,5,10,x\n"  // negative column
        "1,6,Decrease_LoanTime,1.5,8,10,2.5,30,15.5,x\n");
    ASSERT_EQ(columns.size(), 2u);
    ASSERT_EQ(columns[0].ResearchInfos.size(), 2u);
    ASSERT_EQ(columns[1].ResearchInfos.size(), 2u);
    // An unknown research name keeps its row, unlike a bad column cell, which drops it.
    EXPECT_EQ(columns[0].ResearchInfos[1].m_reseachName, RESEARCH_NAME::Default);
    const ResearchInfo& moved = columns[1].ResearchInfos[0];
    // The cell's own number is kept although the row sits in column 1, so IdColum is not always
    // the position in the list.
    EXPECT_EQ(moved.IdColum, 2);
    EXPECT_EQ(moved.m_id, 1);
    EXPECT_EQ(moved.m_maxLevel, -1);
    const ResearchInfo& last = columns[1].ResearchInfos[1];
    EXPECT_EQ(last.m_reseachName, RESEARCH_NAME::Decrease_LoanTime);
    EXPECT_FLOAT_EQ(last.m_valuePerLv, 1.5f);
    EXPECT_EQ(last.m_maxLevel, 8);
    EXPECT_FLOAT_EQ(last.m_baseCost, 10);
    EXPECT_FLOAT_EQ(last.m_costIncrease, 2.5f);
    EXPECT_FLOAT_EQ(last.m_baseTime, 30);
    EXPECT_FLOAT_EQ(last.m_timeIncrease, 15.5f);
    // No cell of the row holds a unit or a parent; the parser fills in both.
    EXPECT_EQ(last.m_unit, "%");
    EXPECT_EQ(last.m_idParent, 0);
    EXPECT_EQ(last.m_Title, "NULL");  // no localisation manager
}

TEST_F(TablesTest, QuestRowsResolveRoomsTargetsAndRewards) {
    LoadScene(1, {ROOM_TYPE::Customers, ROOM_TYPE::MoneyPrint});
    UseTexts(
        "TitleRoom_MoneyPrint,Money Printing\n"
        "Quest_Unlock,Open the {0}\n"
        "Quest_Action_OpenCV,Open {0} chest(s)\n"
        "Quest_Action_CompleteTarget,Reach the target\n"
        "Quest_Upgrade_Item,Upgrade {1} {2} in the {0} {3} times\n");
    // Stands for the world's money target, handed in from outside the table.
    BigNumber target(500, 2);
    // Eight cells are required and the ninth, the reward kind, is optional. Left out it means
    // money, but an unknown word such as "Bogus" falls back to light.
    auto quests = FileManagers::ParseQuestTable(
        "n,type,room,item,id,target,reward,note,kind\n"
        "1,UPGRADE,Customers,TheCounter,0,3,5,a<,>b,Reward_Diamond\n"
        "2,UNLOCK,MoneyPrint,,0,99,10,x\n"
        "3,OPEN_CV,,,0,1,2,x,Bogus\n"
        ",UNLOCK,MoneyPrint,,0,1,1,x\n"  // empty number: skipped
        "4,OPEN_CV,,,0,2K,2,x\n"
        "5,COMPLETE_TARGET,,,0,1,30,x\n"
        "6,Whatever,Vault,Door,1,1,1,x\n"
        "7,UPGRADE,Customers,TheCounter,0,3,5\n",  // seven cells: skipped
        target);
    ASSERT_EQ(quests.size(), 6u);
    const QuestInfo& up = *quests[0];
    // Quest ids are the table number minus one, so number 4 gives id 3 even after a skipped row.
    EXPECT_EQ(up.m_QuestId, 0);
    EXPECT_EQ(up.m_QuestType, QuestType::UPGRADE);
    EXPECT_EQ(up.m_roomTarget, GameManager::Instance()->GetRoom<Room>(ROOM_TYPE::Customers));
    EXPECT_EQ(up.m_upgradeName, UPGRADE_NAME::Customers_TheCounter);
    EXPECT_EQ(up.m_upgradeObject, nullptr);  // no room model installed
    ExpectBig(up.m_BTarget, 3, 0, "upgrade target");
    EXPECT_EQ(up.m_valueClaim, 5);
    EXPECT_EQ(up.m_QuestReward, QuestReward::Reward_Diamond);
    // The Customers title has no text here, so {0} becomes the lower-cased "NULL". {1} and {2}
    // describe the upgrade object and stay unfilled without one, while {3} is the target.
    EXPECT_EQ(up.m_name, "Upgrade {1} {2} in the null 3 times");
    const QuestInfo& unlock = *quests[1];
    // An unlock happens once, so the 99 in the cell is ignored.
    ExpectBig(unlock.m_BTarget, 1, 0, "unlock target");
    EXPECT_EQ(unlock.m_QuestReward, QuestReward::Reward_Money);
    EXPECT_EQ(unlock.m_name, "Open the money printing");
    EXPECT_EQ(quests[2]->m_QuestReward, QuestReward::Reward_Light);
    // "(s)" is dropped for a target of 1 and becomes "s" otherwise. The amount is written out in
    // full, so 2K reads 2000.
    EXPECT_EQ(quests[2]->m_name, "Open 1 chest");
    EXPECT_EQ(quests[3]->m_QuestId, 3);
    EXPECT_EQ(quests[3]->m_name, "Open 2000 chests");
    // The target comes from the argument, not from the cell's 1.
    ExpectBig(quests[4]->m_BTarget, 500, 2, "complete target");
    EXPECT_EQ(quests[4]->m_name, "Reach the target");
    // An unknown type keeps the row but leaves it without a name.
    EXPECT_EQ(quests[5]->m_QuestType, QuestType::DEFAULT);
    EXPECT_EQ(quests[5]->m_roomTarget, nullptr);  // the world has no vault
    EXPECT_EQ(quests[5]->m_name, "");
}

TEST_F(TablesTest, QuestObjectsComeFromTheRoomModel) {
    LoadScene(1, {ROOM_TYPE::Customers});
    UseTexts(
        "TitleRoom_Customers,Teller Counters\n"
        "ItemTitle_Customers_TheCounter,Counter\n"
        "Quest_Upgrade_Item,Upgrade {1} {2} in the {0} {3} times\n"
        "Quest_Upgrade_Manager,Raise {0} to rank {1}\n");
    // A made-up address that serves as a mark for comparison. Nothing may read through it.
    auto* fake = reinterpret_cast<UpgradeObjectBase*>(0x1000);
    // Answers for index 1 alone, so the check also proves that the id cell reaches the hook.
    FileManagers::Queries().upgradeObject = [&](RoomBase*, UPGRADE_NAME name, int index) {
        return name == UPGRADE_NAME::Customers_TheCounter && index == 1 ? fake : nullptr;
    };
    FileManagers::Queries().cardName = [](int id) { return "Card " + std::to_string(id); };
    auto quests = FileManagers::ParseQuestTable(
        "h\n1,UPGRADE,Customers,TheCounter,1,4,5,x\n2,UPGRADE_MANAGER,,,7,3,1,x\n", BigNumber());
    ASSERT_EQ(quests.size(), 2u);
    EXPECT_EQ(quests[0]->m_upgradeObject, fake);
    // The object index counts from 0 and the text from 1, so id 1 reads "counter 2". Item and room
    // titles are lower-cased to fit into the sentence.
    EXPECT_EQ(quests[0]->m_name, "Upgrade counter 2 in the teller counters 4 times");
    EXPECT_EQ(quests[1]->m_idTarget, 7);
    // Card names keep their capitals, unlike room and item titles.
    EXPECT_EQ(quests[1]->m_name, "Raise Card 7 to rank 3");
}

TEST(FileManagersTables, BaseStatsTakeTheLastRowAndDropUnknownNames) {
    auto stats = FileManagers::ParseBaseStats(
        "name,value\n"
        "BaseTargetMoney,10M\n"
        "BaseStartingMoney,\n"         // empty value: dropped
        "Nope,5\n"                     // unknown: dropped
        "BaseIncome_Customer,1<,>5\n"  // no "<,>" handling: the cell is "1<"
        "BaseTargetMoney,20M\n"
        "BaseRateSuccessFile\n");
    // The list is sized for the enumeration, not for the rows, so a stat can be looked up by its
    // value even when the table lacks it.
    ASSERT_EQ(stats.size(), 50u);
    ExpectBig(stats[ToInt(BaseStats::BaseTargetMoney)], 20, 2, "target");
    ExpectBig(stats[ToInt(BaseStats::BaseStartingMoney)], 0, 0, "starting");
    // The name is known and a value is present, but "1<" is not a number and reads as 0.
    ExpectBig(stats[ToInt(BaseStats::BaseIncome_Customer)], 0, 0, "customer");
    ExpectBig(stats[ToInt(BaseStats::None)], 0, 0, "none");
}

}  // namespace
}  // namespace mh

namespace mh {
namespace {

// The shipped tables, one of them cut short, checked as a world start does.
TEST(FileManagersCheck, AWorldStartStopsAtTheFirstFaultOfItsTables) {
    // Taken before a temporary root exists, so it names the shipped data that the loop copies
    // from.
    const std::filesystem::path game = plat::Application::dataRoot();
    struct Case {
        const char* table;     // under World_1/
        const char* from;      // a line of the shipped table...
        const char* to;        // ...with a cell cut off
        const char* expected;  // the fault, or "" for none
    } cases[] = {
        {"InfoEmployees.csv", "Customers_Officer,1,2.52,31.5,", "Customers_Officer,1,2.52,31.5",
         "World_1/InfoEmployees:3: row has 4 cells, needs 5"},
        {"ListBaseStats.csv", "CostUnlockDaySecurity,3K", "CostUnlockDaySecurity",
         "World_1/ListBaseStats:3: row has 1 cells, needs 2"},
        {"InfoEmployees.csv", "", "", ""},
    };
    for (const Case& c : cases) {
        plat::Engine::Reset();
        // A fresh root per case, so a cut made in one case does not reach the next and the shipped
        // files are not touched.
        test::TempDataRoot root;
        for (const char* dir : {"World_1", "Translated", "Font"})
            std::filesystem::copy(game / dir, root.dir() / dir,
                                  std::filesystem::copy_options::recursive);
        std::filesystem::copy(game / "Technology.csv", root.dir() / "Technology.csv");
        const auto file = root.dir() / "World_1" / c.table;
        std::string text;
        {
            // Binary mode keeps the line ends as shipped. The block closes the file before it is
            // written again.
            std::ifstream in(file, std::ios::binary);
            text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        if (*c.from) {
            // If the shipped row has changed, the cut would do nothing and the case would test an
            // intact table, so this stops with a message.
            const size_t at = text.find(c.from);
            ASSERT_NE(at, std::string::npos) << c.table << " no longer holds " << c.from;
            // Taking off the last comma is enough: "Customers_Officer,1,2.52,31.5," has five
            // cells, without the comma it has four.
            text.replace(at, std::strlen(c.from), c.to);
            std::ofstream(file, std::ios::binary) << text;
        }
        std::vector<std::string> stopped;
        // Must be installed before the tables load. The handler refers to `stopped`, so it is
        // removed below before that list goes out of scope.
        FileManagers::CheckTablesOnLoad(
            [&](const TableIssue& issue) { stopped.push_back(issue.ToString()); });
        plat::Engine::Get().RegisterScene(1, "World", [](plat::Scene& s) {
            s.CreateObject("FileManagers")->AddComponent<FileManagers>();
        });
        plat::Engine::Get().LoadScene(1);
        FileManagers::Instance()->LoadData();
        FileManagers::CheckTablesOnLoad(nullptr);
        if (*c.expected) {
            // One issue, not a list: checking ends at the first fault.
            ASSERT_EQ(stopped.size(), 1u) << c.expected;
            EXPECT_EQ(stopped[0], c.expected);
        } else {
            // The message is evaluated only on failure, when the list has an entry, so indexing it
            // is valid.
            EXPECT_TRUE(stopped.empty()) << stopped[0];
        }
    }
    plat::Engine::Reset();
}

}  // namespace
}  // namespace mh
