// The service against a hostile crowd: bodies that would poison what others
// read, bodies past the limit (chunked too), floods of requests and
// registrations, made-up event keys, a Redis anyone could use, tokens that
// must change, and slow or idle connections held against the proxy.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "CloudFixture.h"
#include "Keys.h"
#include "LoadRun.h"
#include "StrictJson.h"

namespace mh::cloud {
namespace {

using nlohmann::json;

// The owner's document. The tests read it with GET both to check that a token works and to check
// that nothing was stored: 404 means the token was accepted but no document exists.
std::string DocumentPath(const std::string& id) {
    return "/v1/players/" + id + "/document";
}
// The league is fixed at 1, so entries written through this path show up in a read of /leagues/1
// for the same event.
std::string EntryPath(const std::string& event, const std::string& id) {
    return "/v1/leaderboard/" + event + "/leagues/1/entries/" + id;
}

/// What a raw exchange saw: the answer's status (0: none) and how many body
/// chunks went out before it came.
struct Raw {
    // Stays 0 when the connection failed, nothing came back in time, or the answer does not begin
    // with "HTTP/1.1 ".
    int status = 0;
    // Counts chunks handed to the socket, not chunks the server read; the kernel's buffers may
    // still hold some of them. The chunk after which the answer is seen is counted, one whose send
    // failed is not.
    int chunksSent = 0;
    std::string answer;
};

/// Sends `head` (request line and headers), then up to `chunks` chunks of
/// `chunkBytes` each, and stops as soon as an answer arrives.
Raw RawExchange(int port, const std::string& head, int chunks, std::size_t chunkBytes) {
    // The body is never ended with a zero-length chunk here, so a server that waits for the whole
    // body has nothing to answer. A status therefore shows that it decided early. With `chunks` at
    // 0 this is a plain exchange: `head` goes out, and any body must already be in it.
    Raw raw;
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return raw;
    }
    // Waits up to `waitMs`, takes one read at most and keeps what came in raw.answer. True once a
    // line end has arrived, which means the status line is whole; the rest of the answer may still
    // be missing.
    auto answered = [&](int waitMs) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, waitMs) <= 0) return false;
        char buffer[4096];
        ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n > 0) raw.answer.append(buffer, static_cast<std::size_t>(n));
        return raw.answer.find("\r\n") != std::string::npos;
    };
    ::send(fd, head.data(), head.size(), MSG_NOSIGNAL);
    std::ostringstream size;
    size << std::hex << chunkBytes;
    // One chunk in HTTP framing: the size in hex, the data, a line end. For 65536 bytes that is
    // "10000", then 65536 spaces. Spaces are legal white space in JSON, so the size is what gets
    // refused and not the syntax.
    const std::string chunk = size.str() + "\r\n" + std::string(chunkBytes, ' ') + "\r\n";
    // A short wait before the first chunk, so a refusal based on the headers alone is seen with
    // chunksSent still 0.
    bool done = answered(50);
    for (; !done && raw.chunksSent < chunks; ++raw.chunksSent) {
        // A server that has refused may close while chunks are still going out. MSG_NOSIGNAL turns
        // that into an error here where SIGPIPE would end the test process, and the answer may
        // still be readable afterwards.
        if (::send(fd, chunk.data(), chunk.size(), MSG_NOSIGNAL) < 0) break;
        // A wait of 0 only looks whether an answer is there, so the loop sends at full speed
        // between looks.
        done = answered(0);
    }
    // Everything is sent or the send failed, so this is the last chance for an answer, with a
    // longer wait.
    if (!done) answered(5000);
    ::close(fd);
    // 9 is the length of "HTTP/1.1 ", and atoi stops at the space after the code: "HTTP/1.1 413
    // ..." gives 413.
    if (raw.answer.rfind("HTTP/1.1 ", 0) == 0) raw.status = std::atoi(raw.answer.c_str() + 9);
    return raw;
}

// Ends with the blank line that closes the headers, so chunks can follow directly. An empty token
// leaves the Authorization header out altogether, which makes the request anonymous.
std::string ChunkedHead(const std::string& method, const std::string& path,
                        const std::string& token) {
    return method + " " + path + " HTTP/1.1\r\nHost: t\r\nContent-Type: application/json\r\n" +
           (token.empty() ? "" : "Authorization: Bearer " + token + "\r\n") +
           "Transfer-Encoding: chunked\r\n\r\n";
}

