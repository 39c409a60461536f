#pragma once
// TableValidator: checks the shipped static data tables and texts beyond what
// the readers need, so that a typo shows up as a message and not as a silent
// fallback in play (an unknown staff kind becomes an extra teller slot, an
// unknown room item is ignored, a skipped quest row shifts every later quest's
// save index).
//
// Every issue names the table's resource path, the 1-based line (0 for the
// whole file) and the reason. The checks, per world folder:
//   - every row has its cells, every enumeration cell names a member exactly,
//     every number cell parses;
//   - upgrade tables: object ids 0 to 9, levels 1, 2, 3... per object in file
//     order, prices above zero;
//   - staff: no kind twice with one slot id, the kind's room is in the world,
//     and no slot's save key ("UE" + kind + id + world) equals another's in
//     any world;
//   - research: columns in order 0, 1, 2..., ids unique and within the saved
//     slots (28 in the banks, 10 in event worlds);
//   - linear quests: as many rows as the game's constants say (at most 135 in
//     event worlds), numbered 1, 2, 3..., only linear kinds, rooms of the world,
//     upgrade targets that the named object's table can reach;
//   - base stats: known members, no member twice, the target, the starting
//     money, and every room's income and unlock price present;
//   - texts: every id a table or the code asks for has an English text;
//     the font table's files exist.

#include <string>
#include <vector>

namespace mh {

struct TableIssue {
    std::string file;  ///< resource path of the table ("World_1/Customers")
    int line = 0;      ///< 1-based line, 0 for the whole file
    std::string reason;

    /// "World_1/Customers:12: reason".
    std::string ToString() const;
};

struct TableValidator {
    /// The world folders the game ships: the banks 1 to 4 and every event
    /// folder from 101 on that exists under the data root.
    static std::vector<int> ShippedWorlds();
    /// Every check over every shipped world, the research tables, the texts
    /// and the font table.
    static std::vector<TableIssue> CheckAll();
    /// The checks of one world folder (its research table included) and of
    /// the English texts its tables ask for.
    static std::vector<TableIssue> CheckWorld(int world);
    /// The staff save-key rule over the given worlds' staff tables.
    static std::vector<TableIssue> CheckStaffKeys(const std::vector<int>& worlds);
    /// The ids the code asks the localisation for by name (KeyLocalize, the
    /// staff names, the quest sentences and the texts of popups, tutorial and
    /// events).
    static std::vector<std::string> CodeTextIds();
};

}  // namespace mh
