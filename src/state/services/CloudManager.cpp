/*
 * Brings the cloud services up for the running scene and holds the database and remote config they
 * use. Start asks a bootstrap for the dependency status; the answer reaches OnDependencies, which
 * on success opens the database, starts the config fetch and sets IsInitializeCloud. That flag is
 * what the startup query, OnDisable and LogAppOpen go by. A bootstrap passed to SetBootstrap
 * counts only if it is installed before Start runs.
 */
#include "services/CloudManager.h"

#include <algorithm>
#include <mutex>

#include "core/DebugLog.h"
#include "platform/Dispatcher.h"
#include "platform/Log.h"
#include "platform/SceneSingleton.h"
#include "services/Analytics.h"

namespace mh {
namespace {

/// The desktop's services need nothing installed: available, answered on
/// the next frame as an SDK answers on its main-thread executor.
class LocalBootstrap : public ICloudBootstrap {
  public:
    void CheckAndFixDependencies(std::function<void(DependencyStatus)> answer) override {
        plat::MainThreadDispatcher::Enqueue(
            [answer = std::move(answer)] { answer(DependencyStatus::Available); });
    }
};

std::mutex g_bootstrapMutex;
// Null until SetBootstrap fills it, and Start then falls back to LocalBootstrap. Read or replace
// it only with g_bootstrapMutex held.
std::shared_ptr<ICloudBootstrap>& Bootstrap() {
    static std::shared_ptr<ICloudBootstrap> b;
    return b;
}

}  // namespace

namespace {
std::atomic<bool> g_internet{true};
}  // namespace

bool CloudManager::InternetReachable() {
    return g_internet;
}

void CloudManager::SetInternetReachable(bool reachable) {
    g_internet = reachable;
}

CloudManager* CloudManager::Instance() {
    return plat::SceneSingleton<CloudManager>::GetOrCreate("CloudManager");
}

namespace {
/// How long the end of a run waits for the copy's writes: a hung service
/// does not hold the exit for a request's whole timeout.
constexpr double kFinishSeconds = 5;
}  // namespace

// Uses Get, not GetOrCreate, so that ending a run does not create a manager. The wait is the
// shorter limit: a request timeout of 20 waits 5 seconds, one of 2 waits 2.
void CloudManager::FinishSaves() {
    if (CloudManager* m = plat::SceneSingleton<CloudManager>::Get())
        if (!m->cloudDatabase.FinishSaves(
                std::min(CloudDatabase::RequestTimeout(), kFinishSeconds)))
            plat::Log::Warning("cloud: the newest copy was not written before the end");
}

// False while no manager is published as well as before a successful answer. OnDisable leaves the
// flag set, so this stays true after it.
bool CloudManager::IsStartupDone() {
    CloudManager* m = plat::SceneSingleton<CloudManager>::Get();
    return m && m->IsInitializeCloud;
}

void CloudManager::SetBootstrap(std::shared_ptr<ICloudBootstrap> bootstrap) {
    std::lock_guard lock(g_bootstrapMutex);
    Bootstrap() = std::move(bootstrap);
}

void CloudManager::InstallAnalyticsGate() {
    Analytics::SetStartupQuery(&CloudManager::IsStartupDone);
}

void CloudManager::Awake() {
    plat::SceneSingleton<CloudManager>::Publish(this, this);
}

void CloudManager::OnDestroy() {
    plat::SceneSingleton<CloudManager>::Withdraw(this);
}

void CloudManager::Start() {
    m_RemoteConfigManager.SetupDefaultConfigs(
        {{std::string(key_ads_min_time_config), kAdsMinTimeDefault},
         {std::string(key_ads_min_level_config), kAdsMinLevelDefault}});
    std::shared_ptr<ICloudBootstrap> bootstrap;
    {
        // The lock covers only the copy. The copied pointer keeps the bootstrap alive through the
        // call below even if SetBootstrap replaces it meanwhile.
        std::lock_guard lock(g_bootstrapMutex);
        bootstrap = Bootstrap();
    }
    if (!bootstrap) bootstrap = std::make_shared<LocalBootstrap>();
    // The answer can arrive after this component is gone, so the callback holds a Ref and drops
    // the answer when it yields null.
    plat::Ref<CloudManager> self(this);
    bootstrap->CheckAndFixDependencies([self](DependencyStatus status) {
        if (CloudManager* m = self.get()) m->OnDependencies(status);
    });
}

void CloudManager::OnDependencies(DependencyStatus status) {
    dependencyStatus = status;
    if (status != DependencyStatus::Available) {
        DebugLog::LogError("Could not resolve all cloud dependencies: " +
                           EnumUtil::ToString(status));
        return;
    }
    DebugLog::Log("Cloud dependencies available");
    cloudDatabase.InitializeDatabase();
    m_RemoteConfigManager.FetchData([] { DebugLog::Log("Remote Config Callback"); });
    // Set after InitializeDatabase, so whoever sees the flag finds the database initialised, and
    // before the app-open event, so IsStartupDone can already answer true for it. It does not
    // depend on the config fetch's callback.
    IsInitializeCloud = true;
    // The play scene asks for the app-open event at its creation, which comes
    // before this answer: it is logged now rather than lost.
    if (m_appOpenAsked) {
        m_appOpenAsked = false;
        Analytics::LogEvent(kAppOpenEvent);
    }
}

void CloudManager::OnDisable() {
    if (IsInitializeCloud) cloudDatabase.Disable();
}

RemoteConfigValue CloudManager::GetConfigValue(std::string_view key) const {
    return m_RemoteConfigManager.GetValues(std::string(key));
}

// The fallback serves both a missing manager and a key for which Find returns nothing.
double CloudManager::ConfigDouble(std::string_view key, double fallback) {
    const CloudManager* m = plat::SceneSingleton<CloudManager>::Get();
    if (!m) return fallback;
    return m->m_RemoteConfigManager.Find(std::string(key)).value_or(fallback);
}

void CloudManager::FetchData(std::function<void()> callback) {
    m_RemoteConfigManager.FetchData(std::move(callback));
}

// Early requests collapse into one flag: three calls before startup log one event, three calls
// after it log three. If the dependencies never become available, the request stays pending.
void CloudManager::LogAppOpen() {
    if (IsInitializeCloud)
        Analytics::LogEvent(kAppOpenEvent);
    else
        m_appOpenAsked = true;
}

}  // namespace mh