TEST(CloudStrictJson, ABodyParsesWholeWithNoNulNoTrailingBytesAndNoKeyTwice) {
    struct Case {
        const char* what;
        // A std::string and not a char pointer, because some cases hold a NUL. Those are built
        // with an explicit length, as the constructor would otherwise stop at the NUL: 16 bytes of
        // object, the NUL and 4 of "junk" make 21.
        std::string text;
        bool ok;
    };
    const Case cases[] = {
        {"an object", R"({"a":{"b":[1,{"c":2}]},"d":"x"})", true},
        {"white space around it", " \n{\"a\":1}\t\r\n", true},
        {"a number", "7", true},
        {"one key in two objects", R"({"a":{"k":1},"b":{"k":2}})", true},
        {"an escaped NUL in a string", R"({"a":"\u0000"})", true},
        {"a NUL and junk after it", std::string("{\"uniqueId\":\"A\"}\0junk", 21), false},
        {"a NUL alone after it", std::string("{}\0", 3), false},
        {"trailing bytes", "{} x", false},
        {"a second value", "{}{}", false},
        {"a key twice", R"({"uniqueId":"A","uniqueId":"B"})", false},
        {"a key twice deep down", R"({"a":[{"k":1,"k":1}]})", false},
        {"nesting past the limit", std::string(100, '[') + std::string(100, ']'), false},
        {"nothing", "", false},
    };
    for (const auto& c : cases) {
        json parsed;
        std::string error;
        EXPECT_EQ(ParseStrictJson(c.text, parsed, error), c.ok) << c.what;
        // The error text must be set exactly when parsing fails, so callers can rely on either
        // signal.
        EXPECT_EQ(error.empty(), c.ok) << c.what << ": " << error;
    }
}

using CloudHostileInput = CloudFixture;

// Player b's valid entry goes in first, so the league read at the end shows both that the refused
// bodies left nothing behind and that the neighbour's entry is still readable.
TEST_F(CloudHostileInput, ABodyWithANulTrailingBytesOrAKeyTwiceIsRefusedAndTheLeagueStillParses) {
    auto a = Register();
    auto b = Register();
    const std::string good = R"({"uniqueId":")" + b.id + R"(","avatar":1})";
    ASSERT_EQ(Send("PUT", EntryPath("ev", b.id), b.token, good).status, 204);
    const std::string own = R"({"uniqueId":")" + a.id + R"("})";
    for (const std::string& bad :
         {own + std::string(1, '\0') + "junk", own + " {}",
          R"({"uniqueId":")" + a.id + R"(","uniqueId":")" + a.id + "\"}"}) {
        EXPECT_EQ(Send("PUT", EntryPath("ev", a.id), a.token, bad).status, 400);
        EXPECT_EQ(Send("PUT", DocumentPath(a.id), a.token, bad).status, 400);
    }
    auto league = Send("GET", "/v1/leaderboard/ev/leagues/1", a.token);
    ASSERT_EQ(league.status, 200);
    // With exceptions turned off, a broken body gives a discarded value, which fails the is_object
    // check below and prints the body.
    auto entries = json::parse(league.body, nullptr, false);
    ASSERT_TRUE(entries.is_object()) << league.body;
    // Only b's entry; a's three attempts added none.
    EXPECT_EQ(entries.size(), 1u);
    EXPECT_EQ(Send("GET", DocumentPath(a.id), a.token).status, 404);
}

