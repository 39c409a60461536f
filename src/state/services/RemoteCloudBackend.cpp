/*
 * Serves cloud requests over HTTP, one at a time on a worker thread, so the connection and the
 * tokens are used without a lock. Each job first gets a bearer token: TokenFor gives a player's
 * own and registers the player if none is held, while ReaderToken gives one that serves for shared
 * data. Send then makes the exchange, and ReadResult or WriteResult turns its outcome into the
 * result passed to the completion. New tokens are written to the credentials file before they are
 * handed out, because the service refuses to register the same player id again.
 */
#include "services/RemoteCloudBackend.h"

#include <fcntl.h>
#include <httplib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "nlohmann/json.hpp"
#include "platform/Application.h"

namespace mh {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::string DocumentTarget(const CloudPath& p) {
    return "/v1/players/" + p.playerId() + "/document";
}
std::string LeagueTarget(const CloudPath& p) {
    return "/v1/leaderboard/" + p.eventKey() + "/leagues/" + std::to_string(p.league());
}
std::string EntryTarget(const CloudPath& p) {
    return LeagueTarget(p) + "/entries/" + p.playerId();
}
const char* kCountTarget = "/v1/leaderboard/league-count";

}  // namespace

// The outcome of one exchange. The failure text is filled when no answer came or the status is 400
// or above, and it becomes the text of the Fault.
struct RemoteCloudBackend::Answer {
    int status = 0;  ///< 0: no answer
    // Makes the result a Cancel instead of a Fault.
    bool timedOut = false;
    std::string body;
    std::string failure;
};

// Without the environment variable the address keeps the default that Options gives it.
RemoteCloudBackend::Options RemoteCloudBackend::FromEnvironment() {
    Options options;
    if (const char* url = std::getenv("MONEYHALL_CLOUD_URL")) options.url = url;
    options.credentialsFile = plat::Application::persistentDataPath() + "/" + kCredentialsFile;
    return options;
}

RemoteCloudBackend::RemoteCloudBackend(Options options)
    : m_options(std::move(options)), m_worker([this] { Run(); }) {}

// Queued requests are still sent before the worker ends, so with a slow service this can block for
// the timeouts of each one. It must not run on the worker itself, and so not from a completion.
RemoteCloudBackend::~RemoteCloudBackend() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    m_worker.join();
}

void RemoteCloudBackend::Post(std::function<void()> job) {
    {
        std::lock_guard lock(m_mutex);
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
}

void RemoteCloudBackend::Run() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
            if (m_jobs.empty()) return;  // stopping, and every request served
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        // The mutex is free here, so a slow exchange does not hold up callers that post, and a
        // completion may post again.
        job();
    }
}

void RemoteCloudBackend::Get(const CloudPath& path, CloudDone done) {
    Post([this, path, done = std::move(done)] { done(DoGet(path)); });
}

// The priority is left unnamed because it is not sent to the service.
void RemoteCloudBackend::SetRaw(const CloudPath& path, std::string json, std::optional<int>,
                                CloudDone done) {
    Post([this, path, json = std::move(json), done = std::move(done)] { done(DoSet(path, json)); });
}

void RemoteCloudBackend::Remove(const CloudPath& path, CloudDone done) {
    Post([this, path, done = std::move(done)] { done(DoRemove(path)); });
}

void RemoteCloudBackend::GetTop(const CloudPath& league, const std::string& playerId,
                                CloudDone done) {
    Post([this, league, playerId, done = std::move(done)] { done(DoGetTop(league, playerId)); });
}

