#include "core/CloudDocument.h"

#include "core/JsonFields.h"
#include "core/PlayerInfo.h"

namespace mh {

namespace {

// The document's members, in PlayerInfo's declaration order. PlayerInfo and
// UserData carry them under the same names; the document adds m_idScene.
template <typename Self, typename V>
void CloudFields(Self& r, V v) {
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

nlohmann::ordered_json CloudDocument(const PlayerInfo& p) {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    auto put = [&j](const char* name, const auto& value) { JsonFields::Put(j, name, value); };
    CloudFields(p, put);
    put("m_idScene", p.m_idScene);
    return j;
}

std::string PlayerInfo::ToJsonString() const {
    return CloudDocument(*this).dump();
}

void from_json(const nlohmann::json& j, UserData& r) {
    CloudFields(r, [&j](const char* name, auto& value) { JsonFields::Read(j, name, value); });
    // Every card screen indexes the records by id - 1: a document from
    // outside may hold a short or reordered list.
    r.m_CardInfos = CardInfo::InIdOrder(r.m_CardInfos);
}

std::optional<UserData> UserData::FromJson(std::string_view text) {
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    UserData u;
    from_json(j, u);
    return u;
}

}  // namespace mh
