/*
 * Starts real servers as separate processes for tests: Redis and a proxy through shell scripts run
 * by RunScript, and the cloud service directly with posix_spawn. An object that starts a server
 * keeps its files in a temporary directory, learns the address or port from text the script or
 * process prints, and stops the server before removing the directory. TestRedis can instead borrow
 * a Redis named in the environment, for which it starts nothing.
 */
#include "TestServers.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>
#include <vector>

#include "Keys.h"

extern char** environ;

namespace mh::cloud {

namespace {

std::string TempDir(const char* stem) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / (std::string(stem) + "-XXXXXX")).string();
    // mkdtemp replaces the X characters in place, so it needs a writable, NUL-terminated copy. An
    // empty result means that no directory was made.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data())) return {};
    return buffer.data();
}

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

TestRedis::Mode TestRedis::ModeFromEnvironment() {
    return Env("MH_CLOUD_REDIS_MODE") == "cluster" ? Mode::Cluster : Mode::Single;
}

std::string RunScript(const std::string& line, std::string& error) {
    FILE* pipe = popen((line + " 2>&1").c_str(), "r");
    if (!pipe) return {};
    std::string out;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
    int status = pclose(pipe);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    // Since stderr is joined to stdout, the collected text is the result on success and the error
    // message on failure. Callers tell the two apart by the empty return value.
    if (status != 0) {
        error = out.empty() ? "the script failed" : out;
        return {};
    }
    return out;
}

std::string TestRedis::Script(const std::string& command) {
    // The password travels in a file, never on a command line.
    std::string line = (owned_ ? "MONEYHALL_REDIS_PASSWORD_FILE='" + dir_ + "/password' " : "") +
                       "bash '" MH_CLOUD_REDIS_SCRIPT "' " + command;
    return RunScript(line, error_);
}

TestRedis::TestRedis(Mode mode, bool own) {
    const std::string shared = Env(mode == Mode::Cluster ? "MONEYHALL_TEST_REDIS_CLUSTER_ADDR"
                                                         : "MONEYHALL_TEST_REDIS_ADDR");
    if (!own && !shared.empty()) {
        address_ = shared;
        password_ = Env("MONEYHALL_REDIS_PASSWORD");
        return;
    }
    dir_ = TempDir("moneyhall-redis");
    // Has to be set before Script runs, which passes the password file only when owned_ is true.
    owned_ = true;
    // A server of our own gets a fresh random password, so the tests use AUTH.
    // The script reads it from an owner-only file: never a command line, and
    // no change to this process's environment while other threads run.
    password_ = RandomHex(16);
    {
        // The mask makes the new file readable and writable by its owner alone. The inner block
        // also closes the stream, so the password is on disk before the script starts.
        const mode_t old = ::umask(077);
        std::ofstream(dir_ + "/password") << password_;
        ::umask(old);
    }
    address_ = Script(std::string(mode == Mode::Cluster ? "cluster" : "start") + " '" + dir_ + "'");
}

TestRedis::~TestRedis() {
    if (!owned_) return;
    Script("stop '" + dir_ + "'");
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
}

namespace {
std::string NodeDir(const std::string& dir, int node) {
    return node > 0 ? dir + "/node" + std::to_string(node) : dir;
}
}  // namespace