// Makes one exchange and reports each outcome through the Answer: status 0 when there was no HTTP
// answer, else the status and body as received. It does not retry. An empty token sends no
// Authorization header, as registration needs.
RemoteCloudBackend::Answer RemoteCloudBackend::Send(const std::string& method,
                                                    const std::string& target,
                                                    const std::string& body,
                                                    const std::string& token) {
    Answer answer;
    // The client is made on the first request and then kept, so later requests can reuse its
    // connection.
    if (!m_client) {
        m_client = std::make_unique<httplib::Client>(m_options.url);
        if (!m_client->is_valid()) {
            // Dropped again so that the next request repeats the check and reports the same
            // reason, instead of using a client that is not valid.
            m_client.reset();
            answer.failure = "the cloud service's address is not http(s)://host:port";
            return answer;
        }
        const auto timeout = m_options.timeout;
        // Connecting gets at most 2 seconds even when the configured timeout is longer: 5000 ms
        // gives 2000, and 800 ms stays 800.
        m_client->set_connection_timeout(std::min(timeout, std::chrono::milliseconds(2000)));
        m_client->set_read_timeout(timeout);
        m_client->set_write_timeout(timeout);
        m_client->set_keep_alive(true);
        m_client->set_tcp_nodelay(true);
    }
    httplib::Headers headers;
    if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
    auto result = [&] {
        if (method == "GET") return m_client->Get(target.c_str(), headers);
        if (method == "PUT")
            return m_client->Put(target.c_str(), headers, body, "application/json");
        if (method == "POST") {
            return m_client->Post(target.c_str(), headers, body, "application/json");
        }
        // Any method name other than the three above is sent as a DELETE.
        return m_client->Delete(target.c_str(), headers);
    }();
    if (!result) {
        const auto error = result.error();
        // A read or write error comes after the connection was made, so the service may already
        // have carried the request out. Other errors, such as a refused connection, stay plain
        // failures.
        answer.timedOut = error == httplib::Error::Read || error == httplib::Error::Write;
        answer.failure = "the cloud service did not answer (" + httplib::to_string(error) + ")";
        return answer;
    }
    answer.status = result->status;
    answer.body = result->body;
    if (answer.status >= 400) {
        auto error = json::parse(answer.body, nullptr, false);
        answer.failure =
            "the cloud service refused the request (HTTP " + std::to_string(answer.status) + ")";
        // The service's own reason is added only when the body is an object with a text under
        // "error"; any other body leaves just the status in the message.
        if (error.is_object() && error.contains("error") && error["error"].is_string()) {
            answer.failure += ": " + error["error"].get<std::string>();
        }
    }
    return answer;
}

// Reads the token file once, before the first token is looked up. A missing or unreadable file, or
// one of another shape, leaves no tokens, and players are then registered as they are needed.
void RemoteCloudBackend::LoadCredentials() {
    if (m_loaded) return;
    // Set before reading, so a file that failed to load is not read again and cannot replace
    // tokens obtained since.
    m_loaded = true;
    std::ifstream in(m_options.credentialsFile);
    if (!in) return;
    std::stringstream text;
    text << in.rdbuf();
    auto j = json::parse(text.str(), nullptr, false);
    if (!j.is_object() || !j.contains("players") || !j["players"].is_object()) return;
    for (auto& [id, token] : j["players"].items()) {
        // A bad entry is skipped on its own; the other players keep their tokens.
        if (IsSafePathComponent(id) && token.is_string()) m_tokens[id] = token.get<std::string>();
    }
    // The reader is a player id, not a token, so it is accepted only when that player's token was
    // loaded as well.
    if (j.contains("reader") && j["reader"].is_string() &&
        m_tokens.count(j["reader"].get<std::string>())) {
        m_reader = j["reader"].get<std::string>();
    }
}

