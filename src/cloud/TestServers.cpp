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

std::string TestRedis::Script(const std::string& command) {
    // The password travels in the environment, never on a command line.
    std::string line = (owned_ ? "MONEYHALL_REDIS_PASSWORD_FILE='" + dir_ + "/password' " : "") +
                       "bash '" MH_CLOUD_REDIS_SCRIPT "' " + command + " '" + dir_ + "' 2>&1";
    FILE* pipe = popen(line.c_str(), "r");
    if (!pipe) return {};
    std::string out;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
    int status = pclose(pipe);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    if (status != 0) {
        error_ = out;
        return {};
    }
    return out;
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
    owned_ = true;
    // A server of our own gets a fresh random password, so the tests use AUTH.
    // The script reads it from an owner-only file: never a command line, and
    // no change to this process's environment while other threads run.
    password_ = RandomHex(16);
    {
        const mode_t old = ::umask(077);
        std::ofstream(dir_ + "/password") << password_;
        ::umask(old);
    }
    address_ = Script(mode == Mode::Cluster ? "cluster" : "start");
}

TestRedis::~TestRedis() {
    if (!owned_) return;
    Script("stop");
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
}

void TestRedis::Kill() {
    if (!owned_) return;
    std::string pid = ReadFile(dir_ + "/redis.pid");
    if (pid.empty()) return;
    pid_t p = static_cast<pid_t>(std::atol(pid.c_str()));
    ::kill(p, SIGKILL);
    for (int i = 0; i < 500 && ::kill(p, 0) == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

bool TestRedis::Restart() {
    return owned_ && !Script("restart").empty();
}

TestService::TestService(const std::string& binary, const std::string& redisAddress,
                         const std::string& password, const std::string& keyPrefix,
                         const std::string& extraEnvironment) {
    dir_ = TempDir("moneyhall-cloud");
    std::vector<std::string> env;
    for (char** e = environ; e && *e; ++e) {
        if (std::string(*e).rfind("MONEYHALL_", 0) != 0) env.push_back(*e);
    }
    env.push_back("MONEYHALL_CLOUD_LISTEN=127.0.0.1:0");
    env.push_back("MONEYHALL_REDIS_ADDR=" + redisAddress);
    if (!password.empty()) env.push_back("MONEYHALL_REDIS_PASSWORD=" + password);
    env.push_back("MONEYHALL_CLOUD_KEY_PREFIX=" + keyPrefix);
    std::stringstream extra(extraEnvironment);
    for (std::string item; std::getline(extra, item, ' ');) {
        if (!item.empty()) env.push_back(item);
    }
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string log = dir_ + "/out.log";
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
        if (at != std::string::npos && out.find('\n', at) != std::string::npos) {
            port_ = std::atoi(out.c_str() + at + marker.size());
            return;
        }
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            error_ = "moneyhall-cloud ended: " + out;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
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
