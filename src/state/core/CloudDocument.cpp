/*
 * Writes the player's state as one JSON document and takes such a document back, refusing a faulty
 * one before the live state changes. One field list, CloudFields, drives the writing, the reading,
 * the presence check and the restore, so they agree on names. RestoreCopy limits the size, parses,
 * lets Shape check presence and kind, decodes into a scratch UserData, lets Ranges check those
 * values, and only then reads into the live PlayerInfo and saves. UserData::FromJson is the looser
 * way in: it decodes without Shape or Ranges.
 */
#include "core/CloudDocument.h"

#include <cmath>
#include <type_traits>

#include "core/GlobalConfig.h"
#include "core/JsonFields.h"
#include "core/KeyString.h"
#include "core/PlayerInfo.h"
#include "core/SaveIO.h"
#include "platform/Log.h"
#include "platform/PlayerPrefs.h"

namespace mh {

namespace {

// The document's members, in PlayerInfo's declaration order. PlayerInfo and
// UserData carry them under the same names; the document adds m_idScene.
template <typename Self, typename V>
void CloudFields(Self& r, V v) {
    // Self is const when the visitor writes or checks and plain when it reads. The strings are the
    // document's keys, so renaming one cuts the link to copies already written. A field added here
    // is also demanded by Shape, which makes RestoreCopy refuse a copy that lacks it.
    VisitCash(r, v);
    v("m_TotalLight", r.m_TotalLight);
    v("m_TotalDiamond", r.m_TotalDiamond);
    VisitDayAndLevels(r, v);
    VisitLoanAndLastDay(r, v);
    v("m_KeyEpic", r.m_KeyEpic);
    v("m_KeyLegend", r.m_KeyLegend);
    v("m_NumReachEpic", r.m_NumReachEpic);
    v("m_NumReachLegend", r.m_NumReachLegend);
    v("m_LastLoginDay", r.m_LastLoginDay);
    v("m_FreeChestAvailable", r.m_FreeChestAvailable);
    v("m_UpgradeObjects", r.m_UpgradeObjects);
    v("m_Rooms", r.m_Rooms);
    v("m_Employees", r.m_Employees);
    v("m_TechLevels", r.m_TechLevels);
    v("m_TechUpgrading", r.m_TechUpgrading);
    v("m_TechUpgradingTime", r.m_TechUpgradingTime);
    v("m_QuestInfos", r.m_QuestInfos);
    v("m_QuestProgress", r.m_QuestProgress);
    v("m_QuestRandomInfos", r.m_QuestRandomInfos);
    v("m_CurrentQuests", r.m_CurrentQuests);
    v("m_QuestRandomProgress", r.m_QuestRandomProgress);
    v("m_QuestRandomProgressUnit", r.m_QuestRandomProgressUnit);
    v("m_LoanAccepts", r.m_LoanAccepts);
    v("m_CardInfos", r.m_CardInfos);
    v("m_World2Data", r.m_World2Data);
    v("m_World3Data", r.m_World3Data);
    v("m_World4Data", r.m_World4Data);
    v("m_IngameEvent", r.m_IngameEvent);
    v("m_UserName", r.m_UserName);
    v("m_UserAvatar", r.m_UserAvatar);
}

}  // namespace

// The ordered JSON type keeps members in the order of insertion, so the text follows CloudFields
// and then the extras below.
nlohmann::ordered_json CloudDocument(const PlayerInfo& p) {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    auto put = [&j](const char* name, const auto& value) { JsonFields::Put(j, name, value); };
    CloudFields(p, put);
    // This member and the two purchase flags are put in outside CloudFields, so a copy without
    // them still passes the shape check.
    put("m_idScene", p.m_idScene);
    // The bought non-consumables travel with the copy, so a restore or a new
    // device keeps them.
    put("m_RemoveAds", plat::PlayerPrefs::GetInt(KeyString::KEY_REMOVE_ADS, 0) == 1 ? 1 : 0);
    // The flags come from PlayerPrefs, not from PlayerInfo, and are reduced to 0 or 1: a stored
    // value other than 1 is written as 0.
    put("m_AssitantManager", plat::PlayerPrefs::GetInt("AssitantManager", 0) == 1 ? 1 : 0);
    return j;
}

std::string PlayerInfo::ToJsonString() const {
    // Without arguments dump() gives compact text on one line, and it throws when a string is not
    // valid UTF-8.
    return CloudDocument(*this).dump();
}

void from_json(const nlohmann::json& j, UserData& r) {
    // The same list as for writing, with a visitor that takes each field by mutable reference and
    // fills it from the member of that name.
    CloudFields(r, [&j](const char* name, auto& value) { JsonFields::Read(j, name, value); });
    JsonFields::Read(j, "m_RemoveAds", r.m_RemoveAds);
    JsonFields::Read(j, "m_AssitantManager", r.m_AssitantManager);
    // Every card screen indexes the records by id - 1: a document from
    // outside may hold a short or reordered list.
    r.m_CardInfos = CardInfo::InIdOrder(r.m_CardInfos);
}

namespace {

using JsonFields::Json;

// Any list of a copy: far above every real list, far below a size that
// would take long to write.
constexpr size_t kMaxListEntries = 10000;
// Counted in bytes and applied to every text field. The player name must also meet the limit in
// characters that RestoredCopyProblem sets.
constexpr size_t kMaxTextBytes = 1024;

// A type counts as a record when its static Fields function accepts a const object and a visitor.
// Giving a struct such a function is what makes Shape descend into it.
template <typename T>
concept HasFields = requires(const T& r) {
    T::Fields(r, [](const char*, const auto&) {});
};

template <typename T>
struct IsVector : std::false_type {};
template <typename T>
struct IsVector<std::vector<T>> : std::true_type {};

/// The presence and kind check, member by member; stops at the first problem.
class Shape {
  public:
    // Empty means no problem so far. Each check tests it first, so the earliest problem is the one
    // reported.
    std::string problem;

