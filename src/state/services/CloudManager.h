#pragma once
// The cloud start-up of a scene: starts the cloud services once per scene,
// owns the database client (CloudDatabase) and the remote configuration
// (RemoteConfigManager), and publishes IsInitializeCloud, which the analytics
// gate and the remote-configuration readers test first.
//
// Start-up, when the component starts (main thread):
//   1. the remote-configuration defaults {"ads_min_time_config": 90,
//      "ads_min_level_config": 3};
//   2. the dependency check of the installed bootstrap, answered on the main
//      thread (the local default answers Available on the next frame);
//   3. Available: the database starts (CloudDatabase::InitializeDatabase),
//      the remote fetch starts, IsInitializeCloud becomes true, and the
//      app-open event asked for meanwhile is logged. Anything else: an error
//      line, and the services stay off for this component's life.
// Disabled (also when its scene unloads): the database goes offline.
//
// Not kept across scene loads: every scene runs the start-up again.

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/EnumUtil.h"
#include "platform/Object.h"
#include "services/CloudDatabase.h"
#include "services/RemoteConfigManager.h"

namespace mh {

MH_ENUM(DependencyStatus, Available = 0, UnavailableDisabled = 1, UnavailableInvalid = 2,
        UnavailableMissing = 3, UnavailablePermission = 4, UnavailableUpdaterequired = 5,
        UnavailableUpdating = 6, UnavailableOther = 7)

/// The cloud services' start: the dependency check.
class ICloudBootstrap {
  public:
    virtual ~ICloudBootstrap() = default;
    /// Checks (and repairs) what the services need; `answer` runs on the
    /// main thread, through the dispatch queue, once.
    virtual void CheckAndFixDependencies(std::function<void(DependencyStatus)> answer) = 0;
};

class CloudManager : public plat::Component {
  public:
    static constexpr std::string_view key_ads_min_time_config = "ads_min_time_config";
    static constexpr std::string_view key_ads_min_level_config = "ads_min_level_config";
    static constexpr double kAdsMinTimeDefault = 90;
    static constexpr double kAdsMinLevelDefault = 3;
    /// The analytics service's own app-open event.
    static constexpr std::string_view kAppOpenEvent = "app_open";

    /// The scene's manager; a new one on a new object when there is none.
    static CloudManager* Instance();
    /// The scene's manager has finished its start-up (false with none; makes
    /// none). The analytics gate asks this.
    static bool IsStartupDone();
    /// Before the process ends (main thread): the scene's manager, if any,
    /// writes the player's copy still waiting behind a write in flight.
    static void FinishSaves();

    /// The start-up finished with the services available.
    std::atomic<bool> IsInitializeCloud{false};
    DependencyStatus dependencyStatus = DependencyStatus::UnavailableOther;

    CloudDatabase& CloudDatabaseManager() { return cloudDatabase; }
    RemoteConfigValue GetConfigValue(std::string_view key) const;
    /// The scene's remote value of `key` (fetched, else its default), for a
    /// reader outside the scene such as the ad controller; `fallback` when
    /// the scene has no manager (makes none) or the key has no value.
    static double ConfigDouble(std::string_view key, double fallback);
    void FetchData(std::function<void()> callback);
    /// Logs the app-open event now when the start-up has finished, else as
    /// soon as it does (the play scene asks at its creation, before then).
    void LogAppOpen();

    /// Whether the internet is reachable (default true: the embedded
    /// database is always there). A hint the cloud copy reads.
    static bool InternetReachable();
    static void SetInternetReachable(bool reachable);

    /// The bootstrap of every start-up from now on; null: the local one.
    static void SetBootstrap(std::shared_ptr<ICloudBootstrap> bootstrap);
    /// Makes the analytics gate follow the cloud start-up (the game does
    /// this at boot; without it every event is logged).
    static void InstallAnalyticsGate();

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    RemoteConfigManager& remoteConfig() { return m_RemoteConfigManager; }

  private:
    void OnDependencies(DependencyStatus status);

    CloudDatabase cloudDatabase;
    RemoteConfigManager m_RemoteConfigManager;
    bool m_appOpenAsked = false;
};

}  // namespace mh
