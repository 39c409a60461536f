// The event leaderboard: the league's top list and the manager's league
// choice, cadence, merge, roll-over and clean-ups, over an embedded store.

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>

#include "core/GlobalConfig.h"
#include "core/IELeaderboardManager.h"
#include "core/LeaderboardData.h"
#include "nlohmann/json.hpp"
#include "platform/Dispatcher.h"
#include "platform/Engine.h"
#include "platform/PlayerPrefs.h"
#include "services/CloudBackendContract.h"
#include "services/EmbeddedCloudBackend.h"
#include "support/SaveFixture.h"

namespace mh::test {
namespace {

using nlohmann::json;

// The amount is number x 1000^units, so Info("b", 1, 1) holds 1000. The avatar keeps its default.
LeaderboardInfo Info(const std::string& id, double number, int units = 0) {
    LeaderboardInfo i;
    i.money = BigNumber(number, units);
    i.userName = "n" + id;
    i.uniqueId = id;
    return i;
}

// Reduces a list to its ids in order, so that one comparison checks both the order and the length.
std::vector<std::string> Ids(const std::vector<LeaderboardInfo>& list) {
    std::vector<std::string> ids;
    for (const auto& e : list) ids.push_back(e.uniqueId);
    return ids;
}

TEST(LeaderboardData, SortsByMoneyMovingOnlyStrictlyGreaterAheadAndRanksFromOne) {
    struct Case {
        const char* what;
        std::vector<LeaderboardInfo> in;
        std::vector<std::string> order;
    };
    // The first case sets 999 against 1 at units 1, which is 1000. In the second, 1500 equals 1.5
    // at units 1 and so falls behind 1.9, although its number field is the largest.
    const Case cases[] = {
        {"units before mantissa", {Info("a", 999), Info("b", 1, 1), Info("c", 5)}, {"b", "a", "c"}},
        {"an unnormalised amount is its value",
         {Info("a", 2, 1), Info("b", 1500), Info("c", 1.9, 1)},
         {"a", "c", "b"}},
        {"equal moneys keep their order",
         {Info("b", 5), Info("c", 5), Info("a", 5)},
         {"b", "c", "a"}},
        // Ties are never swapped with each other directly, but the swap that
        // brings z ahead sends x behind y.
        {"a larger later entry swaps with the first tie",
         {Info("x", 1), Info("y", 1), Info("z", 3)},
         {"z", "y", "x"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LeaderboardData d(c.in);
        d.Sort();
        EXPECT_EQ(Ids(d.m_Top100), c.order);
        EXPECT_EQ(d.GetMyRank(c.order.front()), 1);
        // 101, one past the hundred places, is the rank of anyone who is not in the top list.
        EXPECT_EQ(d.GetMyRank("absent"), 101);
    }
    // The moneys run from 0 to 149, so p149 down to p50 fill the hundred places and p49 is the
    // first one cut off.
    std::vector<LeaderboardInfo> many;
    for (int i = 0; i < 150; ++i) many.push_back(Info("p" + std::to_string(i), i));
    LeaderboardData d(many);
    d.Sort();
    ASSERT_EQ(d.m_Top100.size(), 100u);
    EXPECT_EQ(d.m_Top100.front().uniqueId, "p149");
    EXPECT_EQ(d.GetMyRank("p50"), 100);
    EXPECT_EQ(d.GetMyRank("p49"), 101);
}

TEST(LeaderboardData, AddOrUpdateTakesNameAndAvatarAndOnlyAMoneyGreaterByTwoDecimals) {
    LeaderboardData d({Info("a", 5.001), Info("b", 4)});
    d.Sort();
    LeaderboardInfo a = Info("a", 5.004);
    a.userName = "renamed";
    a.avatar = 7;
    // The result tells whether the money rose or an entry was added. A refused money does not hold
    // back the name and avatar, which are taken over all the same.
    EXPECT_FALSE(d.AddOrUpdate(a)) << "5.004 rounds to the stored 5.00";
    EXPECT_EQ(d.m_Top100[0].userName, "renamed");
    EXPECT_EQ(d.m_Top100[0].avatar, 7);
    EXPECT_DOUBLE_EQ(d.m_Top100[0].money.number, 5.001);
    // The list is put back in order by the call itself; no Sort is needed before reading the ids.
    EXPECT_TRUE(d.AddOrUpdate(Info("b", 6)));
    EXPECT_EQ(Ids(d.m_Top100), (std::vector<std::string>{"b", "a"}));
    // A new entry is appended, and survives a later rebuild of the list.
    EXPECT_TRUE(d.AddOrUpdate(Info("me", 2000)));
    // Sort builds m_Top100 again from the entries behind it. That b still has 6 and not its first
    // 4 shows that updates reach those entries too, not just the visible list.
    d.Sort();
    EXPECT_EQ(d.GetMyRank("me"), 1);
    EXPECT_DOUBLE_EQ(d.m_Top100[1].money.number, 6);
}

TEST(LeaderboardData, EntriesFromOtherDevicesAreCheckedAndBadOnesLeftOut) {
    struct Case {
        const char* what;
        std::string entry;
        bool kept;
    };
    // Builds one entry whose name and id are sound, leaving the money and the trailing fields to
    // the case. Passing a field other than avatar for rest makes an entry without one.
    auto entry = [](const std::string& money, const std::string& rest = R"("avatar":3)") {
        return R"({"money":)" + money + R"(,"userName":"<b>x</b>","uniqueId":"p-1",)" + rest + "}";
    };
    // With 33 pictures the valid avatars are 0 to 32, so 33 is the first one refused. A missing
    // avatar is accepted, but one that is present must be in range.
    const Case cases[] = {
        {"a sound entry", entry(R"({"number":1.5,"units":2})"), true},
        {"no avatar", entry(R"({"number":1,"units":0})", R"("x":0)"), true},
        {"an avatar past the pictures", entry(R"({"number":1,"units":0})", R"("avatar":33)"),
         false},
        {"a negative avatar", entry(R"({"number":1,"units":0})", R"("avatar":-1)"), false},
        {"negative units", entry(R"({"number":1,"units":-1})"), false},
        {"units past any amount", entry(R"({"number":1,"units":100001})"), false},
        {"a negative mantissa", entry(R"({"number":-1,"units":0})"), false},
        {"a text mantissa", entry(R"({"number":"1","units":0})"), false},
        {"no money", R"({"userName":"x","uniqueId":"p-1"})", false},
        {"an id that is no path part", R"({"money":{"number":1,"units":0},"uniqueId":"a/b"})",
         false},
        {"a name that is no text",
         R"({"money":{"number":1,"units":0},"uniqueId":"p","userName":4})", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto read =
            LeaderboardData::FromTopJson(R"({"count":1,"rank":1,"top":[)" + c.entry + "]}", 33);
        // A bad entry costs only itself: the answer as a whole is still read, with an empty list.
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->infos.size(), c.kept ? 1u : 0u);
    }
    // These faults lie outside any single entry, such as a wrong root type, a missing or wrongly
    // typed list or a text cut short, so the whole answer is refused.
    for (const char* bad :
         {"", "[]", "{\"top\":{}}", "{\"count\":1}", "{\"count\":1,\"top\":[", "7"}) {
        EXPECT_FALSE(LeaderboardData::FromTopJson(bad, 33).has_value()) << bad;
    }
    // A name keeps its characters as text (the list draws no markup).
    auto read = LeaderboardData::FromTopJson(
        R"({"count":1,"top":[)" + entry(R"({"number":1,"units":0})") + "]}", 33);
    EXPECT_EQ(read->infos[0].userName, "<b>x</b>");
}

/// This device's store, or one that calls itself shared (as a server
/// would), counting the writes and removals it serves.
class CountingStore : public EmbeddedCloudBackend {
  public:
    CountingStore(std::string file, bool shared)
        : EmbeddedCloudBackend(std::move(file)), m_shared(shared) {}
    // The manager's league is local when this is false, and the other players' entries are then
    // left out.
    bool IsShared() const override { return m_shared; }
    // Writes are counted when they are asked for, before the store has served them, so a failed
    // write would count as well.
    void SetRaw(const CloudPath& path, std::string text, std::optional<int> priority,
                CloudDone done) override {
        if (path.kind() == CloudPathKind::LeagueEntry) ++entryWrites;
        if (path.kind() == CloudPathKind::LeagueCount) ++countWrites;
        // Must come before done is moved into the base call, because it replaces done with the
        // wrapped version.
        Track(done);
        EmbeddedCloudBackend::SetRaw(path, std::move(text), priority, std::move(done));
    }
    void Remove(const CloudPath& path, CloudDone done) override {
        if (path.kind() == CloudPathKind::LeagueEntry) removed.push_back(path.playerId());
        Track(done);
        EmbeddedCloudBackend::Remove(path, std::move(done));
    }
    void Get(const CloudPath& path, CloudDone done) override {
        Track(done);
        EmbeddedCloudBackend::Get(path, std::move(done));
    }
    // Wraps the callback so that open falls only after the inner one has returned. A request that
    // the callback starts raises open before its own share is taken off, so open cannot touch 0 in
    // the middle of a chain. The wrapper holds this, so the store must outlive its requests.
    void Track(CloudDone& done) {
        ++open;
        done = [this, inner = std::move(done)](CloudResult r) {
            inner(std::move(r));
            --open;
        };
    }
    // Atomic because answers may complete on a worker thread while the test's thread waits for
    // open to reach 0.
    std::atomic<int> entryWrites{0}, countWrites{0}, open{0};
    std::vector<std::string> removed;  // worker-side pushes happen before completion

  private:
    bool m_shared;
};

// Runs a real manager over a store file in the fixture's own directory. A test calls Seed, then
// Make, then Run. Some call TearDown and SetUp themselves to start over; that does not reset event
// and me, which keep whatever the test last gave them.
class LeaderboardManagerTest : public SaveFixture {
  protected:
    void SetUp() override {
        SaveFixture::SetUp();
        // Drops callbacks left over from earlier work, which could refer to objects that no longer
        // exist.
        plat::MainThreadDispatcher::Clear();
    }
    void TearDown() override {
        // The database goes before the backend it works on, and the queue is emptied last, once
        // neither can add to it.
        db.reset();
        CloudDatabase::InstallBackend(nullptr);
        plat::MainThreadDispatcher::Clear();
        SaveFixture::TearDown();
    }

    /// A store file holding `count` (empty: none) and league `league` of
    /// "ev" with `entries` others, written before the store opens.
    void Seed(const std::string& count, int league = 1, int entries = 0, double money = 5) {
        // The moneys repeat in a cycle of seven: with money 5 they are 5 to 11 at units 1. Each
        // entry is stored as a text holding JSON, not as a nested object.
        json leagues = json::object();
        for (int i = 0; i < entries; ++i) {
            LeaderboardInfo e = Info("other" + std::to_string(i), money + i % 7, 1);
            leagues["ev"]["League" + std::to_string(league)][e.uniqueId] = e.ToJsonString();
        }
        json file = {{"UserProfile", json::object()}, {"LeagueCount", count}, {"Leagues", leagues}};
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before Make opens it.
        std::ofstream(m_dir.file("cloud.json")) << file.dump();
    }

    // The order matters: the backend is installed before the database initialises, and the saved
    // league and the sources are set before Start. The sources read event and me anew on every
    // call, so a test can change either while the manager runs.
    IELeaderboardManager& Make(bool shared, int savedLeague = 0) {
        auto backend = std::make_shared<CountingStore>(m_dir.file("cloud.json"), shared);
        store = backend.get();
        CloudDatabase::InstallBackend(backend);
        db = std::make_unique<CloudDatabase>();
        db->InitializeDatabase();
        // With 0 nothing is saved, which leaves the manager to choose a league itself.
        if (savedLeague > 0)
            plat::PlayerPrefs::SetInt(IELeaderboardManager::kLeaguePref, savedLeague);
        auto* m =
            plat::Engine::Get().CreateObject("Leaderboard")->AddComponent<IELeaderboardManager>();
        m->m_DatabaseSource = [this] { return db.get(); };
        m->m_EventSource = [this] { return event; };
        m->m_PlayerSource = [this] { return me; };
        m->m_AvatarCount = 33;
        m->Start();
        return *m;
    }

    /// Runs the loops for `seconds` in 1 s steps, letting every answer land.
    void Run(IELeaderboardManager& m, double seconds) {
        // Waiting after every simulated second keeps the timing exact: each answer has landed
        // before the next tick, however slow the store is.
        for (double t = 0; t < seconds; t += 1) {
            m.Tick(1);
            Settle();
        }
    }
    void Settle() {
        // Both conditions are needed, since a finished request may have left work for the main
        // thread and that work may start a new request. On a timeout the ASSERT leaves only
        // Settle, so Run goes on with the test marked as failed.
        ASSERT_TRUE(PumpMainThreadUntil(
            [this] { return store->open == 0 && plat::MainThreadDispatcher::Pending() == 0; }, 10));
    }
    // Looks into the store itself and not at the manager's lists, to prove what was really
    // written.
    std::optional<std::string> Stored(const std::string& id, int league = 1) {
        auto a = CloudGet(*store, *CloudPath::LeagueEntry("ev", league, id));
        if (!a.result.exists) return std::nullopt;
        return a.result.rawJson;
    }
    std::string Count() { return CloudGet(*store, CloudPath::LeagueCount()).result.rawJson; }

    // By default the event is current, entered and not over, with three days left, well above the
    // one day needed to open a new league.
    LeaderboardEventView event{true, "ev", true, false, 3 * 24 * 3600.0};
    // The two ids are equal while the player is not signed in. The income is 50000, above the
    // default seeded entries, which reach 11000 at most.
    LeaderboardPlayerView me{"me", "me", "Me", 4, BigNumber(50, 1)};
    std::unique_ptr<CloudDatabase> db;
    // Not owned: it points into the installed backend and is invalid from TearDown until the next
    // Make.
    CountingStore* store = nullptr;
};

TEST_F(LeaderboardManagerTest, ThePlayerJoinsTheNewestLeagueOrLeagueOneOfAFreshStore) {
    Seed("3");
    auto& m = Make(true);
    Run(m, 1);
    EXPECT_EQ(m.m_CurrentLeague, 3);
    EXPECT_EQ(plat::PlayerPrefs::GetInt(IELeaderboardManager::kLeaguePref), 3);
    EXPECT_TRUE(m.m_StartedLeaderboard);
    // The first second settles the league and the next one brings the first read and its write.
    Run(m, 1);
    EXPECT_TRUE(Stored("me", 3)) << "the first read of an empty league writes the entry";

    // A saved league is kept, and the count is not asked for.
    TearDown();
    SetUp();
    Seed("9");
    auto& saved = Make(true, 2);
    Run(saved, 2);
    EXPECT_EQ(saved.m_CurrentLeague, 2);
    // Still 0 although the store says 9, which shows that the count was never read.
    EXPECT_EQ(saved.m_CurrentLeagueServer, 0);

    // A store that never held a count starts at league 1.
    TearDown();
    // The restart has to clear the saved league as well, or the manager would stay in league 2
    // instead of choosing.
    SetUp();
    Seed("");
    auto& fresh = Make(true);
    Run(fresh, 2);
    EXPECT_EQ(fresh.m_CurrentLeague, 1);
    EXPECT_EQ(Count(), "1");

    // With no event current nothing is chosen; after the claim forgets the
    // league, the next current event chooses again.
    fresh.ForgetLeague();
    event.current = false;
    // Long enough for a submit and more to fall due, so the missing choice is not just a matter of
    // waiting.
    Run(fresh, 40);
    EXPECT_EQ(fresh.m_CurrentLeague, 0);
    event.current = true;
    Run(fresh, 1);
    EXPECT_EQ(fresh.m_CurrentLeague, 1);
}

TEST_F(LeaderboardManagerTest, ItSubmitsEveryThirtySecondsInsideTheEventAndReadsAt45ThenEvery30) {
    // The five others hold 5000 to 9000, so the player's 50000 gives place 1.
    Seed("1", 1, 5);
    auto& m = Make(true);
    Run(m, 2);  // joined, first read synced and submitted
    EXPECT_TRUE(m.m_Fetched);
    EXPECT_TRUE(m.m_Synced);
    EXPECT_EQ(store->entryWrites, 1);
    EXPECT_EQ(m.RankText(), "#1");
    const int early = store->entryWrites;
    // The runs end one second past each due time: at 31, 46 and 76 seconds after the start.
    Run(m, 29);  // 30 s after the loops started: one submit
    EXPECT_EQ(store->entryWrites, early + 1);
    Run(m, 15);  // 45 s: the read submits again
    EXPECT_EQ(store->entryWrites, early + 2);
    Run(m, 30);  // 60 s submit and 75 s read
    EXPECT_EQ(store->entryWrites, early + 4);

    // In a bank world: no submit, no read, and the ended event takes none.
    event.inside = false;
    Run(m, 60);
    EXPECT_EQ(store->entryWrites, early + 4);
    event.inside = true;
    event.ended = true;
    const int atEnd = store->entryWrites;
    // Thirty seconds bring one submit and one read due. A single extra write therefore means that
    // the submit was skipped.
    Run(m, 30);
    EXPECT_EQ(store->entryWrites, atEnd + 1) << "only the read's own submit";
}

TEST_F(LeaderboardManagerTest, AReadInABankWorldRanksTheClaimButLeavesTheListAlone) {
    // All 150 hold between 100000 and 106000, above the player's 50000. More than a hundred are
    // needed to push the player out of the top list.
    Seed("1", 1, 150, 100);
    event.inside = false;
    auto& m = Make(true);
    EXPECT_EQ(m.GetMyRankFromLeaderboard(), -1) << "nothing read yet";
    Run(m, 2);
    EXPECT_TRUE(m.m_Fetched);
    EXPECT_FALSE(m.m_Synced);
    // The count covers the whole league, while the list read with it stops at a hundred.
    EXPECT_EQ(m.m_UserCount, 150);
    EXPECT_EQ(m.m_LeaderboardFromServer.m_Top100.size(), 100u);
    EXPECT_TRUE(m.m_LeaderboardData.m_Top100.empty());
    // -1 means that nothing has been read, 101 that a list was read and the player is not in it.
    // The claim has to tell the two apart.
    EXPECT_EQ(m.GetMyRankFromLeaderboard(), 101);
    EXPECT_EQ(m.RankText(), "");
    EXPECT_EQ(store->entryWrites, 0);
}

TEST_F(LeaderboardManagerTest, APlayerBelowAFullTopIsNotMergedAndShowsPlace101) {
    Seed("1", 1, 120, 100);  // every entry above the player's 50K
    auto& m = Make(true);
    Run(m, 2);
    EXPECT_EQ(m.m_LeaderboardData.m_Top100.size(), 100u);
    EXPECT_EQ(m.m_Rank, 101);
    EXPECT_EQ(m.RankText(), "#101");
    EXPECT_TRUE(Stored("me")) << "the entry is still written";
    // The entries hold 100 to 106 at units 1, with 17 of each from 101 up. Three groups, 51
    // entries, are above 103 and 17 equal it, so the player lands between places 52 and 69.
    me.income = BigNumber(103, 1);
    // Called directly, without waiting for the loop; the new rank is there as soon as it returns.
    m.SubmitScoreAndSortData();
    EXPECT_LT(m.m_Rank, 101);
}

TEST_F(LeaderboardManagerTest, AFullLeagueOpensTheNextOnlyFromTheNewestLeagueWithADayLeft) {
    struct Case {
        const char* what;
        std::string count;
        double hoursLeft;
        std::string after;
    };
    // 25 and 23 hours lie on either side of the one-day limit. In the last case the league is just
    // as full, but league 2 is already open, so the count stays.
    const Case cases[] = {
        {"25 h left", "1", 25, "2"},
        {"23 h left", "1", 23, "1"},
        {"not the newest league", "2", 25, "2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Seed(c.count, 1, GlobalConfig::IE_USER_PER_LEAGUE);
        event.secondsLeft = c.hoursLeft * 3600;
        auto& m = Make(true, 1);
        // A saved league keeps the manager from asking for the count, so the number it would have
        // learned is set by hand.
        m.m_CurrentLeagueServer = std::stoi(c.count);
        Run(m, 2);
        EXPECT_EQ(m.m_UserCount, GlobalConfig::IE_USER_PER_LEAGUE);
        EXPECT_EQ(Count(), c.after);
        EXPECT_EQ(m.m_CurrentLeague, 1) << "the player stays";
        // Each case needs its own store file. The SetUp after the last one leaves the fixture
        // ready for the TearDown that GoogleTest runs at the end.
        TearDown();
        SetUp();
    }
}

TEST_F(LeaderboardManagerTest,
       AFlaggedPlayerIsRemovedNeverWrittenAndASignedInPlayerDropsTheDeviceEntry) {
    Seed("1", 1, 3);
    auto& m = Make(true, 1);
    Run(m, 1);
    EXPECT_TRUE(Stored("me"));
    // The flag is static, so it has to be put back below or every later manager would treat its
    // player as flagged.
    IELeaderboardManager::m_Cheater = true;
    const int writes = store->entryWrites;
    // 45 seconds take in both a submit and a read, so neither path may write the entry.
    Run(m, 45);
    EXPECT_EQ(store->entryWrites, writes);
    EXPECT_FALSE(Stored("me"));
    IELeaderboardManager::m_Cheater = false;

    // Signed in: the entry moves from the device id to the signed-in id.
    TearDown();
    SetUp();
    Seed("1", 1, 3);
    auto& again = Make(true, 1);
    Run(again, 2);
    ASSERT_TRUE(Stored("me"));
    // Only the current id changes; the device id stays "me", which is how the manager knows which
    // old entry to drop.
    me.id = "signed-in";
    Run(again, 45);
    EXPECT_FALSE(Stored("me"));
    EXPECT_TRUE(Stored("signed-in"));
    // 101 means that the old id is gone from the list in memory too, not just from the store.
    EXPECT_EQ(again.m_LeaderboardData.GetMyRank("me"), 101);
    EXPECT_EQ(again.m_LeaderboardData.GetMyRank("signed-in"), 1);
}

TEST_F(LeaderboardManagerTest, WithThisDevicesOwnStoreTheLeagueIsLocalAndHoldsThePlayerAlone) {
    // The 30 others all hold more than the player. Had they been read, the player could not be
    // first.
    Seed("1", 1, 30, 100);
    auto& m = Make(false);
    Run(m, 2);
    EXPECT_TRUE(m.m_Local);
    ASSERT_EQ(m.m_LeaderboardData.m_Top100.size(), 1u);
    EXPECT_EQ(m.m_LeaderboardData.m_Top100[0].uniqueId, "me");
    EXPECT_EQ(m.RankText(), "#1");
}

}  // namespace
}  // namespace mh::test