    // `proto` supplies the expected C++ type and its values are never compared. The path grows on
    // the way down so that the message can name the exact place.
    template <typename T>
    void Member(const Json& j, const std::string& path, const char* name, const T& proto) {
        if (!problem.empty()) return;
        const std::string here = path.empty() ? name : path + "." + name;
        const Json* v = JsonFields::Member(j, name);
        if (!v) {
            problem = here + " is missing";
            return;
        }
        Value(*v, here, proto);
    }

    // The branch is picked at compile time from T: list, record, text, and everything else as a
    // number. Value and Member call each other, but the depth follows the nesting of the C++
    // types, not that of the document.
    template <typename T>
    void Value(const Json& v, const std::string& path, const T& proto) {
        if (!problem.empty()) return;
        if constexpr (IsVector<T>::value) {
            if (!v.is_array()) {
                // The length is tested before any entry is visited, so an oversized list is
                // refused without being walked.
                problem = path + " is not a list";
            } else if (v.size() > kMaxListEntries) {
                problem = path + " holds " + std::to_string(v.size()) + " entries";
            } else {
                // A default element stands in as the prototype, because the list in `proto` may be
                // empty and has no entry to offer. The fourth entry of m_Rooms is reported as
                // m_Rooms[3].
                const typename T::value_type element{};
                for (size_t i = 0; i < v.size() && problem.empty(); ++i)
                    Value(v[i], path + "[" + std::to_string(i) + "]", element);
            }
        } else if constexpr (HasFields<T>) {
            if (!v.is_object()) {
                problem = path + " is not a record";
                return;
            }
            T::Fields(proto,
                      [&](const char* name, const auto& field) { Member(v, path, name, field); });
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (!v.is_string())
                problem = path + " is not text";
            else if (v.get_ref<const std::string&>().size() > kMaxTextBytes)
                problem = path + " is longer than " + std::to_string(kMaxTextBytes) + " bytes";
        } else {
            // The decoded value is dropped; only whether ReadValue succeeds matters here.
            T tmp{};
            if (!JsonFields::ReadValue(v, tmp)) problem = path + " is not a number of its kind";
        }
    }
};

/// The range checks of a copy that has its shape; stops at the first problem.
class Ranges {
  public:
    std::string problem;