TEST_F(CloudHostileInput, ABodyPastTheLimitIsRefusedBeforeItIsReadChunkedOrNot) {
    auto p = Register();
    const int port = service_->Port();
    // 200 MB announced in 64 KB chunks: the answer comes after a few of them.
    const int chunks = 3200;
    // The three callers differ only in their token, so the statuses show the order of the checks:
    // no token gives 401, another player's token 403, and only the owner gets as far as the size
    // limit and its 413.
    auto anonymous = RawExchange(port, ChunkedHead("PUT", DocumentPath(p.id), ""), chunks, 65536);
    EXPECT_EQ(anonymous.status, 401) << anonymous.answer;
    EXPECT_LT(anonymous.chunksSent, 100);
    auto stranger =
        RawExchange(port, ChunkedHead("PUT", DocumentPath(p.id), Register().token), chunks, 65536);
    EXPECT_EQ(stranger.status, 403) << stranger.answer;
    EXPECT_LT(stranger.chunksSent, 100);
    auto owner = RawExchange(port, ChunkedHead("PUT", DocumentPath(p.id), p.token), chunks, 65536);
    EXPECT_EQ(owner.status, 413) << owner.answer;
    // 1 MiB is 16 of these chunks. The bound is looser because chunks already in socket buffers
    // count as sent.
    EXPECT_LT(owner.chunksSent, 200) << "read past the 1 MiB limit";
    // 100 chunks of 1024 bytes are 102400 bytes, well under the document's 1 MiB, so this 413 can
    // only come from the smaller limit for entries.
    auto entry = RawExchange(port, ChunkedHead("PUT", EntryPath("ev", p.id), p.token), 100, 1024);
    EXPECT_EQ(entry.status, 413) << "an entry's own limit holds for chunked entries too";
    // A length past the limit is refused before a byte of the body is sent.
    auto announced = RawExchange(port,
                                 "PUT " + DocumentPath(p.id) +
                                     " HTTP/1.1\r\nHost: t\r\nContent-Length: 209715200\r\n"
                                     "Authorization: Bearer " +
                                     p.token + "\r\n\r\n",
                                 0, 0);
    EXPECT_EQ(announced.status, 413) << announced.answer;
    // A body sent both ways, or to a route that takes none, is refused too.
    auto both = RawExchange(port,
                            "PUT " + DocumentPath(p.id) +
                                " HTTP/1.1\r\nHost: t\r\nContent-Length: 2\r\n"
                                "Transfer-Encoding: chunked\r\n\r\n",
                            0, 0);
    // The request carries no token, yet the answer is 400 and not 401: the contradictory framing
    // is refused before the caller is looked at.
    EXPECT_EQ(both.status, 400) << both.answer;
    EXPECT_EQ(Send("GET", DocumentPath(p.id), p.token).status, 404) << "nothing was stored";
    // A chunked body within the limit is read whole.
    EXPECT_EQ(
        RawExchange(port, ChunkedHead("PUT", DocumentPath(p.id), p.token) + "2\r\n{}\r\n0\r\n\r\n",
                    0, 0)
            .status,
        204);
    EXPECT_EQ(Send("GET", DocumentPath(p.id), p.token).body, "{}");
}

TEST_F(CloudHostileInput, EntriesUnderEventKeysTheServiceDoesNotKnowMakeNoKeys) {
    auto p = Register();
    for (int i = 0; i < 30; ++i) {
        const std::string event = "made-up" + std::to_string(i);
        EXPECT_EQ(Send("PUT", EntryPath(event, p.id), p.token, "{}").status, 404) << event;
        EXPECT_EQ(Send("GET", "/v1/leaderboard/" + event + "/leagues/1", p.token).status, 404);
        // Built with the service's own key scheme and prefix, so this is the key a stored entry
        // would have used.
        const std::string key = service_->Keys().League(event, 1);
        auto exists = service_->RedisClient().Run(key, {"EXISTS", key});
        ASSERT_TRUE(exists.ok);
        EXPECT_EQ(exists.reply.integer, 0) << key;
    }
    // The same request under a known event is stored, so the 404s above come from the event's name
    // and not from the request.
    EXPECT_EQ(Send("PUT", EntryPath("Heaven", p.id), p.token, "{}").status, 204);
}

