/*
 * Turns each cloud request into a job on a queue that one worker thread drains, so the store
 * itself needs no lock: the mutex covers only the queue and the stop flag. A job runs DoGet, DoSet
 * or DoRemove and hands the result to the caller's completion on that same thread. Open loads the
 * file before the first read or change, and later reads are answered from memory. Accepted writes
 * and removals go through Change, which edits a copy, has Persist write the whole copy out, and
 * only then makes it the current store.
 */
#include "services/EmbeddedCloudBackend.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "nlohmann/json.hpp"
#include "platform/Application.h"
#include "platform/Log.h"

namespace mh {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The flat key of a league in Store::leagues: event key "w12" and league name "League3" give
// "w12/League3". Open joins and Persist splits keys at the same slash, so the three must keep one
// form.
std::string LeagueKey(const CloudPath& p) {
    return p.eventKey() + "/" + p.LeagueName();
}

/// The texts of a map member of `j`; false when it is not an object of texts.
bool ReadTexts(const json& j, std::map<std::string, std::string>& out) {
    if (!j.is_object()) return false;
    for (auto& [k, v] : j.items()) {
        // One bad member rejects the whole map. The entries copied before it stay in `out`, which
        // is why Open replaces its Store on failure instead of keeping what was read.
        if (!v.is_string() || !IsSafePathComponent(k)) return false;
        out[k] = v.get<std::string>();
    }
    return true;
}

}  // namespace

// No file is touched here; a path that cannot be used shows only when the first request comes back
// Faulted.
EmbeddedCloudBackend::EmbeddedCloudBackend(std::string file)
    : m_file(std::move(file)), m_worker([this] { Run(); }) {}

std::string EmbeddedCloudBackend::DefaultPath() {
    return plat::Application::persistentDataPath() + "/" + kDefaultFile;
}

// The flag is set under the mutex so that the worker cannot miss it between testing its condition
// and going to sleep. The join lasts until the queue is empty. Completions run on the worker, so
// destroying the backend from one would make the thread join itself.
EmbeddedCloudBackend::~EmbeddedCloudBackend() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    m_worker.join();
}

void EmbeddedCloudBackend::Post(std::function<void()> job) {
    {
        std::lock_guard lock(m_mutex);
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
}

void EmbeddedCloudBackend::Run() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
            // Stopping still serves what is queued, also what the completions
            // queue meanwhile: every request completes.
            if (m_jobs.empty()) return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        // Runs with the mutex released, so callers can go on posting and a completion may issue a
        // request of its own without a deadlock.
        job();
    }
}

void EmbeddedCloudBackend::Get(const CloudPath& path, CloudDone done) {
    // The path and the completion are held by the job itself, because the caller's own objects may
    // be gone by the time the worker gets to it.
    Post([this, path, done = std::move(done)] { done(DoGet(path)); });
}

void EmbeddedCloudBackend::SetRaw(const CloudPath& path, std::string text, std::optional<int>,
                                  CloudDone done) {
    Post([this, path, text = std::move(text), done = std::move(done)] { done(DoSet(path, text)); });
}

void EmbeddedCloudBackend::Remove(const CloudPath& path, CloudDone done) {
    Post([this, path, done = std::move(done)] { done(DoRemove(path)); });
}

// A false result leaves m_opened unset, so the next request tries the folder and the file again.
bool EmbeddedCloudBackend::Open(std::string& why) {
    if (m_opened) return true;
    std::error_code ec;
    fs::path file(m_file);
    if (file.has_parent_path()) {
        // The error of this call is not what decides: the is_directory test after it does, so a
        // folder that was already there passes too.
        fs::create_directories(file.parent_path(), ec);
        if (!fs::is_directory(file.parent_path(), ec)) {
            why =
                "the embedded cloud store's folder cannot be made: " + file.parent_path().string();
            return false;
        }
    }
    // No file yet means an empty store, not a failure; the first Persist creates it.
    if (!fs::exists(file, ec)) {
        m_opened = true;
        return true;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        why = "the embedded cloud store cannot be read: " + m_file;
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    Store s;
    // With exceptions off, broken text gives a discarded value that is not an object, so it ends
    // in the same branch as a document of the wrong shape.
    json j = json::parse(text.str(), nullptr, false);
    bool ok = j.is_object();
    // A missing member is accepted and leaves its part of the store empty. A member of the wrong
    // shape clears ok, which skips the checks after it and rejects the whole document.
    if (ok && j.contains("UserProfile")) ok = ReadTexts(j["UserProfile"], s.documents);
    if (ok && j.contains("LeagueCount")) {
        ok = j["LeagueCount"].is_string();
        if (ok) s.leagueCount = j["LeagueCount"].get<std::string>();
    }
    if (ok && j.contains("Leagues")) {
        const json& leagues = j["Leagues"];
        ok = leagues.is_object();
        for (auto it = leagues.begin(); ok && it != leagues.end(); ++it) {
            ok = IsSafePathComponent(it.key()) && it.value().is_object();
            for (auto l = it.value().begin(); ok && l != it.value().end(); ++l)
                ok = IsSafePathComponent(l.key()) &&
                     ReadTexts(l.value(), s.leagues[it.key() + "/" + l.key()]);
        }
    }
    if (!ok) {
        // Keep the damaged file for a look, and serve an empty store rather
        // than none: the local save is untouched either way.
        fs::rename(file, m_file + ".corrupt", ec);
        plat::Log::Warning("cloud: the embedded store " + m_file +
                           " is not a store document; moved aside to .corrupt, starting empty");
        s = Store();
    }
    m_store = std::move(s);
    m_opened = true;
    return true;
}

bool EmbeddedCloudBackend::Persist(const Store& s, std::string& why) const {
    json j = json::object();
    j["UserProfile"] = s.documents;
    j["LeagueCount"] = s.leagueCount;
    json leagues = json::object();
    for (auto& [key, entries] : s.leagues) {
        // DoGet answers an empty league as no data, so leaving it out of the file changes no
        // answer.
        if (entries.empty()) continue;
        // Undoes LeagueKey at the first slash: "w12/League3" goes under "w12", then "League3".
        auto slash = key.find('/');
        leagues[key.substr(0, slash)][key.substr(slash + 1)] = entries;
    }
    j["Leagues"] = std::move(leagues);
    std::string tmp = m_file + ".writing";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << j.dump();
        out.flush();
        // Closed before the test, so that an error that appears only while the last bytes are
        // written out still counts as a failed write.
        out.close();
        if (out.fail()) {
            // A full disk leaves the new file short or empty: it must not
            // stay behind, and the store file keeps its last good contents.
            std::error_code ec;
            fs::remove(tmp, ec);
            why = "the embedded cloud store cannot be written: " + m_file;
            return false;
        }
    }
    std::error_code ec;
    fs::rename(tmp, m_file, ec);
    if (ec) {
        fs::remove(tmp, ec);
        why = "the embedded cloud store cannot be replaced: " + m_file;
        return false;
    }
    return true;
}

