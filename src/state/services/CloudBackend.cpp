/*
 * Builds the checked paths of the cloud store and ranks a league's entries by money. The factories
 * put ids and event keys through IsSafePathComponent, so a joined path splits back into the same
 * parts for a separator outside that character set. GetTop serves a backend that does not override
 * it: it reads the whole league through Get, and LeagueTopOfWhole turns the text into count, rank
 * and top list within the completion.
 */
#include "services/CloudBackend.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "nlohmann/json.hpp"

namespace mh {

bool IsSafePathComponent(std::string_view part) {
    if (part.empty() || part.size() > kMaxPathComponent) return false;
    for (char c : part) {
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                  c == '_' || c == '.' || c == '-';
        if (!ok) return false;
    }
    return true;
}

std::optional<CloudPath> CloudPath::PlayerDocument(std::string_view playerId) {
    if (!IsSafePathComponent(playerId)) return std::nullopt;
    CloudPath p;
    p.m_kind = CloudPathKind::PlayerDocument;
    p.m_playerId = playerId;
    return p;
}

CloudPath CloudPath::LeagueCount() {
    // A default-constructed path already has the LeagueCount kind.
    return CloudPath();
}

std::optional<CloudPath> CloudPath::League(std::string_view eventKey, int league) {
    if (!IsSafePathComponent(eventKey)) return std::nullopt;
    CloudPath p;
    p.m_kind = CloudPathKind::League;
    p.m_eventKey = eventKey;
    p.m_league = league;
    return p;
}

std::optional<CloudPath> CloudPath::LeagueEntry(std::string_view eventKey, int league,
                                                std::string_view playerId) {
    auto p = League(eventKey, league);
    if (!p || !IsSafePathComponent(playerId)) return std::nullopt;
    p->m_kind = CloudPathKind::LeagueEntry;
    p->m_playerId = playerId;
    return p;
}

CloudPath CloudPath::LeagueNode() const {
    CloudPath p = *this;
    if (p.m_kind == CloudPathKind::LeagueEntry) {
        p.m_kind = CloudPathKind::League;
        p.m_playerId.clear();
    }
    return p;
}

std::string CloudPath::Joined(char sep) const {
    auto join = [sep](std::initializer_list<std::string_view> parts) {
        std::string s;
        for (std::string_view p : parts) {
            if (!s.empty()) s += sep;
            s += p;
        }
        return s;
    };
    switch (m_kind) {
        case CloudPathKind::PlayerDocument:
            return join({"UserData", "UserProfile", m_playerId});
        case CloudPathKind::LeagueCount:
            return join({"Leaderboard", "LeagueCount"});
        case CloudPathKind::League:
            return join({"Leaderboard", m_eventKey, LeagueName()});
        case CloudPathKind::LeagueEntry:
            return join({"Leaderboard", m_eventKey, LeagueName(), m_playerId});
    }
    return {};
}

std::string CloudPath::Text() const {
    return Joined('/');
}

namespace {

// units * 1000 + the normalised mantissa; 0 for money of another shape.
double RankValue(const nlohmann::json& entry) {
    if (!entry.is_object() || !entry.contains("money")) return 0;
    const auto& money = entry["money"];
    if (!money.is_object() || !money.contains("number") || !money.contains("units")) return 0;
    if (!money["number"].is_number() || !money["units"].is_number_integer()) return 0;
    double m = money["number"].get<double>();
    long long u = money["units"].get<long long>();
    // Besides sorting out unusable money, this keeps the loops below finite: infinity divided by
    // 1000 never drops under 1000.
    if (!std::isfinite(m) || m <= 0 || u < 0) return 0;
    // Brings the mantissa under 1000 so that units decide first: number 2500 with units 1 becomes
    // 2.5 with units 2, value 2002.5. A number below 1 at units 0 stays as it is.
    while (m >= 1000) {
        m /= 1000;
        ++u;
    }
    while (m < 1 && u > 0) {
        m *= 1000;
        --u;
    }
    return static_cast<double>(u) * 1000 + m;
}

}  // namespace

std::string LeagueTopOfWhole(const std::string& leagueJson, const std::string& playerId) {
    // With exceptions off, bad text gives a discarded value, which is no object and so ends in the
    // empty string.
    auto league = nlohmann::json::parse(leagueJson, nullptr, false);
    if (!league.is_object()) return {};
    struct Ranked {
        double value;
        const std::string* id;
        const nlohmann::json* entry;
    };
    // The pointers lead into league, which must stay unchanged until out is built.
    std::vector<Ranked> ranked;
    for (auto it = league.begin(); it != league.end(); ++it) {
        ranked.push_back({RankValue(it.value()), &it.key(), &it.value()});
    }
    std::sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
        return a.value != b.value ? a.value > b.value : *a.id < *b.id;
    });
    nlohmann::json out = {{"count", ranked.size()}, {"rank", 0}, {"top", nlohmann::json::array()}};
    for (std::size_t i = 0; i < ranked.size(); ++i) {
        // Places count from 1. The loop goes on past kLeagueTop, so a player at place 250 still
        // gets a rank.
        if (*ranked[i].id == playerId) out["rank"] = i + 1;
        if (i < static_cast<std::size_t>(kLeagueTop)) out["top"].push_back(*ranked[i].entry);
    }
    return out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void CloudBackend::GetTop(const CloudPath& league, const std::string& playerId, CloudDone done) {
    // Only a league that was found is rewritten; a fault, a time-out or an empty league reaches
    // done as it came.
    Get(league, [playerId, done = std::move(done)](CloudResult r) {
        if (r.completion == CloudCompletion::Completed && r.exists) {
            std::string top = LeagueTopOfWhole(r.rawJson, playerId);
            r = top.empty() ? CloudResult::Fault("the league is not a JSON object")
                            : CloudResult::Found(std::move(top));
        }
        done(std::move(r));
    });
}

}  // namespace mh