// Follows one player's token through rotation and revocation. A 404 on the document stands for an
// accepted token, since no document was ever written, and a 401 for a refused one.
TEST_F(CloudHostileInput, ATokenRotatesThroughAnAuthenticatedCallAndIsRevokedForGood) {
    auto p = Register();
    auto other = Register();
    const std::string tokenPath = "/v1/players/" + p.id + "/token";
    EXPECT_EQ(Send("POST", tokenPath, "").status, 401);
    EXPECT_EQ(Send("POST", tokenPath, other.token).status, 403);
    auto rotated = Send("POST", tokenPath, p.token);
    ASSERT_EQ(rotated.status, 200) << rotated.body;
    auto body = json::parse(rotated.body);
    const std::string fresh = body.value("token", "");
    EXPECT_EQ(body.value("playerId", ""), p.id);
    EXPECT_NE(fresh, p.token);
    EXPECT_EQ(Send("GET", DocumentPath(p.id), p.token).status, 401) << "the old token still works";
    EXPECT_EQ(Send("GET", DocumentPath(p.id), fresh).status, 404);
    // Another player's token is untouched by the rotation.
    EXPECT_EQ(Send("GET", DocumentPath(other.id), other.token).status, 404);

    // The replaced token cannot revoke its successor.
    EXPECT_EQ(Send("DELETE", tokenPath, p.token).status, 401);
    EXPECT_EQ(Send("DELETE", tokenPath, fresh).status, 204);
    EXPECT_EQ(Send("GET", DocumentPath(p.id), fresh).status, 401);
    EXPECT_EQ(Send("POST", tokenPath, fresh).status, 401);
    EXPECT_EQ(Send("POST", "/v1/players", "", R"({"playerId":")" + p.id + "\"}").status, 409)
        << "a revoked id cannot be taken again";
}

// Limits small enough to reach in a few requests. The client address is read from X-Real-IP, so
// one test process can pose as several addresses.
class CloudLimits : public CloudFixture {
  protected:
    void Configure(CloudConfig& config) override {
        config.addressHeader = "X-Real-IP";
        config.playerRequests = 5;
        config.addressRequests = 12;
        config.registrationsPerHour = 3;
    }
    static httplib::Headers From(const std::string& address) { return {{"X-Real-IP", address}}; }
    // The body names no player id; the id and the token both come from the answer.
    Player RegisterFrom(const std::string& address) {
        auto a = Send("POST", "/v1/players", "", "{}", From(address));
        auto body = json::parse(a.body, nullptr, false);
        EXPECT_EQ(a.status, 201) << a.body;
        return {body.value("playerId", ""), body.value("token", "")};
    }
};

TEST_F(CloudLimits, RegistrationsFromOneAddressStopAtTheLimitWithRetryAfter) {
    for (int i = 0; i < 3; ++i) RegisterFrom("10.0.0.1");
    auto refused = Send("POST", "/v1/players", "", "{}", From("10.0.0.1"));
    EXPECT_EQ(refused.status, 429) << refused.body;
    const int retry = std::atoi(refused.retryAfter.c_str());
    // A refused caller must be told to wait at least a second, and never longer than the hour the
    // limit is counted over.
    EXPECT_GE(retry, 1);
    EXPECT_LE(retry, 3600);
    EXPECT_FALSE(json::parse(refused.body).value("error", "").empty());
    // Another address still registers, so the count is kept per address.
    RegisterFrom("10.0.0.2");
}

