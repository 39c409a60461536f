/*
 * Turns the comma-separated tables of the loaded world into staff, room, research, quest and
 * base-stat records, and looks up the display texts that go with them. Data runs from GetPath
 * through LoadTable to ReadRows, which yields string cells; the Parse functions then read the
 * cells by column position and leave out rows that are too short. Staff and quest rows are also
 * tied to live rooms, so GameManager must already list its rooms, and the hooks in Queries must be
 * installed, before those tables are read. The hooks and the table check live in function-local
 * statics shared by the whole program, while the staff list and its icons belong to the scene's
 * instance.
 */
#include "core/FileManagers.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/EnumUtil.h"
#include "core/GameManager.h"
#include "core/GlobalConfig.h"
#include "core/LocalizeManager.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/NumberParse.h"
#include "platform/SceneSingleton.h"
#include "platform/TextAsset.h"
#include "platform/Utf8.h"

namespace mh {
namespace {

// Ties a staff kind to its room and name id. The view points at a string literal, so the constexpr
// table owns no memory. Name ids may repeat: both Drive kinds use "Employee_Driver", so an id
// can't be mapped back to one kind.
struct StaffKind {
    Employees_Type type;
    ROOM_TYPE room;
    std::string_view nameId;
};

// The staff kinds, the room each works in and the id of its display name.
constexpr StaffKind kStaffKinds[] = {
    {Employees_Type::MoneyPrint_Drive, ROOM_TYPE::MoneyPrint, "Employee_Driver"},
    {Employees_Type::MoneyPrint_Engineer, ROOM_TYPE::MoneyPrint, "Employee_Technician"},
    {Employees_Type::Customers_Officer, ROOM_TYPE::Customers, "Employee_Teller"},
    {Employees_Type::Intern_Intern, ROOM_TYPE::Intern, "Employee_Intern"},
    {Employees_Type::VIPLoan_Secretary, ROOM_TYPE::VIPLoan, "Employee_Secratary"},
    {Employees_Type::FileAssessment_Assessor, ROOM_TYPE::FileAssessment, "Employee_LoanOfficer"},
    {Employees_Type::ObjectEvaluation_Assessor, ROOM_TYPE::ObjectEvaluation, "Employee_Appraiser"},
    {Employees_Type::Security_Security, ROOM_TYPE::DaySecurity, "Employee_Security"},
    {Employees_Type::ParkingLot_Staff, ROOM_TYPE::ParkingLot, "Employee_Parking_Attendant"},
    {Employees_Type::MoneyLaundry_Washer, ROOM_TYPE::MoneyLaundry, "Employee_Washer"},
    {Employees_Type::MoneyLaundry_Drive, ROOM_TYPE::MoneyLaundry, "Employee_Driver"},
    {Employees_Type::MoneyLaundry_Guard, ROOM_TYPE::MoneyLaundry, "Employee_Guard"},
    {Employees_Type::VIPLoan_Security, ROOM_TYPE::VIPLoan, "Employee_Security"},
    {Employees_Type::OilRig_Engineer, ROOM_TYPE::OilRig, "Employee_Engineer"},
    {Employees_Type::OilComplex_Engineer, ROOM_TYPE::OilComplex, "Employee_Engineer"},
    {Employees_Type::Cruise_Sailor, ROOM_TYPE::Cruise, "Employee_Sailor"},
    {Employees_Type::Cruise_Captain, ROOM_TYPE::Cruise, "Employee_Cruise_Captain"},
};

// The pointer leads into the static table and stays valid for the whole run. Null for an unlisted
// kind lets each caller choose its own fallback: DEFAULT for the room kind, an empty view for the
// name id, the scene's first room for the room lookup.
const StaffKind* FindStaffKind(Employees_Type type) {
    for (const auto& k : kStaffKinds)
        if (k.type == type) return &k;
    return nullptr;
}

// Compares byte by byte. The casts matter because std::tolower is undefined for negative values,
// which bytes above 127 become where char is signed.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

/// `text` with every occurrence of `what` removed, letters compared without case.
std::string RemoveIgnoreCase(std::string_view text, std::string_view what) {
    std::string out;
    // The loop header has no increment: each pass moves on by a whole match or by one character.
    // `what` must not be empty, since an empty match would never advance; SplitUnit calls this
    // only once a suffix was found.
    for (size_t i = 0; i < text.size();) {
        if (i + what.size() <= text.size() && EqualsIgnoreCase(text.substr(i, what.size()), what)) {
            i += what.size();
        } else {
            out += text[i++];
        }
    }
    return out;
}

// An empty or malformed cell gives the same 0 as a written "0", so the parsers can't tell the two
// apart.
int Int(const std::string& cell) {
    return plat::NumberParse::Int(cell).value_or(0);
}
float Float(const std::string& cell) {
    return plat::NumberParse::Float(cell).value_or(0.0f);
}

}  // namespace

// ---- instance ---------------------------------------------------------------------

FileManagers* FileManagers::Instance() {
    return plat::SceneSingleton<FileManagers>::Get();
}

void FileManagers::Awake() {
    plat::SceneSingleton<FileManagers>::Publish(this, this);
}

// Withdrawing here keeps Instance() from handing out a destroyed reader after the scene is gone.
void FileManagers::OnDestroy() {
    plat::SceneSingleton<FileManagers>::Withdraw(this);
}

// Built on first use, so an owner can install its hook whatever the order of static
// initialisation. The hooks are assigned through the returned reference and outlast any single
// scene's reader.
FileManagers::SceneQueries& FileManagers::Queries() {
    static SceneQueries q;
    return q;
}

// ---- paths --------------------------------------------------------------------------

int FileManagers::WorldFolder(int idScene, int buildIndex) {
    // Ordinary worlds use their id as it is and ignore the build index. Event worlds share one id
    // and differ by scene: build index 6 gives 101 + (6 - 5) = 102, and an index below 5 is held
    // at 101.
    if (idScene != GlobalConfig::IE_SCENE_ID) return idScene;
    return GlobalConfig::IE_SCENE_ID + std::max(0, buildIndex - GlobalConfig::IE_SCENE_INDEX);
}

int FileManagers::WorldFolder() {
    GameManager* gm = GameManager::Instance();
    // Without a GameManager this counts as world 1. Without an active scene the first event index
    // is used, which matters only when the id is the event id.
    int id = gm ? gm->m_idScene : 1;
    plat::Scene* scene = plat::Engine::Get().activeScene();
    return WorldFolder(id, scene ? scene->buildIndex() : GlobalConfig::IE_SCENE_INDEX);
}

std::string FileManagers::GetPath(std::string_view fileName) {
    return "World_" + std::to_string(WorldFolder()) + "/" + std::string(fileName);
}

std::string FileManagers::LoadTable(const std::string& path) {
    auto text = plat::TextAsset::Load(path);
    // A missing table becomes empty text, from which ReadRows makes no rows, so callers get an
    // empty result instead of an error.
    if (!text) {
        plat::Log::Warning("data table \"" + path + "\" is missing under " +
                           plat::Application::dataRoot() + "; it reads as empty");
        return {};
    }
    // The explicit move is needed because `*text` is not a plain local variable; without it the
    // whole table would be copied.
    return std::move(*text);
}

// ---- rows and cells -----------------------------------------------------------

std::vector<FileManagers::Row> FileManagers::ReadRows(std::string_view text, bool protectComma) {
    std::vector<Row> rows;
    auto lines = plat::TextAsset::SplitLines(plat::TextAsset::StripBom(text));
    // Starting at 1 skips the header, and empty or header-only text simply yields no rows.
    for (size_t i = 1; i < lines.size(); ++i) {
        std::string line(lines[i]);
        // This must come before the split, or "a<,>b" would break into the cells "a<" and ">b" and
        // shift the columns after it. The cell keeps "<p>"; it is not turned back into a comma
        // here.
        if (protectComma) plat::Utf8::ReplaceAll(line, "<,>", "<p>");
        Row row;
        row.line = static_cast<int>(i) + 1;
        size_t start = 0;
        for (size_t comma; (comma = line.find(',', start)) != std::string::npos; start = comma + 1)
            row.cells.push_back(line.substr(start, comma - start));
        // The text after the last comma is a cell too, so n commas give n + 1 cells: "a,,b" gives
        // three and a blank line gives one empty cell. The parsers' minimum cell counts are what
        // drop blank lines.
        row.cells.push_back(line.substr(start));
        rows.push_back(std::move(row));
    }
    return rows;
}

namespace {

/// A number cell split into the text to parse and the unit its suffix names.
struct UnitCell {
    std::string number;
    int unit = 0;
};

UnitCell SplitUnit(std::string_view cell) {
    std::string_view text = plat::Utf8::Trim(cell);
    UnitCell out;
    std::string_view suffix;
    // The unit names come from the enumeration itself, so a new member is recognised in table
    // cells without a change here.
    const auto& units = EnumUtil::Table<CharacterNumberFormat>().Members();
    auto match = [&](std::string_view tail) {
        for (const auto& [name, value] : units)
            if (EqualsIgnoreCase(tail, name)) {
                // Unit 0 is kept for a cell without a suffix, so member values are shifted by one:
                // the member with value 0 becomes unit 1.
                out.unit = value + 1;
                suffix = tail;
                return true;
            }
        return false;
    };
    // The two-character tail must be tried first. In "3aa" a one-letter test could match "a", and
    // since all its occurrences are then removed, the cell would still parse as 3 but in the wrong
    // unit. The length limits leave at least one character for the number, so a one-character cell
    // never counts as a suffix.
    if (!(text.size() >= 3 && match(text.substr(text.size() - 2))) && text.size() >= 2)
        match(text.substr(text.size() - 1));
    out.number = suffix.empty() ? std::string(text) : RemoveIgnoreCase(text, suffix);
    return out;
}

}  // namespace

BigNumber FileManagers::GetBigNumber(std::string_view cell) {
    UnitCell c = SplitUnit(cell);
    return BigNumber(plat::NumberParse::Double(c.number).value_or(0.0), c.unit);
}

std::optional<BigNumber> FileManagers::TryGetBigNumber(std::string_view cell) {
    UnitCell c = SplitUnit(cell);
    auto number = plat::NumberParse::Double(c.number);
    // Lets a caller tell a malformed cell from a real zero, which GetBigNumber can't do.
    if (!number) return std::nullopt;
    return BigNumber(*number, c.unit);
}

Employees_Type FileManagers::GetEmployeesType(std::string_view cell) {
    return EnumUtil::Parse<Employees_Type>(cell).value_or(Employees_Type::Customers_Officer);
}

// The room kind is put in front because enumeration members are named per room: item "Desk" in the
// Customers table is looked up as "Customers_Desk". The same item text can therefore stand in
// several room tables.
UPGRADE_NAME FileManagers::GetUpgradeName(std::string_view item, ROOM_TYPE type) {
    std::string name = EnumUtil::ToString(type) + "_" + std::string(item);
    return EnumUtil::Parse<UPGRADE_NAME>(name).value_or(UPGRADE_NAME::Default);
}

RESEARCH_NAME FileManagers::GetResearchName(std::string_view cell) {
    return EnumUtil::Parse<RESEARCH_NAME>(cell).value_or(RESEARCH_NAME::Default);
}

QuestType FileManagers::GetQuestType(std::string_view cell) {
    return EnumUtil::Parse<QuestType>(cell).value_or(QuestType::DEFAULT);
}

// This fallback covers a reward cell that is present but unknown. A row without that cell never
// gets here; ParseQuestTable gives it Reward_Money.
QuestReward FileManagers::GetQuestReward(std::string_view cell) {
    return EnumUtil::Parse<QuestReward>(cell).value_or(QuestReward::Reward_Light);
}

BaseStats FileManagers::GetBaseStatsType(std::string_view cell) {
    return EnumUtil::Parse<BaseStats>(cell).value_or(BaseStats::None);
}

// ---- staff kinds ------------------------------------------------------------------

ROOM_TYPE FileManagers::EmployeeRoomType(Employees_Type type) {
    const StaffKind* k = FindStaffKind(type);
    return k ? k->room : ROOM_TYPE::DEFAULT;
}

std::string_view FileManagers::EmployeeNameId(Employees_Type type) {
    const StaffKind* k = FindStaffKind(type);
    return k ? k->nameId : std::string_view();
}

RoomBase* FileManagers::EmployeeGetRoom(Employees_Type type) {
    GameManager* gm = GameManager::Instance();
    if (!gm) return nullptr;
    // For a listed kind the result of FindRoom is returned as it is; the first-room fallback below
    // applies only to kinds outside the table.
    if (const StaffKind* k = FindStaffKind(type)) return gm->FindRoom(k->room);
    return gm->m_listRoom.empty() ? nullptr : gm->m_listRoom.front();
}

std::string FileManagers::GetNameEmployee(Employees_Type type) {
    return LocalizeManager::Text(EmployeeNameId(type));
}

std::vector<std::string> FileManagers::GetEmployeeIcon(Employees_Type type) const {
    for (const auto& e : m_listIconEmployee)
        if (e.m_type == type) return e.m_arrIcon;
    return {};
}

// ---- scene lookups ----------------------------------------------------------------

RoomBase* FileManagers::GetRoom(std::string_view kindName) {
    GameManager* gm = GameManager::Instance();
    if (!gm) return nullptr;
    // The list may hold null entries, hence the check. The match is on the kind's exact name,
    // including case.
    for (RoomBase* r : gm->m_listRoom)
        if (r && EnumUtil::ToString(r->m_type) == kindName) return r;
    return nullptr;
}

UpgradeObjectBase* FileManagers::GetUpgradeObject(RoomBase* room, UPGRADE_NAME name, int idObject) {
    // The hook is tested before the call because calling an empty std::function throws. With no
    // hook installed, quests simply have no upgrade object.
    if (!room || idObject < 0 || !Queries().upgradeObject) return nullptr;
    return Queries().upgradeObject(room, name, idObject);
}

// ---- texts --------------------------------------------------------------------------

std::string FileManagers::GetTitleInfoRoom(UPGRADE_NAME name) {
    return LocalizeManager::Text("ItemTitle_" + EnumUtil::ToString(name));
}

std::string FileManagers::GetDescriptionInfoRoom(UPGRADE_NAME name, int level) {
    const std::string stem = "ItemDescription_" + EnumUtil::ToString(name);
    if (level == 1) {
        std::string buildUp = LocalizeManager::Text(stem + "_BuildUp");
        // "NULL" is the localisation's answer for an unknown id, so this comparison is how a
        // missing build-up text is detected. If that marker changed, level 1 would show it instead
        // of falling through to the upgrade text.
        if (buildUp != "NULL") return buildUp;
    }
    return LocalizeManager::Text(stem + "_Upgrade");
}

std::string FileManagers::RoomTitleId(ROOM_TYPE type, int world) {
    std::string id = "TitleRoom_" + EnumUtil::ToString(type);
    // These kinds have a separate title per world: OilRig in world 3 gives "TitleRoom_OilRig_3",
    // while other kinds share one id across worlds.
    if (type == ROOM_TYPE::OilRig || type == ROOM_TYPE::OilComplex || type == ROOM_TYPE::Cruise)
        id += "_" + std::to_string(world);
    return id;
}

std::string FileManagers::GetRoomTitle(ROOM_TYPE type) {
    return LocalizeManager::Text(RoomTitleId(type, WorldFolder()));
}

std::string FileManagers::GetTextResearch(RESEARCH_NAME name, std::string_view suffix) {
    return LocalizeManager::Text("Technology_" + EnumUtil::ToString(name) + std::string(suffix));
}

std::string FileManagers::GetDescriptionLinearQuest(const QuestInfo& quest) {
    // The cast drops any fraction, so a target of 2.9 is shown as 2. The target must already be
    // set on the quest when this is called.
    const long long n = static_cast<long long>(quest.m_BTarget.GetDoubleValue());
    const std::string count = std::to_string(n);
    auto heaven = [] {
        // An installed hook decides alone, even when it answers false; the folder test is used
        // only without one.
        if (Queries().isHeavenScene) return Queries().isHeavenScene();
        return WorldFolder() == GlobalConfig::IE_SCENE_ID + 1;
    };
    auto roomTitle = [&] {
        // Dereferences the quest's room, so each use below first checks that there is one.
        return LocalizeManager::TitleInSentence(GetRoomTitle(quest.m_roomTarget->m_type));
    };
    std::string text;
    switch (quest.m_QuestType) {
        case QuestType::UPGRADE:
            // Placeholders are filled only from data the quest has: without a room "{0}" stays in
            // the sentence, and without an object so do "{1}" and "{2}".
            text = LocalizeManager::Text("Quest_Upgrade_Item");
            if (quest.m_roomTarget) plat::Utf8::ReplaceAll(text, "{0}", roomTitle());
            if (quest.m_upgradeObject) {
                plat::Utf8::ReplaceAll(
                    text, "{1}",
                    LocalizeManager::TitleInSentence(GetTitleInfoRoom(quest.m_upgradeName)));
                // The stored object index counts from 0 and the player sees it from 1, so index 0
                // reads "1".
                if (quest.m_idTarget >= 0)
                    plat::Utf8::ReplaceAll(text, "{2}", std::to_string(quest.m_idTarget + 1));
            }
            plat::Utf8::ReplaceAll(text, "{3}", count);
            break;
        case QuestType::UNLOCK:
            // Leaves before the template is loaded, so an unlock quest without a room has an empty
            // sentence.
            if (!quest.m_roomTarget) break;
            text = LocalizeManager::Text("Quest_Unlock");
            plat::Utf8::ReplaceAll(text, "{0}", roomTitle());
            break;
        case QuestType::OPEN_CV:
            text = LocalizeManager::Text("Quest_Action_OpenCV");
            // The template marks its plural as "(s)": a count of 0 or 1 removes it, 2 or more
            // turns it into "s".
            plat::Utf8::ReplaceAll(text, "(s)", n < 2 ? "" : "s");
            plat::Utf8::ReplaceAll(text, "{0}", count);
            break;
        case QuestType::COMPLETE_TARGET:
            text = LocalizeManager::Text("Quest_Action_CompleteTarget");
            break;
        case QuestType::UPGRADE_TREE:
            text = LocalizeManager::Text(heaven() ? "Quest_Heaven Bank_Upgrade_Tree"
                                                  : "Quest_Upgrade_Tree");
            plat::Utf8::ReplaceAll(text, "{0}", count);
            break;
        case QuestType::OPEN_GIFT:
            text =
                LocalizeManager::Text(heaven() ? "Quest_Heaven Bank_OpenGift" : "Quest_OpenGift");
            plat::Utf8::ReplaceAll(text, "{0}", count);
            break;
        case QuestType::ELVOVE_TREE:
            text = LocalizeManager::Text(heaven() ? "Quest_Heaven Bank_Elvove_Tree"
                                                  : "Quest_Elvove_Tree");
            plat::Utf8::ReplaceAll(text, "{0}", count);
            break;
        case QuestType::UPGRADE_MANAGER: {
            text = LocalizeManager::Text("Quest_Upgrade_Manager");
            // Without the catalogue hook the card appears by number, such as "#7" for card 7.
            std::string card = Queries().cardName ? Queries().cardName(quest.m_idTarget)
                                                  : "#" + std::to_string(quest.m_idTarget);
            plat::Utf8::ReplaceAll(text, "{0}", card);
            plat::Utf8::ReplaceAll(text, "{1}", count);
            break;
        }
        default:
            break;
    }
    return text;
}

// ---- table parsers -------------------------------------------------------------------

std::vector<std::shared_ptr<InfoEmployee>> FileManagers::ParseEmployees(
    std::string_view text) const {
    // Rows are shared pointers because rooms keep hold of them and write hire state into them.
    // This parser is not static, since the icons come from this instance's m_listIconEmployee.
    std::vector<std::shared_ptr<InfoEmployee>> out;
    for (const Row& row : ReadRows(text, true)) {
        if (row.cells.size() < 5) continue;
        auto e = std::make_shared<InfoEmployee>();
        e->m_Type = GetEmployeesType(row.cells[0]);
        e->m_Id = Int(row.cells[1]);
        e->m_WageCost = GetBigNumber(row.cells[2]);
        e->m_HireCost = GetBigNumber(row.cells[3]);
        // Resolved once, at parse time: with no GameManager, or before its rooms are listed, the
        // record holds a null room.
        e->m_Room = EmployeeGetRoom(e->m_Type);
        e->m_Name = GetNameEmployee(e->m_Type);
        e->m_ArrIcon = GetEmployeeIcon(e->m_Type);
        out.push_back(std::move(e));
    }
    return out;
}

std::vector<InfoRoom> FileManagers::ParseRoomTable(std::string_view text, ROOM_TYPE type) {
    std::vector<InfoRoom> out;
    for (const Row& row : ReadRows(text, true)) {
        if (row.cells.size() < 7) continue;
        InfoRoom r;
        // Item and level must be read before the two text lookups below, which build their ids
        // from them.
        r.Item = GetUpgradeName(row.cells[0], type);
        r.ID = Int(row.cells[1]);
        r.Level = Int(row.cells[2]);
        r.Value = GetBigNumber(row.cells[3]);
        r.Cost = GetBigNumber(row.cells[4]);
        r.Title = GetTitleInfoRoom(r.Item);
        r.Description = GetDescriptionInfoRoom(r.Item, r.Level);
        out.push_back(std::move(r));
    }
    return out;
}

std::vector<ResearchInfoList> FileManagers::ParseResearchTable(std::string_view text) {
    // A row's number is compared with how many columns exist so far. With 0, 0, 1 the first row
    // opens column 0, the second joins it because 0 < 1, and the third opens column 1. IdColum
    // keeps the number from the file, so use the position in this list to address a column.
    std::vector<ResearchInfoList> columns;
    for (const Row& row : ReadRows(text, true)) {
        const auto& c = row.cells;
        if (c.size() < 10 || c[0].empty()) continue;
        ResearchInfo info;
        info.IdColum = Int(c[0]);
        // A negative column would name no column at all; such a row is
        // malformed and left out rather than indexing before the first column.
        if (info.IdColum < 0) continue;
        info.m_id = Int(c[1]);
        info.m_reseachName = GetResearchName(c[2]);
        info.m_valuePerLv = Float(c[3]);
        info.m_maxLevel = Int(c[4]);
        info.m_baseCost = Float(c[5]);
        info.m_costIncrease = Float(c[6]);
        info.m_baseTime = Float(c[7]);
        info.m_timeIncrease = Float(c[8]);
        info.m_Title = GetTextResearch(info.m_reseachName, "_Title");
        info.m_Description = GetTextResearch(info.m_reseachName, "_Description");
        // Rows join the column they name when it exists; any other number
        // opens the next column, so a gap in the numbering closes up.
        if (info.IdColum < static_cast<int>(columns.size()))
            columns[info.IdColum].ResearchInfos.push_back(std::move(info));
        else
            columns.push_back(ResearchInfoList{{std::move(info)}});
    }
    return columns;
}

std::vector<std::shared_ptr<QuestInfo>> FileManagers::ParseQuestTable(
    std::string_view text, const BigNumber& targetMoney) {
    std::vector<std::shared_ptr<QuestInfo>> out;
    for (const Row& row : ReadRows(text, true)) {
        const auto& c = row.cells;
        if (c.size() < 8 || c[0].empty()) continue;
        auto q = std::make_shared<QuestInfo>();
        // The file numbers quests from 1 and the record from 0, so "1" is stored as 0.
        q->m_QuestId = Int(c[0]) - 1;
        q->m_QuestType = GetQuestType(c[1]);
        q->m_roomTarget = GetRoom(c[2]);
        q->m_idTarget = Int(c[4]);
        // The upgrade name depends on the room's kind, and the object on both, so this order is
        // fixed. When no room matches, both fields keep their QuestInfo defaults.
        if (q->m_roomTarget) {
            q->m_upgradeName = GetUpgradeName(c[3], q->m_roomTarget->m_type);
            q->m_upgradeObject = GetUpgradeObject(q->m_roomTarget, q->m_upgradeName, q->m_idTarget);
        }
        // Two kinds ignore the target cell: an unlock counts as a single step, and COMPLETE_TARGET
        // takes the world's target money, so that amount is kept in the base-stats table only.
        if (q->m_QuestType == QuestType::UNLOCK)
            q->m_BTarget = BigNumber(1, 0);
        else if (q->m_QuestType == QuestType::COMPLETE_TARGET)
            q->m_BTarget = targetMoney;
        else
            q->m_BTarget = GetBigNumber(c[5]);
        q->m_valueClaim = Int(c[6]);
        // The ninth cell is optional, which is why the row check above asks for eight.
        q->m_QuestReward = c.size() > 8 ? GetQuestReward(c[8]) : QuestReward::Reward_Money;
        // Must stay last: the sentence is built from the kind, room, object and target filled in
        // above.
        q->m_name = GetDescriptionLinearQuest(*q);
        out.push_back(std::move(q));
    }
    return out;
}

std::vector<BigNumber> FileManagers::ParseBaseStats(std::string_view text) {
    // Sized for the whole enumeration up front, so ToInt(member) can index the result even when a
    // table lacks that row.
    std::vector<BigNumber> stats(EnumUtil::Count<BaseStats>());
    for (const Row& row : ReadRows(text, false)) {
        const auto& c = row.cells;
        if (c.size() < 2 || c[0].empty() || c[1].empty()) continue;
        // An unknown name gives None and the row is dropped, so a misspelt member leaves its stat
        // at zero. If a member has two rows, the later one wins.
        BaseStats member = GetBaseStatsType(c[0]);
        int index = ToInt(member);
        if (member == BaseStats::None || index < 0 || index >= static_cast<int>(stats.size()))
            continue;
        stats[index] = GetBigNumber(c[1]);
    }
    return stats;
}

// ---- readers ------------------------------------------------------------------------

namespace {
// Holds the handler and the last result across world loads; an empty handler means the check is
// off.
struct TableCheck {
    std::function<void(const TableIssue&)> onFault;
    std::optional<TableIssue> fault;
};
TableCheck& Check() {
    static TableCheck c;
    return c;
}
}  // namespace

void FileManagers::CheckTablesOnLoad(std::function<void(const TableIssue&)> onFault) {
    Check().onFault = std::move(onFault);
    // Clears the old result so that TableFault() doesn't report a fault found under the previous
    // handler.
    Check().fault.reset();
}

const std::optional<TableIssue>& FileManagers::TableFault() {
    return Check().fault;
}

void FileManagers::LoadData() {
    TableCheck& check = Check();
    if (check.onFault) {
        // The readers skip a short row and read a bad cell as 0 without a word
        // (tellers would earn nothing, a new game start with no money): a
        // world plays only from tables that pass the shipped data's checks.
        check.fault.reset();
        // The check reads the same folder that GetPath uses, and it runs before the staff table is
        // parsed below.
        const std::vector<TableIssue> issues = TableValidator::CheckWorld(WorldFolder());
        if (!issues.empty()) {
            // Only the first issue is kept and handed on; the others appear just as a count in the
            // log, so three issues log the first with "(and 2 more)".
            check.fault = issues.front();
            plat::Log::Error("data table fault: " + issues.front().ToString() +
                             (issues.size() > 1
                                  ? " (and " + std::to_string(issues.size() - 1) + " more)"
                                  : std::string()));
            // Called after the fault is stored and logged, because the handler may end the game.
            // If it returns, loading goes on below.
            check.onFault(issues.front());
        }
    }
    // Replaces the list with new records. Rows that a room still holds from an earlier load stay
    // alive but are no longer the ones listed here.
    m_listEmployees = GetListInfoEmployees();
}

std::vector<std::shared_ptr<InfoEmployee>> FileManagers::GetListInfoEmployees() const {
    return ParseEmployees(LoadTable(GetPath("InfoEmployees")));
}

std::vector<InfoRoom> FileManagers::GetInfoFromCsv(std::string_view fileName, ROOM_TYPE type) {
    return ParseRoomTable(LoadTable(GetPath(fileName)), type);
}

std::vector<ResearchInfoList> FileManagers::GetResearchInfoFromCsv(std::string_view fileName) {
    // The path is used as given, unlike in the readers around it, so an event world's caller must
    // apply GetPath itself.
    return ParseResearchTable(LoadTable(std::string(fileName)));
}

std::vector<std::shared_ptr<QuestInfo>> FileManagers::GetQuestInfoFromCsv(
    std::string_view fileName) {
    // Copies the value out, because the vector returned by GetBaseStats() is gone at the end of
    // this statement and a reference would dangle.
    BigNumber target = GetBaseStats()[ToInt(BaseStats::BaseTargetMoney)];
    return ParseQuestTable(LoadTable(GetPath(fileName)), target);
}

std::vector<BigNumber> FileManagers::GetBaseStats() {
    // Loads and parses the table again on each call, so code that needs several stats should keep
    // the returned vector.
    return ParseBaseStats(LoadTable(GetPath("ListBaseStats")));
}

}  // namespace mh
