#pragma once
// FileManagers: the reader of a world's static data tables and the resolver of
// the display texts that go with their rows.
//
// Tables are text assets (platform/TextAsset.h) in the world's data folder,
// "World_<w>/<name>" (GetPath); the banks' research table "Technology" lies at
// the data root. Every table:
//   - line 0 is a header and is skipped;
//   - "<,>" in a line becomes "<p>" before the line is split (not in the
//     base-stats table), so a cell may hold that placeholder for a comma;
//   - a line is split at every comma, empty cells included;
//   - rows with too few cells (and, where said, an empty key cell) are
//     skipped without notice;
//   - enumeration cells match a member's name exactly (case and spaces count)
//     and fall back per column as documented below;
//   - number cells follow the en-US rules whatever the machine's locale
//     (platform/NumberParse.h); an unparsable cell reads 0.
//
// | table          | row needs                  | cells                                        |
// |----------------|----------------------------|----------------------------------------------|
// | InfoEmployees  | 5 cells                    | kind (else Customers_Officer), slot id,      |
// |                |                            | daily wage, hire price, note                 |
// | <room kind>    | 7 cells                    | item (room kind + "_" + item, else Default), |
// |                |                            | object id, level, value, cost, 2 notes       |
// | Technology     | 10 cells, cell 0 non-empty | column, id, name (else Default), value per   |
// |                |                            | level, max level, base cost, cost increase,  |
// |                |                            | base time, time increase, note               |
// | LinearQuest    | 8 cells, cell 0 non-empty  | number, kind (else DEFAULT), room, item,     |
// |                |                            | object index or card id, target, reward      |
// |                |                            | amount, note, [reward kind]                  |
// | ListBaseStats  | 2 cells, both non-empty    | member (else the row is dropped), value      |
//
// The readers return fresh records on every call. A missing table is logged
// as a warning and reads as empty.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/BigNumber.h"
#include "core/EconomyEnums.h"
#include "core/InfoEmployee.h"
#include "core/InfoRoom.h"
#include "core/ProgressionEnums.h"
#include "core/QuestInfo.h"
#include "core/ResearchInfo.h"
#include "core/RoomEnums.h"
#include "core/TableValidator.h"
#include "platform/Object.h"

namespace mh {

class RoomBase;
class UpgradeObjectBase;

class FileManagers : public plat::Component {
  public:
    /// The scene's reader, published at creation; never created on demand.
    static FileManagers* Instance();

    /// Editor data: icon pictures per staff kind.
    std::vector<EmployeeSpriteList> m_listIconEmployee;
    /// The staff table of the loaded world, filled by LoadData. Rooms keep
    /// shared references to their rows and write the hire state into them.
    std::vector<std::shared_ptr<InfoEmployee>> m_listEmployees;

    /// Scene queries that belong to other subsystems (the room model's
    /// objects, the card catalogue, the event scene). Each answers "none"
    /// until its owner installs it.
    struct SceneQueries {
        /// GetUpgradeObject: the object at position `index` among the room's
        /// objects of that name, in the room's order; null when there is none.
        std::function<UpgradeObjectBase*(RoomBase*, UPGRADE_NAME, int index)> upgradeObject;
        /// The display name of manager card `id` (1 to 33).
        std::function<std::string(int id)> cardName;
        /// The Heaven event scene is loaded (its quest sentences differ);
        /// without it, the second event folder (World_102) counts as Heaven.
        std::function<bool()> isHeavenScene;
    };
    static SceneQueries& Queries();

    // ---- table readers --------------------------------------------------------
    /// Reads the world's staff table into m_listEmployees (at world start,
    /// before the saved state is loaded). With the table check on, first
    /// checks every table of the world (TableValidator::CheckWorld): a fault
    /// is logged as an error naming its file and line, kept as TableFault(),
    /// and handed to the check's handler, which stops the game.
    void LoadData();
    /// Turns the check at world start on with the handler of its first fault
    /// (the application's stops the game), or off with null. Off by default:
    /// tests load worlds from the few rows they need.
    static void CheckTablesOnLoad(std::function<void(const TableIssue&)> onFault);
    /// The first fault the last check at world start found, if any.
    static const std::optional<TableIssue>& TableFault();
    /// The world's staff table, fresh rows.
    std::vector<std::shared_ptr<InfoEmployee>> GetListInfoEmployees() const;
    /// One room kind's upgrade table; `fileName` is the kind's name.
    static std::vector<InfoRoom> GetInfoFromCsv(std::string_view fileName, ROOM_TYPE type);
    /// The research table at resource path `fileName` (the caller chooses:
    /// "Technology" in the banks, GetPath("Technology") in an event world),
    /// grouped into tree columns.
    static std::vector<ResearchInfoList> GetResearchInfoFromCsv(std::string_view fileName);
    /// The world's linear-quest table "LinearQuest" (GetPath applied); rows
    /// in file order, the position being the save index. Read after the rooms
    /// collected their objects, since rows name them.
    static std::vector<std::shared_ptr<QuestInfo>> GetQuestInfoFromCsv(std::string_view fileName);
    /// The world's base-stats table "ListBaseStats": one value per BaseStats
    /// member (50), zero for members without a row.
    static std::vector<BigNumber> GetBaseStats();