// Each player may make 5 requests and each address 12. The players register from different
// addresses, so that a's address starts with one request, a's registration.
TEST_F(CloudLimits, APlayerAndAnAddressAreLimitedApartAndTheCountsHoldAcrossInstances) {
    auto a = RegisterFrom("10.0.0.1");
    auto b = RegisterFrom("10.0.0.2");
    auto c = RegisterFrom("10.0.0.3");
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Send("GET", DocumentPath(a.id), a.token, "", From("10.0.0.1")).status, 404);
    }
    // The sixth request of player a, while the address is only at its seventh, so this is the
    // player's limit.
    auto limited = Send("GET", DocumentPath(a.id), a.token, "", From("10.0.0.1"));
    EXPECT_EQ(limited.status, 429);
    EXPECT_GE(std::atoi(limited.retryAfter.c_str()), 1);
    EXPECT_LE(std::atoi(limited.retryAfter.c_str()), 60);
    // Player b from a's address: served until the address reaches its 12.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Send("GET", DocumentPath(b.id), b.token, "", From("10.0.0.1")).status, 404);
    }
    // By now the address has its 12: a's registration, a's five served requests and the refused
    // one, and b's five. Player c has made no request with its token yet, so the 429 is the
    // address's.
    EXPECT_EQ(Send("GET", DocumentPath(c.id), c.token, "", From("10.0.0.1")).status, 429);
    // From c's own address the same request is served.
    EXPECT_EQ(Send("GET", DocumentPath(c.id), c.token, "", From("10.0.0.3")).status, 404);
    // The health route answers even for an address past its limit.
    EXPECT_EQ(Send("GET", "/v1/health", "", "", From("10.0.0.1")).status, 200);

    // Another instance on the same Redis sees the same counts.
    CloudConfig config;
    config.listenHost = "127.0.0.1";
    config.listenPort = 0;
    std::stringstream seeds(redis_->Address());
    for (std::string seed; std::getline(seeds, seed, ',');) config.redis.seeds.push_back(seed);
    config.redis.password = redis_->Password();
    // The counts live under this prefix, so both instances must use the same one to share them.
    config.keyPrefix = service_->Keys().prefix;
    config.events = {"ev"};
    Configure(config);
    CloudService second(config, [](const std::string&) {});
    std::string error;
    ASSERT_TRUE(second.Start(error)) << error;
    second.ServeInBackground();
    httplib::Client client("127.0.0.1", second.Port());
    // An address not used so far, which leaves a's own count as the only reason for a 429.
    httplib::Headers headers = From("10.0.0.9");
    headers.emplace("Authorization", "Bearer " + a.token);
    auto r = client.Get(DocumentPath(a.id).c_str(), headers);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 429);
    second.Stop();
}

