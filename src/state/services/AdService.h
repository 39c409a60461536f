#pragma once
// The ad service behind the ad controller: what a mobile ads SDK offers,
// reduced to what the game uses. The game talks to the installed service
// only; a desktop has no ad network, so the default is the simulated service
// of SimulatedAdService.h.
//
// Threads: every callback may arrive on any thread (the simulated service
// calls them on its worker thread). A callback therefore only sets atomics and
// queues work on the main-thread dispatch queue. All other calls are made on
// the main thread.
//
// Lifetimes: an ad object reports through the callbacks it was created with.
// Destroying it cancels what it had pending; a report already on its way may
// still arrive afterwards, so the receiver tells a stale object's reports
// from the current one's (the ad controller keys them by load number).

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace mh {

/// What an ad object reports; any of them may be empty.
struct AdCallbacks {
    std::function<void()> loaded;
    std::function<void(const std::string& error)> failedToLoad;
    std::function<void()> opening;
    std::function<void(const std::string& error)> failedToShow;
    /// Rewarded ads only: the video was watched to the end. Either order
    /// with `closed` can happen.
    std::function<void()> earnedReward;
    std::function<void()> closed;
};

/// A rewarded or interstitial ad of one ad unit.
class IAdObject {
  public:
    virtual ~IAdObject() = default;
    /// Starts loading; `loaded` or `failedToLoad` follows.
    virtual void Load() = 0;
    /// Loaded and not shown yet. Thread-safe.
    virtual bool IsLoaded() const = 0;
    /// Shows the ad: `opening`, then `closed` (with `earnedReward` for a
    /// rewarded video watched to the end), or `failedToShow`.
    virtual void Show() = 0;
};

/// A banner view (standard or medium rectangle).
class IBannerView {
  public:
    virtual ~IBannerView() = default;
    virtual void Show() = 0;
    virtual void Hide() = 0;
};

class IAdService {
  public:
    virtual ~IAdService() = default;
    /// Starts the service; `onComplete` is called once, on any thread.
    virtual void Initialize(std::function<void()> onComplete) = 0;
    virtual std::unique_ptr<IAdObject> CreateRewarded(std::string_view unitId,
                                                      AdCallbacks callbacks) = 0;
    virtual std::unique_ptr<IAdObject> CreateInterstitial(std::string_view unitId,
                                                          AdCallbacks callbacks) = 0;
    virtual std::unique_ptr<IBannerView> CreateBanner(std::string_view unitId, bool mediumRect) = 0;
    /// Called once a frame on the main thread with the frame's unscaled
    /// seconds: a simulated service counts its delays here.
    virtual void Update(double /*unscaledSeconds*/) {}

    /// The installed service; until one is installed, a simulated service
    /// with its default settings. Holders keep it alive while their ads live.
    static std::shared_ptr<IAdService> Get();
    /// Installs `service` (shared, so a front end may keep its own handle);
    /// null puts back the default.
    static void Install(std::shared_ptr<IAdService> service);
};

}  // namespace mh