    // ---- the same, from table text -----------------------------------------------
    std::vector<std::shared_ptr<InfoEmployee>> ParseEmployees(std::string_view text) const;
    static std::vector<InfoRoom> ParseRoomTable(std::string_view text, ROOM_TYPE type);
    static std::vector<ResearchInfoList> ParseResearchTable(std::string_view text);
    /// `targetMoney` is the world's BaseTargetMoney, the target of
    /// COMPLETE_TARGET rows.
    static std::vector<std::shared_ptr<QuestInfo>> ParseQuestTable(std::string_view text,
                                                                   const BigNumber& targetMoney);
    static std::vector<BigNumber> ParseBaseStats(std::string_view text);

    /// One data line of a table: its 1-based line number in the file and cells.
    struct Row {
        int line = 0;
        std::vector<std::string> cells;
    };
    /// The data lines of a table (header skipped, every line split at
    /// commas); with `protectComma` each "<,>" becomes "<p>" first.
    static std::vector<Row> ReadRows(std::string_view text, bool protectComma);

    // ---- paths and cells --------------------------------------------------------
    /// The data folder number of the loaded world: the world id (1 to 4) in
    /// the banks; in an event world 101 + the event scene's build index - 5.
    static int WorldFolder();
    /// The folder number of world `idScene` loaded at `buildIndex`.
    static int WorldFolder(int idScene, int buildIndex);
    /// "World_" + WorldFolder() + "/" + fileName.
    static std::string GetPath(std::string_view fileName);
    /// A number cell with an optional unit suffix ("1.5K", "3aa", "12b"):
    /// trimmed; the last two characters, when the text has at least three,
    /// else the last one, when it has at least two, are matched against the
    /// unit names ignoring case; every occurrence of the matched suffix is
    /// removed (ignoring case) and the rest parsed. Not normalised.
    static BigNumber GetBigNumber(std::string_view cell);
    /// As GetBigNumber, or nothing when the number part does not parse
    /// (GetBigNumber then reads 0 with the matched unit).
    static std::optional<BigNumber> TryGetBigNumber(std::string_view cell);
    static Employees_Type GetEmployeesType(std::string_view cell);
    static UPGRADE_NAME GetUpgradeName(std::string_view item, ROOM_TYPE type);
    static RESEARCH_NAME GetResearchName(std::string_view cell);
    static QuestType GetQuestType(std::string_view cell);
    static QuestReward GetQuestReward(std::string_view cell);
    static BaseStats GetBaseStatsType(std::string_view cell);

    // ---- staff kinds ------------------------------------------------------------------
    /// The room kind a staff kind works in (DEFAULT for a value outside the table).
    static ROOM_TYPE EmployeeRoomType(Employees_Type type);
    /// The localisation id of a staff kind's name ("" outside the table).
    static std::string_view EmployeeNameId(Employees_Type type);
    /// The scene's room of the staff kind; the first room of the scene for a
    /// value outside the table; null when there is none.
    static RoomBase* EmployeeGetRoom(Employees_Type type);
    static std::string GetNameEmployee(Employees_Type type);
    /// The pictures of the first m_listIconEmployee entry of that kind; empty
    /// when there is none.
    std::vector<std::string> GetEmployeeIcon(Employees_Type type) const;

    // ---- scene lookups ------------------------------------------------------------------
    /// The first room of the scene whose kind's name equals `kindName`.
    static RoomBase* GetRoom(std::string_view kindName);
    /// Through Queries().upgradeObject; null for no room or an index out of range.
    static UpgradeObjectBase* GetUpgradeObject(RoomBase* room, UPGRADE_NAME name, int idObject);

    // ---- display texts (localisation answers "NULL" for unknown ids) ---------------
    /// Text of "ItemTitle_" + name.
    static std::string GetTitleInfoRoom(UPGRADE_NAME name);
    /// Level 1: text of "ItemDescription_" + name + "_BuildUp" when it has
    /// one; otherwise "ItemDescription_" + name + "_Upgrade".
    static std::string GetDescriptionInfoRoom(UPGRADE_NAME name, int level);
    /// Text of RoomTitleId(type, WorldFolder()).
    static std::string GetRoomTitle(ROOM_TYPE type);
    /// "TitleRoom_" + kind, with "_" + world for OilRig, OilComplex and Cruise.
    static std::string RoomTitleId(ROOM_TYPE type, int world);
    /// Text of "Technology_" + name + suffix.
    static std::string GetTextResearch(RESEARCH_NAME name, std::string_view suffix);
    /// The sentence of a linear quest, built from its kind's template.
    static std::string GetDescriptionLinearQuest(const QuestInfo& quest);

    void Awake() override;
    void OnDestroy() override;

  private:
    static std::string LoadTable(const std::string& path);
};

}  // namespace mh
