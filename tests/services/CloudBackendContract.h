#pragma once
// What every cloud database backend must do (services/CloudBackend.h), as one
// parameterised fixture. A backend joins by instantiating it with a maker:
//
//   INSTANTIATE_TEST_SUITE_P(Redis, CloudBackendContract,
//                            testing::Values(CloudBackendMaker{"Redis", make, makeDown}),
//                            CloudBackendContract::Name);
//
// `make` gives a backend over an empty store (every call a fresh, empty one);
// `guardedLeagueCount` marks a store that keeps the league count's rule;
// `makeUnreachable` one whose server cannot be reached. `scratch` is a fresh
// folder the test removes afterwards.

#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include "platform/Object.h"
#include "services/CloudBackend.h"
#include "services/CloudDatabase.h"
#include "support/TempDir.h"

namespace mh::test {

struct CloudBackendMaker {
    std::string name;
    std::function<std::unique_ptr<CloudBackend>(const std::string& scratch)> make;
    std::function<std::unique_ptr<CloudBackend>(const std::string& scratch)> makeUnreachable;
    /// The store lets the league count only move on by one and never removes
    /// it (the shared server): those tests then expect the refusals instead.
    bool guardedLeagueCount = false;
};

/// A request's outcome and the thread its completion ran on.
struct CloudAnswer {
    CloudResult result;
    std::thread::id thread;
};

/// Issues a request and waits for its completion (at most `seconds`).
CloudAnswer AwaitCloud(const std::function<void(CloudDone)>& issue, double seconds = 10);

/// One request, waited for.
inline CloudAnswer CloudGet(CloudBackend& b, const CloudPath& p) {
    return AwaitCloud([&](CloudDone d) { b.Get(p, std::move(d)); });
}
inline CloudAnswer CloudSet(CloudBackend& b, const CloudPath& p, const std::string& text) {
    return AwaitCloud([&](CloudDone d) { b.SetRaw(p, text, std::nullopt, std::move(d)); });
}
inline CloudAnswer CloudRemove(CloudBackend& b, const CloudPath& p) {
    return AwaitCloud([&](CloudDone d) { b.Remove(p, std::move(d)); });
}

/// Runs the main-thread dispatch queue until `done` holds (at most `seconds`).
bool PumpMainThreadUntil(const std::function<bool()>& done, double seconds = 10);

/// What the cloud client reported to the player state and the leaderboard,
/// with the thread each report ran on. Publishes itself as both receivers.
class CloudReceiverRecorder : public plat::Component,
                              public ICloudUserHandler,
                              public ICloudLeaderboardHandler {
  public:
    std::vector<std::string> calls;  ///< "name" or "name:data"
    bool allOnMainThread = true;
    std::thread::id mainThread = std::this_thread::get_id();

    void Awake() override;
    void OnDestroy() override;
    void OnGetCloudUserSuccess(const std::string& d) override { Note("GetUser:" + d); }
    void OnRegisterNewUser() override { Note("RegisterNewUser"); }
    void OnGetCloudUserFailed() override { Note("GetUserFailed"); }
    void OnCreateCloudUserSuccess() override { Note("CreateUser"); }
    void OnFetchLeaderboardSuccess(const std::string& d) override { Note("League:" + d); }
    void OnFetchLeaderboardSuccessButNoData() override { Note("LeagueNoData"); }
    void OnFetchLeaderboardFailed() override { Note("LeagueFailed"); }
    void OnFetchCurrentLeagueSuccess(const std::string& d) override { Note("LeagueCount:" + d); }

  private:
    void Note(std::string call) {
        if (std::this_thread::get_id() != mainThread) allOnMainThread = false;
        calls.push_back(std::move(call));
    }
};

class CloudBackendContract : public testing::TestWithParam<CloudBackendMaker> {
  protected:
    void SetUp() override { backend = GetParam().make(scratch.path()); }
    void TearDown() override;

    /// A client over the backend under test (or `other`), initialised, with
    /// a recorder published to receive its reports.
    std::unique_ptr<CloudDatabase> Client(std::unique_ptr<CloudBackend> other = nullptr);
    CloudReceiverRecorder* receivers = nullptr;
    /// Waits until the recorder holds `n` reports.
    bool AwaitReports(size_t n) {
        return PumpMainThreadUntil([&] { return receivers->calls.size() >= n; });
    }
    std::unique_ptr<CloudBackend> Unreachable() {
        return GetParam().makeUnreachable(scratch.path());
    }

    CloudAnswer Get(const CloudPath& p) { return CloudGet(*backend, p); }
    CloudAnswer Set(const CloudPath& p, const std::string& text) {
        return CloudSet(*backend, p, text);
    }
    CloudAnswer Remove(const CloudPath& p) { return CloudRemove(*backend, p); }

  public:
    static std::string Name(const testing::TestParamInfo<CloudBackendMaker>& info) {
        return info.param.name;
    }

  protected:
    TempDir scratch;
    std::unique_ptr<CloudBackend> backend;
};

}  // namespace mh::test
