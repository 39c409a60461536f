// The remote backend against the real cloud service and Redis (started here,
// or the Redis CI started): the contract, and what only the shared server does.

#include "services/RemoteCloudBackend.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Keys.h"
#include "TestServers.h"
#include "nlohmann/json.hpp"
#include "services/CloudBackendContract.h"

namespace mh::test {
namespace {

using cloud::TestRedis;
using cloud::TestService;

// Started at the first call and shared by the tests of this process, since the static lives until
// exit. Separate key prefixes keep their data apart.
TestRedis& SharedRedis() {
    static TestRedis redis(TestRedis::ModeFromEnvironment(), false);
    return redis;
}

/// A backend with a service of its own (a fresh key prefix: an empty store),
/// which it stops when it goes.
class ServedBackend : public CloudBackend {
  public:
    ServedBackend(const std::string& scratch, const std::string& credentials = "") {
        auto& redis = SharedRedis();
        if (!redis.Ok()) {
            ADD_FAILURE() << redis.Error();
        } else {
            // The random prefix gives this service an empty store in the shared Redis. A league
            // size of 2 lets a test fill a league with two writes.
            service = std::make_unique<TestService>(MH_CLOUD_BINARY, redis.Address(),
                                                    redis.Password(), "g" + cloud::RandomHex(6),
                                                    "MONEYHALL_CLOUD_LEAGUE_SIZE=2");
            if (!service->Ok()) ADD_FAILURE() << service->Error();
        }
        RemoteCloudBackend::Options o;
        // Port 1 stands in when no service was made. The failure is already reported by then, and
        // the backend can still be built, so later calls do not meet a null pointer.
        o.url = "http://127.0.0.1:" + std::to_string(service ? service->Port() : 1);
        o.credentialsFile = credentials.empty() ? scratch + "/cloud-credentials.json" : credentials;
        backend = std::make_unique<RemoteCloudBackend>(o);
    }
    ~ServedBackend() override { backend.reset(); }  // every request served, then the service goes

    void Get(const CloudPath& p, CloudDone d) override { backend->Get(p, std::move(d)); }
    void SetRaw(const CloudPath& p, std::string j, std::optional<int> pr, CloudDone d) override {
        backend->SetRaw(p, std::move(j), pr, std::move(d));
    }
    void Remove(const CloudPath& p, CloudDone d) override { backend->Remove(p, std::move(d)); }

    // Must outlive the backend, which still talks to it while finishing its requests.
    std::unique_ptr<TestService> service;
    std::unique_ptr<RemoteCloudBackend> backend;
};

/// A port nothing listens on: bound for a moment, then closed.
int ClosedPort() {
    // The address is bound with port 0, so the system picks a free port, and getsockname reads
    // back which one. It comes in network byte order, hence the ntohs below.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof addr;
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), size);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &size);
    ::close(fd);
    return ntohs(addr.sin_port);
}

CloudBackendMaker RemoteMaker() {
    CloudBackendMaker maker{
        "Remote", [](const std::string& dir) { return std::make_unique<ServedBackend>(dir); },
        [](const std::string& dir) {
            RemoteCloudBackend::Options o;
            o.url = "http://127.0.0.1:" + std::to_string(ClosedPort());
            o.credentialsFile = dir + "/cloud-credentials.json";
            // Bounds how long a request to the dead port may take.
            o.timeout = std::chrono::milliseconds(1000);
            return std::make_unique<RemoteCloudBackend>(o);
        }};
    // Tells the contract suite that this server checks changes to the league count, as the last
    // test in this file shows.
    maker.guardedLeagueCount = true;
    return maker;
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Remote, CloudBackendContract, testing::Values(RemoteMaker()),
                         CloudBackendContract::Name);

TEST(RemoteCloudBackendTest, TheTokenIsKeptOwnerOnlyAndAnotherDeviceCannotTakeTheId) {
    TempDir scratch;
    ServedBackend phone(scratch.path());
    const CloudPath doc = *CloudPath::PlayerDocument("dev-1");
    // The first write also gets the device its token for dev-1 and saves it, so the credentials
    // file exists from here on.
    ASSERT_EQ(CloudSet(phone, doc, "{\"m_Day\":3}").result.completion, CloudCompletion::Completed);

    const std::string file = scratch.path() + "/cloud-credentials.json";
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The mask keeps the group and other bits: a mode of 0600 leaves 0, while 0644 would leave 044
    // and fail.
    EXPECT_EQ(st.st_mode & 077, 0u) << "the credentials file is readable by others";
    std::stringstream text;
    text << std::ifstream(file).rdbuf();
    auto saved = nlohmann::json::parse(text.str());
    // A missing player gives an empty string, which the check on SplitToken then reports.
    std::string token = saved["players"].value("dev-1", "");
    std::string id, secret;
    ASSERT_TRUE(cloud::SplitToken(token, id, secret));
    EXPECT_EQ(id, "dev-1");

    // A second device without the token: the id is not its to read or write.
    RemoteCloudBackend::Options o;
    o.url = "http://127.0.0.1:" + std::to_string(phone.service->Port());
    // A credentials file of its own, so this backend starts without the token that the first one
    // saved.
    o.credentialsFile = scratch.path() + "/other/cloud-credentials.json";
    RemoteCloudBackend other(o);
    EXPECT_EQ(CloudGet(other, doc).result.completion, CloudCompletion::Faulted);
    EXPECT_EQ(CloudSet(other, doc, "{\"m_Day\":1}").result.completion, CloudCompletion::Faulted);
    EXPECT_EQ(CloudRemove(other, *CloudPath::LeagueEntry("ev", 1, "dev-1")).result.completion,
              CloudCompletion::Faulted);
    // It reads a league and writes its own entry.
    EXPECT_EQ(CloudSet(other, *CloudPath::LeagueEntry("ev", 1, "dev-2"), "{}").result.completion,
              CloudCompletion::Completed);
    // The league exists only through the dev-2 entry just written, as the first device stored
    // nothing but its document.
    EXPECT_TRUE(CloudGet(other, *CloudPath::League("ev", 1)).result.exists);

    // The same device after a restart keeps its id through the file.
    RemoteCloudBackend again({o.url, file, std::chrono::milliseconds(5000)});
    EXPECT_EQ(CloudGet(again, doc).result.rawJson, "{\"m_Day\":3}");
}

TEST(RemoteCloudBackendTest, TheLeagueCountMovesOnOnlyWhenTheCurrentLeagueIsFull) {
    TempDir scratch;
    ServedBackend b(scratch.path());  // leagues of 2 entries
    const CloudPath count = CloudPath::LeagueCount();
    ASSERT_EQ(CloudSet(b, count, "1").result.completion, CloudCompletion::Completed);
    // Refused because league 1 has no entries yet. The two writes below bring it to its size of 2,
    // and then the very same change is accepted.
    EXPECT_EQ(CloudSet(b, count, "2").result.completion, CloudCompletion::Faulted);
    ASSERT_EQ(CloudSet(b, *CloudPath::LeagueEntry("ev", 1, "p1"), "{}").result.completion,
              CloudCompletion::Completed);
    ASSERT_EQ(CloudSet(b, *CloudPath::LeagueEntry("ev", 1, "p2"), "{}").result.completion,
              CloudCompletion::Completed);
    EXPECT_EQ(CloudSet(b, count, "2").result.completion, CloudCompletion::Completed);
    EXPECT_EQ(CloudGet(b, count).result.rawJson, "2");
}

}  // namespace mh::test
