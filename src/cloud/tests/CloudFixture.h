#pragma once
// The cloud service in this process, on a free port, over the test Redis
// (a single server, or a cluster with MH_CLOUD_REDIS_MODE=cluster), with keys
// under a prefix of its own so tests running side by side never meet.

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "CloudService.h"
#include "TestServers.h"

namespace mh::cloud {

struct Answer {
    int status = 0;  ///< 0: no answer
    std::string body;
    std::string retryAfter;
};

class CloudFixture : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        if (!redis_) redis_ = new TestRedis(TestRedis::ModeFromEnvironment(), false);
    }
    static void TearDownTestSuite() {
        delete redis_;
        redis_ = nullptr;
    }

    void SetUp() override {
        ASSERT_TRUE(redis_->Ok()) << redis_->Error();
        CloudConfig config;
        config.listenHost = "127.0.0.1";
        config.listenPort = 0;
        std::stringstream seeds(redis_->Address());
        for (std::string seed; std::getline(seeds, seed, ',');) config.redis.seeds.push_back(seed);
        config.redis.password = redis_->Password();
        config.keyPrefix = "t" + RandomHex(6) + ".";
        config.leagueSize = kLeagueSize;
        config.threads = 8;
        config.events = {"ev", "Christmas", "Heaven", "ev0", "ev1", "ev2", "ev3"};
        Configure(config);
        service_ = std::make_unique<CloudService>(config, [this](const std::string& line) {
            std::lock_guard lock(logMutex_);
            log_.push_back(line);
        });
        std::string error;
        ASSERT_TRUE(service_->Start(error)) << error;
        service_->ServeInBackground();
        client_ = std::make_unique<httplib::Client>("127.0.0.1", service_->Port());
    }
    /// A test suite's own settings on top of the above.
    virtual void Configure(CloudConfig&) {}

    void TearDown() override {
        if (service_) service_->Stop();
    }

    struct Player {
        std::string id;
        std::string token;
    };
    Player Register(const std::string& proposed = "") {
        auto a = Send("POST", "/v1/players", "",
                      proposed.empty() ? "{}" : R"({"playerId":")" + proposed + R"("})");
        auto body = nlohmann::json::parse(a.body, nullptr, false);
        EXPECT_EQ(a.status, 201) << a.body;
        if (a.status != 201) return {};
        return {body.value("playerId", ""), body.value("token", "")};
    }

    /// `token` empty: no Authorization header; starting with "Header:": that
    /// header value as it stands.
    Answer Send(const std::string& method, const std::string& path, const std::string& token,
                const std::string& body = "", httplib::Headers headers = {}) {
        if (token.rfind("Header:", 0) == 0) {
            headers.emplace("Authorization", token.substr(7));
        } else if (!token.empty()) {
            headers.emplace("Authorization", "Bearer " + token);
        }
        auto send = [&] {
            if (method == "GET") return client_->Get(path.c_str(), headers);
            if (method == "PUT")
                return client_->Put(path.c_str(), headers, body, "application/json");
            if (method == "PATCH") {
                return client_->Patch(path.c_str(), headers, body, "application/json");
            }
            if (method == "POST") {
                return client_->Post(path.c_str(), headers, body, "application/json");
            }
            return client_->Delete(path.c_str(), headers);
        };
        auto r = send();
        if (!r) return {};
        return {r->status, r->body, r->get_header_value("Retry-After")};
    }

    std::string Log() {
        std::lock_guard lock(logMutex_);
        std::string all;
        for (const auto& line : log_) all += line + "\n";
        return all;
    }

    /// The log once it holds every one of `parts`: the service writes a
    /// request's line after its answer, so a client can read the answer
    /// before the line is there. The deadline only catches a line never written.
    std::string LogOnceItHas(std::initializer_list<std::string> parts) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (;;) {
            std::string log = Log();
            bool all = true;
            for (const std::string& part : parts) all = all && log.find(part) != std::string::npos;
            if (all || std::chrono::steady_clock::now() > until) return log;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    static constexpr int kLeagueSize = 3;
    static inline TestRedis* redis_ = nullptr;
    std::unique_ptr<CloudService> service_;
    std::unique_ptr<httplib::Client> client_;
    std::mutex logMutex_;
    std::vector<std::string> log_;
};

}  // namespace mh::cloud
