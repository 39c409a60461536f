// moneyhall_tables: the static data tables in a readable summary, and their
// validator.
//
//   moneyhall_tables [--data DIR] [WORLD...]   summary of the worlds (all by default)
//   moneyhall_tables [--data DIR] --check      every check; exit 1 on issues

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "core/EnumUtil.h"
#include "core/FileManagers.h"
#include "core/TableValidator.h"
#include "platform/Application.h"
#include "platform/TextAsset.h"

namespace {

using mh::BigNumber;
using mh::EnumUtil;
using mh::FileManagers;

// Takes its argument by value, so FixNumber works on a copy and the amount held by the caller
// keeps its form.
std::string Short(BigNumber b) {
    b.FixNumber();
    return b.To3LengthString();
}

/// Smallest and largest of a list of amounts, as "a - b".
struct Range {
    // Until this is true, lo and hi hold no real amount, and Text prints "-" in place of a range.
    bool any = false;
    BigNumber lo, hi;
    // The first amount becomes both ends, since !any decides each test before lo or hi is
    // compared; any must therefore be set last. Adding 5, 3 and 9 moves lo through 5, 3, 3 and hi
    // through 5, 5, 9. An amount equal to an end changes nothing.
    void Add(const BigNumber& b) {
        if (!any || lo.IsBiggerAndNotEquals(b)) lo = b;
        if (!any || b.IsBiggerAndNotEquals(hi)) hi = b;
        any = true;
    }
    std::string Text() const { return any ? Short(lo) + " - " + Short(hi) : "-"; }
};

// A table that can't be loaded comes back as empty text, so the parsers are still called and the
// summary goes on.
std::string Load(const std::string& path) {
    return plat::TextAsset::Load(path).value_or("");
}

void Summary(int world) {
    const std::string folder = "World_" + std::to_string(world) + "/";
    std::printf("World_%d\n", world);

    std::vector<std::shared_ptr<mh::InfoEmployee>> staff =
        FileManagers().ParseEmployees(Load(folder + "InfoEmployees"));
    // The map keeps its keys sorted, so the kinds print in order of name, not in table order.
    std::map<std::string, int> perKind;
    Range hire, wage;
    for (const auto& e : staff) {
        ++perKind[EnumUtil::ToString(e->m_Type)];
        hire.Add(e->m_HireCost);
        wage.Add(e->m_WageCost);
    }
    std::printf("  staff       %zu slots; hire %s; wage %s a day\n", staff.size(),
                hire.Text().c_str(), wage.Text().c_str());
    for (const auto& [kind, n] : perKind)
        std::printf("                %-28s %d\n", kind.c_str(), n);

    std::printf("  rooms\n");
    for (mh::ROOM_TYPE type : EnumUtil::GetValues<mh::ROOM_TYPE>()) {
        // Loaded directly and not through Load, because a missing table has to be told apart from
        // an empty one: a room type without a table gets no line at all.
        auto text = plat::TextAsset::Load(folder + EnumUtil::ToString(type));
        if (!text) continue;
        auto rows = FileManagers::ParseRoomTable(*text, type);
        // Keyed by item and ID, so rows that share both count as one object: (1,1), (1,1), (1,2)
        // make 3 rows but 2 objects.
        std::map<std::pair<int, int>, int> objects;
        Range price, value;
        for (const auto& r : rows) {
            ++objects[{mh::ToInt(r.Item), r.ID}];
            price.Add(r.Cost);
            value.Add(r.Value);
        }
        std::printf("    %-17s %3zu rows, %2zu objects; price %-18s value %s\n",
                    EnumUtil::ToString(type).c_str(), rows.size(), objects.size(),
                    price.Text().c_str(), value.Text().c_str());
    }

    // Worlds from 101 up have their own research table, while lower ones share the one outside the
    // world folders: 101 reads "World_101/Technology", 3 reads "Technology".
    const std::string research = world >= 101 ? folder + "Technology" : "Technology";
    auto columns = FileManagers::ParseResearchTable(Load(research));
    size_t nodes = 0;
    for (const auto& c : columns) nodes += c.ResearchInfos.size();
    std::printf("  research    %s: %zu columns, %zu nodes\n", research.c_str(), columns.size(),
                nodes);

    auto quests = FileManagers::ParseQuestTable(Load(folder + "LinearQuest"), BigNumber());
    std::map<std::string, int> perType;
    for (const auto& q : quests) ++perType[EnumUtil::ToString(q->m_QuestType)];
    std::printf("  quests      %zu:", quests.size());
    for (const auto& [type, n] : perType) std::printf(" %s %d", type.c_str(), n);
    std::printf("\n");

    auto stats = FileManagers::ParseBaseStats(Load(folder + "ListBaseStats"));
    // The enum's integer value is the index, so the parsed stats must stay in step with the order
    // of BaseStats.
    auto stat = [&](mh::BaseStats s) { return Short(stats[mh::ToInt(s)]); };
    std::printf("  base stats  target %s, starting money %s, customer income %s\n\n",
                stat(mh::BaseStats::BaseTargetMoney).c_str(),
                stat(mh::BaseStats::BaseStartingMoney).c_str(),
                stat(mh::BaseStats::BaseIncome_Customer).c_str());
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> worlds;
    bool check = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--data" && i + 1 < argc) {
            // The increment consumes the folder name, so the next pass doesn't take it for a world
            // number.
            plat::Application::SetDataRoot(argv[++i]);
        } else if (a == "--check") {
            check = true;
        } else if (a == "--help" || a == "-h") {
            std::printf("usage: moneyhall_tables [--data DIR] [--check] [WORLD...]\n");
            return 0;
        } else {
            worlds.push_back(std::atoi(a.c_str()));
        }
    }
    // Runs only after all arguments are read, so --data also counts when it follows --check.
    // Worlds named along with --check are ignored.
    if (check) {
        auto issues = mh::TableValidator::CheckAll();
        for (const auto& issue : issues) std::printf("%s\n", issue.ToString().c_str());
        std::printf("%zu issues in %s\n", issues.size(), plat::Application::dataRoot().c_str());
        return issues.empty() ? 0 : 1;
    }
    if (worlds.empty()) worlds = mh::TableValidator::ShippedWorlds();
    // Worlds print in the order given, and one named twice is printed twice.
    for (int w : worlds) Summary(w);
    return 0;
}