void TestRedis::Kill(int node) {
    if (!owned_) return;
    std::string pid = ReadFile(NodeDir(dir_, node) + "/redis.pid");
    if (pid.empty()) return;
    pid_t p = static_cast<pid_t>(std::atol(pid.c_str()));
    ::kill(p, SIGKILL);
    // Signal 0 only probes whether the process still exists. Redis was started by the script and
    // is no child of this process, so waitpid cannot be used; the wait ends after about 2.5 s at
    // the latest.
    for (int i = 0; i < 500 && ::kill(p, 0) == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

bool TestRedis::Restart(int node) {
    return owned_ && !Script("restart '" + NodeDir(dir_, node) + "'").empty();
}

TestService::TestService(const std::string& binary, const std::string& redisAddress,
                         const std::string& password, const std::string& keyPrefix,
                         const std::string& extraEnvironment) {
    dir_ = TempDir("moneyhall-cloud");
    std::vector<std::string> env;
    for (char** e = environ; e && *e; ++e) {
        // Drops inherited MONEYHALL_ variables, so settings of the calling shell cannot change how
        // the service under test behaves.
        if (std::string(*e).rfind("MONEYHALL_", 0) != 0) env.push_back(*e);
    }
    env.push_back("MONEYHALL_CLOUD_LISTEN=127.0.0.1:0");
    env.push_back("MONEYHALL_REDIS_ADDR=" + redisAddress);
    if (!password.empty()) env.push_back("MONEYHALL_REDIS_PASSWORD=" + password);
    env.push_back("MONEYHALL_CLOUD_KEY_PREFIX=" + keyPrefix);
    // The tests' events, and limits no test's load from one address reaches;
    // `extraEnvironment` overrides them.
    std::map<std::string, std::string> settings = {
        {"MONEYHALL_CLOUD_EVENTS", "ev,Halloween,Christmas,Heaven,load"},
        {"MONEYHALL_CLOUD_REGISTRATIONS", "100000000"},
        {"MONEYHALL_CLOUD_PLAYER_REQUESTS", "100000000"},
        {"MONEYHALL_CLOUD_ADDRESS_REQUESTS", "100000000"},
    };
    // Items are split at spaces and then at their first equals sign: "A=1 B=x=y" sets A to 1 and B
    // to x=y. A value therefore cannot hold a space, and an item without an equals sign is
    // ignored.
    std::stringstream extra(extraEnvironment);
    for (std::string item; std::getline(extra, item, ' ');) {
        auto eq = item.find('=');
        if (eq != std::string::npos) settings[item.substr(0, eq)] = item.substr(eq + 1);
    }
    for (const auto& [name, value] : settings) env.push_back(name + "=" + value);
    // These pointers lead into the strings of env, so env must not change from here until
    // posix_spawn has returned.
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string log = dir_ + "/out.log";
    // The order matters: stdout is opened on the log first, then stderr is made a copy of it, so
    // both end up in the same file.
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::string program = binary;
    char* argv[] = {program.data(), nullptr};
    int rc = posix_spawn(&pid_, binary.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        pid_ = -1;
        error_ = "cannot start " + binary;
        return;
    }
    const std::string marker = "listening on port ";
    for (int i = 0; i < 1000; ++i) {
        std::string out = ReadFile(log);
        auto at = out.find(marker);
        // Waits for the line's end as well, because the log may be read half written: 41 of 41234
        // would otherwise pass for the port.
        if (at != std::string::npos && out.find('\n', at) != std::string::npos) {
            port_ = std::atoi(out.c_str() + at + marker.size());
            return;
        }
        int status = 0;
        // This call also reaps the process, so pid_ is cleared to keep Kill and the destructor
        // from signalling a number that may be reused.
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            error_ = "moneyhall-cloud ended: " + out;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Reached after about 10 s. pid_ stays set, so the destructor still stops the process.
    error_ = "moneyhall-cloud did not start listening";
}

std::string TestService::Output() const {
    return ReadFile(dir_ + "/out.log");
}

void TestService::Kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
}

// Asks with SIGTERM and waits up to about 2 s before Kill forces the end. If the process has ended
// by then, pid_ is -1 and Kill does nothing.
TestService::~TestService() {
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        int status = 0;
        for (int i = 0; i < 200; ++i) {
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        Kill();
    }
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
}

}  // namespace mh::cloud

namespace mh::cloud {

TestProxy::TestProxy(const std::string& upstream, const std::string& settings)
    : settings_(settings) {
    dir_ = TempDir("moneyhall-proxy");
    std::string out = Script("start '" + dir_ + "' '" + upstream + "'");
    // The port is what follows the last colon of the script's output; when the script fails, the
    // output is empty and port_ is left alone.
    auto colon = out.rfind(':');
    if (!out.empty() && colon != std::string::npos) port_ = std::atoi(out.c_str() + colon + 1);
}

std::string TestProxy::Script(const std::string& command) {
    // settings_ stands in front of bash, where the shell reads NAME=value pairs as environment for
    // this one command.
    return RunScript(settings_ + " bash '" MH_CLOUD_PROXY_SCRIPT "' " + command, error_);
}

TestProxy::~TestProxy() {
    Script("stop '" + dir_ + "'");
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
}

}  // namespace mh::cloud
