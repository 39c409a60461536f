#pragma once
// The ad service of a desktop: no network, a simulated one of ours. Loads
// succeed after a delay (or fail, as planned), and a shown ad is a short
// "video" that the window draws as a modal overlay over the game: the player
// watches it to its end (the reward is earned) or skips it (closed without
// reward). Headless runs and the autoplayer watch to the end at once.
//
// Delays count the unscaled seconds the ad controller hands to Update each
// frame, so a fixed-step run sees the same frames every time. Every report
// is delivered on the service's own worker thread, as an SDK's would be;
// with `waitForDelivery` the main thread waits until the worker has
// delivered it (the receivers only queue work), which keeps headless runs
// reproducible frame for frame.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "services/AdService.h"

namespace mh {

struct SimulatedAdSettings {
    double initSeconds = 0.5;   ///< until Initialize completes (unscaled seconds)
    double loadSeconds = 1.0;   ///< from Load to its report
    double videoSeconds = 6.0;  ///< length of a video; 0 or less: watched to the end at once
    /// Outcomes of the next loads, first first (false: it fails); when used
    /// up, loads succeed.
    std::deque<bool> loadPlan;
    /// The next Show of a loaded ad fails (once).
    bool failNextShow = false;
    bool waitForDelivery = false;
};

class SimulatedAdService : public IAdService {
  public:
    explicit SimulatedAdService(SimulatedAdSettings settings = {});
    /// Delivers what is queued, then stops the worker.
    ~SimulatedAdService() override;
    SimulatedAdService(const SimulatedAdService&) = delete;
    SimulatedAdService& operator=(const SimulatedAdService&) = delete;

    void Initialize(std::function<void()> onComplete) override;
    std::unique_ptr<IAdObject> CreateRewarded(std::string_view unitId,
                                              AdCallbacks callbacks) override;
    std::unique_ptr<IAdObject> CreateInterstitial(std::string_view unitId,
                                                  AdCallbacks callbacks) override;
    std::unique_ptr<IBannerView> CreateBanner(std::string_view unitId, bool mediumRect) override;
    void Update(double unscaledSeconds) override;

    /// The settings (main thread); changes apply to what happens next.
    SimulatedAdSettings& settings() { return m_settings; }

    /// The video now playing, which the window draws over the game.
    struct Video {
        bool rewarded = true;
        double elapsed = 0, length = 0;  ///< seconds
    };
    std::optional<Video> Playing() const;
    /// Closes the playing video without reward.
    void Skip();
    /// Plays the playing video to its end now.
    void Finish();

    /// What was asked of the service so far (tests, the day report).
    int loadsStarted() const { return m_loadsStarted; }
    int adsAlive() const;
    /// Waits until the worker has delivered every report queued so far.
    void Flush();

  private:
    struct Ad;
    class AdObject;
    class Banner;
    std::unique_ptr<IAdObject> Create(bool rewarded, AdCallbacks callbacks);
    void Post(std::function<void()> report);
    void ShowAd(const std::shared_ptr<Ad>& ad);
    void EndVideo(bool earned);
    void WorkerLoop();

    SimulatedAdSettings m_settings;
    double m_initLeft = -1;  ///< seconds until the start completes; < 0: none pending
    std::function<void()> m_onInit;
    std::vector<std::weak_ptr<Ad>> m_ads;  ///< ads created and not destroyed
    std::shared_ptr<Ad> m_playing;
    double m_playElapsed = 0, m_playLength = 0;
    int m_loadsStarted = 0;

    // The worker thread and its queue of reports.
    mutable std::mutex m_mutex;
    std::condition_variable m_wake, m_done;
    std::deque<std::function<void()>> m_queue;
    std::uint64_t m_posted = 0, m_delivered = 0;
    bool m_stop = false;
    std::thread m_worker;
};

}  // namespace mh