// Writes every token and the reader id to a file beside the real one and renames it into place, so
// a failed write leaves the previous credentials as they were.
bool RemoteCloudBackend::StoreCredentials(std::string& why) const {
    json j = {{"players", m_tokens}, {"reader", m_reader}};
    const fs::path file(m_options.credentialsFile);
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    const fs::path next = file.string() + ".new";
    // Owner-only from the first byte (umask is the whole process's; not touched).
    const std::string text = j.dump();
    // The mode given to open counts only when the file is created; fchmod also narrows a ".new"
    // file left from an earlier run, and does so before any token is written. A short write counts
    // as a failure, and fsync puts the contents on disk before the rename makes them current.
    int fd = ::open(next.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    bool written = fd >= 0 && ::fchmod(fd, 0600) == 0 &&
                   ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
                   ::fsync(fd) == 0;
    // Closed whether or not the steps before it worked, and an error from close itself also fails
    // the write.
    if (fd >= 0) written = (::close(fd) == 0) && written;
    if (!written) {
        why = "cannot keep the cloud credentials in " + file.string();
        return false;
    }
    fs::rename(next, file, ec);
    if (ec) {
        why = "cannot keep the cloud credentials in " + file.string();
        return false;
    }
    return true;
}

// Returns the player's token, registering the id with the service when none is held. An empty
// return means failure, with the result to pass on in `fault`, so callers test the token first.
std::string RemoteCloudBackend::TokenFor(const std::string& player, CloudResult& fault) {
    LoadCredentials();
    if (auto it = m_tokens.find(player); it != m_tokens.end()) return it->second;
    Answer a = Send("POST", "/v1/players", json{{"playerId", player}}.dump(), "");
    // The id is taken and its token was given out elsewhere, so repeating the registration cannot
    // help; this gets its own message.
    if (a.status == 409) {
        fault = CloudResult::Fault("the player id " + player +
                                   " is registered by another device; its token is not here");
        return {};
    }
    // Only 201 counts as registered. A timeout becomes a Cancel, and everything else a Fault with
    // the reason from Send.
    if (a.status != 201) {
        fault = a.timedOut ? CloudResult::Cancel() : CloudResult::Fault(a.failure);
        return {};
    }
    auto body = json::parse(a.body, nullptr, false);
    std::string token = body.is_object() ? body.value("token", "") : "";
    if (token.empty()) {
        fault = CloudResult::Fault("the cloud service answered a registration without a token");
        return {};
    }
    m_tokens[player] = token;
    // The first player registered also becomes the reader, which saves ReaderToken from
    // registering an anonymous one.
    if (m_reader.empty()) m_reader = player;
    std::string why;
    if (!StoreCredentials(why)) {
        // A token that cannot be kept would lock the id out after a restart.
        m_tokens.erase(player);
        fault = CloudResult::Fault(why);
        return {};
    }
    return token;
}

// Finds a token for data that belongs to no single player, trying the cheapest source first: the
// chosen reader, then a player whose token is already held, and only then a new registration. It
// fails as TokenFor does, with an empty return and `fault` set.
std::string RemoteCloudBackend::ReaderToken(CloudResult& fault) {
    LoadCredentials();
    if (!m_reader.empty()) return m_tokens[m_reader];
    if (!m_tokens.empty()) {
        // The choice is kept in memory here and reaches the file with the next StoreCredentials.
        m_reader = m_tokens.begin()->first;
        return m_tokens.begin()->second;
    }
    // No player yet: an anonymous reader, its id chosen by the service.
    Answer a = Send("POST", "/v1/players", "{}", "");
    if (a.status != 201) {
        fault = a.timedOut ? CloudResult::Cancel() : CloudResult::Fault(a.failure);
        return {};
    }
    auto body = json::parse(a.body, nullptr, false);
    std::string id = body.is_object() ? body.value("playerId", "") : "";
    std::string token = body.is_object() ? body.value("token", "") : "";
    // The id comes from the service and becomes a key in the credentials file. LoadCredentials
    // skips ids that fail this same check, so such a token would be lost at the next start.
    if (!IsSafePathComponent(id) || token.empty()) {
        fault = CloudResult::Fault("the cloud service answered a registration without a token");
        return {};
    }
    m_tokens[id] = token;
    m_reader = id;
    std::string why;
    if (!StoreCredentials(why)) {
        fault = CloudResult::Fault(why);
        return {};
    }
    return token;
}

namespace {

// A read's answer: 200 with text, 404 none, anything else a failure.
template <class Answer>
CloudResult ReadResult(const Answer& a) {
    // An empty body is no data, the same answer as a 404, so callers do not have to tell the two
    // apart.
    if (a.status == 200) return a.body.empty() ? CloudResult::Done() : CloudResult::Found(a.body);
    if (a.status == 404) return CloudResult::Done();
    return a.timedOut ? CloudResult::Cancel() : CloudResult::Fault(a.failure);
}

template <class Answer>
CloudResult WriteResult(const Answer& a) {
    // Any 2xx status will do, since the body of a write's answer is not used.
    if (a.status >= 200 && a.status < 300) return CloudResult::Done();
    return a.timedOut ? CloudResult::Cancel() : CloudResult::Fault(a.failure);
}

}  // namespace

// A player's document is read with that player's token, which may register the player first.
// League data is read with the reader's token, so looking at another player's entry does not try
// to register that player here.
CloudResult RemoteCloudBackend::DoGet(const CloudPath& path) {
    CloudResult fault;
    switch (path.kind()) {
        case CloudPathKind::PlayerDocument: {
            std::string token = TokenFor(path.playerId(), fault);
            if (token.empty()) return fault;
            return ReadResult(Send("GET", DocumentTarget(path), "", token));
        }
        case CloudPathKind::LeagueCount:
        case CloudPathKind::League:
        case CloudPathKind::LeagueEntry: {
            std::string token = ReaderToken(fault);
            if (token.empty()) return fault;
            const std::string target = path.kind() == CloudPathKind::LeagueCount ? kCountTarget
                                       : path.kind() == CloudPathKind::League ? LeagueTarget(path)
                                                                              : EntryTarget(path);
            return ReadResult(Send("GET", target, "", token));
        }
    }
    return CloudResult::Fault("unknown path");
}

// Replaces the text at one path, with the owner's token for a document or a league entry and the
// reader's for the shared count. The text is not checked as JSON here; a refusal by the service
// comes back as a Fault.
CloudResult RemoteCloudBackend::DoSet(const CloudPath& path, const std::string& text) {
    // An empty text reads as no data; the service keeps only JSON, so it is a removal.
    if (text.empty()) return DoRemove(path);
    CloudResult fault;
    switch (path.kind()) {
        case CloudPathKind::PlayerDocument: {
            std::string token = TokenFor(path.playerId(), fault);
            if (token.empty()) return fault;
            return WriteResult(Send("PUT", DocumentTarget(path), text, token));
        }
        // Written with the token of the player the entry belongs to, unlike the read in DoGet,
        // which takes the reader's.
        case CloudPathKind::LeagueEntry: {
            std::string token = TokenFor(path.playerId(), fault);
            if (token.empty()) return fault;
            return WriteResult(Send("PUT", EntryTarget(path), text, token));
        }
        case CloudPathKind::LeagueCount: {
            std::string token = ReaderToken(fault);
            if (token.empty()) return fault;
            return WriteResult(Send("PUT", kCountTarget, text, token));
        }
        case CloudPathKind::League:
            return CloudResult::Fault("a whole league is never written at once");
    }
    return CloudResult::Fault("unknown path");
}

// Also reached from DoSet with an empty text, so writing an empty league count ends in the Fault
// below and leaves the count as it is.
CloudResult RemoteCloudBackend::DoRemove(const CloudPath& path) {
    CloudResult fault;
    switch (path.kind()) {
        case CloudPathKind::PlayerDocument: {
            std::string token = TokenFor(path.playerId(), fault);
            if (token.empty()) return fault;
            return WriteResult(Send("DELETE", DocumentTarget(path), "", token));
        }
        case CloudPathKind::LeagueEntry: {
            std::string token = TokenFor(path.playerId(), fault);
            if (token.empty()) return fault;
            return WriteResult(Send("DELETE", EntryTarget(path), "", token));
        }
        case CloudPathKind::LeagueCount:
            return CloudResult::Fault("the shared league count only moves on; it is not removed");
        case CloudPathKind::League:
            return CloudResult::Fault("a whole league is never removed at once");
    }
    return CloudResult::Fault("unknown path");
}

// Asks the service for the league's top list in one request. A path of any other kind is refused
// before a token is looked up, since LeagueTarget needs an event and a league number.
CloudResult RemoteCloudBackend::DoGetTop(const CloudPath& league, const std::string& playerId) {
    if (league.kind() != CloudPathKind::League) return CloudResult::Fault("not a league");
    // The player's own token, so the answer's rank is theirs; an id whose
    // token another device holds still reads the list as any reader.
    CloudResult fault;
    std::string token = IsSafePathComponent(playerId) ? TokenFor(playerId, fault) : std::string();
    // A fault from TokenFor is passed over when a reader token can be had; only when both fail
    // does the caller get a fault.
    if (token.empty()) token = ReaderToken(fault);
    if (token.empty()) return fault;
    return ReadResult(Send("GET", LeagueTarget(league) + "/top", "", token));
}

}  // namespace mh
