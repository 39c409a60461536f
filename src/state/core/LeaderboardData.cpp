/*
 * Reads leaderboard entries from JSON, ranks them by money and merges single updates. FromTopJson
 * checks each entry through LeaderboardInfo::FromJson and then calls Sort. Two lists are kept:
 * infos holds the entries in arrival order and untrimmed, while m_Top100 is a sorted copy cut to
 * kTop, from which ranks are read. Sort rebuilds m_Top100 from infos, so a change made to m_Top100
 * alone would be lost at the next Sort.
 */
#include "core/LeaderboardData.h"

#include <algorithm>
#include <cmath>

#include "nlohmann/json.hpp"
#include "services/CloudBackend.h"

namespace mh {

using nlohmann::json;

// Money and uniqueId are required. The name and avatar may be absent and then keep their defaults,
// but one that is present with a wrong type or range rejects the whole entry.
std::optional<LeaderboardInfo> LeaderboardInfo::FromJson(const json& j, int avatarCount) {
    if (!j.is_object()) return std::nullopt;
    auto money = j.find("money");
    if (money == j.end() || !money->is_object()) return std::nullopt;
    auto number = money->find("number");
    auto units = money->find("units");
    if (number == money->end() || units == money->end() || !number->is_number() ||
        !units->is_number_integer()) {
        return std::nullopt;
    }
    const double mantissa = number->get<double>();
    const long long unit = units->get<long long>();
    // The unit is checked as a long long, before the cast to int below could cut a huge value down
    // to one that looks valid.
    if (!std::isfinite(mantissa) || mantissa < 0 || unit < 0 || unit > kMaxUnits) {
        return std::nullopt;
    }
    LeaderboardInfo info;
    info.money = BigNumber(mantissa, static_cast<int>(unit));
    auto id = j.find("uniqueId");
    if (id == j.end() || !id->is_string() || !IsSafePathComponent(id->get<std::string>())) {
        return std::nullopt;
    }
    info.uniqueId = id->get<std::string>();
    auto name = j.find("userName");
    if (name != j.end()) {
        if (!name->is_string()) return std::nullopt;
        info.userName = name->get<std::string>();
    }
    auto avatar = j.find("avatar");
    if (avatar != j.end()) {
        if (!avatar->is_number_integer()) return std::nullopt;
        const long long a = avatar->get<long long>();
        if (a < 0 || a >= avatarCount) return std::nullopt;
        info.avatar = static_cast<int>(a);
    }
    return info;
}

std::string LeaderboardInfo::ToJsonString() const {
    nlohmann::ordered_json j;
    j["money"] = {{"number", money.number}, {"units", money.units}};
    j["userName"] = userName;
    j["uniqueId"] = uniqueId;
    j["avatar"] = avatar;
    // A name from the player's own profile that is not valid UTF-8 is
    // written with replacement characters rather than failing the write.
    return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

// Sorts in place, largest money first, in quadratic time. Equal amounts are never swapped with
// each other directly, yet their order can still change: 5a, 5b, 9 becomes 9, 5b, 5a.
void LeaderboardData::ExchangeSort(std::vector<LeaderboardInfo>& list) {
    for (std::size_t i = 0; i + 1 < list.size(); ++i) {
        for (std::size_t j = i + 1; j < list.size(); ++j) {
            if (list[j].money.IsBiggerAndNotEquals(list[i].money)) std::swap(list[i], list[j]);
        }
    }
}

void LeaderboardData::Sort() {
    m_Top100 = infos;
    ExchangeSort(m_Top100);
    if (m_Top100.size() > static_cast<std::size_t>(kTop)) m_Top100.resize(kTop);
}

// Returns whether the money was taken: true for an id new to m_Top100, even if the trim then drops
// it, and false when the listed amount stays. Name and avatar are updated either way.
bool LeaderboardData::AddOrUpdate(LeaderboardInfo info) {
    auto same = [&](const LeaderboardInfo& e) { return e.uniqueId == info.uniqueId; };
    info.money.FixNumber();
    bool changed = true;
    auto it = std::find_if(m_Top100.begin(), m_Top100.end(), same);
    if (it != m_Top100.end()) {
        it->userName = info.userName;
        it->avatar = info.avatar;
        it->money.FixNumber();
        // Both amounts have been through FixNumber by now, so they are compared in the same form.
        // An amount that is not bigger leaves the listed one in place.
        changed = info.money.IsBiggerAndNotEqualsRelative(it->money);
        if (changed) it->money = info.money;
    } else {
        m_Top100.push_back(info);
    }
    ExchangeSort(m_Top100);
    if (m_Top100.size() > static_cast<std::size_t>(kTop)) m_Top100.resize(kTop);
    // The league copy follows, so a later Sort keeps the merged entry.
    auto inInfos = std::find_if(infos.begin(), infos.end(), same);
    if (inInfos == infos.end()) {
        infos.push_back(info);
        // Only an id that infos did not hold raises the count; an update of a known one leaves it.
        ++m_Count;
    } else {
        inInfos->userName = info.userName;
        inInfos->avatar = info.avatar;
        if (changed) inInfos->money = info.money;
    }
    return changed;
}

int LeaderboardData::GetMyRank(std::string_view id) const {
    for (std::size_t i = 0; i < m_Top100.size(); ++i) {
        if (m_Top100[i].uniqueId == id) return static_cast<int>(i) + 1;
    }
    // One past the last possible place stands for not being on the list.
    return kTop + 1;
}

std::optional<LeaderboardData> LeaderboardData::FromTopJson(std::string_view text,
                                                            int avatarCount) {
    // With exceptions off, malformed text gives a discarded value, which is no object and so ends
    // in the nullopt below.
    json j = json::parse(text, nullptr, false);
    if (!j.is_object()) return std::nullopt;
    auto top = j.find("top");
    auto count = j.find("count");
    if (top == j.end() || !top->is_array() || count == j.end() || !count->is_number_integer()) {
        return std::nullopt;
    }
    LeaderboardData data;
    for (const auto& e : *top) {
        // An entry that fails its checks is skipped and the rest still load.
        if (auto info = LeaderboardInfo::FromJson(e, avatarCount)) {
            data.infos.push_back(std::move(*info));
        }
    }
    // The count is taken from the document, not from the entries read, so it can be larger than
    // infos. Clamping to 0 to 2^30 comes before the cast so that it fits an int.
    data.m_Count = static_cast<int>(std::clamp<long long>(count->get<long long>(), 0, 1 << 30));
    data.Sort();
    return data;
}

}  // namespace mh
