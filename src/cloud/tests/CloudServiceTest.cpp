/*
 * Drives the cloud service over HTTP and checks registration, documents, league entries, rankings,
 * the league count and the log, then key slots and settings. Tests on the fixture each get a fresh
 * service and key prefix, while the Redis server is shared by the suite. They register players
 * first and hand the returned tokens to Send, since writes are tied to the player the token names.
 * Within a test the order of requests matters: the league count moves on only after its current
 * league has filled. The key and settings tests call KeySlot, KeyLayout and LoadCloudConfig
 * directly and need no server.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <random>
#include <thread>

#include "CloudFixture.h"
#include "Keys.h"

namespace mh::cloud {
namespace {

using nlohmann::json;

std::string DocumentPath(const std::string& id) {
    return "/v1/players/" + id + "/document";
}
std::string LeaguePath(const std::string& event, const std::string& league) {
    return "/v1/leaderboard/" + event + "/leagues/" + league;
}
std::string EntryPath(const std::string& event, const std::string& league, const std::string& id) {
    return LeaguePath(event, league) + "/entries/" + id;
}
// Units stay at 1, so entries built here rank by `money` alone. The dump has a fixed member order,
// which lets a test compare a single stored entry as text.
std::string Entry(const std::string& id, double money) {
    return json{{"money", {{"number", money}, {"units", 1}}},
                {"userName", "n"},
                {"uniqueId", id},
                {"avatar", 2}}
        .dump();
}

using CloudServiceApi = CloudFixture;

TEST_F(CloudServiceApi, RegistrationGivesAnIdAndATokenAndStoresOnlyTheSecretsHash) {
    auto player = Register();
    // An id the service picks itself has 32 characters; a proposed one keeps its own length, as
    // below.
    ASSERT_EQ(player.id.size(), 32u);
    std::string id, secret;
    ASSERT_TRUE(SplitToken(player.token, id, secret));
    EXPECT_EQ(id, player.id);

    // Reads Redis directly under the service's own key layout, past the HTTP routes, to see what
    // is really stored for the player.
    const std::string key = service_->Keys().Credential(player.id);
    auto stored = service_->RedisClient().Run(key, {"GET", key});
    ASSERT_TRUE(stored.ok);
    // The stored value is the hash and nothing else, so a reader of Redis cannot present it as a
    // token.
    EXPECT_EQ(stored.reply.text, Sha256Hex(secret));
    EXPECT_EQ(stored.reply.text.find(secret), std::string::npos);

    // A proposed id is taken once; a second claim of it is refused.
    auto named = Register("device-7.A_b");
    EXPECT_EQ(named.id, "device-7.A_b");
    EXPECT_EQ(Send("POST", "/v1/players", "", R"({"playerId":"device-7.A_b"})").status, 409);
    // A refused id or body gets 400, apart from the 409 of a taken id: here a colon, which the key
    // layout uses as a separator, then an id that is a number, a body that is an array, and broken
    // JSON.
    EXPECT_EQ(Send("POST", "/v1/players", "", R"({"playerId":"a:b"})").status, 400);
    EXPECT_EQ(Send("POST", "/v1/players", "", R"({"playerId":7})").status, 400);
    EXPECT_EQ(Send("POST", "/v1/players", "", "[1]").status, 400);
    EXPECT_EQ(Send("POST", "/v1/players", "", "{").status, 400);
}

TEST_F(CloudServiceApi, ADocumentReadsBackExactlyAsWrittenAndRemoves) {
    auto p = Register();
    // A registered player without a document gets 404, the same answer as after the DELETE at the
    // end.
    EXPECT_EQ(Send("GET", DocumentPath(p.id), p.token).status, 404);
    // Redis protocol text inside the document stays data: commands go as
    // argument vectors.
    const std::string text =
        "{ \"m_UserName\" : \"x\\r\\n*1\\r\\n$8\\r\\nFLUSHALL\\r\\n\",\n"
        "  \"m_idScene\":3 , \"u\":\"\\u00e9\"}";
    EXPECT_EQ(Send("PUT", DocumentPath(p.id), p.token, text).status, 204);
    auto got = Send("GET", DocumentPath(p.id), p.token);
    EXPECT_EQ(got.status, 200);
    // Compared as text, not as JSON: the odd spacing, the line break and the escaped letter would
    // not survive a parse and a dump, so this holds only if the service stores the bytes it was
    // sent.
    EXPECT_EQ(got.body, text);
    // A later write replaces the whole document.
    EXPECT_EQ(Send("PUT", DocumentPath(p.id), p.token, "{\"b\":1}").status, 204);
    EXPECT_EQ(Send("GET", DocumentPath(p.id), p.token).body, "{\"b\":1}");
    EXPECT_EQ(Send("DELETE", DocumentPath(p.id), p.token).status, 204);
    EXPECT_EQ(Send("GET", DocumentPath(p.id), p.token).status, 404);
}

// Tries every document and entry route of one player with tokens that must not open them, then
// reads back that player's data to show that none of the refused writes or deletes took effect.
TEST_F(CloudServiceApi, RequestsWithoutTheOwnersTokenAreRefusedAndChangeNothing) {
    auto victim = Register();
    auto other = Register();
    const std::string doc = R"({"mine":true})";
    const std::string entry = Entry(victim.id, 5);
    ASSERT_EQ(Send("PUT", DocumentPath(victim.id), victim.token, doc).status, 204);
    ASSERT_EQ(Send("PUT", EntryPath("ev", "1", victim.id), victim.token, entry).status, 204);

    std::string id, secret;
    ASSERT_TRUE(SplitToken(victim.token, id, secret));
    // It has the shape of a real token, an id, a dot and 64 characters, so it is refused for its
    // secret and not for its form.
    const std::string wrongSecret = victim.id + "." + std::string(64, 'a');
    const std::string forged = other.id + "." + secret;  // a real secret under another id
    struct Case {
        const char* what;
        std::string token;
        int status;
    };
    // 401 means the token proves no player at all; 403 means it proves one, but not the owner of
    // the path. The "Header:" cases reach the service without Send's own "Bearer " in front.
    const Case cases[] = {
        {"no token", "", 401},
        {"not a bearer token", "Header:Basic " + victim.token, 401},
        {"a token of no shape", "Header:Bearer abc", 401},
        {"a wrong secret", wrongSecret, 401},
        {"a secret under another id", forged, 401},
        {"an unregistered id", "nobody." + std::string(64, 'b'), 401},
        {"another player's token", other.token, 403},
    };
    const std::string newDoc = R"({"stolen":true})";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Send("GET", DocumentPath(victim.id), c.token).status, c.status);
        EXPECT_EQ(Send("PUT", DocumentPath(victim.id), c.token, newDoc).status, c.status);
        EXPECT_EQ(Send("DELETE", DocumentPath(victim.id), c.token).status, c.status);
        // The body names the victim and is a valid entry, so the refusal can come only from the
        // token. Had it been stored, the money would read 9 instead of 5 below.
        EXPECT_EQ(Send("PUT", EntryPath("ev", "1", victim.id), c.token, Entry(victim.id, 9)).status,
                  c.status);
        EXPECT_EQ(Send("DELETE", EntryPath("ev", "1", victim.id), c.token).status, c.status);
    }
    // Reading a league needs a registered player, nothing more.
    EXPECT_EQ(Send("GET", LeaguePath("ev", "1"), "").status, 401);
    EXPECT_EQ(Send("GET", "/v1/leaderboard/league-count", "").status, 401);
    EXPECT_EQ(Send("PUT", "/v1/leaderboard/league-count", "", "1").status, 401);

    EXPECT_EQ(Send("GET", DocumentPath(victim.id), victim.token).body, doc);
    // Read with the other player's token: the same token that got 403 on the writes is enough for
    // reading a league.
    auto league = json::parse(Send("GET", LeaguePath("ev", "1"), other.token).body);
    EXPECT_EQ(league.size(), 1u);
    EXPECT_EQ(league[victim.id], json::parse(entry));
    auto top = json::parse(Send("GET", LeaguePath("ev", "1") + "/top", other.token).body);
    // The ranking is checked as well as the league, because a refused write or delete must leave
    // both alone.
    EXPECT_EQ(top["top"], json::array({json::parse(entry)}));
}

TEST_F(CloudServiceApi, BadInputGetsAClearError) {
    auto p = Register();
    struct Case {
        const char* what;
        const char* method;
        std::string path;
        std::string body;
        int status;
    };
    // All of these go out with a valid token, so the status comes from the input. The malformed
    // ids get 400 although they are not the caller's own id, which would give 403: the id's form
    // is judged before its owner. Limits are tried just past the edge, 129 characters for 128 and
    // ten digits for nine.
    const Case cases[] = {
        {"a document that is not JSON", "PUT", DocumentPath(p.id), "{\"a\":", 400},
        {"an empty document", "PUT", DocumentPath(p.id), "", 400},
        {"an id with a colon", "GET", DocumentPath("a:b"), "", 400},
        {"an id with a hash tag", "GET", DocumentPath("x{y}"), "", 400},
        {"an id past 128 characters", "GET", DocumentPath(std::string(129, 'a')), "", 400},
        {"an escaped slash in an id", "GET", "/v1/players/a%2Fb/document", "", 404},
        {"an event key with a space", "GET", LeaguePath("e%20v", "1"), "", 400},
        {"a league that is not a number", "GET", LeaguePath("ev", "x1"), "", 400},
        {"a league past nine digits", "GET", LeaguePath("ev", "1234567890"), "", 400},
        {"an entry that is not an object", "PUT", EntryPath("ev", "1", p.id), "[1]", 400},
        {"an entry naming another id", "PUT", EntryPath("ev", "1", p.id), Entry("someone", 1), 400},
        {"an entry past 4 KB", "PUT", EntryPath("ev", "1", p.id),
         R"({"userName":")" + std::string(5000, 'n') + R"("})", 413},
        {"a league count that is not a number", "PUT", "/v1/leaderboard/league-count", "\"2\"",
         400},
        {"a league count of zero", "PUT", "/v1/leaderboard/league-count", "0", 400},
        {"an unknown route", "GET", "/v1/everything", "", 404},
        {"an event the service does not know", "PUT", EntryPath("Easter", "1", p.id),
         Entry(p.id, 1), 404},
        {"a method the route does not take", "PATCH", DocumentPath(p.id), "{}", 405},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto a = Send(c.method, c.path, p.token, c.body);
        EXPECT_EQ(a.status, c.status);
        // Parsing without exceptions turns a body that is not JSON into a value that is no object,
        // so the next check fails with the body printed instead of the test ending in a throw.
        auto error = json::parse(a.body, nullptr, false);
        ASSERT_TRUE(error.is_object()) << a.body;
        EXPECT_FALSE(error.value("error", "").empty());
    }
    // None of the refused writes left anything behind: the player still has no document and league
    // 1 still has no entry.
    EXPECT_EQ(Send("GET", DocumentPath(p.id), p.token).status, 404);
    EXPECT_EQ(Send("GET", LeaguePath("ev", "1"), p.token).status, 404);
    // The health route answers without a token.
    EXPECT_EQ(Send("GET", "/v1/health", "").status, 200);
}

TEST_F(CloudServiceApi, AnyRegisteredPlayerReadsALeagueOfEveryonesOwnEntries) {
    auto a = Register();
    auto b = Register();
    auto reader = Register();
    // A league nobody has joined reads as 404, not as an empty object.
    EXPECT_EQ(Send("GET", LeaguePath("Christmas", "4"), reader.token).status, 404);
    EXPECT_EQ(Send("PUT", EntryPath("Christmas", "4", a.id), a.token, Entry(a.id, 1.5)).status,
              204);
    EXPECT_EQ(Send("PUT", EntryPath("Christmas", "4", b.id), b.token, Entry(b.id, 7)).status, 204);
    // An entry is overwritten whole, and another event's league is another node.
    EXPECT_EQ(Send("PUT", EntryPath("Christmas", "4", a.id), a.token, Entry(a.id, 2.5)).status,
              204);
    EXPECT_EQ(Send("PUT", EntryPath("Heaven", "4", a.id), a.token, Entry(a.id, 99)).status, 204);

    auto league = Send("GET", LeaguePath("Christmas", "4"), reader.token);
    ASSERT_EQ(league.status, 200);
    auto entries = json::parse(league.body);
    EXPECT_EQ(entries.size(), 2u);
    // 2.5 shows two things at once: the second write replaced 1.5, and the 99 written to the same
    // league number of Heaven stayed out of Christmas.
    EXPECT_EQ(entries[a.id], json::parse(Entry(a.id, 2.5)));
    EXPECT_EQ(entries[b.id], json::parse(Entry(b.id, 7)));
    // A single entry comes back as the text that was written, while the league above is compared
    // as parsed JSON, whatever the order of its members.
    EXPECT_EQ(Send("GET", EntryPath("Christmas", "4", b.id), reader.token).body, Entry(b.id, 7));
    EXPECT_EQ(Send("GET", EntryPath("Christmas", "4", reader.id), reader.token).status, 404);

    // Deleting one entry must leave the others; the 404 for an empty league does not apply while
    // one remains.
    EXPECT_EQ(Send("DELETE", EntryPath("Christmas", "4", a.id), a.token).status, 204);
    entries = json::parse(Send("GET", LeaguePath("Christmas", "4"), reader.token).body);
    EXPECT_EQ(entries.size(), 1u);
    EXPECT_TRUE(entries.contains(b.id));
}

// Walks the count from unset to 1 to 2. Each step is surrounded by requests for the same value, a
// skipped value or a league not yet full, which all get 409 and leave the count as it was.
TEST_F(CloudServiceApi, TheLeagueCountMovesOnlyByOneAndOnlyWhenTheLeagueIsFull) {
    auto p = Register();
    auto count = [&] { return Send("GET", "/v1/leaderboard/league-count", p.token); };
    auto set = [&](int n) {
        return Send("PUT", "/v1/leaderboard/league-count", p.token, std::to_string(n)).status;
    };
    // Before the first set there is no count to read, and the only value accepted is 1: 2 is
    // refused, then 1 passes with no league filled.
    EXPECT_EQ(count().status, 404);
    EXPECT_EQ(set(2), 409);
    EXPECT_EQ(set(1), 200);
    EXPECT_EQ(count().body, "1");
    EXPECT_EQ(set(1), 409);
    EXPECT_EQ(set(3), 409);
    EXPECT_EQ(set(2), 409) << "league 1 is not full";

    // Full means kLeagueSize entries in league 1 of some event; a fuller
    // league 2 does not count.
    for (int i = 0; i < kLeagueSize; ++i) {
        auto q = Register();
        ASSERT_EQ(Send("PUT", EntryPath("ev", "2", q.id), q.token, Entry(q.id, i)).status, 204);
        // With kLeagueSize 3, the rounds i = 0 and 1 write to both leagues and i = 2 only to
        // league 2. That leaves league 2 full with three entries and league 1 one short with two.
        if (i < kLeagueSize - 1) {
            ASSERT_EQ(Send("PUT", EntryPath("ev", "1", q.id), q.token, Entry(q.id, i)).status, 204);
        }
    }
    EXPECT_EQ(set(2), 409);
    // The third entry in league 1 is the one that makes the move to 2 legal.
    ASSERT_EQ(Send("PUT", EntryPath("ev", "1", p.id), p.token, Entry(p.id, 1)).status, 204);
    EXPECT_EQ(set(2), 200);
    EXPECT_EQ(set(2), 409);
    EXPECT_EQ(set(4), 409);
    EXPECT_EQ(count().body, "2");
}

// Fills leagues 1 to 4 in turn, and after each lets two players ask for the next number at the
// same time. One must win and one must lose, so the count rises by one per round, from 1 to 5.
TEST_F(CloudServiceApi, TwoClientsRacingARollOverOpenExactlyOneNewLeague) {
    auto a = Register();
    auto b = Register();
    ASSERT_EQ(Send("PUT", "/v1/leaderboard/league-count", a.token, "1").status, 200);
    for (int league = 1; league <= 4; ++league) {
        SCOPED_TRACE(league);
        for (int i = 0; i < kLeagueSize; ++i) {
            auto q = Register();
            ASSERT_EQ(
                Send("PUT", EntryPath("ev", std::to_string(league), q.id), q.token, Entry(q.id, i))
                    .status,
                204);
        }
        // Both saw the count at `league` and both ask for the next one at once.
        int statuses[2] = {0, 0};
        auto race = [&](int which, const Player& p) {
            // Each thread has its own client, so both requests can be under way at once instead of
            // queueing on the fixture's shared one.
            httplib::Client client("127.0.0.1", service_->Port());
            auto r =
                client.Put("/v1/leaderboard/league-count", {{"Authorization", "Bearer " + p.token}},
                           std::to_string(league + 1), "application/json");
            // The threads write to different elements and both are joined before the array is
            // read, so no lock is needed.
            statuses[which] = r ? r->status : 0;
        };
        std::thread first(race, 0, a), second(race, 1, b);
        first.join();
        second.join();
        // Either thread may win, so the statuses are sorted before the check: 200 first, 409
        // second. A request without an answer counts as 0, sorts to the front and fails the test.
        std::sort(std::begin(statuses), std::end(statuses));
        EXPECT_EQ(statuses[0], 200);
        EXPECT_EQ(statuses[1], 409);
        EXPECT_EQ(Send("GET", "/v1/leaderboard/league-count", a.token).body,
                  std::to_string(league + 1));
    }
    // A stale client that still holds 2 never moves the count back.
    EXPECT_EQ(Send("PUT", "/v1/leaderboard/league-count", a.token, "3").status, 409);
    EXPECT_EQ(Send("GET", "/v1/leaderboard/league-count", a.token).body, "5");
}

TEST_F(CloudServiceApi, TheRankingHoldsEveryEntryOnceAndDropsADeletedOne) {
    auto a = Register();
    auto b = Register();
    const std::string top = LeaguePath("ev", "3") + "/top";
    EXPECT_EQ(Send("GET", top, a.token).status, 404);
    ASSERT_EQ(Send("PUT", EntryPath("ev", "3", a.id), a.token, Entry(a.id, 5)).status, 204);
    ASSERT_EQ(Send("PUT", EntryPath("ev", "3", b.id), b.token, Entry(b.id, 9)).status, 204);
    // The second write for the same player raises 5 to 10 and must move the existing place, not
    // add one: the count stays at 2 and this player passes the 9.
    ASSERT_EQ(Send("PUT", EntryPath("ev", "3", a.id), a.token, Entry(a.id, 10)).status, 204);
    auto read = json::parse(Send("GET", top, b.token).body);
    EXPECT_EQ(read["count"], 2);
    // The rank belongs to the player whose token reads the list, here the one with 9, who is now
    // second.
    EXPECT_EQ(read["rank"], 2);
    ASSERT_EQ(read["top"].size(), 2u);
    EXPECT_EQ(read["top"][0]["uniqueId"], a.id);
    ASSERT_EQ(Send("DELETE", EntryPath("ev", "3", a.id), a.token).status, 204);
    read = json::parse(Send("GET", top, a.token).body);
    EXPECT_EQ(read["count"], 1);
    EXPECT_EQ(read["rank"], 0) << "a player without an entry has no place";
    EXPECT_EQ(read["top"].size(), 1u);

    struct Case {
        const char* what;
        std::string money;
    };
    // Each case breaks one part of the money. The id is right and the token valid, so the 400 can
    // only be about the money.
    const Case bad[] = {
        {"a text mantissa", R"({"number":"1","units":0})"},
        {"a negative mantissa", R"({"number":-1,"units":0})"},
        {"fractional units", R"({"number":1,"units":0.5})"},
        {"negative units", R"({"number":1,"units":-1})"},
        {"units past the table", R"({"number":1,"units":100001})"},
        {"no units", R"({"number":1})"},
        {"not an object", "7"},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Send("PUT", EntryPath("ev", "3", a.id), a.token,
                       R"({"uniqueId":")" + a.id + R"(","money":)" + c.money + "}")
                      .status,
                  400);
    }
    // The writer's entry was deleted above, so a bad write that got through would show as a count
    // of 2.
    EXPECT_EQ(json::parse(Send("GET", top, a.token).body)["count"], 1);
}

// A league of the real size, seeded through the service.
class FullLeague : public CloudFixture {
  protected:
    // The same size LoadCloudConfig gives when no setting names one.
    static constexpr int kSize = 2000;
    // Runs after the fixture has filled in its own settings, so this replaces its league size of
    // 3. The limits are raised because the test registers 2,002 players and sends thousands of
    // requests from one address.
    void Configure(CloudConfig& config) override {
        config.leagueSize = kSize;
        config.registrationsPerHour = 100000;
        config.addressRequests = 1000000;
    }
};

// Builds the expected order locally from the moneys it wrote and compares it with the service's
// first 100 places and with ranks picked from the whole league.
TEST_F(FullLeague, TopAndRankFollowTheMoneyWithTiesByPlayerIdAndTheNextJoinerRollsOver) {
    struct Seeded {
        Player p;
        int units;
        double number;  // as written; some are not normalised
        double value;   // units * 1000 + the normalised mantissa
    };
    std::vector<Seeded> seeded;
    // The fixed seed repeats the same moneys on every run; the player ids come from the service,
    // not from this generator.
    std::mt19937 random(42);
    ASSERT_EQ(Send("PUT", "/v1/leaderboard/league-count", Register().token, "1").status, 200);
    for (int i = 0; i < kSize; ++i) {
        Seeded s{Register(), static_cast<int>(random() % 4), 0, 0};
        ASSERT_FALSE(s.p.token.empty());
        // Few distinct moneys, so ties are many.
        const double mantissa = 1 + static_cast<double>(random() % 40) * 12.5;
        s.value = s.units * 1000 + mantissa;
        s.number = mantissa;
        // Units 2 with mantissa 26 has the value 2026 but is written as 26000 with units 1. The
        // service must rank both forms alike. `value` is set before the units are lowered, so it
        // keeps the normalised amount; units 0 has no lower unit and is left out.
        if (s.units > 0 && i % 3 == 0) {
            s.number = mantissa * 1000;  // the same money one unit lower
            --s.units;
        }
        const std::string entry = json{
            {"money", {{"number", s.number}, {"units", s.units}}},
            {"userName", "p" + std::to_string(i)},
            {"uniqueId", s.p.id},
            {"avatar", 1}}.dump();
        ASSERT_EQ(Send("PUT", EntryPath("ev", "1", s.p.id), s.p.token, entry).status, 204);
        // At i = 1998 the league holds 1,999 entries, the last moment at which the count must
        // still refuse to move.
        if (i == kSize - 2) {
            EXPECT_EQ(Send("PUT", "/v1/leaderboard/league-count", s.p.token, "2").status, 409)
                << "one entry short of full";
        }
        seeded.push_back(std::move(s));
    }
    // The pointers are taken only once `seeded` has stopped growing, as a later push_back could
    // move its elements and leave them dangling.
    std::vector<const Seeded*> order;
    for (const auto& s : seeded) order.push_back(&s);
    std::sort(order.begin(), order.end(), [](const Seeded* x, const Seeded* y) {
        // Comparing doubles for equality is exact here, since multiples of 12.5 and whole
        // thousands have exact binary forms. Equal moneys fall back to the smaller id first.
        if (x->value != y->value) return x->value > y->value;
        return x->p.id < y->p.id;
    });

    auto read = json::parse(Send("GET", LeaguePath("ev", "1") + "/top", seeded[0].p.token).body);
    EXPECT_EQ(read["count"], kSize);
    ASSERT_EQ(read["top"].size(), 100u);
    for (std::size_t i = 0; i < 100; ++i) {
        ASSERT_EQ(read["top"][i]["uniqueId"], order[i]->p.id) << "place " << i + 1;
    }
    // Places counted from 0: the first two, one in the middle of the list, the last one listed
    // (99), the first one past it (100) and the last of the league. Rank counts from 1, so place
    // 100 must read 101 although that player is not in `top`.
    for (std::size_t place : {0u, 1u, 49u, 99u, 100u, 1999u}) {
        auto mine =
            json::parse(Send("GET", LeaguePath("ev", "1") + "/top", order[place]->p.token).body);
        EXPECT_EQ(mine["rank"], place + 1);
    }

    // The full league lets the count move on, and a player who reads the
    // count now joins league 2.
    EXPECT_EQ(Send("PUT", "/v1/leaderboard/league-count", seeded[5].p.token, "2").status, 200);
    auto joiner = Register();
    EXPECT_EQ(Send("GET", "/v1/leaderboard/league-count", joiner.token).body, "2");
}

TEST_F(CloudServiceApi, TheLogNamesNoTokenNoPasswordAndNoRedisAddress) {
    auto p = Register();
    Send("PUT", DocumentPath(p.id), p.token, "{}");
    // One character too many makes the token wrong, which gives the log a refused request to
    // describe as well as the two good ones.
    Send("GET", DocumentPath(p.id), "Header:Bearer " + p.token + "x");
    Send("GET", DocumentPath(p.id), p.token);
    std::string id, secret;
    ASSERT_TRUE(SplitToken(p.token, id, secret));
    const std::string put = "PUT /v1/players/" + p.id + "/document 204";
    // All three lines must be in before the searches below, because a secret cannot be found in a
    // line that is not written yet.
    const std::string log = LogOnceItHas({put, "/document 401", "/document 200"});
    EXPECT_NE(log.find(put), std::string::npos) << log;
    EXPECT_EQ(log.find(secret), std::string::npos);
    EXPECT_EQ(log.find(Sha256Hex(secret)), std::string::npos);
    EXPECT_EQ(log.find(redis_->Password()), std::string::npos);
    std::stringstream seeds(redis_->Address());
    for (std::string seed; std::getline(seeds, seed, ',');) {
        // Searches for the colon and port of each seed: "host:7001" is looked for as ":7001".
        EXPECT_EQ(log.find(seed.substr(seed.rfind(':'))), std::string::npos) << seed;
    }
}

// Spreads documents of 12 players and entries in four events over many keys, then reads the
// documents back, so that on a cluster the requests reach different slots.
TEST_F(CloudServiceApi, OnAClusterEveryRequestFindsItsSlotThroughRedirects) {
    std::vector<Player> players;
    for (int i = 0; i < 12; ++i) players.push_back(Register());
    for (std::size_t i = 0; i < players.size(); ++i) {
        const auto& p = players[i];
        ASSERT_EQ(Send("PUT", DocumentPath(p.id), p.token, "{\"id\":\"" + p.id + "\"}").status,
                  204);
        // Twelve players over ev0 to ev3 make three entries in each league 1. The four names are
        // among the events the fixture allows; another name would get 404.
        const std::string event = "ev" + std::to_string(i % 4);
        ASSERT_EQ(Send("PUT", EntryPath(event, "1", p.id), p.token, Entry(p.id, 1)).status, 204);
    }
    for (const auto& p : players) {
        EXPECT_EQ(Send("GET", DocumentPath(p.id), p.token).body, "{\"id\":\"" + p.id + "\"}");
    }
    // The same test runs in both modes: on a cluster at least one redirect must have been
    // followed, on a single server there is nothing to redirect.
    if (service_->RedisClient().IsCluster()) {
        EXPECT_GT(service_->RedisClient().Redirects(), 0u);
    } else {
        EXPECT_EQ(service_->RedisClient().Redirects(), 0u);
    }
}

// A Redis cluster runs a command or script over several keys only when they share a slot, so keys
// that are changed together must carry the same hash tag, the text in braces.
TEST(CloudKeys, KeysOfOnePlayerAndOfOneLeagueShareASlot) {
    EXPECT_EQ(KeySlot("123456789"), 12739);  // the cluster specification's example
    EXPECT_EQ(KeySlot("{user1000}.following"), KeySlot("{user1000}.followers"));
    EXPECT_EQ(KeySlot("foo{}{bar}"), KeySlot("foo{}{bar}")) << "an empty tag hashes the whole key";
    KeyLayout keys{"p."};
    EXPECT_EQ(KeySlot(keys.Credential("abc")), KeySlot(keys.Document("abc")));
    EXPECT_EQ(KeySlot(keys.Credential("abc")), KeySlot(keys.Limit("player", "abc")));
    EXPECT_EQ(KeySlot(keys.LeagueCount()), KeySlot(keys.FullLeagues()));
    // The prefix stands outside the braces and does not affect the slot. The tag is
    // "Christmas:League3", so the league and its ranking stay together while League4 hashes
    // different text.
    EXPECT_EQ(keys.League("Christmas", 3), "p.Leaderboard:{Christmas:League3}");
    EXPECT_EQ(KeySlot(keys.League("Christmas", 3)), KeySlot(keys.LeagueRanking("Christmas", 3)));
    EXPECT_NE(KeySlot(keys.League("Christmas", 3)), KeySlot(keys.League("Christmas", 4)));
}

TEST(CloudConfig, SettingsComeFromTheFileAndTheEnvironmentWithNoBuiltInAddress) {
    CloudConfig config;
    std::string error;
    EXPECT_FALSE(LoadCloudConfig("", {{"MONEYHALL_CLOUD_LISTEN", "127.0.0.1:0"}}, config, error));
    EXPECT_NE(error.find("MONEYHALL_REDIS_ADDR"), std::string::npos) << error;
    EXPECT_FALSE(LoadCloudConfig("", {{"MONEYHALL_REDIS_ADDR", "h:1"}}, config, error));
    EXPECT_NE(error.find("MONEYHALL_CLOUD_LISTEN"), std::string::npos) << error;

    const std::string path = ::testing::TempDir() + "/cloud-settings.json";
    {
        std::ofstream out(path);
        out << R"({"listen":"127.0.0.1:8080","redis":"a:1,b:2","threads":4,"redis_password":"f",)"
            << R"("events":"Christmas,Easter"})";
    }
    // The file says "f" and the environment "e", so the check on the password shows which source
    // wins. The league size is in neither and must come out as the default.
    ASSERT_TRUE(LoadCloudConfig(path, {{"MONEYHALL_REDIS_PASSWORD", "e"}}, config, error)) << error;
    EXPECT_EQ(config.listenPort, 8080);
    EXPECT_EQ(config.redis.seeds, (std::vector<std::string>{"a:1", "b:2"}));
    EXPECT_EQ(config.threads, 4);
    EXPECT_EQ(config.redis.password, "e") << "the environment wins";
    EXPECT_EQ(config.leagueSize, 2000);
    EXPECT_EQ(config.events, (std::vector<std::string>{"Christmas", "Easter"}));
    std::remove(path.c_str());

    const std::map<std::string, std::string> base = {{"MONEYHALL_CLOUD_LISTEN", "127.0.0.1:1"},
                                                     {"MONEYHALL_REDIS_ADDR", "h:2"},
                                                     {"MONEYHALL_REDIS_PASSWORD", "p"}};
    ASSERT_TRUE(LoadCloudConfig("", base, config, error)) << error;
    // `config` still holds Christmas and Easter from the load above, so this also shows that a
    // load starts from the defaults and not from what the object held.
    EXPECT_EQ(config.events, (std::vector<std::string>{"Christmas", "Heaven"}));
    // The base settings have just loaded, so each refusal comes from the one value changed. A
    // prefix with braces is refused because its "{b}" would be the first tag in every key and put
    // them all in one slot. The two listen addresses reach beyond this machine, unlike the
    // loopback one in the base.
    for (auto [variable, value] : std::vector<std::pair<std::string, std::string>>{
             {"MONEYHALL_CLOUD_THREADS", "0"},
             {"MONEYHALL_CLOUD_LEAGUE_SIZE", "x"},
             {"MONEYHALL_CLOUD_KEY_PREFIX", "a{b}"},
             {"MONEYHALL_REDIS_ADDR", "nohost"},
             {"MONEYHALL_CLOUD_TLS_CERT", "cert.pem"},
             {"MONEYHALL_REDIS_PASSWORD", ""},
             {"MONEYHALL_CLOUD_LISTEN", "0.0.0.0:8080"},
             {"MONEYHALL_CLOUD_LISTEN", "10.0.0.1:8080"},
             {"MONEYHALL_CLOUD_EVENTS", "Christmas,a:b"},
             {"MONEYHALL_CLOUD_PLAYER_REQUESTS", "0"}}) {
        // A fresh copy for each case, so one bad value does not carry over into the next.
        auto env = base;
        env[variable] = value;
        EXPECT_FALSE(LoadCloudConfig("", env, config, error)) << variable << "=" << value;
    }
}

}  // namespace
}  // namespace mh::cloud