// m_store is replaced only after Persist succeeded, so memory and file keep the same contents when
// a write fails. The price is that each change copies and rewrites the whole store.
CloudResult EmbeddedCloudBackend::Change(const std::function<void(Store&)>& change) {
    std::string why;
    if (!Open(why)) return CloudResult::Fault(why);
    Store next = m_store;
    change(next);
    if (!Persist(next, why)) return CloudResult::Fault(why);
    m_store = std::move(next);
    return CloudResult::Done();
}

CloudResult EmbeddedCloudBackend::DoGet(const CloudPath& path) {
    std::string why;
    if (!Open(why)) return CloudResult::Fault(why);
    // An empty text counts as no data, so it is answered with Done and not as a found empty value.
    auto found = [](const std::string& text) {
        return text.empty() ? CloudResult::Done() : CloudResult::Found(text);
    };
    switch (path.kind()) {
        case CloudPathKind::PlayerDocument: {
            auto it = m_store.documents.find(path.playerId());
            return it == m_store.documents.end() ? CloudResult::Done() : found(it->second);
        }
        case CloudPathKind::LeagueCount:
            return found(m_store.leagueCount);
        case CloudPathKind::League: {
            auto it = m_store.leagues.find(LeagueKey(path));
            if (it == m_store.leagues.end() || it->second.empty()) return CloudResult::Done();
            // The entries as written, keyed by player id (ids need no escaping).
            std::string text = "{";
            for (auto& [id, entry] : it->second) {
                // The size is 1 while only the opening brace is there, so the comma falls between
                // entries: a with 1 and b with 2 give {"a":1,"b":2}.
                if (text.size() > 1) text += ',';
                text += '"' + id + "\":" + entry;
            }
            return CloudResult::Found(text + "}");
        }
        case CloudPathKind::LeagueEntry: {
            auto it = m_store.leagues.find(LeagueKey(path));
            if (it == m_store.leagues.end()) return CloudResult::Done();
            auto e = it->second.find(path.playerId());
            return e == it->second.end() ? CloudResult::Done() : found(e->second);
        }
    }
    return CloudResult::Done();
}

CloudResult EmbeddedCloudBackend::DoSet(const CloudPath& path, const std::string& text) {
    // Both checks come before Change, so a refused text neither alters the store nor rewrites the
    // file.
    if (text.size() > kMaxCloudTextBytes)
        return CloudResult::Fault("too long (" + std::to_string(text.size()) +
                                  " bytes): the write at " + path.Text() + " was refused");
    // DoGet pastes entry texts unparsed into a league's object, so a single entry that is not JSON
    // would spoil the read of the whole league.
    if (!text.empty() && !json::accept(text))
        return CloudResult::Fault("not JSON: the write at " + path.Text() + " was refused");
    switch (path.kind()) {
        case CloudPathKind::PlayerDocument:
            return Change([&](Store& s) { s.documents[path.playerId()] = text; });
        case CloudPathKind::LeagueCount:
            return Change([&](Store& s) { s.leagueCount = text; });
        case CloudPathKind::LeagueEntry:
            // An empty entry would break the league's assembled object.
            if (text.empty()) return DoRemove(path);
            return Change([&](Store& s) { s.leagues[LeagueKey(path)][path.playerId()] = text; });
        case CloudPathKind::League:
            break;
    }
    return CloudResult::Fault("a whole league is not written at once: " + path.Text());
}

// Removing something that is not there also ends in Done, provided the store can be opened and
// written.
CloudResult EmbeddedCloudBackend::DoRemove(const CloudPath& path) {
    switch (path.kind()) {
        case CloudPathKind::PlayerDocument:
            return Change([&](Store& s) { s.documents.erase(path.playerId()); });
        case CloudPathKind::LeagueCount:
            return Change([&](Store& s) { s.leagueCount.clear(); });
        case CloudPathKind::LeagueEntry:
            return Change([&](Store& s) {
                auto it = s.leagues.find(LeagueKey(path));
                if (it == s.leagues.end()) return;
                it->second.erase(path.playerId());
                // The league goes with its last entry, so no empty map is left behind under its
                // key.
                if (it->second.empty()) s.leagues.erase(it);
            });
        case CloudPathKind::League:
            break;
    }
    return CloudResult::Fault("a whole league is not removed at once: " + path.Text());
}

}  // namespace mh
