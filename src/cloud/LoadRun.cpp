#include "LoadRun.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace mh::cloud {

namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

std::unique_ptr<httplib::Client> Connect(const std::string& host, int port) {
    auto client = std::make_unique<httplib::Client>(host, port);
    client->set_connection_timeout(std::chrono::seconds(2));
    client->set_read_timeout(std::chrono::seconds(5));
    client->set_write_timeout(std::chrono::seconds(5));
    client->set_keep_alive(true);
    client->set_tcp_nodelay(true);
    return client;
}

httplib::Headers Bearer(const std::string& token) {
    return {{"Authorization", "Bearer " + token}};
}

std::string DocumentPath(const std::string& player) {
    return "/v1/players/" + player + "/document";
}
std::string LeaguePath(const std::string& event) {
    return "/v1/leaderboard/" + event + "/leagues/1";
}

std::string Document(long seq) {
    return json{{"seq", seq}, {"m_UserName", "load"}, {"m_TotalMoney", seq * 1.5}}.dump();
}
std::string Entry(const std::string& player, long seq) {
    return json{{"money", {{"number", seq}, {"units", 0}}},
                {"userName", "load"},
                {"uniqueId", player},
                {"avatar", 2}}
        .dump();
}

// The newest seq acknowledged at or before `until`, or 0.
long Required(const std::vector<LoadLedger::Write>& acks, Clock::time_point until) {
    long seq = 0;
    for (const auto& w : acks) {
        if (w.acknowledged <= until) seq = std::max(seq, w.seq);
    }
    return seq;
}

}  // namespace

LoadResult RunLoad(const LoadOptions& options) {
    LoadResult result;
    std::vector<LoadLedger> ledgers(static_cast<size_t>(options.clients));
    std::vector<std::vector<double>> latencies(ledgers.size());
    std::atomic<std::uint64_t> failed{0}, sent{0}, unregistered{0};
    std::mutex mutex;
    std::condition_variable started;
    int ready = 0;
    bool go = false;

    std::vector<std::thread> threads;
    for (size_t c = 0; c < ledgers.size(); ++c) {
        threads.emplace_back([&, c] {
            LoadLedger& ledger = ledgers[c];
            auto client = Connect(options.host, options.port);
            auto reg = client->Post("/v1/players", "{}", "application/json");
            if (reg && reg->status == 201) {
                auto body = json::parse(reg->body, nullptr, false);
                ledger.player = body.value("playerId", "");
                ledger.token = body.value("token", "");
            }
            if (ledger.token.empty()) ++unregistered;
            {
                std::unique_lock lock(mutex);
                ++ready;
                started.notify_all();
                started.wait(lock, [&] { return go; });
            }
            if (ledger.token.empty()) return;
            const auto headers = Bearer(ledger.token);
            auto& times = latencies[c];
            times.reserve(static_cast<size_t>(options.requests));
            for (int i = 0; i < options.requests; ++i) {
                if (options.stop && options.stop->load()) break;
                const auto start = Clock::now();
                bool ok = false;
                switch (i % 4) {
                    case 0: {
                        const long seq = ++ledger.documentSent;
                        auto r = client->Put(DocumentPath(ledger.player).c_str(), headers,
                                             Document(seq), "application/json");
                        ok = r && r->status == 204;
                        if (ok) ledger.documentAcks.push_back({seq, Clock::now()});
                        break;
                    }
                    case 1: {
                        auto r = client->Get(DocumentPath(ledger.player).c_str(), headers);
                        ok = r && (r->status == 200 || r->status == 404);
                        break;
                    }
                    case 2: {
                        const long seq = ++ledger.entrySent;
                        auto r = client->Put(
                            (LeaguePath(options.event) + "/entries/" + ledger.player).c_str(),
                            headers, Entry(ledger.player, seq), "application/json");
                        ok = r && r->status == 204;
                        if (ok) ledger.entryAcks.push_back({seq, Clock::now()});
                        break;
                    }
                    default: {
                        auto r = client->Get(LeaguePath(options.event).c_str(), headers);
                        ok = r && (r->status == 200 || r->status == 404);
                        break;
                    }
                }
                times.push_back(
                    std::chrono::duration<double, std::milli>(Clock::now() - start).count());
                ++sent;
                if (!ok) ++failed;
                if (options.pause.count() > 0) std::this_thread::sleep_for(options.pause);
            }
        });
    }
    {
        std::unique_lock lock(mutex);
        started.wait(lock, [&] { return ready == options.clients; });
        go = true;
    }
    started.notify_all();
    const auto start = Clock::now();
    for (auto& t : threads) t.join();
    result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    result.requests = sent;
    result.failed = failed;
    if (unregistered > 0) {
        result.error = std::to_string(unregistered.load()) + " clients could not register";
    }
    std::vector<double> all;
    for (auto& t : latencies) all.insert(all.end(), t.begin(), t.end());
    std::sort(all.begin(), all.end());
    if (!all.empty()) {
        result.p50ms = all[all.size() / 2];
        result.p99ms = all[std::min(all.size() - 1, all.size() * 99 / 100)];
    }
    for (auto& l : ledgers) {
        if (!l.token.empty()) result.ledgers.push_back(std::move(l));
    }
    return result;
}

LoadCheck CheckLoad(const std::string& host, int port, const std::string& event,
                    const std::vector<LoadLedger>& ledgers, Clock::time_point until) {
    LoadCheck check;
    auto client = Connect(host, port);
    auto problem = [&](const std::string& what) {
        if (check.firstProblem.empty()) check.firstProblem = what;
    };
    json league = json::object();
    for (int attempt = 0; attempt < 50 && !ledgers.empty(); ++attempt) {
        auto r = client->Get(LeaguePath(event).c_str(), Bearer(ledgers.front().token));
        if (r && (r->status == 200 || r->status == 404)) {
            if (r->status == 200) league = json::parse(r->body, nullptr, false);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    for (const auto& ledger : ledgers) {
        const long needDocument = Required(ledger.documentAcks, until);
        if (needDocument > 0) {
            ++check.checked;
            auto r = client->Get(DocumentPath(ledger.player).c_str(), Bearer(ledger.token));
            long stored = 0;
            if (r && r->status == 200) {
                stored = json::parse(r->body, nullptr, false).value("seq", 0L);
            } else if (!r || r->status != 404) {
                ++check.unreadable;
                problem("the document of " + ledger.player + " could not be read");
                continue;
            }
            if (stored < needDocument || stored > ledger.documentSent) {
                ++check.lost;
                problem("the document of " + ledger.player + " holds write " +
                        std::to_string(stored) + ", acknowledged " + std::to_string(needDocument));
            }
        }
        const long needEntry = Required(ledger.entryAcks, until);
        if (needEntry > 0) {
            ++check.checked;
            long stored = 0;
            if (league.is_object() && league.contains(ledger.player)) {
                stored = league[ledger.player]["money"].value("number", 0L);
            }
            if (stored < needEntry || stored > ledger.entrySent) {
                ++check.lost;
                problem("the entry of " + ledger.player + " holds write " + std::to_string(stored) +
                        ", acknowledged " + std::to_string(needEntry));
            }
        }
    }
    return check;
}

}  // namespace mh::cloud
