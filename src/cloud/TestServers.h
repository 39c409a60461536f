#pragma once
// Redis and moneyhall-cloud as child processes, for the tests and the load
// tool. Redis is started by scripts/cloud-redis.sh (the script CI and
// `make cloud` use), each on free loopback ports in a folder of its own, or
// taken from the environment when CI started it already:
//   MONEYHALL_TEST_REDIS_ADDR           a single server
//   MONEYHALL_TEST_REDIS_CLUSTER_ADDR   the nodes of a three-master cluster
//   MONEYHALL_REDIS_PASSWORD            the password of both (optional)

#include <sys/types.h>
#include <string>

namespace mh::cloud {

class TestRedis {
  public:
    enum class Mode { Single, Cluster };
    /// Mode from MH_CLOUD_REDIS_MODE ("cluster" or else single).
    static Mode ModeFromEnvironment();

    /// Starts (or, with `shared`, finds in the environment) a server or a
    /// cluster. `own` forces a server of its own, which the kill tests need.
    TestRedis(Mode mode, bool own);
    ~TestRedis();
    TestRedis(const TestRedis&) = delete;
    TestRedis& operator=(const TestRedis&) = delete;

    bool Ok() const { return !address_.empty(); }
    const std::string& Error() const { return error_; }
    /// "host:port[,host:port...]"
    const std::string& Address() const { return address_; }
    const std::string& Password() const { return password_; }

    /// SIGKILL to the server (a server of its own only), then a start with
    /// the same files and port. On a cluster, `node` (1 to 3) names the master.
    void Kill(int node = 0);
    bool Restart(int node = 0);
    /// The folder of a server of its own (empty for a shared one).
    const std::string& Dir() const { return dir_; }

  private:
    std::string Script(const std::string& command);
    std::string dir_;
    std::string address_;
    std::string password_;
    std::string error_;
    bool owned_ = false;
};

/// moneyhall-cloud as a child process, on a free port, against `redisAddress`.
/// It knows the events "ev", "Halloween", "Christmas", "Heaven" and "load",
/// and its rate limits are far above any test's, unless `extraEnvironment`
/// ("NAME=value NAME=value") says otherwise.
class TestService {
  public:
    TestService(const std::string& binary, const std::string& redisAddress,
                const std::string& password, const std::string& keyPrefix,
                const std::string& extraEnvironment = "");
    ~TestService();
    TestService(const TestService&) = delete;
    TestService& operator=(const TestService&) = delete;

    bool Ok() const { return port_ > 0; }
    int Port() const { return port_; }
    const std::string& Error() const { return error_; }
    /// Everything the service wrote so far.
    std::string Output() const;
    /// SIGKILL, and wait until it is gone.
    void Kill();

  private:
    std::string dir_;
    pid_t pid_ = -1;
    int port_ = -1;
    std::string error_;
};

/// nginx in front of a service at `upstream` (host:port), started by
/// scripts/cloud-proxy.sh on a free loopback port; `settings` are that
/// script's MONEYHALL_PROXY_* variables ("NAME=value NAME=value").
class TestProxy {
  public:
    explicit TestProxy(const std::string& upstream, const std::string& settings = "");
    ~TestProxy();
    TestProxy(const TestProxy&) = delete;
    TestProxy& operator=(const TestProxy&) = delete;

    bool Ok() const { return port_ > 0; }
    int Port() const { return port_; }
    const std::string& Error() const { return error_; }

  private:
    std::string Script(const std::string& command);
    std::string dir_;
    std::string settings_;
    std::string error_;
    int port_ = -1;
};

/// Runs `line` through the shell; its output, or empty with `error` set when
/// it failed.
std::string RunScript(const std::string& line, std::string& error);

}  // namespace mh::cloud
