#include "services/CloudBackend.h"

#include <initializer_list>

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

}  // namespace mh