    // Both bounds are inclusive. Once a problem is recorded further calls change nothing, so
    // callers can chain checks without testing in between.
    void Int(const std::string& what, int v, int lo, int hi) {
        if (problem.empty() && (v < lo || v > hi))
            problem = what + " " + std::to_string(v) + " is out of its range " +
                      std::to_string(lo) + " to " + std::to_string(hi);
    }
    void Amount(const std::string& what, double mantissa, int unit) {
        // Written as a negated comparison so that NaN, for which every comparison is false, is
        // refused along with negative amounts.
        if (problem.empty() && !(mantissa >= 0))
            problem = what + " " + std::to_string(mantissa) + " is below 0";
        // The unit's name is derived from the amount's: m_Amount is reported with m_AmountUnit.
        Int(what + "Unit", unit, 0, SaveIO::kMaxMoneyUnits);
    }
    void Size(const std::string& what, size_t size, int most) {
        if (problem.empty() && size > static_cast<size_t>(most))
            problem = what + " holds " + std::to_string(size) + " entries, the game at most " +
                      std::to_string(most);
    }
    /// `firstDay` is 0 for the other worlds: one never visited has day 0.
    void Economy(const std::string& path, const WorldEconomy& w, int firstDay) {
        // `path` is a ready prefix that brings its own dot: empty for the top level,
        // "m_World2Data." for a nested world.
        Amount(path + "m_TotalMoney", w.m_TotalMoney, w.m_TotalMoneyUnit);
        Amount(path + "m_TotalMoneyIncome", w.m_TotalMoneyIncome, w.m_TotalMoneyIncomeUnit);
        Int(path + "m_lastDayIncomeUnit", w.m_lastDayIncomeUnit, 0, SaveIO::kMaxMoneyUnits);
        Int(path + "m_Day", w.m_Day, firstDay, SaveIO::kMaxDay);
    }
    void Quests(const std::string& path, const std::vector<int>& infos,
                const std::vector<int>& progress, const std::vector<QuestData>& current) {
        // Only the lengths are checked here, with the same ceilings for the main worlds and the
        // event.
        Size(path + "m_QuestInfos", infos.size(), GlobalConfig::IE_MAX_QUEST);
        Size(path + "m_QuestProgress", progress.size(), GlobalConfig::IE_MAX_QUEST);
        Size(path + "m_CurrentQuests", current.size(), GlobalConfig::MAX_CURRENT_QUEST);
    }
    void RandomQuests(const std::string& path, size_t infos, size_t progress, size_t units) {
        Size(path + "m_QuestRandomInfos", infos, GlobalConfig::MAX_QUEST_RANDOM_TYPE);
        Size(path + "m_QuestRandomProgress", progress, GlobalConfig::MAX_QUEST_RANDOM_TYPE);
        Size(path + "m_QuestRandomProgressUnit", units, GlobalConfig::MAX_QUEST_RANDOM_TYPE);
    }
    void Scene(const std::string& what, int scene) {
        // The event world's id is let through by itself; any other scene must lie in 0 to
        // MAX_SCENE - 1.
        if (scene != GlobalConfig::IE_SCENE_ID) Int(what, scene, 0, GlobalConfig::MAX_SCENE - 1);
    }
    void Records(const std::string& path, const std::vector<UpgradeObjectData>& objects,
                 const std::vector<RoomData>& rooms, const std::vector<EmployeeData>& staff) {
        constexpr int kWorlds = GlobalConfig::MAX_SCENE + 1;  // the event world too
        // The ceilings are products of the key ranges: worlds x names x ids is the number of
        // different upgrade records that can exist, and rooms and staff are counted the same way.
        Size(path + "m_UpgradeObjects", objects.size(),
             kWorlds * SaveRanges::kUpgradeNames * GlobalConfig::MAX_UPGRADE_ID);
        Size(path + "m_Rooms", rooms.size(), kWorlds * SaveRanges::kRoomTypes);
        Size(path + "m_Employees", staff.size(),
             kWorlds * SaveRanges::kEmployeeTypes * GlobalConfig::MAX_EMPLOYEE_ID);
        for (size_t i = 0; i < objects.size() && problem.empty(); ++i) {
            const std::string at = path + "m_UpgradeObjects[" + std::to_string(i) + "].";
            Int(at + "m_UpgradeName", ToInt(objects[i].m_UpgradeName), 0,
                SaveRanges::kUpgradeNames - 1);
            Int(at + "m_Id", objects[i].m_Id, 0, GlobalConfig::MAX_UPGRADE_ID - 1);
            Scene(at + "m_Scene", objects[i].m_Scene);
            // With the largest int as upper bound only a negative level can fail.
            Int(at + "m_Level", objects[i].m_Level, 0, std::numeric_limits<int>::max());
        }
        for (size_t i = 0; i < rooms.size() && problem.empty(); ++i) {
            const std::string at = path + "m_Rooms[" + std::to_string(i) + "].";
            Int(at + "m_RoomType", ToInt(rooms[i].m_RoomType), 0, SaveRanges::kRoomTypes - 1);
            Scene(at + "m_Scene", rooms[i].m_Scene);
        }
        for (size_t i = 0; i < staff.size() && problem.empty(); ++i) {
            const std::string at = path + "m_Employees[" + std::to_string(i) + "].";
            Int(at + "m_Type", ToInt(staff[i].m_Type), 0, SaveRanges::kEmployeeTypes - 1);
            Int(at + "m_Id", staff[i].m_Id, 0, GlobalConfig::MAX_EMPLOYEE_ID - 1);
            Scene(at + "m_Scene", staff[i].m_Scene);
        }
    }
    void Levels(const std::string& what, const std::vector<int>& levels, int most) {
        Size(what, levels.size(), most);
        for (size_t i = 0; i < levels.size() && problem.empty(); ++i)
            Int(what + "[" + std::to_string(i) + "]", levels[i], 0,
                std::numeric_limits<int>::max());
    }
};

}  // namespace

// Returns an empty string for an acceptable copy, otherwise the first problem as text. It works on
// scratch objects and leaves the player's state alone.
std::string RestoredCopyProblem(const nlohmann::json& copy) {
    if (!copy.is_object()) return "the copy is not a JSON object";
    Shape shape;
    const UserData proto;
    CloudFields(proto,
                [&](const char* name, const auto& field) { shape.Member(copy, "", name, field); });
    if (!shape.problem.empty()) return shape.problem;

    // Decoding waits until the shape has passed, so the range checks work on values that were
    // really present and of the right kind instead of on defaults.
    UserData u;
    from_json(copy, u);
    Ranges r;
    // World 1 is held at the top level of the copy, hence the empty prefix, and its day must be at
    // least 1.
    r.Economy("", u, 1);
    r.Quests("", u.m_QuestInfos, u.m_QuestProgress, u.m_CurrentQuests);
    r.RandomQuests("", u.m_QuestRandomInfos.size(), u.m_QuestRandomProgress.size(),
                   u.m_QuestRandomProgressUnit.size());
    r.Records("", u.m_UpgradeObjects, u.m_Rooms, u.m_Employees);
    r.Levels("m_TechLevels", u.m_TechLevels, PlayerInfo::kTechLevels);
    r.Int("m_UserName's length", static_cast<int>(SaveIO::CharCount(u.m_UserName)), 0,
          static_cast<int>(SaveIO::kMaxNameChars));
    r.Int("m_UserAvatar", u.m_UserAvatar, 0, GlobalConfig::MAX_CARD_ID - 1);
    r.Size("m_CardInfos", u.m_CardInfos.size(), GlobalConfig::MAX_CARD_ID);
    r.Size("m_LoanAccepts", u.m_LoanAccepts.size(),
           GlobalConfig::MAX_SCENE * GlobalConfig::MAX_DAY);
    for (size_t i = 0; i < u.m_LoanAccepts.size() && r.problem.empty(); ++i) {
        const LoanData& l = u.m_LoanAccepts[i];
        const std::string at = "m_LoanAccepts[" + std::to_string(i) + "].";
        r.Int(at + "m_day", l.m_day, 0, SaveIO::kMaxDay);
        // Uses Int and not Scene, so a loan gets no exemption for the event world's id.
        r.Int(at + "m_idScene", l.m_idScene, 0, GlobalConfig::MAX_SCENE - 1);
        r.Amount(at + "m_Amount", l.m_Amount, l.m_AmountUnit);
        r.Amount(at + "m_Payout", l.m_Payout, l.m_PayoutUnit);
    }
    // The pointers refer into `u`, which outlives the loop, so no world is copied.
    const std::pair<const char*, const WorldData*> worlds[] = {{"m_World2Data.", &u.m_World2Data},
                                                               {"m_World3Data.", &u.m_World3Data},
                                                               {"m_World4Data.", &u.m_World4Data}};
    for (const auto& [path, w] : worlds) {
        r.Economy(path, *w, 0);
        r.Quests(path, w->m_QuestInfos, w->m_QuestProgress, w->m_CurrentQuests);
        r.RandomQuests(path, w->m_QuestRandomInfos.size(), w->m_QuestRandomProgress.size(),
                       w->m_QuestRandomProgressUnit.size());
    }
    const IngameEventData& e = u.m_IngameEvent;
    r.Quests("m_IngameEvent.", e.m_QuestInfos, e.m_QuestProgress, e.m_CurrentQuests);
    r.Records("m_IngameEvent.", e.m_UpgradeObjects, e.m_Rooms, e.m_Employees);
    // The event has its own number of technologies, so its levels are held to IE_TECH_COUNT and
    // not to kTechLevels.
    r.Levels("m_IngameEvent.m_TechLevels", e.m_TechLevels, GlobalConfig::IE_TECH_COUNT);
    r.Size("m_IngameEvent.m_CardInfos", e.m_CardInfos.size(), GlobalConfig::MAX_CARD_ID);
    return r.problem;
}

// Returns an empty string when the copy was taken over, otherwise the reason for the refusal.
std::string PlayerInfo::RestoreCopy(std::string_view text, const std::function<void()>& keep) {
    std::string problem;
    nlohmann::json j;
    // Measured before parsing, so an oversized text never reaches the parser.
    if (text.size() > kMaxCopyBytes) {
        problem = "the copy is " + std::to_string(text.size()) + " bytes long";
    } else {
        // The last argument turns exceptions off: malformed text gives a discarded value, which
        // has to be tested before the document is used.
        j = nlohmann::json::parse(text, nullptr, false);
        problem = j.is_discarded() ? "the copy is not JSON" : RestoredCopyProblem(j);
    }
    if (!problem.empty()) {
        plat::Log::Warning("cloud copy refused: " + problem + "; the local state is kept");
        return problem;
    }
    // From here on the live state is overwritten field by field with no way back, so every check
    // has to come before this line.
    CloudFields(*this, [&j](const char* name, auto& value) { JsonFields::Read(j, name, value); });
    // Runs between the read and the save: the hook sees the restored values, and what it changes
    // in the player is there when SaveToLocal runs. An empty function is skipped.
    if (keep) keep();
    SaveToLocal();
    return {};
}

// Gives nullopt for text that is not JSON or whose top level is not an object. A caller that needs
// complete, in-range data has to check that separately.
std::optional<UserData> UserData::FromJson(std::string_view text) {
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    UserData u;
    from_json(j, u);
    return u;
}

}  // namespace mh