/// A Redis server started here, without the script's settings.
class PlainRedis {
  public:
    explicit PlainRedis(const std::string& settings) {
        char pattern[] = "/tmp/moneyhall-plain-redis-XXXXXX";
        // mkdtemp fills in the X's in `pattern` itself, so the array holds the folder's real name
        // afterwards.
        dir_ = mkdtemp(pattern) ? pattern : "";
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        // Port 0 is left in the address, so bind picks a free port and getsockname tells which.
        // The socket is closed again to let redis-server bind that port.
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof addr;
        ::bind(fd, reinterpret_cast<sockaddr*>(&addr), size);
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &size);
        port_ = ntohs(addr.sin_port);
        ::close(fd);
        std::string error;
        RunScript("redis-server --bind 127.0.0.1 --port " + std::to_string(port_) +
                      " --save '' --appendonly no --daemonize yes --dir '" + dir_ +
                      "' --pidfile '" + dir_ + "/redis.pid' --logfile '" + dir_ + "/redis.log' " +
                      settings,
                  error);
        // The server puts itself in the background, so its launch can return before it listens.
        // This waits up to about 2 seconds for it.
        for (int i = 0; i < 100 && !Answers(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    ~PlainRedis() {
        std::ifstream in(dir_ + "/redis.pid");
        pid_t pid = 0;
        // The server is not a direct child, so its pid comes from the pid file. The check for a
        // positive number matters: kill with 0 or a negative pid signals whole groups of
        // processes.
        if (in >> pid && pid > 0) ::kill(pid, SIGKILL);
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    std::string Address() const { return "127.0.0.1:" + std::to_string(port_); }

  private:
    bool Answers() const {
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<uint16_t>(port_));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
        ::close(fd);
        return ok;
    }
    std::string dir_;
    int port_ = 0;
};

TEST(CloudStart, ARedisWithoutAPasswordOrThatEvictsKeysIsRefused) {
    struct Case {
        const char* what;
        std::string settings;
        bool starts;
    };
    // The service is given the same password each time, so only the server's settings differ. The
    // last two cases differ in the eviction policy alone, which pins the refusal on it.
    const Case cases[] = {
        {"no password", "", false},
        {"a password, but keys evicted when full",
         "--requirepass secret --maxmemory 64mb --maxmemory-policy allkeys-lru", false},
        {"a password and no eviction",
         "--requirepass secret --maxmemory 64mb --maxmemory-policy noeviction", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PlainRedis redis(c.settings);
        CloudConfig config;
        config.listenHost = "127.0.0.1";
        config.listenPort = 0;
        config.redis.seeds = {redis.Address()};
        config.redis.password = "secret";
        CloudService service(config, [](const std::string&) {});
        std::string error;
        EXPECT_EQ(service.Start(error), c.starts) << error;
        EXPECT_EQ(error.empty(), c.starts) << error;
    }
}

TEST(CloudStart, TheScriptsRedisHasAPasswordAndFilesOnlyItsOwnerReads) {
    // A server of its own is needed here, since Dir() is empty for a shared one.
    TestRedis redis(TestRedis::Mode::Single, true);
    ASSERT_TRUE(redis.Ok()) << redis.Error();
    EXPECT_FALSE(redis.Password().empty());
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(redis.Dir())) {
        if (!entry.is_regular_file()) continue;
        ++files;
        auto perms = entry.status().permissions();
        EXPECT_EQ(perms & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
                  std::filesystem::perms::none)
            << entry.path();
    }
    // Also keeps the loop from passing because it found no files to look at.
    EXPECT_GT(files, 3) << "the append-only files are there";
}

class CloudBehindTheProxy : public CloudFixture {
  protected:
    void Configure(CloudConfig& config) override {
        config.threads = 4;
        config.addressHeader = "X-Real-IP";
    }
    std::string Upstream() const { return "127.0.0.1:" + std::to_string(service_->Port()); }
};

// The proxy's pool of 2 connections is half the service's 4 threads, the ratio the load tool uses
// too.
TEST_F(CloudBehindTheProxy, SlowAndIdleConnectionsLeaveAHealthProbeAnswering) {
    // Four threads: four slow clients straight at the service would hold them all.
    TestProxy proxy(Upstream(), "MONEYHALL_PROXY_POOL=2");
    ASSERT_TRUE(proxy.Ok()) << proxy.Error();
    // Must come before the connections are opened: 300 are held at once, on top of the probe's
    // own.
    RaiseOpenFileLimit();
    HeldConnections held("127.0.0.1", proxy.Port());
    EXPECT_EQ(held.OpenSlow(150), 150);
    EXPECT_EQ(held.OpenIdle(150), 150);
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    auto probe = Summarize(ProbeHealth("127.0.0.1", proxy.Port(), std::chrono::milliseconds(1500),
                                       std::chrono::milliseconds(50)));
    EXPECT_EQ(probe.failed, 0);
    EXPECT_GT(probe.median, 0);
    // The idle connections must survive as well; the probe must not answer only because they were
    // dropped.
    EXPECT_EQ(held.IdleStillOpen(), 150);
    auto p = Register();
    EXPECT_EQ(Send("PUT", DocumentPath(p.id), p.token, "{}").status, 204);
}

TEST_F(CloudBehindTheProxy, TheProxyRefusesAChunkedBodyPastItsLimitAndAFloodFromOneAddress) {
    TestProxy proxy(
        Upstream(),
        "MONEYHALL_PROXY_RATE=1 MONEYHALL_PROXY_BURST=4 MONEYHALL_PROXY_MAX_BODY=65536");
    ASSERT_TRUE(proxy.Ok()) << proxy.Error();
    auto p = Register();
    // 40 chunks of 8192 bytes are 327680 bytes: five times the proxy's 65536, but below the
    // service's 1 MiB, so the 413 is the proxy's own.
    auto big = RawExchange(proxy.Port(), ChunkedHead("PUT", DocumentPath(p.id), p.token), 40, 8192);
    EXPECT_EQ(big.status, 413) << big.answer;
    EXPECT_NE(big.answer.find("{\"error\":"), std::string::npos) << big.answer;
    EXPECT_EQ(Send("GET", DocumentPath(p.id), p.token).status, 404);

    httplib::Client client("127.0.0.1", proxy.Port());
    int refused = 0;
    std::string retryAfter;
    for (int i = 0; i < 12; ++i) {
        auto r = client.Get(DocumentPath(p.id).c_str(), {{"Authorization", "Bearer " + p.token}});
        ASSERT_TRUE(r);
        if (r->status == 429) {
            ++refused;
            retryAfter = r->get_header_value("Retry-After");
        }
    }
    // Twelve requests in a row against a burst of 4. Asking for six refusals and not the exact
    // number leaves room for those the rate lets through while the loop runs.
    EXPECT_GE(refused, 6);
    EXPECT_EQ(retryAfter, "1");
}

}  // namespace
}  // namespace mh::cloud
