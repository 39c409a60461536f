/*
 * Keeps the player's entry in one event league and a copy of that league's top. Update feeds real
 * time to Tick, which looks up the event and the database afresh, runs the timers and sends
 * requests; the answers come back through the On... handlers, which choose the league or replace
 * the lists. m_CurrentLeague decides which half of Tick runs: at 0 it looks for a league, above 0
 * it submits and reads. Since an answer may arrive after the event or league has changed, the
 * handlers test the state again before they use it.
 */
#include "core/IELeaderboardManager.h"

#include <algorithm>

#include "core/CardManager.h"
#include "core/EventManager.h"
#include "core/GameEvents.h"
#include "core/GameManager.h"
#include "core/GlobalConfig.h"
#include "core/IngameEventManager.h"
#include "core/PlayerInfo.h"
#include "nlohmann/json.hpp"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/PlayerPrefs.h"
#include "platform/SceneSingleton.h"
#include "services/CloudManager.h"

namespace mh {

namespace {

constexpr double kDaySeconds = 24 * 3600;

}  // namespace

IELeaderboardManager* IELeaderboardManager::Instance() {
    return plat::SceneSingleton<IELeaderboardManager>::Get();
}

void IELeaderboardManager::Awake() {
    plat::SceneSingleton<IELeaderboardManager>::Publish(this, this);
    // Published under the interface as well, so code that knows just ICloudLeaderboardHandler can
    // find this object; OnDestroy has to withdraw both.
    plat::SceneSingleton<ICloudLeaderboardHandler>::Publish(this, this);
    if (!transform()->parent()) plat::Engine::Get().DontDestroyOnLoad(gameObject());
}

void IELeaderboardManager::OnDestroy() {
    plat::SceneSingleton<IELeaderboardManager>::Withdraw(this);
    plat::SceneSingleton<ICloudLeaderboardHandler>::Withdraw(this);
}

void IELeaderboardManager::Start() {
    // A negative stored number counts as no league.
    m_CurrentLeague = std::max(0, plat::PlayerPrefs::GetInt(kLeaguePref, 0));
    if (plat::PlayerPrefs::GetInt(kCheaterPref, 0) == 1) m_Cheater = true;
    if (m_CurrentLeague > 0) StartLoops();
}

void IELeaderboardManager::Update() {
    Tick(plat::Time::unscaledDeltaTime());
}

CloudDatabase* IELeaderboardManager::ReadyDatabase() const {
    CloudDatabase* db = nullptr;
    // A source that was set replaces the game's lookup entirely: when it returns null there is no
    // fall back to CloudManager. Either way the database must also report itself initialized.
    if (m_DatabaseSource) {
        db = m_DatabaseSource();
    } else if (CloudManager::IsStartupDone()) {
        CloudManager* cloud = CloudManager::Instance();
        if (cloud && cloud->IsInitializeCloud) db = &cloud->CloudDatabaseManager();
    }
    return db && db->IsInitializeCloud ? db : nullptr;
}

LeaderboardEventView IELeaderboardManager::Event() const {
    if (m_EventSource) return m_EventSource();
    LeaderboardEventView ev;
    if (!IngameEventManager::CurrentEvent()) return ev;
    ev.current = true;
    ev.key = IngameEventManager::CurrentEventKey();
    ev.inside = IngameEventManager::m_Playing;
    ev.ended = IngameEventManager::IsEventEnded();
    // Milliseconds become seconds, so 90500 gives 90.5; a time already past gives 0.
    ev.secondsLeft =
        std::max<double>(0, static_cast<double>(IngameEventManager::GetEndTime()) / 1000.0);
    return ev;
}

LeaderboardPlayerView IELeaderboardManager::Me() const {
    if (m_PlayerSource) return m_PlayerSource();
    LeaderboardPlayerView me;
    GameManager* gm = GameManager::Instance();
    PlayerInfo* p = gm ? gm->m_PlayerInfo : nullptr;
    if (!p) return me;
    me.id = p->GetUniqueID();
    me.deviceId = p->GetDefaultUniqueID();
    me.name = p->GetUserName();
    me.avatar = p->GetUserAvatar();
    me.income = IngameEventManager::EventScore(*p);
    return me;
}

LeaderboardInfo IELeaderboardManager::MyEntry() const {
    LeaderboardPlayerView me = Me();
    LeaderboardInfo info;
    info.money = me.income;
    info.money.FixNumber();
    if (info.money.number < 0) info.money = BigNumber();
    info.userName = me.name;
    info.uniqueId = me.id;
    const int avatars = m_AvatarCount > 0 ? m_AvatarCount : GlobalConfig::MAX_CARD_ID;
    // Valid avatars run from 0 to avatars - 1: with 20 avatars, 19 is kept and 20 becomes 0.
    info.avatar = me.avatar >= 0 && me.avatar < avatars ? me.avatar : 0;
    return info;
}

void IELeaderboardManager::StartLoops() {
    m_StartedLeaderboard = true;
    // The submit timer starts full, but a first write can come sooner: the answer to the read
    // wanted below submits too when the player is inside the event.
    m_submitIn = kSubmitSeconds;
    m_fetchIn = kFirstFetchSeconds;
    m_readWanted = true;
}

void IELeaderboardManager::JoinLeague(int league) {
    // Both numbers start equal, which is what CheckRollOver needs before it may open the next
    // league.
    m_CurrentLeague = m_CurrentLeagueServer = league;
    plat::PlayerPrefs::SetInt(kLeaguePref, league);
    plat::Log::Info("leaderboard: joined league " + std::to_string(league));
    StartLoops();
}

void IELeaderboardManager::ForgetLeague() {
    m_CurrentLeague = 0;
    plat::PlayerPrefs::SetInt(kLeaguePref, 0);
    m_StartedLeaderboard = false;
    m_readWanted = false;
    // With the wait at 0, the next Tick that has a database and a current event asks for a league
    // without delay.
    m_countIn = 0;
}

void IELeaderboardManager::Tick(double seconds) {
    const LeaderboardEventView ev = Event();
    CloudDatabase* db = ReadyDatabase();
    // Without a database the last known answer is kept.
    if (db) m_Local = !db->IsSharedLeaderboard();
    if (m_CurrentLeague <= 0) {
        // No league yet: ask for the newest one while an event is current.
        m_countIn -= seconds;
        // The wait may run far below 0 while there is no database or event; the request then goes
        // out on the first Tick that has both. The pending flag keeps later Ticks from sending a
        // second one before the answer.
        if (db && ev.current && !m_countPending && m_countIn <= 0) FetchCurrentLeague();
        return;
    }
    if (!m_StartedLeaderboard) return;
    if (m_readWanted && db && ev.current) {
        // Cleared before the request, so a failed first read is not repeated here but left to the
        // fetch timer.
        m_readWanted = false;
        FetchLeaderboard();
    }
    m_submitIn -= seconds;
    if (m_submitIn <= 0) {
        // Adding the period keeps the overshoot: at -0.2 the next submit is due in 29.8 seconds.
        // The timer moves on even when the submit is not allowed, so that turn is skipped.
        m_submitIn += kSubmitSeconds;
        if (db && ev.current && ev.inside && !ev.ended) SubmitScoreAndSortData();
    }
    m_fetchIn -= seconds;
    if (m_fetchIn <= 0) {
        m_fetchIn += kFetchSeconds;
        if (db && ev.current && ev.inside) FetchLeaderboard();
    }
}

void IELeaderboardManager::FetchCurrentLeague() {
    CloudDatabase* db = ReadyDatabase();
    if (!db) return;
    // Set before the call: if the answer came within the call, setting it afterwards would leave
    // the flag up and block further requests from Tick.
    m_countPending = true;
    db->GetLeagueCountData(CloudCallBack(RequestID::RQ_LEAGUE_COUNT));
}

void IELeaderboardManager::FetchLeaderboard() {
    CloudDatabase* db = ReadyDatabase();
    const LeaderboardEventView ev = Event();
    if (!db || !ev.current || m_CurrentLeague <= 0) return;
    // The answer carries no event key, so the key asked for is kept here for the handlers to
    // compare.
    m_readEvent = ev.key;
    db->GetLeaderboardTop(CloudCallBack(RequestID::RQ_LEADERBOARD), ev.key, m_CurrentLeague,
                          Me().id);
}

void IELeaderboardManager::OnFetchCurrentLeagueSuccess(const std::string& data) {
    m_countPending = false;
    auto j = nlohmann::json::parse(data, nullptr, false);
    // Text that does not parse gives a discarded value, which is not an integer and fails here
    // instead of throwing. The range is tested as long long, before the cast, so a huge number
    // cannot wrap into a valid league.
    if (!j.is_number_integer() || j.get<long long>() < 1 || j.get<long long>() > 999999999) {
        plat::Log::Warning("leaderboard: the league count is not a league number: " +
                           data.substr(0, 40));
        m_countIn = kRetrySeconds;
        return;
    }
    const int n = static_cast<int>(j.get<long long>());
    if (m_CurrentLeague <= 0) {
        // The event may have gone while the request was under way. Then nothing is joined, and as
        // the wait is not reset, Tick asks again once an event is current.
        if (Event().current) JoinLeague(n);
    } else {
        // A player who has a league stays in it; just the newest known number moves.
        m_CurrentLeagueServer = n;
    }
}

void IELeaderboardManager::OnFetchCurrentLeagueNoData() {
    m_countPending = false;
    // A store that never held a count: its first league is 1.
    if (CloudDatabase* db = ReadyDatabase()) db->SetLeagueCountData(1);
    // Takes the normal answer path without waiting for the write above to be confirmed.
    OnFetchCurrentLeagueSuccess("1");
}

void IELeaderboardManager::OnFetchCurrentLeagueFailed() {
    m_countPending = false;
    m_countIn = kRetrySeconds;
}

void IELeaderboardManager::OnFetchLeaderboardSuccess(const std::string& data) {
    const LeaderboardEventView ev = Event();
    // A read of an event that is no longer the current one (a claim, a
    // reselection) says nothing about the current league.
    if (!ev.current || ev.key != m_readEvent || m_CurrentLeague <= 0) return;
    const int avatars = m_AvatarCount > 0 ? m_AvatarCount : GlobalConfig::MAX_CARD_ID;
    auto read = LeaderboardData::FromTopJson(data, avatars);
    if (!read) {
        plat::Log::Warning("leaderboard: a league read that is not a league was ignored");
        return;
    }
    if (m_Local) {
        // This device's own store: the player alone.
        const std::string me = Me().id;
        std::erase_if(read->infos, [&](const LeaderboardInfo& e) { return e.uniqueId != me; });
        // The count must match the filtered list, because it feeds m_UserCount and the roll-over
        // test below.
        read->m_Count = static_cast<int>(read->infos.size());
        read->Sort();
    }
    m_Fetched = true;
    // A copy, since the read list is moved into m_LeaderboardData further down. This one stays as
    // the server gave it, without the live entry merged in.
    m_LeaderboardFromServer = *read;
    m_RankFromServer = m_LeaderboardFromServer.GetMyRank(Me().id);
    m_UserCount = read->m_Count;
    if (!ev.inside) return;
    m_Synced = true;
    if (read->m_Count >= GlobalConfig::IE_USER_PER_LEAGUE) CheckRollOver(ev);
    m_LeaderboardData = std::move(*read);
    // Has to come after the new list is in place, which lacks the live score, and before the
    // event, so that listeners find the merged list and its rank.
    SubmitScoreAndSortData();
    EventManager::TriggerEvent(GameEvents::LeaderboardChanged);
}

void IELeaderboardManager::CheckRollOver(const LeaderboardEventView& ev) {
    // A count of 0 means none was read in this run, as after Start has resumed a saved league; no
    // league is opened then.
    if (m_CurrentLeagueServer <= 0 || m_CurrentLeagueServer != m_CurrentLeague) return;
    if (ev.secondsLeft < kDaySeconds) return;
    CloudDatabase* db = ReadyDatabase();
    if (!db) return;
    // The store moves the count only from the number given minus one, so a
    // client that raced another (or holds a stale count) changes nothing.
    ++m_CurrentLeagueServer;
    plat::Log::Info("leaderboard: league " + std::to_string(m_CurrentLeague) +
                    " is full; opening league " + std::to_string(m_CurrentLeagueServer));
    // The local count has already gone up, say from 4 to 5 with the player in 4, so the next read
    // of the full league stops at the first test instead of asking again.
    db->SetLeagueCountData(m_CurrentLeagueServer);
}

void IELeaderboardManager::OnFetchLeaderboardSuccessButNoData() {
    // This path merges and ranks nothing; the entry reaches the lists with a later read.
    const LeaderboardEventView ev = Event();
    CloudDatabase* db = ReadyDatabase();
    if (!db || !ev.current || !ev.inside || ev.key != m_readEvent || m_CurrentLeague <= 0) return;
    if (m_Cheater) return;
    LeaderboardInfo me = MyEntry();
    db->SubmitScoreToLeaderboard(ev.key, m_CurrentLeague, me.uniqueId, me.ToJsonString());
}

void IELeaderboardManager::OnFetchLeaderboardFailed() {
    // The fetch loop tries again.
}

void IELeaderboardManager::SubmitScoreAndSortData() {
    // Until a first read has filled the lists, the submit timer has no effect.
    if (!m_Fetched) return;
    LeaderboardInfo me = MyEntry();
    auto& top = m_LeaderboardData.m_Top100;
    // A list with room takes the player at any score. A full one takes them if they beat some row,
    // their own older row included, so a risen score is still updated.
    if (top.size() < static_cast<std::size_t>(LeaderboardData::kTop)) {
        m_LeaderboardData.AddOrUpdate(me);
    } else {
        for (const auto& e : top) {
            if (me.money.IsBiggerAndNotEquals(e.money)) {
                m_LeaderboardData.AddOrUpdate(me);
                // Leaves at once, because AddOrUpdate may change the list this loop walks over.
                break;
            }
        }
    }
    m_Rank = m_LeaderboardData.GetMyRank(me.uniqueId);
    const LeaderboardEventView ev = Event();
    CloudDatabase* db = ReadyDatabase();
    if (!ev.inside || !db || !ev.current || m_CurrentLeague <= 0) return;
    if (m_Cheater) {
        for (const auto& e : top) {
            if (e.uniqueId == me.uniqueId) {
                db->DeleteScoreFromLeaderboard(ev.key, m_CurrentLeague, me.uniqueId);
            }
        }
    } else {
        // Written even when the score is too low for the top list.
        db->SubmitScoreToLeaderboard(ev.key, m_CurrentLeague, me.uniqueId, me.ToJsonString());
    }
    const std::string device = Me().deviceId;
    if (!device.empty() && device != me.uniqueId) {
        auto it = std::find_if(top.begin(), top.end(),
                               [&](const LeaderboardInfo& e) { return e.uniqueId == device; });
        if (it != top.end()) {
            db->DeleteScoreFromLeaderboard(ev.key, m_CurrentLeague, device);
            // The row is held in two lists and must leave both. The rank is then taken again,
            // since a row above the player may have gone: with the old row at 3, place 5 becomes
            // 4.
            top.erase(it);
            std::erase_if(m_LeaderboardData.infos,
                          [&](const LeaderboardInfo& e) { return e.uniqueId == device; });
            m_Rank = m_LeaderboardData.GetMyRank(me.uniqueId);
        }
    }
}

int IELeaderboardManager::GetMyRankFromLeaderboard() {
    if (!m_Fetched || m_LeaderboardFromServer.m_Top100.empty()) return -1;
    // Ranked again with the present id, which may differ from the one used when the read arrived.
    m_RankFromServer = m_LeaderboardFromServer.GetMyRank(Me().id);
    return m_RankFromServer;
}

std::string IELeaderboardManager::RankText() const {
    if (!m_Fetched || !m_Synced) return {};
    return "#" + std::to_string(m_Rank);
}

}  // namespace mh
