/*
 * Reads the game's data tables and the English language file and lists what the game could not
 * use, without changing anything. For one world the room tables come first, because the staff,
 * quest and base-stat checks look up rooms and objects in the WorldTables they fill. Along the way
 * the checks collect the text ids that the rows ask for, and these are compared with the English
 * texts last. CheckAll runs this for each shipped world, then looks for clashing staff save keys,
 * and finally checks the language file, the id lists and the fonts.
 */
#include "core/TableValidator.h"

#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string_view>

#include "core/EconomyEnums.h"
#include "core/EnumUtil.h"
#include "core/FileManagers.h"
#include "core/GlobalConfig.h"
#include "core/KeyLocalize.h"
#include "core/LaundryRoutes.h"
#include "core/LocalizeManager.h"
#include "core/ProgressionEnums.h"
#include "core/RoomEnums.h"
#include "core/SaveIO.h"
#include "platform/Application.h"
#include "platform/FontAsset.h"
#include "platform/NumberParse.h"
#include "platform/TextAsset.h"

namespace mh {
namespace {

using Row = FileManagers::Row;

/// Research levels of the banks are saved in 28 slots shared by all four.
constexpr int kBankResearchSlots = 28;

std::string Quote(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

/// Largest plain number a table may hold: whole numbers and timers are ints.
constexpr double kLargestPlainNumber = 2147483647.0;

// Returns only the start of a sentence; the caller appends the limit that was passed. The column
// is counted from 1 for the reader, so cell 4 is shown as column 5.
std::string OutOfReach(size_t cell, std::string_view what, const FileManagers::Row& row) {
    return "column " + std::to_string(cell + 1) + ": " + std::string(what) + " " +
           Quote(row.cells[cell]) + " is refused, it is beyond ";
}

/// The issues of one table, with its name filled in.
class Report {
  public:
    // Keeps a reference to the caller's list, so that list must outlive the Report. Several
    // reports can append to the same list one after another, each under its own file name.
    Report(std::vector<TableIssue>& out, std::string file) : m_out(out), m_file(std::move(file)) {}
    void Add(int line, std::string reason) { m_out.push_back({m_file, line, std::move(reason)}); }
    const std::string& file() const { return m_file; }

    /// The cell as a whole number within [lo, hi], or an issue.
    std::optional<int> Int(const Row& row, size_t cell, std::string_view what, int lo, int hi) {
        // Text that is no number and a number outside the range both give an empty result, which
        // callers use to skip checks that build on the value. The cell is indexed without a test,
        // so Cells must have accepted the row first.
        auto v = plat::NumberParse::Int(row.cells[cell]);
        if (!v || *v < lo || *v > hi) {
            Add(row.line, std::string(what) + " " + Quote(row.cells[cell]) +
                              " is not a whole number from " + std::to_string(lo) + " to " +
                              std::to_string(hi));
            return std::nullopt;
        }
        return v;
    }
    /// A plain number cell (costs in light or diamonds, times in seconds,
    /// percentages): it must fit the whole numbers and timers that hold it.
    void Number(const Row& row, size_t cell, std::string_view what) {
        // The limit is tested as "not within" rather than "greater than", because a NaN fails
        // every comparison and would slip past a plain greater-than test.
        auto v = plat::NumberParse::Double(row.cells[cell]);
        if (!v)
            Add(row.line, std::string(what) + " " + Quote(row.cells[cell]) + " is not a number");
        else if (!(std::fabs(*v) <= kLargestPlainNumber))
            Add(row.line, OutOfReach(cell, what, row) + "the largest a count or timer holds, " +
                              std::to_string(kLargestPlainNumber));
    }
    /// A money cell: its amount may not pass the last unit with letters.
    std::optional<BigNumber> Big(const Row& row, size_t cell, std::string_view what) {
        // The unit is judged on the normalized amount, since a big number with a small unit can
        // pass the limit just as a small number with a big unit can. An amount of 5000 at one unit
        // is the same as 5 at two.
        auto v = FileManagers::TryGetBigNumber(row.cells[cell]);
        if (!v) {
            Add(row.line, std::string(what) + " " + Quote(row.cells[cell]) +
                              " is not a number with an optional unit");
        } else if (const BigNumber n = v->Normalized();
                   !std::isfinite(v->number) || n.units < 0 || n.units > SaveIO::kMaxMoneyUnits) {
            Add(row.line, OutOfReach(cell, what, row) + "the largest amount the game holds (" +
                              std::to_string(SaveIO::kMaxMoneyUnits) + " units of 1000)");
            return std::nullopt;
        }
        // The amount is handed back as the cell wrote it, not in the normalized form used for the
        // test.
        return v;
    }
    bool Cells(const Row& row, size_t needed) {
        // Guards the indexed access of the checks below, so it has to come before any of them.
        // Extra cells are accepted. False means that the row must be skipped, whether or not an
        // issue was added for it.
        if (row.cells.size() >= needed) return true;
        // An empty line is no row at all; anything else is a row that the
        // game would skip, which the data must not hold.
        if (row.cells.size() == 1 && row.cells[0].empty()) return false;
        Add(row.line, "row has " + std::to_string(row.cells.size()) + " cells, needs " +
                          std::to_string(needed));
        return false;
    }

  private:
    std::vector<TableIssue>& m_out;
    std::string m_file;
};

/// Whether a table holds a row below its header line.
bool HasRows(std::string_view text) {
    for (const Row& row : FileManagers::ReadRows(text, false))
        if (row.cells.size() > 1 || !row.cells[0].empty()) return true;
    return false;
}

std::string Folder(int world) {
    return "World_" + std::to_string(world) + "/";
}

bool IsEvent(int world) {
    // Open at the top: any index from the first event folder on counts as an event world, so a
    // further event folder needs no change here.
    return world >= GlobalConfig::IE_SCENE_ID;
}

/// The world whose save keys a folder's records use (both event folders save
/// as the one event world).
int SaveWorld(int world) {
    return IsEvent(world) ? GlobalConfig::IE_SCENE_ID : world;
}

/// The upgrade objects of one room table: (item, id) -> purchases.
using ObjectLevels = std::map<std::pair<UPGRADE_NAME, int>, int>;

// What the checks of one world hand on to each other. CheckRoomTable fills the rooms, the later
// checks read them, and nearly every check adds text ids. A room kind that is present with no
// objects still counts as a room of the world.
struct WorldTables {
    int world = 0;
    std::map<ROOM_TYPE, ObjectLevels> rooms;  ///< room kinds with an upgrade table
    std::set<std::string> textIds;            ///< ids the tables ask for, with a sample place
    std::map<std::string, std::pair<std::string, int>> textAskedAt;
};

void AskText(WorldTables& t, const std::string& id, const std::string& file, int line) {
    // The emplace fails for an id already asked for, so the first place that asked stays on
    // record. However many rows use one text, its absence is reported once per world, at that
    // first place.
    if (t.textAskedAt.emplace(id, std::make_pair(file, line)).second) t.textIds.insert(id);
}

// DEFAULT is left out, so no table is looked up under that name.
std::vector<ROOM_TYPE> RoomKinds() {
    std::vector<ROOM_TYPE> out;
    for (ROOM_TYPE t : EnumUtil::GetValues<ROOM_TYPE>())
        if (t != ROOM_TYPE::DEFAULT) out.push_back(t);
    return out;
}

// Checks one room's upgrade table and records the highest purchase level of each object, which the
// UPGRADE quests are later measured against. A bad cell does not end the check of its row, so
// several issues of one row show up in a single run.
void CheckRoomTable(int world, ROOM_TYPE type, const std::string& text, WorldTables& tables,
                    std::vector<TableIssue>& out) {
    Report r(out, Folder(world) + EnumUtil::ToString(type));
    // The entry is made before any row is read. A room whose rows are all refused therefore still
    // counts as present for the staff, quest and base-stat checks.
    ObjectLevels& levels = tables.rooms[type];
    for (const Row& row : FileManagers::ReadRows(text, true)) {
        if (!r.Cells(row, 7)) continue;
        // The item word is resolved together with the room kind, so a word is only accepted if it
        // names an object of this very room.
        UPGRADE_NAME item = FileManagers::GetUpgradeName(row.cells[0], type);
        if (item == UPGRADE_NAME::Default) {
            r.Add(row.line, "item " + Quote(row.cells[0]) + " names no upgrade object of " +
                                EnumUtil::ToString(type) + " (the row would be ignored)");
            continue;
        }
        auto id = r.Int(row, 1, "object id", 0, GlobalConfig::MAX_UPGRADE_ID - 1);
        auto level = r.Int(row, 2, "level", 1, 1000);
        r.Big(row, 3, "value");
        // The zero test runs only on a cost that was read. One that Big refused has its issue
        // already and gets no second one.
        if (auto cost = r.Big(row, 4, "cost"); cost && !cost->IsBiggerAndNotEquals(BigNumber()))
            r.Add(row.line, "cost " + Quote(row.cells[4]) + " is not above zero");
        AskText(tables, "ItemTitle_" + EnumUtil::ToString(item), r.file(), row.line);
        AskText(tables, "ItemDescription_" + EnumUtil::ToString(item) + "_Upgrade", r.file(),
                row.line);
        if (!id || !level) continue;
        // A new object starts at 0, so its first row must hold level 1. For levels 1, 2, 4, 5 only
        // the 4 is reported, as following 2; the 5 then fits again.
        int& last = levels[{item, *id}];
        if (*level != last + 1)
            r.Add(row.line, "level " + std::to_string(*level) + " of " + row.cells[0] + " " +
                                std::to_string(*id) + " follows level " + std::to_string(last) +
                                " (levels run 1, 2, 3... per object)");
        // Taking the larger value keeps a repeated or lower level from pulling the count back.
        // After level 4 a stray 2 is reported, and 5 is still the level due next.
        last = std::max(last, *level);
    }
}

// Checks the staff slots of one world. It relies on the room entries made by CheckRoomTable: if it
// ran before them, each staff row would be reported as working in a room without a table.
void CheckStaff(int world, const std::string& text, WorldTables& tables,
                std::vector<TableIssue>& out) {
    Report r(out, Folder(world) + "InfoEmployees");
    std::set<std::pair<Employees_Type, int>> seen;
    for (const Row& row : FileManagers::ReadRows(text, true)) {
        if (!r.Cells(row, 5)) continue;
        auto kind = EnumUtil::Parse<Employees_Type>(row.cells[0]);
        if (!kind)
            r.Add(row.line, "staff kind " + Quote(row.cells[0]) +
                                " is no Employees_Type member (it would read as an extra teller)");
        auto id = r.Int(row, 1, "slot id", 0, GlobalConfig::MAX_EMPLOYEE_ID - 1);
        r.Big(row, 2, "wage");
        r.Big(row, 3, "hire price");
        // The id, wage and price have been checked by now, so a row with an unknown kind still
        // gets its other issues. The room and the name below need a real kind.
        if (!kind) continue;
        ROOM_TYPE room = FileManagers::EmployeeRoomType(*kind);
        if (!tables.rooms.count(room))
            r.Add(row.line, row.cells[0] + " works in " + EnumUtil::ToString(room) +
                                ", which this world has no upgrade table for");
        AskText(tables, std::string(FileManagers::EmployeeNameId(*kind)), r.file(), row.line);
        // A slot is the pair of kind and id. The same id under two kinds is fine here; whether
        // their saved keys clash is the business of CheckStaffKeys.
        if (id && !seen.insert({*kind, *id}).second)
            r.Add(row.line, row.cells[0] + " slot " + std::to_string(*id) + " is listed twice");
    }
}

// Checks one research table. `slots` is the number of save slots behind it, so ids run from 0 to
// `slots` - 1, and each id may appear once because two researches with one id would share a saved
// level.
void CheckResearch(const std::string& file, const std::string& text, int slots, WorldTables& tables,
                   std::vector<TableIssue>& out) {
    Report r(out, file);
    // One more than the highest column seen so far, so `columns` - 1 is the column being filled
    // and `columns` the next one allowed.
    int columns = 0;
    std::set<int> ids;
    for (const Row& row : FileManagers::ReadRows(text, true)) {
        // A lone empty cell is a blank line and passes silently; an empty first cell with others
        // behind it is reported. Both are skipped before Cells can report them as short rows.
        if (row.cells.empty() || row.cells[0].empty()) {
            if (row.cells.size() > 1) r.Add(row.line, "row without a column number");
            continue;
        }
        if (!r.Cells(row, 10)) continue;
        if (auto col = r.Int(row, 0, "column", 0, 1000)) {
            // A row may stay in the current column or open the next. For columns 0, 0, 1, 3 the
            // last is reported, since only 1 or 2 could follow. The count then moves on to 4, so a
            // further row in column 3 passes.
            if (*col != columns - 1 && *col != columns)
                r.Add(row.line, "column " + std::to_string(*col) + " after " +
                                    std::to_string(columns - 1) + " (columns run 0, 1, 2...)");
            columns = std::max(columns, *col + 1);
        }
        if (auto id = r.Int(row, 1, "research id", 0, slots - 1))
            if (!ids.insert(*id).second)
                r.Add(row.line, "research id " + std::to_string(*id) + " is used twice");
        auto name = EnumUtil::Parse<RESEARCH_NAME>(row.cells[2]);
        if (!name)
            r.Add(row.line, "research " + Quote(row.cells[2]) + " is no RESEARCH_NAME member");
        r.Number(row, 3, "value per level");
        r.Int(row, 4, "max level", -1, 100000);
        // Cell indices count from 0, so these are the sixth to ninth columns of the table.
        for (size_t c = 5; c <= 8; ++c) r.Number(row, c, "cost or time");
        if (name)
            for (const char* suffix : {"_Title", "_Description"})
                AskText(tables, "Technology_" + row.cells[2] + suffix, r.file(), row.line);
    }
}

// Maps a quest kind to the id of its sentence. An empty result means the kind cannot be a linear
// quest, which CheckQuests reports and CodeTextIds leaves out. `heaven` changes the id for the
// tree and gift kinds only.
std::string QuestSentence(QuestType type, bool heaven) {
    switch (type) {
        case QuestType::UPGRADE:
            return "Quest_Upgrade_Item";
        case QuestType::UNLOCK:
            return "Quest_Unlock";
        case QuestType::OPEN_CV:
            return "Quest_Action_OpenCV";
        case QuestType::COMPLETE_TARGET:
            return "Quest_Action_CompleteTarget";
        case QuestType::UPGRADE_TREE:
            return heaven ? "Quest_Heaven Bank_Upgrade_Tree" : "Quest_Upgrade_Tree";
        case QuestType::OPEN_GIFT:
            return heaven ? "Quest_Heaven Bank_OpenGift" : "Quest_OpenGift";
        case QuestType::ELVOVE_TREE:
            return heaven ? "Quest_Heaven Bank_Elvove_Tree" : "Quest_Elvove_Tree";
        case QuestType::UPGRADE_MANAGER:
            return "Quest_Upgrade_Manager";
        default:
            return "";
    }
}

// For worlds 1 to 4 this is the exact number of quests; for any other world it is an upper limit.
// CheckQuests compares accordingly.
int ExpectedQuests(int world) {
    switch (world) {
        case 1:
            return GlobalConfig::MAX_QUEST_LINEAR_TYPE_W1;
        case 2:
            return GlobalConfig::MAX_QUEST_LINEAR_TYPE_W2;
        case 3:
            return GlobalConfig::MAX_QUEST_LINEAR_TYPE_W3;
        case 4:
            return GlobalConfig::MAX_QUEST_LINEAR_TYPE_W4;
        default:
            return GlobalConfig::IE_MAX_QUEST;
    }
}

// Checks the linear quests of one world: their numbering, kinds, rooms, targets and rewards, and
// finally their number. Targets are measured against the levels stored in `tables`, so the room
// tables must have been checked before.
void CheckQuests(int world, const std::string& text, WorldTables& tables,
                 std::vector<TableIssue>& out) {
    Report r(out, Folder(world) + "LinearQuest");
    const bool event = IsEvent(world);
    // The two counters part at a gap. For quest numbers 1, 2, 5, 6 the 5 is reported where 3 was
    // due, and `number` jumps to 5 so that 6 passes. `used` simply ends at 4, the figure compared
    // with the expected count.
    int used = 0;    // rows the game reads
    int number = 0;  // the quest number due next
    for (const Row& row : FileManagers::ReadRows(text, true)) {
        if (row.cells.empty() || row.cells[0].empty()) {
            if (row.cells.size() > 1)
                r.Add(row.line, "quest row without a number (skipped: later quests move up)");
            continue;
        }
        // A row that is too short is left before `used` is raised, so in a bank world it also
        // shows in the total at the end.
        if (!r.Cells(row, 8)) continue;
        ++used;
        ++number;
        if (auto n = r.Int(row, 0, "quest number", 1, 100000); n && *n != number) {
            r.Add(row.line, "quest number " + std::to_string(*n) + " where " +
                                std::to_string(number) + " was due (numbers run 1, 2, 3...)");
            number = *n;  // one message per gap, not one per later row
        }
        auto type = EnumUtil::Parse<QuestType>(row.cells[1]);
        // Only the second event folder, the one after IE_SCENE_ID, uses the heaven sentences. An
        // unknown kind gets an empty sentence and so shares the test below with kinds that are
        // known but not linear.
        std::string sentence =
            type ? QuestSentence(*type, world == GlobalConfig::IE_SCENE_ID + 1) : std::string();
        if (sentence.empty()) {
            r.Add(row.line, "quest kind " + Quote(row.cells[1]) + " is no linear quest kind");
            // The code below dereferences `type` freely; this exit is what guarantees that it
            // holds a value.
            continue;
        }
        AskText(tables, sentence, r.file(), row.line);
        const bool eventKind = *type == QuestType::UPGRADE_TREE || *type == QuestType::OPEN_GIFT ||
                               *type == QuestType::ELVOVE_TREE;
        if (eventKind && !event) r.Add(row.line, row.cells[1] + " quests belong to event worlds");
        std::optional<ROOM_TYPE> room;
        // An empty room cell is no issue yet. Only UNLOCK and UPGRADE need a room, and they
        // complain in the switch below.
        if (!row.cells[2].empty()) {
            room = EnumUtil::Parse<ROOM_TYPE>(row.cells[2]);
            if (!room || !tables.rooms.count(*room)) {
                r.Add(row.line, "room " + Quote(row.cells[2]) + " is not a room of this world");
                // Clearing the room keeps the switch from looking up a room this world does not
                // have. An UNLOCK or UPGRADE quest then gets a second issue for lacking a room.
                room.reset();
            }
        }
        // For UNLOCK and COMPLETE_TARGET the target cell is not read, so whatever it holds brings
        // no issue.
        const bool needsTarget = *type != QuestType::UNLOCK && *type != QuestType::COMPLETE_TARGET;
        std::optional<BigNumber> target;
        if (needsTarget) target = r.Big(row, 5, "target");
        r.Int(row, 6, "reward amount", 0, 1000000);
        // The ninth cell is optional, as Cells asks for eight only; the reward kind is checked
        // just where the row has one.
        if (row.cells.size() > 8 && !EnumUtil::Parse<QuestReward>(row.cells[8]))
            r.Add(row.line, "reward kind " + Quote(row.cells[8]) + " is no QuestReward member");
        // The fraction is cut off, so a target of 2.9 counts as 2. Without a usable target n is 0,
        // which is why the cases below that test `target` first add no second issue to the one
        // from Big.
        const long long n = target ? static_cast<long long>(target->GetDoubleValue()) : 0;
        switch (*type) {
            case QuestType::UNLOCK:
                if (!room) r.Add(row.line, "an UNLOCK quest needs a room of this world");
                break;
            case QuestType::UPGRADE: {
                if (!room) {
                    r.Add(row.line, "an UPGRADE quest needs a room of this world");
                    break;
                }
                UPGRADE_NAME item = FileManagers::GetUpgradeName(row.cells[3], *room);
                auto index = r.Int(row, 4, "object index", 0, GlobalConfig::MAX_UPGRADE_ID - 1);
                if (!index) break;
                // The room was found in this map above, so the index operator adds no new entry
                // here.
                auto& objects = tables.rooms[*room];
                // An object is found by item and index together, and the stored value is its
                // highest purchase level. With ten levels in the table, targets 1 to 10 can be met
                // and 11 is reported.
                auto it = objects.find({item, *index});
                if (item == UPGRADE_NAME::Default || it == objects.end())
                    r.Add(row.line, "no " + row.cells[3] + " " + std::to_string(*index) +
                                        " in the " + row.cells[2] + " table");
                else if (n < 1 || n > it->second)
                    r.Add(row.line, "target " + std::to_string(n) + " is not within the " +
                                        std::to_string(it->second) + " purchases of " +
                                        row.cells[3] + " " + std::to_string(*index));
                break;
            }
            case QuestType::UPGRADE_MANAGER:
                // This kind reads a card id from the same cell in which an UPGRADE quest keeps its
                // object index.
                r.Int(row, 4, "card id", 1, GlobalConfig::MAX_CARD_ID);
                if (target && (n < 2 || n > GlobalConfig::MAX_CARD_RANK))
                    r.Add(row.line, "card rank " + std::to_string(n) + " is not from 2 to " +
                                        std::to_string(GlobalConfig::MAX_CARD_RANK));
                break;
            case QuestType::UPGRADE_TREE:
                if (target && (n < 1 || n > GlobalConfig::IE_MAX_MACHINE_LEVEL))
                    r.Add(row.line, "machine level " + std::to_string(n) + " cannot be reached");
                break;
            case QuestType::ELVOVE_TREE:
                // Stages come from machine levels in steps of a hundred, starting at stage 1. A
                // cap of 450 levels would allow 450 / 100 + 1 = 5 stages, since the division drops
                // the rest.
                if (target && (n < 1 || n > GlobalConfig::IE_MAX_MACHINE_LEVEL / 100 + 1))
                    r.Add(row.line, "tree stage " + std::to_string(n) + " cannot be reached");
                break;
            // Takes the kinds with a plain count, such as OPEN_CV and OPEN_GIFT. COMPLETE_TARGET
            // ends here too and passes, as it has no target.
            default:
                if (target && n < 1) r.Add(row.line, "target below 1");
                break;
        }
    }
    const int expected = ExpectedQuests(world);
    if (event ? used > expected : used != expected)
        r.Add(0, std::to_string(used) + " linear quests; the game expects " +
                     (event ? "at most " : "") + std::to_string(expected));
}

// Checks the base stats of one world in two passes: first the rows by themselves, then the list
// against the rooms of the world. The second pass works both ways, finding rooms that lack a stat
// and stats whose room has no table.
void CheckBaseStats(int world, const std::string& text, const WorldTables& tables,
                    std::vector<TableIssue>& out) {
    Report r(out, Folder(world) + "ListBaseStats");
    // Holds the line of the first row for each stat. Later rows do not replace it, so a third
    // setting of a stat is again reported against the first.
    std::map<BaseStats, int> seen;
    for (const Row& row : FileManagers::ReadRows(text, false)) {
        if (!r.Cells(row, 2)) continue;
        if (row.cells[0].empty() || row.cells[1].empty()) {
            r.Add(row.line, "empty name or value (the row is dropped)");
            continue;
        }
        auto member = EnumUtil::Parse<BaseStats>(row.cells[0]);
        // None is refused as a row because the room list below uses it to say that a room has no
        // such stat.
        if (!member || *member == BaseStats::None) {
            r.Add(row.line, "base stat " + Quote(row.cells[0]) + " is no BaseStats member");
            continue;
        }
        // The result is not needed: the stat is recorded below even when its value is bad, so it
        // is not reported as absent too.
        r.Big(row, 1, "value");
        if (auto [it, fresh] = seen.emplace(*member, row.line); !fresh)
            r.Add(row.line, row.cells[0] + " is set again (line " + std::to_string(it->second) +
                                " is overridden)");
    }
    auto need = [&](BaseStats s, const std::string& why) {
        if (!seen.count(s)) r.Add(0, "no " + EnumUtil::ToString(s) + " row: " + why);
    };
    need(BaseStats::BaseTargetMoney, "the world has no target");
    need(BaseStats::BaseStartingMoney, "a new world starts without money");
    // Pairs a room with the stats that pay and price it, with None where no row is expected. Each
    // entry must name at least one of the two, since the search for a missing table needs one to
    // look for.
    struct RoomStat {
        ROOM_TYPE room;
        BaseStats income, unlock;
    };
    const RoomStat roomStats[] = {
        {ROOM_TYPE::Customers, BaseStats::BaseIncome_Customer, BaseStats::None},
        {ROOM_TYPE::MoneyPrint, BaseStats::BaseIncome_PrintMoney, BaseStats::CostUnlockMoneyPrint},
        {ROOM_TYPE::DaySecurity, BaseStats::None, BaseStats::CostUnlockDaySecurity},
        {ROOM_TYPE::VIPLoan, BaseStats::None, BaseStats::CostUnlockVipLoan},
        {ROOM_TYPE::FileAssessment, BaseStats::BaseIncome_FileAssessment,
         BaseStats::CostUnlockFileAsssessment},
        {ROOM_TYPE::ObjectEvaluation, BaseStats::BaseIncome_ObjectEvaluation,
         BaseStats::CostUnlockObjectEvaluation},
        {ROOM_TYPE::Vault, BaseStats::BaseIncome_Vault, BaseStats::CostUnlockVault},
        {ROOM_TYPE::MoneyLaundry, BaseStats::BaseIncome_MoneyLaundry,
         BaseStats::CostUnlockMoneyLaundry},
        {ROOM_TYPE::OilRig, BaseStats::BaseIncome_OilRig, BaseStats::CostUnlockOilRig},
        {ROOM_TYPE::OilComplex, BaseStats::BaseIncome_OilRig, BaseStats::CostUnlockOilComplex},
        {ROOM_TYPE::Cruise, BaseStats::BaseIncome_Cruise, BaseStats::CostUnlockCruise},
    };
    for (const RoomStat& s : roomStats) {
        if (!tables.rooms.count(s.room)) {
            // The world prices or pays a room whose upgrade table is gone.
            const BaseStats named = s.unlock != BaseStats::None ? s.unlock : s.income;
            // The unlock stat is preferred because an income stat can be shared. BaseIncome_OilRig
            // serves both OilRig and OilComplex, so finding it would not show that the world
            // offers an oil complex, whereas CostUnlockOilComplex does.
            if (auto it = seen.find(named); it != seen.end())
                out.push_back({Folder(world) + EnumUtil::ToString(s.room), 0,
                               "table is missing, though " + r.file() + ":" +
                                   std::to_string(it->second) + " gives the room its " +
                                   EnumUtil::ToString(named)});
            // A room without a table is not asked for its stats, so a world need not price rooms
            // it does not have.
            continue;
        }
        const std::string room = EnumUtil::ToString(s.room);
        if (s.income != BaseStats::None) need(s.income, "the " + room + " room earns nothing");
        if (s.unlock != BaseStats::None)
            need(s.unlock, "the " + room + " room cannot be sold, or opens for free");
    }
}

void CheckTexts(const WorldTables& tables, std::vector<TableIssue>& out) {
    // A missing language file is treated as empty text here, so the ids asked for are reported one
    // by one; CheckAll names the file itself.
    auto english = plat::TextAsset::Load(LocalizeManager::LanguagePath("EN"));
    auto texts = LocalizeManager::ParseLanguageFile(english.value_or(""));
    for (const std::string& id : tables.textIds)
        if (!texts.count(id)) {
            // AskText fills both containers together, so the lookup finds a place for any id in
            // the set.
            const auto& [file, line] = tables.textAskedAt.at(id);
            out.push_back({file, line, "no English text for " + Quote(id)});
        }
}

}  // namespace

std::string TableIssue::ToString() const {
    return file + ":" + std::to_string(line) + ": " + reason;
}

std::vector<int> TableValidator::ShippedWorlds() {
    // The bank worlds are listed without looking at the disk, so a missing folder shows up as
    // missing tables instead of going unnoticed. Event folders are counted up from IE_SCENE_ID,
    // and the first gap ends the list: folders behind it are not checked.
    std::vector<int> worlds = {1, 2, 3, 4};
    for (int w = GlobalConfig::IE_SCENE_ID;; ++w) {
        // With an error code the test does not throw; a path that cannot be examined counts as no
        // folder and ends the loop.
        std::error_code ec;
        if (!std::filesystem::is_directory(std::filesystem::path(plat::Application::dataRoot()) /
                                               ("World_" + std::to_string(w)),
                                           ec))
            break;
        worlds.push_back(w);
    }
    return worlds;
}

// Runs the checks of one world in the order they depend on: rooms, then staff, research, quests
// and base stats, and the texts last. An absent or empty table skips only its own check, and the
// others still run.
std::vector<TableIssue> TableValidator::CheckWorld(int world) {
    std::vector<TableIssue> out;
    WorldTables tables;
    tables.world = world;
    const std::string folder = Folder(world);
    // Gives the text only if the table has rows. A missing table is an issue only when `required`,
    // but an empty one is reported even when optional, since a file that exists is meant to hold
    // something.
    auto load = [&](const std::string& path, bool required) -> std::optional<std::string> {
        auto text = plat::TextAsset::Load(path);
        if (!text && required) out.push_back({path, 0, "table is missing"});
        if (text && !HasRows(*text)) {
            // The readers would load nothing from it without a word: every
            // object, slot or quest of the table would be missing in play.
            out.push_back({path, 0, "table is empty: it has no rows below its header"});
            return std::nullopt;
        }
        return text;
    };
    for (ROOM_TYPE type : RoomKinds())
        if (auto text = load(folder + EnumUtil::ToString(type), false)) {
            CheckRoomTable(world, type, *text, tables, out);
            AskText(tables, FileManagers::RoomTitleId(type, world),
                    folder + EnumUtil::ToString(type), 0);
        } else if (plat::TextAsset::Load(folder + EnumUtil::ToString(type))) {
            // The branch is reached for missing and empty tables alike, and the second load tells
            // them apart. Without this entry the staff of an empty room would each be reported as
            // working in a room without a table.
            tables.rooms[type];  // there, though empty: said once, as empty
        }
    if (tables.rooms.empty()) out.push_back({folder, 0, "the world has no upgrade tables"});
    if (tables.rooms.count(ROOM_TYPE::MoneyLaundry) && TruckRouteOf(world) == TruckRoute::None)
        out.push_back({folder + "MoneyLaundry", 0,
                       "the laundry's truck has no delivery route in this world, so its night "
                       "shift would never start: offer the laundry in worlds 2 to 4 or an event "
                       "world only"});
    if (auto text = load(folder + "InfoEmployees", true)) CheckStaff(world, *text, tables, out);
    // The banks share one research table outside their folders, so it is checked again with each
    // bank world and an issue in it appears once for each of them.
    const std::string research = IsEvent(world) ? folder + "Technology" : "Technology";
    if (auto text = load(research, true))
        CheckResearch(research, *text,
                      IsEvent(world) ? GlobalConfig::IE_TECH_COUNT : kBankResearchSlots, tables,
                      out);
    if (auto text = load(folder + "LinearQuest", true)) CheckQuests(world, *text, tables, out);
    if (auto text = load(folder + "ListBaseStats", true)) CheckBaseStats(world, *text, tables, out);
    // Has to stay last, because the checks above are still adding ids to look up.
    CheckTexts(tables, out);
    return out;
}

// Finds staff slots that would be saved under the same key. The parts of a key are joined without
// a separator, so kind 1 with id 12 in world 1 and kind 11 with id 2 in world 1 both give
// "UE1121".
std::vector<TableIssue> TableValidator::CheckStaffKeys(const std::vector<int>& worlds) {
    std::vector<TableIssue> out;
    struct Slot {
        int kind, id, world;
        std::string file;
        int line;
    };
    std::map<std::string, Slot> keys;
    for (int world : worlds) {
        const std::string file = Folder(world) + "InfoEmployees";
        auto text = plat::TextAsset::Load(file);
        if (!text) continue;
        for (const Row& row : FileManagers::ReadRows(*text, true)) {
            // Rows that are too short or hold an unknown kind or id are passed over silently here,
            // as CheckStaff reports them.
            if (row.cells.size() < 5) continue;
            auto kind = EnumUtil::Parse<Employees_Type>(row.cells[0]);
            auto id = plat::NumberParse::Int(row.cells[1]);
            if (!kind || !id) continue;
            // The slot is stored with its save world, not its folder. The same kind and id in two
            // event folders therefore compare as equal below and raise no issue, though they share
            // a key.
            Slot s{ToInt(*kind), *id, SaveWorld(world), file, row.line};
            std::string key =
                "UE" + std::to_string(s.kind) + std::to_string(s.id) + std::to_string(s.world);
            // On a clash the emplace leaves the earlier slot in place, and `it` points to that
            // one. The issue is filed at the later row and names the earlier one with its file and
            // line.
            auto [it, fresh] = keys.emplace(key, s);
            const Slot& o = it->second;
            if (!fresh && (o.kind != s.kind || o.id != s.id || o.world != s.world))
                out.push_back({file, row.line,
                               "save key " + key + " of " + row.cells[0] + " slot " +
                                   std::to_string(s.id) + " is also the key of " +
                                   EnumUtil::ToString(static_cast<Employees_Type>(o.kind)) +
                                   " slot " + std::to_string(o.id) + " (" + o.file + ":" +
                                   std::to_string(o.line) + ")"});
        }
    }
    return out;
}

// Gathers the text ids that the code itself asks for, as opposed to those the tables lead to.
// CheckAll looks only for what is returned here, so an id that none of these sources holds is not
// missed when its text is absent.
std::vector<std::string> TableValidator::CodeTextIds() {
    std::vector<std::string> ids(KeyLocalize::ALL.begin(), KeyLocalize::ALL.end());
    for (Employees_Type t : EnumUtil::GetValues<Employees_Type>())
        ids.emplace_back(FileManagers::EmployeeNameId(t));
    // Both sentence variants are asked for; kinds with a single sentence yield it twice, and the
    // pass at the end drops the repeat.
    for (QuestType t : EnumUtil::GetValues<QuestType>())
        for (bool heaven : {false, true})
            if (auto id = QuestSentence(t, heaven); !id.empty()) ids.push_back(id);
    const char* named[] = {
        // Random quests.
        "Quest_Action_Serve",
        "Quest_Object_EarnMoneyFrom",
        "Quest_Action_DefeatRobbers",
        "Quest_Random_ChaseAwayThief",
        "Quest_Action_Loan",
        "Quest_Action_Research",
        // Rooms named by the random quests and the card rooms.
        "TitleRoom_Customers",
        "TitleRoom_MoneyPrint",
        "TitleRoom_FileAssessment",
        "TitleRoom_ObjectEvaluation",
        "TitleRoom_Vault",
        "TitleRoom_MoneyLaundry",
        "TitleRoom_OilRig_3",
        "TitleRoom_OilRig_4",
        "TitleRoom_OilComplex_3",
        "TitleRoom_OilComplex_4",
        "TitleRoom_Cruise_4",
        "TitleCardRoom_Resource",
        "TitleCardRoom_Entertainment",
        // Popups, shop, cards and world map.
        "UI_PopUp_Lbl_Not_Unlocked",
        "UI_Bank_Name_2",
        "UI_Bank_Name_3",
        "UI_Bank_Name_4",
        "UI_Bank_Name_5",
        "UI_Btn_Card_Assign",
        "UI_Btn_Card_Replace",
        "UI_Card_AbilityToDisplay_Income",
        "UI_Card_AbilityToDisplay_CostReduced",
        "UI_Card_AbilityToDisplay_ProductionSpeed",
        "UI_Card_AbilityToDisplay_MoveSpeed",
        "UI_Card_AbilityToDisplay_Attack",
        "UI_Card_AbilityToDisplay_Defend",
        "UI_Card_AbilityToSummary_CostReduced",
        "UI_Card_AbilityToSummary_TipVIP",
        "UI_EventEndedClaim_You_Finished",
        "UI_Label_Complete",
        "UI_Label_Completed",
        "UI_Label_Fail",
        "UI_Label_For",
        "UI_PopUp_BuyIEToken_Countdown",
        "UI_PopUp_CardExchange_Result",
        "UI_PopUp_CardOpenInfo_BtnOpenX",
        "UI_PopUp_CardOpenInfo_Desc",
        "UI_PopUp_CardOpenInfo_GetForFree",
        "UI_PopUp_CardOpenInfo_RecruitRate",
        "UI_PopUp_CardOpen_NewManager",
        "UI_PopUp_CardOpen_YouGot_x",
        "UI_PopUp_CardViewAssign_WorkingAt",
        "UI_PopUp_Double_Earnings_Fullfill",
        "UI_PopUp_HumanResource_Lbl_Exchange_Description",
        "UI_PopUp_HumanResource_Lbl_Junior",
        "UI_PopUp_HumanResource_Lbl_Senior",
        "UI_PopUp_StarterPack_Lbl_Expert",
        "UI_PopUp_IEMachine_Level",
        "UI_PopUp_IEMachine_LevelUp",
        "UI_PopUp_IngameEvent_BtnJoin",
        "UI_PopUp_IngameEvent_EventEndIn",
        "UI_PopUp_IngameEvent_EventStartIn",
        "UI_PopUp_IngameEvent_EventStarted",
        "UI_PopUp_LoanBook_Btn_Del",
        "UI_PopUp_LoanBook_Btn_Get",
        "UI_PopUp_ManagerPack_Lbl_Value",
        "UI_PopUp_ManagerPack_Title",
        "UI_PopUp_Negotiation_Room_Lbl_Days",
        "UI_PopUp_Quest_Btn_Go",
        "UI_PopUp_RemoveAds_Late",
        "UI_PopUp_SaleOff_Bonus",
        "UI_PopUp_Settings_Btn_SignIn",
        "UI_PopUp_Settings_Lbl_FBSignIn",
        "UI_PopUp_StarterPack_Lbl_End_In",
        "UI_PopUp_StarterPack_Lbl_Value",
        "UI_PopUp_SyncData_Info",
        "UI_Popup_EventPack_Title",
        "UI_Shop_Manager_Free_CV",
        "UI_Shop_Manager_Normal_CV",
        "UI_Shop_Manager_Pro_CV",
        "UI_Shop_Manager_Lbl_Free",
        "UI_Shop_Manager_Lbl_Guarantee",
        "UI_Shop_Manager_Lbl_OutOffStock",
        "UI_Shop_Package_Btn_Purchased",
        "UI_Shop_TimeWarp_Title",
        "UI_Tab_Manager",
        "UI_TimeWarp_HoursMoney",
        "UI_TimeWarp_MinutesMoney",
        // Events and their tutorials.
        "Event_Description",
        "Event_Heaven Bank_OpenGift",
        "Event_Chrismas_Tutorial_Welcome",
        "Event_Chrismas_Tutorial_OpenGift",
        "Event_Chrismas_Tutorial_CardPiece",
        "Event_Chrismas_Tutorial_Cookies",
        "Event_Chrismas_Tutorial_Milestone",
        "Event_Heaven_Tutorial_Welcome",
        "Event_Heaven_Tutorial_Beefsteak",
        "Event_Heaven_Tutorial_Milestone",
    };
    ids.insert(ids.end(), std::begin(named), std::end(named));
    // Manager card descriptions: rarity word + room word.
    for (const char* rarity : {"Rare_", "Epic_", "Legend_"})
        for (const char* room :
             {"Customers", "MoneyPrint", "Security", "VipLoan", "Intern", "FileAssessment",
              "ObjectEvaluation", "Vault", "MoneyLaundry", "Resource", "Entertainment"})
            ids.push_back(std::string("Card_Description_") + rarity + room);
    // Removes repeats but keeps the order of first appearance, which a set alone would lose. The
    // set takes its own copy of the id, so moving the string afterwards does not disturb it.
    std::vector<std::string> unique;
    std::set<std::string> seen;
    for (auto& id : ids)
        if (seen.insert(id).second) unique.push_back(std::move(id));
    return unique;
}

// Runs the whole check and returns the issues in a fixed order: world by world, then staff keys,
// language file, id lists and fonts. An empty list means that none of these checks found anything.
std::vector<TableIssue> TableValidator::CheckAll() {
    std::vector<TableIssue> out;
    const auto worlds = ShippedWorlds();
    for (int world : worlds) {
        auto issues = CheckWorld(world);
        out.insert(out.end(), issues.begin(), issues.end());
    }
    // Needs the full list of worlds at once, since the event folders share one save world and
    // their keys can clash across folders.
    auto keys = CheckStaffKeys(worlds);
    out.insert(out.end(), keys.begin(), keys.end());

    const std::string english = LocalizeManager::LanguagePath("EN");
    auto text = plat::TextAsset::Load(english);
    if (!text) {
        out.push_back({english, 0, "the English language file is missing"});
    } else {
        // Serves two checks: a failed emplace reveals a repeated id together with its first line,
        // and the finished map tells which of the code's ids have a text.
        std::map<std::string, int> firstLine;
        // The byte order mark is taken off before splitting, as it would otherwise become part of
        // the first line and of the id in it.
        auto lines = plat::TextAsset::SplitLines(plat::TextAsset::StripBom(*text));
        std::string id, value;
        for (size_t i = 0; i < lines.size(); ++i) {
            // A line that cannot be parsed is reported unless it is blank, and is skipped either
            // way, so `id` is used only after a successful parse.
            if (!LocalizeManager::ParseLine(lines[i], id, value)) {
                if (!lines[i].empty())
                    out.push_back({english, static_cast<int>(i) + 1, "line holds no id and text"});
                continue;
            }
            if (auto [it, fresh] = firstLine.emplace(id, static_cast<int>(i) + 1); !fresh)
                out.push_back({english, static_cast<int>(i) + 1,
                               Quote(id) + " repeats line " + std::to_string(it->second)});
        }
        // Runs only when the file was read, so a missing file gives one issue here instead of one
        // for each id.
        for (const std::string& wanted : CodeTextIds())
            if (!firstLine.count(wanted))
                out.push_back(
                    {english, 0,
                     "no English text for " + Quote(wanted) + ", which the code asks for"});
    }
    for (const char* path : {"MissingIdReal", "MissingIdExchange", "FakeIdToId"})
        if (plat::TextAsset::ResolvePath(path).empty())
            out.push_back({path, 0, "list is missing (it reads as empty)"});
    for (const char* code : {"EN", "CNS", "CNT", "JP", "KR", "RU"})
        for (std::string_view path :
             {LocalizeManager::FontFor(code).font, LocalizeManager::FontFor(code).meshFont}) {
            // Each language has a text font and a mesh font, and both must lead to an existing
            // file. Issues are filed under the font table, as that is where the names are
            // resolved; a font shared by several languages is reported for each of them.
            plat::FontAsset font = plat::FontAsset::Load(path);
            if (!font.available())
                out.push_back({"Font/FontTable", 0,
                               "font " + Quote(path) + " has no existing file" +
                                   (font.file.empty() ? "" : " (" + font.file + ")")});
        }
    return out;
}

}  // namespace mh
