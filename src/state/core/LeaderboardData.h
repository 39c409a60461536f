#pragma once
// One league of the event leaderboard as the game holds it: the entries read
// from the cloud and the top list drawn from them.
//
// An entry is the JSON object
//   {"money": {"number": mantissa, "units": power of 1000}, "userName": text,
//    "uniqueId": player id, "avatar": index}
// Entries come from other players' devices, so each is checked before it is
// kept (LeaderboardInfo::FromJson); a bad one is left out, never drawn.
//
// The top list is ordered by money, highest first, by an exchange sort in
// which only strictly more money moves an entry ahead: equal moneys keep the
// order they came in, which for a league read from the server is by player
// id.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/BigNumber.h"
#include "nlohmann/json_fwd.hpp"

namespace mh {

struct LeaderboardInfo {
    BigNumber money;
    std::string userName;
    std::string uniqueId;
    int avatar = 0;

    /// The entry of `j`, or none when it is not one: money missing, a
    /// mantissa that is negative or not finite, units outside 0 to
    /// kMaxUnits, an empty or unsafe id, a name that is not text, an avatar
    /// outside 0 to avatarCount - 1. A missing name reads as empty.
    static std::optional<LeaderboardInfo> FromJson(const nlohmann::json& j, int avatarCount);
    /// The entry's JSON text, members in the order above.
    std::string ToJsonString() const;

    /// Units past the unit letters' table are still shown as numbers; past
    /// this an amount is not one a game can reach.
    static constexpr int kMaxUnits = 100000;
};

class LeaderboardData {
  public:
    LeaderboardData() = default;
    /// The entries as read, in their order.
    explicit LeaderboardData(std::vector<LeaderboardInfo> infos) : infos(std::move(infos)) {}

    /// The league as read.
    std::vector<LeaderboardInfo> infos;
    /// At most kTop entries, highest money first.
    std::vector<LeaderboardInfo> m_Top100;
    /// Entries in the league (the read's count; infos may hold only its top).
    int m_Count = 0;

    static constexpr int kTop = 100;

    /// m_Top100 = infos, sorted, cut to kTop.
    void Sort();
    /// Merges `info` into the top list: an entry of the same id takes over
    /// the name and avatar, and the money when `info`'s is greater by the
    /// 2-decimal compare (then true); a new id is appended (true). The list
    /// is sorted and cut to kTop either way; infos gets the same change.
    bool AddOrUpdate(LeaderboardInfo info);
    /// 1-based place of `id` in the top list, or kTop + 1.
    int GetMyRank(std::string_view id) const;
    const std::vector<LeaderboardInfo>& GetTop100() const { return m_Top100; }

    /// A top read: {"count": n, "rank": r, "top": [entry, ...]}. Bad entries
    /// are left out. None when the text is not such an object.
    static std::optional<LeaderboardData> FromTopJson(std::string_view text, int avatarCount);

    /// The exchange sort of the top list.
    static void ExchangeSort(std::vector<LeaderboardInfo>& list);
};

}  // namespace mh
